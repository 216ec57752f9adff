// The slab over a sector of a circle: data, record, handles, slope model,
// editing and plan drawing. The body is built in type1slab_solid.cpp.
#include "material/slab/type1slab.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SType1Slab, SSlab, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

struct Type1SlabClass {
    Type1SlabClass() { SMaterials::RegisterMadeClass(11, 1, RUNTIME_CLASS(SType1Slab)); }
};
const Type1SlabClass s_class;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
double PlanDistance(const GPoint2d& a, const GPoint2d& b) { return std::hypot(b.x - a.x, b.y - a.y); }
}  // namespace

SType1Slab::SType1Slab() { m_Frame.SetLoop(false); }

SType1Slab::~SType1Slab() = default;

// ---- record ----

void SType1Slab::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nSlopeType);
        m_Frame.Serialize(ar, 0);
        m_TopHeight.Serialize(ar, 0);
        m_Apex.Serialize(ar, 0);
        ar << static_cast<int32_t>(m_nTaperedType) << m_dExtraTop << m_dExtraBottom
           << static_cast<int32_t>(m_nEavesTop) << static_cast<int32_t>(m_nEavesBottom);
        return;
    }
    DWORD version = 0;
    int32_t slopeType = 0;
    ar >> version >> slopeType;
    if (version >= 13)
        m_Frame.Serialize(ar, 0);
    else
        m_Frame.SerializeOld(ar, version >= 11 ? 1 : 0);
    m_TopHeight.Serialize(ar, 0);
    m_Apex.Serialize(ar, 0);
    m_nSlopeType = slopeType;
    if (version >= 12) {
        int32_t tapered = 0;
        ar >> tapered >> m_dExtraTop >> m_dExtraBottom;
        m_nTaperedType = tapered;
    }
    if (version >= 14) {
        int32_t top = 1, bottom = 0;
        ar >> top >> bottom;
        m_nEavesTop = top;
        m_nEavesBottom = bottom;
    }
}

// ---- geometry in global terms ----

GPoint2d SType1Slab::GetCenter() const {
    if (m_Frame.GetSize() == 0 || !m_Frame.IsCircle(0)) return GPoint2d();
    return m_Frame.GetCenter(0, GetBase());
}

double SType1Slab::GetRimRadius() const {
    if (m_Frame.GetSize() == 0) return 0.0;
    return PlanDistance(GetCenter(), m_Frame.GetPoint(0, GetBase()));
}

double SType1Slab::GetTopHeight() const { return m_TopHeight.ToGlobal(GetBase()); }

// ---- handles ----

SArray<DWORD> SType1Slab::GetIDs(int, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds) kit::AddRangeIDs(ids, 0, 4);
    if (kind == kLine || kind == kAllKinds) ids.Add(kOutlineLine);
    if (kind == kElement || kind == kAllKinds) ids.Add(kElementHandle);
    return ids;
}

SArray<DWORD> SType1Slab::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    if (id == kOutlineLine) ids.Add(kit::kMenuArc);
    ids.Add(kit::kMenuCancel);
    ids.Add(32843);
    return ids;
}

SArray<DWORD> SType1Slab::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddRangeIDs(ids, 0, 4);
    return ids;
}

DWORD SType1Slab::GetParentPointID(DWORD id) const {
    const int n = m_Frame.GetSize();
    if (id == 0 || id == 1) return static_cast<int>(id) < n ? m_Frame.GetPoint(static_cast<int>(id)).id : kNone;
    if (id == 2) return n > 0 && m_Frame.IsCircle(0) ? m_Frame.GetPassPoint(0).id : kNone;
    if (id == kApex) return m_Apex.id;
    return kNone;
}

