// The leaning wall: creation, points and arcs of the plan line and of the
// profile, moving the whole wall by the profile's first point, heights,
// the closed flag, turning, mirroring, parents, selection and moves.
#include <cmath>
#include <utility>

#include "material/kit/pickids.h"
#include "material/lists/list.h"
#include "material/wall/leaningwall.h"

namespace {

constexpr int kProfileIndex = static_cast<int>(SLeaningWall::kProfileHandle);
constexpr int kSideIndex = static_cast<int>(SLeaningWall::kSideHandle);

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }

}  // namespace

// ---- creation ----

DWORD SLeaningWall::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const SList* list = List();
    const double bottom = list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
    m_Section.RemoveAll();
    m_Section.Add(GPoint2d(0.0, 0.0));
    m_Section.Add(GPoint2d(0.0, p.z - bottom));
    const SRadian a = m_Angle + base.angle;
    const GVector2d d(a, false);
    m_Path.RemoveAll();
    m_Path.SetAngle(a, Plan(p), base);
    m_Path.Add(Plan(p), base, 0);
    m_Path.Add(GPoint2d(p.x + 6000.0 * d.x, p.y + 6000.0 * d.y), base, 0);
    m_Height.GlobalTo(bottom, base, 0);
    SetLid(false);
    SetBottom(!(list && list->m_Floor.GetType(m_dwFloorID) == 2));
    SetSide(true);
    SetConcrete(true);
    m_dwFixPointID = 2;
    SetUpdate(true);
    return 2;
}

// ---- points and arcs ----

bool SLeaningWall::AddPoint(DWORD id, const GPoint3d& p) {
    const int index = IDtoIndex(id);
    int k = 0;
    if (index < kProfileIndex) {
        if (index >= m_Path.GetLineSize()) return false;
        if (!SWall::AddPoint(static_cast<int>(id))) return false;
        k = m_Path.InsertAt(index, Plan(p), GetBase(), true);
        m_dwFixPointID = MakePointID(2 * k);
    } else {
        const int j = index - kProfileIndex;
        if (j >= m_Section.GetSize() - 1) return false;
        k = m_Section.InsertAt(j, GlobalToProfile(p), true);
        m_dwFixPointID = kProfileHandle + 2u * static_cast<DWORD>(k);
    }
    SetUpdate(true);
    AdjustOpening();
    return true;
}

bool SLeaningWall::RemovePoint(DWORD id, const GPoint3d&) {
    const int index = IDtoIndex(id);
    if (index % 2 != 0 || index >= kSideIndex) return false;
    if (index >= kProfileIndex) {
        const int j = (index - kProfileIndex) / 2;
        // The origin stays, and so do two points.
        if (m_Section.GetSize() < 3 || j == 0 || j >= m_Section.GetSize()) return false;
        if (m_dwFixPointID != id) AdjustOpening();
        m_Section.RemoveAt(j);
        m_dwFixPointID = kProfileHandle;
    } else {
        const int j = index / 2;
        if (m_Path.GetSize() < 3 || j >= m_Path.GetSize()) return false;
        if (m_dwFixPointID != id) SetOriginPoint(GetPoint(id));
        if (!SWall::RemovePoint(j, m_Path.GetLineSize())) return false;
        m_Path.RemoveAt(j, GetBase());
        m_dwFixPointID = 0;
    }
    SetUpdate(true);
    return true;
}

bool SLeaningWall::SetCurve(DWORD id, const GPoint3d& p) {
    const int index = IDtoIndex(id);
    if (index >= kSideIndex) return false;
    if (index >= kProfileIndex) {
        const int j = index - kProfileIndex;
        if (j >= m_Section.GetSize() - 1) return false;
        if (m_Section.IsCircle(j)) {
            if (m_dwFixPointID % 2 == 0) SetOriginPoint(GetPoint(kProfileHandle + 2u * static_cast<DWORD>(j) + 1u));
            m_Section.RemoveCircle(j);
            m_dwFixPointID = kProfileHandle;
        } else {
            m_Section.InsertCircle(j, GlobalToProfile(p), 1.0);
            m_dwFixPointID = kProfileHandle + 2u * static_cast<DWORD>(j) + 1u;
        }
    } else {
        if (index >= m_Path.GetLineSize()) return false;
        if (m_Path.IsCircle(index)) {
            if (m_dwFixPointID % 2 == 0) SetOriginPoint(GetPoint(MakePointID(2 * index + 1)));
            m_Path.RemoveCircle(index);
            m_dwFixPointID = 0;
        } else {
            if (!SWall::SetCurve(index)) return false;
            m_Path.InsertCircle(index, Plan(p), GetBase());
            m_dwFixPointID = MakePointID(2 * index + 1);
        }
    }
    SetUpdate(true);
    return true;
}

bool SLeaningWall::SetRadius(DWORD id, double r) {
    const int index = IDtoIndex(id);
    if (index >= kSideIndex) return false;
    if (index >= kProfileIndex) {
        if (!IsProfileArc(index - kProfileIndex)) return false;
        m_Section.SetRadius(index - kProfileIndex, r);
    } else {
        if (!IsPathArc(index)) return false;
        m_Path.SetRadius(index, r, GetBase());
    }
    return Updated();
}

bool SLeaningWall::SetRatio(DWORD id, double ratio) {
    const int index = IDtoIndex(id);
    if (index >= kProfileIndex || !IsPathArc(index)) return false;
    m_Path.SetRatio(index, ratio, GetBase());
    return Updated();
}

