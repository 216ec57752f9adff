#include "material/lists/decoration.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "morv/listname.h"
#include "object/face.h"
#include "object/partstable.h"
#include "object/solid.h"

IMPLEMENT_DYNAMIC(kivDecorationList, CObject)
IMPLEMENT_DYNAMIC(SDecorationList, CObject)

namespace {

constexpr double kTol = 0.0001;
constexpr double kDefaultTop = 2400.0;

struct DefaultCondition {
    const char16_t* name;
    DWORD baseParts;
    DWORD face;
};
const DefaultCondition kDefaults[] = {
    {u"除外", 0, 0x60},
    {u"壁側(底)面", 0x4000, 0},
    {u"柱側(底)面", 0x10, 0x6},
    {u"梁側(底)面", 0x140, 0x6},
    {u"スラブ(階段)底面", 0x11C00, 0x2},
    {u"スラブ(階段)側面", 0x11800, 0x4},
    {u"スラブ段差", 0x400, 0x4},
    {u"スラブ・梁・柱蓋", 0x11D50, 0x1},
    {u"階段蹴上", 0x10000, 0x10},
    {u"階段踏面", 0x10000, 0x8},
    {u"雑", 0x4, 0x4},
};

bool SetBit(DWORD& mask, int code, int limit, bool on) {
    if (static_cast<unsigned>(code) >= static_cast<unsigned>(limit)) return false;
    mask = on ? mask | (1u << code) : mask & ~(1u << code);
    return true;
}

// Moves element from to stand before the element at to (to past the end:
// the end); the result is the element's new index.
template <class T>
int MoveElement(SPArray<T>& a, int from, int to) {
    const int n = static_cast<int>(a.GetSize());
    if (from < 0 || from >= n) return -1;
    if (to < 0 || to >= n) to = n;
    if (from == to) return to;
    a.MoveTo(from, to, 1);
    return from < to ? to - 1 : to;
}

}  // namespace

// ---- Condition ----------------------------------------------------------------------

bool kivDecorationList::Condition::operator==(const Condition& o) const {
    return m_strName == o.m_strName && m_byCast == o.m_byCast && m_dwBaseParts == o.m_dwBaseParts &&
           m_Parts == o.m_Parts && m_dwFace == o.m_dwFace && m_dwForm == o.m_dwForm;
}

bool kivDecorationList::Condition::Agreement(DWORD baseParts, DWORD parts, DWORD face, DWORD form) const {
    auto bit = [](DWORD mask, DWORD code) { return code < 32 && (mask >> code & 1) != 0; };
    if (m_dwBaseParts && baseParts != kNoListID && !bit(m_dwBaseParts, baseParts)) return false;
    if (m_Parts.GetSize() > 0 && parts != kNoListID &&
        (parts > 255 || m_Parts.Find(static_cast<BYTE>(parts)) == morv::kNotFound))
        return false;
    if (m_dwFace && face != kNoListID && !bit(m_dwFace, face)) return false;
    if (m_dwForm && form != kNoListID && !bit(m_dwForm, form)) return false;
    return true;
}

bool kivDecorationList::Condition::SelectBaseParts(int code, bool on) { return SetBit(m_dwBaseParts, code, 27, on); }
bool kivDecorationList::Condition::SelectFace(int code, bool on) { return SetBit(m_dwFace, code, 7, on); }
bool kivDecorationList::Condition::SelectForm(int code, bool on) { return SetBit(m_dwForm, code, 5, on); }

bool kivDecorationList::Condition::SelectParts(int code, bool on) {
    if (static_cast<unsigned>(code) >= 128u) return false;
    const int at = m_Parts.Find(static_cast<BYTE>(code));
    if (on && at == morv::kNotFound) m_Parts.Add(static_cast<BYTE>(code));
    if (!on && at != morv::kNotFound) m_Parts.RemoveAt(at);
    return true;
}

