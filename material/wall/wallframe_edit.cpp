// Editing the wall outline. Every edit works on global values through the
// GBase it is given and stores the result relative to the base points again;
// an edit that refuses leaves the outline unchanged.
#include <cmath>

#include "material/wall/wallframe.h"

namespace {

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

double Dot3(const GPoint3d& a, const GPoint3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// p's plan position put perpendicularly onto the line through a and b; its
// height is kept. p itself when a and b coincide.
GPoint3d OntoChord(const GPoint3d& p, const GPoint2d& a, const GPoint2d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0.0) return p;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    return GPoint3d(a.x + t * dx, a.y + t * dy, p.z);
}

// The ring in space through a, the pass point p and b, with the tests that
// keep it a proper arch over the chord: p is first put onto the chord in
// plan; the angle at p must not be acute (at most a half circle); the set-up
// must succeed; a and b must not lie on different sides of the new centre's
// height (the arc would overhang its chord).
bool FitChordArc(GCircle3d& arc, const GPoint3d& a, const GPoint3d& pass, const GPoint3d& b) {
    const GPoint3d p = OntoChord(pass, Plan(a), Plan(b));
    if (Dot3(p - a, p - b) > 0.0) return false;
    GCircle3d g = arc;
    g.pass = p;
    if (!g.Setup(a, b)) return false;
    // An end at the centre's height (a half circle standing on its chord)
    // lies on neither side.
    const double da = a.z - g.center.z, db = b.z - g.center.z;
    if ((da > kGeomPointTol && db < -kGeomPointTol) || (da < -kGeomPointTol && db > kGeomPointTol)) return false;
    arc = g;
    return true;
}

// The middle of a plan arc's part from s to e (circle space), on the arc's
// sense of rotation.
GPoint2d ArcMiddle(const GCircle2d& c, const GPoint2d& s, const GPoint2d& e) {
    const SRadian a0 = c.GetAngle(s), a1 = c.GetAngle(e);
    SRadian half;
    half.SetRadian((a1 - a0).GetRadian() / 2.0);
    GVector2d dir(a0 + half);
    if (!c.ccw) dir.Turn();
    return c.center + c.ToRatio(dir * c.radius);
}

// The middle of a ring in space from s to e: the arcs of a wall's top and
// bottom lines are at most half circles, so the middle lies on the bisector
// of the two radii.
GPoint3d ChordArcMiddle(const GCircle3d& c, const GPoint3d& s, const GPoint3d& e) {
    const GVector3d u(c.center, s), v(c.center, e);
    const GVector3d m(u.x + v.x, u.y + v.y, u.z + v.z);
    if (m.IsZero()) return GPoint3d((s.x + e.x) / 2.0, (s.y + e.y) / 2.0, (s.z + e.z) / 2.0);
    return c.center + m * c.radius;
}

// A chord arc's pass point carried over to a changed chord: its distance from
// `from` along the old chord, scaled by the change of the chord's length, laid
// from `newFrom` along the new chord, at its own height.
GPoint3d CarryPass(const GPoint3d& pass, const GPoint2d& from, const GPoint2d& to, const GPoint2d& newFrom,
                   const GPoint2d& newTo) {
    const GVector2d oldDir(from, to), newDir(newFrom, newTo);
    const double oldLen = from.GetLength(to), newLen = newFrom.GetLength(newTo);
    const double s = oldLen > 0.0 ? oldDir.GetLength(from, Plan(pass)) * newLen / oldLen : 0.0;
    const GPoint2d q = newFrom + newDir * s;
    return GPoint3d(q.x, q.y, pass.z);
}

}  // namespace

// ---- building ----

int LWallFrame::Add(const GPoint2d& p, double top, double bottom, const GBase& base) {
    return Add(p, top, bottom, base, base.GetNearestID(p + top), base.GetNearestID(p + bottom));
}

int LWallFrame::Add(const GPoint2d& p, double top, double bottom, const GBase& base, DWORD topID, DWORD bottomID) {
    localWallFrame f;
    f.point.GlobalTo(p, base, bottomID);
    f.top.GlobalTo(top, base, topID);
    f.bottom.GlobalTo(bottom, base, bottomID);
    m_Points.push_back(std::move(f));
    return GetUpperBound();
}