void SLeaningWall::SetLoop(bool closed) {
    if (closed == m_Path.IsLoop()) return;
    const int n = m_Path.GetSize();
    if (!closed && n > 0 && m_Path.IsCircle(n - 1)) {
        m_Path.RemoveCircle(n - 1);
        if (m_dwFixPointID == MakePointID(2 * (n - 1) + 1)) m_dwFixPointID = 0;
    }
    m_Path.SetLoop(closed);
    SetUpdate(true);
}

// ---- heights, turning, mirroring, parents ----

bool SLeaningWall::SetBottomHeight(double h) {
    m_Height.GlobalTo(h, GetBase());
    return Updated();
}

bool SLeaningWall::SetTopHeight(double h) {
    const int n = m_Section.GetSize();
    if (n == 0) return false;
    const GPoint2d last = m_Section.GetPoint(n - 1);
    m_Section.SetPoint(n - 1, GPoint2d(last.x, h - GetBottomHeight()));
    return Updated();
}

bool SLeaningWall::SetAngle(const SRadian& angle, const GPoint3d& centre) {
    const GBase base = GetBase();
    m_Angle = angle - base.angle;
    m_Path.SetAngle(angle, Plan(centre), base);
    RotateOpenings();
    return Updated();
}

void SLeaningWall::Mirroring(const SMaterial&, const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v) {
    const GVector3d c(GVector3d(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z), v);
    const GBase base = GetBase();
    SRadian turned;
    turned.SetRadian(2.0 * std::atan2(c.y, c.x) - m_Angle.GetRadian());
    m_Angle = turned - base.angle;
    m_Path.ChangeAngle(m_Angle);
    m_Path.MirrorBy(Plan(p1), Plan(p2), base);
    // The profile is mirrored about the vertical through its first point.
    GFrame2d mirrored;
    mirrored.SetAngle(m_Section.GetAngle(), GPoint2d());
    mirrored.SetLoop(m_Section.IsLoop());
    for (int i = 0; i < m_Section.GetSize(); ++i) {
        const GPoint2d q = m_Section.GetPoint(i);
        mirrored.Add(GPoint2d(-q.x, q.y));
    }
    for (int i = 0; i < m_Section.GetLineSize(); ++i) {
        if (!m_Section.IsCircle(i)) continue;
        const GPoint2d pass = m_Section.GetPassPoint(i);
        mirrored.InsertCircle(i, GPoint2d(-pass.x, pass.y), m_Section.GetRatio(i));
    }
    m_Section = mirrored;
    if (m_nBasePosition == 0)
        m_nBasePosition = 2;
    else if (m_nBasePosition == 2)
        m_nBasePosition = 0;
    std::swap(m_dExtraLeft, m_dExtraRight);
    SetUpdate(true);
}

bool SLeaningWall::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    GBase from, to;
    if (!ChangeParent(oldParent, newParent, from, to)) return false;
    m_Path.ChangeBase(from, to);
    return Updated();
}

bool SLeaningWall::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    return Updated();
}

// ---- selection and moves ----

DWORD SLeaningWall::SelectPoint(DWORD id, const GPoint3d& p, bool flag) {
    const int index = IDtoIndex(id);
    const int n = m_Path.GetSize();
    if (index >= kSideIndex) {
        const int m = index - kSideIndex;
        if (m <= 5 && n > 0) {
            // The reference line moves onto that side line; the wall stays.
            const int end = m >= 3 ? n - 1 : 0;
            const GBase base = GetBase();
            const GPoint3d s = GetPoint(id);
            const GPoint2d e = m_Path.GetPoint(end, base);
            m_Path.MoveBy(GPoint2d(s.x - e.x, s.y - e.y), base);
            m_nBasePosition = m % 3;
            id = MakePointID(2 * end);
            SetUpdate(true);
        }
    } else if (flag && index % 2 == 0) {
        RemovePoint(id, p);
        return kNone;
    }
    return FixAndAdjust(id);
}

DWORD SLeaningWall::SelectLine(DWORD id, const GPoint3d& p, bool flag) {
    if (!flag) return kit::kElementHandle;
    AddPoint(id, p);
    return m_dwFixPointID;
}

DWORD SLeaningWall::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int index = IDtoIndex(id);
    const GBase base = GetBase();
    if (index >= kSideIndex) return id;
    if (index >= kProfileIndex) {
        const int i = index - kProfileIndex, j = i / 2;
        const GPoint2d q = GlobalToProfile(p);
        if (j >= m_Section.GetSize()) return id;
        if (i % 2 == 1) {
            if (IsProfileArc(j)) m_Section.SetPassPoint(j, q);
        } else {
            m_Section.SetPoint(j, q);
        }
        if (i == 0) {
            // The whole wall follows its profile's origin.
            const GPoint3d s = ProfileToGlobal(GPoint2d(0.0, 0.0));
            m_Path.MoveBy(GPoint2d(p.x - s.x, p.y - s.y), base);
            m_Height.GlobalTo(p.z, base);
            m_Section -= q;
        }
    } else {
        const int j = index / 2;
        if (j >= m_Path.GetSize()) return id;
        if (index % 2 == 1) {
            if (IsPathArc(j)) m_Path.SetPassPoint(j, Plan(p), base);
        } else {
            m_Path.SetPoint(j, Plan(p), base);
        }
        m_Height.GlobalTo(p.z, base);
    }
    SetUpdate(true);
    return id;
}

void SLeaningWall::MoveMaterial(const GPoint3d& d) {
    m_Path.MoveBy(Plan(d), GetBase());
    m_Height.MoveBy(d.z, GetBase());
    SetUpdate(true);
}

DWORD SLeaningWall::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    MoveMaterial(p - GetPoint(m_dwFixPointID));
    return id;
}