GPoint3d SType1Slab::GetPoint(DWORD id) const {
    const int index = IDtoIndex(id);
    const GBase base = GetBase();
    GPoint2d q;
    if (index == 0 || index == 1) {
        if (index >= m_Frame.GetSize()) return GPoint3d();
        q = m_Frame.GetPoint(index, base);
    } else if (index == 2) {
        if (m_Frame.GetSize() == 0 || !m_Frame.IsCircle(0)) return GPoint3d();
        q = m_Frame.GetPassPoint(0, base);
    } else if (index == static_cast<int>(kApex)) {
        return m_Apex.ToGlobal(base);
    } else {
        return GPoint3d();
    }
    return GPoint3d(q.x, q.y, m_TopHeight.ToGlobal(base));
}

GFrame3d SType1Slab::GetLine(DWORD) const { return GFrame3d(GetFrame()); }

CRect SType1Slab::GetTextRect(DWORD, const SView& view) const { return EmptyTextRect(view); }

double SType1Slab::GetRadius(DWORD) const {
    return m_Frame.GetSize() > 0 && m_Frame.IsCircle(0) ? m_Frame.GetRadius(0) : 0.0;
}

double SType1Slab::GetRatio(DWORD) const {
    return m_Frame.GetSize() > 0 && m_Frame.IsCircle(0) ? m_Frame.GetRatio(0) : 0.0;
}

bool SType1Slab::SetRadius(DWORD, double r) {
    if (m_Frame.GetSize() > 1 && m_Frame.IsCircle(0)) m_Frame.SetRadius(0, r, GetBase());
    return Touch();
}

bool SType1Slab::SetRatio(DWORD, double k) {
    if (m_Frame.GetSize() > 1 && m_Frame.IsCircle(0)) m_Frame.SetRatio(0, k, GetBase());
    return Touch();
}

// ---- slope model ----

bool SType1Slab::SetTopHeight(double h) {
    SetTopHeightValue(h, GetBase());
    return Touch();
}

bool SType1Slab::SetSlopeType(int type) {
    m_nSlopeType = type;
    return Touch();
}

double SType1Slab::GetSlopeValue() const {
    const GBase base = GetBase();
    const GPoint2d c = GetCenter();
    const GPoint3d apex = m_Apex.ToGlobal(base);
    const double R = GetRimRadius(), d = PlanDistance(c, Plan(apex));
    const double h = m_TopHeight.ToGlobal(base), z = apex.z;
    if (m_nSlopeType == kCone) {
        // An apex ring on the rim has no gradient.
        const double run = std::fabs(R - d);
        return run > 0.0 ? (h - z) / run : 0.0;
    }
    if (m_nSlopeType == kSphere) {
        // An apex level with the rim lies on no sphere about the axis.
        const double e = h - z;
        if (e == 0.0) return 0.0;
        const double s = (R * R - d * d + e * e) / (2.0 * e);
        return std::sqrt(s * s + d * d);
    }
    return 0.0;
}

bool SType1Slab::SetSlopeValue(double v) {
    if (!std::isfinite(v)) return false;
    const GBase base = GetBase();
    const GPoint2d c = GetCenter();
    GPoint3d apex = m_Apex.ToGlobal(base);
    const double R = GetRimRadius(), d = PlanDistance(c, Plan(apex));
    const double h = m_TopHeight.ToGlobal(base);
    const double side = apex.z >= h - kTol ? 1.0 : -1.0;
    double rise = 0.0;
    if (m_nSlopeType == kCone) {
        rise = std::fabs(R - d) * v;
    } else if (m_nSlopeType == kSphere) {
        // The sphere must reach both rings.
        if (d > v || R > v) return false;
        rise = std::sqrt(v * v - d * d) - std::sqrt(v * v - R * R);
    } else {
        return false;  // no slope value belongs to another slope type
    }
    apex.z = h + side * rise;
    m_Apex.GlobalTo(apex, base);
    return Touch();
}

// ---- creation ----

DWORD SType1Slab::New(const GPoint3d& p) {
    SSlab::New(p);
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    const GVector2d u(a, false), w(a, true);
    const GPoint2d o = Plan(p);
    GFrame2d outline;
    outline.SetAngle(a, o);
    outline.Add(o);
    outline.Add(o + u * 6000.0);
    outline.SetLoop(false);
    outline.InsertCircle(0, o + u * 3000.0 - w * 3000.0, 1.0);
    m_Frame.GlobalTo(outline, base);
    m_TopHeight.GlobalTo(p.z, base, 1);
    const GPoint2d apex = o + u * 3000.0 - w * 1500.0;
    m_Apex.GlobalTo(GPoint3d(apex.x, apex.y, p.z + 1500.0), base, 1);
    m_dwFixPointID = 1;
    SetUpdate(true);
    return 1;
}

