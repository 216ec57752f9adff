// The bearing wall: creation, heights, vertices and arcs on both outlines,
// the closed flag, turning, parents, selection and moves, and the handrail
// heights edited as texts.
#include <algorithm>
#include <cmath>
#include <limits>

#include "material/kit/pickids.h"
#include "material/kit/texteditor.h"
#include "material/lists/list.h"
#include "material/wall/bearingwall.h"
#include "morv/calc.h"

namespace {

constexpr double kTol = 0.0001;
constexpr int kTopIndex = static_cast<int>(SBearingWall::kTopHandle);
constexpr int kSideIndex = static_cast<int>(SBearingWall::kSideHandle);

double PlanDistance2(const GPoint3d& a, const GPoint3d& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

bool Same(const GPoint3d& a, const GPoint3d& b) {
    return std::fabs(a.x - b.x) <= kTol && std::fabs(a.y - b.y) <= kTol && std::fabs(a.z - b.z) <= kTol;
}

}  // namespace

GPoints3d SBearingWall::Tessellate(const LFrame3d& f, const GBase& base) {
    GPoints3d pts = f.ToGlobal(base).Transform();
    if (f.IsLoop() && pts.GetSize() > 1 && !(pts[pts.GetSize() - 1] == pts[0])) pts.Add(pts[0]);
    return pts;
}

// ---- creation ----

DWORD SBearingWall::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    const GVector2d d(a, false);
    const SList* list = List();
    const double foot = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
    const GPoint3d end(p.x + 6000.0 * d.x, p.y + 6000.0 * d.y, p.z);
    for (LFrame3d* f : {&m_Bottom, &m_Top}) {
        f->RemoveAll();
        f->SetAngle(a, p, base);
    }
    m_dHeight = p.z - foot;
    m_Bottom.Add(GPoint3d(p.x, p.y, foot), base, 0);
    m_Bottom.Add(GPoint3d(end.x, end.y, foot), base, 0);
    m_Top.Add(p, base, 0);
    m_Top.Add(end, base, 0);
    SetLid(false);
    SetBottom(true);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    SetUpdate(true);
    return 2;
}

bool SBearingWall::NewDirect(const GFrame3d& frame, const SArray<double>& heights, int basePosition,
                             double extraLeft, double extraRight) {
    int edges = 0;
    if (!CheckDirect(frame, heights, basePosition, extraLeft, extraRight, edges)) return false;
    m_Bottom.GlobalTo(frame, GetBase());
    if (HasHandrail()) {
        m_Handrail.RemoveAll();
        for (int i = 0; i < edges; ++i) m_Handrail.Add(heights[i]);
    }
    FinishDirect();
    return true;
}

// ---- heights ----

void SBearingWall::UpdateHeights() {
    const GBase base = GetBase();
    const int n = std::min(m_Bottom.GetSize(), m_Top.GetSize());
    m_Handrail.RemoveAll();
    if (n == 0) return;
    auto rise = [&](int i) { return m_Top.GetPoint(i, base).z - m_Bottom.GetPoint(i, base).z; };
    if (HasHandrail()) {
        m_dHeight = rise(0);
        for (int i = 0; i + 1 < n; ++i) {
            const double h = rise(i);
            m_Handrail.Add(h);
            m_dHeight = std::max(m_dHeight, h);
        }
        if (IsLoop() && m_Handrail.GetSize() > 0) m_Handrail.Add(m_Handrail[m_Handrail.GetSize() - 1]);
        return;
    }
    m_dHeight = rise(0);
    for (int i = 1; i < n; ++i) m_dHeight = std::max(m_dHeight, rise(i));
}

double SBearingWall::TessellatedHeight() const {
    const GBase base = GetBase();
    const GPoints3d bottom = Tessellate(m_Bottom, base), top = Tessellate(m_Top, base);
    const INT_PTR n = std::min(bottom.GetSize(), top.GetSize());
    if (n == 0) return m_dHeight;
    double h = top[0].z - bottom[0].z;
    for (INT_PTR i = 1; i < n; ++i) h = std::max(h, top[i].z - bottom[i].z);
    return h;
}