void kivDecorationList::Condition::Initialize() {
    m_byCast = 0;
    m_dwBaseParts = m_dwFace = m_dwForm = 0;
    m_Parts.RemoveAll();
}

void kivDecorationList::Condition::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        kivlists::StoreText(ar, m_strName);
        ar << m_byCast << m_dwBaseParts << m_dwFace << m_dwForm;
        ar.WriteCount(static_cast<DWORD_PTR>(m_Parts.GetSize()));
        for (INT_PTR i = 0; i < m_Parts.GetSize(); ++i) ar << m_Parts[i];
        return;
    }
    kivlists::LoadText(ar, m_strName);
    ar >> m_byCast >> m_dwBaseParts >> m_dwFace >> m_dwForm;
    const int n = kivlists::LoadCount(ar, 1);
    m_Parts.SetSize(n);
    for (int i = 0; i < n; ++i) ar >> m_Parts[i];
}

// ---- Layer --------------------------------------------------------------------------

kivDecorationList::Layer::~Layer() { DeleteConditions(); }

void kivDecorationList::Layer::DeleteConditions() {
    for (int i = 0; i < GetConditionSize(); ++i) delete m_Conditions[i];
    m_Conditions.RemoveAll();
}

void kivDecorationList::Layer::Touch() {
    if (m_pOwner) m_pOwner->Update();
}

bool kivDecorationList::Layer::operator==(const Layer& o) const {
    return std::fabs(m_dHeight - o.m_dHeight) <= kTol && m_byCast == o.m_byCast;
}

bool kivDecorationList::Layer::SetCast(UINT cast) {
    if (cast > kMaxCast) return false;
    if (cast != m_byCast) {
        m_byCast = static_cast<BYTE>(cast);
        Touch();
    }
    return true;
}

bool kivDecorationList::Layer::SetConditionName(int i, const CStringW& name) {
    const CStringW n = kivlists::KeptName(name);
    return Edit(i, [&](Condition& c) {
        c.m_strName = n;
        return true;
    });
}

bool kivDecorationList::Layer::SetConditionCast(int i, UINT cast) {
    if (cast > kMaxCast) return false;
    return Edit(i, [&](Condition& c) {
        c.m_byCast = static_cast<BYTE>(cast);
        return true;
    });
}

int kivDecorationList::Layer::InsertCondition(const CStringW& name, int index) {
    auto* c = new Condition(name);
    if (index >= 0 && index < GetConditionSize())
        m_Conditions.InsertAt(index, c);
    else
        index = static_cast<int>(m_Conditions.Add(c));
    Touch();
    return index;
}

int kivDecorationList::Layer::CopyCondition(int from, int to) {
    if (from < 0 || from >= GetConditionSize()) return -1;
    auto* c = new Condition(*m_Conditions[from]);
    if (to >= 0 && to < GetConditionSize())
        m_Conditions.InsertAt(to, c);
    else
        to = static_cast<int>(m_Conditions.Add(c));
    Touch();
    return to;
}

int kivDecorationList::Layer::MoveCondition(int from, int to) {
    const int at = MoveElement(m_Conditions, from, to);
    if (at >= 0) Touch();
    return at;
}

bool kivDecorationList::Layer::RemoveCondition(int i) {
    if (i < 0 || i >= GetConditionSize()) return false;
    delete m_Conditions[i];
    m_Conditions.RemoveAt(i);
    Touch();
    return true;
}

BYTE kivDecorationList::Layer::GetAgreementCast(DWORD baseParts, DWORD parts, DWORD face, DWORD form) const {
    for (int i = 0; i < GetConditionSize(); ++i)
        if (m_Conditions[i]->Agreement(baseParts, parts, face, form)) return m_Conditions[i]->m_byCast;
    return m_byCast;
}

BYTE kivDecorationList::Layer::GetAgreementCast(const SFace* face) const {
    const SObject* solid = face ? face->GetParent() : nullptr;
    if (!solid) return m_byCast;
    return GetAgreementCast(solid->m_baseParts, solid->m_parts, face->m_type, face->m_form);
}

