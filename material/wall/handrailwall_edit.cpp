// The handrail wall: creation, vertices and arcs with the heights kept one
// per edge, the closed flag, turning, mirroring, parents, selection and
// moves, and the handrail and drop heights edited as texts.
#include <algorithm>
#include <cmath>
#include <utility>

#include "material/kit/axisedit.h"
#include "material/kit/mirroraxis.h"
#include "material/kit/pickids.h"
#include "material/kit/texteditor.h"
#include "material/lists/list.h"
#include "material/wall/handrailwall.h"
#include "morv/calc.h"

namespace {

constexpr double kTol = 0.0001;
constexpr int kSideIndex = static_cast<int>(SHandrailWall::kSideHandle);

// A height or a drop is refused at or below 0.0001 while the other is
// (nearly) 0, else at or below -0.0001: the wall never loses all its height.
bool Allowed(double value, double other) { return std::fabs(other) <= kTol ? value > kTol : value > -kTol; }

}  // namespace

// ---- creation ----

DWORD SHandrailWall::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SRadian g = m_Angle + base.angle;
    const GVector2d d(g, false);
    m_Frame.RemoveAll();
    m_Frame.SetAngle(g, p, base);
    m_Heights.RemoveAll();
    m_Heights.Add(kDefaultHeight);
    const SList* list = List();
    if (list && list->m_Floor.GetType(m_dwFloorID) == 1) {
        const GPoint3d a(p.x, p.y, list->m_Floor.GetBottom(m_dwFloorID));
        m_Frame.Add(a, base, 0);
        m_Frame.Add(GPoint3d(a.x + 6000.0 * d.x, a.y + 6000.0 * d.y, a.z), base, 0);
    } else {
        m_Frame.Add(p, base, 1);
        m_Frame.Add(GPoint3d(p.x + 6000.0 * d.x, p.y + 6000.0 * d.y, p.z), base, 1);
    }
    SetLid(false);
    SetBottom(true);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    SetUpdate(true);
    return 2;
}

bool SHandrailWall::NewDirect(const GFrame3d& frame, const SArray<double>& heights, int basePosition,
                              double extraLeft, double extraRight) {
    int edges = 0;
    if (!CheckDirect(frame, heights, basePosition, extraLeft, extraRight, edges)) return false;
    m_Frame.GlobalTo(frame, GetBase());
    m_Heights.RemoveAll();
    for (int i = 0; i < edges; ++i) m_Heights.Add(heights[i]);
    FinishDirect();
    return true;
}

// ---- heights ----

bool SHandrailWall::SetDropHeight(double d) {
    double low = 0.0;
    if (m_Heights.GetSize() > 0) low = *std::min_element(m_Heights.begin(), m_Heights.end());
    if (!Allowed(d, low)) return false;
    m_dDropHeight = d;
    SetUpdate(true);
    return true;
}

bool SHandrailWall::SetHandrailHeight(int i, double h) {
    if (i < 0 || i >= m_Heights.GetSize() || !Allowed(h, m_dDropHeight)) return false;
    m_Heights[i] = h;
    SetUpdate(true);
    return true;
}

bool SHandrailWall::SetTopHeight(double z) { return kit::AxisSetTopHeight(*this, m_Frame, z); }

void SHandrailWall::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SHandrailWall::SetText(DWORD id, const CStringW& text) {
    double value = 0.0;
    SCalculater calc{CString(text)};
    if (!calc.Answer(value)) return false;
    if (id == kDropText) return SetDropHeight(value);
    if (!IsTextID(id)) return false;
    return SetHandrailHeight(IDtoIndex(id), value);
}

// ---- vertices and arcs ----

bool SHandrailWall::AddPoint(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    if (i >= GetEdgeCount()) return false;
    if (!SWall::AddPoint(static_cast<int>(id))) return false;
    // The new edge after the new vertex takes the height of the edge it
    // splits; on the closing edge both go to the front.
    m_Heights.InsertAt(std::min<INT_PTR>((i + 1) % n, m_Heights.GetSize()), HeightAt(i));
    const int k = m_Frame.InsertAt(i, p, GetBase(), true);
    m_dwFixPointID = MakePointID(2 * k);
    SetUpdate(true);
    AdjustOpening();
    return true;
}