int LWallFrame::InsertAt(int i, GPoint2d p, double top, double bottom, const GBase& base, DWORD topID,
                         DWORD bottomID, bool snap) {
    const int n = GetSize();
    const int k = n > 0 ? (i + 1) % n : 0;
    if (snap && n > 0) {
        const localWallFrame& edge = (*this)[i];
        if (const LWallCircle* c = edge.GetCircle()) {
            const GCircle2d g = c->ToGlobal(base);
            const GPoint2d d = g.RatioTo(p - g.center);
            const double len = std::hypot(d.x, d.y);
            if (len > 0.0) p = g.center + g.ToRatio(d * (g.radius / len));
        } else {
            p = Plan(OntoChord(p + 0.0, GetPlanPoint(i, base), GetPlanPoint(k, base)));
        }
    }
    localWallFrame f;
    f.point.GlobalTo(p, base, bottomID);
    f.top.GlobalTo(top, base, topID);
    f.bottom.GlobalTo(bottom, base, bottomID);
    m_Points.insert(m_Points.begin() + k, std::move(f));
    if (n == 0) return k;
    const int j = Previous(k);
    const int after = Next(k);
    const localWallFrame& before = (*this)[j];
    if (const LWallCircle* c = before.GetCircle()) {
        (*this)[k].SetCircle(*c);
        const GCircle2d g = c->ToGlobal(base);
        const GPoint2d pj = GetPlanPoint(j, base), pk = GetPlanPoint(k, base), pa = GetPlanPoint(after, base);
        const GPoint2d m0 = ArcMiddle(g, pj, pk), m1 = ArcMiddle(g, pk, pa);
        SetPassPoint(j, m0, base);
        SetPassPoint(k, m1, base);
        return k;
    }
    for (bool upper : {true, false}) {
        const LCircle3d* arc = ChordArcOf(j, upper);
        if (!arc) continue;
        localWallFrame& f = (*this)[k];
        if (upper)
            f.SetTopCircle(*arc);
        else
            f.SetBottomCircle(*arc);
        const GCircle3d g = arc->ToGlobal(base);
        // The new point's height onto the arc (left as given where its plan
        // position lies beyond the arc's radius).
        LHeight& h = upper ? f.top : f.bottom;
        const GPoint2d pk = GetPlanPoint(k, base);
        const double d = Plan(g.center).GetLength(pk);
        const double given = h.ToGlobal(base);
        if (d <= g.radius) {
            const double rise = std::sqrt(g.radius * g.radius - d * d);
            h.GlobalTo(given - g.center.z > 0.0 ? g.center.z + rise : g.center.z - rise, base);
        }
        auto at = [&](int v) { return upper ? GetTopPoint(v, base) : GetBottomPoint(v, base); };
        const GPoint3d m0 = ChordArcMiddle(g, at(j), at(k)), m1 = ChordArcMiddle(g, at(k), at(after));
        SetChordPass(j, m0, base, upper);
        SetChordPass(k, m1, base, upper);
    }
    return k;
}

int LWallFrame::InsertAt(int i, const GPoint2d& p, double top, double bottom, const GBase& base, bool snap) {
    return InsertAt(i, p, top, bottom, base, base.GetNearestID(p + top), base.GetNearestID(p + bottom), snap);
}

int LWallFrame::InsertAt(int i, const GPoint2d& p, const GBase& base, DWORD topID, DWORD bottomID, bool snap) {
    double top = 0.0, bottom = 0.0;
    if (GetSize() > 0) {
        top = (GetTopPoint(i, base).z + GetTopPoint(Next(i), base).z) / 2.0;
        bottom = (GetBottomPoint(i, base).z + GetBottomPoint(Next(i), base).z) / 2.0;
    }
    return InsertAt(i, p, top, bottom, base, topID, bottomID, snap);
}

