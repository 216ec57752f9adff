// Base-relative space frame: conversions, edits through the global space
// frame and the stored layouts.
#include "object/lframe3d.h"

#include <cmath>

#include "object/lframe_internal.h"

namespace ld = lframedetail;

namespace {

constexpr int kNone = 0x7fffffff;

// The type field of a global space frame, set without touching its arcs.
struct TypeAccess : GFrame3d {
  static int32_t& Of(GFrame3d& g) { return g.*(&TypeAccess::m_nType); }
};

}  // namespace

LPoint2d LFrame3d::GetCenter(int i) const {
  const LPoint3d& c = Circle(i).center;
  return LPoint2d(c.x, c.y, static_cast<int>(c.id));
}

void LFrame3d::InsertCircle(int i) { InsertCircle(i, LPoint3d()); }

void LFrame3d::InsertCircle(int i, const LPoint3d& pass) {
  TFrame::InsertCircle(i, pass);
  m_Points[i].circle->type = m_nType;
}

void LFrame3d::SetType(int t) {
  m_nType = t;
  for (int i = 0; i < GetSize(); ++i)
    if (m_Points[i].circle) m_Points[i].circle->type = t;
}

void LFrame3d::SetType(int t, const GBase& b) {
  m_nType = t;
  for (int k = 0; k < GetSize(); ++k) {
    if (!IsCircle(k)) continue;
    GCircle3d c = Circle(k, b);
    c.type = t;
    c.Setup(GetPoint(k, b), GetPoint(Next(k), b));  // stored as it comes out
    ld::StoreArc(*this, k, c, b);
  }
}

GFrame3d LFrame3d::ToGlobal(const GBase& b) const {
  GFrame3d g;
  ToGlobal(g, b);
  return g;
}

void LFrame3d::ToGlobal(GFrame3d& out, const GBase& b) const {
  out.RemoveAll();
  TypeAccess::Of(out) = m_nType;
  ld::ToGlobal(*this, out, b);
}

void LFrame3d::GetRect(SRect2d& r, const GBase& b) const { ToGlobal(b).GetRect(r); }
void LFrame3d::GetRect(SRect3d& r, const GBase& b) const { ToGlobal(b).GetRect(r); }
void LFrame3d::GetRect(SRectangle& r, const GBase& b) const { ToGlobal(b).GetRect(r); }

GFrame3d LFrame3d::GetLine(int i, const GBase& b) const {
  GFrame3d line;
  TypeAccess::Of(line) = m_nType;
  line.SetLoop(false);
  ld::AngleOf(line) = GetAngle(b);
  line.Add(GetPoint(i, b));
  line.Add(GetPoint(Next(i), b));
  if (IsCircle(i)) {
    line.InsertCircle(0);
    line.SetCircleDirect(0, Circle(i, b));
  }
  return line;
}

bool LFrame3d::IsEnabled(const GBase& b) const {
  const int n = GetSize();
  if (n == 0) return false;
  for (int k = n - 1; k >= 0; --k) {
    const GPoint3d a = GetPoint(k, b), f = GetPoint(Next(k), b);
    if (a == f) return false;
    if (IsCircle(k) && !Circle(k, b).Setup(a, f)) return false;
  }
  return true;
}

bool LFrame3d::GetPartsOfFrame(LFrame3d& out, int from, int to) const {
  if (!ld::GetPartsOfFrame(*this, out, from, to)) return false;
  out.m_nType = m_nType;
  return true;
}

void LFrame3d::GlobalTo(const GFrame3d& g, const GBase& b) {
  ld::GlobalTo(*this, g, b);
  m_nType = g.GetType();
}

void LFrame3d::Update(const GBase& b) { ld::Update(*this, b); }
void LFrame3d::ChangeBase(const GBase& from, const GBase& to) { ld::ChangeBase(*this, from, to); }
void LFrame3d::ChangeAngle(const SRadian& a) { ld::ChangeAngle(*this, a); }
void LFrame3d::Reverse() { ld::Reverse(*this); }

