#include "jobbook/planning/classify.h"

#include <cstring>
#include <initializer_list>
#include <memory>

#include "jobbook/planning/layout.h"
#include "jobbook/planning/module.h"
#include "jobbook/planning/shape.h"
#include "jobbook/planning/storedcount.h"
#include "jobbook/planning/tables.h"
#include "morv/text.h"
#include "object/partstable.h"

namespace {
constexpr int kAny = 0x7fffffff;
using ClassArray = CArray<SModuleClassify*, SModuleClassify*>;

bool Agrees(int wanted, int value) { return wanted == kAny || wanted == value; }

using planning::ReadText;
using planning::WriteText;
ULONGLONG ReadCount(CArchive& ar, bool old, ULONGLONG minBytes) { return planning::ReadStoredCount(ar, old, minBytes); }
}  // namespace

// ---------------------------------------------------------------- conditions

bool SModuleClassify::Condition::Agreement(int c, int p, int t, int f) const {
    return Agrees(cast, c) && Agrees(parts, p) && Agrees(faceType, t) && Agrees(form, f);
}

void SModuleClassify::Condition::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << cast << parts << faceType << form;
    else
        ar >> cast >> parts >> faceType >> form;
}

void SModuleClassify::Condition::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (cast == kAny ? kAny : SCastList::To(cast, 0)) << (parts == kAny ? kAny : SPartsList::To(parts, 0))
           << faceType << form;
        return;
    }
    ar >> cast >> parts >> faceType >> form;
    if (cast != kAny) cast = SCastList::From(cast, 0);
    if (parts != kAny) parts = SPartsList::From(parts, 0);
}

// ---------------------------------------------------------------- contents

SModuleClassify::ClassifyContent::ClassifyContent(bool plywoodUsed, int p0, int p1, int p2, int p3, bool panelUsed,
                                                  int w0, int w1, int w2, int w3, bool resinUsed, DWORD id)
    : plywood{BYTE(p0), BYTE(p1), BYTE(p2), BYTE(p3)},
      panel{BYTE(w0), BYTE(w1), BYTE(w2), BYTE(w3)},
      layoutInfoID(id),
      flags((plywoodUsed ? PlywoodUsed : 0u) | (panelUsed ? PanelWoodenUsed : 0u) |
            (resinUsed ? PanelResinousUsed : 0u)) {}

bool SModuleClassify::ClassifyContent::operator==(const ClassifyContent& o) const {
    return std::memcmp(plywood, o.plywood, 4) == 0 && std::memcmp(panel, o.panel, 4) == 0 &&
           layoutInfoID == o.layoutInfoID && flags == o.flags;
}

bool SModuleClassify::ClassifyContent::SetDurability(BYTE (&d)[4], int rank, int value) {
    if (rank < 0 || rank > 3 || value < (rank == 0 ? 1 : 0) || value > 255) return false;
    if (value != 0) {
        for (int r = 0; r < rank; ++r)
            if (d[r] != 0 && d[r] < value) return false;
        for (int r = rank + 1; r < 4; ++r)
            if (d[r] != 0 && d[r] > value) return false;
    }
    d[rank] = static_cast<BYTE>(value);
    return true;
}

void SModuleClassify::ClassifyContent::Serialize(CArchive& ar, int) {
    if (ar.IsStoring()) {
        ar.Write(plywood, 4);
        ar.Write(panel, 4);
        ar << layoutInfoID << flags;
    } else {
        ar.EnsureRead(plywood, 4);
        ar.EnsureRead(panel, 4);
        ar >> layoutInfoID >> flags;
    }
}

// ---------------------------------------------------------------- a class

SModuleClassify::SModuleClassify(const CString& name, int cast, int parts, int faceType, int form) : m_strName(name) {
    m_conditions.Add(Condition(cast, parts, faceType, form));
    m_contents[0] = ClassifyContent(true, 1, 1, 1, 1, true, 1, 1, 1, 1, false, kAny);
    m_contents[1] = ClassifyContent(true, 5, 3, 1, 0, true, 10, 5, 2, 0, true, kAny);
    m_contents[2] = ClassifyContent(true, 5, 1, 1, 0, true, 10, 5, 2, 0, true, kAny);
}

