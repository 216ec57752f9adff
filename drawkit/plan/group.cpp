#include "drawkit/plan/group.h"

#include <cmath>

#include "drawkit/plan/layer.h"
#include "drawkit/plan/polyline.h"
#include "drawkit/plan/text.h"

IMPLEMENT_SERIAL(SPlanGroup, SPlanObjects, kPlanSchema)

namespace {

constexpr int kRectPoints = 9;
constexpr DWORD kIndexMask = 0xFFFFF;

GPoint2d Turned(const GPoint2d& p, const GPoint2d& centre, const SRadian& delta) {
    const double a = delta.GetRadian();
    const double c = std::cos(a), s = std::sin(a);
    const GPoint2d d = p - centre;
    return centre + GPoint2d(d.x * c - d.y * s, d.x * s + d.y * c);
}

}  // namespace

SPlanGroup::SPlanGroup() : SPlanGroup(kPlanNoID, SPlanColor(0)) {}

SPlanGroup::SPlanGroup(DWORD lineTypeID, SPlanColor color) : SPlanObjects(lineTypeID, color) {}

SPlanGroup::SPlanGroup(const CString& name, double scale)
    : SPlanObjects(kPlanNoID, SPlanColor(0)), m_strName(PlanKeptText(name)), m_dScale(scale) {}

SPlanGroup::SPlanGroup(const SPlanGroup& other) : SPlanObjects(kPlanNoID, SPlanColor(0)) { *this = other; }

void SPlanGroup::CopyGroupFields(const SPlanGroup& o) {
    m_strName = o.m_strName;
    m_Angle = o.m_Angle;
    m_dScale = o.m_dScale;
    m_nFocusPointID = o.m_nFocusPointID;
    m_BasePoint = o.m_BasePoint;
    m_Corner = o.m_Corner;
    m_Opposite = o.m_Opposite;
}

void SPlanGroup::Copy(const SPlanObject* other) {
    if (!other || other == this) return;
    if (const auto* g = dynamic_cast<const SPlanGroup*>(other)) CopyGroupFields(*g);
    SPlanObjects::Copy(other);
}

SPlanObject& SPlanGroup::operator=(const SPlanObject& other) {
    if (&other == this) return *this;
    if (const auto* g = dynamic_cast<const SPlanGroup*>(&other)) CopyGroupFields(*g);
    return SPlanObjects::operator=(other);
}

void SPlanGroup::Serialize(CArchive& ar) {
    SerializeContainer(ar);
    if (ar.IsStoring()) {
        ar << int32_t(11) << PlanTextToStore(m_strName) << m_Angle.GetRadian();
        m_Corner.SerializeOld(ar);
        m_Opposite.SerializeOld(ar);
        m_BasePoint.SerializeOld(ar);
        ar << m_nFocusPointID << m_dScale;
        return;
    }
    int32_t version = 0;
    CStringA name;
    double angle = 0.0;
    ar >> version >> name >> angle;
    m_strName = PlanTextFromStore(name);
    m_Angle.SetRadian(angle);
    if (version >= 12) {
        m_Corner.Serialize(ar, 0);
        m_Opposite.Serialize(ar, 0);
        m_BasePoint.Serialize(ar, 0);
        ar >> m_nFocusPointID;
    } else if (version == 11) {
        m_Corner.SerializeOld(ar);
        m_Opposite.SerializeOld(ar);
        m_BasePoint.SerializeOld(ar);
        ar >> m_nFocusPointID;
    } else {
        m_Corner.SerializeOld(ar);
        m_Opposite.SerializeOld(ar);
        m_BasePoint = m_Corner;
        m_Corner.id = 0;
        m_Opposite.id = 0;
        m_nFocusPointID = 0;
    }
    ar >> m_dScale;
}

// ---- bases and rectangle ---------------------------------------------------------

bool SPlanGroup::IsOwnScale(double scale) {
    return scale > 0.0 && std::isfinite(scale) && std::isfinite(1.0 / scale);
}

double SPlanGroup::GetScale() const {
    // A block may be inserted at any scale, also far below what a user
    // types for a layer: every usable scale is the group's own.
    if (IsOwnScale(m_dScale)) return m_dScale;
    return SPlanObjects::GetScale();
}

double SPlanGroup::GetLayerOwnScale() const {
    const SPlanLayer* layer = GetLayer();
    const double s = layer ? layer->GetScale() : 1.0;
    return s != 0.0 ? s : 1.0;
}

GBase SPlanGroup::GetInternalBase(const GBase& parentBase) const {
    GBase base(m_Angle + parentBase.angle, GetScale() / GetLayerOwnScale());
    const GPoint2d p = m_BasePoint.ToGlobal(parentBase);
    base[0] = GPoint3d(p.x, p.y, 0.0);
    return base;
}

SRectangle SPlanGroup::GetRect() const {
    const GBase internal = GetInternalBase();
    return SRectangle(m_Corner.ToGlobal(internal), m_Opposite.ToGlobal(internal), internal.angle);
}

