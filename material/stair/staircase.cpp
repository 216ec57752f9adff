#include "material/stair/staircase.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/kit/options.h"
#include "material/kit/planlabel.h"
#include "material/kit/stored.h"
#include "material/lists/list.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SStaircase, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
// The container answers the staircase family for the staircase code.
struct StaircaseFamily {
    StaircaseFamily() { SMaterials::RegisterFamily(16, RUNTIME_CLASS(SStaircase)); }
};
const StaircaseFamily s_family;
}  // namespace

SStaircase::SStaircase() {
    m_pObject = new SObject;
    m_pExcavationObject = new SObject;
    m_pLevelingObject = new SObject;
    m_pBrokenStoneObject = new SObject;
    m_nParts = 6;
    m_dwFlag |= kExtraExcavation | kLevelingConcrete | kBrokenStone | kSlopeExcavation;
}

SStaircase::~SStaircase() {
    delete m_pBrokenStoneObject;
    delete m_pLevelingObject;
    delete m_pExcavationObject;
    delete m_pObject;
    m_pObject = nullptr;
}

// ---- dimensions ----

bool SStaircase::SetStairWidth(double w) {
    if (!(w >= 99.9999)) return false;  // NaN refused too
    return Store(m_dStairWidth, w);
}

bool SStaircase::SetHollow(double h) {
    if (!(h >= -0.0001 && h <= 80.0001)) return false;
    return Store(m_dHollow, h);
}

bool SStaircase::SetNoseLength(double l) {
    if (!(l >= 0.0)) return false;
    return Store(m_dNoseLength, l);
}

bool SStaircase::SetSteps(int n) {
    if (n < kMinSteps || n > kMaxSteps) return false;
    return Store(m_nSteps, n);
}

bool SStaircase::SetFlatThickness(double t) {
    if (!(t > 49.9999 && t < 1000.0001)) return false;
    return Store(m_dFlatThickness, t);
}

bool SStaircase::SetSlopeThickness(double t) {
    if (!(t > 49.9999 && t < 1000.0001)) return false;
    return Store(m_dSlopeThickness, t);
}

bool SStaircase::SetBaseParts(int code) {
    if (code != 15 && code != 16) return false;
    return Store(m_nBaseParts, code);
}

// ---- earthwork options ----

void SStaircase::ApplyOption(DWORD bit, bool b, bool refile) {
    kit::ApplyOptionBits(*this, bit, b, refile && m_dwMaterialID != kNone);
}

void SStaircase::SetEarthWork(bool b) {
    if (IsEarthWork() != b) ApplyOption(kEarthWork, b, true);
}
void SStaircase::SetExcavateExtra(bool b) {
    if (((m_dwFlag & kExtraExcavation) != 0) != b) ApplyOption(kExtraExcavation, b, false);
}
void SStaircase::SetLevelingConcrete(bool b) {
    if (IsLevelingConcrete() != b) ApplyOption(kLevelingConcrete, b, true);
}
void SStaircase::SetInsulation(bool b) {
    if (IsInsulation() != b) ApplyOption(kInsulation, b, false);
}
void SStaircase::SetVapourproof(bool b) {
    if (IsVapourproof() != b) ApplyOption(kVapourproof, b, false);
}
void SStaircase::SetBrokenStone(bool b) {
    if (((m_dwFlag & kBrokenStone) != 0) != b) ApplyOption(kBrokenStone, b, true);
}
void SStaircase::SetExcavateSlope(bool b) {
    if (((m_dwFlag & kSlopeExcavation) != 0) != b) ApplyOption(kSlopeExcavation, b, false);
}

// ---- record ----

void SStaircase::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nBaseParts) << m_dStairWidth << m_dHollow << m_dNoseLength
           << static_cast<int32_t>(m_nSteps) << m_dFlatThickness << m_dSlopeThickness;
        return;
    }
    DWORD version = 0;
    ar >> version;
    // A newer writer's part is read with the current layout.
    int32_t code = 16, steps = 0;
    double width = 0.0, hollow = 0.0, nose = 0.0, flat = 0.0, slope = 0.0;
    if (version >= 12) ar >> code;
    ar >> width >> hollow >> nose >> steps >> flat >> slope;
    m_nBaseParts = code;
    m_dStairWidth = width;
    m_dHollow = hollow;
    m_dNoseLength = nose;
    m_nSteps = kit::StoredClamped(steps, kMinSteps, kMaxSteps);
    m_dFlatThickness = flat;
    m_dSlopeThickness = slope;
    if (version < 11) {
        m_dwFlag |= kBrokenStone;
        if ((m_dwFlag & kEarthWork) && (m_dwFlag & kExtraExcavation)) m_dwFlag |= kSlopeExcavation;
    }
}

// ---- schedule ----

const kivStaircaseList* SStaircase::GetStaircaseData() const {
    const SList* list = List();
    return list ? list->m_Staircase.GetData(m_dwListID) : nullptr;
}

CStringW SStaircase::GetListName(DWORD listID) const {
    const SList* list = List();
    return list ? list->m_Staircase.GetName(listID) : CStringW();
}

CStringW SStaircase::GetListSize(DWORD) const {
    const kivStaircaseList* row = GetStaircaseData();
    return row ? row->GetTypeName() : CStringW();
}

bool SStaircase::CancelDeleteList() {
    SList* list = List();
    if (!list || !list->m_Staircase.IsDelete(m_dwListID)) return false;
    list->m_Staircase.CancelDelete(m_dwListID);
    return true;
}