SModuleClassify& SModuleClassify::operator=(const SModuleClassify& o) {
    m_strName = o.m_strName;
    for (int i = 0; i < 3; ++i) m_contents[i] = o.m_contents[i];
    return *this;
}

bool SModuleClassify::operator==(const SModuleClassify& o) const {
    for (int i = 0; i < 3; ++i)
        if (m_contents[i] != o.m_contents[i]) return false;
    return m_conditions == o.m_conditions && m_strName == o.m_strName;
}

int SModuleClassify::AddCondition(int cast, int parts, int faceType, int form) {
    return static_cast<int>(m_conditions.Add(Condition(cast, parts, faceType, form)));
}

bool SModuleClassify::RemoveCondition(int index) {
    if (m_conditions.GetSize() < 2) return false;
    if (index < 0 || index >= m_conditions.GetSize()) AfxThrowInvalidArgException();
    m_conditions.RemoveAt(index);
    return true;
}

bool SModuleClassify::Agreement(int cast, int parts, int faceType, int form) const {
    for (INT_PTR i = m_conditions.GetSize() - 1; i >= 0; --i)
        if (m_conditions[i].Agreement(cast, parts, faceType, form)) return true;
    return false;
}

bool SModuleClassify::Agreement(const SModuleFaceCodes& f) const {
    return m_conditions.GetSize() == 0 || Agreement(f.cast, f.parts, f.faceType, f.form);
}

bool SModuleClassify::Agreement(const SModuleShape& shape) const { return Agreement(shape.GetFaceCodes()); }


bool SModuleClassify::SetData(const ClassifyContent& c0, const ClassifyContent& c1, const ClassifyContent& c2) {
    m_contents[0] = c0;
    m_contents[1] = c1;
    m_contents[2] = c2;
    return true;
}

int SModuleClassify::GetDurability(int floorType, int moduleType, int rank) const {
    const ClassifyContent& c = m_contents[floorType];
    if (rank < 0 || rank > 3) return 0;
    switch (moduleType) {
    case 0: return c.panel[rank];
    case 1: return 100;
    case 2:
    case 3: return c.plywood[rank];
    case 4: return 10;
    default: return 0;
    }
}

bool SModuleClassify::SetDurability(int floorType, int moduleType, int rank, int value) {
    ClassifyContent& c = m_contents[floorType];
    if (moduleType == 0) return c.SetDurabilityPanel(rank, value);
    if (moduleType == 2 || moduleType == 3) return c.SetDurabilityPlywood(rank, value);
    return false;
}

CString SModuleClassify::GetDurabilityText(int floorType, int moduleType) const {
    const ClassifyContent& c = m_contents[floorType];
    if (moduleType == 1) return CString(IsPanelResinousUsed(floorType) ? u"○" : u"-");
    const BYTE* d = nullptr;
    if (moduleType == 0) {
        if (!IsPanelWoodenUsed(floorType)) return CString(u"-");
        d = c.panel;
    } else if (moduleType == 2 || moduleType == 3) {
        if (!IsPlywoodUsed(floorType)) return CString(u"-");
        d = c.plywood;
    } else {
        return CString();
    }
    static const char16_t* const letters[4] = {u"新", u"良", u"並", u"古"};
    CString text;
    for (int r = 0; r < 4; ++r)
        if (d[r] != 0) text.AppendFormat(u"%s%s%d", text.IsEmpty() ? u"" : u",", letters[r], int(d[r]));
    return text;
}

void SModuleClassify::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        WriteText(ar, m_strName);
        for (ClassifyContent& c : m_contents) c.Serialize(ar, version);
        ar.WriteCount(static_cast<DWORD_PTR>(m_conditions.GetSize()));
        for (INT_PTR i = 0; i < m_conditions.GetSize(); ++i) m_conditions[i].Serialize(ar);
        return;
    }
    m_strName = ReadText(ar);
    for (ClassifyContent& c : m_contents) c.Serialize(ar, version);
    const ULONGLONG n = ReadCount(ar, false, 16);
    m_conditions.SetSize(static_cast<INT_PTR>(n));
    for (INT_PTR i = 0; i < m_conditions.GetSize(); ++i) m_conditions[i].Serialize(ar);
}