int LFrame3d::Add(const GPoint3d& g, const GBase& b) { return Add(g, b, b.GetNearestID(g)); }
int LFrame3d::Add(const GPoint3d& g, const GBase& b, DWORD id) { return ld::Add(*this, g, b, id); }

int LFrame3d::InsertAt(int i, const GPoint3d& g, const GBase& b, bool snap) {
  return InsertAt(i, g, b, b.GetNearestID(g), snap);
}

int LFrame3d::InsertAt(int i, const GPoint3d& g, const GBase& b, DWORD id, bool snap) {
  if (i < 0 || i >= GetSize()) return kNone;
  GFrame3d gf = ToGlobal(b);
  GPoint3d q = g;
  if (snap) {
    const GPoint3d a = gf.GetPoint(i), e = gf.GetPoint(gf.Next(i));
    if (!gf.IsCircle(i)) {
      const GPoint3d d = e - a;
      const double dd = d.x * d.x + d.y * d.y + d.z * d.z;
      if (dd > 0.0) q = a + d * (((q.x - a.x) * d.x + (q.y - a.y) * d.y + (q.z - a.z) * d.z) / dd);
    } else if (m_nType == kCircleRing2d || m_nType == kCircleSpiral) {
      const GCircle3d& t = gf.Circle(i);
      const GPoint3d v = t.RatioTo(q - t.center);
      const double len = std::hypot(v.x, v.y);
      if (len > 0.0) {
        const GPoint3d on = t.center + t.ToRatio(GPoint3d(v.x * t.radius / len, v.y * t.radius / len, 0.0));
        q.x = on.x;
        q.y = on.y;
      }
      if (m_nType == kCircleRing2d)
        t.GetZ(q, GVector3d(a, e, t.pass), t.center);
      else
        t.GetZ(q, a, e);
    }
  }
  gf.InsertAt(i, q, false);
  return ld::InsertFromGlobal(*this, gf, i, q, b, id);
}

void LFrame3d::InsertCircle(int i, const GPoint3d& pass, const GBase& b) {
  InsertCircle(i, pass, b, b.GetNearestID(pass));
}

void LFrame3d::InsertCircle(int i, const GPoint3d& pass, const GBase& b, DWORD id) {
  LPoint3d p;
  p.GlobalTo(pass, b, id);
  InsertCircle(i, p);
  m_Points[i].circle->center.id = id;
  ld::FitNewArc(*this, i, b);
}

void LFrame3d::InsertCircle(int i, const GBase& b, DWORD id) {
  InsertCircle(i, (GetPoint(i, b) + GetPoint(Next(i), b)) / 2.0, b, id);
}

void LFrame3d::SetPoint(int i, const GPoint3d& g, const GBase& b) {
  ld::EditGlobal<LFrame3d, GFrame3d>(*this, b, [&](GFrame3d& f) { f.SetPoint(i, g); });
}

void LFrame3d::SetPoint(int i, const GPoint3d& g, const GBase& b, DWORD id) {
  SetPointBaseID(i, id, b);
  SetPoint(i, g, b);
}

void LFrame3d::SetPassPoint(int i, const GPoint3d& g, const GBase& b) {
  ld::EditGlobal<LFrame3d, GFrame3d>(*this, b, [&](GFrame3d& f) { f.SetPassPoint(i, g); });
}

void LFrame3d::SetPassPoint(int i, const GPoint3d& g, const GBase& b, DWORD id) {
  SetPassPointBaseID(i, id, b);
  SetPassPoint(i, g, b);
}

void LFrame3d::SetCenter(int i, const GPoint3d& c, const GBase& b) {
  ld::EditGlobal<LFrame3d, GFrame3d>(*this, b, [&](GFrame3d& f) { f.SetCenter(i, c); });
}

void LFrame3d::SetCenter(int i, const GPoint3d& c, const GBase& b, DWORD id) {
  m_Points[i].circle->pass.SetBaseID(id, b);
  m_Points[i].circle->center.SetBaseID(id, b);
  SetCenter(i, c, b);
}