void kivDecorationList::Layer::CopyConditions(const Layer& o) {
    if (this == &o) return;
    DeleteConditions();
    for (int i = 0; i < o.GetConditionSize(); ++i) m_Conditions.Add(new Condition(*o.m_Conditions[i]));
}

void kivDecorationList::Layer::Copy(const Layer& o) {
    m_dHeight = o.m_dHeight;
    m_byCast = o.m_byCast;
    CopyConditions(o);
}

void kivDecorationList::Layer::Initialize() {
    m_dHeight = 0.0;
    m_byCast = 0;
    DeleteConditions();
}

void kivDecorationList::Layer::SetDefaultSettings() {
    m_byCast = 0;
    DeleteConditions();
    for (const DefaultCondition& d : kDefaults) {
        auto* c = new Condition(d.name);
        c->m_dwBaseParts = d.baseParts;
        c->m_dwFace = d.face;
        m_Conditions.Add(c);
    }
}

void kivDecorationList::Layer::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_dHeight << m_byCast;
        ar.WriteCount(static_cast<DWORD_PTR>(GetConditionSize()));
        for (int i = 0; i < GetConditionSize(); ++i) m_Conditions[i]->Serialize(ar, version);
        return;
    }
    DeleteConditions();
    ar >> m_dHeight >> m_byCast;
    // A condition holds at least its name length, cast, three masks and a count.
    const int n = kivlists::LoadCount(ar, 1 + 1 + 12 + 2);
    for (int i = 0; i < n; ++i) {
        auto* c = new Condition;
        m_Conditions.Add(c);
        c->Serialize(ar, version);
    }
}

// ---- kivDecorationList ----------------------------------------------------------------

kivDecorationList::kivDecorationList(const kivDecorationList& o)
    : CObject(), STemplateBase(o), m_dwID(o.m_dwID), m_strName(o.m_strName) {
    CopyLayers(o);
}

kivDecorationList& kivDecorationList::operator=(const kivDecorationList& o) {
    if (this != &o) {
        m_dwID = o.m_dwID;
        m_strName = o.m_strName;
        CopyLayers(o);
    }
    return *this;
}

kivDecorationList::~kivDecorationList() { Initialize(); }

void kivDecorationList::Initialize() {
    for (int i = 0; i < GetLayerSize(); ++i) delete m_Layers[i];
    m_Layers.RemoveAll();
}

void kivDecorationList::CopyLayers(const kivDecorationList& o) {
    if (this == &o) return;
    Initialize();
    for (int i = 0; i < o.GetLayerSize(); ++i) {
        auto* l = new Layer(this);
        l->Copy(*o.m_Layers[i]);
        m_Layers.Add(l);
    }
}

void kivDecorationList::Copy(const kivDecorationList& o) {
    m_strName = o.m_strName;
    CopyLayers(o);
}

void kivDecorationList::SetLayerSize(int n) {
    if (n < 1 || n > kMaxLayers) return;
    Initialize();
    for (int i = 0; i < n; ++i) m_Layers.Add(new Layer(this));
}

void kivDecorationList::SetDefaultSettings() {
    Initialize();
    auto* l = new Layer(this);
    l->SetDefaultSettings();
    m_Layers.Add(l);
}