void SModuleClassify::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteText(ar, m_strName);
        for (ClassifyContent& c : m_contents) c.SerializeOld(ar);
        ar << static_cast<int>(m_conditions.GetSize());
        for (INT_PTR i = 0; i < m_conditions.GetSize(); ++i) m_conditions[i].SerializeOld(ar);
        return;
    }
    m_strName = ReadText(ar);
    for (ClassifyContent& c : m_contents) c.SerializeOld(ar);
    const ULONGLONG n = ReadCount(ar, true, 16);
    m_conditions.SetSize(static_cast<INT_PTR>(n));
    for (INT_PTR i = 0; i < m_conditions.GetSize(); ++i) m_conditions[i].SerializeOld(ar);
}

// ---------------------------------------------------------------- rule roots

SModuleClassifyList::LayoutInfoRoot& SModuleClassifyList::LayoutInfoRoot::operator=(const LayoutInfoRoot& o) {
    if (this == &o) return *this;
    SModuleLayoutInfo::operator=(o);
    m_nID = o.m_nID;
    m_strName = o.m_strName;
    return *this;
}

const SModuleOption* SModuleClassifyList::LayoutInfoRoot::GetModuleOption() const {
    return m_pOwner ? m_pOwner->GetModuleOption() : nullptr;
}
SModuleOption* SModuleClassifyList::LayoutInfoRoot::GetModuleOption() {
    return m_pOwner ? m_pOwner->GetModuleOption() : nullptr;
}

void SModuleClassifyList::LayoutInfoRoot::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_nID;
        WriteText(ar, m_strName);
    } else {
        ar >> m_nID;
        m_strName = ReadText(ar);
    }
    SModuleLayoutInfo::Serialize(ar, version);
}

void SModuleClassifyList::LayoutInfoRoot::SerializeOld(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_nID;
        WriteText(ar, m_strName);
    } else {
        ar >> m_nID;
        m_strName = ReadText(ar);
    }
    SModuleLayoutInfo::SerializeOld(ar, version);
}

// ---------------------------------------------------------------- the list

void SModuleClassifyList::ClearClasses() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete GetData()[i];
    ClassArray::RemoveAll();
}
void SModuleClassifyList::ClearRoots() {
    for (INT_PTR i = 0; i < m_roots.GetSize(); ++i) delete m_roots.GetData()[i];
    m_roots.RemoveAll();
}
void SModuleClassifyList::Clear() {
    ClearClasses();
    ClearRoots();
}

SModuleClassifyList& SModuleClassifyList::operator=(const SModuleClassifyList& o) {
    if (this == &o) return *this;
    Clear();
    m_nNextID = o.m_nNextID;
    for (INT_PTR i = 0; i < o.GetSize(); ++i) ClassArray::Add(new SModuleClassify(*o[i]));
    for (INT_PTR i = 0; i < o.m_roots.GetSize(); ++i) {
        auto* root = new LayoutInfoRoot(*o.m_roots[i]);
        root->SetOwner(this);
        m_roots.Add(root);
    }
    return *this;
}

bool SModuleClassifyList::operator==(const SModuleClassifyList& o) const {
    if (GetSize() != o.GetSize() || m_roots.GetSize() != o.m_roots.GetSize()) return false;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (*(*this)[i] != *o[i]) return false;
    for (INT_PTR i = 0; i < m_roots.GetSize(); ++i)
        if (*m_roots[i] != *o.m_roots[i]) return false;
    return true;
}

SModuleClassify* SModuleClassifyList::AddClassify(const CString& name, int cast, int parts, int faceType, int form) {
    auto* c = new SModuleClassify(name, cast, parts, faceType, form);
    ClassArray::Add(c);
    return c;
}

bool SModuleClassifyList::RemoveClassify(int index) {
    if (GetSize() < 2) return false;
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    delete GetData()[index];
    ClassArray::RemoveAt(index);
    return true;
}

bool SModuleClassifyList::MoveClassify(int from, int to) {
    const int n = static_cast<int>(GetSize());
    if (from < 0 || from >= n || to < 0 || to > n) return false;
    if (to == from || to == from + 1) return true;
    return MoveTo(from, to, 1);
}

