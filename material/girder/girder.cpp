// The girder element: data, stored record, schedule lookups, haunches,
// extra thickness, options, handles and points.
#include "material/girder/girder.h"

#include <algorithm>
#include <cmath>

#include "material/element/materials.h"
#include "material/kit/axisedit.h"
#include "material/kit/axispoints.h"
#include "material/kit/options.h"
#include "material/kit/pickids.h"
#include "material/kit/stored.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SGirder, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {

constexpr double kTol = 0.0001;
constexpr DWORD kPresetOptions =
    SGirder::kExtraExcavation | SGirder::kSlopeExcavation | SGirder::kBrokenStone | SGirder::kLevelingConcrete;

struct GirderRegistration {
    GirderRegistration() {
        SMaterials::RegisterMadeClass(6, -1, RUNTIME_CLASS(SGirder));
        SMaterials::RegisterFamily(6, RUNTIME_CLASS(SGirder));
        SMaterials::RegisterFamily(8, RUNTIME_CLASS(SGirder));
    }
};
const GirderRegistration registration;

using kit::Option;
constexpr kit::OptionFamily kFamily = kit::OptionFamily::ColumnGirder;

}  // namespace

SGirder::SGirder() {
    m_pObject = new SObject;
    for (auto*& s : m_pEarthObjects) s = new SObject;
    m_Frame.SetType(2);
    m_Frame.SetLoop(false);
    m_nParts = 2;
    m_dwFlag |= kPresetOptions;
}

SGirder::~SGirder() {
    delete m_pObject;
    m_pObject = nullptr;
    delete m_pExtraObject;
    for (auto* s : m_pEarthObjects) delete s;
}

// ---- schedule ----

const kivGirderData* SGirder::GetData() const {
    const SList* list = List();
    return list ? list->m_Girder.GetData(m_dwFloorID, m_dwListID) : nullptr;
}

CStringW SGirder::GetListName(DWORD listID) const {
    const SList* list = List();
    return list ? list->m_Girder.GetName(listID) : CStringW();
}

CStringW SGirder::GetListSize(DWORD listID) const {
    const SList* list = List();
    const kivGirderData* row = list ? list->m_Girder.GetData(m_dwFloorID, listID) : nullptr;
    CStringW s;
    if (row) s.Format(u"%3.0f\u00D7%3.0f", row->Width(0), row->Height(0));
    return s;
}

int SGirder::GetBaseParts() const {
    const kivGirderData* row = GetData();
    if (row && (row->GetType() == kSmallBeam || row->GetType() == kSmallCantilever)) return 8;
    return 6;
}

bool SGirder::CancelDeleteList() {
    SList* list = List();
    if (!list || !list->m_Girder.IsDelete(m_dwListID)) return false;
    list->m_Girder.CancelDelete(m_dwListID);
    return true;
}

bool SGirder::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const kivGirderData* row = GetData();
    if (!row) return false;
    if (row->IsUpdate()) return true;
    if (!IsEarthWork()) return false;
    const SUnderConcreteList& uc = List()->m_UnderConcrete;
    return uc.IsLevelingConcreteUpdated(kGirderPart) || uc.IsBrokenStoneUpdated(kGirderPart) || uc.IsWorkAreaUpdated();
}

bool SGirder::IsMaking() const {
    const SList* list = List();
    return list && !list->m_Girder.IsListEmpty(m_dwListID);
}

bool SGirder::IsMakeObject(int kind) const {
    if (kind == kBody) return true;
    if (kind < 1 || kind > 3) return false;
    const SList* list = List();
    if (!list || list->m_Floor.GetType(m_dwFloorID) == 0) return false;
    switch (kind) {
        case kExcavationSolid: return IsEarthWork();
        case kLevelingSolid: return IsLevelingConcrete();
        default: return IsBrokenStone();
    }
}

SArray<DWORD> SGirder::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List()) list->m_Girder.GetListIDs(ids);
    return ids;
}