int kivDecorationList::InsertLayer(int index, bool withDefaults) {
    const int n = GetLayerSize();
    if (n >= kMaxLayers) return -1;
    auto* l = new Layer(this);
    if (withDefaults) l->SetDefaultSettings();
    if (n == 0) {
        // A row without layers gets its first layer at 0.
        index = static_cast<int>(m_Layers.Add(l));
    } else if (index >= 0 && index < n) {
        if (index == 0) {
            l->m_dHeight = m_Layers[0]->m_dHeight;
            m_Layers[0]->m_dHeight = n > 1 ? (m_Layers[0]->m_dHeight + m_Layers[1]->m_dHeight) / 2.0 : kDefaultTop;
        } else {
            l->m_dHeight = (m_Layers[index - 1]->m_dHeight + m_Layers[index]->m_dHeight) / 2.0;
        }
        m_Layers.InsertAt(index, l);
    } else {
        Layer* last = m_Layers[n - 1];
        if (last->m_dHeight < kDefaultTop) {
            l->m_dHeight = kDefaultTop;
        } else {
            l->m_dHeight = last->m_dHeight;
            last->m_dHeight = n > 1 ? (last->m_dHeight + m_Layers[n - 2]->m_dHeight) / 2.0 : 0.0;
        }
        index = static_cast<int>(m_Layers.Add(l));
    }
    Update();
    return index;
}

int kivDecorationList::CopyLayer(int from, int to) {
    const int n = GetLayerSize();
    if (from < 0 || from >= n) return -1;
    const Layer* source = m_Layers[from];
    const BYTE cast = source->m_byCast;
    // Heights rise strictly from layer to layer. A copy inside the row keeps
    // the height the insertion gave it (between its neighbours); a copy at the
    // end stands above the last layer by the source's thickness (the last
    // layer's is that of the one below it, a lone layer's the default top).
    const bool append = to < 0 || to >= n;
    const double lastHeight = m_Layers[n - 1]->m_dHeight;
    double thickness = kDefaultTop;
    if (from + 1 < n)
        thickness = m_Layers[from + 1]->m_dHeight - source->m_dHeight;
    else if (from > 0)
        thickness = source->m_dHeight - m_Layers[from - 1]->m_dHeight;
    const int at = InsertLayer(to, true);
    if (at < 0) return -1;
    // The source may have moved one place on when the copy went in front of it.
    const Layer* src = m_Layers[from >= at ? from + 1 : from];
    m_Layers[at]->CopyConditions(*src);
    m_Layers[at]->m_byCast = cast;
    if (append) {
        m_Layers[n - 1]->m_dHeight = lastHeight;
        m_Layers[at]->m_dHeight = lastHeight + (thickness > 0 ? thickness : kDefaultTop);
    }
    return at;
}

int kivDecorationList::MoveLayer(int from, int to) {
    const int n = GetLayerSize();
    if (from < 0 || from >= n) return -1;
    std::vector<double> heights(n);
    for (int i = 0; i < n; ++i) heights[i] = m_Layers[i]->m_dHeight;
    const int at = MoveElement(m_Layers, from, to);
    for (int i = 0; i < n; ++i) m_Layers[i]->m_dHeight = heights[i];
    Update();
    return at;
}

bool kivDecorationList::RemoveLayer(int index) {
    if (GetLayerSize() <= 1 || index < 0 || index >= GetLayerSize()) return false;
    delete m_Layers[index];
    m_Layers.RemoveAt(index);
    Update();
    return true;
}

bool kivDecorationList::SetLayerHeight(int index, double h) {
    const int n = GetLayerSize();
    if (index < 0 || index >= n) return false;
    if (index > 0 && m_Layers[index - 1]->m_dHeight >= h) return false;
    if (index + 1 < n && h >= m_Layers[index + 1]->m_dHeight) return false;
    m_Layers[index]->m_dHeight = h;
    Update();
    return true;
}

void kivDecorationList::SerializeLayers(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetLayerSize()));
        for (int i = 0; i < GetLayerSize(); ++i) m_Layers[i]->Serialize(ar, version);
        return;
    }
    Initialize();
    const int n = kivlists::LoadCount(ar, 8 + 1 + 2);
    for (int i = 0; i < n; ++i) {
        auto* l = new Layer(this);
        m_Layers.Add(l);
        l->Serialize(ar, version);
    }
}

