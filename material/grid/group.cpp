#include "material/grid/group.h"
#include "material/kit/texteditor.h"

#include <algorithm>
#include <cmath>

#include "material/element/materials.h"
#include "material/grid/coreline.h"
#include "material/grid/gridutil.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SGroup, SMaterial, VERSIONABLE_SCHEMA | 10)

using grid::Dot2;

namespace {
constexpr DWORD kHeightHandle = 0x800000u;
constexpr DWORD kLineBase = 0x1000000u;
constexpr DWORD kTextBase = 0x2000000u;
constexpr DWORD kElementID = 0x3000000u;

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
GPoint3d Lift(const GPoint2d& p, double z) { return GPoint3d(p.x, p.y, z); }

void StoreList(CArchive& ar, const SArray<double>& list) {
    ar.WriteCount(static_cast<DWORD_PTR>(list.GetSize()));
    for (INT_PTR i = 0; i < list.GetSize(); ++i) ar << list[i];
}

void LoadList(CArchive& ar, SArray<double>& list, bool old) {
    DWORD_PTR n = 0;
    if (old) {
        int32_t count = 0;
        ar >> count;
        if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        n = static_cast<DWORD_PTR>(count);
    } else {
        n = ar.ReadCount();
    }
    grid::LoadDoubles(ar, list, n);
}
}  // namespace

SGroup::SGroup() = default;

SGroup& SGroup::operator=(const SGroup& o) {
    if (this == &o) return *this;
    SMaterial::operator=(o);
    m_Bottom = o.m_Bottom;
    m_Top = o.m_Top;
    m_X = o.m_X;
    m_Y = o.m_Y;
    m_Z = o.m_Z;
    m_nMode = o.m_nMode;
    return *this;
}

SMaterial& SGroup::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* other = dynamic_cast<const SGroup*>(&o)) {
        m_nMode = other->m_nMode;
        m_Bottom = other->m_Bottom;
        m_Top = other->m_Top;
        m_X = other->m_X;
        m_Y = other->m_Y;
        m_Z = other->m_Z;
    }
    return SMaterial::operator=(o);
}

// ---- geometry ----

SGroup::Box SGroup::Geometry(bool withBase) const {
    const GBase base = GetBase();
    Box box;
    box.P = m_Bottom.ToGlobal(base);
    box.Q = m_Top.ToGlobal(base);
    const SRadian a = withBase ? base.angle + m_Angle : m_Angle;
    const double r = a.GetRadian();
    box.u = GPoint2d(std::cos(r), std::sin(r));
    box.v = GPoint2d(-std::sin(r), std::cos(r));
    const GPoint2d d = Plan(box.Q) - Plan(box.P);
    box.a = Dot2(d, box.u);
    box.b = Dot2(d, box.v);
    box.h = box.Q.z - box.P.z;
    return box;
}

double SGroup::Level(const Box& box, int k) const {
    const int nz = static_cast<int>(m_Z.GetSize());
    if (k < 0 || k >= nz) return box.P.z;
    if (m_nMode == 1) {
        const double top = m_Z[nz - 1];
        return std::fabs(top) > 1e-12 ? box.P.z + box.h * m_Z[k] / top : box.P.z;
    }
    return box.P.z + m_Z[k];
}

GPoint3d SGroup::GridPoint(const Box& box, int i, int j, int k) const {
    const double x = i < m_X.GetSize() ? m_X[i] : 0.0, y = j < m_Y.GetSize() ? m_Y[j] : 0.0;
    return Lift(Plan(box.P) + box.u * x + box.v * y, Level(box, k));
}

void SGroup::StoreCorners(const GPoint3d& P, const GPoint3d& Q) {
    const GBase base = GetBase();
    m_Bottom.GlobalTo(P, base);
    m_Top.GlobalTo(Q, base);
}

double SGroup::FloorBottom() const {
    const SList* list = List();
    return list ? list->m_Floor.GetBottom(m_dwFloorID) : 0.0;
}

bool SGroup::ChildrenAccept() const {
    const GBase base = GetThisBase();
    for (INT_PTR i = m_Children.GetSize() - 1; i >= 0; --i)
        if (m_Children[i] && !m_Children[i]->IsEnabledUpdateParent(base)) return false;
    return true;
}