bool SBearingWall::SetTopHeight(double h) {
    const GBase base = GetBase();
    const GPoint3d d(0.0, 0.0, h - GetTopHeight());
    m_Bottom.MoveBy(d, base);
    m_Top.MoveBy(d, base);
    SetUpdate(true);
    return true;
}

// ---- vertices ----

bool SBearingWall::IntersectZPlanePerpABC(const GPoint3d& a, const GPoint3d& b, const GPoint3d& c, GPoint3d& out,
                                          double tol) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (nx * nx + ny * ny + nz * nz < tol * tol) return false;
    const double mx = ny, my = -nx;  // normal of the vertical plane holding the normal
    const double dx = c.x - b.x, dy = c.y - b.y, dz = c.z - b.z;
    const double den = dx * mx + dy * my;
    if (std::fabs(den) < tol) return false;
    const double s = -(mx * ux + my * uy) / den;
    if (s < -tol || s > 1.0 + tol) return false;
    out = GPoint3d(b.x + s * dx, b.y + s * dy, b.z + s * dz);
    return true;
}

GPoint3d SBearingWall::Across(const GPoints3d& other, const GPoint3d& a, const GPoint3d& p) {
    GPoint3d best = a;
    bool found = false;
    for (INT_PTR k = 0; k + 1 < other.GetSize(); ++k) {
        GPoint3d hit;
        if (!IntersectZPlanePerpABC(a, other[k], other[k + 1], hit, 0.000001)) continue;
        if (!found || PlanDistance2(hit, p) < PlanDistance2(best, p)) best = hit;
        found = true;
    }
    return best;
}

bool SBearingWall::AddPoint(DWORD id, const GPoint3d& p) {
    const int index = IDtoIndex(id);
    const bool onTop = index >= kTopIndex;
    const int i = onTop ? index - kTopIndex : index;
    if (i >= GetEdgeCount() || i >= m_Top.GetLineSize()) return false;
    if (!SWall::AddPoint(static_cast<int>(id))) return false;
    const GBase base = GetBase();
    const int n = m_Bottom.GetSize();
    // The new edge after the new vertex takes the height of the edge it splits.
    if (HasHandrail() && i < m_Handrail.GetSize()) {
        const double h = m_Handrail[i];
        m_Handrail.InsertAt(std::min<INT_PTR>((i + 1) % n, m_Handrail.GetSize()), h);
    }
    LFrame3d& own = onTop ? m_Top : m_Bottom;
    LFrame3d& other = onTop ? m_Bottom : m_Top;
    const GPoints3d across = Tessellate(other, base);
    const int k = own.InsertAt(i, p, base, true);
    const GPoint3d a = own.GetPoint(k, base);
    GPoint3d q = Across(across, a, p);
    if (Same(q, a)) q = GPoint3d(p.x, p.y, onTop ? p.z - m_dHeight : p.z + m_dHeight);
    other.InsertAt(i, q, base, false);  // q lies on the other outline already
    m_dwFixPointID = (onTop ? SBearingWall::kTopHandle : 0u) + 2u * static_cast<DWORD>(k);
    SetUpdate(true);
    AdjustOpening();
    return true;
}