int LWallFrame::InsertAt(int i, const GPoint2d& p, const GBase& base, bool snap) {
    double top = 0.0, bottom = 0.0;
    if (GetSize() > 0) {
        top = (GetTopPoint(i, base).z + GetTopPoint(Next(i), base).z) / 2.0;
        bottom = (GetBottomPoint(i, base).z + GetBottomPoint(Next(i), base).z) / 2.0;
    }
    return InsertAt(i, p, top, bottom, base, snap);
}

int LWallFrame::InsertPointAt(int i, const GPoint2d& p, const GBase& base, bool snap) {
    double top = 0.0, bottom = 0.0;
    if (GetSize() > 0) {
        const int k = Next(i);
        const GPoint2d a = GetPlanPoint(i, base), b = GetPlanPoint(k, base);
        top = GetHeightAtPoint(a, b, GetTopPoint(i, base).z, GetTopPoint(k, base).z, p);
        bottom = GetHeightAtPoint(a, b, GetBottomPoint(i, base).z, GetBottomPoint(k, base).z, p);
    }
    return InsertAt(i, p, top, bottom, base, snap);
}

void LWallFrame::RemoveAt(int i) {
    if (GetSize() <= 2) return;
    localWallFrame& before = (*this)[Previous(i)];
    if (before.IsCircle()) {
        before.RemoveCircle();
    } else {
        before.RemoveTopCircle();
        before.RemoveBottomCircle();
    }
    m_Points.erase(m_Points.begin() + i);
}

// ---- arcs ----

bool LWallFrame::InsertCircle(int i, const GPoint2d& pass, double top, double bottom, const GBase& base, DWORD topID,
                              DWORD bottomID) {
    LWallCircle* c = (*this)[i].InsertCircle();
    c->type = m_nType;
    c->axis = WallArcAxis(m_Angle);
    c->pass.GlobalTo(pass, base, bottomID);
    c->center.id = bottomID;
    c->top.GlobalTo(top, base, topID);
    c->bottom.GlobalTo(bottom, base, bottomID);
    return SetPassPoint(i, pass, base);
}

bool LWallFrame::InsertCircle(int i, const GPoint2d& pass, double top, double bottom, const GBase& base) {
    return InsertCircle(i, pass, top, bottom, base, base.GetNearestID(pass + top), base.GetNearestID(pass + bottom));
}

bool LWallFrame::InsertCircle(int i, const GPoint2d& pass, const GBase& base) {
    const int k = Next(i);
    return InsertCircle(i, pass, (GetTopPoint(i, base).z + GetTopPoint(k, base).z) / 2.0,
                        (GetBottomPoint(i, base).z + GetBottomPoint(k, base).z) / 2.0, base);
}

bool LWallFrame::InsertCircle(int i, const GPoint2d& pass, const GBase& base, DWORD topID, DWORD bottomID) {
    const int k = Next(i);
    return InsertCircle(i, pass, (GetTopPoint(i, base).z + GetTopPoint(k, base).z) / 2.0,
                        (GetBottomPoint(i, base).z + GetBottomPoint(k, base).z) / 2.0, base, topID, bottomID);
}

bool LWallFrame::InsertChordCircle(int i, const GPoint3d& pass, const GBase& base, DWORD id, bool top) {
    const GPoint3d p = OntoChord(pass, GetPlanPoint(i, base), GetPlanPoint(Next(i), base));
    LCircle3d* c = top ? (*this)[i].InsertTopCircle() : (*this)[i].InsertBottomCircle();
    c->pass.id = id;
    c->center.id = id;
    return SetChordPass(i, p, base, top);
}

bool LWallFrame::InsertTopCircle(int i, const GPoint3d& pass, const GBase& base, DWORD id) {
    return InsertChordCircle(i, pass, base, id, true);
}

bool LWallFrame::InsertTopCircle(int i, const GPoint3d& pass, const GBase& base) {
    return InsertChordCircle(i, pass, base, base.GetNearestID(pass), true);
}

bool LWallFrame::InsertBottomCircle(int i, const GPoint3d& pass, const GBase& base, DWORD id) {
    return InsertChordCircle(i, pass, base, id, false);
}

