// The geometry behind the count and length statements of a building: a
// point for every counted piece (SEntityPoint) and a run of 3-D lines for
// every measured length (SEntitySegment), kept in owning lists with queries
// by object ID and span ID. A generated-objects part holds thirteen lists
// and stores them inside its own record.
#pragma once

#include "morv/containers.h"
#include "object/face.h"
#include "object/point.h"
#include "object/rect.h"
#include "platform/core/afx.h"

class CArchive;
class SLines3d;

class SEntityObject : public CObject {
    DECLARE_DYNAMIC(SEntityObject)

public:
    static constexpr DWORD kNone = 0x7fffffff;

    SEntityObject() = default;
    SEntityObject(DWORD leadID, DWORD objectID, DWORD floorID, DWORD spanID)
        : m_dwObjectID(objectID), m_dwSpanID(spanID), m_dwFloorID(floorID), m_dwLeadID(leadID) {}
    SEntityObject(const SEntityObject&) = default;
    SEntityObject& operator=(const SEntityObject&) = default;
    ~SEntityObject() override = default;

    bool operator==(const SEntityObject& o) const {
        return m_dwObjectID == o.m_dwObjectID && m_dwSpanID == o.m_dwSpanID && m_dwFloorID == o.m_dwFloorID &&
               m_dwLeadID == o.m_dwLeadID;
    }
    bool operator!=(const SEntityObject& o) const { return !(*this == o); }

    DWORD GetObjectID() const { return m_dwObjectID; }
    DWORD GetSpanID() const { return m_dwSpanID; }
    DWORD GetFloorID() const { return m_dwFloorID; }
    DWORD GetLeadID() const { return m_dwLeadID; }

    virtual SRect3d GetRect() const { return SRect3d(); }

    // Lead, object, floor (from version 16) and span ID. Reading an older
    // record gives the floor ID "none".
    void Serialize(CArchive& ar, int version);

    // The smallest stored record of each kind, for count checks.
    static constexpr ULONGLONG kMinBytes = 12;

protected:
    DWORD m_dwObjectID = kNone;
    DWORD m_dwSpanID = kNone;
    DWORD m_dwFloorID = kNone;
    DWORD m_dwLeadID = kNone;
};

// A counted piece and its position.
class SEntityPoint : public SEntityObject, public GPoint3d {
public:
    SEntityPoint() : GPoint3d(0.0, 0.0, 0.0) {}
    SEntityPoint(const GPoint3d& p, DWORD leadID, DWORD objectID, DWORD floorID, DWORD spanID)
        : SEntityObject(leadID, objectID, floorID, spanID), GPoint3d(p) {}
    SEntityPoint(const SEntityPoint&) = default;
    SEntityPoint& operator=(const SEntityPoint&) = default;

    // The IDs only: the position takes no part.
    bool operator==(const SEntityPoint& o) const { return SEntityObject::operator==(o); }
    bool operator!=(const SEntityPoint& o) const { return !(*this == o); }

    double GetPiece() const { return 1.0; }
    // The cube of edge 1000 around the point.
    SRect3d GetRect() const override;
    void Serialize(CArchive& ar, int version);
    static constexpr ULONGLONG kMinBytes = SEntityObject::kMinBytes + 24;
};

// A measured run of 3-D lines.
class SEntitySegment : public SEntityObject {
public:
    SEntitySegment() = default;
    // Copies the lines of the loop; its normal is not kept.
    SEntitySegment(const SLines3d& lines, DWORD leadID, DWORD objectID, DWORD floorID, DWORD spanID);
    SEntitySegment(const SEntitySegment&) = default;
    SEntitySegment& operator=(const SEntitySegment&) = default;

    int GetSize() const { return int(m_Lines.GetSize()); }
    // Unchecked: the index must lie in 0 .. GetSize() - 1.
    SLine3d& operator[](int index) { return m_Lines[index]; }
    const SLine3d& operator[](int index) const { return m_Lines[index]; }

    // The sum of the lines' lengths; 0 without lines.
    double GetLength() const;
    // The box of every line's two points; all zero without lines.
    SRect3d GetRect() const override;
    void Serialize(CArchive& ar, int version);
    static constexpr ULONGLONG kMinBytes = SEntityObject::kMinBytes + 2;

private:
    SArray<SLine3d> m_Lines;
};

// An owning list of entity items. Query results point into the list and
// stay valid only while it is unchanged.
template <class T>
class SEntityItemList : private SPArray<T> {
    using Base = SPArray<T>;

public:
    SEntityItemList() = default;
    SEntityItemList(const SEntityItemList& other) : Base() { CopyData(other); }
    SEntityItemList& operator=(const SEntityItemList& other) {
        CopyData(other);
        return *this;
    }
    ~SEntityItemList() { Initialize(); }

    // Takes ownership; the index of the item.
    int Add(T* item) { return int(Base::Add(item)); }
    const T* operator[](int index) const { return Base::operator[](index); }
    int GetSize() const { return int(Base::GetSize()); }
    bool IsEmpty() const { return Base::GetSize() == 0; }

    void Initialize() {
        for (INT_PTR i = 0; i < Base::GetSize(); ++i) delete Base::operator[](i);
        Base::RemoveAll();
    }
    void CopyData(const SEntityItemList& source) {
        if (&source == this) return;
        Initialize();
        Base::SetSize(source.GetSize());
        for (int i = 0; i < source.GetSize(); ++i) Base::operator[](i) = new T(*source[i]);
    }

    // The object IDs of the items in the span, in list order, duplicates kept.
    int GetObjectIDs(SArray<DWORD>& ids, DWORD spanID) const;
    // Each span ID once, in order of first occurrence.
    int GetSpanIDs(SArray<DWORD>& ids) const;

    void Serialize(CArchive& ar, int version);

protected:
    int GetItems(SPArray<T>& out, DWORD objectID) const;
    int GetItems(SPArray<T>& out, DWORD objectID, const SArray<DWORD>& spanIDs) const;
    bool GetItem(T*& out, DWORD objectID, DWORD spanID) const;

private:
    template <class Match>
    int Collect(SPArray<T>& out, Match match) const;
};

class SEntityPoints : public SEntityItemList<SEntityPoint> {
public:
    int GetPoint(::SPArray<SEntityPoint>& out, DWORD objectID) const { return GetItems(out, objectID); }
    int GetPoint(::SPArray<SEntityPoint>& out, DWORD objectID, const SArray<DWORD>& spanIDs) const {
        return GetItems(out, objectID, spanIDs);
    }
    bool GetPoint(SEntityPoint*& out, DWORD objectID, DWORD spanID) const { return GetItem(out, objectID, spanID); }
};

class SEntitySegments : public SEntityItemList<SEntitySegment> {
public:
    int GetSegment(::SPArray<SEntitySegment>& out, DWORD objectID) const { return GetItems(out, objectID); }
    int GetSegment(::SPArray<SEntitySegment>& out, DWORD objectID, const SArray<DWORD>& spanIDs) const {
        return GetItems(out, objectID, spanIDs);
    }
    bool GetSegment(SEntitySegment*& out, DWORD objectID, DWORD spanID) const {
        return GetItem(out, objectID, spanID);
    }
};

extern template class SEntityItemList<SEntityPoint>;
extern template class SEntityItemList<SEntitySegment>;