int SModuleClassifyList::GetClassify(const SModuleFaceCodes& face) const {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if ((*this)[i]->Agreement(face)) return static_cast<int>(i);
    return kAny;
}

int SModuleClassifyList::GetClassify(int cast, int parts, int faceType, int form) const {
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if ((*this)[i]->Agreement(cast, parts, faceType, form)) return static_cast<int>(i);
    return kAny;
}

int SModuleClassifyList::GetClassify(const SModuleShape& shape) const { return GetClassify(shape.GetFaceCodes()); }

bool SModuleClassifyList::GetClassify(SModuleClassify*& classify, const SModuleShape& shape) const {
    return GetClassify(classify, shape.GetFaceCodes());
}

bool SModuleClassifyList::GetClassify(SModuleClassify*& classify, const SModuleFaceCodes& face) const {
    const int index = GetClassify(face);
    if (index == kAny) return false;
    classify = const_cast<SModuleClassifyList*>(this)->GetData()[index];
    return true;
}

bool SModuleClassifyList::GetClassify(SModuleClassify*& classify, SModuleLayoutInfo*& rule, int classIndex,
                                      int floorType, const SModuleLayoutFace& face) const {
    // Stored class indexes outside the list find nothing.
    if (classIndex == kAny || classIndex < 0 || classIndex >= GetSize() || floorType < 0 || floorType > 2) return false;
    classify = const_cast<SModuleClassifyList*>(this)->GetData()[classIndex];
    LayoutInfoRoot* root = GetLayoutInfo(classify->GetLayoutInfoID(floorType));
    return root && root->GetLayoutInfo(rule, face);
}

bool SModuleClassifyList::GetClassify(SModuleClassify*& classify, SModuleLayoutInfo*& rule,
                                      const SModuleLayout* layout) const {
    return layout &&
           GetClassify(classify, rule, layout->GetClassifyIndex(), layout->GetFloorType(), layout->GetLayoutFace());
}

CString SModuleClassifyList::GetClassifyName(int index) const {
    return index >= 0 && index < GetSize() ? (*this)[index]->GetName() : CString();
}

SModuleClassifyList::LayoutInfoRoot* SModuleClassifyList::AddLayoutInfo(const CString& name) {
    if (GetLayoutInfo(name)) return nullptr;
    auto* root = new LayoutInfoRoot(this, m_nNextID++, name);
    m_roots.Add(root);
    return root;
}

bool SModuleClassifyList::RemoveLayoutInfo(DWORD id) {
    for (INT_PTR i = m_roots.GetSize() - 1; i >= 0; --i)
        if (m_roots[i]->GetID() == id) {
            delete m_roots.GetData()[i];
            m_roots.RemoveAt(i);
            return true;
        }
    return false;
}

SModuleClassifyList::LayoutInfoRoot* SModuleClassifyList::GetLayoutInfo(DWORD id) const {
    for (INT_PTR i = m_roots.GetSize() - 1; i >= 0; --i)
        if (m_roots[i]->GetID() == id) return const_cast<SPArray<LayoutInfoRoot>&>(m_roots).GetData()[i];
    return nullptr;
}

SModuleClassifyList::LayoutInfoRoot* SModuleClassifyList::GetLayoutInfo(const CString& name) const {
    for (INT_PTR i = m_roots.GetSize() - 1; i >= 0; --i)
        if (m_roots[i]->GetName() == name) return const_cast<SPArray<LayoutInfoRoot>&>(m_roots).GetData()[i];
    return nullptr;
}

DWORD SModuleClassifyList::GetLayoutInfoID(const CString& name) const {
    const LayoutInfoRoot* root = GetLayoutInfo(name);
    return root ? root->GetID() : kAny;
}

CString SModuleClassifyList::GetLayoutInfoName(DWORD id) const {
    const LayoutInfoRoot* root = GetLayoutInfo(id);
    return root ? root->GetName() : CString();
}

int SModuleClassifyList::GetLayoutInfoIDs(SArray<unsigned long>& ids) const {
    ids.RemoveAll();
    for (INT_PTR i = 0; i < m_roots.GetSize(); ++i) ids.Add(m_roots[i]->GetID());
    return static_cast<int>(ids.GetSize());
}