bool SGirder::SetListID(DWORD id) {
    const SList* list = List();
    if (!list || list->m_Girder.IsListEmpty(id)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

bool SGirder::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

// ---- section ----

GPoints2d SGirder::GetExtraShape(const SRect2d& extra, bool bPosition) const {
    GPoints2d pts;
    const kivGirderData* row = GetData();
    if (!row) return pts;
    const double w = row->Width(0), h = row->Height(0), slope = row->GetSlope();
    const int b = bPosition ? m_nBasePosition : 1;
    const double left = -b * w / 2.0 + extra.left, right = (2 - b) * w / 2.0 + extra.right;
    const double top = extra.top, bottom = h + extra.bottom;
    pts.Add(GPoint2d(left - top * slope, top));
    pts.Add(GPoint2d(right - top * slope, top));
    pts.Add(GPoint2d(right - bottom * slope, bottom));
    pts.Add(GPoint2d(left - bottom * slope, bottom));
    return pts;
}

// ---- haunches ----

double SGirder::FirstEdgeLength() const {
    if (m_Frame.GetSize() < 2) return 0.0;
    const GBase base = GetBase();
    const GPoint3d a = m_Frame.GetPoint(0, base), b = m_Frame.GetPoint(1, base);
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

bool SGirder::IsEnableHounch() const {
    if (EdgeCount() > 1 || m_Frame.GetSize() < 1 || IsArcEdge(0)) return false;
    const kivGirderData* row = GetData();
    if (!row) return false;
    const int kind = row->GetType();
    return kind == kBothEnds || kind == kOneEnd;
}

int SGirder::GetHounchType() const {
    if (EdgeCount() > 1 || IsArcEdge(0)) return 0;
    const kivGirderData* row = GetData();
    if (!row) return 0;
    switch (row->GetType()) {
        case kBothEnds:
        case kOneEnd: return m_nHounchType;
        case kCantilever:
        case kSmallCantilever: return m_nHounchType == 2 || m_nHounchType == 3 ? 2 : 0;
        default: return 0;
    }
}

bool SGirder::SetHounchType(int type) {
    // Only the four known shapes: another type would leave the body empty.
    if (type < 0 || type > 3) return false;
    m_nHounchType = type;
    SetUpdate(true);
    return true;
}

double SGirder::GetHounchLength(int end) const {
    if (!IsEnableHounch()) return 0.0;
    return GetHounchRatio(end) * FirstEdgeLength();
}

bool SGirder::SetHounchLength(int end, double length) {
    if (!IsEnableHounch() || length < kTol) return false;
    const double l = FirstEdgeLength();
    if (l < kTol) return false;
    const int e = end != 0 ? 1 : 0;
    const double r = length / l;
    if (r + m_dHounchRatio[1 - e] > 1.0001) return false;
    m_dHounchRatio[e] = r;
    SetUpdate(true);
    return true;
}

GPoint3d SGirder::HaunchPoint(int end) const {
    if (m_Frame.GetSize() < 2) return GPoint3d();
    const GBase base = GetBase();
    const GPoint3d a = m_Frame.GetPoint(0, base), b = m_Frame.GetPoint(1, base);
    return end == 0 ? a + (b - a) * m_dHounchRatio[0] : b + (a - b) * m_dHounchRatio[1];
}

// ---- extra thickness ----

bool SGirder::SetExtraSide(double SRect2d::*side, double v, int sign) {
    if (v * sign < -kTol) return false;
    m_ExtraRect.*side = v;
    SetUpdate(true);
    return true;
}

bool SGirder::SetExtraLeft(double v) { return SetExtraSide(&SRect2d::left, v, -1); }
bool SGirder::SetExtraTop(double v) { return SetExtraSide(&SRect2d::top, v, -1); }
bool SGirder::SetExtraRight(double v) { return SetExtraSide(&SRect2d::right, v, 1); }
bool SGirder::SetExtraBottom(double v) { return SetExtraSide(&SRect2d::bottom, v, 1); }

bool SGirder::SetExtraRect(const SRect2d& r) {
    if (r.left > kTol || r.top > kTol || r.right < -kTol || r.bottom < -kTol) return false;
    m_ExtraRect = r;
    SetUpdate(true);
    return true;
}

// ---- options ----

bool SGirder::IsEarthWork() const { return kit::TestOption(m_dwFlag, kFamily, Option::EarthWork); }
bool SGirder::IsExtraExcavated() const { return kit::TestOption(m_dwFlag, kFamily, Option::ExtraExcavation); }
bool SGirder::IsSlopeExcavated() const { return kit::TestOption(m_dwFlag, kFamily, Option::SlopeExcavation); }
bool SGirder::IsBrokenStone() const { return kit::TestOption(m_dwFlag, kFamily, Option::BrokenStone); }
bool SGirder::IsLevelingConcrete() const { return kit::TestOption(m_dwFlag, kFamily, Option::LevelingConcrete); }

void SGirder::SetEarthWork(bool on) {
    if (on != ((m_dwFlag & kEarthWork) != 0)) kit::ApplyOptionBits(*this, kEarthWork, on, true);
}
void SGirder::SetExcavateExtra(bool on) {
    if (on != ((m_dwFlag & kExtraExcavation) != 0)) kit::ApplyOptionBits(*this, kExtraExcavation, on, false);
}
void SGirder::SetExcavateSlope(bool on) {
    if (on != ((m_dwFlag & kSlopeExcavation) != 0)) kit::ApplyOptionBits(*this, kSlopeExcavation, on, false);
}
void SGirder::SetBrokenStone(bool on) {
    if (on != ((m_dwFlag & kBrokenStone) != 0)) kit::ApplyOptionBits(*this, kBrokenStone, on, true);
}
void SGirder::SetLevelingConcrete(bool on) {
    if (on != ((m_dwFlag & kLevelingConcrete) != 0)) kit::ApplyOptionBits(*this, kLevelingConcrete, on, true);
}

// ---- points and handles ----

GPoint3d SGirder::SectionEdgePoint(int k) const {
    const int n = m_Frame.GetSize();
    if (n < 2 || k < 0 || k > 5) return GPoint3d();
    const kivGirderData* row = GetData();
    const double w = row ? row->Width(0) : 0.0;
    const double u = (k % 3 - m_nBasePosition) * w / 2.0;
    const GFrame3d g = GetFrame();
    const int last = g.GetLineSize() - 1;
    const GPoint3d p = k < 3 ? g.GetPoint(0) : g.GetPoint(n - 1);
    const GVector2d perp = k < 3 ? g.StartEdgePerpendicular(0) : g.EndEdgePerpendicular(std::max(0, std::min(last, n - 2)));
    return GPoint3d(p.x + perp.x * u, p.y + perp.y * u, p.z);
}

GPoint3d SGirder::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const GBase base = GetBase();
    if (i < kSectionHandle) {
        const int v = static_cast<int>(i / 2);
        if (i % 2 == 1) return IsArcEdge(v) ? m_Frame.GetPassPoint(v, base) : GPoint3d();
        return v < m_Frame.GetSize() ? m_Frame.GetPoint(v, base) : GPoint3d();
    }
    if (i < kHaunchHandle) return SectionEdgePoint(static_cast<int>(i - kSectionHandle));
    if (i - kHaunchHandle < 2) return HaunchPoint(static_cast<int>(i - kHaunchHandle));
    return GPoint3d();
}

GFrame3d SGirder::GetLine(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize()) {
        GFrame3d g;
        g.SetLoop(false);
        return g;
    }
    return m_Frame.GetLine(i, GetBase());
}

SArray<DWORD> SGirder::GetIDs(int viewType, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds;
    if (kind == kPoint || all) {
        kit::AddVertexIDs(ids, m_Frame);
        if (viewType == 0 || viewType == 3 || viewType == 4) {
            if (IsEnableHounch()) kit::AddRangeIDs(ids, kHaunchHandle, 2);
            kit::AddRangeIDs(ids, kSectionHandle, 6);
        }
    }
    if (kind == kLine || all) kit::AddLineIDs(ids, std::max(0, EdgeCount()));
    if (kind == kElement || all) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SGirder::GetMenuIDs(DWORD id) const {
    return kit::AxisMenuIDs(id, IsLineID(id) && IsArcEdge(IDtoIndex(id)));
}

SArray<DWORD> SGirder::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    return ids;
}

double SGirder::GetTopHeight() const { return kit::AxisLowestZ(m_Frame, GetBase()); }

double SGirder::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id) - 0;
    return IsLineID(id) && IsArcEdge(i) ? GetFrame().GetRadius(i) : 0.0;
}

