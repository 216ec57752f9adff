// Base-relative plan frame: conversions and edits through the global frame.
#include "object/lframe2d.h"

#include "object/lframe_internal.h"

namespace ld = lframedetail;

namespace {
constexpr int kNone = 0x7fffffff;
}

GFrame2d LFrame2d::ToGlobal(const GBase& b) const {
  GFrame2d g;
  ToGlobal(g, b);
  return g;
}

void LFrame2d::ToGlobal(GFrame2d& out, const GBase& b) const { ld::ToGlobal(*this, out, b); }

void LFrame2d::GetRect(SRect2d& r, const GBase& b) const { ToGlobal(b).GetRect(r); }
void LFrame2d::GetRect(SRectangle& r, const GBase& b) const { ToGlobal(b).GetRect(r); }
double LFrame2d::GetSpace(const GBase& b) const { return ToGlobal(b).GetSpace(); }

GFrame3d LFrame2d::GetLine(int i, const GBase& b) const {
  GFrame3d line;
  line.SetLoop(false);
  ld::AngleOf(line) = GetAngle(b);
  const GPoint2d s = GetPoint(i, b), e = GetPoint(Next(i), b);
  line.Add(GPoint3d(s.x, s.y, 0.0));
  line.Add(GPoint3d(e.x, e.y, 0.0));
  if (IsCircle(i)) {
    line.InsertCircle(0);
    line.SetCircleDirect(0, static_cast<GCircle3d>(Circle(i, b)));
  }
  return line;
}

bool LFrame2d::IsEnabled(const GBase& b) const {
  const int n = GetSize();
  if (n == 0) return false;
  if (n == 1) return m_bLoop && IsCircle(0);
  for (int k = n - 1; k >= 0; --k) {
    const GPoint2d a = GetPoint(k, b), f = GetPoint(Next(k), b);
    if (a == f) return false;
    if (IsCircle(k) && !Circle(k, b).Setup(a, f)) return false;
  }
  return true;
}

bool LFrame2d::GetPartsOfFrame(LFrame2d& out, int from, int to) const {
  return ld::GetPartsOfFrame(*this, out, from, to);
}

void LFrame2d::GlobalTo(const GFrame2d& g, const GBase& b) { ld::GlobalTo(*this, g, b); }

void LFrame2d::Setup(const GPoints2d& pts, const SRadian& a, bool loop, const GBase& b) {
  RemoveAll();
  m_Angle = a - b.angle;
  const int m = static_cast<int>(pts.GetSize());
  for (int j = 0; j < m; ++j) {
    if ((loop || j < m - 1) && pts[j] == pts[(j + 1) % m]) continue;
    LPoint2d p;
    p.GlobalTo(pts[j], b, b.GetNearestID(pts[j]));
    TFrame::Add(p);
  }
  m_bLoop = loop;
}

void LFrame2d::Setup(const SRectangle& r, const GBase& b) {
  RemoveAll();
  for (int c : {0, 1, 3, 2}) {
    LPoint2d p;
    p.GlobalTo(r[c], b, b.GetNearestID(r[c]));
    TFrame::Add(p);
  }
  SetLoop(true);
  m_Angle = r.GetAngle() - b.angle;
}

void LFrame2d::Update(const GBase& b) { ld::Update(*this, b); }
void LFrame2d::ChangeBase(const GBase& from, const GBase& to) { ld::ChangeBase(*this, from, to); }
void LFrame2d::ChangeAngle(const SRadian& a) { ld::ChangeAngle(*this, a); }

int LFrame2d::Add(const GPoint2d& g, const GBase& b) { return Add(g, b, b.GetNearestID(g)); }
int LFrame2d::Add(const GPoint2d& g, const GBase& b, DWORD id) { return ld::Add(*this, g, b, id); }

int LFrame2d::InsertAt(int i, const GPoint2d& g, const GBase& b, bool snap) {
  return InsertAt(i, g, b, b.GetNearestID(g), snap);
}

int LFrame2d::InsertAt(int i, const GPoint2d& g, const GBase& b, DWORD id, bool snap) {
  if (i < 0 || i >= GetSize()) return kNone;
  GFrame2d gf = ToGlobal(b);
  const int k = gf.InsertAt(i, g, snap);
  return ld::InsertFromGlobal(*this, gf, i, gf.GetPoint(k), b, id);
}

void LFrame2d::InsertCircle(int i, const GPoint2d& pass, const GBase& b) {
  InsertCircle(i, pass, b, b.GetNearestID(pass));
}

void LFrame2d::InsertCircle(int i, const GPoint2d& pass, const GBase& b, DWORD id) {
  LPoint2d p;
  p.GlobalTo(pass, b, id);
  TFrame::InsertCircle(i, p);
  LCircle2d c = Circle(i);
  c.center.id = id;
  SetCircleDirect(i, c);
  ld::FitNewArc(*this, i, b);
}

void LFrame2d::InsertCircle(int i, const GBase& b, DWORD id) {
  const GPoint2d s = GetPoint(i, b), e = GetPoint(Next(i), b);
  InsertCircle(i, GPoint2d((s.x + e.x) / 2.0, (s.y + e.y) / 2.0), b, id);
}

void LFrame2d::RemoveAt(int i, const GBase& b) {
  const int n = GetSize();
  if (n <= 1) return;
  if (i < 0 || i >= n) AfxThrowInvalidArgException();
  const GPoint2d q = GetPoint(i, b);
  // The ends of an open outline never merge their neighbouring arcs.
  const bool end = !m_bLoop && (i == 0 || i == n - 1);
  const bool merge = !end && IsCircle(i) && IsCircle(Previous(i));
  if (n == 2 && !(m_bLoop && merge)) return;
  m_Points.RemoveAt(i);
  const int j = (i - 1 + (n - 1)) % (n - 1);
  if (merge)
    SetPassPoint(j, q, b);
  else
    RemoveCircle(j);
}

