// The precast slab panel: data, record, derivation from an ordinary slab,
// slope model, handles and queries.
#include "material/slab/slabpc.h"

#include <cmath>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/slab/normalslab.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SSlabPC, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr double kTol = 0.0001;

struct SlabPCClass {
    SlabPCClass() { SMaterials::RegisterMadeClass(9, 0, RUNTIME_CLASS(SSlabPC)); }
};
const SlabPCClass s_class;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
double PlanDistance(const GPoint3d& a, const GPoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }
bool SamePlan(const GPoint3d& a, const GPoint3d& b) { return PlanDistance(a, b) <= kTol; }

bool IsValidOutline(const GFrame2d& f) {
    const int n = f.GetSize();
    if (!f.IsLoop() || n == 0) return false;
    if (n == 1) return f.IsCircle(0);
    if (n == 2) return f.IsCircle(0) || f.IsCircle(1);
    return true;
}
}  // namespace

SSlabPC::SSlabPC() {
    m_pObject = new SObject;
    m_nParts = 12;
}

SSlabPC::~SSlabPC() {
    delete m_pObject;
    m_pObject = nullptr;
}

// ---- record ----

void SSlabPC::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nEditMode);
        m_Frame.Serialize(ar, 0);
        m_SlopePoint1.Serialize(ar, 0);
        m_SlopePoint2.Serialize(ar, 0);
        ar << m_dThickness << static_cast<int32_t>(m_nEavesTop) << static_cast<int32_t>(m_nEavesBottom);
        return;
    }
    // Every version holds the same fields.
    DWORD version = 0;
    int32_t editMode = 0, eavesTop = 1, eavesBottom = 0;
    double thickness = 0.0;
    ar >> version >> editMode;
    m_Frame.Serialize(ar, 0);
    m_SlopePoint1.Serialize(ar, 0);
    m_SlopePoint2.Serialize(ar, 0);
    ar >> thickness >> eavesTop >> eavesBottom;
    m_nEditMode = editMode;
    m_dThickness = thickness;
    m_nEavesTop = eavesTop;
    m_nEavesBottom = eavesBottom;
}

// ---- data ----

bool SSlabPC::SetThickness(double t) {
    if (!(t > 0.0 && t <= 10000.0)) return false;
    if (t == m_dThickness) return true;
    m_dThickness = t;
    SetUpdate(true);
    return true;
}

bool SSlabPC::SetOffset(double offset) {
    m_dOffset = offset;
    SetUpdate(true);
    return true;
}

bool SSlabPC::SetEavesType(int top, int bottom) {
    const bool valid = (top == 0 || top == 1) && (bottom == 0 || bottom == 1) && !(top == 0 && bottom == 1);
    if (!valid) return false;
    if (top == m_nEavesTop && bottom == m_nEavesBottom) return true;
    m_nEavesTop = top;
    m_nEavesBottom = bottom;
    SetUpdate(true);
    return true;
}

GFrame2d SSlabPC::GetFrame() const { return m_Frame.ToGlobal(GetBase()); }
GPoint3d SSlabPC::GetP1() const { return m_SlopePoint1.ToGlobal(GetBase()); }
GPoint3d SSlabPC::GetP2() const { return m_SlopePoint2.ToGlobal(GetBase()); }

void SSlabPC::SetSlopePoints(const GPoint3d& p1, const GPoint3d& p2) {
    const GBase base = GetBase();
    m_SlopePoint1.GlobalTo(p1, base);
    m_SlopePoint2.GlobalTo(p2, base);
}

// ---- creation ----

