// The precast girder: data, stored record, schedule lookups, handles and
// points, editing, mirroring and plan drawing.
#include "material/girder/girderpc.h"

#include <algorithm>
#include <cmath>

#include "material/element/materials.h"
#include "material/kit/axispoints.h"
#include "material/kit/axisedit.h"
#include "material/kit/mirroraxis.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/kit/stored.h"
#include "material/lists/list.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "platform/core/archive.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SGirderPC, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {

struct GirderPCRegistration {
    GirderPCRegistration() {
        SMaterials::RegisterMadeClass(5, -1, RUNTIME_CLASS(SGirderPC));
        SMaterials::RegisterFamily(5, RUNTIME_CLASS(SGirderPC));
        SMaterials::RegisterFamily(7, RUNTIME_CLASS(SGirderPC));
    }
};
const GirderPCRegistration registration;

}  // namespace

SGirderPC::SGirderPC() {
    m_pObject = new SObject;
    m_Frame.SetType(2);
    m_Frame.SetLoop(false);
    m_nParts = 11;
}

SGirderPC::~SGirderPC() {
    delete m_pObject;
    m_pObject = nullptr;
}

// ---- schedule ----

const kivGirderPCData* SGirderPC::GetData() const {
    const SList* list = List();
    return list ? list->m_GirderPC.GetData(m_dwFloorID, m_dwListID) : nullptr;
}

GFrame2d SGirderPC::GetPlacedSection() const {
    const kivGirderPCData* cell = GetData();
    if (!cell) return GFrame2d();
    GFrame2d outline = cell->GetShape();
    const SRect2d r = cell->GetRect();
    if (m_nBasePosition == 0) outline -= GPoint2d(r.left, 0.0);
    if (m_nBasePosition == 2) outline -= GPoint2d(r.right, 0.0);
    return outline;
}

CStringW SGirderPC::GetListName(DWORD listID) const {
    const SList* list = List();
    return list ? list->m_GirderPC.GetName(listID) : CStringW();
}

CStringW SGirderPC::GetListSize(DWORD listID) const {
    const SList* list = List();
    const kivGirderPCData* cell = list ? list->m_GirderPC.GetData(m_dwFloorID, listID) : nullptr;
    CStringW s;
    if (!cell) return s;
    const SRect2d r = cell->GetRect();
    s.Format(u"%3.0f\u00D7%3.0f(%s)", r.right - r.left, r.bottom - r.top, CStringW(FormatHeight(-r.top)));
    return s;
}

bool SGirderPC::CancelDeleteList() {
    SList* list = List();
    if (!list || !list->m_GirderPC.IsDelete(m_dwListID)) return false;
    list->m_GirderPC.CancelDelete(m_dwListID);
    return true;
}

bool SGirderPC::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const kivGirderPCData* cell = GetData();
    return cell && cell->IsUpdate();
}

bool SGirderPC::IsMaking() const {
    const SList* list = List();
    return list && !list->m_GirderPC.IsListEmpty(m_dwListID);
}

SArray<DWORD> SGirderPC::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List()) list->m_GirderPC.GetListIDs(ids);
    return ids;
}

bool SGirderPC::SetListID(DWORD id) {
    const SList* list = List();
    if (!list || list->m_GirderPC.IsListEmpty(id)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

bool SGirderPC::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

bool SGirderPC::SetBaseParts(int code) {
    if (code != 5 && code != 7) return false;
    m_nBaseParts = static_cast<BYTE>(code);
    SetUpdate(true);
    return true;
}

bool SGirderPC::SetCurveType(int type) {
    m_Frame.SetType(type, GetBase());
    SetUpdate(true);
    return true;
}

// ---- points and handles ----

GPoint3d SGirderPC::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const int n = m_Frame.GetSize();
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const GBase base = GetBase();
    if (i < kSectionHandle) {
        const int v = static_cast<int>(i / 2);
        if (i % 2 == 1) return IsArcSegment(v) ? m_Frame.GetPassPoint(v, base) : GPoint3d();
        return v < n ? m_Frame.GetPoint(v, base) : GPoint3d();
    }
    const int k = static_cast<int>(i - kSectionHandle);
    const kivGirderPCData* cell = GetData();
    if (k > 5 || n < 2 || !cell) return GPoint3d();
    const SRect2d r = cell->GetRect();
    const double shift = m_nBasePosition == 0 ? -r.left : m_nBasePosition == 2 ? -r.right : 0.0;
    const double u = k % 3 == 0 ? r.left + shift : k % 3 == 2 ? r.right + shift : shift;
    const GFrame3d g = GetShape();
    const GPoint3d p = k < 3 ? g.GetPoint(0) : g.GetPoint(n - 1);
    const GVector2d perp = k < 3 ? g.StartEdgePerpendicular(0) : g.EndEdgePerpendicular(n - 2);
    return GPoint3d(p.x + perp.x * u, p.y + perp.y * u, p.z);
}

GFrame3d SGirderPC::GetLine(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize()) {
        GFrame3d g;
        g.SetLoop(false);
        return g;
    }
    return m_Frame.GetLine(i, GetBase());
}