int SGroup::CommonParts() const {
    int code = static_cast<int>(kNone);
    for (INT_PTR i = 0; i < m_Children.GetSize(); ++i) {
        if (!m_Children[i]) continue;
        const int c = m_Children[i]->GetParts();
        if (i == 0) code = c;
        else if (c != code) return static_cast<int>(kNone);
    }
    return code;
}

// ---- handles ----

SArray<DWORD> SGroup::GetIDs(int mode, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds;
    const int nx = static_cast<int>(m_X.GetSize()), ny = static_cast<int>(m_Y.GetSize()),
              nz = static_cast<int>(m_Z.GetSize());
    const bool plan = mode == 0 || mode == 3, side = mode == 1 || mode == 3;
    if (kind == kPoint || all) {
        if (plan)
            for (int i = 0; i < nx; ++i)
                for (int j = 0; j < ny; ++j) ids.Add((m_dwFixPointID & 0xF00u) + MakePointID(i, j, 0));
        if (side && nz > 0)
            for (int k = 0; k < nz; ++k) ids.Add((m_dwFixPointID & 0xFFu) + kHeightHandle + MakePointID(0, 0, k));
    }
    if (kind == kLine || all) {
        if (plan)
            for (DWORD e = 0; e < 4; ++e) ids.Add(kLineBase + e);
        if (side)
            for (DWORD e = 4; e < 8; ++e) ids.Add(kLineBase + e);
    }
    if (kind == kElement || all) ids.Add(kElementID);
    if ((kind == kText || all) && side)
        for (int t = 0; t + 1 < nz; ++t) ids.Add(kTextBase + static_cast<DWORD>(t));
    return ids;
}

SArray<DWORD> SGroup::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    if (IsLineID(id)) ids.Add(32800);
    else if (IsPointID(id)) ids.Add(32801);
    ids.Add(32782);
    return ids;
}

SArray<DWORD> SGroup::MovePointIDs() const {
    SArray<DWORD> ids;
    ids.Add(m_dwFixPointID);
    return ids;
}

SArray<DWORD> SGroup::ReferToPointIDs() const {
    SArray<DWORD> ids;
    for (int i = 0; i < m_X.GetSize(); ++i)
        for (int j = 0; j < m_Y.GetSize(); ++j)
            for (int k = 0; k < m_Z.GetSize(); ++k) ids.Add(MakePointID(i, j, k));
    return ids;
}

GPoint3d SGroup::GetPoint(DWORD id) const {
    return GridPoint(Geometry(false), static_cast<int>(id & 15u), static_cast<int>((id >> 4) & 15u),
                     static_cast<int>((id >> 8) & 15u));
}

GFrame3d SGroup::GetLine(DWORD id) const {
    GFrame3d line;
    line.SetLoop(false);
    const int e = IDtoIndex(id);
    if (!IsLineID(id) || e >= 8) return line;
    const Box box = Geometry(false);
    const GPoint2d P = Plan(box.P), A = P + box.u * box.a, B = P + box.v * box.b, AB = A + box.v * box.b;
    const double z0 = box.P.z, z1 = box.P.z + box.h;
    GPoint3d from, to;
    switch (e) {
        case 0: from = Lift(P, z0); to = Lift(A, z0); break;
        case 1: from = Lift(AB, z0); to = Lift(B, z0); break;
        case 2: from = Lift(B, z0); to = Lift(P, z0); break;
        case 3: from = Lift(A, z0); to = Lift(AB, z0); break;
        case 4: from = Lift(P, z0); to = Lift(P, z1); break;
        case 5: from = Lift(A, z0); to = Lift(A, z1); break;
        case 6: from = Lift(B, z0); to = Lift(B, z1); break;
        default: from = Lift(AB, z0); to = Lift(AB, z1); break;
    }
    line.Add(from);
    line.Add(to);
    return line;
}

CStringW SGroup::GetText(DWORD id) const {
    const int t = IDtoIndex(id);
    if (!IsTextID(id) || t + 1 >= m_Z.GetSize()) return CStringW();
    return grid::FormatValue(m_Z[t + 1] - m_Z[t]);
}

