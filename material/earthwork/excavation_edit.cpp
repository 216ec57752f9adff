// Creation and editing of the excavation: the default square, handle drags,
// outline edits, turning and the bottom plane's height and slope.
#include <cmath>

#include "material/earthwork/excavation.h"
#include "material/earthwork/outline.h"
#include "material/lists/list.h"

namespace {
GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
}  // namespace

DWORD SExcavation::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SList* list = List();
    const double h = list ? list->m_Floor.GetHeight(m_dwFloorID) : 0.0;
    GVector2d dx, dy;
    const GPoint2d p0 = Plan(p);
    earthwork::MakeDefaultSquare(m_Frame, base, m_Angle + base.angle, p0, 0, dx, dy);
    m_nEditMode = kRectangleMode;
    const GPoint2d ref = p0 + dx * 3000.0 + dy * 3000.0, slope = p0 + dx * 3000.0 + dy * 2000.0;
    m_Reference.GlobalTo(GPoint3d(ref.x, ref.y, p.z - h), base, 1);
    m_Slope.GlobalTo(GPoint3d(slope.x, slope.y, p.z - h), base, 1);
    SetConcrete(true);
    m_dwFixPointID = kRectHandle + 3;
    return kRectHandle + 3;
}

bool SExcavation::AddPoint(DWORD id, const GPoint3d& p) {
    const int index = IDtoIndex(id);
    if (index >= m_Frame.GetLineSize()) return false;
    const int k = m_Frame.InsertAt(index, Plan(p), GetBase(), true);
    if (k < 0 || k >= m_Frame.GetSize()) return false;
    m_nEditMode = kPolygonMode;
    m_dwFixPointID = MakePointID(2 * k);
    SetUpdate(true);
    return true;
}

