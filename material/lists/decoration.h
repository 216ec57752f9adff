// The finish types of a building: which formwork kind each face of a solid
// receives. A finish type has one to five height bands (layers); each layer
// has a default formwork kind and conditions, checked in order, that match
// faces by the base parts code and parts code of their solid and by the
// face's type and form.
#pragma once

#include "material/lists/listio.h"
#include "material/lists/template.h"
#include "morv/containers.h"
#include "platform/core/object.h"

class SFace;
class SList;
class SDecorationList;

class kivDecorationList : public CObject, public STemplateBase {
    DECLARE_DYNAMIC(kivDecorationList)
    friend class SDecorationList;
    friend class SDecoration1List3;  // rebuilds rows from the older lists

public:
    enum { kMaxLayers = 5, kMaxCast = 21 };
    enum : DWORD { kDeleted = 1, kUpdated = 2 };

    // One matching rule. A zero mask or an empty parts list restricts nothing.
    class Condition {
    public:
        CStringW m_strName;
        BYTE m_byCast = 0;
        DWORD m_dwBaseParts = 0;  // bit n: base parts code n (0-26)
        SArray<BYTE> m_Parts;     // parts codes (0-127) in the order chosen
        DWORD m_dwFace = 0;       // bit n: face type n (0-6)
        DWORD m_dwForm = 0;       // bit n: face form n (0-4)

        Condition() = default;
        explicit Condition(const CStringW& name) : m_strName(kivlists::KeptName(name)) {}
        bool operator==(const Condition& o) const;
        bool operator!=(const Condition& o) const { return !(*this == o); }

        // A query value of 0x7fffffff switches its criterion off.
        bool Agreement(DWORD baseParts, DWORD parts, DWORD face, DWORD form) const;
        bool SelectBaseParts(int code, bool on);
        bool SelectParts(int code, bool on);
        bool SelectFace(int code, bool on);
        bool SelectForm(int code, bool on);
        void ResetBaseParts() { m_dwBaseParts = 0; }
        void ResetParts() { m_Parts.RemoveAll(); }
        void ResetFace() { m_dwFace = 0; }
        void ResetForm() { m_dwForm = 0; }
        bool IsBasePartsSelected(int code) const { return code >= 0 && code < 27 && (m_dwBaseParts >> code & 1); }
        bool IsPartsSelected(int code) const { return m_Parts.Find(static_cast<BYTE>(code)) != morv::kNotFound; }
        bool IsFaceSelected(int code) const { return code >= 0 && code < 7 && (m_dwFace >> code & 1); }
        bool IsFormSelected(int code) const { return code >= 0 && code < 5 && (m_dwForm >> code & 1); }
        void Initialize();
        void Serialize(CArchive& ar, int version);
    };

    // A height band: from its height up to the next layer's.
    class Layer {
        friend class kivDecorationList;
        friend class SDecoration1List3;

    public:
        ~Layer();
        bool operator==(const Layer& o) const;
        bool operator!=(const Layer& o) const { return !(*this == o); }

        double GetHeight() const { return m_dHeight; }
        BYTE GetCast() const { return m_byCast; }
        bool SetCast(UINT cast);
        int GetConditionSize() const { return static_cast<int>(m_Conditions.GetSize()); }
        const Condition* GetCondition(int i) const { return m_Conditions[i]; }
        CStringW GetConditionName(int i) const { return m_Conditions[i]->m_strName; }
        bool SetConditionName(int i, const CStringW& name);
        BYTE GetConditionCast(int i) const { return m_Conditions[i]->m_byCast; }
        bool SetConditionCast(int i, UINT cast);
        // The new condition's index; -1 for a name the stored form does not keep.
        int InsertCondition(const CStringW& name, int index);
        int CopyCondition(int from, int to);
        int MoveCondition(int from, int to);
        bool RemoveCondition(int i);
        bool SelectBaseParts(int i, int code, bool on) { return Edit(i, [&](Condition& c) { return c.SelectBaseParts(code, on); }); }
        bool SelectParts(int i, int code, bool on) { return Edit(i, [&](Condition& c) { return c.SelectParts(code, on); }); }
        bool SelectFace(int i, int code, bool on) { return Edit(i, [&](Condition& c) { return c.SelectFace(code, on); }); }
        bool SelectForm(int i, int code, bool on) { return Edit(i, [&](Condition& c) { return c.SelectForm(code, on); }); }
        bool ResetBaseParts(int i) { return Edit(i, [](Condition& c) { c.ResetBaseParts(); return true; }); }
        bool ResetParts(int i) { return Edit(i, [](Condition& c) { c.ResetParts(); return true; }); }
        bool ResetFace(int i) { return Edit(i, [](Condition& c) { c.ResetFace(); return true; }); }
        bool ResetForm(int i) { return Edit(i, [](Condition& c) { c.ResetForm(); return true; }); }
        bool IsBasePartsSelected(int i, int code) const { return m_Conditions[i]->IsBasePartsSelected(code); }
        bool IsPartsSelected(int i, int code) const { return m_Conditions[i]->IsPartsSelected(code); }
        bool IsFaceSelected(int i, int code) const { return m_Conditions[i]->IsFaceSelected(code); }
        bool IsFormSelected(int i, int code) const { return m_Conditions[i]->IsFormSelected(code); }
        // The cast of the first condition that matches, else the layer's.
        BYTE GetAgreementCast(DWORD baseParts, DWORD parts, DWORD face, DWORD form) const;
        BYTE GetAgreementCast(const SFace* face) const;
        void Copy(const Layer& o);
        void CopyConditions(const Layer& o);
        void Initialize();
        // Cast 0 and the eleven default conditions.
        void SetDefaultSettings();
        void Serialize(CArchive& ar, int version);

