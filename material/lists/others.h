// The others schedule: miscellaneous concrete members in three families told
// apart by the group of their type code. Type1 rows (codes below 0x100) hold
// one width; Type2 rows (0x100) a plan section outline (parapet 0x100, slab
// step 0x101, waterproofing ledge 0x102, free outline 0x119); Type3 rows
// (0x200) a solid (machine foundation 0x200, step stair 0x201, free solid
// 0x219). The list stores every row with its class.
#pragma once

#include "material/lists/standard.h"
#include "material/lists/template.h"
#include "object/gframe2d.h"
#include "object/rect.h"
#include "object/solid.h"

class kivOthersList : public CObject {
    DECLARE_SERIAL(kivOthersList)
public:
    enum : int { kType2 = 0x100, kType3 = 0x200, kGroupMask = ~0xFF };
    static constexpr ULONGLONG kMinStoredBytes = 2 + 4 + 1 + 4;

    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    int m_nType = 0;
    DWORD m_dwFlag = 0;

    kivOthersList() = default;
    kivOthersList(DWORD id, const CStringW& name, int type) : m_dwID(id), m_strName(name), m_nType(type) {}
    kivOthersList(const kivOthersList& o) : CObject(), m_dwID(o.m_dwID), m_strName(o.m_strName), m_nType(o.m_nType) {}
    // Copies list ID, name, type and the flag word.
    virtual kivOthersList& operator=(const kivOthersList& o);
    bool operator==(const kivOthersList& o) const { return m_dwID == o.m_dwID; }
    bool operator!=(const kivOthersList& o) const { return m_dwID != o.m_dwID; }

    // A row of the class that the type code's group names; null for no family.
    static kivOthersList* Make(DWORD id, const CStringW& name, int type);
    // A row of the same class with every field, flag word included.
    kivOthersList* Clone() const;

    virtual void Serialize(CArchive& ar, int version);
    using CObject::Serialize;
    virtual void SerializeOld(CArchive& ar);
    virtual bool IsTypeEnabled(int) const { return false; }
    virtual bool IsValueEnabled(int) const { return false; }
    virtual double GetValue(int) const { return 0.0; }
    virtual SRect3d GetRect() const { return SRect3d(); }
    virtual GFrame2d GetShape() const { return GFrame2d(); }
    virtual SObject GetObjectW() const { return SObject(); }
    virtual bool SetType(int) { return false; }
    virtual bool SetValue(int, double) { return false; }
    virtual bool SetRect(const SRect3d&) { return false; }
    virtual bool SetRect(const SRect2d&) { return false; }
    virtual bool SetShape(const GFrame2d&) { return false; }
    virtual bool SetObject(const SObject&) { return false; }
    // The type code, when both codes are of one group.
    virtual bool CopyData(const kivOthersList& src);

    int GetType() const { return m_nType; }
    int TypeCode() const { return m_nType; }
    CStringW GetTypeName() const { return GetTypeName(m_nType); }
    static CStringW GetTypeName(int code);
    int GetValueSize() const { return 7; }
    int Group() const { return m_nType & kGroupMask; }
    bool IsUpdate() const { return (m_dwFlag & 2) != 0; }
    void Update() { m_dwFlag |= 2; }

protected:
    void SerializeBase(CArchive& ar);
};

class kivOthersList1 : public kivOthersList {
    DECLARE_SERIAL(kivOthersList1)
public:
    double m_dValue = 0.0;

    using kivOthersList::kivOthersList;
    kivOthersList1() = default;
    kivOthersList& operator=(const kivOthersList& o) override;

    void Serialize(CArchive& ar, int version) override;
    void SerializeOld(CArchive& ar) override;
    bool IsTypeEnabled(int t) const override { return t == 0; }
    bool IsValueEnabled(int i) const override { return m_nType == 0 && i == 0; }
    double GetValue(int i) const override { return i == 0 ? m_dValue : 0.0; }
    bool SetType(int t) override;
    bool SetValue(int i, double v) override;
    bool CopyData(const kivOthersList& src) override;
};

