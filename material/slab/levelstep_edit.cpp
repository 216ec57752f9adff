// The level step's handles, editing, mirroring and plan drawing.
#include <cmath>

#include "material/element/materials.h"
#include "material/kit/axisedit.h"
#include "material/kit/axispoints.h"
#include "material/kit/pickids.h"
#include "material/kit/planlabel.h"
#include "material/lists/list.h"
#include "material/slab/levelstep.h"
#include "material/view/heighttext.h"
#include "material/view/view.h"
#include "morv/numbers.h"
#include "platform/gfx/dc.h"

namespace {
bool IsArcEdge(const LFrame3d& f, int i) { return i >= 0 && i < f.GetSize() && f.IsCircle(i); }
}  // namespace

// ---- handle lists and positions ----

SArray<DWORD> SStep::GetIDs(int, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds) {
        const int edges = EdgeCount();
        for (int i = 0; i < m_Frame.GetSize(); ++i) {
            ids.Add(MakePointID(2 * i));
            if (i < edges && m_Frame.IsCircle(i)) ids.Add(MakePointID(2 * i + 1));
        }
    }
    if (kind == kLine || kind == kAllKinds) kit::AddLineIDs(ids, EdgeCount());
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SStep::GetMenuIDs(DWORD id) const {
    return kit::AxisMenuIDs(id, IsLineID(id) && IsArcEdge(m_Frame, IDtoIndex(id)));
}

GPoint3d SStep::GetPoint(DWORD id) const {
    const int j = IDtoIndex(id);
    const int v = j / 2;
    const GBase base = GetBase();
    if (j % 2 == 1) return IsArcEdge(m_Frame, v) ? m_Frame.GetPassPoint(v, base) : GPoint3d();
    return v < m_Frame.GetSize() ? m_Frame.GetPoint(v, base) : GPoint3d();
}

GFrame3d SStep::GetLine(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i >= EdgeCount()) return GFrame3d();
    return m_Frame.GetLine(i, GetBase());
}

// A straight edge has no arc to measure: 0.
double SStep::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    return IsArcEdge(m_Frame, i) ? m_Frame.Circle(i, GetBase()).radius : 0.0;
}

double SStep::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    return IsArcEdge(m_Frame, i) ? m_Frame.Circle(i, GetBase()).ratio : 0.0;
}

CRect SStep::GetTextRect(DWORD id, const SView& view) const { return view.GetTextRect(GPoint3d(), GetText(id)); }

int SStep::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    return kit::AxisFixPoints(points, m_Frame, GetBase(), static_cast<DWORD>(IDtoIndex(id)), EdgeCount());
}

// ---- selecting and moving ----

DWORD SStep::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    if (flag && IDtoIndex(id) % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    m_dwFixPointID = id;
    return id;
}

DWORD SStep::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kit::kElementHandle;
    return AddPoint(id, p) ? m_dwFixPointID : kit::kElementHandle;
}

DWORD SStep::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int j = IDtoIndex(id);
    if (j >= 2 * m_Frame.GetSize()) return id;
    kit::AxisMovePoint(*this, m_Frame, static_cast<DWORD>(j), p);
    return id;
}

DWORD SStep::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GPoint3d from = GetPoint(m_dwFixPointID);
    m_Frame.MoveBy(GPoint3d(p.x - from.x, p.y - from.y, p.z - from.z), GetBase());
    SetUpdate(true);
    return id;
}

// ---- reshaping ----

bool SStep::AddPoint(DWORD id, const GPoint3d& p) { return kit::AxisAddPoint(*this, m_Frame, id, p); }

bool SStep::RemovePoint(DWORD id, const GPoint3d&) {
    if (IDtoIndex(id) % 2 == 1) return false;
    return kit::AxisRemovePoint(*this, m_Frame, id);
}

bool SStep::SetCurve(DWORD id, const GPoint3d& p) { return kit::AxisSetCurve(*this, m_Frame, id, p); }

bool SStep::SetRadius(DWORD id, double r) { return kit::AxisSetRadius(*this, m_Frame, id, r); }

// Only an arc edge has a ratio to set.
bool SStep::SetRatio(DWORD id, double k) { return kit::AxisSetRatio(*this, m_Frame, id, k); }

void SStep::SetLoop(bool on) {
    if (on == m_Frame.IsLoop()) return;
    const int n = m_Frame.GetSize();
    if (!on && n > 0) {
        if (m_Frame.IsCircle(n - 1)) m_Frame.RemoveCircle(n - 1);
        if (IsPointID(m_dwFixPointID) && IDtoIndex(m_dwFixPointID) % 2 == 1 && IDtoIndex(m_dwFixPointID) / 2 >= n - 1)
            m_dwFixPointID = 0;
    }
    m_Frame.SetLoop(on);
    SetUpdate(true);
}

void SStep::Mirroring(const SMaterial& source, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& n) {
    GVector3d along(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
    const GVector3d m(along, n);
    const GBase base = GetBase();
    m_Frame.Reverse();
    m_Frame.MirrorBy(m, p1, base);
    SRadian turned;
    turned.SetRadian(2.0 * std::atan2(m.y, m.x) - m_Angle.GetRadian());
    m_Angle = turned - base.angle;
    m_Frame.ChangeAngle(m_Angle);

    // The source's fix point mirrored the same way names the new fix point.
    LFrame3d probe;
    probe.Add(source.GetPoint(source.GetFixPointID()), base, 0);
    probe.MirrorBy(m, p1, base);
    const GPoint3d q = probe.GetPoint(0, base);
    const SArray<DWORD> ids = GetIDs(0, kPoint);
    for (int k = 0; k < static_cast<int>(ids.GetSize()); ++k) {
        const GPoint3d r = GetPoint(ids[k]);
        if (std::fabs(r.x - q.x) <= 0.0001 && std::fabs(r.y - q.y) <= 0.0001 && std::fabs(r.z - q.z) <= 0.0001) {
            m_dwFixPointID = ids[k];
            break;
        }
    }
    SetUpdate(true);
}

// ---- drawing ----

void SStep::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    const GFrame3d g = GetShape();
    if (IsFocus() && !dc->IsPrinting()) kit::DrawFocusPolyline(dc, view, g);
    const int defaultParts = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 29;
    if (view.GetViewType() != 0 || !kit::IsPlanLabelVisible(view, mode, defaultParts, GetBaseParts())) return;
    const int n = g.GetSize();
    if (n < 2) return;
    CStringW label;
    label.Format(u"H=%s", static_cast<const char16_t*>(FormatFloatW(m_dHeight, 2, true, true)));
    const SList* list = List();
    const double top = list ? list->m_Floor.GetTop(m_dwFloorID) : 0.0;
    const COLORREF colour = kit::ElementColor(dc, GetBaseParts(), mode);
    for (int i = EdgeCount() - 1; i >= 0; --i) {
        const GPoint3d a = g.GetPoint(i), b = g.GetPoint((i + 1) % n);
        const GPoint3d at = g.IsCircle(i) ? g.GetPassPoint(i) : (a + b) * 0.5;
        std::vector<CString> levels;
        if (view.IsSpecificationVisibled()) levels.push_back(FormatHeight(a.z - top, b.z - top));
        kit::DrawPlanLabel(dc, view, at, CString(label), colour, levels);
    }
}
