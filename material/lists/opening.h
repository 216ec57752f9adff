// The opening schedule: opening types as an outline (rectangle, ellipse or
// free outline) in the opening's own plane, x across from the row's origin
// and y downwards (the bottom of the opening lies at height -y2).
#pragma once

#include "material/lists/standard.h"
#include "object/gframe2d.h"
#include "object/rect.h"

class kivOpeningList : public CObject {
    DECLARE_DYNAMIC(kivOpeningList)
public:
    enum { kFree = 27 };
    static constexpr ULONGLONG kMinStoredBytes = 4 + 1 + 4 + 11 + 32;

    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    int m_nType = 0;
    GFrame2d m_Shape;
    SRect2d m_Rect;
    DWORD m_dwFlag = 0;

    kivOpeningList() = default;
    kivOpeningList(DWORD id, const CStringW& name, int type);
    kivOpeningList(const kivOpeningList& o);
    kivOpeningList& operator=(const kivOpeningList& o);
    bool operator==(const kivOpeningList& o) const { return m_dwID == o.m_dwID; }
    bool operator!=(const kivOpeningList& o) const { return m_dwID != o.m_dwID; }

    int GetType() const { return m_nType == kFree ? 2 : m_nType; }
    int TypeCode() const { return m_nType; }
    CStringW GetTypeName() const { return GetTypeName(m_nType); }
    static CStringW GetTypeName(int code);
    const GFrame2d& GetShape() const { return m_Shape; }
    SRect2d GetRect() const { return m_Rect; }
    double Width() const { return m_Rect.Width(); }
    double Height() const { return m_Rect.Height(); }
    double GetBottom() const { return -m_Rect.bottom; }

    bool SetType(int t);
    bool SetShape(const GFrame2d& f);
    bool SetRect(const SRect2d& r);
    bool SetWidth(double w);
    bool SetHeight(double h);
    // Moves the opening so that its bottom lies at b; not marked updated.
    bool SetBottom(double b);
    bool CopyData(const kivOpeningList& src);
    bool IsUpdate() const { return (m_dwFlag & 2) != 0; }
    void Update() { m_dwFlag |= 2; }

    // u32 list ID, name, int type, the outline, the rectangle.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;
    // u32 row version, then the fields with the older outline layout.
    void SerializeOld(CArchive& ar);

private:
    void Setup();
};

class SOpeningList : public TStandardList<kivOpeningList> {
    DECLARE_DYNAMIC(SOpeningList)
public:
    DWORD Add(const CStringW& name, int type);
    void Serialize(CArchive& ar) override { SerializeList(ar, 11, false, true); }
};