    private:
        explicit Layer(kivDecorationList* owner, double height = 0.0) : m_pOwner(owner), m_dHeight(height) {}
        Layer(const Layer&) = delete;
        Layer& operator=(const Layer&) = delete;
        template <class F>
        bool Edit(int i, F f) {
            if (i < 0 || i >= GetConditionSize() || !f(*m_Conditions[i])) return false;
            Touch();
            return true;
        }
        void Touch();
        void DeleteConditions();

        kivDecorationList* m_pOwner;
        double m_dHeight = 0.0;
        BYTE m_byCast = 0;
        SPArray<Condition> m_Conditions;
    };

    kivDecorationList() = default;
    kivDecorationList(const kivDecorationList& o);
    kivDecorationList& operator=(const kivDecorationList& o);
    ~kivDecorationList() override;
    // Rows are equal when their names are.
    bool operator==(const kivDecorationList& o) const { return m_strName == o.m_strName; }
    bool operator!=(const kivDecorationList& o) const { return !(*this == o); }

    DWORD GetListID() const { return m_dwID; }
    CStringW GetName() const { return m_strName; }
    bool IsDelete() const { return (m_dwFlag & kDeleted) != 0; }
    bool IsUpdate() const { return (m_dwFlag & kUpdated) != 0; }
    int GetLayerSize() const { return static_cast<int>(m_Layers.GetSize()); }
    Layer* GetLayer(int i) { return m_Layers[i]; }
    const Layer* GetLayer(int i) const { return m_Layers[i]; }
    double GetLayerHeight(int i) const { return m_Layers[i]->m_dHeight; }

    int InsertLayer(int index, bool withDefaults);
    int CopyLayer(int from, int to);
    int MoveLayer(int from, int to);
    bool RemoveLayer(int index);
    bool SetLayerHeight(int index, double h);
    void Copy(const kivDecorationList& o);
    void CopyLayers(const kivDecorationList& o);
    void Initialize();
    void SetDefaultSettings();
    // u32 list ID, name, layer count, layers.
    void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    void OnLoadTemplate(CArchive& ar) override;
    void OnSaveTemplate(CArchive& ar) override;
    CStringW GetExtendName() const override { return u".dec.kivt"; }

private:
    void SetLayerSize(int n);
    void Update() { m_dwFlag |= kUpdated; }
    void ReleaseUpdate() { m_dwFlag &= ~DWORD(kUpdated); }
    void SerializeLayers(CArchive& ar, int version);

    SDecorationList* m_pOwnerList = nullptr;
    DWORD m_dwID = kNoListID;
    CStringW m_strName;
    SPArray<Layer> m_Layers;
    DWORD m_dwFlag = 0;
};

class SDecorationList : public SPArray<kivDecorationList> {
    DECLARE_DYNAMIC(SDecorationList)
    friend class SList;
    friend class SDecoration1List3;

public:
    SDecorationList() = default;
    SDecorationList(const SDecorationList& o);
    SDecorationList& operator=(const SDecorationList& o);
    ~SDecorationList() override;

    int GetListSize() const { return static_cast<int>(GetSize()); }
    kivDecorationList* operator[](int index) const { return GetAt(index); }
    int GetListIDs(SArray<DWORD>& ids) const;
    kivDecorationList* GetList(DWORD id) const;
    bool GetList(DWORD id, kivDecorationList*& row) const;
    CStringW GetName(DWORD id) const;
    DWORD GetNextID() const { return m_dwNextID; }

    bool InsertList(DWORD& newID, const CStringW& name, DWORD beforeID);
    bool SetName(DWORD id, const CStringW& name);
    bool CopyTo(DWORD sourceID, DWORD beforeID);
    bool CopyTo(const kivDecorationList& source, DWORD beforeID);
    bool MoveTo(DWORD id, DWORD beforeID);
    void Sort();
    static int Compare(const void* a, const void* b);

    // Deferred deletion: only the deleted bit, nothing marked updated.
    bool RemoveList(DWORD id);
    bool CancelDelete(DWORD id);
    bool IsDelete(DWORD id) const;
    bool IsUpdate(DWORD id) const;
    bool IsUpdate() const;
    // Clears the updated bits only: deferred deletions survive.
    void ReleaseUpdate();
    void Remove();

    void Initialize();
    // The rows of formwork kinds 0, 1 and 2, each with one default layer.
    void SetDefaultSettings();
    void Serialize(CArchive& ar) override;

private:
    void Setup(SList* list) { m_pList = list; }
    void DeleteRows();
    int IndexOf(DWORD id) const;  // -1 when unknown
    bool HasName(const CStringW& name) const;

    SList* m_pList = nullptr;
    DWORD m_dwNextID = 0;
};