class kivOthersList2 : public kivOthersList, public STemplateBase {
    DECLARE_SERIAL(kivOthersList2)
public:
    enum { kParapet = 0x100, kSlabStep = 0x101, kLedge = 0x102, kFree = 0x119 };

    GFrame2d m_Shape;
    SRect2d m_Rect;
    double m_dValue[4] = {};  // values 3 to 6

    kivOthersList2() = default;
    // A square of 200 about the origin.
    kivOthersList2(DWORD id, const CStringW& name, int type);
    kivOthersList2(const kivOthersList2& o) = default;
    kivOthersList& operator=(const kivOthersList& o) override;

    void Serialize(CArchive& ar, int version) override;
    void SerializeOld(CArchive& ar) override;
    bool IsTypeEnabled(int t) const override;
    bool IsValueEnabled(int i) const override;
    double GetValue(int i) const override;
    SRect3d GetRect() const override { return SRect3d(m_Rect.left, m_Rect.top, 0, m_Rect.right, m_Rect.bottom, 0); }
    GFrame2d GetShape() const override { return m_Shape; }
    bool SetType(int t) override;
    bool SetValue(int i, double v) override;
    bool SetRect(const SRect2d& r) override;
    using kivOthersList::SetRect;
    bool SetShape(const GFrame2d& f) override;
    bool CopyData(const kivOthersList& src) override;

    void OnLoadTemplate(CArchive& ar) override;
    void OnSaveTemplate(CArchive& ar) override;
    CStringW GetExtendName() const override { return u".ot2.kivt"; }

    // Builds the outline of the form from the rectangle and the values.
    void Setup();

private:
    void SerializeBody(CArchive& ar);
};

class kivOthersList3 : public kivOthersList, public STemplateBase {
    DECLARE_SERIAL(kivOthersList3)
public:
    enum { kMachine = 0x200, kStepStair = 0x201, kFree = 0x219 };

    SObject m_Object;
    SRect3d m_Box;
    double m_dValue[4] = {};  // values 3 to 6

    kivOthersList3();
    kivOthersList3(DWORD id, const CStringW& name, int type);
    kivOthersList3(const kivOthersList3& o) = default;
    kivOthersList& operator=(const kivOthersList& o) override;

    void Serialize(CArchive& ar, int version) override;
    void SerializeOld(CArchive& ar) override;
    bool IsTypeEnabled(int t) const override { return t == kMachine || t == kStepStair || t == kFree; }
    bool IsValueEnabled(int i) const override;
    double GetValue(int i) const override;
    SRect3d GetRect() const override { return m_Box; }
    SObject GetObjectW() const override { return m_Object; }
    bool SetType(int t) override;
    bool SetValue(int i, double v) override;
    bool SetRect(const SRect3d& b) override;
    bool SetRect(const SRect2d& r) override;
    bool SetObject(const SObject& s) override;
    bool CopyData(const kivOthersList& src) override;

    void OnLoadTemplate(CArchive& ar) override;
    void OnSaveTemplate(CArchive& ar) override;
    CStringW GetExtendName() const override { return u".ot3.kivt"; }

    // Rebuilds the solid of the form from the box and the values.
    void Setup();

private:
    void SerializeBody(CArchive& ar);
    void BuildMachine();
    void BuildStepStair();
    void FitFree();
};

class SOthersList : public TStandardList<kivOthersList> {
    DECLARE_DYNAMIC(SOthersList)
public:
    // Type code 0x300 and above name no family: 0x7fffffff.
    DWORD Add(const CStringW& name, int type);
    using TStandardList::GetListIDs;
    // Rows whose group shares a bit with the mask (0x100, 0x200, 0x300).
    int GetListIDs(SArray<DWORD>& ids, int mask) const;
    // Six slab steps and one waterproofing ledge, replacing every row.
    void SetDefaultSettings();
    void Serialize(CArchive& ar) override;
};