bool LWallFrame::InsertBottomCircle(int i, const GPoint3d& pass, const GBase& base) {
    return InsertChordCircle(i, pass, base, base.GetNearestID(pass), false);
}

LCircle3d* LWallFrame::ChordArcOf(int i, bool top) const {
    return top ? (*this)[i].GetTopCircle() : (*this)[i].GetBottomCircle();
}

GCircle3d LWallFrame::ChordArc(int i, const GBase& base, bool top) const { return ChordArcOf(i, top)->ToGlobal(base); }

// ---- moving points ----

bool LWallFrame::SetPoint(int i, const GPoint2d& p, const GBase& base) {
    const int n = GetSize();
    if (n == 0) return false;
    const int j = Previous(i), k = Next(i);
    const GPoint2d old = GetPlanPoint(i, base), pj = GetPlanPoint(j, base), pk = GetPlanPoint(k, base);
    if (p == pj || p == pk) return false;

    // The arcs of the edge ending at i (edge j) and of the edge starting there.
    struct Refit {
        std::unique_ptr<GCircle2d> plan;
        std::unique_ptr<GCircle3d> chord[2];  // top, bottom
    } ends[2];
    for (int e = 0; e < 2; ++e) {
        const int edge = e == 0 ? j : i;
        const localWallFrame& f = (*this)[edge];
        const GPoint2d from = e == 0 ? pj : p, to = e == 0 ? p : pk;
        if (const LWallCircle* c = f.GetCircle()) {
            GCircle2d g = c->ToGlobal(base);
            if (p == g.pass) return false;
            if (!g.Setup(from, to)) return false;
            ends[e].plan = std::make_unique<GCircle2d>(g);
            continue;
        }
        for (int s = 0; s < 2; ++s) {
            const bool top = s == 0;
            if (!ChordArcOf(edge, top)) continue;
            GCircle3d g = ChordArc(edge, base, top);
            const double hFrom = e == 0 ? (top ? GetTopPoint(j, base).z : GetBottomPoint(j, base).z)
                                        : (top ? GetTopPoint(i, base).z : GetBottomPoint(i, base).z);
            const double hTo = e == 0 ? (top ? GetTopPoint(i, base).z : GetBottomPoint(i, base).z)
                                      : (top ? GetTopPoint(k, base).z : GetBottomPoint(k, base).z);
            const GPoint3d pass = e == 0 ? CarryPass(g.pass, pj, old, pj, p) : CarryPass(g.pass, old, pk, p, pk);
            if (!FitChordArc(g, from + hFrom, pass, to + hTo)) return false;
            ends[e].chord[s] = std::make_unique<GCircle3d>(g);
        }
    }
    (*this)[i].point.GlobalTo(p, base);
    for (int e = 0; e < 2; ++e) {
        localWallFrame& f = (*this)[e == 0 ? j : i];
        if (ends[e].plan) f.GetCircle()->GlobalTo(*ends[e].plan, base);
        if (ends[e].chord[0]) f.GetTopCircle()->GlobalTo(*ends[e].chord[0], base);
        if (ends[e].chord[1]) f.GetBottomCircle()->GlobalTo(*ends[e].chord[1], base);
    }
    return true;
}

bool LWallFrame::SetPoint(int i, const GPoint2d& p, const GBase& base, DWORD id) {
    localWallFrame& f = (*this)[i];
    f.point.SetBaseID(id, base);
    f.bottom.SetBaseID(id, base);
    return SetPoint(i, p, base);
}

bool LWallFrame::SetEndPoint(int i, const GPoint3d& p, const GBase& base, bool top) {
    localWallFrame& f = (*this)[i];
    if (top ? p.z < f.bottom.ToGlobal(base) - 0.0001 : p.z > f.top.ToGlobal(base) + 0.0001) return false;
    LHeight& h = top ? f.top : f.bottom;
    const LHeight old = h;
    h.GlobalTo(p.z, base);
    if (SetPoint(i, Plan(p), base)) return true;
    h = old;
    return false;
}

