// The foundation schedule (plan sections of detached and strip foundations
// with their heights) and the pile schedule (a fixed table of pile names and
// diameters).
#pragma once

#include "material/lists/standard.h"
#include "object/gframe2d.h"
#include "object/rect.h"

// A foundation section. Forms 0 "A" to 5 "F", 28 free outline (6 to
// callers, "Z"), 29 strip section (7 to callers, "布"). Values: 0 width,
// 1 depth, 2 cut size, 3 second cut size (form C), 4 and 5 the two heights,
// 6 level offset.
class SFoundationShape : public CObject {
    DECLARE_DYNAMIC(SFoundationShape)
public:
    enum { kFree = 28, kStrip = 29, kValues = 7 };

    SFoundationShape() = default;
    explicit SFoundationShape(int type);
    SFoundationShape(const SFoundationShape& o);
    SFoundationShape& operator=(const SFoundationShape& o);
    // Same form and rectangles equal within 0.0001.
    bool operator==(const SFoundationShape& o) const { return m_nType == o.m_nType && m_Rect == o.m_Rect; }
    bool operator!=(const SFoundationShape& o) const { return !(*this == o); }
    SFoundationShape& operator+=(const GPoint2d& d);

    int GetType() const;
    int TypeCode() const { return m_nType; }
    CStringW GetTypeName() const { return GetTypeName(m_nType); }
    static CStringW GetTypeName(int code);
    int GetCategory() const { return m_nType == kStrip ? 1 : 0; }
    double GetValue(int i) const { return m_dValue[i]; }
    int GetValueSize() const { return kValues; }
    SRect2d GetRect() const { return m_Rect; }
    const GFrame2d& GetShape() const { return m_Shape; }
    bool IsEmpty() const;
    bool IsTypeEnabled(int t) const;
    bool IsValueEnabled(int i) const;

    bool SetValue(int i, double v);
    bool SetRect(const SRect2d& r);
    bool SetShape(const GFrame2d& f);
    bool SetType(int t);

    // int form, the rectangle, the outline, the value count and the values.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

protected:
    void Setup();
    virtual void Update() {}
    void CopyShape(const SFoundationShape& o);
    void SerializeValues(CArchive& ar, DWORD_PTR count);

    int m_nType = 0;
    double m_dValue[kValues] = {};
    SRect2d m_Rect;
    GFrame2d m_Shape;
};

class kivFoundationList : public SFoundationShape {
    DECLARE_DYNAMIC(kivFoundationList)
public:
    static constexpr ULONGLONG kMinStoredBytes = 4 + 1 + 4 + 32 + 11 + 2;

    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    DWORD m_dwFlag = 0;

    kivFoundationList() = default;
    kivFoundationList(DWORD id, const CStringW& name, int type);
    kivFoundationList(const kivFoundationList& o);
    kivFoundationList& operator=(const kivFoundationList& o);
    bool operator==(const kivFoundationList& o) const { return m_dwID == o.m_dwID; }
    bool operator!=(const kivFoundationList& o) const { return m_dwID != o.m_dwID; }

    // Type and data (never the name or ID); refused between a strip section
    // and any other.
    bool CopyData(const kivFoundationList& src);
    bool IsUpdate() const { return (m_dwFlag & 2) != 0; }
    void Update() override { m_dwFlag |= 2; }
    void Serialize(CArchive& ar, int version);
    using SFoundationShape::Serialize;
    void SerializeOld(CArchive& ar);
};

class SFoundationList : public TStandardList<kivFoundationList> {
    DECLARE_DYNAMIC(SFoundationList)
public:
    DWORD Add(const CStringW& name, int type);
    using TStandardList::GetListIDs;
    // Mode 0: detached foundation types, 1: strip foundation types.
    int GetListIDs(SArray<DWORD>& ids, int mode) const;
    void Serialize(CArchive& ar) override { SerializeList(ar, 11, false, false); }
};

// One pile: name and diameter; bit 1 of the flag word marks it updated.
class kivPileList {
public:
    CStringW m_strName;
    double m_dDiameter = 0.0;
    DWORD m_dwFlag = 0;

    kivPileList() = default;
    // The name as SetName holds it, so that a pile made to be added or looked
    // up (SPileList::Find) bears the name a save and reopen give back.
    kivPileList(const CStringW& name, double diameter) : m_strName(kivlists::KeptText(name)), m_dDiameter(diameter) {}
    bool operator==(const kivPileList& o) const;
    bool operator!=(const kivPileList& o) const { return !(*this == o); }
    CStringW GetName() const { return m_strName; }
    double GetDiameter() const { return m_dDiameter; }
    bool SetName(const CStringW& name);
    bool SetDiameter(double d);
};

// Twenty pile rows by value, no IDs. Not part of the list section.
class SPileList : public SArray<kivPileList> {
    DECLARE_DYNAMIC(SPileList)
public:
    SPileList();
    int Find(const kivPileList& pile) const { return SArray<kivPileList>::Find(pile); }
    bool IsUpdate() const;
    void ReleaseUpdate();
    void Serialize(CArchive& ar) override;
};
