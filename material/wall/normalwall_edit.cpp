// The normal wall: its handles (points, lines, side points), creation,
// editing of vertices, arcs, heights and the closed flag, selection and
// moves, parents and mirroring.
#include <cmath>

#include "material/element/materials.h"
#include "material/kit/pickids.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "material/wall/normalwall.h"

namespace {

constexpr double kTol = 0.0001;
constexpr DWORD kTopLine = 0x1400000u;
constexpr DWORD kBottomLine = 0x1800000u;
constexpr DWORD kLineEnd = 0x2000000u;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

// Which run of handles an index belongs to.
enum class Run { Plan, Top, Bottom, Side };
Run RunOf(int index) {
    if (index < static_cast<int>(SNormalWall::kTopHandle)) return Run::Plan;
    if (index < static_cast<int>(SNormalWall::kBottomHandle)) return Run::Top;
    if (index < static_cast<int>(SNormalWall::kSideHandle)) return Run::Bottom;
    return Run::Side;
}
// The index within its run.
int InRun(int index) { return index & 0x3FFFFF; }

}  // namespace

// ---- handle lists ----

SArray<DWORD> SNormalWall::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const int n = m_Frame.GetSize();
    const int m = GetSegmentCount();
    const bool points = kind == kPoint || kind == kAllKinds;
    const bool lines = kind == kLine || kind == kAllKinds;
    const bool plan = mode == 0 || mode == 3 || mode == 4;
    const bool elevation = mode == 1 || mode == 3;
    if (points && plan) {
        for (int k = 0; k < n; ++k) {
            ids.Add(MakePointID(2 * k));
            if (HasPlanArc(k)) ids.Add(MakePointID(2 * k + 1));
        }
        kit::AddRangeIDs(ids, kSideHandle, 6);
    }
    if (points && elevation) {
        for (int k = 0; k < n; ++k) {
            ids.Add(kTopHandle + 2u * k);
            ids.Add(kBottomHandle + 2u * k);
            if (HasPlanArc(k)) {
                ids.Add(kTopHandle + 2u * k + 1u);
                ids.Add(kBottomHandle + 2u * k + 1u);
            } else {
                if (HasTopArc(k)) ids.Add(kTopHandle + 2u * k + 1u);
                if (HasBottomArc(k)) ids.Add(kBottomHandle + 2u * k + 1u);
            }
        }
    }
    if (lines && plan) kit::AddLineIDs(ids, m);
    if (lines && elevation) {
        for (int k = 0; k < m; ++k) {
            ids.Add(kTopLine + static_cast<DWORD>(k));
            ids.Add(kBottomLine + static_cast<DWORD>(k));
        }
    }
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SNormalWall::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    const bool line = IsLineID(id);
    const int k = IDtoIndex(id) & 0x3FFFFF;
    if (line && id < kTopLine) {
        ids.Add(kit::kMenuLine);
        if (!HasTopArc(k) && !HasBottomArc(k)) {
            ids.Add(kit::kMenuAddPoint);
            if (HasPlanArc(k)) {
                ids.Add(kit::kMenuArc);
                ids.Add(kit::kMenuArcRatio);
            }
        }
    } else if (IsPointID(id) && id < kTopHandle) {
        if (id % 2 == 0) ids.Add(kit::kMenuVertex);
    } else if (line && id < kLineEnd) {
        if (!HasPlanArc(k)) {
            ids.Add(kit::kMenuAddPoint);
            if (id < kBottomLine ? HasTopArc(k) : HasBottomArc(k)) ids.Add(kit::kMenuArc);
        }
    }
    ids.Add(kit::kMenuCancel);
    return ids;
}

SArray<DWORD> SNormalWall::MovePointIDs() const {
    SArray<DWORD> ids;
    for (int k = 0; k < m_Frame.GetSize(); ++k) {
        ids.Add(kTopHandle + 2u * k);
        ids.Add(kBottomHandle + 2u * k);
        if (HasPlanArc(k) || HasTopArc(k)) ids.Add(kTopHandle + 2u * k + 1u);
        if (HasPlanArc(k) || HasBottomArc(k)) ids.Add(kBottomHandle + 2u * k + 1u);
    }
    return ids;
}

SArray<DWORD> SNormalWall::GetIDsFrame(int mode) const {
    SArray<DWORD> ids;
    if (mode == 4)
        for (int k = 0; k < m_Frame.GetSize(); ++k) ids.Add(MakePointID(2 * k));
    return ids;
}

