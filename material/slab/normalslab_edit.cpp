// The ordinary slab: creation, handle moves and selection, vertices and
// arcs, rotation, parents and bases, mirroring and the plan drawing.
#include <cmath>

#include "material/element/materials.h"
#include "material/kit/parentbase.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/slab/normalslab.h"
#include "material/slab/outlineedit.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "object/angle.h"
#include "platform/gfx/dc.h"

namespace {
constexpr double kTol = 0.0001;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

bool SamePlan(const GPoint3d& a, const GPoint3d& b) {
    return std::fabs(a.x - b.x) <= kTol && std::fabs(a.y - b.y) <= kTol;
}

bool IsFoundationFloor(const SMaterial& m) {
    const SList* list = m.List();
    return list && list->m_Floor.GetType(m.GetFloorID()) == 2;
}
}  // namespace

// ---- creation ----

DWORD SNormalSlab::New(const GPoint3d& p) {
    SSlab::New(p);
    m_nSlopeType = 0;
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    const GVector2d u(a, false), v(a, true);
    const GPoint2d o = Plan(p);
    GPoints2d pts;
    pts.Add(o);
    pts.Add(o + u * 6000.0);
    pts.Add(o + u * 6000.0 + v * 6000.0);
    pts.Add(o + v * 6000.0);
    m_Frame.Setup(pts, a, true, base);
    SetSlopePoints(o + u * 3000.0 + v * 3000.0 + p.z, o + u * 3000.0 + v * 2000.0 + p.z);
    m_nEditMode = kRectangleMode;
    m_dwFixPointID = kRectHandle + 3;
    SetUpdate(true);
    return m_dwFixPointID;
}

DWORD SNormalSlab::New(const GPoint3d& q1, const GPoint3d& q2, const GPoint3d& q3, const GPoint3d& q4) {
    SSlab::New(q1);
    m_nSlopeType = 0;
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    GPoints2d pts;
    for (const GPoint3d* q : {&q1, &q2, &q3, &q4}) pts.Add(Plan(*q));
    m_Frame.Setup(pts, a, true, base);
    const double wx = q2.x - q1.x, wy = q2.y - q1.y;
    const double wl = std::hypot(wx, wy);
    if (wl <= 1e-6) return kNone;  // no plan direction from q1 to q2
    const GPoint3d c = SSlab::ComputeCenter({q1, q2, q3, q4});
    // 1000 back from the centre across the first edge.
    const GPoint3d s(c.x + 1000.0 * wy / wl, c.y - 1000.0 * wx / wl, c.z);
    SetSlopePoints(c, s);
    m_nEditMode = kVertexMode;
    m_dwFixPointID = kRectHandle + 3;
    SetUpdate(true);
    return m_dwFixPointID;
}

DWORD SNormalSlab::New(const std::vector<GPoint3d>& points) {
    if (points.empty()) return kNone;
    SSlab::New(points.front());
    m_nSlopeType = 0;
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    const GVector2d u(a, false);
    GPoints2d pts;
    for (const GPoint3d& q : points) pts.Add(Plan(q));
    m_Frame.Setup(pts, a, true, base);
    const GPoint3d c = SSlab::ComputeCenter(points);
    SetSlopePoints(c, GPoint3d(c.x - 1000.0 * u.x, c.y - 1000.0 * u.y, c.z));
    m_nEditMode = kVertexMode;
    m_dwFixPointID = kRectHandle + 3;
    SetLid(true);
    SetBottom(false);
    SetSide(false);
    return m_dwFixPointID;
}

DWORD SNormalSlab::AddNewSub(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2, bool bare) {
    if (!bare) SSlab::New(p1);
    m_nSlopeType = 0;
    m_Frame.GlobalTo(frame, GetBase());
    SetSlopePoints(p1, p2);
    m_nEditMode = kVertexMode;
    m_dwFixPointID = 0;
    SetUpdate(true);
    return 0;
}

