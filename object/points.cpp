#include "object/points.h"

#include "object/vector.h"

#include <cmath>

IMPLEMENT_DYNAMIC(GPoints2d, CObject)
IMPLEMENT_DYNAMIC(GPoints3d, CObject)

namespace {

double Cross(const GPoint2d& a, const GPoint2d& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

bool GPoints2d::IsHitLine(const GPoint2d& p, double tol) const {
  const int n = static_cast<int>(GetSize());
  if (n < 2) return false;
  for (int i = 1; i < n; ++i) {
    const GPoint2d& a = (*this)[i - 1];
    const GPoint2d& b = (*this)[i];
    if (a == b) continue;
    const GVector2d u(a, b);
    const GPoint2d d = p - a;
    const double across = d.x * u.y - d.y * u.x;
    const double along = d.x * u.x + d.y * u.y;
    if (std::fabs(across) < tol && -tol < along && along < u.length + tol) return true;
  }
  return false;
}

bool GPoints2d::PtInShape(const GPoint2d& p) const {
  const int n = static_cast<int>(GetSize());
  if (n < 3) return false;
  const GPoint2d& p0 = (*this)[0];
  bool inside = false;
  double e1 = Cross(p - p0, (*this)[1] - p0);
  for (int k = 1; k + 1 < n; ++k) {
    const GPoint2d& pk = (*this)[k];
    const GPoint2d& pk1 = (*this)[k + 1];
    const double e2 = Cross(p - pk, pk1 - pk);
    const double e3 = Cross(p - pk1, p0 - pk1);
    // A point on the shared edge P0-Pk+1 (e3 exactly 0) counts in this
    // triangle for either orientation; the next triangle then skips it.
    if (!GeomWithin(e1, kGeomPrecision)) {
      if ((e1 >= 0.0 && e2 >= 0.0 && e3 >= 0.0) || (e1 < 0.0 && e2 < 0.0 && e3 <= 0.0)) inside = !inside;
    }
    e1 = -e3;
  }
  return inside;
}

GPoints3d::operator GPoints2d() const {
  GPoints2d out;
  const int n = static_cast<int>(GetSize());
  out.SetSize(n);
  for (int i = 0; i < n; ++i) out[i] = GPoint2d((*this)[i].x, (*this)[i].y);
  return out;
}
