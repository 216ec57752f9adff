// Frames: polylines whose edges are straight or arcs, with an orientation
// angle and a closed flag. TFrame is the common template of the plan and space
// frames, global and base-relative; the named classes add their geometry.
//
// Edge i runs from vertex i to vertex (i + 1) mod n; its arc, if any, is owned
// by vertex i. A closed frame has n edges, an open one n - 1 (the arc of the
// last vertex of an open frame is held, copied and stored, but is not part of
// the outline).
#pragma once

#include <cstdint>
#include <type_traits>

#include "morv/containers.h"
#include "object/angle.h"
#include "object/points.h"
#include "object/vector.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"

// One vertex: the arc of the edge that starts here (owned; null when the edge
// is straight) and the point.
template <class P, class C>
class baseFrame {
public:
  // Safe to move as raw bytes: the arc pointer goes with the record.
  using kiv_relocatable = std::true_type;

  C* circle = nullptr;
  P point;

  baseFrame() = default;
  explicit baseFrame(const P& p) : point(p) {}
  baseFrame(const baseFrame& o) : circle(o.circle ? new C(*o.circle) : nullptr), point(o.point) {}
  baseFrame(baseFrame&& o) noexcept : circle(o.circle), point(o.point) { o.circle = nullptr; }
  ~baseFrame() { delete circle; }

  baseFrame& operator=(const baseFrame& o) {
    if (this != &o) {  // self-assignment would otherwise copy a released arc
      C* copy = o.circle ? new C(*o.circle) : nullptr;
      delete circle;
      circle = copy;
      point = o.point;
    }
    return *this;
  }
  baseFrame& operator=(baseFrame&& o) noexcept {
    if (this != &o) {
      delete circle;
      circle = o.circle;
      o.circle = nullptr;
      point = o.point;
    }
    return *this;
  }

  void ReleaseCircle() {
    delete circle;
    circle = nullptr;
  }
};

template <class P, class C>
class TFrame {
public:
  // Arrays of frames move them as raw bytes: the vertex array and the angle
  // are relocatable. A derived frame may add only fields that are as well.
  using kiv_relocatable = std::true_type;

  using Vertex = baseFrame<P, C>;
  using PointType = P;
  using ArcType = C;

  TFrame() = default;
  TFrame(const TFrame& o) : m_Points(o.m_Points), m_Angle(o.m_Angle), m_bLoop(o.m_bLoop) {}
  TFrame& operator=(const TFrame& o) {
    if (this != &o) {
      m_Points = o.m_Points;  // element-wise copy: every arc is duplicated
      m_Angle = o.m_Angle;
      m_bLoop = o.m_bLoop;
    }
    return *this;
  }
  ~TFrame() = default;

  // ---- size and navigation ----
  int GetSize() const { return static_cast<int>(m_Points.GetSize()); }
  int GetUpperBound() const { return GetSize() - 1; }
  int GetLineSize() const {
    const int n = GetSize();
    return m_bLoop || n == 0 ? n : n - 1;
  }
  int Next(int i) const {
    const int n = GetSize();
    return n > 0 ? (i + 1) % n : 0;
  }
  int Previous(int i) const {
    const int n = GetSize();
    return n > 0 ? (i - 1 + n) % n : 0;
  }
  bool IsLoop() const { return m_bLoop; }
  void SetLoop(bool loop) { m_bLoop = loop; }
  const SRadian& GetAngle() const { return m_Angle; }

  // ---- reading ----
  const P& GetPoint(int i) const { return m_Points[i].point; }
  const P& Point(int i) const { return m_Points[i].point; }
  const P& operator[](int i) const { return m_Points[i].point; }
  const P& Last() const {
    static const P none;
    return GetSize() > 0 ? m_Points[GetSize() - 1].point : none;
  }
  bool IsCircle(int i) const { return m_Points[i].circle != nullptr; }
  const C& Circle(int i) const { return *m_Points[i].circle; }
  const P& GetPassPoint(int i) const { return m_Points[i].circle->pass; }
  const P& GetCenter(int i) const { return m_Points[i].circle->center; }
  double GetRadius(int i) const { return m_Points[i].circle->radius; }
  double GetRatio(int i) const { return m_Points[i].circle->ratio; }

