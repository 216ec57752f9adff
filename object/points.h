// Point lists: GPoints2d, GPoints3d (global) and LPoints2d, LPoints3d
// (relative to base points), all one template over the value array.
#pragma once

#include "morv/containers.h"
#include "object/base.h"
#include "object/point.h"
#include "platform/core/archive.h"
#include "platform/core/object.h"

// The fewest bytes one stored point takes; a stored count is checked against
// what the archive still holds before the list is resized.
template <class P> inline constexpr UINT kStoredPointBytes = 0;
template <> inline constexpr UINT kStoredPointBytes<GPoint2d> = 16;
template <> inline constexpr UINT kStoredPointBytes<GPoint3d> = 24;
template <> inline constexpr UINT kStoredPointBytes<LPoint2d> = 20;
template <> inline constexpr UINT kStoredPointBytes<LPoint3d> = 28;

template <class P>
class TPoints : public SArray<P> {
public:
  TPoints() = default;
  TPoints(const TPoints& o) : SArray<P>(o) {}
  TPoints& operator=(const TPoints& o) {
    this->Copy(o);
    return *this;
  }

  // Moves every point by d (the points' own += and -=).
  TPoints& operator+=(const P& d) {
    for (int i = 0; i < this->GetSize(); ++i) (*this)[i] += d;
    return *this;
  }
  TPoints& operator-=(const P& d) {
    for (int i = 0; i < this->GetSize(); ++i) (*this)[i] -= d;
    return *this;
  }

  // The array's own element-wise storage stays available beside these.
  using SArray<P>::Serialize;

  // The count in the archive's count encoding, then each point's Serialize.
  void Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD_PTR>(this->GetSize()));
      for (int i = 0; i < this->GetSize(); ++i) (*this)[i].Serialize(ar, version);
    } else {
      const DWORD_PTR n = ar.ReadCount();
      ar.CheckCount(n, kStoredPointBytes<P>);
      this->SetSize(static_cast<INT_PTR>(n));
      for (int i = 0; i < this->GetSize(); ++i) (*this)[i].Serialize(ar, version);
    }
  }

  // The count as a 32-bit signed int, then each point's SerializeOld.
  void SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(this->GetSize());
      for (int i = 0; i < this->GetSize(); ++i) (*this)[i].SerializeOld(ar);
    } else {
      int32_t n = 0;
      ar >> n;
      // A negative count is refused by SetSize (the list keeps what it held).
      if (n > 0) ar.CheckCount(static_cast<ULONGLONG>(n), kStoredPointBytes<P>);
      this->SetSize(n);
      for (int i = 0; i < this->GetSize(); ++i) (*this)[i].SerializeOld(ar);
    }
  }
};

class GPoints2d : public TPoints<GPoint2d> {
  DECLARE_DYNAMIC(GPoints2d)
public:
  GPoints2d() = default;
  GPoints2d(const GPoints2d& o) : TPoints<GPoint2d>(o) {}
  // Copies, like the copy constructor.
  GPoints2d(GPoints2d&& o) : TPoints<GPoint2d>(o) {}
  GPoints2d& operator=(const GPoints2d& o) {
    Copy(o);
    return *this;
  }
  GPoints2d& operator=(GPoints2d&& o) {
    Copy(o);
    return *this;
  }

  // p lies within tol of the open polyline through the points (no closing
  // edge; coincident points are skipped).
  bool IsHitLine(const GPoint2d& p, double tol) const;
  // p lies inside the polygon of the points (parity over the fan of
  // triangles around the first point), closed or not.
  bool PtInShape(const GPoint2d& p) const;
};

class GPoints3d : public TPoints<GPoint3d> {
  DECLARE_DYNAMIC(GPoints3d)
public:
  GPoints3d() = default;
  GPoints3d(const GPoints3d& o) : TPoints<GPoint3d>(o) {}
  GPoints3d(GPoints3d&& o) : TPoints<GPoint3d>(o) {}
  GPoints3d& operator=(const GPoints3d& o) {
    Copy(o);
    return *this;
  }
  GPoints3d& operator=(GPoints3d&& o) {
    Copy(o);
    return *this;
  }

  // The plan points, same count and order, z dropped.
  operator GPoints2d() const;
};

class LPoints2d : public TPoints<LPoint2d> {
public:
  LPoints2d() = default;
  LPoints2d(const LPoints2d& o) : TPoints<LPoint2d>(o) {}
  LPoints2d(LPoints2d&& o) : TPoints<LPoint2d>(o) {}
  LPoints2d& operator=(const LPoints2d& o) {
    Copy(o);
    return *this;
  }
  LPoints2d& operator=(LPoints2d&& o) {
    Copy(o);
    return *this;
  }
};

class LPoints3d : public TPoints<LPoint3d> {
public:
  LPoints3d() = default;
  LPoints3d(const LPoints3d& o) : TPoints<LPoint3d>(o) {}
  LPoints3d(LPoints3d&& o) : TPoints<LPoint3d>(o) {}
  LPoints3d& operator=(const LPoints3d& o) {
    Copy(o);
    return *this;
  }
  LPoints3d& operator=(LPoints3d&& o) {
    Copy(o);
    return *this;
  }
};