bool SSlabPC::NewDirect(const SNormalSlab* slab, double thickness) {
    if (!slab || slab->GetSlopeType() != 0 || !(thickness > 0.0)) return false;
    const GFrame2d outline = slab->GetFrame();
    GPoint3d p1 = slab->GetP1(), p2 = slab->GetP2();
    if (const kivSlabList* row = slab->GetSlabData()) {
        const GPoint3d e3 = p2 - p1;
        const double len = std::sqrt(e3.x * e3.x + e3.y * e3.y + e3.z * e3.z);
        const double r = len > 0.0 ? std::hypot(e3.x, e3.y) / len : 0.0;
        // Without a slope direction the underside lies straight below.
        GPoint3d m(0.0, 0.0, -1.0);
        double hx = 1.0, hy = 0.0;
        if (r > 1e-12) {
            const double ex = e3.x / len, ey = e3.y / len, ez = e3.z / len;
            hx = ex / r;
            hy = ey / r;
            m = GPoint3d(ez * hx, ez * hy, -r);
            const double ml = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
            m = m * (1.0 / ml);
        }
        const double start = row->GetStartThickness(), end = row->GetEndThickness();
        double tmin = 0.0, tmax = 0.0;
        const bool taper = slab->GetTaperedType() == 1 && start != end;
        if (taper) {
            SRectangle rect;
            outline.GetRect(rect);
            for (int k = 0; k < 4; ++k) {
                const double t = (rect[k].x - p1.x) * hx + (rect[k].y - p1.y) * hy;
                tmin = k == 0 ? t : std::min(tmin, t);
                tmax = k == 0 ? t : std::max(tmax, t);
            }
        }
        const auto depth = [&](const GPoint3d& q) {
            double t = start;
            // A rectangle with no extent along the slope keeps the start thickness.
            if (taper && tmax - tmin > kTol) {
                const double x = (q.x - p1.x) * hx + (q.y - p1.y) * hy;
                t = (start * (tmax - x) + end * (x - tmin)) / (tmax - tmin);
            }
            return t + slab->GetExtraBottom();
        };
        const double d1 = depth(p1), d2 = depth(p2);
        p1 = p1 + m * d1;
        p2 = p2 + m * d2;
    }
    const GBase base = GetBase();
    m_Frame.GlobalTo(outline, base);
    m_Angle = slab->m_Angle;
    m_nEditMode = slab->GetEditMode();
    m_nEavesTop = slab->GetEavesTop();
    m_nEavesBottom = slab->GetEavesBottom();
    m_wTerm = slab->m_wTerm;
    SetSlopePoints(p1, p2);
    m_dwFixPointID = kRectHandle;
    m_dThickness = thickness;
    SetUpdate(true);
    return true;
}

bool SSlabPC::NewDirect(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2, int mode, double) {
    if (!IsValidOutline(frame) || SamePlan(p1, p2)) return false;
    if (mode != kRectangleMode && mode != kVertexMode) return false;
    const GBase base = GetBase();
    m_Angle = frame.GetAngle() - base.angle;
    m_Frame.GlobalTo(frame, base);
    SetSlopePoints(p1, p2);
    m_nEditMode = mode;
    m_dwFixPointID = mode == kRectangleMode ? kRectHandle : 0;
    // No face of a precast panel counts as formwork.
    SetLid(false);
    SetSide(false);
    SetBottom(false);
    SetUpdate(true);
    return true;
}

// ---- slope model ----

bool SSlabPC::SetTopHeight(double h) {
    GPoint3d p1 = GetP1(), p2 = GetP2();
    const double dz = h - p1.z;
    p1.z += dz;
    p2.z += dz;
    SetSlopePoints(p1, p2);
    SetUpdate(true);
    return true;
}

SRadian SSlabPC::GetSlopeAngle() const {
    const GPoint3d p1 = GetP1(), p2 = GetP2();
    SRadian a;
    a.Setup(p2.x - p1.x, p2.y - p1.y, false);
    return a;
}

double SSlabPC::GetSlopeValue() const {
    const GPoint3d p1 = GetP1(), p2 = GetP2();
    const double l = PlanDistance(p1, p2);
    return l > 0.0 ? (p1.z - p2.z) / l : 0.0;
}

bool SSlabPC::SetSlopeValue(double v) {
    if (!std::isfinite(v)) return false;
    const GPoint3d p1 = GetP1();
    GPoint3d p2 = GetP2();
    const double l = PlanDistance(p1, p2);
    p2.z = p2.z > p1.z ? p1.z + l * v : p1.z - l * v;
    SetSlopePoints(p1, p2);
    SetUpdate(true);
    return true;
}

bool SSlabPC::SetEditMode(int mode) {
    if (mode != kRectangleMode && mode != kVertexMode) return false;
    if (mode != m_nEditMode) {
        m_nEditMode = mode;
        m_dwFixPointID = mode == kRectangleMode ? kRectHandle : 0;
        SetUpdate(true);
    }
    return true;
}

bool SSlabPC::SetAngle(const SRadian& a, const GPoint3d& centre) {
    const GBase base = GetBase();
    const SRadian turn = (a - base.angle) - m_Angle;
    const GPoint3d p1 = turn.Rotate(GetP1(), centre), p2 = turn.Rotate(GetP2(), centre);
    m_Angle = a - base.angle;
    m_Frame.SetAngle(a, Plan(centre), base);
    SetSlopePoints(p1, p2);
    SetUpdate(true);
    return true;
}

// ---- schedule ----

bool SSlabPC::CancelDeleteList() { return SSlab::KeepRow(List(), m_dwListID); }