  // ---- raw editing (no arc is refitted) ----
  int Add(const P& p) { return static_cast<int>(m_Points.Add(Vertex(p))); }
  // Inserts after vertex i in the cyclic order; after the last vertex that is
  // the front. Returns the new index.
  int InsertAt(int i, const P& p) {
    const int k = Next(i);
    m_Points.InsertAt(k, Vertex(p));
    return k;
  }
  void SetPoint(int i, const P& p) { m_Points[i].point = p; }
  void SetPointDirect(int i, const P& p) { m_Points[i].point = p; }
  void SetPassPoint(int i, const P& p) { m_Points[i].circle->pass = p; }
  void SetRadius(int i, double r) { m_Points[i].circle->radius = r; }
  void SetRatio(int i, double k) { m_Points[i].circle->ratio = k; }

  // Vertex i gets a new default arc (not fitted) whose axis follows the frame
  // angle.
  void InsertCircle(int i) { InsertCircle(i, P()); }
  void InsertCircle(int i, const P& pass) {
    Vertex& v = m_Points[i];
    v.ReleaseCircle();
    v.circle = new C(pass);
    v.circle->axis = GVector2d(m_Angle + 90.0);
  }
  void SetCircleDirect(int i, const C& c) {
    Vertex& v = m_Points[i];
    if (v.circle)
      *v.circle = c;
    else
      v.circle = new C(c);
  }
  void RemoveCircle(int i) { m_Points[i].ReleaseCircle(); }

  // Removes vertex i; the edge that ended there becomes straight. Frames of
  // two or fewer vertices are left alone.
  void RemoveAt(int i) {
    const int n = GetSize();
    if (n <= 2) return;
    if (i < 0 || i >= n) AfxThrowInvalidArgException();
    m_Points[Previous(i)].ReleaseCircle();
    m_Points.RemoveAt(i);
  }
  // Removes vertices first..last when at least two remain.
  void RemoveAt(int first, int last) {
    const int n = GetSize();
    if (!(first <= last && first >= 0 && last < n && n - (last - first + 1) >= 2)) return;
    for (int k = last + 1; k < n; ++k) m_Points[first + k - last - 1] = m_Points[k];
    for (int j = n - 1; j >= n - (last - first + 1); --j) RemoveAt(j);
  }
  void RemoveAll() { m_Points.RemoveAll(); }
  void SetSize(int n) { m_Points.SetSize(n); }

  // ---- storage ----
  // Current layout: count, per vertex the point, a has-arc byte and (n == 0)
  // the arc, then the angle and the closed flag.
  void Serialize(CArchive& ar, int n) {
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
      for (int i = 0; i < GetSize(); ++i) {
        Vertex& v = m_Points[i];
        v.point.Serialize(ar, 0);
        ar << static_cast<BYTE>(v.circle ? 1 : 0);
        if (v.circle && n == 0) v.circle->Serialize(ar, 0);
      }
      ar << m_Angle.GetRadian() << static_cast<BYTE>(m_bLoop ? 1 : 0);
    } else {
      const DWORD_PTR count = ar.ReadCount();
      ar.CheckCount(count, kStoredPointBytes<P> + 1);
      m_Points.SetSize(static_cast<int>(count));
      for (int i = 0; i < GetSize(); ++i) {
        Vertex& v = m_Points[i];
        v.ReleaseCircle();
        v.point.Serialize(ar, 0);
        BYTE has = 0;
        ar >> has;
        if (has) {
          v.circle = new C;
          if (n == 0) v.circle->Serialize(ar, 0);
        }
      }
      double angle = 0.0;
      BYTE loop = 0;
      ar >> angle >> loop;
      m_Angle.SetRadian(angle);
      m_bLoop = loop != 0;
    }
  }

  // Older layouts. Version 0: int count, vertices (int has-arc, old arc, old
  // point), angle; no closed flag. Version 1: marker 1, the same, then an int
  // closed flag. Other versions store nothing.
  void SerializeOld(CArchive& ar, int version) {
    if (version != 0 && version != 1) return;
    if (ar.IsStoring()) {
      if (version == 1) ar << int32_t(1);
      SerializeOldVertices(ar);
      ar << m_Angle.GetRadian();
      if (version == 1) SerializeOldLoop(ar);
    } else {
      if (version == 1) {
        int32_t marker = 0;
        ar >> marker;
      }
      SerializeOldVertices(ar);
      double angle = 0.0;
      ar >> angle;
      m_Angle.SetRadian(angle);
      if (version == 1) SerializeOldLoop(ar);
    }
  }