double SGroup::GetTopHeight() const { return m_Top.ToGlobal(GetBase()).z; }
double SGroup::GetBottomHeight() const { return m_Bottom.ToGlobal(GetBase()).z; }

// ---- creation and the grid ----

DWORD SGroup::New(const GPoint3d& p) {
    const GBase base = GetBase();
    const Box box = Geometry(true);
    const double bottom = FloorBottom();
    m_Bottom.GlobalTo(GPoint3d(p.x, p.y, bottom), base, 0);
    const GPoint2d q = Plan(p) + box.u * 6000.0 + box.v * 6000.0;
    m_Top.GlobalTo(GPoint3d(q.x, q.y, p.z), base, 1);
    m_X.RemoveAll();
    m_X.Add(0.0);
    m_X.Add(6000.0);
    m_Y.RemoveAll();
    m_Y.Add(0.0);
    m_Y.Add(6000.0);
    m_Z.RemoveAll();
    m_Z.Add(0.0);
    m_Z.Add(m_nMode == 0 ? p.z - bottom : 1.0);
    m_dwFixPointID = MakePointID(1, 1, 1);
    return m_dwFixPointID;
}

bool SGroup::NewDirect(const GPoint3d& P, const GPoint3d& Q, int mode, int nx, int ny, int nz, const double* xs,
                       const double* ys, const double* zs) {
    if (Q.x - P.x < -0.0001 || Q.y - P.y < -0.0001 || Q.z - P.z < -0.0001) return false;
    // A mode that is neither absolute nor proportional leaves the group as it was.
    if (mode != 0 && mode != 1) return false;
    m_X.RemoveAll();
    m_X.Add(0.0);
    m_X.Add(Q.x - P.x);
    m_Y.RemoveAll();
    m_Y.Add(0.0);
    m_Y.Add(Q.y - P.y);
    m_Z.RemoveAll();
    m_Z.Add(0.0);
    m_Z.Add(mode == 0 ? Q.z - P.z : 1.0);
    m_nMode = mode;
    const GBase base = GetBase();
    m_Bottom.GlobalTo(P, base, 0);
    m_Top.GlobalTo(Q, base, 1);
    const bool ok = SetGrid(nx, ny, nz, xs, ys, zs);
    if (ok) m_dwFixPointID = MakePointID(0, 0, 0);
    return ok;
}

bool SGroup::SetGrid(int nx, int ny, int nz, const double* xs, const double* ys, const double* zs) {
    for (int n : {nx, ny, nz})
        if (n < 1 || n > 15) return false;
    auto divide = [](SArray<double>& list, int count, const double* sizes, bool shares) {
        const double last = list.GetSize() > 0 ? list[list.GetSize() - 1] : 0.0;
        list.SetSize(count + 1);
        list[0] = 0.0;
        for (int i = 1; i <= count; ++i) {
            if (sizes) list[i] = list[i - 1] + sizes[i - 1];
            else if (shares) list[i] = i;
            else list[i] = i * last / count;
        }
    };
    divide(m_X, nx, xs, false);
    divide(m_Y, ny, ys, false);
    divide(m_Z, nz, zs, m_nMode == 1);
    const Box box = Geometry(true);
    const GPoint2d q = Plan(box.P) + box.u * m_X[nx] + box.v * m_Y[ny];
    const double z = m_nMode == 0 ? box.P.z + m_Z[nz] : box.Q.z;
    StoreCorners(box.P, Lift(q, z));
    SetUpdate(true);
    return true;
}

bool SGroup::SetHeight(double h) {
    const int nz = static_cast<int>(m_Z.GetSize());
    if (nz < 2) return false;
    if (m_nMode == 0) {
        if (!(h > m_Z[nz - 2] - 0.0001)) return false;
        m_Z[nz - 1] = h;
    }
    const Box box = Geometry(true);
    StoreCorners(box.P, GPoint3d(box.Q.x, box.Q.y, box.P.z + h));
    SetUpdate(true);
    return true;
}

