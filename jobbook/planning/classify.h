// Classification of form faces: each class names the faces it takes by
// formwork kind, parts code, face type and face form, and says per floor type
// (0 foundation, 1 basement, 2 above ground) which sheet materials cover the
// face, how often plywood and panels of each rank may be used, and which
// layout-rule tree governs the face. The list also owns the named roots of
// the rule trees.
#pragma once

#include "jobbook/planning/layoutinfo.h"
#include "morv/containers.h"
#include "platform/core/afx.h"

class SModuleOption;
class SModuleShape;
class SModuleLayout;
class SPipeInfo;

// The four codes of a form face that a class tests.
struct SModuleFaceCodes {
    int cast = 0x7fffffff;
    int parts = 0x7fffffff;
    int faceType = 0x7fffffff;
    int form = 0x7fffffff;
};

class SModuleClassify {
public:
    enum : UINT { PlywoodUsed = 1, PanelWoodenUsed = 2, PanelResinousUsed = 4 };

    struct Condition {
        int cast = 0x7fffffff;
        int parts = 0x7fffffff;
        int faceType = 0x7fffffff;
        int form = 0x7fffffff;
        Condition() = default;
        Condition(int cast, int parts, int faceType, int form) : cast(cast), parts(parts), faceType(faceType), form(form) {}
        bool operator==(const Condition& o) const {
            return cast == o.cast && parts == o.parts && faceType == o.faceType && form == o.form;
        }
        bool operator!=(const Condition& o) const { return !(*this == o); }
        bool Agreement(int cast, int parts, int faceType, int form) const;
        bool Agreement(const SModuleFaceCodes& f) const { return Agreement(f.cast, f.parts, f.faceType, f.form); }
        void Serialize(CArchive& ar);
        // Formwork kind and parts code in the older numbering.
        void SerializeOld(CArchive& ar);
    };

    struct ClassifyContent {
        BYTE plywood[4] = {};
        BYTE panel[4] = {};
        DWORD layoutInfoID = 0;
        UINT flags = 0;
        ClassifyContent() = default;
        ClassifyContent(bool plywoodUsed, int p0, int p1, int p2, int p3, bool panelUsed, int w0, int w1, int w2, int w3,
                        bool resinUsed, DWORD layoutInfoID);
        bool operator==(const ClassifyContent& o) const;
        bool operator!=(const ClassifyContent& o) const { return !(*this == o); }
        // New needs 1 or more, the others 0 or more; non-zero values stay
        // non-increasing from new to old.
        bool SetDurabilityPlywood(int rank, int value) { return SetDurability(plywood, rank, value); }
        bool SetDurabilityPanel(int rank, int value) { return SetDurability(panel, rank, value); }
        void Serialize(CArchive& ar, int version = 0);
        void SerializeOld(CArchive& ar) { Serialize(ar); }

    private:
        static bool SetDurability(BYTE (&d)[4], int rank, int value);
    };

    SModuleClassify() = default;
    SModuleClassify(const CString& name, int cast, int parts, int faceType, int form);
    SModuleClassify(const SModuleClassify& o) : m_conditions(o.m_conditions), m_strName(o.m_strName) {
        for (int i = 0; i < 3; ++i) m_contents[i] = o.m_contents[i];
    }
    // Name and contents; the conditions stay.
    SModuleClassify& operator=(const SModuleClassify& o);
    bool operator==(const SModuleClassify& o) const;
    bool operator!=(const SModuleClassify& o) const { return !(*this == o); }

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    const SArray<Condition>& GetConditions() const { return m_conditions; }
    int AddCondition(int cast, int parts, int faceType, int form);
    bool RemoveCondition(int index);
    // Four codes: a class without conditions takes none.
    bool Agreement(int cast, int parts, int faceType, int form) const;
    // A face: a class without conditions takes every face.
    bool Agreement(const SModuleFaceCodes& face) const;
    bool Agreement(const SModuleShape& shape) const;

    bool SetData(const ClassifyContent& c0, const ClassifyContent& c1, const ClassifyContent& c2);
    const ClassifyContent& GetContent(int floorType) const { return m_contents[floorType]; }
    DWORD GetLayoutInfoID(int floorType) const { return m_contents[floorType].layoutInfoID; }
    bool SetLayoutInfoID(int floorType, DWORD id) {
        m_contents[floorType].layoutInfoID = id;
        return true;
    }
    bool IsPlywoodUsed(int floorType) const { return m_contents[floorType].flags & PlywoodUsed; }
    bool IsPanelWoodenUsed(int floorType) const { return m_contents[floorType].flags & PanelWoodenUsed; }
    bool IsPanelResinousUsed(int floorType) const { return m_contents[floorType].flags & PanelResinousUsed; }
    void UsePlywood(int floorType, bool on) { SetFlag(floorType, PlywoodUsed, on); }
    void UsePanelWooden(int floorType, bool on) { SetFlag(floorType, PanelWoodenUsed, on); }
    void UsePanelResinous(int floorType, bool on) { SetFlag(floorType, PanelResinousUsed, on); }