protected:
  // The space frames' stored forms: the plan forms with the frame type added.
  // Current layout: the template's, then the int type. Old version 0: count,
  // vertices, type (no angle, no closed flag); version 1: marker 10, the
  // vertices, angle, type, closed flag.
  void SerializeTyped(CArchive& ar, int n, int32_t& type) {
    Serialize(ar, n);
    if (ar.IsStoring())
      ar << type;
    else
      ar >> type;
  }
  void SerializeOldTyped(CArchive& ar, int version, int32_t& type) {
    if (version != 0 && version != 1) return;
    if (ar.IsStoring()) {
      if (version == 1) ar << int32_t(10);
      SerializeOldVertices(ar);
      if (version == 1) ar << m_Angle.GetRadian();
      ar << type;
      if (version == 1) SerializeOldLoop(ar);
      return;
    }
    if (version == 1) {
      int32_t marker = 0;
      ar >> marker;
    }
    SerializeOldVertices(ar);
    if (version == 1) {
      double angle = 0.0;
      ar >> angle;
      m_Angle.SetRadian(angle);
    }
    ar >> type;
    if (version == 1)
      SerializeOldLoop(ar);
    else
      m_bLoop = false;
  }

  // Moves every vertex and every arc's pass point and centre by d.
  void Translate(const P& d) {
    for (int i = 0; i < GetSize(); ++i) {
      Vertex& v = m_Points[i];
      v.point += d;
      if (v.circle) {
        v.circle->pass += d;
        v.circle->center += d;
      }
    }
  }

  // int count and the vertices in the old form.
  void SerializeOldVertices(CArchive& ar) {
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(GetSize());
      for (int i = 0; i < GetSize(); ++i) {
        Vertex& v = m_Points[i];
        ar << static_cast<int32_t>(v.circle ? 1 : 0);
        if (v.circle) v.circle->SerializeOld(ar);
        v.point.SerializeOld(ar);
      }
    } else {
      int32_t count = 0;
      ar >> count;
      if (count > 0) ar.CheckCount(static_cast<ULONGLONG>(count), kStoredPointBytes<P> + 4);
      m_Points.SetSize(count);  // a negative count raises the invalid-argument exception
      for (int i = 0; i < GetSize(); ++i) {
        Vertex& v = m_Points[i];
        v.ReleaseCircle();
        int32_t has = 0;
        ar >> has;
        if (has) {
          v.circle = new C;
          v.circle->SerializeOld(ar);
        }
        v.point.SerializeOld(ar);
      }
    }
  }
  // int closed flag; reading looks at its lowest byte only.
  void SerializeOldLoop(CArchive& ar) {
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(m_bLoop ? 1 : 0);
    } else {
      int32_t loop = 0;
      ar >> loop;
      m_bLoop = (loop & 0xff) != 0;
    }
  }

  SArray<Vertex> m_Points;
  SRadian m_Angle;
  bool m_bLoop = true;
};