double SGirder::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    return IsLineID(id) && IsArcEdge(i) ? GetFrame().GetRatio(i) : 0.0;
}

int SGirder::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    return kit::AxisFixPoints(points, m_Frame, GetBase(), static_cast<DWORD>(IDtoIndex(id)), EdgeCount());
}

CRect SGirder::GetTextRect(DWORD id, const SView& view) const { return view.GetTextRect(GPoint3d(), GetText(id)); }

SArray<DWORD> SGirder::GetIDsFrame(int kind) const {
    SArray<DWORD> ids;
    if (kind == 4)
        for (int i = 0; i < m_Frame.GetSize(); ++i) ids.Add(MakePointID(2 * i));
    return ids;
}

GPoint3d SGirder::GetPointFrame(DWORD id) const {
    const int v = IDtoIndex(id) / 2;
    return v < m_Frame.GetSize() ? m_Frame.GetPoint(v, GetBase()) : GPoint3d();
}

bool SGirder::CheckCircle(int a, int b) const {
    if (a != 4 || b != 0) return false;
    for (int i = 0; i < m_Frame.GetLineSize(); ++i)
        if (m_Frame.IsCircle(i)) return true;
    return false;
}

SObject* SGirder::GetObjectW(int kind) {
    if (kind == kBody) return m_pObject;
    return kind >= 1 && kind <= 3 ? m_pEarthObjects[kind - 1] : nullptr;
}