bool LWallFrame::SetTopPoint(int i, const GPoint3d& p, const GBase& base) { return SetEndPoint(i, p, base, true); }

bool LWallFrame::SetTopPoint(int i, const GPoint3d& p, const GBase& base, DWORD id) {
    (*this)[i].top.SetBaseID(id, base);
    return SetEndPoint(i, p, base, true);
}

bool LWallFrame::SetBottomPoint(int i, const GPoint3d& p, const GBase& base) { return SetEndPoint(i, p, base, false); }

bool LWallFrame::SetBottomPoint(int i, const GPoint3d& p, const GBase& base, DWORD id) {
    localWallFrame& f = (*this)[i];
    f.point.SetBaseID(id, base);
    f.bottom.SetBaseID(id, base);
    return SetEndPoint(i, p, base, false);
}

// ---- moving pass points ----

bool LWallFrame::SetPassPoint(int i, const GPoint2d& pass, const GBase& base) {
    LWallCircle* c = (*this)[i].GetCircle();
    if (!c) return false;
    const GPoint2d a = GetPlanPoint(i, base), b = GetPlanPoint(Next(i), base);
    if (pass == a || pass == b) return false;
    GCircle2d g = c->ToGlobal(base);
    g.pass = pass;
    if (!g.Setup(a, b)) return false;
    c->GlobalTo(g, base);
    return true;
}

bool LWallFrame::SetPassPoint(int i, const GPoint2d& pass, const GBase& base, DWORD id) {
    if (LWallCircle* c = (*this)[i].GetCircle()) {
        c->pass.SetBaseID(id, base);
        c->bottom.SetBaseID(id, base);
    }
    return SetPassPoint(i, pass, base);
}

bool LWallFrame::SetPlanPass(int i, const GPoint3d& pass, const GBase& base, bool top) {
    LWallCircle* c = (*this)[i].GetCircle();
    if (top ? pass.z < c->bottom.ToGlobal(base) - 0.0001 : pass.z > c->top.ToGlobal(base) + 0.0001) return false;
    if (!SetPassPoint(i, Plan(pass), base)) return false;
    (top ? c->top : c->bottom).GlobalTo(pass.z, base);
    return true;
}

bool LWallFrame::SetChordPass(int i, const GPoint3d& pass, const GBase& base, bool top) {
    LCircle3d* c = ChordArcOf(i, top);
    if (!c) return false;
    const int k = Next(i);
    const GPoint3d a = top ? GetTopPoint(i, base) : GetBottomPoint(i, base);
    const GPoint3d b = top ? GetTopPoint(k, base) : GetBottomPoint(k, base);
    GCircle3d g = c->ToGlobal(base);
    if (!FitChordArc(g, a, pass, b)) return false;
    c->GlobalTo(g, base);
    return true;
}

bool LWallFrame::SetTopPass(int i, const GPoint3d& pass, const GBase& base) {
    if ((*this)[i].IsCircle()) return SetPlanPass(i, pass, base, true);
    return SetChordPass(i, pass, base, true);
}

bool LWallFrame::SetTopPass(int i, const GPoint3d& pass, const GBase& base, DWORD id) {
    localWallFrame& f = (*this)[i];
    if (LWallCircle* c = f.GetCircle()) {
        c->top.SetBaseID(id, base);
    } else if (LCircle3d* t = f.GetTopCircle()) {
        t->pass.SetBaseID(id, base);
        t->center.SetBaseID(id, base);
    }
    return SetTopPass(i, pass, base);
}

bool LWallFrame::SetBottomPass(int i, const GPoint3d& pass, const GBase& base) {
    if ((*this)[i].IsCircle()) return SetPlanPass(i, pass, base, false);
    return SetChordPass(i, pass, base, false);
}

bool LWallFrame::SetBottomPass(int i, const GPoint3d& pass, const GBase& base, DWORD id) {
    localWallFrame& f = (*this)[i];
    if (LWallCircle* c = f.GetCircle()) {
        c->bottom.SetBaseID(id, base);
    } else if (LCircle3d* t = f.GetBottomCircle()) {
        t->pass.SetBaseID(id, base);
        t->center.SetBaseID(id, base);
    }
    return SetBottomPass(i, pass, base);
}

