// The detached foundation: data, stored record, reference points and
// handles, editing, mirroring and plan drawing.
#include "material/foundation/detachedfoundation.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/kit/section.h"
#include "material/kit/stored.h"
#include "material/lists/list.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "platform/core/archive.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SDetachedFoundation, SFoundation, VERSIONABLE_SCHEMA | 10)

namespace {

constexpr double kTol = SFoundation::kTol;

bool Near(const GPoint3d& a, const GPoint3d& b) {
    return std::fabs(a.x - b.x) <= kTol && std::fabs(a.y - b.y) <= kTol && std::fabs(a.z - b.z) <= kTol;
}

GPoint3d MirrorPoint(const GPoint3d& c, const GPoint3d& p, const GVector3d& n) {
    const double d = n.GetLength(p, c);
    return c - n * (2.0 * d);
}

}  // namespace

SDetachedFoundation::SDetachedFoundation() = default;

// ---- sections ----

GFrame2d SDetachedFoundation::SectionShape(const kivFoundationList& row) const {
    return m_bMirror ? kit::MirrorSection(row.GetShape(), GetBase()) : row.GetShape();
}

GFrame2d SDetachedFoundation::ExtraSectionShape() const {
    return m_bMirror ? kit::MirrorSection(m_ExtraShape.GetShape(), GetBase()) : m_ExtraShape.GetShape();
}

SRect2d SDetachedFoundation::PlacementRect(const kivFoundationList& row) const {
    return m_bMirror ? kit::OutlineRect(SectionShape(row)) : row.GetRect();
}

GFrame2d SDetachedFoundation::PlaceOutline(const GFrame2d& outline, const SRect2d& rect) const {
    const GPoint3d p = GetGlobalBasePoint();
    return kit::PlaceSection(outline, rect, m_nBasePosition, GetAngle(), GPoint2d(p.x, p.y));
}

bool SDetachedFoundation::Touches(const GFrame2d& outline, const GPoint2d& p) {
    if (outline.GetSize() == 0) return false;
    return outline.IsHit(p) || outline.IsHitLine(p, 5.0) != 0x7fffffff;
}

// ---- points and handles ----

GPoint3d SDetachedFoundation::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const int i = IDtoIndex(id);
    const GPoint3d p = GetGlobalBasePoint();
    if (static_cast<DWORD>(i) == kRubbleHandle) return GPoint3d(p.x, p.y, GetRubbleBottom());
    if (i > 8) return GPoint3d();
    SRect2d rect;
    if (const kivFoundationList* row = GetData()) rect = PlacementRect(*row);
    return kit::SectionReferencePoint(p, rect, GetAngle(), m_nBasePosition, i);
}

SArray<DWORD> SDetachedFoundation::GetIDs(int viewType, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds) {
        if (viewType == 0 || viewType == 3 || viewType == 4)
            kit::AddRangeIDs(ids, 0, 9);
        else if (viewType == 1)
            ids.Add(static_cast<DWORD>(m_nBasePosition));
        if (IsRubble() && (viewType == 1 || viewType == 3)) ids.Add(kRubbleHandle);
    }
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SDetachedFoundation::GetMenuIDs(DWORD) const {
    SArray<DWORD> ids;
    ids.Add(kit::kMenuCancel);
    return ids;
}

SArray<DWORD> SDetachedFoundation::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List()) list->m_Foundation.GetListIDs(ids, 0);
    return ids;
}

SArray<DWORD> SDetachedFoundation::MovePointIDs() const {
    SArray<DWORD> ids;
    ids.Add(static_cast<DWORD>(m_nBasePosition));
    return ids;
}

SArray<DWORD> SDetachedFoundation::ReferToPointIDs() const {
    SArray<DWORD> ids;
    kit::AddRangeIDs(ids, 0, 9);
    return ids;
}

GFrame3d SDetachedFoundation::GetLine(DWORD) const {
    GFrame3d g;
    g.SetLoop(false);
    return g;
}

CRect SDetachedFoundation::GetTextRect(DWORD id, const SView& view) const {
    return view.GetTextRect(GPoint3d(), GetText(id));
}

bool SDetachedFoundation::IsUpdate() const {
    return SFoundation::IsUpdate() || (IsEarthWork() && IsEarthworkSettingsUpdated(0));
}

void SDetachedFoundation::PostUpdate() {
    SMaterial::PostUpdate();
    ConnectTo(nullptr);
    // Refreshed, the outline is the one the next edit starts from, as an
    // opened building's footings hold it.
    BorderChanged();
}

// ---- creation and settings ----

DWORD SDetachedFoundation::New(const GPoint3d& p) {
    const kivFoundationList* row = GetData();
    const SList* list = List();
    if (!row || !list) return 0;
    const double v6 = row->GetValue(6);
    const double z = std::fabs(v6) <= kTol ? list->m_Floor.GetBottom(m_dwFloorID) : list->m_Floor.GetTop(m_dwFloorID) - v6;
    const GBase base = GetBase();
    m_BasePoint.GlobalTo(GPoint3d(p.x, p.y, z), base, 0);
    m_RubbleBottom.GlobalTo(z - 1000.0, base, 0);
    m_dwFixPointID = static_cast<DWORD>(m_nBasePosition);
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    SetConcrete(true);
    return kit::kElementHandle;
}