bool SExcavation::RemovePoint(DWORD id, const GPoint3d&) {
    const int index = IDtoIndex(id);
    if (index >= static_cast<int>(kRectHandle) || m_Frame.GetSize() < 4 || index / 2 >= m_Frame.GetSize())
        return false;
    m_Frame.RemoveAt(index / 2, GetBase());
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SExcavation::SetCurve(DWORD id, const GPoint3d& p) {
    const bool wasArc = IDtoIndex(id) < m_Frame.GetLineSize() && m_Frame.IsCircle(IDtoIndex(id));
    if (!earthwork::ToggleOutlineArc(m_Frame, GetBase(), IDtoIndex(id), Plan(p), m_dwFixPointID)) return false;
    if (!wasArc) m_nEditMode = kPolygonMode;
    SetUpdate(true);
    return true;
}

bool SExcavation::SetRadius(DWORD id, double r) {
    const int k = IDtoIndex(id);
    if (k >= static_cast<int>(kReference) || k >= m_Frame.GetLineSize() || !m_Frame.IsCircle(k)) return false;
    m_Frame.SetRadius(k, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SExcavation::SetRatio(DWORD id, double ratio) {
    const int k = IDtoIndex(id);
    if (k < static_cast<int>(kReference) && k < m_Frame.GetLineSize() && m_Frame.IsCircle(k))
        m_Frame.SetRatio(k, ratio, GetBase());
    SetUpdate(true);
    return true;
}

bool SExcavation::SetAngle(const SRadian& a, const GPoint3d& c) {
    const GBase base = GetBase();
    const SRadian turn = a - m_Angle - base.angle;
    m_Angle = a - base.angle;
    m_Frame.SetAngle(a, Plan(c), base);
    m_Reference.GlobalTo(turn.Rotate(ReferenceGlobal(), c), base);
    m_Slope.GlobalTo(turn.Rotate(SlopeGlobal(), c), base);
    SetUpdate(true);
    return true;
}

bool SExcavation::SetBottomHeight(double z) {
    const GBase base = GetBase();
    const GPoint3d d(0.0, 0.0, z - ReferenceGlobal().z);
    m_Reference.MoveBy(d, base);
    m_Slope.MoveBy(d, base);
    SetUpdate(true);
    return true;
}

bool SExcavation::SetSlopeAngle(const SRadian& a) {
    const GPoint3d ref = ReferenceGlobal();
    const SRadian turn = a - GetSlopeAngle();
    m_Slope.GlobalTo(turn.Rotate(SlopeGlobal(), ref), GetBase());
    SetUpdate(true);
    return true;
}

bool SExcavation::SetSlopeValue(double s) {
    const GPoint3d a = ReferenceGlobal(), b = SlopeGlobal();
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    const double z = b.z > a.z ? a.z + s * l : a.z - s * l;
    m_Slope.GlobalTo(GPoint3d(b.x, b.y, z), GetBase());
    SetUpdate(true);
    return true;
}

bool SExcavation::SetEditMode(int mode) {
    m_nEditMode = mode;
    m_dwFixPointID = mode == kRectangleMode ? kRectHandle : 0;
    SetRedraw(true);
    return false;
}

bool SExcavation::SetText(DWORD, const CStringW&) {
    SetUpdate(true);
    return true;
}

// ---- select and move ----

DWORD SExcavation::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const int index = IDtoIndex(id);
    if (flag && index < static_cast<int>(kRectHandle) && index % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SExcavation::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag || id == kSlopeLine) return MakeMaterialID(0);
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SExcavation::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GBase base = GetBase();
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    m_Frame.MoveBy(Plan(d), base);
    m_Reference.MoveBy(d, base);
    m_Slope.MoveBy(d, base);
    SetUpdate(true);
    return id;
}

void SExcavation::MoveRectHandle(int j, const GPoint3d& p) {
    const GBase base = GetBase();
    SRectangle before, after;
    if (!earthwork::DragOutlineRect(m_Frame, base, j, Plan(p), &before, &after)) return;
    const double w0 = before.Width(), h0 = before.Height(), w1 = after.Width(), h1 = after.Height();
    // The two points keep their place relative to the stretched rectangle,
    // along the rectangle's own axes.
    const GVector2d ax = after.GetVX(), ay = after.GetVY();
    const GPoint2d o0 = before[0], o1 = after[0];
    const double sx = std::fabs(w0) > 1e-12 ? w1 / w0 : 1.0, sy = std::fabs(h0) > 1e-12 ? h1 / h0 : 1.0;
    for (LPoint3d* l : {&m_Reference, &m_Slope}) {
        const GPoint3d g = l->ToGlobal(base);
        const double s = (g.x - o0.x) * ax.x + (g.y - o0.y) * ax.y, t = (g.x - o0.x) * ay.x + (g.y - o0.y) * ay.y;
        const GPoint2d q = o1 + ax * (s * sx) + ay * (t * sy);
        l->GlobalTo(GPoint3d(q.x, q.y, g.z), base);
    }
}

DWORD SExcavation::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IDtoIndex(id);
    const GBase base = GetBase();
    if (index == static_cast<int>(kReference)) {
        const GPoint3d d = p - ReferenceGlobal();
        m_Reference.MoveBy(d, base);
        m_Slope.MoveBy(d, base);
    } else if (index == static_cast<int>(kSlopePoint)) {
        const GPoint3d a = ReferenceGlobal();
        const bool onA = std::fabs(p.x - a.x) <= 0.0001 && std::fabs(p.y - a.y) <= 0.0001 &&
                         std::fabs(p.z - a.z) <= 0.0001;
        if (!onA) m_Slope.GlobalTo(p, base);
    } else if (index >= static_cast<int>(kRectHandle) && index <= static_cast<int>(kRectHandle) + 7) {
        MoveRectHandle(index - static_cast<int>(kRectHandle), p);
    } else if (index < static_cast<int>(kRectHandle)) {
        earthwork::MoveOutlinePoint(m_Frame, base, index, Plan(p));
    }
    SetUpdate(true);
    return id;
}