    int GetDurability(int floorType, int moduleType, int rank) const;
    bool SetDurability(int floorType, int moduleType, int rank, int value);
    CString GetDurabilityText(int floorType, int moduleType) const;

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);

private:
    void SetFlag(int floorType, UINT bit, bool on) {
        UINT& f = m_contents[floorType].flags;
        f = on ? f | bit : f & ~bit;
    }
    SArray<Condition> m_conditions;
    CString m_strName;
    ClassifyContent m_contents[3];
};

class SModuleClassifyList : public SPArray<SModuleClassify> {
public:
    // The root of one named rule tree.
    class LayoutInfoRoot : public SModuleLayoutInfo {
    public:
        explicit LayoutInfoRoot(SModuleClassifyList* owner) : m_pOwner(owner) {}
        LayoutInfoRoot(SModuleClassifyList* owner, DWORD id, const CString& name)
            : m_pOwner(owner), m_nID(id), m_strName(name) {}
        // Deep copy without owner; the copying list sets it.
        LayoutInfoRoot(const LayoutInfoRoot& o) : SModuleLayoutInfo(o), m_nID(o.m_nID), m_strName(o.m_strName) {}
        LayoutInfoRoot& operator=(const LayoutInfoRoot& o);
        using SModuleLayoutInfo::operator=;
        bool operator==(const LayoutInfoRoot& o) const {
            return m_nID == o.m_nID && m_strName == o.m_strName && SModuleLayoutInfo::operator==(o);
        }
        bool operator!=(const LayoutInfoRoot& o) const { return !(*this == o); }
        const SModuleOption* GetModuleOption() const override;
        SModuleOption* GetModuleOption() override;

        DWORD GetID() const { return m_nID; }
        const CString& GetName() const { return m_strName; }
        void SetName(const CString& name) { m_strName = name; }
        SModuleClassifyList* GetOwner() const { return m_pOwner; }
        void SetOwner(SModuleClassifyList* owner) { m_pOwner = owner; }

        void Serialize(CArchive& ar, int version);
        void SerializeOld(CArchive& ar, int version);
        using SModuleLayoutInfo::Serialize;

    private:
        SModuleClassifyList* m_pOwner = nullptr;
        DWORD m_nID = 0;
        CString m_strName;
    };

    SModuleClassifyList() = default;
    SModuleClassifyList(const SModuleClassifyList& o) : SPArray<SModuleClassify>() { *this = o; }
    SModuleClassifyList& operator=(const SModuleClassifyList& o);
    ~SModuleClassifyList() override { Clear(); }
    bool operator==(const SModuleClassifyList& o) const;
    bool operator!=(const SModuleClassifyList& o) const { return !(*this == o); }

    SModuleOption* GetModuleOption() const { return m_pOption; }
    void SetModuleOption(SModuleOption* option) { m_pOption = option; }

    // The default classification for a plan option whose pipe table and
    // rank size 4 are given; without them, those of a default option.
    void Initialize(const SPipeInfo* pipes = nullptr, int rankSize4 = 3);

    SModuleClassify* AddClassify(const CString& name, int cast, int parts, int faceType, int form);
    bool RemoveClassify(int index);
    bool MoveClassify(int from, int to);
    // The class index of a face (classes without conditions take it) or of
    // four codes (they do not); 0x7fffffff when none.
    int GetClassify(const SModuleFaceCodes& face) const;
    int GetClassify(const SModuleShape& shape) const;
    int GetClassify(int cast, int parts, int faceType, int form) const;
    bool GetClassify(SModuleClassify*& classify, const SModuleFaceCodes& face) const;
    bool GetClassify(SModuleClassify*& classify, const SModuleShape& shape) const;
    // The class of a layout and the deepest node of its floor type's rule tree.
    bool GetClassify(SModuleClassify*& classify, SModuleLayoutInfo*& rule, int classIndex, int floorType,
                     const SModuleLayoutFace& face) const;
    // The same for a layout: its class index, floor type and what it shows of its face.
    bool GetClassify(SModuleClassify*& classify, SModuleLayoutInfo*& rule, const SModuleLayout* layout) const;
    CString GetClassifyName(int index) const;

    LayoutInfoRoot* AddLayoutInfo(const CString& name);
    bool RemoveLayoutInfo(DWORD id);
    LayoutInfoRoot* GetLayoutInfo(DWORD id) const;
    LayoutInfoRoot* GetLayoutInfo(const CString& name) const;
    DWORD GetLayoutInfoID(const CString& name) const;
    CString GetLayoutInfoName(DWORD id) const;
    int GetLayoutInfoIDs(SArray<unsigned long>& ids) const;
    bool SetLayoutInfoName(DWORD id, const CString& name);
    const SPArray<LayoutInfoRoot>& GetLayoutInfos() const { return m_roots; }
    DWORD GetNextLayoutInfoID() const { return m_nNextID; }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar, int version);
    using SPArray<SModuleClassify>::Serialize;

private:
    void Clear();
    void ClearClasses();
    void ClearRoots();

    SModuleOption* m_pOption = nullptr;
    SPArray<LayoutInfoRoot> m_roots;
    DWORD m_nNextID = 0;
};