bool SDetachedFoundation::SetBasePosition(int k) {
    if (k < 0 || k > 8) return false;
    if (m_dwFixPointID == static_cast<DWORD>(k)) return true;
    m_dwFixPointID = static_cast<DWORD>(m_nBasePosition);
    MoveMaterial(kit::kElementHandle, GetPoint(static_cast<DWORD>(k)), false);
    m_nBasePosition = k;
    m_dwFixPointID = static_cast<DWORD>(k);
    BorderChanged();
    SetUpdate(true);
    return true;
}

bool SDetachedFoundation::SetExtraShape(const SFoundationShape& shape) {
    m_ExtraShape = shape;
    SetUpdate(true);
    return true;
}

bool SDetachedFoundation::SetListID(DWORD id) {
    const SList* list = List();
    const kivFoundationList* row = list ? list->m_Foundation.GetData(id) : nullptr;
    if (!row || row->GetType() == 7) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

bool SDetachedFoundation::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    GBase from, to;
    if (!ChangeParent(oldParent, newParent, from, to)) return false;
    m_BasePoint.ChangeBase(from, to);
    SetUpdate(true);
    return true;
}

bool SDetachedFoundation::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

bool SDetachedFoundation::SetAngle(const SRadian& angle, const GPoint3d& pivot) {
    const GBase base = GetBase();
    const double turn = angle.GetRadian() - GetAngle().GetRadian();
    const GPoint3d p = GetGlobalBasePoint();
    const double dx = p.x - pivot.x, dy = p.y - pivot.y;
    const double c = std::cos(turn), s = std::sin(turn);
    m_BasePoint.GlobalTo(GPoint3d(pivot.x + c * dx - s * dy, pivot.y + s * dx + c * dy, p.z), base);
    m_Angle = angle - base.angle;
    SetUpdate(true);
    return true;
}

bool SDetachedFoundation::SetBottomHeight(double z) {
    GPoint3d p = GetGlobalBasePoint();
    p.z = z;
    m_BasePoint.GlobalTo(p, GetBase());
    SetUpdate(true);
    return true;
}

bool SDetachedFoundation::SetText(DWORD, const CStringW&) {
    SetUpdate(true);
    return true;
}
bool SDetachedFoundation::SetSlopeType(int) {
    SetUpdate(true);
    return true;
}
bool SDetachedFoundation::SetSlopeAngle(const SRadian&) {
    SetUpdate(true);
    return true;
}
bool SDetachedFoundation::SetSlopeValue(double) {
    SetUpdate(true);
    return true;
}
bool SDetachedFoundation::AddPoint(DWORD, const GPoint3d&) {
    SetUpdate(true);
    return true;
}
bool SDetachedFoundation::RemovePoint(DWORD, const GPoint3d&) {
    SetUpdate(true);
    return true;
}
bool SDetachedFoundation::SetCurve(DWORD, const GPoint3d&) {
    SetUpdate(true);
    return true;
}

void SDetachedFoundation::SetRubble(bool on) {
    const double bottom = GetBottomHeight();
    if (on && !(GetRubbleBottom() < bottom - kTol)) m_RubbleBottom.GlobalTo(bottom - 1000.0, GetBase());
    SFoundation::SetRubble(on);
}

bool SDetachedFoundation::SetRubbleBottom(double z) {
    if (!(z < GetBottomHeight() - kTol)) return false;
    m_RubbleBottom.GlobalTo(z, GetBase());
    return true;
}

void SDetachedFoundation::BorderChanged() {
    const kivFoundationList* row = GetData();
    if (!row) return;
    m_PlanOutline = PlaceOutline(SectionShape(*row), PlacementRect(*row));
}

// ---- pick handles ----

DWORD SDetachedFoundation::SelectPoint(DWORD id, const GPoint3d&, bool) {
    m_dwFixPointID = id;
    const int i = IDtoIndex(id);
    if (!IsPointID(id) || i > 8) return id;
    MoveMaterial(kit::kElementHandle, GetPoint(id), false);
    m_nBasePosition = i;
    return kit::kElementHandle;
}

DWORD SDetachedFoundation::MovePoint(DWORD id, const GPoint3d& p, bool) {
    if (p.z < GetBottomHeight() - kTol) {
        m_RubbleBottom.GlobalTo(p.z, GetBase());
        SetUpdate(true);
    }
    return id;
}

DWORD SDetachedFoundation::MoveLine(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}
DWORD SDetachedFoundation::MoveText(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}
DWORD SDetachedFoundation::MoveEtc(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}