bool SGroup::SetTopHeight(double h) {
    const int nz = static_cast<int>(m_Z.GetSize());
    if (nz < 2) return false;
    const Box box = Geometry(true);
    const LPoint3d keep = m_Top;
    const SArray<double> z = m_Z;
    if (m_nMode == 0) {
        if (h < box.P.z + m_Z[nz - 2] + 0.0001) return false;
        m_Z[nz - 1] = h - box.P.z;
    } else if (h < box.P.z + 0.0001) {
        return false;
    }
    m_Top.GlobalTo(GPoint3d(box.Q.x, box.Q.y, h), GetBase());
    if (!ChildrenAccept()) {
        m_Top = keep;
        m_Z = z;
        return false;
    }
    SetUpdate(true);
    return true;
}

bool SGroup::SetBottomHeight(double h) {
    const int nz = static_cast<int>(m_Z.GetSize());
    if (nz < 2) return false;
    const Box box = Geometry(true);
    const LPoint3d keep = m_Bottom;
    const SArray<double> z = m_Z;
    if (m_nMode == 0) {
        if (h > box.P.z + m_Z[1] - 0.0001) return false;
        for (int k = 1; k < nz; ++k) m_Z[k] -= h - box.P.z;
    } else if (h > box.Q.z - 0.0001) {
        return false;
    }
    m_Bottom.GlobalTo(GPoint3d(box.P.x, box.P.y, h), GetBase());
    if (!ChildrenAccept()) {
        m_Bottom = keep;
        m_Z = z;
        return false;
    }
    SetUpdate(true);
    return true;
}

DWORD SGroup::MovePoint(DWORD id, const GPoint3d& p, bool) {
    const int i = static_cast<int>(id & 15u), j = static_cast<int>(((id & 0x7FFFFFu) >> 4) & 15u),
              k = static_cast<int>(((id & 0x7FFFFFu) >> 8) & 15u);
    const int nx = static_cast<int>(m_X.GetSize()), ny = static_cast<int>(m_Y.GetSize()),
              nz = static_cast<int>(m_Z.GetSize());
    if (i >= nx || j >= ny || k >= nz || nz < 2) return id;
    const Box box = Geometry(true);
    const GPoint2d d = Plan(p) - Plan(box.P);
    const double du = Dot2(d, box.u), dv = Dot2(d, box.v);
    double dz = p.z - box.P.z;
    auto inside = [](const SArray<double>& list, int n, int at, double value) {
        if (at > 0 && !(value >= list[at - 1] + 0.0001)) return false;
        if (at < n - 1 && !(value <= list[at + 1] - 0.0001)) return false;
        return true;
    };
    if (!inside(m_X, nx, i, du) || !inside(m_Y, ny, j, dv)) return id;
    if (m_nMode == 0) {
        if (!inside(m_Z, nz, k, dz)) return id;
    } else if (k == 0) {
        if (p.z > box.Q.z) return id;
        dz = m_Z[k];
    } else if (k == nz - 1) {
        if (p.z < box.P.z) return id;
        dz = m_Z[k];
    } else {
        if (std::fabs(box.h) < 1e-12) return id;
        dz = dz * m_Z[nz - 1] / box.h;
        if (!inside(m_Z, nz, k, dz)) return id;
    }
    const LPoint3d keepP = m_Bottom, keepQ = m_Top;
    const SArray<double> keepX = m_X, keepY = m_Y, keepZ = m_Z;
    m_X[i] = du;
    m_Y[j] = dv;
    m_Z[k] = dz;
    GPoint2d P = Plan(box.P), Q = Plan(box.Q);
    double Pz = box.P.z, Qz = box.Q.z;
    if (i == 0) {
        P = P + box.u * du;
        for (int n = 0; n < nx; ++n) m_X[n] -= du;
    } else if (i == nx - 1) {
        Q = Q + box.u * (du - box.a);
    }
    if (j == 0) {
        P = P + box.v * dv;
        for (int n = 0; n < ny; ++n) m_Y[n] -= dv;
    } else if (j == ny - 1) {
        Q = Q + box.v * (dv - box.b);
    }
    if (k == 0) {
        Pz = p.z;
        if (m_nMode == 0)
            for (int n = 0; n < nz; ++n) m_Z[n] -= dz;
    } else if (k == nz - 1) {
        Qz = p.z;
    }
    // Moving P along one axis must not shift Q's extent along the other.
    StoreCorners(Lift(P, Pz), Lift(Q, Qz));
    if (!ChildrenAccept()) {
        m_Bottom = keepP;
        m_Top = keepQ;
        m_X = keepX;
        m_Y = keepY;
        m_Z = keepZ;
        return id;
    }
    SetUpdate(true);
    return id;
}

