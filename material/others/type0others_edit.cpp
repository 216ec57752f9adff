// Creation, editing and the editing overlay of the free-form others element.
#include <cmath>

#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/others/type0others.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"

namespace {
GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
}  // namespace

// ---- creation ----

DWORD SType0Others::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const GVector2d u(GetAngle(), false), w(u, false);
    m_Frame.RemoveAll();
    m_Frame.SetLoop(true);
    m_Frame.ChangeAngle(m_Angle);
    const GPoint2d p0 = Plan(p);
    for (const GPoint2d& q : {p0, p0 + u * 500.0, p0 + u * 500.0 + w * 500.0, p0 + w * 500.0})
        m_Frame.Add(q, base, 1);
    const GPoint3d top1 = p + GPoint3d(u.x * 250.0 + w.x * 250.0, u.y * 250.0 + w.y * 250.0, 0.0);
    const GPoint3d top2 = p + GPoint3d(u.x * 250.0 + w.x * 125.0, u.y * 250.0 + w.y * 125.0, 0.0);
    m_Top1.GlobalTo(top1, base, 1);
    m_Top2.GlobalTo(top2, base, 1);
    m_Bottom1.GlobalTo(top1 - GPoint3d(0.0, 0.0, 500.0), base, 1);
    m_Bottom2.GlobalTo(top2 - GPoint3d(0.0, 0.0, 500.0), base, 1);
    m_nEditMode = kRectangleMode;
    m_States.assign(28, 1);
    SetNewFaceFlags(true);
    m_dwFixPointID = 0x800003;
    return 0x800003;
}

DWORD SType0Others::AddSubNew(const GFrame2d& outline, const GPoint3d& a, const GPoint3d& b) {
    const GBase base = GetBase();
    m_Frame.GlobalTo(outline, base);
    m_Frame.ChangeAngle(m_Angle);
    m_Frame.SetLoop(true);
    m_Top1.GlobalTo(a, base, 1);
    m_Top2.GlobalTo(b, base, 1);
    m_Bottom1.GlobalTo(a - GPoint3d(0.0, 0.0, 500.0), base, 1);
    m_Bottom2.GlobalTo(b - GPoint3d(0.0, 0.0, 500.0), base, 1);
    m_nEditMode = kPolygonMode;
    SetNewFaceFlags(true);
    m_dwFixPointID = 0;
    return 0;
}

// ---- editing ----

bool SType0Others::AddPoint(DWORD id, const GPoint3d& p) {
    const int index = IDtoIndex(id);
    const int after = IsPointID(id) ? index / 2 : index;
    const GBase base = GetBase();
    const int k = m_Frame.InsertAt(after, Plan(p), base, base.GetNearestID(Plan(p)), false);
    if (k < 0 || k >= m_Frame.GetSize()) return false;
    m_nEditMode = kPolygonMode;
    m_dwFixPointID = MakePointID(2 * k);
    SetUpdate(true);
    return true;
}

bool SType0Others::RemovePoint(DWORD id, const GPoint3d&) {
    const int index = IDtoIndex(id);
    if (!IsPointID(id) || !IsVertexIndex(index) || index / 2 >= m_Frame.GetSize() || m_Frame.GetSize() < 4)
        return false;
    m_Frame.RemoveAt(index / 2, GetBase());
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SType0Others::SetCurve(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (i < 0xC00000 && i < m_Frame.GetLineSize()) {
        if (m_Frame.IsCircle(i)) {
            m_Frame.RemoveCircle(i);
            m_dwFixPointID = 0;
        } else {
            m_Frame.InsertCircle(i, Plan(p), GetBase());
            m_dwFixPointID = MakePointID(2 * i + 1);
        }
        m_nEditMode = kPolygonMode;
    }
    SetUpdate(true);
    return true;
}

bool SType0Others::SetRadius(DWORD id, double r) {
    const int i = IDtoIndex(id);
    if (i >= 0xC00000 || i >= m_Frame.GetSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRadius(i, r, GetBase());
    SetUpdate(true);
    return true;
}

bool SType0Others::SetRatio(DWORD id, double k) {
    const int i = IDtoIndex(id);
    if (i >= 0xC00000 || i >= m_Frame.GetSize() || !m_Frame.IsCircle(i)) return false;
    m_Frame.SetRatio(i, k, GetBase());
    SetUpdate(true);
    return true;
}

bool SType0Others::SetEditMode(int mode) {
    m_nEditMode = mode;
    m_dwFixPointID = mode == kRectangleMode ? 0x800000 : 0;
    SetRedraw(true);
    return true;
}

bool SType0Others::SetAngle(const SRadian& a, const GPoint3d& c) {
    const GBase base = GetBase();
    m_Frame.SetAngle(a, Plan(c), base);
    const SRadian turn = a - base.angle - m_Angle;
    for (int i = 0; i < 4; ++i) SetRefGlobal(i, turn.Rotate(RefGlobal(i), c));
    m_Angle = a - base.angle;
    SetUpdate(true);
    return true;
}

DWORD SType0Others::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    m_Frame.MoveBy(Plan(d), GetBase());
    MovePair(0, d);
    MovePair(2, d);
    SetUpdate(true);
    return id;
}

void SType0Others::MoveRectHandle(int k, const GPoint3d& p) {
    const SRectangle r = OutlineRect();
    SRectangle moved = r;
    moved.Setup(k, Plan(p));
    const double w0 = r.Width(), h0 = r.Height(), w1 = moved.Width(), h1 = moved.Height();
    if (!(w1 > 0.0001 && h1 > 0.0001)) return;
    const GVector2d e1 = moved.GetVX(), e2 = moved.GetVY();
    const GPoint2d c0 = r[0], c1 = moved[0];
    // A rectangle without width or height has no stretch to follow.
    const double sx = std::fabs(w0) > 1e-12 ? w1 / w0 : 1.0, sy = std::fabs(h0) > 1e-12 ? h1 / h0 : 1.0;
    for (int i = 0; i < 4; ++i) {
        const GPoint3d q = RefGlobal(i);
        const GPoint2d d = Plan(q) - c0;
        const double s = (d.x * e1.x + d.y * e1.y) * sx, t = (d.x * e2.x + d.y * e2.y) * sy;
        const GPoint2d n = c1 + e1 * s + e2 * t;
        SetRefGlobal(i, GPoint3d(n.x, n.y, q.z));
    }
    m_Frame.SetRect(moved, GetBase());
}

DWORD SType0Others::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IDtoIndex(id);
    const GBase base = GetBase();
    if (index == 0xC00000 || index == 0xC00002) {
        const int first = index == 0xC00000 ? 0 : 2;
        MovePair(first, p - RefGlobal(first));
    } else if (index == 0xC00001 || index == 0xC00003) {
        const int first = index == 0xC00001 ? 0 : 2;
        if (Plan(p) != Plan(RefGlobal(first))) SetRefGlobal(first + 1, p);
    } else if (index >= 0x800000 && index <= 0x800008) {
        MoveRectHandle(index - 0x800000, p);
    } else if (index < 0x800000 && index / 2 < m_Frame.GetSize()) {
        const int i = index / 2;
        const GPoint2d g = Plan(p);
        if (index % 2 == 0)
            m_Frame.SetPoint(i, g, base, base.GetNearestID(g));
        else if (m_Frame.IsCircle(i))
            m_Frame.SetPassPoint(i, g, base, base.GetNearestID(g));
    }
    SetUpdate(true);
    return id;
}

