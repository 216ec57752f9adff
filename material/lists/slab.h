// The slab, wall and staircase schedules: member types by kind, with the
// slab's start and end thickness and the wall's thickness.
#pragma once

#include "material/lists/standard.h"
#include "platform/core/object.h"

// What the three row classes share: list ID, name, kind and flag word.
class kivKindRow : public CObject {
public:
    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    int m_nType = 0;
    DWORD m_dwFlag = 0;

    kivKindRow() = default;
    kivKindRow(DWORD id, const CStringW& name, int type) : m_dwID(id), m_strName(name), m_nType(type) {}
    kivKindRow(const kivKindRow& o) : CObject(), m_dwID(o.m_dwID), m_strName(o.m_strName), m_nType(o.m_nType) {}
    kivKindRow& operator=(const kivKindRow& o) {
        m_dwID = o.m_dwID;
        m_strName = o.m_strName;
        m_nType = o.m_nType;
        return *this;
    }
    bool operator==(const kivKindRow& o) const { return m_dwID == o.m_dwID; }
    bool operator!=(const kivKindRow& o) const { return m_dwID != o.m_dwID; }

    int TypeCode() const { return m_nType; }
    bool SetType(int type) {
        m_nType = type;
        Update();
        return true;
    }
    bool IsUpdate() const { return (m_dwFlag & 2) != 0; }
    void Update() { m_dwFlag |= 2; }

protected:
    // u32 list ID, the name, int kind.
    void SerializeHead(CArchive& ar);
    // u32 row version 10, then the head.
    void SerializeVersionedHead(CArchive& ar);
};

class kivSlabList : public kivKindRow {
    DECLARE_DYNAMIC(kivSlabList)
public:
    static constexpr ULONGLONG kMinStoredBytes = 4 + 4 + 1 + 4 + 16;
    double m_dStart = 0.0;
    double m_dEnd = 0.0;

    kivSlabList() = default;
    kivSlabList(DWORD id, const CStringW& name, int type) : kivKindRow(id, name, type) {}
    kivSlabList(const kivSlabList& o) = default;
    kivSlabList& operator=(const kivSlabList& o) = default;

    int GetType() const { return m_nType; }
    CStringW GetTypeName() const { return GetTypeName(m_nType); }
    static CStringW GetTypeName(int kind);
    static bool IsTypeEnabled(int kind) { return kind >= 0 && kind <= 2; }
    double GetStartThickness() const { return m_dStart; }
    double GetEndThickness() const { return m_dEnd; }
    bool SetStartThickness(double t);
    bool SetEndThickness(double t);
    bool CopyData(const kivSlabList& src);
    // u32 10, list ID, name, kind, start and end thickness (the version read is ignored).
    void Serialize(CArchive& ar) override;
    void Serialize(CArchive& ar, int) { Serialize(ar); }
};

class kivWallList : public kivKindRow {
    DECLARE_DYNAMIC(kivWallList)
public:
    static constexpr ULONGLONG kMinStoredBytes = 4 + 4 + 1 + 4 + 8;
    double m_dThickness = 0.0;

    kivWallList() = default;
    kivWallList(DWORD id, const CStringW& name, int type, double thickness = 0.0)
        : kivKindRow(id, name, type), m_dThickness(thickness) {}
    kivWallList(const kivWallList& o) = default;
    kivWallList& operator=(const kivWallList& o) = default;

    int GetTyep() const { return m_nType; }
    CStringW GetTypeName() const { return GetTypeName(m_nType); }
    static CStringW GetTypeName(int kind);
    static bool IsTypeEnabled(int kind) { return kind >= 0 && kind <= 2; }
    double GetThickness() const { return m_dThickness; }
    bool SetThickness(double t);
    bool CopyData(const kivWallList& src);
    // u32 10, list ID, name, kind, thickness (the version read is ignored).
    void Serialize(CArchive& ar) override;
    void Serialize(CArchive& ar, int) { Serialize(ar); }
};

class kivStaircaseList : public kivKindRow {
    DECLARE_DYNAMIC(kivStaircaseList)
public:
    static constexpr ULONGLONG kMinStoredBytes = 4 + 1 + 4;
    using kivKindRow::kivKindRow;
    kivStaircaseList() = default;

    int GetType() const { return m_nType; }
    CStringW GetTypeName() const { return GetTypeName(m_nType); }
    static CStringW GetTypeName(int kind);
    static bool IsTypeEnabled(int kind) { return kind >= 0 && kind <= 3; }
    bool CopyData(const kivStaircaseList& src);
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;
    // u32 row version (ignored), then the current fields.
    void SerializeOld(CArchive& ar);
};

class SSlabList : public TStandardList<kivSlabList> {
    DECLARE_DYNAMIC(SSlabList)
public:
    DWORD Add(const CStringW& name, int kind);
    void Serialize(CArchive& ar) override { SerializeList(ar, 10, true, false); }
};

class SWallList : public TStandardList<kivWallList> {
    DECLARE_DYNAMIC(SWallList)
public:
    DWORD Add(const CStringW& name, int kind, double thickness);
    // W12 to W20 and EW15 to EW25, replacing every row.
    void SetDefaultSettings();
    void Serialize(CArchive& ar) override { SerializeList(ar, 10, true, false); }
};

class SStaircaseList : public TStandardList<kivStaircaseList> {
    DECLARE_DYNAMIC(SStaircaseList)
public:
    DWORD Add(const CStringW& name, int kind);
    // Exactly one row, K1.
    void SetDefaultSettings();
    void Serialize(CArchive& ar) override { SerializeList(ar, 11, false, true); }
};
