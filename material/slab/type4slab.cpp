// The twisted slab over four corners: data, record, handles and editing.
// Drawing in type4slab_draw.cpp, the body in type4slab_solid.cpp.
#include "material/slab/type4slab.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/pickids.h"

IMPLEMENT_SERIAL(SType4Slab, SSlab, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

struct Type4SlabClass {
    Type4SlabClass() { SMaterials::RegisterMadeClass(11, 4, RUNTIME_CLASS(SType4Slab)); }
};
const Type4SlabClass s_class;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
bool IsCorner(DWORD id) { return id < 4; }
bool IsGrip(DWORD id) { return id >= SType4Slab::kGrip && id < SType4Slab::kGrip + 8; }
}  // namespace

SType4Slab::SType4Slab() = default;

SType4Slab::~SType4Slab() = default;

// ---- record ----

void SType4Slab::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nEditMode);
        for (LPoint3d& c : m_Corners) c.Serialize(ar, 0);
        ar << m_nDivideX << m_nDivideY << static_cast<int32_t>(m_nTaperedType) << m_dExtraTop << m_dExtraBottom
           << static_cast<int32_t>(m_nEavesTop) << static_cast<int32_t>(m_nEavesBottom);
        return;
    }
    DWORD version = 0;
    int32_t mode = 0;
    ar >> version >> mode;
    for (LPoint3d& c : m_Corners) c.Serialize(ar, 0);
    ar >> m_nDivideX >> m_nDivideY;
    m_nEditMode = mode;
    if (version >= 11) {
        int32_t tapered = 0, top = 1, bottom = 0;
        ar >> tapered >> m_dExtraTop >> m_dExtraBottom >> top >> bottom;
        m_nTaperedType = tapered;
        m_nEavesTop = top;
        m_nEavesBottom = bottom;
    }
}

// ---- data ----

bool SType4Slab::SetDivide(BYTE& field, int n) {
    if (n < kMinDivide || n > kMaxDivide) return false;
    if (n == field) return true;
    field = static_cast<BYTE>(n);
    return Touch();
}

SRectangle SType4Slab::GetRect() const {
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    const GVector2d u(a, false), w(a, true);
    double t0 = 0.0, t1 = 0.0, s0 = 0.0, s1 = 0.0;
    for (int i = 0; i < 4; ++i) {
        const GPoint3d c = m_Corners[i].ToGlobal(base);
        const double t = u * c, s = w * c;
        t0 = i == 0 ? t : std::min(t0, t);
        t1 = i == 0 ? t : std::max(t1, t);
        s0 = i == 0 ? s : std::min(s0, s);
        s1 = i == 0 ? s : std::max(s1, s);
    }
    return SRectangle(u * t0 + w * s0, u * t1 + w * s1, u);
}

double SType4Slab::GetTopHeight() const {
    double z = GetCorner(0).z;
    for (int i = 1; i < 4; ++i) z = std::max(z, GetCorner(i).z);
    return z;
}

bool SType4Slab::SetTopHeight(double h) {
    const GBase base = GetBase();
    const double dz = h - GetTopHeight();
    for (LPoint3d& c : m_Corners) c.MoveBy(GPoint3d(0.0, 0.0, dz), base);
    return Touch();
}

bool SType4Slab::SetEditMode(int mode) {
    m_nEditMode = mode;
    if (mode == kRectangleMode) m_dwFixPointID = kGrip;
    if (mode == kCornerMode) m_dwFixPointID = 0;
    SetRedraw(true);
    return true;
}

// ---- handles ----

SArray<DWORD> SType4Slab::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds) {
        const bool corners = m_nEditMode == kCornerMode || (m_nEditMode == kRectangleMode && (mode == 1 || mode == 3));
        const bool grips = m_nEditMode == kRectangleMode && (mode == 0 || mode == 3);
        if (corners) kit::AddRangeIDs(ids, 0, 4);
        if (grips) kit::AddRangeIDs(ids, kGrip, 8);
    }
    if (kind == kElement || kind == kAllKinds) ids.Add(kElementHandle);
    return ids;
}

SArray<DWORD> SType4Slab::GetMenuIDs(DWORD) const {
    SArray<DWORD> ids;
    ids.Add(kit::kMenuCancel);
    return ids;
}

SArray<DWORD> SType4Slab::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddRangeIDs(ids, 0, 4);
    return ids;
}

DWORD SType4Slab::GetParentPointID(DWORD id) const { return IsCorner(id) ? m_Corners[id].id : kNone; }

GPoint3d SType4Slab::GetPoint(DWORD id) const {
    if (IsCorner(id)) return GetCorner(static_cast<int>(id));
    if (IsGrip(id)) {
        const GPoint2d q = GetRect()[static_cast<int>(id - kGrip)];
        return GPoint3d(q.x, q.y, 0.0);
    }
    return GPoint3d();
}