void kivDecorationList::Serialize(CArchive& ar, int version) {
    kivlists::SerializeIDName(ar, m_dwID, m_strName);
    SerializeLayers(ar, version);
}

void kivDecorationList::OnSaveTemplate(CArchive& ar) {
    ar << DWORD(10);
    SerializeLayers(ar, 10);
}

void kivDecorationList::OnLoadTemplate(CArchive& ar) {
    Initialize();
    DWORD version = 0;
    ar >> version;
    SerializeLayers(ar, static_cast<int>(version));
    Update();
}

// ---- SDecorationList --------------------------------------------------------------------

SDecorationList::SDecorationList(const SDecorationList& o) : SPArray<kivDecorationList>(), m_dwNextID(o.m_dwNextID) {
    *this = o;
}

SDecorationList& SDecorationList::operator=(const SDecorationList& o) {
    if (this == &o) return *this;
    DeleteRows();
    for (int i = 0; i < o.GetListSize(); ++i) {
        auto* row = new kivDecorationList(*o[i]);
        row->m_pOwnerList = this;
        Add(row);
    }
    m_dwNextID = o.m_dwNextID;
    return *this;
}

SDecorationList::~SDecorationList() { DeleteRows(); }

void SDecorationList::DeleteRows() {
    for (int i = 0; i < GetListSize(); ++i) delete GetAt(i);
    RemoveAll();
}

int SDecorationList::IndexOf(DWORD id) const {
    for (int i = 0; i < GetListSize(); ++i)
        if (GetAt(i)->m_dwID == id) return i;
    return -1;
}

bool SDecorationList::HasName(const CStringW& name) const {
    for (int i = 0; i < GetListSize(); ++i)
        if (GetAt(i)->m_strName == name) return true;
    return false;
}

int SDecorationList::GetListIDs(SArray<DWORD>& ids) const {
    ids.RemoveAll();
    for (int i = 0; i < GetListSize(); ++i) ids.Add(GetAt(i)->m_dwID);
    return GetListSize();
}

kivDecorationList* SDecorationList::GetList(DWORD id) const {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : GetAt(i);
}

bool SDecorationList::GetList(DWORD id, kivDecorationList*& row) const {
    kivDecorationList* r = GetList(id);
    if (r) row = r;
    return r != nullptr;
}

CStringW SDecorationList::GetName(DWORD id) const {
    const kivDecorationList* r = GetList(id);
    return r ? r->m_strName : CStringW();
}

bool SDecorationList::InsertList(DWORD& newID, const CStringW& name, DWORD beforeID) {
    const CStringW n = kivlists::KeptName(name);
    if (n.IsEmpty() || HasName(n)) return false;
    int at = GetListSize();
    if (beforeID != kNoListID && (at = IndexOf(beforeID)) < 0) return false;
    auto* row = new kivDecorationList;
    row->m_pOwnerList = this;
    row->m_dwID = m_dwNextID++;
    row->m_strName = n;
    row->SetDefaultSettings();
    row->Update();
    InsertAt(at, row);
    newID = row->m_dwID;
    return true;
}

bool SDecorationList::SetName(DWORD id, const CStringW& name) {
    const CStringW n = kivlists::KeptName(name);
    kivDecorationList* row = GetList(id);
    if (n.IsEmpty() || !row) return false;
    for (int i = 0; i < GetListSize(); ++i)
        if (GetAt(i)->m_strName == n) return GetAt(i) == row;
    row->m_strName = n;
    row->Update();
    return true;
}

bool SDecorationList::CopyTo(DWORD sourceID, DWORD beforeID) {
    const kivDecorationList* source = GetList(sourceID);
    return source && CopyTo(*source, beforeID);
}