bool SBearingWall::RemovePoint(DWORD id, const GPoint3d&) {
    int i = IDtoIndex(id);
    if (i >= kSideIndex) return false;
    if (i >= kTopIndex) i -= kTopIndex;
    const int n = m_Bottom.GetSize();
    if (i % 2 != 0 || n < 3) return false;
    const int v = i / 2;
    if (v >= n) return false;
    if (m_dwFixPointID != id) SetOriginPoint(GetPoint(id));
    if (!SWall::RemovePoint(v, GetEdgeCount())) return false;
    if (HasHandrail() && m_Handrail.GetSize() > 0)
        m_Handrail.RemoveAt(std::min<INT_PTR>(v, m_Handrail.GetSize() - 1));
    m_Bottom.TFrame::RemoveAt(v);
    if (v < m_Top.GetSize()) m_Top.TFrame::RemoveAt(v);
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

// ---- arcs ----

bool SBearingWall::SetCurve(DWORD id, const GPoint3d& p) {
    const int index = IDtoIndex(id);
    const bool onTop = index >= kTopIndex;
    const int j = onTop ? index - kTopIndex : index;
    if (j >= GetEdgeCount() || j >= m_Top.GetLineSize()) return false;
    const DWORD offset = onTop ? SBearingWall::kTopHandle : 0u;
    const DWORD pass = offset + 2u * static_cast<DWORD>(j) + 1u;
    LFrame3d& own = onTop ? m_Top : m_Bottom;
    LFrame3d& other = onTop ? m_Bottom : m_Top;
    if (own.IsCircle(j)) {
        if (m_dwFixPointID % 2 == 0) SetOriginPoint(GetPoint(pass));
        m_Bottom.RemoveCircle(j);
        m_Top.RemoveCircle(j);
        m_dwFixPointID = 0;
        SetUpdate(true);
        return true;
    }
    if (!SWall::SetCurve(j)) return false;
    // A vertex put in at p for a moment tells the wall's rise there.
    if (!AddPoint(id, p)) return false;
    const int k = (IDtoIndex(m_dwFixPointID) - static_cast<int>(offset)) / 2;
    const GBase base = GetBase();
    const double dz = m_Top.GetPoint(k, base).z - m_Bottom.GetPoint(k, base).z;
    RemovePoint(m_dwFixPointID, p);
    own.InsertCircle(j, p, base);
    const GPoint3d at = GetPoint(pass);
    other.InsertCircle(j, GPoint3d(at.x, at.y, onTop ? at.z - dz : at.z + dz), base, 1);
    m_dwFixPointID = pass;
    SetUpdate(true);
    return true;
}

bool SBearingWall::SetRadius(DWORD id, double r) {
    int j = IDtoIndex(id);
    if (j >= kTopIndex) j -= kTopIndex;
    if (j >= GetEdgeCount() || !m_Bottom.IsCircle(j)) return false;
    const GBase base = GetBase();
    m_Bottom.SetRadius(j, r, base);
    if (j < m_Top.GetLineSize() && m_Top.IsCircle(j)) m_Top.SetRadius(j, r, base);
    SetUpdate(true);
    return true;
}

void SBearingWall::SetLoop(bool closed) {
    if (closed == m_Bottom.IsLoop()) return;
    const int n = m_Bottom.GetSize();
    if (!closed) {
        if (HasHandrail() && m_Handrail.GetSize() > 0) m_Handrail.RemoveAt(m_Handrail.GetSize() - 1);
        if (n > 0 && m_Bottom.IsCircle(n - 1)) {
            m_Bottom.RemoveCircle(n - 1);
            if (n - 1 < m_Top.GetSize()) m_Top.RemoveCircle(n - 1);
        }
        if (n > 0 && m_dwFixPointID % 2 == 1 && m_dwFixPointID / 2 == static_cast<DWORD>(n - 1)) m_dwFixPointID = 0;
    } else if (HasHandrail() && m_Handrail.GetSize() > 0) {
        m_Handrail.Add(m_Handrail[m_Handrail.GetSize() - 1]);
    }
    m_Bottom.SetLoop(closed);
    m_Top.SetLoop(closed);
    SetUpdate(true);
}

// ---- turning and parents ----

bool SBearingWall::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    const GBase base = GetBase();
    m_Angle = angle - base.angle;
    m_Bottom.SetAngle(angle, centre, base);
    m_Top.SetAngle(angle, centre, base);
    SetUpdate(true);
    RotateOpenings();
    return true;
}

bool SBearingWall::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    GBase from, to;
    if (!ChangeParent(oldParent, newParent, from, to)) return false;
    m_Bottom.ChangeBase(from, to);
    m_Top.ChangeBase(from, to);
    SetUpdate(true);
    return true;
}

bool SBearingWall::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    const int index = IDtoIndex(pointID);
    if (index < kSideIndex) {
        LFrame3d& f = index >= kTopIndex ? m_Top : m_Bottom;
        const int i = index >= kTopIndex ? index - kTopIndex : index;
        const int v = i / 2;
        const GBase base = GetBase();
        if (i % 2 == 0 && v < f.GetSize())
            f.SetPointBaseID(v, parentPointID, base);
        else if (i % 2 == 1 && v < f.GetLineSize() && f.IsCircle(v))
            f.SetPassPointBaseID(v, parentPointID, base);
    }
    SetUpdate(true);
    return true;
}