GPoint3d SNormalWall::GetPointFrame(DWORD id) const {
    const int k = IDtoIndex(id) / 2;
    if (k >= m_Frame.GetSize()) return SMaterial::GetPointFrame(id);
    return m_Frame.GetTopPoint(k, GetBase());
}

bool SNormalWall::CheckCircle(int a, int b) const {
    if (a != 4 || b != 0) return false;
    for (int k = 0; k < GetSegmentCount(); ++k)
        if (HasPlanArc(k)) return true;
    return false;
}

DWORD SNormalWall::GetParentPointID(DWORD id) const {
    const int index = IDtoIndex(id);
    const Run run = RunOf(index);
    if (!IsPointID(id) || (run != Run::Top && run != Run::Bottom)) return kNone;
    const int k = InRun(index) / 2;
    if (k >= m_Frame.GetSize()) return kNone;
    return run == Run::Top ? m_Frame[k].top.id : m_Frame[k].bottom.id;
}

// ---- positions ----

GPoint3d SNormalWall::GetPoint(DWORD id) const {
    if (!IsPointID(id)) return GPoint3d();
    const int index = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    const GBase base = GetBase();
    const Run run = RunOf(index);
    if (run == Run::Side) {
        const int j = index - static_cast<int>(kSideHandle);
        if (j > 5 || n == 0) return GPoint3d();
        const bool atEnd = j >= 3;
        const GPoint3d v = m_Frame.GetBottomPoint(atEnd ? n - 1 : 0, base);
        if (n < 2) return v;
        const GFrame2d line = m_Frame.GetLine(base);
        const GVector2d u = atEnd ? line.EndEdgePerpendicular(n - 2) : line.StartEdgePerpendicular(0);
        const double s = (m_nBasePosition - j % 3) * GetWallThickness() / 2.0;
        return GPoint3d(v.x + u.x * s, v.y + u.y * s, v.z);
    }
    const int i = InRun(index);
    const int k = i / 2;
    if (k >= n) return GPoint3d();
    const bool pass = i % 2 == 1;
    switch (run) {
        case Run::Top: return pass ? m_Frame.GetTopPass(k, base) : m_Frame.GetTopPoint(k, base);
        default: return pass ? m_Frame.GetBottomPass(k, base) : m_Frame.GetBottomPoint(k, base);
    }
}

GFrame3d SNormalWall::GetLine(DWORD id) const {
    if (!IsLineID(id)) return GFrame3d();
    const int k = InRun(IDtoIndex(id));
    if (k >= GetSegmentCount()) return GFrame3d();
    const GBase base = GetBase();
    return RunOf(IDtoIndex(id)) == Run::Top ? m_Frame.GetTopLine(k, base) : m_Frame.GetBottomLine(k, base);
}

// ---- creation ----

DWORD SNormalWall::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SRadian a = m_Angle + base.angle;
    const SList* list = List();
    const double bottom = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
    m_Frame.RemoveAll();
    m_Frame.SetAngle(a, Plan(p), base);
    const GPoint2d p0 = Plan(p);
    m_Frame.Add(p0, p.z, bottom, base, 1, 0);
    m_Frame.Add(p0 + GVector2d(a, false) * 6000.0, p.z, bottom, base, 1, 0);
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    SetUpdate(true);
    return 2;
}

DWORD SNormalWall::New(const GPoint3d& p1, GPoint3d p2) {
    const GBase base = GetBase();
    const SList* list = List();
    const double bottom = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
    m_Frame.RemoveAll();
    m_Frame.SetAngle(SRadian(), Plan(p1), base);
    m_Frame.Add(Plan(p1), p1.z, bottom, base, 1, 0);
    m_Frame.Add(Plan(p2), p1.z, bottom, base, 1, 0);
    SetLid(false);
    SetBottom(false);
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    SetUpdate(true);
    return 2;
}

DWORD SNormalWall::New(const SView& view, GPoint3d p1, GPoint3d p2, GPoint3d p3) {
    const DWORD fix = New(p1, p2);
    const SArray<DWORD> lines = GetIDs(view.GetViewType(), kLine);
    if (lines.GetSize() == 0) return fix;
    // Only a plan segment takes the arc: the elevation's lines name no
    // outline point.
    const int index = IDtoIndex(lines[lines.GetSize() - 1]);
    if (index >= GetSegmentCount()) return fix;
    const GBase base = GetBase();
    m_Frame.InsertCircle(index, Plan(p3), base);
    m_Frame.SetPassPoint(index / 2, Plan(p3), base);
    m_dwFixPointID = MakePointID(2 * index + 1);
    return fix;
}