GBase SPlanGroup::GetThisBase() const {
    const GBase internal = GetInternalBase();
    GBase base(internal.angle, internal.scale);
    const SRectangle rect(m_Corner.ToGlobal(internal), m_Opposite.ToGlobal(internal), internal.angle);
    for (int i = 0; i < kRectPoints; ++i) {
        const GPoint2d p = rect[i];
        base[static_cast<DWORD>(i)] = GPoint3d(p.x, p.y, 0.0);
    }
    return base;
}

void SPlanGroup::StoreCorners(const SRectangle& rect) {
    const GBase internal = GetInternalBase();
    m_Corner.GlobalTo(rect[0], internal, 0);
    m_Opposite.GlobalTo(rect[3], internal, 0);
}

SRadian SPlanGroup::GetAngle() const { return m_Angle + GetParentBase().angle; }

GPoint2d SPlanGroup::GetPoint(DWORD id) const { return GetRect()[static_cast<int>(id & kIndexMask)]; }

GFrame2d SPlanGroup::GetLine(DWORD) const {
    GFrame2d frame;
    frame.SetLoop(true);
    return frame;
}

SArray<DWORD> SPlanGroup::GetIDs(int kind) const {
    SArray<DWORD> ids;
    const DWORD k = static_cast<DWORD>(kind);
    if (k == kPlanHandleKind || k == kPlanNoID)
        for (DWORD id : {8u, 2u, 7u, 3u, 6u, 1u, 4u, 0u, 5u}) ids.Add(id);
    if (k == kPlanTextKind || k == kPlanNoID)
        for (int i = 0; i < GetSize(); ++i)
            if (dynamic_cast<const SPlanText*>(m_Children[i])) ids.Add(kPlanTextKind + static_cast<DWORD>(i));
    return ids;
}

// ---- texts -----------------------------------------------------------------------

CString SPlanGroup::GetText(DWORD id) const {
    const int i = static_cast<int>(id & kIndexMask);
    return i < GetSize() ? m_Children[i]->GetText(kPlanTextKind) : CString();
}

SRectangle SPlanGroup::GetTextRect(DWORD id) const {
    const int i = static_cast<int>(id & kIndexMask);
    return i < GetSize() ? m_Children[i]->GetTextRect(kPlanTextKind) : SRectangle();
}

bool SPlanGroup::SetText(DWORD id, const CString& text) {
    const int i = static_cast<int>(id & kIndexMask);
    return i < GetSize() && m_Children[i]->SetText(kPlanTextKind, text);
}

SPlanText* SPlanGroup::GetTextObject(const CString& text) {
    for (int i = 0; i < GetSize(); ++i) {
        SPlanObject* child = m_Children[i];
        if (auto* t = dynamic_cast<SPlanText*>(child)) {
            if (t->GetText(kPlanTextKind) == text) return t;
        } else if (auto* g = dynamic_cast<SPlanGroup*>(child)) {
            if (SPlanText* found = g->GetTextObject(text)) return found;
        }
    }
    return nullptr;
}

int SPlanGroup::ReplaceTextW(const CString& oldText, const CString& newText) {
    if (oldText.IsEmpty()) return 0;
    int count = 0;
    for (int i = 0; i < GetSize(); ++i) {
        SPlanObject* child = m_Children[i];
        if (auto* t = dynamic_cast<SPlanText*>(child)) {
            CString text = t->GetText(kPlanTextKind);
            const int n = text.Replace(oldText.GetString(), newText.GetString());
            if (n > 0) {
                t->SetText(text);
                count += n;
            }
        } else if (auto* g = dynamic_cast<SPlanGroup*>(child)) {
            count += g->ReplaceTextW(oldText, newText);
        }
    }
    return count;
}

// ---- hits and bounds -------------------------------------------------------------

bool SPlanGroup::IsHit(const CRect& rect, const SPlanView& view) const {
    for (int i = 0; i < GetSize(); ++i)
        if (!m_Children[i]->IsHit(rect, view)) return false;
    return true;
}

bool SPlanGroup::IsHit(const GPoint2d& point, const SPlanView& view) const {
    for (int i = 0; i < GetSize(); ++i)
        if (m_Children[i]->IsHit(point, view)) return true;
    return false;
}

GPoints2d SPlanGroup::GetHitPoints() const {
    GPoints2d points;
    for (int i = 0; i < GetSize(); ++i) points.Append(m_Children[i]->GetHitPoints());
    return points;
}

void SPlanGroup::GetObjectRect(SRectangle& rect, bool sheet) const {
    const SRectangle r = GetRect();
    const double k = sheet ? GetLayerOwnScale() : 1.0;
    for (int i : {0, 1, 2, 3}) rect |= r[i] * k;
}

// ---- grouping --------------------------------------------------------------------