DWORD SType0Others::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const int index = IDtoIndex(id);
    if (index >= 0x800000) {
        if (index == 0xC00000 || index == 0xC00001) m_dwActiveSlope = kTop1;
        if (index == 0xC00002 || index == 0xC00003) m_dwActiveSlope = kBottom1;
    } else if (flag && IsVertexIndex(index)) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SType0Others::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && IDtoIndex(id) < 0xC00000) {
        AddPoint(id, p);
        return m_dwFixPointID;
    }
    return MakeMaterialID(0);
}

bool SType0Others::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = ParentBase(oldParent), to = ParentBase(newParent);
    m_Angle += from.angle - to.angle;
    m_Frame.ChangeBase(from, to);
    for (int i = 0; i < 4; ++i) RefPoint(i)->ChangeBase(from, to);
    SetUpdate(true);
    return true;
}

bool SType0Others::SetParentPointID(DWORD id, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(id, parentPointID)) return false;
    const GBase base = GetBase();
    const int index = IDtoIndex(id);
    if (index >= 0xC00000 && index <= 0xC00003)
        RefPoint(index - 0xC00000)->SetBaseID(parentPointID, base);
    else if (index % 2 == 0)
        m_Frame.SetPointBaseID(index / 2, parentPointID, base);
    else
        m_Frame.SetPassPointBaseID(index / 2, parentPointID, base);
    SetUpdate(true);
    return true;
}

bool SType0Others::IsEnabledUpdateParent(const GBase& base) const {
    for (int first : {0, 2})
        if (RefPoint(first)->ToGlobal(base) == RefPoint(first + 1)->ToGlobal(base)) return false;
    return m_Frame.IsEnabled(base);
}

void SType0Others::PostUpdateParent(const GBase& base) { m_Frame.Update(base); }

void SType0Others::Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    const GBase base = GetBase();
    GVector3d n;
    const SRadian angle = MirroredAngle(p1, p2, v, n);
    // Reflecting every point keeps a rectangle a rectangle: mirrored about the
    // plane it is centred on the mirrored centre, its sides along the new angle.
    m_Angle = angle;
    m_Frame.ChangeAngle(angle);
    m_Frame.MirrorBy(Plan(p1), Plan(p2), base);
    for (int i = 0; i < 4; ++i) RefPoint(i)->MirrorBy(n, p1, base);
    if (m_nEditMode == kRectangleMode) {
        if (const auto* t = dynamic_cast<const SType0Others*>(&source)) {
            const DWORD id = FindPointID(MirrorPoint(t->GetPoint(t->m_dwFixPointID), n, p1));
            if (id != kNone) m_dwFixPointID = id;
        }
    }
    SetUpdate(true);
}

// ---- drawing ----

void SType0Others::Draw(CDC* dc, const SView& view, int) const {
    if (!IsFocus() || dc->IsPrinting()) return;
    if (view.GetViewType() == 0) {
        GFrame3d outline;
        outline = m_Frame.ToGlobal(GetBase());
        kit::DrawFocusPolyline(dc, view, OpenedCopy(outline));
    }
    CPen solid(PS_SOLID, 1, SView::GetTextColor());
    CPen* old = dc->SelectObject(&solid);
    for (int first : {0, 2}) {
        const GPoint2d a = view.GetPoint2d(RefGlobal(first)), b = view.GetPoint2d(RefGlobal(first + 1));
        const GVector2d w(a, b), n(w, false);
        dc->MoveTo(CPoint(a));
        dc->LineTo(CPoint(b));
        dc->LineTo(CPoint(b - w * 10.0 + n * 5.0));
        dc->LineTo(CPoint(b - w * 10.0 - n * 5.0));
        dc->LineTo(CPoint(b));
    }
    dc->SelectObject(old);
}