bool SModuleClassifyList::SetLayoutInfoName(DWORD id, const CString& name) {
    LayoutInfoRoot* root = GetLayoutInfo(id);
    if (!root) return false;
    const LayoutInfoRoot* holder = GetLayoutInfo(name);
    if (holder) return holder == root;
    root->SetName(name);
    return true;
}

void SModuleClassifyList::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_nNextID;
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) GetData()[i]->Serialize(ar, version);
        ar.WriteCount(static_cast<DWORD_PTR>(m_roots.GetSize()));
        for (INT_PTR i = 0; i < m_roots.GetSize(); ++i) m_roots.GetData()[i]->Serialize(ar, version);
        return;
    }
    Clear();
    ar >> m_nNextID;
    const ULONGLONG classes = ReadCount(ar, false, 1 + 48 + 2);
    for (ULONGLONG i = 0; i < classes; ++i) {
        auto c = std::make_unique<SModuleClassify>();
        c->Serialize(ar, version);  // read whole before the list owns it
        ClassArray::Add(c.get());
        c.release();
    }
    const ULONGLONG roots = ReadCount(ar, false, 4 + 1 + 270);
    for (ULONGLONG i = 0; i < roots; ++i) {
        auto root = std::make_unique<LayoutInfoRoot>(this);
        root->Serialize(ar, version);
        m_roots.Add(root.get());
        root.release();
    }
}

void SModuleClassifyList::SerializeOld(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_nNextID;
        if (version >= 13) {
            ar << static_cast<int>(GetSize());
            for (INT_PTR i = 0; i < GetSize(); ++i) GetData()[i]->SerializeOld(ar);
        }
        ar << static_cast<int>(m_roots.GetSize());
        for (INT_PTR i = 0; i < m_roots.GetSize(); ++i) m_roots.GetData()[i]->SerializeOld(ar, version);
        return;
    }
    ar >> m_nNextID;
    if (version >= 13) {
        ClearClasses();
        const ULONGLONG classes = ReadCount(ar, true, 1 + 48 + 4);
        for (ULONGLONG i = 0; i < classes; ++i) {
            auto c = std::make_unique<SModuleClassify>();
            c->SerializeOld(ar);
            ClassArray::Add(c.get());
            c.release();
        }
    }
    ClearRoots();
    const ULONGLONG roots = ReadCount(ar, true, 4 + 1 + 272);
    for (ULONGLONG i = 0; i < roots; ++i) {
        auto root = std::make_unique<LayoutInfoRoot>(this);
        root->SerializeOld(ar, version);
        m_roots.Add(root.get());
        root.release();
    }
}

// ---------------------------------------------------------------- defaults