namespace {
bool IsUsableFrame(const GFrame2d& f) {
    const int n = f.GetSize();
    if (n == 0) return false;
    if (n == 1) return f.IsLoop() && f.IsCircle(0);
    if (n == 2 && f.IsLoop()) return f.IsCircle(0) || f.IsCircle(1);
    return true;
}
}  // namespace

bool SNormalWall::NewDirect(const GFrame2d& frame, double top, double bottom, int basePosition, double extraLeft,
                            double extraRight) {
    // Everything is checked before anything changes.
    if (!IsUsableFrame(frame) || top - bottom < kTol) return false;
    if (extraLeft < -kTol || extraRight < -kTol) return false;
    if (basePosition < 0 || basePosition > 2) return false;
    SetExtraLeft(extraLeft);
    SetExtraRight(extraRight);
    m_nBasePosition = basePosition;
    const GBase base = GetBase();
    m_Frame.RemoveAll();
    for (int i = 0; i < frame.GetSize(); ++i) m_Frame.Add(frame.GetPoint(i), top, bottom, base, 1, 0);
    m_Frame.SetLoop(frame.IsLoop());
    for (int i = 0; i < frame.GetLineSize(); ++i)
        if (frame.IsCircle(i)) m_Frame.InsertCircle(i, frame.GetPassPoint(i), top, bottom, base, 1, 0);
    const SList* list = List();
    SetLid(false);
    SetSide(true);
    SetBottom(!(list && list->m_Floor.GetType(m_dwFloorID) == 2));
    m_dwFixPointID = MakePointID(0);
    SetUpdate(true);
    return true;
}

// ---- vertices and arcs ----

bool SNormalWall::AddPoint(DWORD id, const GPoint3d& p) {
    const DWORD fix = AddPointUL(id, p);
    if (fix == kNone) return false;
    AdjustOpening();
    return true;
}

DWORD SNormalWall::AddPointUL(DWORD id, const GPoint3d& p) {
    const int i = IDtoIndex(id);
    if (i >= static_cast<int>(kTopHandle) || i >= GetSegmentCount()) return kNone;
    // The hosted openings are told the segment that is split.
    SWall::AddPoint(i);
    const int k = m_Frame.InsertAt(i, Plan(p), GetBase(), true);
    m_dwFixPointID = MakePointID(2 * k);
    SetUpdate(true);
    return m_dwFixPointID;
}

DWORD SNormalWall::MoveAddPointUL(DWORD id, const GPoint3d& p, bool) {
    const int k = IDtoIndex(id) / 2;
    if (k < m_Frame.GetSize() && m_Frame.SetPoint(k, Plan(p), GetBase())) SetUpdate(true);
    m_dwFixPointID = id;
    return id;
}

bool SNormalWall::RemovePoint(DWORD id, const GPoint3d&) {
    const int index = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    if (!IsPointID(id) || index >= static_cast<int>(kTopHandle) || index % 2 != 0 || n < 3 || index / 2 >= n)
        return false;
    if (m_dwFixPointID != id) SWall::SetOriginPoint(GetPoint(id));
    SWall::RemovePoint(index / 2, GetSegmentCount());
    m_Frame.RemoveAt(index / 2);
    m_dwFixPointID = 0;
    SetUpdate(true);
    return true;
}

bool SNormalWall::SetCurve(DWORD id, const GPoint3d& p) {
    const int index = IDtoIndex(id);
    const int k = InRun(index);
    if (k >= GetSegmentCount()) return false;
    const GBase base = GetBase();
    switch (RunOf(index)) {
        case Run::Bottom:
        case Run::Top: {
            const bool top = RunOf(index) == Run::Top;
            const DWORD run = top ? kTopHandle : kBottomHandle;
            if (top ? HasTopArc(k) : HasBottomArc(k)) {
                if (top)
                    m_Frame.RemoveTopCircle(k);
                else
                    m_Frame.RemoveBottomCircle(k);
                m_dwFixPointID = 0;
            } else {
                if (top)
                    m_Frame.InsertTopCircle(k, p, base);
                else
                    m_Frame.InsertBottomCircle(k, p, base);
                m_dwFixPointID = run + 2u * k + 1u;
            }
            break;
        }
        case Run::Plan:
            if (HasPlanArc(k)) {
                if (m_dwFixPointID % 2 == 0) SWall::SetOriginPoint(m_Frame.GetBottomPass(k, base));
                m_Frame.RemoveCircle(k);
                m_dwFixPointID = 0;
            } else {
                SWall::SetCurve(k);
                m_Frame.InsertCircle(k, Plan(p), base);
                m_dwFixPointID = MakePointID(2 * k + 1);
            }
            break;
        default: return false;
    }
    SetUpdate(true);
    return true;
}