namespace {
bool IsValidDirectOutline(const GFrame2d& f) {
    const int n = f.GetSize();
    if (!f.IsLoop() || n == 0) return false;
    if (n == 1) return f.IsCircle(0);
    if (n == 2) return f.IsCircle(0) || f.IsCircle(1);
    return true;
}
}  // namespace

bool SNormalSlab::CanNewDirect(const GPoint3d& p1, const GPoint3d& p2, int mode, double extraTop,
                               double extraBottom) const {
    if (SamePlan(p1, p2)) return false;
    if (mode != kRectangleMode && mode != kVertexMode) return false;
    return extraTop >= -kTol && extraBottom >= -kTol;
}

void SNormalSlab::ApplyNewDirect(const GPoint3d& p1, const GPoint3d& p2, int mode, double extraTop,
                                 double extraBottom) {
    m_nSlopeType = 0;
    SetSlopePoints(p1, p2);
    m_nEditMode = mode;
    m_dwFixPointID = mode == kRectangleMode ? kRectHandle : 0;
    SetExtraTop(extraTop);
    SetExtraBottom(extraBottom);
    SetLid(false);
    SetSide(true);
    SetBottom(!IsFoundationFloor(*this));
}

bool SNormalSlab::NewDirect(const GFrame2d& frame, const GPoint3d& p1, const GPoint3d& p2, int mode,
                            double extraTop, double extraBottom) {
    // Everything is checked before anything changes.
    if (!IsValidDirectOutline(frame) || !CanNewDirect(p1, p2, mode, extraTop, extraBottom)) return false;
    const GBase base = GetBase();
    m_Angle = frame.GetAngle() - base.angle;
    m_Frame.GlobalTo(frame, base);
    ApplyNewDirect(p1, p2, mode, extraTop, extraBottom);
    return true;
}

bool SNormalSlab::NewDirect(const SRectangle& rect, const GPoint3d& p1, const GPoint3d& p2, int mode,
                            double extraTop, double extraBottom) {
    if (!(rect.Width() > kTol) || !(rect.Height() > kTol)) return false;
    if (!CanNewDirect(p1, p2, mode, extraTop, extraBottom)) return false;
    const GBase base = GetBase();
    m_Frame.Setup(rect, base);  // corners 0, 1, 3, 2 in the rectangle's angle
    m_Angle = rect.GetAngle() - base.angle;
    ApplyNewDirect(p1, p2, mode, extraTop, extraBottom);
    return true;
}

// ---- moving handles ----

bool SNormalSlab::ChildrenAcceptBase() const {
    const GBase base = GetThisBase();
    SPArray<SMaterial> children;
    GetChilds(children, false);
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children[i] && !children[i]->IsEnabledUpdateParent(base)) return false;
    return true;
}

void SNormalSlab::MoveAll(const GPoint3d& v) {
    const GBase base = GetBase();
    m_Frame.MoveBy(Plan(v), base);
    m_SlopePoint1.MoveBy(v, base);
    m_SlopePoint2.MoveBy(v, base);
}