const SObject* SGirder::GetObjectW(int kind) const { return const_cast<SGirder*>(this)->GetObjectW(kind); }

SMaterial& SGirder::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* g = dynamic_cast<const SGirder*>(&o)) {
        m_nBasePosition = g->m_nBasePosition;
        m_Frame = g->m_Frame;
        m_ExtraRect = g->m_ExtraRect;
        m_nHounchType = g->m_nHounchType;
        m_dHounchRatio[0] = g->m_dHounchRatio[0];
        m_dHounchRatio[1] = g->m_dHounchRatio[1];
    }
    return SMaterial::operator=(o);
}

void SGirder::PostUpdate() {
    SMaterial::PostUpdate();
    if (m_dwFixPointID >= kHaunchHandle && m_dwFixPointID <= 0xFFFFFFu && !IsEnableHounch()) m_dwFixPointID = 0;
}

// ---- the stored record ----

void SGirder::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(kRecordVersion) << static_cast<int32_t>(m_nBasePosition);
        m_Frame.Serialize(ar, 0);
        ar << m_ExtraRect.left << m_ExtraRect.top << m_ExtraRect.right << m_ExtraRect.bottom;
        ar << static_cast<int32_t>(m_nHounchType) << m_dHounchRatio[0] << m_dHounchRatio[1];
        return;
    }
    int32_t version = 0, base = 1;
    ar >> version >> base;
    m_nBasePosition = kit::StoredInRange(ar, base, 0, kit::kLastEdgePosition);
    if (version >= 14)
        m_Frame.Serialize(ar, 0);
    else
        m_Frame.SerializeOld(ar, version >= 12 ? 1 : 0);
    if (version >= 11) {
        int32_t type = 0;
        double r0 = 0.25, r1 = 0.25;
        ar >> m_ExtraRect.left >> m_ExtraRect.top >> m_ExtraRect.right >> m_ExtraRect.bottom;
        ar >> type >> r0 >> r1;
        m_nHounchType = type;
        m_dHounchRatio[0] = r0;
        m_dHounchRatio[1] = r1;
        if (version <= 12) {
            m_nHounchType = 0;
            m_dHounchRatio[0] = m_dHounchRatio[1] = 0.25;
        }
    }
    if (version < 14) {
        // Older records gain the two layers; their extra excavation becomes
        // sloped. No solids are refiled while the container is being read.
        m_dwFlag |= kBrokenStone | kLevelingConcrete;
        if ((m_dwFlag & kEarthWork) && (m_dwFlag & kExtraExcavation)) m_dwFlag |= kSlopeExcavation;
    }
}