SArray<DWORD> SGirderPC::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds;
    if (kind == kPoint || all) {
        kit::AddVertexIDs(ids, m_Frame);
        if (mode == 0 || mode == 3) kit::AddRangeIDs(ids, kSectionHandle, 6);
    }
    if (kind == kLine || all) kit::AddLineIDs(ids, std::max(0, SegmentCount()));
    if (kind == kElement || all) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SGirderPC::GetMenuIDs(DWORD id) const {
    return kit::AxisMenuIDs(id, IsLineID(id) && IsArcSegment(IDtoIndex(id)));
}

SArray<DWORD> SGirderPC::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    return ids;
}

double SGirderPC::GetTopHeight() const { return kit::AxisLowestZ(m_Frame, GetBase()); }

double SGirderPC::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    return IsLineID(id) && IsArcSegment(i) ? GetShape().GetRadius(i) : 0.0;
}

double SGirderPC::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    return IsLineID(id) && IsArcSegment(i) ? GetShape().GetRatio(i) : 0.0;
}

int SGirderPC::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    return kit::AxisFixPoints(points, m_Frame, GetBase(), static_cast<DWORD>(IDtoIndex(id)), SegmentCount());
}

CRect SGirderPC::GetTextRect(DWORD id, const SView& view) const { return view.GetTextRect(GPoint3d(), GetText(id)); }

// ---- creation and editing ----

DWORD SGirderPC::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SRadian angle = GetAngle();
    const GVector2d d(angle, false);
    m_Frame.SetAngle(angle, p, base);
    m_Frame.Add(p, base, 1);
    m_Frame.Add(GPoint3d(p.x + 6000.0 * d.x, p.y + 6000.0 * d.y, p.z), base, 1);
    SetLid(false);
    SetBottom(false);
    SetSide(false);
    SetConcrete(false);
    m_dwFixPointID = 2;
    return 2;
}

bool SGirderPC::NewDirect(const GFrame3d& axis, int basePosition, int baseParts) {
    if (axis.GetSize() < 2) return false;
    m_Frame.GlobalTo(axis, GetBase());
    m_nBasePosition = basePosition;
    m_nBaseParts = static_cast<BYTE>(baseParts);
    m_dwFixPointID = 2;
    SetLid(false);
    SetBottom(false);
    SetSide(false);
    SetConcrete(false);
    return true;
}

void SGirderPC::SetLoop(bool on) { kit::AxisSetLoop(*this, m_Frame, on); }

bool SGirderPC::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    return kit::AxisSetParent(*this, m_Frame, oldParent, newParent);
}

bool SGirderPC::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

bool SGirderPC::SetText(DWORD, const CStringW&) {
    SetUpdate(true);
    return true;
}
bool SGirderPC::SetSlopeType(int) {
    SetUpdate(true);
    return true;
}
bool SGirderPC::SetSlopeValue(double) {
    SetUpdate(true);
    return true;
}

bool SGirderPC::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    return kit::AxisSetAngle(*this, m_Frame, angle, centre);
}

bool SGirderPC::SetTopHeight(double h) { return kit::AxisSetTopHeight(*this, m_Frame, h); }