DWORD SNormalSlab::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const GBase base = GetBase();
    const int n = m_Frame.GetSize();
    if (id < kRectHandle) {
        const int i = IDtoIndex(id) / 2;
        if (i < n && (id % 2 == 0 || m_Frame.IsCircle(i))) {
            const LFrame2d before = m_Frame;
            if (id % 2 == 0)
                m_Frame.SetPoint(i, Plan(p), base);
            else
                m_Frame.SetPassPoint(i, Plan(p), base);
            if (!ChildrenAcceptBase()) m_Frame = before;
        }
    } else if (id < kRectHandle + 8) {
        const SRectangle old = GetFrameRect();
        SRectangle r = old;
        r.Setup(static_cast<int>(id - kRectHandle), Plan(p));
        if (r.Width() > kTol && r.Height() > kTol) {
            const LFrame2d before = m_Frame;
            m_Frame.SetRect(r, base);
            if (!ChildrenAcceptBase()) {
                m_Frame = before;
            } else {
                // The slope points keep their place in the rectangle.
                const GVector2d u(m_Angle, false), v(m_Angle, true);
                const double sx = r.Width() / old.Width(), sy = r.Height() / old.Height();
                const GPoint2d o = old[0], no = r[0];
                const auto scale = [&](const GPoint3d& q) {
                    const double du = (q.x - o.x) * u.x + (q.y - o.y) * u.y;
                    const double dv = (q.x - o.x) * v.x + (q.y - o.y) * v.y;
                    return no + u * (du * sx) + v * (dv * sy) + q.z;
                };
                SetSlopePoints(scale(GetP1()), scale(GetP2()));
            }
        }
    } else if (id == kSlopePoint1) {
        MoveAll(p - GetP1());
    } else if (id == kSlopePoint2) {
        const GPoint3d p1 = GetP1();
        bool accept = false;
        if (m_nSlopeType == 0) {
            accept = !SamePlan(p, p1);
        } else {
            const double l = std::hypot(p.x - p1.x, p.y - p1.y);
            const double d = std::fabs(p.z - p1.z);
            accept = l > kTol && d > kTol && d / l < 1.00000001;
        }
        if (accept) m_SlopePoint2.GlobalTo(p, base);
    }
    SetUpdate(true);
    return id;
}

DWORD SNormalSlab::MoveLine(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}

DWORD SNormalSlab::MoveText(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}

DWORD SNormalSlab::MoveEtc(DWORD id, const GPoint3d&, bool) {
    SetUpdate(true);
    return id;
}

void SNormalSlab::MoveMaterial(const GPoint3d& v) {
    MoveAll(v);
    SetUpdate(true);
}

DWORD SNormalSlab::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    MoveAll(p - GetPoint(m_dwFixPointID));
    SetUpdate(true);
    return id;
}

// ---- selecting ----

DWORD SNormalSlab::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && id < kRectHandle && id % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SNormalSlab::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && IsLineID(id) && static_cast<DWORD>(IDtoIndex(id)) < kSlopePoint1 && AddPoint(id, p))
        return m_dwFixPointID;
    return kElementHandle;
}

// ---- vertices and arcs ----

static_assert(SNormalSlab::kRectHandle == slabgeom::OutlineEdit::kRectHandle &&
              SNormalSlab::kSlopePoint1 == slabgeom::OutlineEdit::kSlopePoint1 &&
              SNormalSlab::kVertexMode == slabgeom::OutlineEdit::kVertexMode);

bool SNormalSlab::AddPoint(DWORD id, const GPoint3d& p) {
    const GBase base = GetBase();
    if (!slabgeom::OutlineEdit(m_Frame, base, m_dwFixPointID, m_nEditMode).AddPoint(id, p)) return false;
    SetUpdate(true);
    return true;
}

bool SNormalSlab::RemovePoint(DWORD id, const GPoint3d&) {
    const GBase base = GetBase();
    if (!slabgeom::OutlineEdit(m_Frame, base, m_dwFixPointID, m_nEditMode).RemovePoint(id)) return false;
    SetUpdate(true);
    return true;
}

bool SNormalSlab::SetCurve(DWORD id, const GPoint3d& p) {
    const GBase base = GetBase();
    if (!slabgeom::OutlineEdit(m_Frame, base, m_dwFixPointID, m_nEditMode).SetCurve(id, p)) return false;
    SetUpdate(true);
    return true;
}