bool SGroup::AddPoint(DWORD id, const GPoint3d& p) {
    if (m_Children.GetSize() > 0) return false;
    const int e = IDtoIndex(id);
    if (e >= 8) return Touch();
    SArray<double>& list = e < 2 ? m_X : e < 4 ? m_Y : m_Z;
    if (list.GetSize() >= 16 || list.GetSize() < 2) return false;
    const Box box = Geometry(true);
    const GPoint2d d = Plan(p) - Plan(box.P);
    double at = e < 2 ? Dot2(d, box.u) : e < 4 ? Dot2(d, box.v) : p.z - box.P.z;
    if (e >= 4 && m_nMode == 1) {
        if (std::fabs(box.h) < 1e-12) return false;
        at = at * m_Z[m_Z.GetSize() - 1] / box.h;
    }
    // A point outside the box along the axis has no place among the boundaries.
    if (at < 0.0 || at > list[list.GetSize() - 1]) return false;
    int j = 1;
    while (j < list.GetSize() && list[j] < at) ++j;
    list.InsertAt(j, at);
    const int nx = static_cast<int>(m_X.GetSize()), ny = static_cast<int>(m_Y.GetSize());
    const int level = static_cast<int>((m_dwFixPointID >> 8) & 15u);
    if (e < 2) m_dwFixPointID = MakePointID(j + 1, e == 0 ? 0 : ny - 1, level);
    else if (e < 4) m_dwFixPointID = MakePointID(e == 2 ? 0 : nx - 1, j + 1, level);
    else m_dwFixPointID = MakePointID((e & 1) ? nx - 1 : 0, e >= 6 ? ny - 1 : 0, j + 1);
    SetUpdate(true);
    return true;
}

bool SGroup::RemovePoint(DWORD id, const GPoint3d&) {
    if (m_Children.GetSize() > 0) return false;
    const DWORD index = static_cast<DWORD>(IDtoIndex(id));
    if (index >= kHeightHandle) {
        const int k = static_cast<int>((index >> 8) & 15u);
        if (k > 0 && k < m_Z.GetSize() - 1) {
            m_Z.RemoveAt(k);
            m_dwFixPointID &= 0xFFu;
        }
    } else {
        const int i = static_cast<int>(index & 15u), j = static_cast<int>((index >> 4) & 15u);
        if (i > 0 && i < m_X.GetSize() - 1) {
            m_X.RemoveAt(i);
            m_dwFixPointID &= ~0xFu;
        }
        if (j > 0 && j < m_Y.GetSize() - 1) {
            m_Y.RemoveAt(j);
            m_dwFixPointID &= ~0xF0u;
        }
    }
    SetUpdate(true);
    return true;
}

bool SGroup::SetText(DWORD id, const CStringW& text) {
    const int t = IDtoIndex(id);
    const int nz = static_cast<int>(m_Z.GetSize());
    if (!IsTextID(id) || t + 1 >= nz) return false;
    double v = 0.0;
    if (!grid::Evaluate(text, v) || v <= 0.0001) return false;
    const SArray<double> keep = m_Z;
    if (m_nMode == 0) {
        // A storey may not reach past the level above it.
        if (t + 2 < nz && m_Z[t] + v > m_Z[t + 2] - 0.0001) return false;
        m_Z[t + 1] = m_Z[t] + v;
    } else {
        const double diff = v - (m_Z[t + 1] - m_Z[t]);
        for (int k = t + 1; k < nz; ++k) m_Z[k] += diff;
    }
    if (!ChildrenAccept()) {
        m_Z = keep;
        return false;
    }
    if (m_nMode == 0) {
        const Box box = Geometry(true);
        m_Top.GlobalTo(GPoint3d(box.Q.x, box.Q.y, box.P.z + m_Z[nz - 1]), GetBase());
    }
    SetUpdate(true);
    return true;
}