void SPlanGroup::Group(const SPArray<SPlanObject>& objects) {
    const GBase parentBase = GetParentBase();
    SRectangle rect(GetAngle());
    for (int i = 0; i < objects.GetSize(); ++i) {
        SPlanObject* object = const_cast<SPlanObject*>(objects[i]);
        if (!object) continue;
        if (!object->GetParent() && m_pParent) m_pParent->Add(object);
        object->GetObjectRect(rect, false);
    }
    m_BasePoint.GlobalTo(rect[8], parentBase);
    StoreCorners(rect);
    for (int i = 0; i < objects.GetSize(); ++i)
        if (objects[i]) Add(const_cast<SPlanObject*>(objects[i]));
}

void SPlanGroup::Ungroup() {
    if (!m_pParent) return;
    while (GetSize() > 0) m_pParent->Add(m_Children[0]);
}

void SPlanGroup::CalcRect() {
    const GBase parentBase = GetParentBase();
    const GBase oldBase = GetThisBase();
    SRectangle rect(GetAngle());
    for (int i = 0; i < GetSize(); ++i) m_Children[i]->GetObjectRect(rect, false);
    m_BasePoint.GlobalTo(rect[static_cast<int>(m_nFocusPointID & kIndexMask)], parentBase);
    StoreCorners(rect);
    const GBase newBase = GetThisBase();
    for (int i = 0; i < GetSize(); ++i) m_Children[i]->ChangeBase(oldBase, newBase);
}

// ---- editing ---------------------------------------------------------------------

bool SPlanGroup::SetFocusPointID(DWORD id) {
    if (id == m_nFocusPointID) return true;
    if ((id & kIndexMask) >= static_cast<DWORD>(kRectPoints)) return false;
    const SRectangle rect = GetRect();
    m_nFocusPointID = id;
    m_BasePoint.GlobalTo(rect[static_cast<int>(id & kIndexMask)], GetParentBase());
    StoreCorners(rect);
    return true;
}

bool SPlanGroup::SetPoint(DWORD id, const GPoint2d& point) {
    const int index = static_cast<int>(id & kIndexMask);
    if (index == 8) {
        m_BasePoint.GlobalTo(point, GetParentBase());
        return true;
    }
    if (index >= kRectPoints) return false;
    const LPoint2d basePoint = m_BasePoint, corner = m_Corner, opposite = m_Opposite;
    SRectangle rect = GetRect();
    rect.Setup(index, point);
    m_BasePoint.GlobalTo(point, GetParentBase());
    StoreCorners(rect);
    const GBase base = GetThisBase();
    for (int i = 0; i < GetSize(); ++i) {
        const auto* poly = dynamic_cast<const SPlanPolyline*>(m_Children[i]);
        if (poly && !poly->GetFrame().IsEnabled(base)) {
            m_BasePoint = basePoint;
            m_Corner = corner;
            m_Opposite = opposite;
            return false;
        }
    }
    return true;
}

bool SPlanGroup::SetAngle(const SRadian& angle, const GPoint2d& centre) {
    const GBase parentBase = GetParentBase();
    const SRadian delta = angle - GetAngle();
    m_BasePoint.GlobalTo(Turned(GetGlobalBasePoint(), centre, delta), parentBase);
    m_Angle = angle - parentBase.angle;
    return true;
}

bool SPlanGroup::SetReverse(const SRadian& axis, const GPoint2d& point) {
    const double a = axis.GetRadian();
    const GPoint2d n(std::cos(a), std::sin(a));
    const SRadian total = GetAngle();
    SRadian turned;
    turned.SetRadian(m_Angle.GetRadian() - 2.0 * (total.GetRadian() - a));
    m_Angle = turned;
    const GPoint2d p = GetGlobalBasePoint();
    const GPoint2d d = p - point;
    const double along = d.x * n.x + d.y * n.y;
    m_BasePoint.GlobalTo(p - n * (2.0 * along), GetParentBase());
    const double cornerX = m_Corner.x;
    m_Corner.x = -m_Opposite.x;
    m_Opposite.x = -cornerX;
    static constexpr DWORD kMirror[kRectPoints] = {1, 0, 3, 2, 4, 6, 5, 7, 8};
    const DWORD index = m_nFocusPointID & kIndexMask;
    if (index < static_cast<DWORD>(kRectPoints)) m_nFocusPointID = (m_nFocusPointID & ~kIndexMask) | kMirror[index];
    return true;
}

bool SPlanGroup::MoveBy(const GPoint2d& offset) {
    m_BasePoint.MoveBy(offset, GetParentBase());
    return true;
}

bool SPlanGroup::ChangeBase(const GBase& oldBase, const GBase& newBase) {
    m_BasePoint.ChangeBase(oldBase, newBase);
    m_Angle += newBase.angle - oldBase.angle;
    return true;
}

bool SPlanGroup::Clipping(SRectangle rect, SPArray<SPlanObject>& out) {
    rect /= GetLayerOwnScale();
    if (!rect.PtInRect(GetGlobalBasePoint())) return false;
    auto* copy = new SPlanGroup(*this);
    copy->m_pParent = m_pParent;
    out.Add(copy);
    return true;
}
