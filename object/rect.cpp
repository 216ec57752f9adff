#include "object/rect.h"

#include <algorithm>

namespace {

bool Near(double a, double b) { return GeomWithin(a - b, kGeomPointTol); }

// One axis of an intersection: the larger low bound and the smaller high
// bound; an axis narrower than 0.0001 (or crossed) becomes 0, 0.
void IntersectAxis(double& lo, double& hi, double otherLo, double otherHi) {
  lo = std::max(lo, otherLo);
  hi = std::min(hi, otherHi);
  if (hi - lo < kGeomPointTol) lo = hi = 0.0;
}

void UnionAxis(double& lo, double& hi, double otherLo, double otherHi) {
  lo = std::min(lo, otherLo);
  hi = std::max(hi, otherHi);
}

void NormalizeAxis(double& lo, double& hi) {
  if (lo > hi) std::swap(lo, hi);
}

bool InAxis(double v, double lo, double hi) { return lo - kGeomPointTol <= v && v <= hi + kGeomPointTol; }

// The two bounds agree in the same or in crossed order.
bool SameAxis(double lo, double hi, double otherLo, double otherHi) {
  return (Near(lo, otherLo) && Near(hi, otherHi)) || (Near(lo, otherHi) && Near(hi, otherLo));
}

}  // namespace

// ---- SRect2d ----------------------------------------------------------------

SRect2d::SRect2d(const SRect3d& r) : left(r.x1), top(r.y1), right(r.x2), bottom(r.y2) {}

SRect2d::SRect2d(const SRectangle& r) {
  const GPoint2d a = r[0];
  left = right = a.x;
  top = bottom = a.y;
  for (int i = 1; i < 4; ++i) *this |= r[i];
  NormalizeRect();
}

bool SRect2d::operator==(const SRect2d& r) const {
  return Near(left, r.left) && Near(top, r.top) && Near(right, r.right) && Near(bottom, r.bottom);
}

SRect2d& SRect2d::operator+=(const GPoint2d& p) {
  left += p.x;
  right += p.x;
  top += p.y;
  bottom += p.y;
  return *this;
}

SRect2d& SRect2d::operator-=(const GPoint2d& p) {
  left -= p.x;
  right -= p.x;
  top -= p.y;
  bottom -= p.y;
  return *this;
}

void SRect2d::InflateRect(const SRect2d& r) {
  left -= r.left;
  top -= r.top;
  right += r.right;
  bottom += r.bottom;
}

void SRect2d::DeflateRect(const SRect2d& r) {
  left += r.left;
  top += r.top;
  right -= r.right;
  bottom -= r.bottom;
}

void SRect2d::InflateRect(double dx, double dy) {
  left -= dx;
  right += dx;
  top -= dy;
  bottom += dy;
}

SRect2d& SRect2d::operator&=(const SRect2d& r) {
  IntersectAxis(left, right, r.left, r.right);
  IntersectAxis(top, bottom, r.top, r.bottom);
  return *this;
}

SRect2d& SRect2d::operator|=(const SRect2d& r) {
  UnionAxis(left, right, r.left, r.right);
  UnionAxis(top, bottom, r.top, r.bottom);
  return *this;
}

SRect2d& SRect2d::operator|=(const GPoint2d& p) {
  UnionAxis(left, right, p.x, p.x);
  UnionAxis(top, bottom, p.y, p.y);
  return *this;
}

bool SRect2d::IntersectRect(const SRect2d& r) const {
  if (r.left - kGeomPointTol > right || left > r.right + kGeomPointTol) return false;
  if (r.top - kGeomPointTol > bottom || top > r.bottom + kGeomPointTol) return false;
  return true;
}

bool SRect2d::IsRectEmpty() const {
  return GeomWithin(Width(), kGeomPointTol) || GeomWithin(Height(), kGeomPointTol);
}

void SRect2d::NormalizeRect() {
  NormalizeAxis(left, right);
  NormalizeAxis(top, bottom);
}

bool SRect2d::PtInRect(const GPoint2d& p) const { return InAxis(p.x, left, right) && InAxis(p.y, top, bottom); }

bool SRect2d::RectInRect(const SRect2d& r) const {
  return r.left >= left - kGeomPointTol && r.right <= right + kGeomPointTol && r.top >= top - kGeomPointTol &&
         r.bottom <= bottom + kGeomPointTol;
}

// ---- SRect3d ----------------------------------------------------------------