bool SDecorationList::CopyTo(const kivDecorationList& source, DWORD beforeID) {
    int at = GetListSize();
    if (beforeID != kNoListID && (at = IndexOf(beforeID)) < 0) return false;
    CStringW name;
    for (int n = 1;; ++n) {
        name.Format(u"%s(%d)", source.m_strName.GetString(), n);
        if (!HasName(name)) break;
    }
    auto* row = new kivDecorationList;
    row->m_pOwnerList = this;
    row->m_dwID = m_dwNextID++;
    row->m_strName = name;
    row->CopyLayers(source);
    InsertAt(at, row);
    return true;
}

bool SDecorationList::MoveTo(DWORD id, DWORD beforeID) {
    const int from = IndexOf(id);
    int to = GetListSize();
    if (from < 0 || (beforeID != kNoListID && (to = IndexOf(beforeID)) < 0)) return false;
    SPArray<kivDecorationList>::MoveTo(from, to, 1);
    return true;
}

int SDecorationList::Compare(const void* a, const void* b) {
    const kivDecorationList* x = *static_cast<kivDecorationList* const*>(a);
    const kivDecorationList* y = *static_cast<kivDecorationList* const*>(b);
    if (int c = CompareListName(x->m_strName, y->m_strName)) return c;
    if (int c = x->m_strName.Compare(y->m_strName)) return c;
    return x->m_dwID < y->m_dwID ? -1 : x->m_dwID > y->m_dwID ? 1 : 0;
}

void SDecorationList::Sort() {
    if (GetListSize() > 1) std::qsort(GetData(), GetListSize(), sizeof(kivDecorationList*), Compare);
}

bool SDecorationList::RemoveList(DWORD id) {
    kivDecorationList* row = GetList(id);
    if (!row) return false;
    row->m_dwFlag |= kivDecorationList::kDeleted;
    return true;
}

bool SDecorationList::CancelDelete(DWORD id) {
    kivDecorationList* row = GetList(id);
    if (!row) return false;
    row->m_dwFlag &= ~DWORD(kivDecorationList::kDeleted);
    return true;
}

bool SDecorationList::IsDelete(DWORD id) const {
    const kivDecorationList* row = GetList(id);
    return row && row->IsDelete();
}

bool SDecorationList::IsUpdate(DWORD id) const {
    const kivDecorationList* row = GetList(id);
    return row && row->IsUpdate();
}

bool SDecorationList::IsUpdate() const {
    for (int i = 0; i < GetListSize(); ++i)
        if (GetAt(i)->IsUpdate()) return true;
    return false;
}

void SDecorationList::ReleaseUpdate() {
    for (int i = 0; i < GetListSize(); ++i) GetAt(i)->ReleaseUpdate();
}

void SDecorationList::Remove() {
    for (int i = GetListSize() - 1; i >= 0; --i)
        if (GetAt(i)->IsDelete()) {
            delete GetAt(i);
            RemoveAt(i);
        }
}

void SDecorationList::Initialize() {
    DeleteRows();
    m_dwNextID = 0;
}

void SDecorationList::SetDefaultSettings() {
    Initialize();
    for (int code = 0; code < 3; ++code) {
        auto* row = new kivDecorationList;
        row->m_pOwnerList = this;
        row->m_dwID = m_dwNextID++;
        row->m_strName = SCastList::GetName(code);
        row->SetDefaultSettings();
        row->m_Layers[0]->SetCast(static_cast<UINT>(code));
        row->m_dwFlag = 0;
        Add(row);
    }
}

void SDecorationList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD(10) << m_dwNextID;
        ar.WriteCount(static_cast<DWORD_PTR>(GetListSize()));
        for (int i = 0; i < GetListSize(); ++i) GetAt(i)->Serialize(ar, 10);
        return;
    }
    DeleteRows();
    DWORD version = 0;
    ar >> version >> m_dwNextID;
    const int n = kivlists::LoadCount(ar, 4 + 1 + 2);
    for (int i = 0; i < n; ++i) {
        auto* row = new kivDecorationList;
        row->m_pOwnerList = this;
        Add(row);
        row->Serialize(ar, static_cast<int>(version));
    }
}
