// The column schedule: a column section for each storey and column name.
// A section is a plan outline of one of five built-in forms sized by its
// bounding rectangle, or a free outline.
#pragma once

#include "material/lists/schedule.h"
#include "object/gframe2d.h"
#include "object/rect.h"

// A column section. Form codes: 0 "A" rectangle, 1 "B" ellipse, 2 "C" oblong,
// 3 "D" rounded bottom, 4 "E" pointed bottom, 27 (5 to callers) "Z" free
// outline.
class SColumnShape : public CObject {
    DECLARE_DYNAMIC(SColumnShape)
public:
    enum { kFree = 27 };

    SColumnShape() = default;
    SColumnShape(const SColumnShape& o) : CObject(), m_nType(o.m_nType), m_Shape(o.m_Shape), m_Rect(o.m_Rect) {}
    SColumnShape& operator=(const SColumnShape& o);
    SColumnShape& operator+=(const GPoint2d& d);

    double Breadth() const { return m_Rect.Width(); }
    double Depth() const { return m_Rect.Height(); }
    SRect2d GetRect() const { return m_Rect; }
    const GFrame2d& GetShape() const { return m_Shape; }
    // The stored free outline code 27 is reported as 5.
    int GetType() const { return m_nType == kFree ? 5 : m_nType; }
    CStringW GetTypeName() const { return GetTypeName(m_nType); }
    static CStringW GetTypeName(int code);
    static bool IsTypeEnabled(int code) { return code >= 0 && code <= 5; }
    bool IsEmpty() const;

    bool SetType(int code);
    bool SetRect(const SRect2d& r);
    bool SetSize(double breadth, double depth);
    bool SetShape(const GFrame2d& shape);

    // u32 form code, the rectangle, then the outline (current frame record).
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

protected:
    // Rebuilds the outline from the form and the rectangle.
    void Setup();
    virtual void Update() {}

    int m_nType = 0;
    GFrame2d m_Shape;
    SRect2d m_Rect;
};

// One cell of the column schedule; bit 1 of the flag word marks it updated.
class kivColumnData : public SColumnShape {
    DECLARE_DYNAMIC(kivColumnData)
public:
    enum : DWORD { kUpdated = 2 };
    static constexpr ULONGLONG kMinStoredBytes = 4 + 32 + 2 + 8 + 1;

    DWORD m_dwFlag = 0;

    kivColumnData();
    explicit kivColumnData(const SColumnShape& s) : SColumnShape(s) {}
    kivColumnData(const kivColumnData& o) : SColumnShape(o) {}
    kivColumnData& operator=(const kivColumnData& o) {
        SColumnShape::operator=(o);
        return *this;
    }
    kivColumnData& operator=(const SColumnShape& o) {
        SColumnShape::operator=(o);
        return *this;
    }

    bool IsUpdate() const { return (m_dwFlag & kUpdated) != 0; }
    // The form code alone, the outline left as it is (a new name's cells).
    void SetTypeCode(int code) { m_nType = code; }
    void Update() override { m_dwFlag |= kUpdated; }
    // The older cell record: u32 record version, u32 form code, the
    // rectangle, the outline in the older frame layout.
    void SerializeOld(CArchive& ar);
};

class kivColumnName : public kivScheduleName {
    DECLARE_DYNAMIC(kivColumnName)
public:
    using kivScheduleName::kivScheduleName;
    // The older name record: the name alone (no list ID).
    void SerializeOld(CArchive& ar);
};

class SColumnList : public TScheduleTable<kivColumnData, kivColumnName> {
    DECLARE_DYNAMIC(SColumnList)
public:
    SColumnList() : TScheduleTable(true) {}
    SColumnList(const SColumnList& o) = default;
    SColumnList& operator=(const SColumnList& o) = default;

    // The name is trimmed; every storey gets a cell of that form code, its
    // outline not yet built.
    DWORD Add(const CStringW& name, int type);
    void Serialize(CArchive& ar) override;
};