SRect3d& SRect3d::operator=(const CRect& r) {
  x1 = r.left;
  y1 = r.top;
  x2 = r.right;
  y2 = r.bottom;
  return *this;
}

SRect3d::SRect3d(const SRectangle& r) : SRect3d(SRect2d(r)) {}

bool SRect3d::operator==(const SRect3d& r) const {
  return SameAxis(x1, x2, r.x1, r.x2) && SameAxis(y1, y2, r.y1, r.y2) && SameAxis(z1, z2, r.z1, r.z2);
}

SRect3d& SRect3d::operator+=(const GPoint3d& p) {
  x1 += p.x;
  x2 += p.x;
  y1 += p.y;
  y2 += p.y;
  z1 += p.z;
  z2 += p.z;
  return *this;
}

SRect3d& SRect3d::operator-=(const GPoint3d& p) { return *this += -p; }

void SRect3d::InflateRect(const SRect3d& r) {
  x1 -= r.x1;
  y1 -= r.y1;
  z1 -= r.z1;
  x2 += r.x2;
  y2 += r.y2;
  z2 += r.z2;
}

void SRect3d::DeflateRect(const SRect3d& r) {
  x1 += r.x1;
  y1 += r.y1;
  z1 += r.z1;
  x2 -= r.x2;
  y2 -= r.y2;
  z2 -= r.z2;
}

void SRect3d::InflateRect(double dx, double dy, double dz) {
  x1 -= dx;
  x2 += dx;
  y1 -= dy;
  y2 += dy;
  z1 -= dz;
  z2 += dz;
}

SRect3d& SRect3d::operator&=(const SRect3d& r) {
  IntersectAxis(x1, x2, r.x1, r.x2);
  IntersectAxis(y1, y2, r.y1, r.y2);
  IntersectAxis(z1, z2, r.z1, r.z2);
  return *this;
}

SRect3d& SRect3d::operator|=(const SRect3d& r) {
  UnionAxis(x1, x2, r.x1, r.x2);
  UnionAxis(y1, y2, r.y1, r.y2);
  UnionAxis(z1, z2, r.z1, r.z2);
  return *this;
}

SRect3d& SRect3d::operator|=(const GPoint3d& p) { return *this |= SRect3d(p, p); }

bool SRect3d::IsRectEmpty() const {
  return GeomWithin(Width(), kGeomPointTol) || GeomWithin(Height(), kGeomPointTol) ||
         GeomWithin(Depth(), kGeomPointTol);
}

void SRect3d::NormalizeRect() {
  NormalizeAxis(x1, x2);
  NormalizeAxis(y1, y2);
  NormalizeAxis(z1, z2);
}

bool SRect3d::PtInRect(const GPoint3d& p) const {
  return InAxis(p.x, x1, x2) && InAxis(p.y, y1, y2) && InAxis(p.z, z1, z2);
}

// ---- SRectangle ---------------------------------------------------------------

SRectangle::SRectangle(const GPoint2d& p, double width, double height, const GVector2d& u, int anchor)
    : p1(p), p2(p), d(u) {
  if (anchor < 0 || anchor > 8) return;
  const GVector2d w(u, false);
  switch (anchor) {
    case 0: case 2: case 5:
      p2 = p + u * width;
      break;
    case 1: case 3: case 6:
      p1 = p - u * width;
      break;
    default:  // 4, 7, 8
      p1 = p - u * (width / 2.0);
      p2 = p + u * (width / 2.0);
      break;
  }
  switch (anchor) {
    case 0: case 1: case 4:
      p2 += w * height;
      break;
    case 2: case 3: case 7:
      p1 -= w * height;
      break;
    default:  // 5, 6, 8
      p1 -= w * (height / 2.0);
      p2 += w * (height / 2.0);
      break;
  }
}

GPoint2d SRectangle::operator[](int i) const {
  if (i == 3) return p2;
  if (i < 1 || i > 8) return p1;
  const GVector2d w = GetVY();
  const double wd = Width(), ht = Height();
  static constexpr double kLocal[9][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0},
                                          {0, 0.5}, {1, 0.5}, {0.5, 1}, {0.5, 0.5}};
  return p1 + d * (kLocal[i][0] * wd) + w * (kLocal[i][1] * ht);
}