bool SGroup::SetFloorID(DWORD id) {
    const SList* list = List();
    if (m_dwFloorID != kNone && list && std::fabs(list->m_Floor.GetHeight(id)) <= 0.0001) return false;
    if (!SMaterial::SetFloorID(id)) return false;
    if (m_dwMaterialID != kNone) {
        const Box box = Geometry(true);
        if (box.h < 0.0001) {
            Delete();
            return false;
        }
        const int nz = static_cast<int>(m_Z.GetSize());
        if (m_nMode == 0 && nz >= 2) {
            m_Z[nz - 1] = box.h;
            if (box.h < m_Z[nz - 2] + 0.0001)
                for (int k = 0; k < nz; ++k) m_Z[k] = k * box.h / (nz - 1);
        }
    }
    SetUpdate(true);
    return true;
}

bool SGroup::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(pointID, parentPointID)) return false;
    SetUpdate(true);
    return true;
}

void SGroup::SelectText(DWORD id, const SView& view) { kit::OpenTextEditor(view, this, id); }

bool SGroup::SetAngle(const SRadian& angle, const GPoint3d& c) {
    const GBase base = GetBase();
    const Box box = Geometry(true);
    const SRadian turn = angle - (m_Angle + base.angle);
    const GVector2d r(turn, false);
    const GPoint2d centre(c.x, c.y);
    m_Angle = angle - base.angle;
    StoreCorners(Lift(r.Rotate(Plan(box.P), centre), box.P.z), Lift(r.Rotate(Plan(box.Q), centre), box.Q.z));
    SetUpdate(true);
    return true;
}

DWORD SGroup::MoveMaterial(DWORD id, const GPoint3d& p, bool) {
    const GBase base = GetBase();
    const GPoint3d d = p - GetPoint(m_dwFixPointID);
    m_Bottom.MoveBy(d, base);
    m_Top.MoveBy(d, base);
    SetUpdate(true);
    return id;
}

bool SGroup::MoveDirect(const GPoint2d& p, const SRadian& angle) {
    const GBase base = GetBase();
    const Box box = Geometry(true);
    const GPoint2d c = (Plan(box.P) + Plan(box.Q)) / 2.0, t = p - c;
    const GVector2d r(angle - (m_Angle + base.angle), false);
    m_Angle = angle - base.angle;
    StoreCorners(Lift(r.Rotate(Plan(box.P) + t, p), box.P.z), Lift(r.Rotate(Plan(box.Q) + t, p), box.Q.z));
    return true;
}

// ---- membership and mode ----

bool SGroup::SetMode(int mode) {
    if (mode == m_nMode) return true;
    const int nz = static_cast<int>(m_Z.GetSize());
    if (m_nMode == 1 && nz >= 2 && std::fabs(m_Z[nz - 1]) > 1e-12) {
        const double k = Geometry(true).h / m_Z[nz - 1];
        for (int i = 0; i < nz; ++i) m_Z[i] *= k;
    }
    m_nMode = mode;
    SetRedraw(true);
    return true;
}

void SGroup::SetLockGroup(bool lock) {
    if (lock == IsLockGroup()) return;
    m_dwFlag = lock ? (m_dwFlag | kLockBit) : (m_dwFlag & ~kLockBit);
    SetUpdate(true);
}

void SGroup::RemoveAllGroup() {
    if (IsLockGroup() || m_Children.GetSize() == 0) return;
    const SPArray<SMaterial> children = m_Children;
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
        if (children[i]) const_cast<SMaterial*>(children[i])->SetParentID(kNone);
    SetUpdate(true);
}

void SGroup::PostUpdate() {
    SMaterial::PostUpdate();
    m_nParts = CommonParts();
}

void SGroup::AddChild(SMaterial* child) {
    if (IsLockGroup()) return;
    SMaterial::AddChild(child);
    m_nParts = CommonParts();
    SetRedraw(true);
}

void SGroup::RemoveChild(SMaterial* child) {
    if (IsLockGroup()) return;
    SMaterial::RemoveChild(child);
    m_nParts = CommonParts();
    SetRedraw(true);
}

bool SGroup::SetParts(int code) {
    for (INT_PTR i = 0; i < m_Children.GetSize(); ++i)
        if (m_Children[i]) m_Children[i]->SetParts(code);
    m_nParts = code;
    return m_Children.GetSize() > 0;
}

