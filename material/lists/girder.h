// The girder schedules: cast-in-place girder sections (a kind with widths and
// depths at up to three positions and a side slope) and precast girder
// sections (an outline of four built-in forms sized by a rectangle and three
// dimensions, or a free outline), each by floor and girder name. Every floor
// has a column, hanging floors included.
#pragma once

#include "material/lists/schedule.h"
#include "object/gframe2d.h"
#include "object/rect.h"

// One cast-in-place girder section. Kinds: 0 "全断" (1 position), 1 "両端"
// (2), 2 "片端" (3), 3 "片持" (2), 4 "小梁" (1), 5 "片持小梁" (2).
class kivGirderData : public CObject {
    DECLARE_DYNAMIC(kivGirderData)
public:
    enum : DWORD { kUpdated = 2 };
    static constexpr ULONGLONG kMinStoredBytes = 6 * 8 + 4 + 8;

    int m_nType = 0;
    double m_dWidth[3] = {0.0, 0.0, 0.0};
    double m_dHeight[3] = {0.0, 0.0, 0.0};
    double m_dSlope = 0.0;
    DWORD m_dwFlag = 0;

    kivGirderData() = default;
    kivGirderData(const kivGirderData& o);
    kivGirderData& operator=(const kivGirderData& o);
    // Cells are equal only when they are the same cell.
    bool operator==(const kivGirderData& o) const { return this == &o; }
    bool operator!=(const kivGirderData& o) const { return this != &o; }

    int GetType() const { return m_nType; }
    CStringW GetTypeName() const { return GetTypeName(m_nType); }
    static CStringW GetTypeName(int kind);
    int GetValueSize() const { return GetValueSize(m_nType); }
    static int GetValueSize(int kind);
    static bool IsTypeEnabled(int kind) { return kind >= 0 && kind <= 5; }
    double Width(int i) const { return m_dWidth[i]; }
    double Height(int i) const { return m_dHeight[i]; }
    double GetSlope() const { return m_dSlope; }

    // A kind with more positions fills the new ones from the one before.
    bool SetType(int kind);
    bool SetWidth(int i, double w);
    bool SetHeight(int i, double h);
    // Every used position.
    bool SetWidth(double w);
    bool SetHeight(double h);
    bool SetSlope(double s);
    // The section at position i: bottom edge on y = 0, the top edge shifted
    // by height x slope towards -x.
    GFrame2d GetShape(int i) const;

    void Update() { m_dwFlag |= kUpdated; }
    bool IsUpdate() const { return (m_dwFlag & kUpdated) != 0; }

    // Widths and heights by position, u32 kind, f64 slope.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;
    // The older record: a u32 record version, then the same fields.
    void SerializeOld(CArchive& ar);
};

// One precast girder section. Forms: 0 "A", 1 "B", 2 "C", 3 "H鋼" (H
// section), 4 "Z" free outline. The rectangle lies in the section's own frame
// (x across with x = 0 inside it, y up from y1 >= 0).
class kivGirderPCData : public CObject {
    DECLARE_DYNAMIC(kivGirderPCData)
public:
    enum : DWORD { kUpdated = 2 };
    enum { kFree = 4 };
    static constexpr ULONGLONG kMinStoredBytes = 2 + 8 + 1 + 4 + 32 + 24;

    int m_nType = 0;
    SRect2d m_Rect;
    double m_dSize[3] = {0.0, 0.0, 0.0};
    GFrame2d m_Shape;
    DWORD m_dwFlag = 0;

    kivGirderPCData() = default;
    kivGirderPCData(const kivGirderPCData& o);
    kivGirderPCData& operator=(const kivGirderPCData& o);
    bool operator==(const kivGirderPCData& o) const { return this == &o; }
    bool operator!=(const kivGirderPCData& o) const { return this != &o; }

    int GetType() const { return m_nType; }
    const SRect2d& GetRect() const { return m_Rect; }
    const GFrame2d& GetShape() const { return m_Shape; }
    double GetSize(int i) const { return m_dSize[i]; }
    bool IsSizeUsable(int i) const { return IsSizeUsable(m_nType, i); }
    static bool IsSizeUsable(int form, int i);

    // The section builder. When the form changes, sizes is first adjusted to
    // the new form in place (so a cell's own sizes keep the adjustment even
    // when the build is then refused).
    bool Setup(int form, const SRect2d& r, double sizes[3]);
    bool Setup(int form, double width, double depth);
    bool Setup(int form, double width, double depth, double bottom);
    bool SetType(int form);
    bool SetRect(const SRect2d& r);
    bool SetBreadth(double w);
    bool SetDepth(double d);
    bool SetHeight(double bottom);  // moves the section's bottom to that level
    bool SetSize(int i, double v);
    bool SetShape(const GFrame2d& shape);

    static int LoadType(int code);
    static int SaveType(int form) { return form; }

    void Update() { m_dwFlag |= kUpdated; }
    bool IsUpdate() const { return (m_dwFlag & kUpdated) != 0; }

    // The outline, u32 form, the rectangle, the three sizes.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

private:
    bool BuildOutline(int form, const SRect2d& r, const double s[3]);
};

class kivGirderName : public kivScheduleName {
    DECLARE_DYNAMIC(kivGirderName)
public:
    using kivScheduleName::kivScheduleName;
    // The older name record: u32 record version, u32 list ID, the name.
    void SerializeOld(CArchive& ar);
};

class kivGirderPCName : public kivScheduleName {
    DECLARE_DYNAMIC(kivGirderPCName)
public:
    using kivScheduleName::kivScheduleName;
};

class SGirderList : public TScheduleTable<kivGirderData, kivGirderName> {
    DECLARE_DYNAMIC(SGirderList)
public:
    SGirderList() : TScheduleTable(false) {}
    SGirderList(const SGirderList& o) = default;
    SGirderList& operator=(const SGirderList& o) = default;

    // The name is taken as given; every floor gets a cell of that kind with
    // zero sizes.
    DWORD Add(const CStringW& name, int kind);
    void Serialize(CArchive& ar) override;
};

class SGirderPCList : public TScheduleTable<kivGirderPCData, kivGirderPCName> {
    DECLARE_DYNAMIC(SGirderPCList)
public:
    SGirderPCList() : TScheduleTable(false) {}
    SGirderPCList(const SGirderPCList& o) = default;
    SGirderPCList& operator=(const SGirderPCList& o) = default;

    DWORD Add(const CStringW& name);
    static CStringW GetTypeName(int form);
    void Serialize(CArchive& ar) override;
};