GPoint2d SRectangle::GetPointFromZero(int i) const {
  const GVector2d w = GetVY();
  switch (i) {
    case 0: case 1: case 2: case 3:
      return (*this)[i];
    case 4:
      return w * (w * GPoint3d(p1));
    case 5:
      return d * (d * GPoint3d(p1));
    case 6:
      return d * (d * GPoint3d(p2));
    case 7:
      return w * (w * GPoint3d(p2));
    default:
      return GPoint2d();
  }
}

SRadian SRectangle::GetAngle() const {
  SRadian a;
  return a.Setup(d, false);
}

SRectangle::operator CRect() const {
  CPoint c = (*this)[0];
  CRect r(c.x, c.y, c.x, c.y);
  for (int i = 1; i < 4; ++i) {
    c = (*this)[i];
    r.left = std::min(r.left, c.x);
    r.top = std::min(r.top, c.y);
    r.right = std::max(r.right, c.x);
    r.bottom = std::max(r.bottom, c.y);
  }
  return r;
}

bool SRectangle::operator==(const SRectangle& r) const {
  if (d.length == 0.0 || r.d.length == 0.0) return false;
  return GeomWithin(d.x - r.d.x, kGeomPrecision) && GeomWithin(d.y - r.d.y, kGeomPrecision) && p1 == r.p1 &&
         p2 == r.p2;
}

SRectangle& SRectangle::operator|=(const GPoint2d& p) {
  if (d.length == 0.0) return *this;
  if (p1.x == 0.0 && p1.y == 0.0 && p2.x == 0.0 && p2.y == 0.0) {
    p1 = p2 = p;
    return *this;
  }
  const double t = d * GPoint3d(p - p1);
  if (t < 0.0) {
    p1 += d * t;
  } else {
    const double t2 = d * GPoint3d(p - p2);
    if (t2 > 0.0) p2 += d * t2;
  }
  const GVector2d w = GetVY();
  const double s = w * GPoint3d(p - p1);
  if (s < 0.0) {
    p1 += w * s;
  } else {
    const double s2 = w * GPoint3d(p - p2);
    if (s2 > 0.0) p2 += w * s2;
  }
  return *this;
}

void SRectangle::InflateRect(double dx, double dy) {
  const GPoint2d m = d * dx + GetVY() * dy;
  p1 -= m;
  p2 += m;
}

bool SRectangle::IsRectEmpty() const {
  return GeomWithin(Width(), kGeomPointTol) || GeomWithin(Height(), kGeomPointTol);
}

void SRectangle::NormalizeRect() {
  const double wd = Width();
  if (wd < 0.0) {
    p1 += d * wd;
    p2 -= d * wd;
  }
  const double ht = Height();
  if (ht < 0.0) {
    const GVector2d w = GetVY();
    p1 += w * ht;
    p2 -= w * ht;
  }
}

bool SRectangle::PtInRect(const GPoint2d& p) const {
  const GPoint3d q = p - p1;
  const double t = d * q, s = GetVY() * q;
  return -kGeomPointTol <= t && t <= Width() + kGeomPointTol && -kGeomPointTol <= s && s <= Height() + kGeomPointTol;
}

void SRectangle::SetAngle(const SRadian& a, const GPoint2d& c) {
  const GVector2d nd(a, false);
  if (d.length != 0.0) {
    const GVector2d turn = nd - d;
    p1 = turn.Rotate(p1, c);
    p2 = turn.Rotate(p2, c);
  }
  d = nd;
}

void SRectangle::Setup(int i, const GPoint2d& p) {
  const GVector2d w = GetVY();
  switch (i) {
    case 0:
      p1 = p;
      break;
    case 3:
      p2 = p;
      break;
    case 1: {
      const GPoint2d c2 = (*this)[2];
      const GPoint3d q = p - c2;
      p1 = c2 + w * (w * q);
      p2 = c2 + d * (d * q);
      break;
    }
    case 2: {
      const GPoint2d c1 = (*this)[1];
      const GPoint3d q = p - c1;
      p1 = c1 + d * (d * q);
      p2 = c1 + w * (w * q);
      break;
    }
    case 4:
      p1 += w * (w * GPoint3d(p - p1));
      break;
    case 5:
      p1 += d * (d * GPoint3d(p - p1));
      break;
    case 6:
      p2 += d * (d * GPoint3d(p - p2));
      break;
    case 7:
      p2 += w * (w * GPoint3d(p - p2));
      break;
    case 8: {
      const GPoint2d shift = p - (*this)[8];
      p1 += shift;
      p2 += shift;
      break;
    }
    default:
      break;
  }
}
