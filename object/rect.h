// Rectangles in millimetres: the axis-parallel plan rectangle SRect2d, the
// axis-parallel box SRect3d and the turned rectangle SRectangle. Comparisons
// and hit tests use the point tolerance 0.0001.
#pragma once

#include "object/angle.h"
#include "object/point.h"
#include "object/vector.h"

class SRect3d;
class SRectangle;

// Axis-parallel plan rectangle. Only NormalizeRect keeps left <= right and
// top <= bottom; the hit and containment tests expect a normalised rectangle.
class SRect2d {
public:
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;

  SRect2d() = default;
  SRect2d(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
  SRect2d(const GPoint2d& a, const GPoint2d& b) : left(a.x), top(a.y), right(b.x), bottom(b.y) {}
  SRect2d(const SRect2d&) = default;
  SRect2d& operator=(const SRect2d&) = default;
  SRect2d(const CRect& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
  SRect2d(const RECT* r) : left(r->left), top(r->top), right(r->right), bottom(r->bottom) {}
  SRect2d& operator=(const CRect& r) { return *this = SRect2d(r); }
  // The plan bounds of a box.
  SRect2d(const SRect3d& r);
  // The normalised axis-parallel bounds of the four corners. SRectangle also
  // converts to SRect2d (its two corners as they are), so copy-initialising
  // from an SRectangle is ambiguous on purpose: write SRect2d(r) for the
  // bounds, r.operator SRect2d() for the corners.
  SRect2d(const SRectangle& r);

  void SetRect(const GPoint2d& a, const GPoint2d& b) { *this = SRect2d(a, b); }
  void SetRect(double l, double t, double r, double b) { *this = SRect2d(l, t, r, b); }
  void SetRectEmpty() { *this = SRect2d(); }

  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
  GPoint2d CenterPoint() const { return GPoint2d((left + right) / 2.0, (top + bottom) / 2.0); }
  GPoint2d& TopLeft() { return *reinterpret_cast<GPoint2d*>(&left); }
  const GPoint2d& TopLeft() const { return *reinterpret_cast<const GPoint2d*>(&left); }
  GPoint2d& BottomRight() { return *reinterpret_cast<GPoint2d*>(&right); }
  const GPoint2d& BottomRight() const { return *reinterpret_cast<const GPoint2d*>(&right); }
  GPoint2d TopRight() const { return GPoint2d(right, top); }
  GPoint2d BottomLeft() const { return GPoint2d(left, bottom); }

  bool operator==(const SRect2d& r) const;
  bool operator!=(const SRect2d& r) const { return !(*this == r); }

  SRect2d operator+(const GPoint2d& p) const { return SRect2d(*this) += p; }
  SRect2d operator-(const GPoint2d& p) const { return SRect2d(*this) -= p; }
  SRect2d& operator+=(const GPoint2d& p);
  SRect2d& operator-=(const GPoint2d& p);

  // Widened by r's bounds: left -= r.left, top -= r.top, right += r.right,
  // bottom += r.bottom.
  SRect2d& operator+=(const SRect2d& r) {
    InflateRect(r);
    return *this;
  }
  void InflateRect(const SRect2d& r);
  void DeflateRect(const SRect2d& r);
  void InflateRect(double dx, double dy);
  void DeflateRect(double dx, double dy) { InflateRect(-dx, -dy); }

  // Intersection; an axis narrower than 0.0001 becomes 0, 0 in that axis.
  SRect2d operator&(const SRect2d& r) const { return SRect2d(*this) &= r; }
  SRect2d& operator&=(const SRect2d& r);
  // Union of the bounds.
  SRect2d operator|(const SRect2d& r) const { return SRect2d(*this) |= r; }
  SRect2d& operator|=(const SRect2d& r);
  SRect2d& operator|=(const GPoint2d& p);

  // The rectangles overlap or touch within 0.0001; neither is changed.
  bool IntersectRect(const SRect2d& r) const;
  bool IsRectEmpty() const;
  bool IsRectNull() const { return left == 0.0 && top == 0.0 && right == 0.0 && bottom == 0.0; }
  void NormalizeRect();
  bool PtInRect(const GPoint2d& p) const;
  // r lies inside this rectangle (0.0001 margin).
  bool RectInRect(const SRect2d& r) const;
};

// Axis-parallel box: corner (x1, y1, z1) and corner (x2, y2, z2).
class SRect3d {
public:
  double x1 = 0.0;
  double y1 = 0.0;
  double z1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  double z2 = 0.0;

  SRect3d() = default;
  SRect3d(double ax, double ay, double az, double bx, double by, double bz)
      : x1(ax), y1(ay), z1(az), x2(bx), y2(by), z2(bz) {}
  SRect3d(const GPoint3d& a, const GPoint3d& b) : SRect3d(a.x, a.y, a.z, b.x, b.y, b.z) {}
  SRect3d(const SRect3d&) = default;
  SRect3d& operator=(const SRect3d&) = default;
  SRect3d(const CRect& r) : SRect3d(r.left, r.top, 0.0, r.right, r.bottom, 0.0) {}
  SRect3d(const RECT* r) : SRect3d(r->left, r->top, 0.0, r->right, r->bottom, 0.0) {}
  // Sets the plan bounds; z1 and z2 stay.
  SRect3d& operator=(const CRect& r);
  SRect3d(const SRect2d& r) : SRect3d(r.left, r.top, 0.0, r.right, r.bottom, 0.0) {}
  SRect3d& operator=(const SRect2d& r) { return *this = SRect3d(r); }
  // The plan bounds of the four corners, z bounds 0.
  SRect3d(const SRectangle& r);

  void SetRect(const GPoint3d& a, const GPoint3d& b) { *this = SRect3d(a, b); }
  void SetRect(double ax, double ay, double az, double bx, double by, double bz) {
    *this = SRect3d(ax, ay, az, bx, by, bz);
  }
  void SetRectEmpty() { *this = SRect3d(); }

  double Width() const { return x2 - x1; }
  double Height() const { return y2 - y1; }
  double Depth() const { return z2 - z1; }
  GPoint3d CenterPoint() const { return GPoint3d((x1 + x2) / 2.0, (y1 + y2) / 2.0, (z1 + z2) / 2.0); }
  GPoint3d& TopLeftFront() { return *reinterpret_cast<GPoint3d*>(&x1); }
  const GPoint3d& TopLeftFront() const { return *reinterpret_cast<const GPoint3d*>(&x1); }
  GPoint3d& BottomRightRear() { return *reinterpret_cast<GPoint3d*>(&x2); }
  const GPoint3d& BottomRightRear() const { return *reinterpret_cast<const GPoint3d*>(&x2); }
  GPoint2d& TopLeft() { return *reinterpret_cast<GPoint2d*>(&x1); }
  const GPoint2d& TopLeft() const { return *reinterpret_cast<const GPoint2d*>(&x1); }
  GPoint2d& BottomRight() { return *reinterpret_cast<GPoint2d*>(&x2); }
  const GPoint2d& BottomRight() const { return *reinterpret_cast<const GPoint2d*>(&x2); }

  // Per axis the bounds agree within 0.0001 in the same or in crossed order,
  // so a box equals itself given with swapped corners.
  bool operator==(const SRect3d& r) const;
  bool operator!=(const SRect3d& r) const { return !(*this == r); }

  SRect3d operator+(const GPoint3d& p) const { return SRect3d(*this) += p; }
  SRect3d operator-(const GPoint3d& p) const { return SRect3d(*this) -= p; }
  SRect3d& operator+=(const GPoint3d& p);
  SRect3d& operator-=(const GPoint3d& p);

  SRect3d& operator+=(const SRect3d& r) {
    InflateRect(r);
    return *this;
  }
  void InflateRect(const SRect3d& r);
  void DeflateRect(const SRect3d& r);
  void InflateRect(double dx, double dy, double dz);
  void DeflateRect(double dx, double dy, double dz) { InflateRect(-dx, -dy, -dz); }

  SRect3d operator&(const SRect3d& r) const { return SRect3d(*this) &= r; }
  SRect3d& operator&=(const SRect3d& r);
  SRect3d operator|(const SRect3d& r) const { return SRect3d(*this) |= r; }
  SRect3d& operator|=(const SRect3d& r);
  SRect3d operator|(const GPoint3d& p) const { return SRect3d(*this) |= p; }
  SRect3d& operator|=(const GPoint3d& p);

  bool IsRectEmpty() const;
  bool IsRectNull() const { return x1 == 0.0 && y1 == 0.0 && z1 == 0.0 && x2 == 0.0 && y2 == 0.0 && z2 == 0.0; }
  void NormalizeRect();
  bool PtInRect(const GPoint3d& p) const;
};

// A rectangle turned by an angle: corner p1 (A), the opposite corner p2 (C)
// and the direction d, the local X axis; the local Y axis is w = d turned
// counter-clockwise. Width W = (C - A)·d, height H = (C - A)·w.
//
// Points by index, in local coordinates from A: 0 (0, 0) = A, 1 (W, 0),
// 2 (0, H), 3 (W, H) = C, 4 (W/2, 0), 5 (0, H/2), 6 (W, H/2), 7 (W/2, H),
// 8 (W/2, H/2) the centre.
class SRectangle {
public:
  GPoint2d p1;
  GPoint2d p2;
  GVector2d d{0.0, 0.0};  // the zero direction: a null rectangle

  SRectangle() = default;
  SRectangle(const SRectangle&) = default;
  SRectangle& operator=(const SRectangle&) = default;
  SRectangle(const GPoint2d& a, const GPoint2d& c, const GVector2d& u) : p1(a), p2(c), d(u) {}
  SRectangle(const GPoint2d& a, const GPoint2d& c, SRadian angle) : p1(a), p2(c), d(angle, false) {}
  SRectangle(const GVector2d& u) : d(u) {}
  SRectangle(SRadian angle) : d(angle, false) {}
  SRectangle(const CRect& r) : SRectangle(SRect2d(r)) {}
  SRectangle(const RECT* r) : SRectangle(SRect2d(r)) {}
  SRectangle(const SRect2d& r) : p1(r.left, r.top), p2(r.right, r.bottom), d() {}
  // The rectangle of that size and direction whose point of index anchor
  // (0 to 8) lies at p. Another anchor leaves both corners at p.
  SRectangle(const GPoint2d& p, double width, double height, const GVector2d& u, int anchor);
  SRectangle(const GPoint2d& p, double width, double height, SRadian angle, int anchor)
      : SRectangle(p, width, height, GVector2d(angle, false), anchor) {}

  // The point of index i (0 to 8); any other index gives p1.
  GPoint2d operator[](int i) const;
  // 0 to 3 the corners; 4 to 7 the feet of the perpendiculars from the
  // origin onto the lines of the edges 0-1, 0-2, 1-3 and 2-3; else (0, 0).
  GPoint2d GetPointFromZero(int i) const;

  GVector2d GetVX() const { return d; }
  GVector2d GetVY() const { return GVector2d(d, false); }
  SRadian GetAngle() const;
  double Width() const { return d.GetLength(p1, p2); }
  double Height() const { return GetVY().GetLength(p1, p2); }

  operator SRect2d() const { return SRect2d(p1.x, p1.y, p2.x, p2.y); }
  // Integer bounds of the four rounded corners.
  operator CRect() const;

  // False when either direction is zero; else directions within 1e-8 and
  // corners within 0.0001.
  bool operator==(const SRectangle& r) const;
  bool operator!=(const SRectangle& r) const { return !(*this == r); }

  SRectangle operator+(const GPoint2d& p) const { return SRectangle(p1 + p, p2 + p, d); }
  SRectangle operator-(const GPoint2d& p) const { return SRectangle(p1 - p, p2 - p, d); }
  // Both corners scaled about the origin; the direction stays.
  SRectangle operator*(double k) const { return SRectangle(p1 * k, p2 * k, d); }
  SRectangle operator/(double k) const { return SRectangle(p1 / k, p2 / k, d); }
  SRectangle& operator*=(double k) { return *this = *this * k; }
  SRectangle& operator/=(double k) { return *this = *this / k; }

  // Widened along its own axes to contain p; a null rectangle becomes p.
  SRectangle& operator|=(const GPoint2d& p);
  // A moves by -(dx·d + dy·w), C by +(dx·d + dy·w).
  void InflateRect(double dx, double dy);

  bool IsRectEmpty() const;
  bool IsRectNull() const { return d.length == 0.0; }
  // Makes W and H non-negative, covering the same area.
  void NormalizeRect();
  bool PtInRect(const GPoint2d& p) const;

  // Turns the rectangle to the direction of angle a about c (about the
  // centre without c). A null rectangle only takes the direction.
  void SetAngle(const SRadian& a, const GPoint2d& c);
  void SetAngle(const SRadian& a) { SetAngle(a, (p1 + p2) / 2.0); }

  // Moves the handle of index i to p; the direction never changes.
  void Setup(int i, const GPoint2d& p);
};