bool SStaircase::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const kivStaircaseList* row = GetStaircaseData();
    if (!row) return false;
    if (row->IsUpdate()) return true;
    if (!IsEarthWork()) return false;
    const SUnderConcreteList& u = List()->m_UnderConcrete;
    return u.IsLevelingConcreteUpdated(kPartIndex) || u.IsBrokenStoneUpdated(kPartIndex) || u.IsWorkAreaUpdated();
}

bool SStaircase::IsMaking() const {
    const SList* list = List();
    return list && !list->m_Staircase.IsListEmpty(m_dwListID);
}

bool SStaircase::IsMakeObject(int kind) const {
    if (kind == kBody) return true;
    if (kind < kExcavationSolid || kind > kBrokenStoneSolid) return false;
    const SList* list = List();
    if (!list || list->m_Floor.GetType(m_dwFloorID) == 0) return false;
    switch (kind) {
        case kExcavationSolid: return IsEarthWork();
        case kLevelingSolid: return IsLevelingConcrete();
        default: return IsBrokenStone();
    }
}

SArray<DWORD> SStaircase::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List())
        for (int i = 0; i < list->m_Staircase.GetSize(); ++i) ids.Add(list->m_Staircase.GetID(i));
    return ids;
}

bool SStaircase::SetListID(DWORD id) {
    const SList* list = List();
    if (!list || list->m_Staircase.IsListEmpty(id)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

bool SStaircase::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

SObject* SStaircase::GetObjectW(int kind) {
    switch (kind) {
        case kBody: return m_pObject;
        case kExcavationSolid: return m_pExcavationObject;
        case kLevelingSolid: return m_pLevelingObject;
        case kBrokenStoneSolid: return m_pBrokenStoneObject;
        default: return nullptr;
    }
}

const SObject* SStaircase::GetObjectW(int kind) const {
    return const_cast<SStaircase*>(this)->GetObjectW(kind);
}

SMaterial& SStaircase::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SStaircase*>(&o)) {
        m_nBaseParts = s->m_nBaseParts;
        m_dStairWidth = s->m_dStairWidth;
        m_dHollow = s->m_dHollow;
        m_dNoseLength = s->m_dNoseLength;
        m_nSteps = s->m_nSteps;
        m_dFlatThickness = s->m_dFlatThickness;
        m_dSlopeThickness = s->m_dSlopeThickness;
    }
    return SMaterial::operator=(o);
}

// ---- shared by the staircase kinds ----

void SStaircase::SetNewFaceFlags() {
    SetLid(false);
    SetTread(true);
    const SList* list = List();
    SetBottom(!(list && list->m_Floor.GetType(m_dwFloorID) == 2));
    SetSide(true);
}

double SStaircase::RaisedHead(double foot, double head, double step) {
    constexpr double kGap = 0.0001;
    if (!(foot > head - kGap) || !std::isfinite(foot) || !std::isfinite(head) || !(step > 0.0)) return head;
    double raised = head + std::fmax(1.0, std::ceil((foot - head + kGap) / step)) * step;
    // Rounding may leave the head a hair short; far from the origin a step
    // may not move it at all, so the few tries are bounded.
    for (int i = 0; i < 2 && foot > raised - kGap; ++i) raised += step;
    return std::isfinite(raised) ? raised : head;
}

double SStaircase::FloorBottom() const {
    const SList* list = List();
    return list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
}

double SStaircase::FloorTop() const {
    const SList* list = List();
    return list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
}

SStaircase::Layers SStaircase::LayerThicknesses() const {
    Layers l;
    const SList* list = List();
    if (!list) return l;
    const SUnderConcreteList& u = list->m_UnderConcrete;
    if (IsLevelingConcrete()) l.leveling = u.GetLevelingConcreteThickness(kPartIndex);
    if (IsBrokenStone()) l.brokenStone = u.GetBrokenStoneThickness(kPartIndex);
    return l;
}

void SStaircase::DrawTypeLabel(CDC* dc, const SView& view, int mode, const GPoint3d& at, double top,
                               double bottom) const {
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 29;
    if (view.GetViewType() != 0 || !kit::IsPlanLabelVisible(view, mode, defaultCode, 16)) return;
    std::vector<CString> levels;
    if (view.IsSpecificationVisibled()) {
        levels.push_back(FormatHeight(top - FloorTop()));
        levels.push_back(FormatHeight(bottom - FloorBottom()));
    }
    kit::DrawPlanLabel(dc, view, at, CString(GetListName(m_dwListID)), SView::GetTextColor(), levels);
}

void SStaircase::DrawDimensionLine(CDC* dc, const SView& view, const GPoint3d& a, const GPoint3d& b,
                                   const GPoint3d& c, const GPoint3d& d) {
    const auto device = [&](const GPoint3d& p) { return static_cast<CPoint>(view.GetPoint2d(p)); };
    CPen thin(PS_SOLID, 1, SView::GetTextColor());
    CPen thick(PS_SOLID, 5, SView::GetTextColor());
    CPen* old = dc->SelectObject(&thin);
    dc->MoveTo(device(a));
    dc->LineTo(device(b));
    dc->LineTo(device(c));
    dc->LineTo(device(d));
    dc->SelectObject(&thick);
    for (const GPoint3d* q : {&b, &c}) {
        const CPoint p = device(*q);
        dc->MoveTo(p);
        dc->LineTo(p);
    }
    dc->SelectObject(old);
}