bool SNormalWall::SetRadius(DWORD id, double r) {
    const int index = IDtoIndex(id);
    const int k = InRun(index);
    const GBase base = GetBase();
    switch (RunOf(index)) {
        case Run::Plan:
            if (!HasPlanArc(k)) return false;
            m_Frame.SetRadius(k, r, base);
            break;
        case Run::Top:
            if (!HasTopArc(k)) return false;
            m_Frame.SetTopRadius(k, r, base);
            break;
        case Run::Bottom:
            if (!HasBottomArc(k)) return false;
            m_Frame.SetBottomRadius(k, r, base);
            break;
        default: return false;
    }
    SetUpdate(true);
    return true;
}

bool SNormalWall::SetRatio(DWORD id, double ratio) {
    const int k = IDtoIndex(id);
    if (k >= static_cast<int>(kTopHandle) || !HasPlanArc(k)) return false;
    m_Frame.SetRatio(k, ratio, GetBase());
    SetUpdate(true);
    return true;
}

void SNormalWall::SetLoop(bool loop) {
    if (loop == m_Frame.IsLoop()) return;
    const int n = m_Frame.GetSize();
    if (!loop && n > 0) {
        const DWORD last = 2u * static_cast<DWORD>(n - 1) + 1u;
        m_Frame.RemoveCircle(n - 1);
        if (m_dwFixPointID == last)
            m_dwFixPointID = 0;
        else if (m_dwFixPointID == kTopHandle + last)
            m_dwFixPointID = kTopHandle;
        else if (m_dwFixPointID == kBottomHandle + last)
            m_dwFixPointID = kBottomHandle;
    }
    m_Frame.SetLoop(loop);
    SetUpdate(true);
}

// ---- rotation and heights ----

bool SNormalWall::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    const GBase base = GetBase();
    m_Angle = angle - base.angle;
    m_Frame.SetAngle(angle, Plan(centre), base);
    SPArray<SMaterial> children;
    GetChilds(children, true);
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children[i] && children[i]->GetBaseParts() == kOpeningBaseParts) children[i]->SetRotate(true);
    SetUpdate(true);
    return true;
}

bool SNormalWall::ShiftHeights(double dz, bool top) {
    const GBase base = GetBase();
    const LWallFrame before = m_Frame;
    bool ok = true;
    for (int i = 0; ok && i < m_Frame.GetSize(); ++i) {
        GPoint3d p = top ? m_Frame.GetTopPoint(i, base) : m_Frame.GetBottomPoint(i, base);
        p.z += dz;
        ok = top ? m_Frame.SetTopPoint(i, p, base) : m_Frame.SetBottomPoint(i, p, base);
    }
    for (int k = 0; ok && k < GetSegmentCount(); ++k) {
        if (!HasPlanArc(k) && !(top ? HasTopArc(k) : HasBottomArc(k))) continue;
        GPoint3d p = top ? m_Frame.GetTopPass(k, base) : m_Frame.GetBottomPass(k, base);
        p.z += dz;
        ok = top ? m_Frame.SetTopPass(k, p, base) : m_Frame.SetBottomPass(k, p, base);
    }
    if (!ok) {
        m_Frame = before;
        return false;
    }
    SetUpdate(true);
    return true;
}

bool SNormalWall::SetTopHeight(double h) { return ShiftHeights(h - GetTopHeight(), true); }

bool SNormalWall::SetBottomHeight(double h) { return ShiftHeights(h - GetBottomHeight(), false); }

// ---- schedule, floor and parents ----