// ---- radius and ratio ----

bool LWallFrame::SetRadius(int i, double r, const GBase& base) {
    LWallCircle* c = (*this)[i].GetCircle();
    if (r < 0.0 || !c) return false;
    GCircle2d g = c->ToGlobal(base);
    g.Setup(r, GetPlanPoint(i, base), GetPlanPoint(Next(i), base));
    c->GlobalTo(g, base);
    return true;
}

bool LWallFrame::SetRatio(int i, double ratio, const GBase& base) {
    LWallCircle* c = (*this)[i].GetCircle();
    if (ratio < 0.0001 || !c) return false;
    GCircle2d g = c->ToGlobal(base);
    g.ratio = ratio;
    g.Setup(GetPlanPoint(i, base), GetPlanPoint(Next(i), base));
    c->GlobalTo(g, base);
    return true;
}

bool LWallFrame::SetTopRadius(int i, double r, const GBase& base) {
    LCircle3d* c = ChordArcOf(i, true);
    if (r < 0.0 || !c) return false;
    GCircle3d g = c->ToGlobal(base);
    g.Setup(r, GetTopPoint(i, base), GetTopPoint(Next(i), base));
    c->GlobalTo(g, base);
    return true;
}

bool LWallFrame::SetBottomRadius(int i, double r, const GBase& base) {
    LCircle3d* c = ChordArcOf(i, false);
    if (r < 0.0 || !c) return false;
    GCircle3d g = c->ToGlobal(base);
    g.Setup(r, GetBottomPoint(i, base), GetBottomPoint(Next(i), base));
    c->GlobalTo(g, base);
    return true;
}

// ---- whole outline ----

bool LWallFrame::IsEnabled(const GBase& base) const {
    std::vector<GPoint2d> met;
    auto known = [&](const GPoint2d& p) {
        for (const auto& q : met)
            if (q == p) return true;
        return false;
    };
    for (int i = 0; i < GetSize(); ++i) {
        const localWallFrame& f = (*this)[i];
        const GPoint2d p = GetPlanPoint(i, base);
        if (known(p)) return false;
        if (f.bottom.ToGlobal(base) > f.top.ToGlobal(base)) return false;
        met.push_back(p);
        const int k = Next(i);
        if (const LWallCircle* c = f.GetCircle()) {
            const GPoint2d pass = c->pass.ToGlobal(base);
            if (known(pass)) return false;
            if (c->bottom.ToGlobal(base) > c->top.ToGlobal(base)) return false;
            met.push_back(pass);
            continue;
        }
        for (bool top : {true, false}) {
            if (!ChordArcOf(i, top)) continue;
            GCircle3d g = ChordArc(i, base, top);
            const GPoint3d a = top ? GetTopPoint(i, base) : GetBottomPoint(i, base);
            const GPoint3d b = top ? GetTopPoint(k, base) : GetBottomPoint(k, base);
            if (!FitChordArc(g, a, g.pass, b)) return false;
        }
    }
    return true;
}

void LWallFrame::ChangeBase(const GBase& from, const GBase& to) {
    m_Angle += from.angle - to.angle;
    const GVector2d axis = WallArcAxis(m_Angle);
    for (auto& f : m_Points) {
        const GPoint2d p = f.point.ToGlobal(from);
        const double top = f.top.ToGlobal(from), bottom = f.bottom.ToGlobal(from);
        const DWORD idBottom = to.GetNearestID(p + bottom), idTop = to.GetNearestID(p + top);
        f.point.GlobalTo(p, to, idBottom);
        f.bottom.GlobalTo(bottom, to, idBottom);
        f.top.GlobalTo(top, to, idTop);
        if (LWallCircle* c = f.GetCircle()) {
            const GCircle2d g = c->ToGlobal(from);
            const double ct = c->top.ToGlobal(from), cb = c->bottom.ToGlobal(from);
            const DWORD cBottom = to.GetNearestID(g.pass + cb), cTop = to.GetNearestID(g.pass + ct);
            c->pass.id = cBottom;
            c->center.id = cBottom;
            c->GlobalTo(g, to);
            c->axis = axis;
            c->bottom.GlobalTo(cb, to, cBottom);
            c->top.GlobalTo(ct, to, cTop);
        }
        if (LCircle3d* c = f.GetTopCircle()) c->ChangeBase(from, to);
        if (LCircle3d* c = f.GetBottomCircle()) c->ChangeBase(from, to);
    }
}