// ---- storage ----

void SGroup::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nMode);
        m_Bottom.Serialize(ar, 0);
        m_Top.Serialize(ar, 0);
        StoreList(ar, m_X);
        StoreList(ar, m_Y);
        StoreList(ar, m_Z);
        return;
    }
    DWORD version = 0;
    int32_t mode = 0;
    ar >> version >> mode;
    m_nMode = mode;
    const bool old = version < 11;
    if (old) {
        m_Bottom.SerializeOld(ar);
        m_Top.SerializeOld(ar);
    } else {
        m_Bottom.Serialize(ar, 0);
        m_Top.Serialize(ar, 0);
    }
    LoadList(ar, m_X, old);
    LoadList(ar, m_Y, old);
    LoadList(ar, m_Z, old);
}

// ---- hit tests, texts and drawing ----

DWORD SGroup::IsHit(const SView& view, const CPoint& point) const {
    const GPoint3d c = view.GetPoint3d(GPoint2d(point.x, point.y));
    const Box box = Geometry(true);
    if (view.GetViewType() == 0) {
        const SRectangle r(Plan(box.P), Plan(box.Q), GetBase().angle + m_Angle);
        return r.PtInRect(Plan(c)) ? kElementID : kNone;
    }
    if (view.GetViewType() != 1) return kNone;
    if (!(c.z > box.P.z - 0.0001 && c.z < box.Q.z + 0.0001)) return kNone;
    const double x = view.GetX().GetRadian();
    const GPoint2d d(std::cos(x), std::sin(x));
    auto differ = [&](const GPoint2d& a, const GPoint2d& b) {
        return (Dot2(Plan(c) - a, d) > 0.0) != (Dot2(Plan(c) - b, d) > 0.0);
    };
    if (differ(Plan(box.P), Plan(box.Q))) return kElementID;
    if (differ(Plan(box.P) + box.u * box.a, Plan(box.P) + box.v * box.b)) return kElementID;
    return kNone;
}

bool SGroup::IsHit(const SView& view, const CRect& rect) const {
    const Box box = Geometry(true);
    const GPoint3d pts[4] = {box.P, box.Q, box.P + Lift(box.u * box.a, 0.0), box.Q - Lift(box.u * box.a, 0.0)};
    for (const GPoint3d& p : pts)
        if (!rect.PtInRect(grid::DevicePoint(view, p))) return false;
    return true;
}

CRect SGroup::GetTextRect(DWORD id, const SView& view) const {
    const int t = IDtoIndex(id);
    const int nz = static_cast<int>(m_Z.GetSize());
    if (!IsTextID(id) || t + 1 >= nz) return CRect(0, 0, 0, 0);
    const Box box = Geometry(false);
    const double x = view.GetX().GetRadian();
    const GPoint2d d(std::cos(x), std::sin(x));
    const GPoint2d s = std::fabs(Dot2(d, box.u)) > std::sqrt(0.5) ? box.u : box.v;
    const GPoint2d c = (Plan(box.P) + Plan(box.Q)) / 2.0;
    const double half = Dot2(Plan(box.Q) - Plan(box.P), s) / 2.0;
    const GPoint2d at = c + d * (70.0 / view.GetSize() + half);
    const double z = (Level(box, t) + Level(box, t + 1)) / 2.0;
    return grid::TextRect(view, Lift(at, z), GetText(id));
}