void LFrame2d::RemoveAt(int first, int last, const GBase& b) {
  const int n = GetSize();
  if (!(first <= last && first >= 0 && last < n && n - (last - first + 1) >= 2)) return;
  for (int k = last + 1; k < n; ++k) m_Points[first + k - last - 1] = m_Points[k];
  for (int j = n - 1; j >= n - (last - first + 1); --j) RemoveAt(j, b);
}

void LFrame2d::SetPoint(int i, const GPoint2d& g, const GBase& b) {
  ld::EditGlobal<LFrame2d, GFrame2d>(*this, b, [&](GFrame2d& f) { f.SetPoint(i, g); });
}

void LFrame2d::SetPoint(int i, const GPoint2d& g, const GBase& b, DWORD id) {
  SetPointBaseID(i, id, b);
  SetPoint(i, g, b);
}

void LFrame2d::SetPassPoint(int i, const GPoint2d& g, const GBase& b) {
  ld::EditGlobal<LFrame2d, GFrame2d>(*this, b, [&](GFrame2d& f) { f.SetPassPoint(i, g); });
}

namespace {

// The pass point and the centre of arc i referred to base point id.
void ArcBaseID(LFrame2d& f, int i, DWORD id, const GBase& b) {
  LCircle2d c = f.Circle(i);
  c.pass.SetBaseID(id, b);
  c.center.SetBaseID(id, b);
  f.SetCircleDirect(i, c);
}

}  // namespace

void LFrame2d::SetPassPoint(int i, const GPoint2d& g, const GBase& b, DWORD id) {
  ArcBaseID(*this, i, id, b);
  SetPassPoint(i, g, b);
}

void LFrame2d::SetCenter(int i, const GPoint2d& c, const GBase& b) {
  ld::EditGlobal<LFrame2d, GFrame2d>(*this, b, [&](GFrame2d& f) { f.SetCenter(i, c); });
}

void LFrame2d::SetCenter(int i, const GPoint2d& c, const GBase& b, DWORD id) {
  ArcBaseID(*this, i, id, b);
  SetCenter(i, c, b);
}

void LFrame2d::SetRadius(int i, double r, const GBase& b) {
  ld::EditGlobal<LFrame2d, GFrame2d>(*this, b, [&](GFrame2d& f) { f.SetRadius(i, r); });
}

void LFrame2d::SetRatio(int i, double k, const GBase& b) {
  ld::EditGlobal<LFrame2d, GFrame2d>(*this, b, [&](GFrame2d& f) { f.SetRatio(i, k); });
}

void LFrame2d::SetPointBaseID(int i, DWORD id, const GBase& b) { m_Points[i].point.SetBaseID(id, b); }

void LFrame2d::SetPassPointBaseID(int i, DWORD id, const GBase& b) { m_Points[i].circle->pass.SetBaseID(id, b); }

void LFrame2d::SetAngle(const SRadian& a, const GPoint2d& c, const GBase& b) {
  ld::EditGlobal<LFrame2d, GFrame2d>(*this, b, [&](GFrame2d& f) { f.SetAngle(a, c); });
}

void LFrame2d::SetReverse(const SRadian& a, const GPoint2d& c, const GBase& b) {
  ld::EditGlobal<LFrame2d, GFrame2d>(*this, b, [&](GFrame2d& f) {
    // The mirrored global angle is 2a minus the old one; the axes follow it.
    ld::AngleOf(f) = a + a - f.GetAngle();
    f.SetReverse(a, c);
  });
}

void LFrame2d::MirrorBy(const GPoint2d& p, const GPoint2d& q, const GBase& b) {
  ld::Mirror(*this, [&](LPoint2d& v) { v.MirrorBy(p, q, b); });
}

void LFrame2d::MoveBy(const GPoint2d& d, const GBase& b) { ld::MoveBy(*this, d, b); }

void LFrame2d::SetRect(const SRect2d& r, const GBase& b) {
  SRect2d b0;
  GetRect(b0, b);
  const double sx = ld::SideScale(r.Width(), b0.Width()), sy = ld::SideScale(r.Height(), b0.Height());
  ld::EditGlobal<LFrame2d, GFrame2d>(*this, b, [&](GFrame2d& f) {
    ld::MapAndRefit(f, sx / sy, [&](const GPoint2d& p) {
      return GPoint2d((p.x - b0.left) * sx + r.left, (p.y - b0.top) * sy + r.top);
    });
  });
}

void LFrame2d::SetRect(const SRectangle& r, const GBase& b) {
  const GVector2d ux = r.GetVX(), uy(ux, false);
  const GVector2d fx(GetAngle(b), false), fy(fx, false);
  SRectangle b0;
  GetRect(b0, b);
  const double sx = ld::SideScale(r.Width(), b0.Width()), sy = ld::SideScale(r.Height(), b0.Height());
  const GPoint2d ro = r[0], bo = b0[0];
  ld::EditGlobal<LFrame2d, GFrame2d>(*this, b, [&](GFrame2d& f) {
    ld::MapAndRefit(f, sx / sy, [&](const GPoint2d& p) {
      const GPoint2d d = p - bo;
      return ro + ux * ((d.x * fx.x + d.y * fx.y) * sx) + uy * ((d.x * fy.x + d.y * fy.y) * sy);
    });
  });
  m_Angle = r.GetAngle() - b.angle;
}

void LFrame2d::RevertFrame() { ld::Reverse(*this); }