void LWallFrame::ChangeAngle(const SRadian& a) {
    m_Angle = a;
    const GVector2d axis = WallArcAxis(a);
    for (auto& f : m_Points)
        if (LWallCircle* c = f.GetCircle()) c->axis = axis;
}

namespace {
// Applies a plan map to every stored plan position and arc point of a point.
template <class Map>
void MapPoints(localWallFrame& f, const GBase& base, Map&& map) {
    auto plan = [&](LPoint2d& l) { l.GlobalTo(Plan(map(GPoint3d(l.ToGlobal(base)))), base); };
    auto space = [&](LPoint3d& l) { l.GlobalTo(map(l.ToGlobal(base)), base); };
    plan(f.point);
    if (LWallCircle* c = f.GetCircle()) {
        plan(c->pass);
        plan(c->center);
    }
    for (LCircle3d* c : {f.GetTopCircle(), f.GetBottomCircle()}) {
        if (!c) continue;
        space(c->pass);
        space(c->center);
    }
}
}  // namespace

void LWallFrame::SetAngle(const SRadian& a, const GPoint2d& centre, const GBase& base) {
    const SRadian turn = a - (m_Angle + base.angle);
    m_Angle = a - base.angle;
    const GVector2d axis = WallArcAxis(m_Angle);
    const GPoint3d c(centre);
    for (auto& f : m_Points) {
        MapPoints(f, base, [&](const GPoint3d& p) { return turn.Rotate(p, c); });
        if (LWallCircle* arc = f.GetCircle()) arc->axis = axis;
    }
}

void LWallFrame::MirrorBy(const GVector3d& n, const GPoint3d& point, const GBase& base) {
    auto mirror = [&](const GPoint3d& p) {
        const double k = 2.0 * n.GetLength(point, p);
        return GPoint3d(p.x - k * n.x, p.y - k * n.y, p.z - k * n.z);
    };
    for (auto& f : m_Points) {
        MapPoints(f, base, mirror);
        if (LWallCircle* c = f.GetCircle()) c->ccw = !c->ccw;
    }
}

void LWallFrame::MoveBy(const GPoint3d& d, const GBase& base) {
    auto raise = [&](LHeight& h) { h.GlobalTo(h.ToGlobal(base) + d.z, base); };
    for (auto& f : m_Points) {
        MapPoints(f, base, [&](const GPoint3d& p) { return p + d; });
        raise(f.top);
        raise(f.bottom);
        if (LWallCircle* c = f.GetCircle()) {
            raise(c->top);
            raise(c->bottom);
        }
    }
}

void LWallFrame::Update(const GBase& base) {
    for (int i = 0; i < GetSize(); ++i) {
        localWallFrame& f = (*this)[i];
        const int k = Next(i);
        if (LWallCircle* c = f.GetCircle()) {
            GCircle2d g = c->ToGlobal(base);
            if (g.Setup(GetPlanPoint(i, base), GetPlanPoint(k, base))) c->GlobalTo(g, base);
            continue;
        }
        for (bool top : {true, false}) {
            LCircle3d* c = ChordArcOf(i, top);
            if (!c) continue;
            GCircle3d g = c->ToGlobal(base);
            const GPoint3d a = top ? GetTopPoint(i, base) : GetBottomPoint(i, base);
            const GPoint3d b = top ? GetTopPoint(k, base) : GetBottomPoint(k, base);
            if (g.Setup(a, b)) c->GlobalTo(g, base);
        }
    }
}