bool SGirderPC::AddPoint(DWORD id, const GPoint3d& p) { return kit::AxisAddPoint(*this, m_Frame, id, p); }

bool SGirderPC::RemovePoint(DWORD id, const GPoint3d&) { return kit::AxisRemovePoint(*this, m_Frame, id); }

bool SGirderPC::SetCurve(DWORD id, const GPoint3d& p) { return kit::AxisSetCurve(*this, m_Frame, id, p); }

bool SGirderPC::SetRadius(DWORD id, double r) { return kit::AxisSetRadius(*this, m_Frame, id, r); }

bool SGirderPC::SetRatio(DWORD id, double q) { return kit::AxisSetRatio(*this, m_Frame, id, q); }

DWORD SGirderPC::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    const int n = m_Frame.GetSize();
    if (i >= kSectionHandle && n >= 2) {
        return kit::AxisSelectSection(*this, m_Frame, static_cast<int>(i - kSectionHandle), GetPoint(id),
                                      m_nBasePosition);
    }
    if (i < kSectionHandle && i % 2 == 0 && flag) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SGirderPC::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kit::kElementHandle;
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SGirderPC::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const DWORD i = static_cast<DWORD>(IDtoIndex(id));
    if (i < kSectionHandle) kit::AxisMovePoint(*this, m_Frame, i, p);
    return id;
}

DWORD SGirderPC::MoveLine(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}

void SGirderPC::MoveMaterial(const GPoint3d& d) {
    m_Frame.MoveBy(d, GetBase());
    SetUpdate(true);
}

DWORD SGirderPC::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    m_Frame.MoveBy(p - GetPoint(m_dwFixPointID), GetBase());
    SetUpdate(true);
    return id;
}

SMaterial& SGirderPC::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* g = dynamic_cast<const SGirderPC*>(&o)) {
        m_nBasePosition = g->m_nBasePosition;
        m_nBaseParts = g->m_nBaseParts;
        m_Frame = g->m_Frame;
    }
    return SMaterial::operator=(o);
}

void SGirderPC::Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    SMaterial::Mirroring(source, p1, p2, v);
    kit::MirrorAxisElement(*this, m_Frame, m_nBasePosition, p1, p2, v);
    SetUpdate(true);
}

// ---- the stored record ----

void SGirderPC::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nBasePosition) << m_nBaseParts;
        m_Frame.Serialize(ar, 0);
        return;
    }
    DWORD version = 0;
    int32_t basePosition = 1;
    ar >> version >> basePosition >> m_nBaseParts;
    m_nBasePosition = kit::StoredInRange(ar, basePosition, 0, kit::kLastEdgePosition);
    m_Frame.Serialize(ar, 0);
}

// ---- plan drawing ----

void SGirderPC::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const GFrame3d g = GetShape();
    if (IsFocus() && !dc->IsPrinting()) kit::DrawFocusPolyline(dc, view, g);
    if (view.GetViewType() != 0) return;
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : SMaterials::kAnyKind;
    if (!kit::IsPlanLabelVisible(view, mode, defaultCode, 5)) return;
    const kivGirderPCData* cell = GetData();
    const int n = g.GetSize();
    if (!cell || n < 2) return;
    const SRect2d r = cell->GetRect();
    const SList* list = List();
    const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
    const COLORREF colour = kit::ElementColor(dc, GetBaseParts(), mode);
    for (int i = SegmentCount() - 1; i >= 0; --i) {
        const GPoint3d a = g.GetPoint(i), b = g.GetPoint((i + 1) % n);
        GPoint3d at = g.IsCircle(i) ? g.GetPassPoint(i) : (a + b) / 2.0;
        double u = 0.0;
        if (m_nBasePosition == 0) u = r.right;
        if (m_nBasePosition == 2) u = r.left;
        if (u != 0.0) {
            const GVector2d p = g.GetPerpendicular(i, at);
            at = GPoint3d(at.x + p.x * u, at.y + p.y * u, at.z);
        }
        std::vector<CString> levels;
        if (view.IsSpecificationVisibled()) levels.push_back(FormatHeight(a.z - top, b.z - top));
        kit::DrawPlanLabel(dc, view, at, GetListName(m_dwListID), colour, levels);
    }
}