bool SHandrailWall::RemovePoint(DWORD id, const GPoint3d&) {
    const int index = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    if (index % 2 != 0 || n < 3) return false;
    const int v = index / 2;
    if (v >= n) return false;
    if (m_dwFixPointID != id) SetOriginPoint(GetPoint(id));
    if (!SWall::RemovePoint(v, GetEdgeCount())) return false;
    // The merged edge keeps the height of the edge before the vertex.
    if (m_Heights.GetSize() > 0) m_Heights.RemoveAt(std::min<INT_PTR>(v, m_Heights.GetSize() - 1));
    m_Frame.TFrame::RemoveAt(v);
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SHandrailWall::SetCurve(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (i >= GetEdgeCount()) return false;
    if (m_Frame.IsCircle(i)) {
        if (m_dwFixPointID % 2 == 0) SetOriginPoint(GetPoint(MakePointID(2 * i + 1)));
        m_Frame.RemoveCircle(i);
        m_dwFixPointID = 0;
    } else {
        if (!SWall::SetCurve(i)) return false;
        m_Frame.InsertCircle(i, p, GetBase());
        m_dwFixPointID = MakePointID(2 * i + 1);
    }
    SetUpdate(true);
    return true;
}

bool SHandrailWall::SetRadius(DWORD id, double r) { return kit::AxisSetRadius(*this, m_Frame, id, r); }

void SHandrailWall::SetLoop(bool closed) {
    if (closed == m_Frame.IsLoop()) return;
    if (!closed && m_Heights.GetSize() > 0) m_Heights.RemoveAt(m_Heights.GetSize() - 1);
    if (closed) m_Heights.Add(HeightAt(static_cast<int>(m_Heights.GetSize()) - 1));
    kit::AxisSetLoop(*this, m_Frame, closed);
}

// ---- turning, mirroring and parents ----

bool SHandrailWall::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    kit::AxisSetAngle(*this, m_Frame, angle, centre);
    RotateOpenings();
    return true;
}

void SHandrailWall::Mirroring(const SMaterial&, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    kit::MirrorAxisElement(*this, m_Frame, m_nBasePosition, p1, p2, v);
    std::swap(m_dExtraLeft, m_dExtraRight);
    SetUpdate(true);
}

bool SHandrailWall::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    GBase from, to;
    if (!ChangeParent(oldParent, newParent, from, to)) return false;
    m_Frame.ChangeBase(from, to);
    SetUpdate(true);
    return true;
}

bool SHandrailWall::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    const int i = IDtoIndex(pointID);
    const int v = i / 2;
    const GBase base = GetBase();
    if (i < kSideIndex && i % 2 == 0 && v < m_Frame.GetSize())
        m_Frame.SetPointBaseID(v, parentPointID, base);
    else if (i < kSideIndex && i % 2 == 1 && v < GetEdgeCount() && m_Frame.IsCircle(v))
        m_Frame.SetPassPointBaseID(v, parentPointID, base);
    SetUpdate(true);
    return true;
}

bool SHandrailWall::IsEnabledUpdateParent(const GBase& base) const { return IsOutlineUsable(m_Frame, base); }

// ---- selection and moves ----

DWORD SHandrailWall::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const int index = IDtoIndex(id);
    if (index >= kSideIndex) {
        const int k = index - kSideIndex;
        // The outline moves onto the chosen face or centre line; the body stays.
        if (k <= 5 && m_Frame.GetSize() > 0) id = kit::AxisSelectSection(*this, m_Frame, k, GetPoint(id), m_nBasePosition);
    } else if (flag && index % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    return FixAndAdjust(id);
}

DWORD SHandrailWall::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kit::kElementHandle;
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SHandrailWall::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IDtoIndex(id);
    if (index >= kSideIndex) return id;
    kit::AxisMovePoint(*this, m_Frame, static_cast<DWORD>(index), p);
    return id;
}

void SHandrailWall::MoveMaterial(const GPoint3d& d) {
    m_Frame.MoveBy(d, GetBase());
    SetUpdate(true);
}

DWORD SHandrailWall::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    MoveMaterial(p - GetPoint(m_dwFixPointID));
    return id;
}