bool SBearingWall::IsEnabledUpdateParent(const GBase& base) const { return IsOutlineUsable(m_Bottom, base); }

void SBearingWall::PostUpdateParent(const GBase& base) {
    m_Bottom.Update(base);
    m_Top.Update(base);
}

// ---- selection and moves ----

DWORD SBearingWall::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const int index = IDtoIndex(id);
    const int n = m_Bottom.GetSize();
    if (index >= kSideIndex) {
        const int k = index - kSideIndex;
        if (k <= 5 && n > 0) {
            const int end = k < 3 ? 0 : n - 1;
            const GBase base = GetBase();
            const GPoint3d side = GetPoint(id);
            const GPoint3d v = m_Bottom.GetPoint(end, base);
            const GPoint3d d(side.x - v.x, side.y - v.y, 0.0);
            m_Bottom.MoveBy(d, base);
            m_Top.MoveBy(d, base);
            m_nBasePosition = k % 3;
            id = MakePointID(2 * end);
            SetUpdate(true);
        }
    } else if (flag && index % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    return FixAndAdjust(id);
}

DWORD SBearingWall::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kit::kElementHandle;
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SBearingWall::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IDtoIndex(id);
    if (index >= kSideIndex) return id;
    const bool onTop = index >= kTopIndex;
    const int i = onTop ? index - kTopIndex : index;
    const int v = i / 2;
    const bool pass = i % 2 == 1;
    const int n = std::min(m_Bottom.GetSize(), m_Top.GetSize());
    if (v >= n) return id;
    if (pass && !(v < GetEdgeCount() && m_Bottom.IsCircle(v) && m_Top.IsCircle(v))) return id;
    const GBase base = GetBase();
    auto set = [&](LFrame3d& f, const GPoint3d& q) {
        if (pass)
            f.SetPassPoint(v, q, base);
        else
            f.SetPoint(v, q, base);
    };
    const DWORD bottomID = static_cast<DWORD>(i);
    const DWORD topID = SBearingWall::kTopHandle + static_cast<DWORD>(i);
    if (!onTop) {
        GPoint3d q = GetPoint(topID);
        if (HasHandrail()) {
            q.z += p.z - GetPoint(bottomID).z;
            set(m_Top, q);
        }
        set(m_Bottom, GPoint3d(p.x, p.y, std::min(q.z, p.z)));
        set(m_Top, GPoint3d(p.x, p.y, GetPoint(topID).z));
        if (!HasHandrail()) m_dHeight = TessellatedHeight();
    } else {
        const GPoint3d r = GetPoint(bottomID);
        const GPoint3d t = GetPoint(topID);
        set(m_Top, GPoint3d(t.x, t.y, std::max(r.z, p.z)));
        m_dHeight = TessellatedHeight();
    }
    SetUpdate(true);
    return id;
}

void SBearingWall::MoveMaterial(const GPoint3d& d) {
    const GBase base = GetBase();
    m_Bottom.MoveBy(d, base);
    m_Top.MoveBy(d, base);
    SetUpdate(true);
}

DWORD SBearingWall::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    MoveMaterial(p - GetPoint(m_dwFixPointID));
    return id;
}

// ---- handrail heights as texts ----

void SBearingWall::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SBearingWall::SetText(DWORD id, const CStringW& text) {
    const int i = IDtoIndex(id);
    double value = 0.0;
    SCalculater calc{CString(text)};
    if (HasHandrail() && calc.Answer(value) && i < 0x800000 && i < m_Handrail.GetSize() && value > kTol &&
        i < std::min(m_Bottom.GetSize(), m_Top.GetSize())) {
        m_Handrail[i] = value;
        const GPoint3d foot = GetBottomPoint(i);
        MovePoint(SBearingWall::kTopHandle + 2u * static_cast<DWORD>(i), GPoint3d(foot.x, foot.y, foot.z + value),
                  false);
        m_dHeight = *std::max_element(m_Handrail.begin(), m_Handrail.end());
    }
    SetUpdate(true);
    return true;
}