// ---- editing ----

DWORD SType1Slab::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const GBase base = GetBase();
    const int index = IDtoIndex(id);
    const bool outline = m_Frame.GetSize() > 1 && m_Frame.IsCircle(0);
    if (index == static_cast<int>(kApex)) {
        // The apex ring may not lie on the rim.
        const double r = outline ? m_Frame.Circle(0, base).radius : 0.0;
        if (std::fabs(PlanDistance(GetCenter(), Plan(p)) - r) <= kTol) return id;
        m_Apex.GlobalTo(p, base);
        return TouchID(id);
    }
    if ((index == 0 || index == 1) && index < m_Frame.GetSize())
        m_Frame.SetPoint(index, Plan(p), base);
    else if (index == 2 && outline)
        m_Frame.SetPassPoint(0, Plan(p), base);
    SetTopHeightValue(p.z, base);
    return TouchID(id);
}

DWORD SType1Slab::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GBase base = GetBase();
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    m_Frame.MoveBy(Plan(d), base);
    m_Apex.MoveBy(d, base);
    m_TopHeight.MoveBy(d.z, base);
    return TouchID(id);
}

bool SType1Slab::SetAngle(const SRadian& a, const GPoint3d& centre) {
    const GBase base = GetBase();
    const SRadian turn = (a - m_Angle) - base.angle;
    m_Angle = a - base.angle;
    m_Frame.SetAngle(a, Plan(centre), base);
    m_Apex.GlobalTo(turn.Rotate(m_Apex.ToGlobal(base), centre), base);
    return Touch();
}

bool SType1Slab::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    m_Frame.ChangeBase(from, to);
    m_Apex.ChangeBase(from, to);
    m_TopHeight.ChangeBase(from, to);
    m_Angle += from.angle - to.angle;
    return Touch();
}

bool SType1Slab::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    // The point is re-referred to the new base point where it stands.
    const GBase base = GetBase();
    const bool outline = m_Frame.GetSize() > 1 && m_Frame.IsCircle(0);
    if ((pointID == 0 || pointID == 1) && static_cast<int>(pointID) < m_Frame.GetSize())
        m_Frame.SetPointBaseID(static_cast<int>(pointID), parentPointID, base);
    else if (pointID == 2 && outline)
        m_Frame.SetPassPointBaseID(0, parentPointID, base);
    else if (pointID == kApex)
        m_Apex.SetBaseID(parentPointID, base);
    return Touch();
}

SMaterial& SType1Slab::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SType1Slab*>(&o)) {
        m_Frame = s->m_Frame;
        m_TopHeight = s->m_TopHeight;
        m_Apex = s->m_Apex;
    }
    return SSlab::operator=(o);
}

void SType1Slab::Mirroring(const SMaterial&, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    const GBase base = GetBase();
    const GVector3d n(GVector3d(p1, p2), v);
    m_Frame.MirrorBy(Plan(p1), Plan(p2), base);
    m_Apex.MirrorBy(n, p1, base);
    SetUpdate(true);
}

// ---- plan drawing ----

void SType1Slab::Draw(CDC* dc, const SView& view, int mode) const {
    SSlab::Draw(dc, view, mode);
    if (!dc || !IsFocus() || dc->IsPrinting()) return;
    GPoints2d pts;
    GetFrame().Transform(pts);
    const double h = GetTopHeight();
    GFrame3d line;
    line.SetLoop(false);
    for (int i = 0; i < static_cast<int>(pts.GetSize()); ++i) line.Add(GPoint3d(pts[i].x, pts[i].y, h));
    kit::DrawFocusPolyline(dc, view, line);
}