void SModuleClassifyList::Initialize(const SPipeInfo* pipes, int rankSize4) {
    SPipeInfo defaults;
    if (!pipes) {
        defaults.Initialize();
        pipes = &defaults;
    }
    int joist = 6, sleeper = 5;
    if (!pipes->IsTypeUsed(6) && pipes->IsTypeUsed(8)) joist = sleeper = 8;
    const int cut = SModule::FindPlywoodSize(SModule::GetProcessedSize(rankSize4));

    Clear();
    m_nNextID = 0;
    const char16_t* const trees[3] = {u"キソ共通", u"一般共通", u"化粧打放"};
    for (int t = 0; t < 3; ++t) AddLayoutInfo(trees[t])->SetupDefault(t, joist, sleeper, cut);

    using Content = SModuleClassify::ClassifyContent;
    struct Row {
        const char16_t* name;
        std::initializer_list<SModuleClassify::Condition> conditions;
        Content foundation, others;
    };
    const Content ordinary0(true, 1, 1, 1, 1, true, 1, 1, 1, 1, false, 0);
    const Content ordinary1(true, 10, 5, 2, 0, true, 15, 8, 3, 0, true, 1);
    const Content fair0(true, 1, 1, 0, 0, true, 1, 1, 0, 0, false, 0);
    const Content fair1(true, 5, 1, 0, 0, true, 10, 2, 0, 0, true, 1);
    const Content decorative(true, 1, 0, 0, 0, false, 1, 0, 0, 0, false, 2);
    const Content rib1(true, 5, 1, 0, 0, true, 10, 2, 0, 0, false, 1);
    const Content special0(true, 1, 1, 1, 0, true, 1, 1, 1, 0, false, 0);
    const Content special1(true, 10, 5, 2, 0, true, 15, 8, 3, 0, false, 1);
    const Content reveal0(true, 1, 1, 1, 1, false, 1, 0, 0, 0, false, 0);
    const Content reveal1(true, 10, 5, 2, 0, false, 1, 0, 0, 0, false, 1);
    const Content curved0(true, 10, 0, 0, 0, false, 1, 0, 0, 0, false, 0);
    const Content curved1(true, 10, 0, 0, 0, false, 1, 0, 0, 0, false, 1);
    const Content lost0(true, 0, 0, 0, 1, false, 0, 0, 0, 1, false, 0);
    const Content lost1(true, 0, 0, 0, 1, false, 0, 0, 0, 1, false, 1);
    const Content deck0(false, 1, 0, 0, 0, false, 1, 0, 0, 0, false, 0);
    const Content deck1(false, 1, 0, 0, 0, false, 1, 0, 0, 0, false, 1);
    const Content precast(false, 1, 0, 0, 0, false, 1, 0, 0, 0, false, kAny);
    using C = SModuleClassify::Condition;
    const Row rows[22] = {
        {u"普通型枠", {C()}, ordinary0, ordinary1},
        {u"打放型枠", {C(1, kAny, kAny, kAny), C(6, kAny, kAny, kAny)}, fair0, fair1},
        {u"化粧型枠", {C(2, kAny, kAny, kAny)}, decorative, decorative},
        {u"本実型枠", {C(3, kAny, kAny, kAny)}, decorative, decorative},
        {u"リブ打放", {C(4, kAny, kAny, kAny)}, fair0, rib1},
        {u"特殊型枠", {C(5, kAny, kAny, kAny)}, special0, special1},
        {u"片面型枠", {C(8, kAny, kAny, kAny)}, special0, special1},
        {u"片面打放型枠", {C(9, kAny, kAny, kAny)}, fair0, fair1},
        {u"片面化粧型枠", {C(10, kAny, kAny, kAny)}, decorative, decorative},
        {u"開口小口", {C(kAny, kAny, 5, kAny)}, reveal0, reveal1},
        {u"ミゾ", {C(kAny, kAny, 6, kAny), C(13, kAny, kAny, kAny)}, reveal0, reveal1},
        {u"曲面", {C(kAny, kAny, kAny, 1)}, curved0, curved1},
        {u"円柱", {C(kAny, 1, kAny, 1)}, curved0, curved1},
        {u"円すい", {C(kAny, kAny, kAny, 2)}, curved0, curved1},
        {u"球面", {C(kAny, kAny, kAny, 3)}, curved0, curved1},
        {u"ねじれ面", {C(kAny, kAny, kAny, 4)}, curved0, curved1},
        {u"殺し型枠", {C(7, kAny, kAny, kAny)}, lost0, lost1},
        {u"デッキ", {C(kAny, 17, kAny, kAny), C(15, kAny, kAny, kAny)}, deck0, deck1},
        {u"PC",
         {C(kAny, 10, kAny, kAny), C(kAny, 11, kAny, kAny), C(kAny, 12, kAny, kAny), C(kAny, 13, kAny, kAny),
          C(kAny, 14, kAny, kAny), C(kAny, 15, kAny, kAny), C(14, kAny, kAny, kAny)},
         precast, precast},
        {u"ラス型枠", {C(17, kAny, kAny, kAny)}, deck0, deck1},
        // Steel forms take their own formwork kind, so that lath and deck
        // faces still reach their own classes.
        {u"鋼製型枠", {C(18, kAny, kAny, kAny)}, deck0, deck1},
        {u"山留面", {C(11, kAny, kAny, kAny), C(12, kAny, kAny, kAny)}, precast, precast},
    };
    for (const Row& row : rows) {
        auto it = row.conditions.begin();
        SModuleClassify* c = AddClassify(row.name, it->cast, it->parts, it->faceType, it->form);
        for (++it; it != row.conditions.end(); ++it) c->AddCondition(it->cast, it->parts, it->faceType, it->form);
        c->SetData(row.foundation, row.others, row.others);
    }
}
