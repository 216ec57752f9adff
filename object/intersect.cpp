#include "object/intersect.h"

#include "platform/core/exceptions.h"

#include <cmath>
#include <new>

bool CrossTwoLines(GPoint2d& out, const GPoint2d& a1, const GPoint2d& a2, const GPoint2d& b1, const GPoint2d& b2) {
  const GPoint2d d1 = a2 - a1, d2 = b2 - b1;
  const double den = d2.y * d1.x - d2.x * d1.y;
  if (GeomWithin(den, kGeomPrecision)) return false;
  const double t = ((a1.y - b1.y) * d2.x - (a1.x - b1.x) * d2.y) / den;
  out = a1 + d1 * t;
  return true;
}

bool CrossTwoLines(GPoints2d& out, const GPoint2d& a1, const GPoint2d& a2, const GPoint2d& b1, const GPoint2d& b2) {
  GPoint2d p;
  if (!CrossTwoLines(p, a1, a2, b1, b2)) return false;
  out.Add(p);
  return true;
}

bool CrossLineAndCircle(GPoints2d& out, const GPoint2d& a, const GPoint2d& b, const GPoint2d& c, double r) {
  if (a == b) return false;
  const GPoint2d d = b - a, f = a - c;
  const double len2 = d.x * d.x + d.y * d.y;
  const double m = -(f.x * d.x + f.y * d.y);
  const double cross = d.x * f.y - d.y * f.x;
  const double q = r * r * len2 - cross * cross;
  try {
    if (GeomWithin(q, kGeomPointTol)) {
      out.Add(a + d * (m / len2));
      return true;
    }
    if (q < 0.0) return false;
    const double s = std::sqrt(q);
    out.Add(a + d * ((m + s) / len2));
    out.Add(a + d * ((m - s) / len2));
    return true;
  } catch (CMemoryException&) {
    return false;
  } catch (std::bad_alloc&) {
    return false;
  }
}

bool CrossTwoCircles(GPoints2d& out, const GPoint2d& c1, double r1, const GPoint2d& c2, double r2) {
  const double dist = c1.GetLength(c2);
  if (GeomWithin(dist, kGeomPrecision)) return false;
  const GPoint2d e = (c2 - c1) / dist;
  const double h = (r1 * r1 - r2 * r2 + dist * dist) / (2.0 * dist);
  const GPoint2d m = c1 + e * h;
  try {
    if (GeomWithin(h * h - r1 * r1, kGeomPointTol)) {
      out.Add(m);
      return true;
    }
    if (r1 * r1 <= h * h) return false;
    const double s = std::sqrt(r1 * r1 - h * h);
    const GPoint2d left(-e.y * s, e.x * s);
    out.Add(m + left);
    out.Add(m - left);
    return true;
  } catch (CMemoryException&) {
    return false;
  } catch (std::bad_alloc&) {
    return false;
  }
}
