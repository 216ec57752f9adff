#include "material/kit/axisedit.h"

#include <algorithm>

#include "material/element/material.h"
#include "material/kit/parentbase.h"

namespace kit {

namespace {

bool IsArc(const LFrame3d& f, int i) { return i >= 0 && i < f.GetLineSize() && f.IsCircle(i); }

void Changed(SMaterial& m) { m.SetUpdate(true); }

}  // namespace

double AxisLowestZ(const LFrame3d& f, const GBase& base) {
    const int n = f.GetSize();
    if (n == 0) return 0.0;
    double z = f.GetPoint(0, base).z;
    for (int i = 1; i < n; ++i) z = std::min(z, f.GetPoint(i, base).z);
    return z;
}

bool AxisAddPoint(SMaterial& m, LFrame3d& f, DWORD id, const GPoint3d& p) {
    const int i = SMaterial::IDtoIndex(id);
    if (i >= AxisEdgeCount(f)) return false;
    const int k = f.InsertAt(i, p, m.GetBase(), true);
    if (k < 0 || k >= f.GetSize()) return false;
    m.m_dwFixPointID = SMaterial::MakePointID(2 * k);
    Changed(m);
    return true;
}

bool AxisRemovePoint(SMaterial& m, LFrame3d& f, DWORD id) {
    const int n = f.GetSize();
    const int v = SMaterial::IDtoIndex(id) / 2;
    if (n < 3 || v >= n) return false;
    f.RemoveAt(v);
    m.m_dwFixPointID = 0;
    Changed(m);
    return true;
}

bool AxisSetCurve(SMaterial& m, LFrame3d& f, DWORD id, const GPoint3d& p) {
    const int i = SMaterial::IDtoIndex(id);
    if (i >= AxisEdgeCount(f)) return false;
    if (f.IsCircle(i)) {
        f.RemoveCircle(i);
        m.m_dwFixPointID = SMaterial::MakePointID(2 * i);
    } else {
        f.InsertCircle(i, p, m.GetBase());
        m.m_dwFixPointID = SMaterial::MakePointID(2 * i + 1);
    }
    Changed(m);
    return true;
}

bool AxisSetRadius(SMaterial& m, LFrame3d& f, DWORD id, double r) {
    const int i = SMaterial::IDtoIndex(id);
    if (i >= 0x800000 || i >= AxisEdgeCount(f) || !IsArc(f, i)) return false;
    f.SetRadius(i, r, m.GetBase());
    Changed(m);
    return true;
}

bool AxisSetRatio(SMaterial& m, LFrame3d& f, DWORD id, double q) {
    const int i = SMaterial::IDtoIndex(id);
    if (!IsArc(f, i)) return false;
    f.SetRatio(i, q, m.GetBase());
    Changed(m);
    return true;
}

void AxisSetLoop(SMaterial& m, LFrame3d& f, bool on) {
    if (on == f.IsLoop()) return;
    const int n = f.GetSize();
    if (!on && n > 0 && f.IsCircle(n - 1)) {
        f.RemoveCircle(n - 1);
        if (m.m_dwFixPointID == SMaterial::MakePointID(2 * (n - 1) + 1)) m.m_dwFixPointID = 0;
    }
    f.SetLoop(on);
    Changed(m);
}

bool AxisSetTopHeight(SMaterial& m, LFrame3d& f, double h) {
    const GBase base = m.GetBase();
    f.MoveBy(GPoint3d(0.0, 0.0, h - AxisLowestZ(f, base)), base);
    Changed(m);
    return true;
}

bool AxisSetAngle(SMaterial& m, LFrame3d& f, const SRadian& angle, const GPoint3d& centre) {
    const GBase base = m.GetBase();
    m.m_Angle = angle - base.angle;
    f.SetAngle(angle, centre, base);
    Changed(m);
    return true;
}

bool AxisSetParent(SMaterial& m, LFrame3d& f, SMaterial* oldParent, SMaterial* newParent) {
    if (!m.SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = ParentBase(m, oldParent);
    const GBase to = ParentBase(m, newParent);
    m.m_Angle = m.m_Angle + (from.angle - to.angle);
    f.ChangeBase(from, to);
    Changed(m);
    return true;
}

void AxisMovePoint(SMaterial& m, LFrame3d& f, DWORD index, const GPoint3d& p) {
    const int v = static_cast<int>(index / 2);
    const GBase base = m.GetBase();
    if (index % 2 == 1) {
        if (IsArc(f, v)) f.SetPassPoint(v, p, base);
    } else if (v < f.GetSize()) {
        f.SetPoint(v, p, base);
    }
    Changed(m);
}

DWORD AxisSelectSection(SMaterial& m, LFrame3d& f, int k, const GPoint3d& handle, int& basePosition) {
    const int v = k >= 3 ? f.GetSize() - 1 : 0;
    const GBase base = m.GetBase();
    const GPoint3d at = f.GetPoint(v, base);
    f.MoveBy(GPoint3d(handle.x - at.x, handle.y - at.y, 0.0), base);
    basePosition = k % 3;
    m.m_dwFixPointID = SMaterial::MakePointID(2 * v);
    Changed(m);
    return m.m_dwFixPointID;
}

}  // namespace kit