bool SSlabPC::IsMaking() const {
    const SList* list = List();
    return list && list->m_Slab.GetData(m_dwListID) != nullptr;
}

SArray<DWORD> SSlabPC::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List())
        for (int i = 0; i < list->m_Slab.GetSize(); ++i) ids.Add(list->m_Slab.GetID(i));
    return ids;
}

// ---- handles ----

SArray<DWORD> SSlabPC::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool outline = mode == 0 || mode == 3;
    const int n = m_Frame.GetSize();
    if (kind == kPoint || kind == kAllKinds) {
        if (outline && m_nEditMode == kRectangleMode) {
            for (DWORD k = 0; k < 8; ++k) ids.Add(kRectHandle + k);
        } else if (outline && m_nEditMode == kVertexMode) {
            for (int i = 0; i < n; ++i) {
                ids.Add(MakePointID(2 * i));
                if (m_Frame.IsCircle(i) && i < m_Frame.GetLineSize()) ids.Add(MakePointID(2 * i + 1));
            }
        }
        ids.Add(kSlopePoint1);
        ids.Add(kSlopePoint2);
    }
    if (kind == kLine || kind == kAllKinds) {
        if (outline)
            for (int i = 0; i < m_Frame.GetLineSize(); ++i) ids.Add(MakeLineID(i));
        ids.Add(kSlopeLine);
    }
    if (kind == kElement || kind == kAllKinds) ids.Add(kElementHandle);
    return ids;
}

SArray<DWORD> SSlabPC::MovePointIDs() const {
    SArray<DWORD> ids;
    for (int i = 0; i < m_Frame.GetSize(); ++i) {
        ids.Add(MakePointID(2 * i));
        if (m_Frame.IsCircle(i) && i < m_Frame.GetLineSize()) ids.Add(MakePointID(2 * i + 1));
    }
    ids.Add(kSlopePoint1);
    ids.Add(kSlopePoint2);
    return ids;
}

GPoint3d SSlabPC::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    if (id == kSlopePoint1) return GetP1();
    if (id == kSlopePoint2) return GetP2();
    const GBase base = GetBase();
    GPoint2d q;
    if (id >= kRectHandle && id < kRectHandle + 8) {
        SRectangle r;
        m_Frame.GetRect(r, base);
        q = r[static_cast<int>(id - kRectHandle)];
    } else if (id < kRectHandle) {
        const int i = IDtoIndex(id) / 2;
        if (i >= m_Frame.GetSize()) return GPoint3d();
        if (id % 2 == 0)
            q = m_Frame.GetPoint(i, base);
        else if (m_Frame.IsCircle(i))
            q = m_Frame.GetPassPoint(i, base);
        else
            return GPoint3d();
    } else {
        return GPoint3d();
    }
    return GPoint3d(q.x, q.y, GetP1().z);
}

GFrame3d SSlabPC::GetLine(DWORD id) const {
    if (id == kSlopeLine) {
        GFrame3d line;
        line.SetLoop(false);
        line.Add(GetP1());
        line.Add(GetP2());
        line.SetType(1);
        return line;
    }
    if (!IsLineID(id)) return GFrame3d();
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize()) return GFrame3d();
    return m_Frame.GetLine(i, GetBase());
}

// ---- copying and mirroring ----

SMaterial& SSlabPC::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* s = dynamic_cast<const SSlabPC*>(&o)) {
        m_nEditMode = s->m_nEditMode;
        m_Frame = s->m_Frame;
        m_SlopePoint1 = s->m_SlopePoint1;
        m_SlopePoint2 = s->m_SlopePoint2;
        m_nEavesTop = s->m_nEavesTop;
        m_nEavesBottom = s->m_nEavesBottom;
        m_dThickness = s->m_dThickness;
        m_dOffset = s->m_dOffset;
        m_bMirrored = s->m_bMirrored;
    }
    return SMaterial::operator=(o);
}

void SSlabPC::Mirroring(const SMaterial&, const GPoint3d& p, const GPoint3d& q, const GVector3d& d) {
    const GVector3d n(GVector3d(p, q), d);  // unit normal of the mirror plane
    const GBase base = GetBase();
    const SRadian theta(std::atan2(n.y, n.x) * 180.0 / kGeomPi);
    m_Frame.MirrorBy(Plan(p), Plan(q), base);
    m_Angle = theta + theta - m_Angle - base.angle;
    m_SlopePoint1.MirrorBy(n, p, base);
    m_SlopePoint2.MirrorBy(n, p, base);
    m_bMirrored = !m_bMirrored;
    SetUpdate(true);
}