bool SNormalSlab::SetRadius(DWORD id, double r) {
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    const int i = static_cast<int>(index);
    if (index >= kSlopePoint1 || i >= m_Frame.GetLineSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRadius(i, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SNormalSlab::SetRatio(DWORD id, double k) {
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    const int i = static_cast<int>(index);
    if (index >= kSlopePoint1 || i >= m_Frame.GetLineSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRatio(i, k, GetBase());
    SetUpdate(true);
    return true;
}

// ---- rotation, parents and bases ----

bool SNormalSlab::SetAngle(const SRadian& a, const GPoint3d& centre) {
    const GBase base = GetBase();
    const SRadian turn = (a - base.angle) - m_Angle;
    const GPoint3d p1 = turn.Rotate(GetP1(), centre), p2 = turn.Rotate(GetP2(), centre);
    m_Angle = a - base.angle;
    m_Frame.SetAngle(a, Plan(centre), base);
    SetSlopePoints(p1, p2);
    SetUpdate(true);
    return true;
}

bool SNormalSlab::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    m_Angle += from.angle - to.angle;
    m_Frame.ChangeBase(from, to);
    m_SlopePoint1.ChangeBase(from, to);
    m_SlopePoint2.ChangeBase(from, to);
    return true;
}

bool SNormalSlab::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    const GBase base = GetBase();
    if (pointID == kSlopePoint1) {
        m_SlopePoint1.SetBaseID(parentPointID, base);
    } else if (pointID == kSlopePoint2) {
        m_SlopePoint2.SetBaseID(parentPointID, base);
    } else {
        const int i = IDtoIndex(pointID) / 2;
        if (pointID % 2 == 1)
            m_Frame.SetPassPointBaseID(i, parentPointID, base);
        else
            m_Frame.SetPointBaseID(i, parentPointID, base);
    }
    SetUpdate(true);
    return true;
}

bool SNormalSlab::IsEnabledUpdateParent(const GBase& base) const {
    if (!m_Frame.IsEnabled(base)) return false;
    const GFrame2d g = m_Frame.ToGlobal(base);
    const int n = g.GetSize();
    const bool loop = g.IsLoop();
    for (int k = loop ? 0 : 1; k < (loop ? n : n - 1); ++k) {
        const GVector2d e = g.EndEdgeTangent(g.Previous(k));
        const GVector2d s = g.StartEdgeTangent(k);
        if (e.length == 0.0 || s.length == 0.0) continue;
        if (std::fabs(e.x + s.x) <= 1e-8 && std::fabs(e.y + s.y) <= 1e-8) return false;  // folds back
    }
    return true;
}

void SNormalSlab::PostUpdateParent(const GBase& base) { m_Frame.Update(base); }

// ---- mirroring ----

void SNormalSlab::Mirroring(const SMaterial& source, const GPoint3d& p, const GPoint3d& q, const GVector3d& d) {
    const GVector3d n(GVector3d(p, q), d);  // unit normal of the mirror plane
    const auto mirror = [&](const GPoint3d& g) { return g - n * (2.0 * (n * (g - p))); };
    const GBase base = GetBase();
    const SRadian theta(std::atan2(n.y, n.x) * 180.0 / kGeomPi);
    m_Angle = theta + theta - m_Angle - base.angle;
    m_Frame.ChangeAngle(m_Angle);
    if (m_nEditMode == kRectangleMode) {
        const auto middle = [&] { return (GetPoint(kRectHandle) + GetPoint(kRectHandle + 3)) * 0.5; };
        const GPoint3d c = middle();
        const GPoint3d c2 = mirror(c);
        MoveAll(c2 - c);
        const GPoint3d v0 = GetPoint(MakePointID(0));
        const GBase moved = GetBase();
        m_Frame.MirrorBy(Plan(v0), Plan(v0) + Plan(q - p), moved);
        m_SlopePoint1.MirrorBy(n, v0, moved);
        m_SlopePoint2.MirrorBy(n, v0, moved);
        MoveAll(c2 - middle());
        const GPoint3d fix = mirror(source.GetPoint(source.GetFixPointID()));
        const SArray<DWORD> ids = GetIDs(3, kPoint);
        for (INT_PTR k = 0; k < ids.GetSize(); ++k) {
            const GPoint3d h = GetPoint(ids[k]);
            if (std::fabs(h.x - fix.x) <= kTol && std::fabs(h.y - fix.y) <= kTol && std::fabs(h.z - fix.z) <= kTol) {
                m_dwFixPointID = ids[k];
                break;
            }
        }
    } else {
        m_Frame.MirrorBy(Plan(p), Plan(q), base);
        m_SlopePoint1.MirrorBy(n, p, base);
        m_SlopePoint2.MirrorBy(n, p, base);
    }
    m_bMirrored = !m_bMirrored;
    SetUpdate(true);
}

// ---- plan drawing ----

void SNormalSlab::DrawSlopeArrow(CDC* dc, const SView& view) const {
    const GPoint3d p1 = GetP1(), p2 = GetP2();
    std::vector<POINT> line;
    const auto add = [&](const GPoint3d& g) { line.push_back(CPoint(view.GetPoint2d(g))); };
    add(p1);
    const double dz = p2.z - p1.z;
    const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
    if (m_nSlopeType == 1 && view.GetViewType() == 1 && std::fabs(dz) > 0.0 && l > 0.0) {
        // Along the circle through both points whose centre lies above P1
        // for a rising slope and below it for a falling one.
        const double r = (dz * dz + l * l) / (2.0 * std::fabs(dz));
        const double sigma = dz > 0.0 ? 1.0 : -1.0;
        const double ux = (p2.x - p1.x) / l, uy = (p2.y - p1.y) / l;
        const double end = std::asin(std::fmin(1.0, l / r));
        const double step = GetInteriorAngle() * kGeomPi / 180.0;
        for (double t = step; t < end - 1e-8; t += step) {
            const double s = r * std::sin(t), h = r * (1.0 - std::cos(t));
            add(GPoint3d(p1.x + ux * s, p1.y + uy * s, p1.z + sigma * h));
        }
    }
    add(p2);
    dc->Polyline(line.data(), static_cast<int>(line.size()));
    // The head: back 10 device units from the tip and 5 to each side.
    const POINT tip = line.back(), from = line[line.size() - 2];
    const double dx = tip.x - from.x, dy = tip.y - from.y;
    const double len = std::hypot(dx, dy);
    if (len <= 0.0) return;
    const double ex = dx / len, ey = dy / len;
    const auto at = [&](double back, double side) {
        return POINT{static_cast<LONG>(std::lround(tip.x - ex * back - ey * side)),
                     static_cast<LONG>(std::lround(tip.y - ey * back + ex * side))};
    };
    const POINT head[3] = {tip, at(10.0, 5.0), at(10.0, -5.0)};
    dc->Polygon(head, 3);
}

void SNormalSlab::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    SSlab::Draw(dc, view, mode);
    const int viewType = view.GetViewType();
    if (IsFocus() && !dc->IsPrinting()) {
        if (viewType == 0 || viewType == 4) {
            // The closed outline as one open chain back to its first vertex.
            GFrame3d outline(GetFrame());
            if (outline.GetSize() > 0) {
                outline.SetLoop(false);
                outline.Add(outline.GetPoint(0));
                kit::DrawFocusPolyline(dc, view, outline);
            }
        }
        CPen solid(PS_SOLID, 1, SView::GetTextColor());
        CPen* old = dc->SelectObject(&solid);
        DrawSlopeArrow(dc, view);
        dc->SelectObject(old);
    }
    const int defaultCode = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 29;
    if (!kit::IsPlanLabelVisible(view, mode, defaultCode, 11)) return;
    const GPoint3d p1 = GetP1(), p2 = GetP2();
    std::vector<CString> levels;
    if (view.IsSpecificationVisibled()) {
        const SList* list = List();
        const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
        levels.push_back(FormatHeight(p1.z - top, p2.z - top));
    }
    kit::DrawPlanLabel(dc, view, (p1 + p2) * 0.5, GetListName(m_dwListID), SView::GetTextColor(), levels);
}
