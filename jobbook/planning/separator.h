// Separators planned as lines: each tie runs from the point where it starts
// on one form face to the point where it ends on the opposite face, with a
// half-count flag (two halves make one tie) and a temporary flag (a tie
// marked only at its start and counted with length 0).
#pragma once

#include "morv/containers.h"
#include "object/face.h"
#include "platform/core/afx.h"

class CDC;
class SView;
class SModuleList;
class SModuleReport;

class SSeparatorLine : public SLine3d {
public:
    enum : DWORD { HalfCount = 1, Temporary = 2 };

    SSeparatorLine() = default;
    SSeparatorLine(const GPoint3d& start, const GPoint3d& end, bool halfCount, bool temporary)
        : SLine3d(start, end), flags((temporary ? Temporary : 0u) | (halfCount ? HalfCount : 0u)) {}
    SSeparatorLine(const SSeparatorLine&) = default;
    SSeparatorLine& operator=(const SSeparatorLine&) = default;
    bool operator==(const SSeparatorLine& o) const { return SLine3d::operator==(o) && flags == o.flags; }
    bool operator!=(const SSeparatorLine& o) const { return !(*this == o); }

    bool IsHalfCount() const { return (flags & HalfCount) != 0; }
    bool IsTemporary() const { return (flags & Temporary) != 0; }

    // Start, end (three doubles each), then the flag word.
    void Serialize(CArchive& ar, int version);
    // A circle of radius 3 round the start; unless temporary the segment and,
    // unless half count, a circle round the end; the pen in force.
    void DrawObject(CDC* dc, const SView& view) const;

    DWORD flags = 0;
};

class SSeparatorLines : public SArray<SSeparatorLine> {
public:
    SSeparatorLines() = default;
    SSeparatorLines(const SSeparatorLines&) = default;
    SSeparatorLines& operator=(const SSeparatorLines&) = default;

    // From version 14 the count is in the archive's count encoding, before
    // that a plain int.
    void Serialize(CArchive& ar, int version);
    using SArray<SSeparatorLine>::Serialize;
    // Adds the ties to the list: full ties count 1, two half ties of one
    // batch count 1 together. Always true.
    bool CalcModule(SModuleList& list, SModuleReport* report, DWORD floorID, int place, int classification) const;
    // Every line, last first, with the separator pen.
    void DrawObject(CDC* dc, const SView& view) const;
};