bool SNormalWall::SetListID(DWORD id) {
    const SList* list = List();
    if (!list || list->m_Wall.IsListEmpty(id)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

bool SNormalWall::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

bool SNormalWall::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const SList* list = List();
    const auto baseOf = [&](const SMaterial* parent) {
        if (parent) return parent->GetThisBase();
        return list ? list->m_Floor.GetBase(m_dwFloorID) : GBase();
    };
    const GBase from = baseOf(oldParent), to = baseOf(newParent);
    m_Angle += from.angle - to.angle;
    m_Frame.ChangeBase(from, to);
    SPArray<SMaterial> children;
    GetChilds(children, false);
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (auto* h = dynamic_cast<SHostedHeight*>(children[i])) h->ChangeHeightBase(from, to);
    SetUpdate(true);
    return true;
}

bool SNormalWall::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    const int index = IDtoIndex(pointID);
    const Run run = RunOf(index);
    const int k = InRun(index) / 2;
    if ((run == Run::Top || run == Run::Bottom) && k < m_Frame.GetSize()) {
        const bool top = run == Run::Top;
        const GBase base = GetBase();
        localWallFrame& f = m_Frame[k];
        if (InRun(index) % 2 == 0) {
            (top ? f.top : f.bottom).SetBaseID(parentPointID, base);
            f.point.SetBaseID(parentPointID, base);
        } else if (LWallCircle* c = f.GetCircle()) {
            (top ? c->top : c->bottom).SetBaseID(parentPointID, base);
            c->pass.SetBaseID(parentPointID, base);
        } else if (LCircle3d* c = top ? f.GetTopCircle() : f.GetBottomCircle()) {
            // Without a plan arc the pass handle belongs to the arc in space.
            c->pass.SetBaseID(parentPointID, base);
            c->center.SetBaseID(parentPointID, base);
        }
    }
    SetUpdate(true);
    return true;
}

// ---- selection and moves ----

DWORD SNormalWall::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const int index = IDtoIndex(id);
    const int n = m_Frame.GetSize();
    if (IsPointID(id) && RunOf(index) == Run::Side && index - kSideHandle < 6u && n > 0) {
        const int j = index - static_cast<int>(kSideHandle);
        const int end = j < 3 ? 0 : n - 1;
        const GBase base = GetBase();
        const GPoint3d side = GetPoint(id);
        const GPoint3d v = m_Frame.GetBottomPoint(end, base);
        m_Frame.MoveBy(GPoint3d(side.x - v.x, side.y - v.y, 0.0), base);
        m_nBasePosition = j % 3;
        id = MakePointID(2 * end);
        SetUpdate(true);
    } else if (flag && index % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    return FixAndAdjust(id);
}

DWORD SNormalWall::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag || id >= kTopLine) return kit::kElementHandle;
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SNormalWall::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IDtoIndex(id);
    const int i = InRun(index);
    const int k = i / 2;
    if (k >= m_Frame.GetSize()) return id;
    const bool pass = i % 2 == 1;
    if (pass && k >= GetSegmentCount()) return id;
    const GBase base = GetBase();
    bool moved = false;
    switch (RunOf(index)) {
        case Run::Plan:
            moved = pass ? m_Frame.SetPassPoint(k, Plan(p), base) : m_Frame.SetPoint(k, Plan(p), base);
            break;
        case Run::Top: moved = pass ? m_Frame.SetTopPass(k, p, base) : m_Frame.SetTopPoint(k, p, base); break;
        case Run::Bottom:
            moved = pass ? m_Frame.SetBottomPass(k, p, base) : m_Frame.SetBottomPoint(k, p, base);
            break;
        default: break;
    }
    if (moved) SetUpdate(true);
    return id;
}

void SNormalWall::MoveMaterial(const GPoint3d& d) {
    m_Frame.MoveBy(d, GetBase());
    SetUpdate(true);
}

DWORD SNormalWall::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    m_Frame.MoveBy(p - GetPoint(m_dwFixPointID), GetBase());
    SetUpdate(true);
    return id;
}

// ---- mirroring ----

void SNormalWall::Mirroring(const SMaterial&, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    const GVector3d w(GVector3d(p1, p2), v);
    const GBase base = GetBase();
    const SRadian theta(std::atan2(w.y, w.x) * 180.0 / kGeomPi);
    m_Angle = theta + theta - m_Angle - base.angle;
    m_Frame.ChangeAngle(m_Angle);
    m_Frame.MirrorBy(w, p1, base);
    if (m_nBasePosition == 0)
        m_nBasePosition = 2;
    else if (m_nBasePosition == 2)
        m_nBasePosition = 0;
    std::swap(m_dExtraLeft, m_dExtraRight);
    SetUpdate(true);
}