void SGroup::Draw(CDC* dc, const SView& view, int) const {
    if (!dc) return;
    const bool focus = IsFocus(), printing = dc->IsPrinting() != 0;
    COLORREF colour = SView::PartsColor(21, false);
    if (!focus) colour = (colour >> 1) & 0x7F7F7Fu;
    CPen solid(PS_SOLID, 1, colour), dotted(PS_DOT, 1, colour);
    CPen wideText(PS_SOLID, 5, SView::GetTextColor()), thinText(PS_SOLID, 1, SView::GetTextColor());
    CBrush brush(SView::PartsColor(0, false));
    CPen* oldPen = dc->SelectObject(&solid);
    CBrush* oldBrush = dc->SelectObject(&brush);
    if (focus && !printing)
        for (INT_PTR i = 0; i < m_Children.GetSize(); ++i)
            if (m_Children[i])
                if (const SObject* body = m_Children[i]->GetObjectW(kBody)) view.Draw(dc, *body, RGB(0xC0, 0xC0, 0xC0));
    const Box box = Geometry(false);
    const GPoint2d P = Plan(box.P);
    const int nx = static_cast<int>(m_X.GetSize()), ny = static_cast<int>(m_Y.GetSize()),
              nz = static_cast<int>(m_Z.GetSize());
    if (view.GetViewType() == 0) {
        for (int i = 0; i < nx; ++i)
            view.DrawLine(dc, Lift(P + box.u * m_X[i], box.P.z), Lift(P + box.u * m_X[i] + box.v * box.b, box.P.z));
        for (int j = 0; j < ny; ++j)
            view.DrawLine(dc, Lift(P + box.v * m_Y[j], box.P.z), Lift(P + box.u * box.a + box.v * m_Y[j], box.P.z));
    } else if (view.GetViewType() == 1 && nz >= 2) {
        const double x = view.GetX().GetRadian();
        const GPoint2d depth(-std::sin(x), std::cos(x));
        const GPoint2d A = P + box.u * box.a, B = P + box.v * box.b, AB = A + box.v * box.b;
        const GPoint2d corners[4] = {P, A, B, AB};
        const GPoint2d o = Plan(view.GetPointO());
        double lo = 1e300, hi = -1e300;
        for (const GPoint2d& q : corners) {
            const double dd = Dot2(q - o, depth);
            lo = std::min(lo, dd);
            hi = std::max(hi, dd);
        }
        if (lo <= view.GetVisible() && hi >= 0.0) {
            const double z0 = box.P.z, z1 = box.Q.z;
            for (const GPoint2d& q : corners) view.DrawLine(dc, Lift(q, z0), Lift(q, z1));
            for (double z : {z0, z1}) {
                view.DrawLine(dc, Lift(P, z), Lift(AB, z));
                view.DrawLine(dc, Lift(A, z), Lift(B, z));
            }
            dc->SelectObject(&dotted);
            for (int i = 1; i + 1 < nx; ++i)
                for (const GPoint2d& q : {P + box.u * m_X[i], P + box.u * m_X[i] + box.v * box.b})
                    view.DrawLine(dc, Lift(q, z0), Lift(q, z1));
            for (int j = 1; j + 1 < ny; ++j)
                for (const GPoint2d& q : {P + box.v * m_Y[j], A + box.v * m_Y[j]})
                    view.DrawLine(dc, Lift(q, z0), Lift(q, z1));
            for (int k = 1; k + 1 < nz; ++k) {
                const double z = Level(box, k);
                view.DrawLine(dc, Lift(P, z), Lift(AB, z));
                view.DrawLine(dc, Lift(A, z), Lift(B, z));
            }
            if (focus && !printing) {
                const GPoint2d d(std::cos(x), std::sin(x));
                const GPoint2d s = std::fabs(Dot2(d, box.u)) > std::sqrt(0.5) ? box.u : box.v;
                const GPoint2d c = (P + Plan(box.Q)) / 2.0;
                const double half = Dot2(Plan(box.Q) - P, s) / 2.0, scale = view.GetSize();
                GPoint3d prev;
                for (int k = 0; k < nz; ++k) {
                    const double z = Level(box, k);
                    const GPoint3d Ak = Lift(c + d * (80.0 / scale + half), z);
                    const GPoint3d Bk = Lift(c + d * (40.0 / scale + half), z);
                    dc->SelectObject(&thinText);
                    if (k > 0) {
                        view.DrawLine(dc, prev, Ak);
                        const CRect r = GetTextRect(kTextBase + static_cast<DWORD>(k - 1), view);
                        dc->Rectangle(&r);
                        CRect tr = r;
                        dc->DrawText(GetText(kTextBase + static_cast<DWORD>(k - 1)), &tr,
                                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                    }
                    view.DrawLine(dc, Bk, Ak);
                    dc->SelectObject(&wideText);
                    view.DrawLine(dc, Ak, Ak);
                    prev = Ak;
                }
            }
        }
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