void LFrame3d::SetRadius(int i, double r, const GBase& b) {
  ld::EditGlobal<LFrame3d, GFrame3d>(*this, b, [&](GFrame3d& f) { f.SetRadius(i, r); });
}

void LFrame3d::SetRatio(int i, double k, const GBase& b) {
  ld::EditGlobal<LFrame3d, GFrame3d>(*this, b, [&](GFrame3d& f) { f.SetRatio(i, k); });
}

void LFrame3d::SetPointBaseID(int i, DWORD id, const GBase& b) { m_Points[i].point.SetBaseID(id, b); }

void LFrame3d::SetPassPointBaseID(int i, DWORD id, const GBase& b) { m_Points[i].circle->pass.SetBaseID(id, b); }

void LFrame3d::SetAngle(const SRadian& a, const GPoint3d& c, const GBase& b) {
  ld::EditGlobal<LFrame3d, GFrame3d>(*this, b, [&](GFrame3d& f) { f.SetAngle(a, GPoint2d(c.x, c.y)); });
}

void LFrame3d::MirrorBy(const GVector3d& n, const GPoint3d& p, const GBase& b) {
  ld::Mirror(*this, [&](LPoint3d& v) { v.MirrorBy(n, p, b); });
}

void LFrame3d::MoveBy(const GPoint3d& d, const GBase& b) { ld::MoveBy(*this, d, b); }

void LFrame3d::SetRect(const SRect2d& r, const GBase& b) {
  SRect2d b0;
  GetRect(b0, b);
  const double sx = ld::SideScale(r.Width(), b0.Width()), sy = ld::SideScale(r.Height(), b0.Height());
  ld::EditGlobal<LFrame3d, GFrame3d>(*this, b, [&](GFrame3d& f) {
    ld::MapAndRefit(f, sx / sy, [&](const GPoint3d& p) {
      return GPoint3d((p.x - b0.left) * sx + r.left, (p.y - b0.top) * sy + r.top, p.z);
    });
  });
}

void LFrame3d::SetRect(const SRect3d& r, const GBase& b) {
  SRect3d b0;
  GetRect(b0, b);
  const double sx = ld::SideScale(r.Width(), b0.Width()), sy = ld::SideScale(r.Height(), b0.Height());
  const double sz = ld::SideScale(r.Depth(), b0.Depth());
  ld::EditGlobal<LFrame3d, GFrame3d>(*this, b, [&](GFrame3d& f) {
    ld::MapAndRefit(f, sx / sy, [&](const GPoint3d& p) {
      return GPoint3d((p.x - b0.x1) * sx + r.x1, (p.y - b0.y1) * sy + r.y1, (p.z - b0.z1) * sz + r.z1);
    });
  });
}

void LFrame3d::SetRect(const SRectangle& r, const GBase& b) {
  const GVector2d ux = r.GetVX(), uy(ux, false);
  const GVector2d fx(GetAngle(b), false), fy(fx, false);
  SRectangle b0;
  GetRect(b0, b);
  const double sx = ld::SideScale(r.Width(), b0.Width()), sy = ld::SideScale(r.Height(), b0.Height());
  const GPoint2d ro = r[0], bo = b0[0];
  ld::EditGlobal<LFrame3d, GFrame3d>(*this, b, [&](GFrame3d& f) {
    ld::MapAndRefit(f, sx / sy, [&](const GPoint3d& p) {
      const GPoint2d d(p.x - bo.x, p.y - bo.y);
      const GPoint2d q = ro + ux * ((d.x * fx.x + d.y * fx.y) * sx) + uy * ((d.x * fy.x + d.y * fy.y) * sy);
      return GPoint3d(q.x, q.y, p.z);
    });
  });
  m_Angle = r.GetAngle() - b.angle;
}

void LFrame3d::Serialize(CArchive& ar, int n) { SerializeTyped(ar, n, m_nType); }

void LFrame3d::SerializeOld(CArchive& ar, int version) { SerializeOldTyped(ar, version, m_nType); }