DWORD SDetachedFoundation::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    GlobalTo(m_BasePoint, p);
    SetUpdate(true);
    return id;
}

void SDetachedFoundation::MoveMaterial(const GPoint3d& d) {
    m_BasePoint.MoveBy(d, GetBase());
    SetUpdate(true);
}

SMaterial& SDetachedFoundation::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* f = dynamic_cast<const SDetachedFoundation*>(&o)) {
        m_nBasePosition = f->m_nBasePosition;
        m_BasePoint = f->m_BasePoint;
        m_ExtraShape = f->m_ExtraShape;
        m_PlanOutline = f->m_PlanOutline;
        m_bMirror = f->m_bMirror;
    }
    return SFoundation::operator=(o);
}

// ---- mirroring ----

void SDetachedFoundation::Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q,
                                    const GVector3d& v) {
    SMaterial::Mirroring(source, p, q, v);
    const GVector3d n(GVector3d(q.x - p.x, q.y - p.y, q.z - p.z), v);
    const GBase base = GetBase();
    auto centre = [this] { return (GetPoint(0) + GetPoint(3)) / 2.0; };
    const GPoint3d c = centre();
    const GPoint3d c1 = MirrorPoint(c, p, n);
    m_BasePoint.MoveBy(c1 - c, base);
    SRadian turned;
    turned.SetRadian(2.0 * std::atan2(n.y, n.x) - GetAngle().GetRadian());
    m_Angle = turned - base.angle;
    m_bMirror = !m_bMirror;
    m_BasePoint.MoveBy(c1 - centre(), base);

    const GPoint3d target = MirrorPoint(source.GetPoint(source.GetFixPointID()), p, n);
    const SArray<DWORD> handles = GetIDs(3, kPoint);
    for (int h = 0; h < static_cast<int>(handles.GetSize()); ++h) {
        if (!Near(GetPoint(handles[h]), target)) continue;
        const int i = IDtoIndex(handles[h]);
        if (i <= 8) {
            MoveMaterial(kit::kElementHandle, GetPoint(handles[h]), false);
            m_nBasePosition = i;
        }
        m_dwFixPointID = handles[h];
        break;
    }
    SetUpdate(true);
}

// ---- the stored record ----

void SDetachedFoundation::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_dwFlag = m_bMirror ? (m_dwFlag | kMirrored) : (m_dwFlag & ~kMirrored);
        SMaterial::Serialize(ar);
        ar << static_cast<int32_t>(kRecordVersion) << static_cast<int32_t>(m_nBasePosition);
        m_BasePoint.Serialize(ar, 0);
        m_RubbleBottom.Serialize(ar, 0);
        m_ExtraShape.Serialize(ar, 0);
        return;
    }
    SMaterial::Serialize(ar);
    m_bMirror = (m_dwFlag & kMirrored) != 0;
    m_bRead = true;
    int32_t version = 0;
    int32_t basePosition = 8;
    ar >> version >> basePosition;
    m_nBasePosition = kit::StoredInRange(ar, basePosition, 0, kit::kLastReferencePoint);
    m_ExtraShape = SFoundationShape();
    if (version >= 12) {
        m_BasePoint.Serialize(ar, 0);
        m_RubbleBottom.Serialize(ar, 0);
        if (version >= 13) m_ExtraShape.Serialize(ar, 0);
        return;
    }
    m_BasePoint.SerializeOld(ar);
    if (version == 11) m_RubbleBottom.SerializeOld(ar);
    m_dwFlag |= kBrokenStone | kLevelingConcrete;
    if (IsExtraExcavated()) m_dwFlag |= kSlopeExcavation;
}

// ---- plan drawing ----

void SDetachedFoundation::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const COLORREF colour = kit::ElementColor(dc, GetBaseParts(), mode);
    const int type = view.GetViewType();
    if (IsRubble()) {
        if (type == 1)
            view.DrawFrame(dc, *m_pRubbleObject);
        else
            view.Draw(dc, *m_pRubbleObject);
    }
    if (!m_ExtraObject.IsEmpty() && (type == 0 || type == 1)) {
        CPen pen(PS_DOT, 1, colour);
        const HPEN h = static_cast<HPEN>(pen.GetSafeHandle());
        if (type == 0)
            view.Draw(dc->GetSafeHdc(), &m_ExtraObject, h, nullptr);
        else
            view.DrawFrame(dc->GetSafeHdc(), &m_ExtraObject, h, h, nullptr);
    }
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : SMaterials::kAnyKind;
    if (!kit::IsPlanLabelVisible(view, mode, defaultCode, GetBaseParts())) return;
    const GPoint3d at = (GetPoint(8) + GetPoint(0)) / 2.0;
    std::vector<CString> levels;
    if (view.IsSpecificationVisibled()) {
        const SList* list = List();
        const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
        levels.push_back(FormatHeight(at.z - top));
    }
    kit::DrawPlanLabel(dc, view, at, GetListName(m_dwListID), colour, levels);
}
