#include "material/slab/slab.h"

#include <cmath>
#include <cstdio>

#include "material/element/materials.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "object/boolean.h"
#include "object/partstable.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SSlab, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

// The container answers the slab family for the slab and mat slab codes.
struct SlabFamily {
    SlabFamily() {
        SMaterials::RegisterFamily(11, RUNTIME_CLASS(SSlab));
        SMaterials::RegisterFamily(12, RUNTIME_CLASS(SSlab));
    }
};
const SlabFamily s_family;
}  // namespace

SSlab::SSlab() {
    m_pObject = new SObject;
    m_nParts = 3;
}

SSlab::~SSlab() {
    delete m_pExtraObject;
    delete m_pObject;
    m_pObject = nullptr;
}

const kivSlabList* SSlab::GetSlabData() const {
    const SList* list = List();
    return list ? list->m_Slab.GetData(m_dwListID) : nullptr;
}

bool SSlab::SetTaperedType(int type) {
    if (type < 0 || type > 1) return false;  // negative values are refused as well
    if (type == m_nTaperedType) return true;
    m_nTaperedType = type;
    SetUpdate(true);
    return true;
}

bool SSlab::SetEavesType(int top, int bottom) {
    const bool valid = (top == 0 || top == 1) && (bottom == 0 || bottom == 1) && !(top == 0 && bottom == 1);
    if (!valid) return false;
    if (top == m_nEavesTop && bottom == m_nEavesBottom) return true;
    m_nEavesTop = top;
    m_nEavesBottom = bottom;
    SetUpdate(true);
    return true;
}

bool SSlab::SetExtra(double& field, double t) {
    if (!(t >= -kTol)) return false;  // NaN refused too
    if (std::fabs(t - field) <= kTol) return true;
    field = t;
    SetUpdate(true);
    return true;
}

GPoint3d SSlab::ComputeCenter(const std::vector<GPoint3d>& points) {
    GPoint3d c;
    if (points.empty()) return c;
    for (const GPoint3d& p : points) c += p;
    return c / static_cast<double>(points.size());
}

CStringW SSlab::GetListName(DWORD listID) const {
    const SList* list = List();
    return list ? list->m_Slab.GetName(listID) : CStringW();
}

CStringW SSlab::GetListSize(DWORD listID) const {
    const SList* list = List();
    const kivSlabList* row = list ? list->m_Slab.GetData(listID) : nullptr;
    if (!row) return CStringW();
    char buf[128];
    const double a = row->GetStartThickness(), b = row->GetEndThickness();
    if (std::fabs(a - b) <= kTol)
        std::snprintf(buf, sizeof buf, "%3.0f", a);
    else
        std::snprintf(buf, sizeof buf, "%3.0f\xEF\xBD\x9E%3.0f", a, b);  // U+FF5E between
    return CStringW::FromUtf8(buf);
}

int SSlab::GetBaseParts() const {
    const kivSlabList* row = GetSlabData();
    return row && row->GetType() == 2 ? 12 : 11;
}

bool SSlab::KeepRow(SList* list, DWORD listID) {
    if (!list || !list->m_Slab.IsDelete(listID)) return false;
    list->m_Slab.CancelDelete(listID);
    return true;
}

bool SSlab::CancelDeleteList() { return KeepRow(List(), m_dwListID); }

bool SSlab::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const kivSlabList* row = GetSlabData();
    return row && row->IsUpdate();
}

bool SSlab::IsMaking() const { return GetSlabData() != nullptr; }

SArray<DWORD> SSlab::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List())
        for (int i = 0; i < list->m_Slab.GetSize(); ++i) ids.Add(list->m_Slab.GetID(i));
    return ids;
}

void SSlab::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc || !m_pExtraObject || view.GetViewType() != 1) return;
    CPen pen(PS_DOT, 1, kit::ElementColor(dc, GetBaseParts(), mode));
    view.DrawFrame(dc->GetSafeHdc(), m_pExtraObject, pen, pen, nullptr);
}

DWORD SSlab::New(const GPoint3d&) {
    SetParts(SPartsList::BasePartsToParts(GetBaseParts()));
    SetLid(false);
    const SList* list = List();
    const bool foundation = list && list->m_Floor.GetType(m_dwFloorID) == 2;
    SetBottom(!foundation);
    SetSide(true);
    SetConcrete(true);
    return kNone;
}

void SSlab::MakeOthersObject() {
    if (std::fabs(m_dExtraTop) <= kTol && std::fabs(m_dExtraBottom) <= kTol) {
        delete m_pExtraObject;
        m_pExtraObject = nullptr;
        return;
    }
    if (!m_pExtraObject) m_pExtraObject = new SObject;
    SMaterial::MakeObject(m_pExtraObject, kBody, 0);
    SObject plain;
    MakeObject(&plain, kBody, 0, false);
    const SObject* body = GetObjectW(kBody);
    if (!body || plain.IsEmpty() || body->IsEmpty()) return;
    BooleanObjectAnd(m_pExtraObject, &plain, body);
    m_pExtraObject->Setup();  // normals for drawing and measuring
}

bool SSlab::SetListID(DWORD id) {
    const SList* list = List();
    if (!list || list->m_Slab.IsListEmpty(id)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

bool SSlab::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

SSlab::SectionOffsets SSlab::GetSectionOffsets(double t0, double t1, bool extras) const {
    const double et = extras ? m_dExtraTop : 0.0, eb = extras ? m_dExtraBottom : 0.0;
    if (m_nTaperedType == 1) return {-et, t0 + eb, -et, t1 + eb};
    return {-et, t0 + eb, (t0 - t1) - et, t0 + eb};
}

GFrame3d SSlab::EmptyLine() {
    GFrame3d line;
    line.SetLoop(false);
    line.SetType(0);
    return line;
}

CRect SSlab::EmptyTextRect(const SView& view) { return view.GetTextRect(GPoint3d(), CString()); }

SMaterial& SSlab::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SSlab*>(&o)) {
        m_nSlopeType = s->m_nSlopeType;
        m_nTaperedType = s->m_nTaperedType;
        m_nEavesTop = s->m_nEavesTop;
        m_nEavesBottom = s->m_nEavesBottom;
        m_dExtraTop = s->m_dExtraTop;
        m_dExtraBottom = s->m_dExtraBottom;
        SObject* copy = s->m_pExtraObject ? new SObject(*s->m_pExtraObject) : nullptr;
        delete m_pExtraObject;
        m_pExtraObject = copy;
    }
    return SMaterial::operator=(o);
}