int SType4Slab::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    if (IsGrip(id)) {
        const int k = static_cast<int>(id - kGrip);
        if (k < 4) points.Add(GetRect()[3 - k]);
    } else if (id == 0 || id == 3) {
        points.Add(Plan(GetCorner(1)));
        points.Add(Plan(GetCorner(2)));
    } else if (id == 1 || id == 2) {
        points.Add(Plan(GetCorner(0)));
        points.Add(Plan(GetCorner(3)));
    }
    return static_cast<int>(points.GetSize());
}

// ---- creation ----

DWORD SType4Slab::New(const GPoint3d& p) {
    SSlab::New(p);
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    const GPoint2d u = GVector2d(a, false) * 6000.0, w = GVector2d(a, true) * 6000.0;
    m_nEditMode = kRectangleMode;
    const GPoint2d offsets[4] = {GPoint2d(), u, w, u + w};
    for (int i = 0; i < 4; ++i) m_Corners[i].GlobalTo(p + GPoint3d(offsets[i].x, offsets[i].y, 0.0), base, 1);
    m_dwFixPointID = kGrip + 3;
    SetUpdate(true);
    return m_dwFixPointID;
}

// ---- editing ----

DWORD SType4Slab::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const GBase base = GetBase();
    if (IsCorner(id)) {
        SetCorner(static_cast<int>(id), p, base);
        return TouchID(id);
    }
    if (!IsGrip(id)) return id >= kGrip ? id : TouchID(id);
    const SRectangle old = GetRect();
    SRectangle now = old;
    now.Setup(static_cast<int>(id - kGrip), Plan(p));
    // Neither an empty rectangle nor one grown from an empty one scales.
    if (now.IsRectEmpty() || old.IsRectEmpty()) return id;
    const double sx = now.Width() / old.Width(), sy = now.Height() / old.Height();
    const GVector2d u = old.GetVX(), n = old.GetVY();
    for (int i = 0; i < 4; ++i) {
        const GPoint3d q = GetCorner(i);
        const GPoint3d r(q.x - old.p1.x, q.y - old.p1.y, 0.0);
        const GPoint2d m = now.p1 + u * ((u * r) * sx) + n * ((n * r) * sy);
        SetCorner(i, GPoint3d(m.x, m.y, q.z), base);
    }
    return TouchID(id);
}

DWORD SType4Slab::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GBase base = GetBase();
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    for (LPoint3d& c : m_Corners) c.MoveBy(d, base);
    return TouchID(id);
}

bool SType4Slab::SetAngle(const SRadian& a, const GPoint3d& centre) {
    const GBase base = GetBase();
    const SRadian turn = a - (m_Angle + base.angle);
    for (int i = 0; i < 4; ++i) SetCorner(i, turn.Rotate(GetCorner(i), centre), base);
    m_Angle = a - base.angle;
    return Touch();
}

bool SType4Slab::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    for (LPoint3d& c : m_Corners) c.ChangeBase(from, to);
    m_Angle += from.angle - to.angle;
    return Touch();
}

bool SType4Slab::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    if (IsCorner(pointID)) m_Corners[pointID].SetBaseID(parentPointID, GetBase());
    return Touch();
}

SMaterial& SType4Slab::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SType4Slab*>(&o)) {
        std::copy(std::begin(s->m_Corners), std::end(s->m_Corners), std::begin(m_Corners));
        m_nDivideX = s->m_nDivideX;
        m_nDivideY = s->m_nDivideY;
        m_nEditMode = s->m_nEditMode;
    }
    return SSlab::operator=(o);
}

void SType4Slab::Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    const GBase base = GetBase();
    const GVector3d n(GVector3d(p1, p2), v);
    // The source may be this element: its fix point is taken first.
    const GPoint3d q = source.GetPoint(source.GetFixPointID());
    for (LPoint3d& c : m_Corners) c.MirrorBy(n, p1, base);
    // The start edge stays corner 0 - corner 1 and the grid keeps its order.
    std::swap(m_Corners[0], m_Corners[1]);
    std::swap(m_Corners[2], m_Corners[3]);
    SRadian turned;
    turned.SetRadian(2.0 * std::atan2(n.y, n.x) - m_Angle.GetRadian());
    m_Angle = turned;
    // The fix point follows the source's, mirrored the same way.
    const double k = 2.0 * (n * GPoint3d(q.x - p1.x, q.y - p1.y, q.z - p1.z));
    const GPoint3d m = q - n * k;
    const SArray<DWORD> ids = GetIDs(3, kPoint);
    for (int i = 0; i < static_cast<int>(ids.GetSize()); ++i) {
        const GPoint3d r = GetPoint(ids[i]);
        if (std::fabs(r.x - m.x) <= kTol && std::fabs(r.y - m.y) <= kTol && std::fabs(r.z - m.z) <= kTol) {
            m_dwFixPointID = ids[i];
            break;
        }
    }
    SetUpdate(true);
}
