// Line loops: conversions, loops of frames, storage, measures and merging.

#include "object/lines.h"

#include "object/gframe2d.h"
#include "object/gframe3d.h"
#include "object/lines_merge.h"
#include "object/solid_storage.h"
#include "object/tolerance.h"
#include "platform/core/archive.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace {

// Appends the pieces of frame edge i: the tessellation's chain from vertex i
// to the next, with zero-length pieces dropped.
template <class Lines, class Frame, class Pts, class Lift>
void AppendEdge(Lines& lines, const Frame& f, int i, Lift lift)
{
    using Line = std::remove_reference_t<decltype(lines[0])>;
    const auto a = lift(f.GetPoint(i));
    const auto b = lift(f.GetPoint(f.Next(i)));
    std::vector<Line> pieces;
    Pts step;
    if (f.IsCircle(i))
        f.Circle(i).Transform(f.GetPoint(i), f.GetPoint(f.Next(i)), step);
    auto from = a;
    for (int k = 0; k < int(step.GetSize()); ++k) {
        const auto p = lift(step[k]);
        pieces.push_back(Line(from, p));
        from = p;
    }
    pieces.push_back(Line(from, b));
    for (int k = int(pieces.size()) - 1; k >= 0; --k)
        if (pieces[size_t(k)].start == pieces[size_t(k)].end)
            pieces.erase(pieces.begin() + k);
    for (const Line& piece : pieces)
        lines.Add(piece);
}

template <class Lines, class Frame, class Pts, class Lift>
void AppendFrame(Lines& lines, const Frame& f, Lift lift)
{
    if (f.GetSize() < 2)
        return;
    for (int i = 0; i < f.GetLineSize(); ++i)
        AppendEdge<Lines, Frame, Pts>(lines, f, i, lift);
}

// The stored layouts of both loops: a count (archive encoding or 32-bit int),
// then the segments in place.
template <class Lines, class Line>
void SerializeSegments(Lines& lines, CArchive& ar, bool old, int version)
{
    if (ar.IsStoring()) {
        if (old)
            ar << int32_t(lines.GetSize());
        else
            ar.WriteCount(DWORD_PTR(lines.GetSize()));
        for (int i = 0; i < int(lines.GetSize()); ++i)
            old ? lines[i].SerializeOld(ar) : lines[i].Serialize(ar, version);
        return;
    }
    uint64_t count = 0;
    if (old) {
        int32_t n = 0;
        ar >> n;
        count = solidio::CheckedCount(n);
    } else {
        count = ar.ReadCount();
    }
    solidio::ReadEach(ar, lines, count, sizeof(Line), Line(), [&](Line& s, CArchive& a) {
        old ? s.SerializeOld(a) : s.Serialize(a, version);
    });
}

double Cross2(const GPoint2d& a, const GPoint2d& b) { return a.x * b.y - a.y * b.x; }
double Dot2(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

} // namespace

// ---- SLines2d ----

SLines2d::SLines2d(const SLines3d& other) { *this = other; }

SLines2d& SLines2d::operator=(const SLines3d& other)
{
    SetSize(other.GetSize());
    for (int i = 0; i < int(other.GetSize()); ++i)
        (*this)[i] = other[i];
    return *this;
}

SLines2d::SLines2d(const GFrame2d& frame)
{
    AppendFrame<SLines2d, GFrame2d, GPoints2d>(*this, frame, [](const GPoint2d& p) { return p; });
}

void SLines2d::Serialize(CArchive& ar, int version) { SerializeSegments<SLines2d, SLine2d>(*this, ar, false, version); }

void SLines2d::SerializeOld(CArchive& ar) { SerializeSegments<SLines2d, SLine2d>(*this, ar, true, 0); }

double SLines2d::GetSpace(const SLines2d* lines)
{
    double sum = 0;
    for (int i = int(lines->GetSize()) - 1; i >= 0; --i) {
        const SLine2d& s = (*lines)[i];
        sum += s.start.x * s.end.y - s.start.y * s.end.x;
    }
    return 0.5 * sum;
}

bool SLines2d::GetCenterPoint(const GPoints2d& points, GPoint2d& centre)
{
    const int n = int(points.GetSize());
    if (n < 3 || points[0] != points[n - 1])
        return false;
    double a = 0, sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        const GPoint2d& p = points[i];
        const GPoint2d& q = points[(i + 1) % n];
        const double c = p.x * q.y - q.x * p.y;
        a += c;
        sx += (p.x + q.x) * c;
        sy += (p.y + q.y) * c;
    }
    a /= 2;
    if (IsZERO(a))
        return false;
    centre = GPoint2d(sx / (6 * a), sy / (6 * a));
    return true;
}

void SLines2d::Turn()
{
    for (int i = 0; i < int(GetSize()); ++i)
        std::swap((*this)[i].start, (*this)[i].end);
}

SLines2d& SLines2d::operator+=(SLine2d s)
{
    GPoint2d& P = s.start;
    GPoint2d& Q = s.end;
    if (P == Q)
        return *this;
    for (int i = 0; i < int(GetSize());) {
        SLine2d& t = (*this)[i];
        const int par = t.IsParallel(s);
        if (t.start == Q) {
            if (t.end == P) {
                RemoveAt(i);
                return *this;
            }
            if (par != 0) {
                Q = t.end;
                RemoveAt(i);
                continue;
            }
        } else if (t.end == P) {
            if (par != 0) {
                P = t.start;
                RemoveAt(i);
                continue;
            }
        } else if (par == -1) {
            const GPoint2d d = Q - P;
            if (IsZERO(Cross2(t.start - P, d)) && (Dot2(t.end - Q, d) < 0) != (Dot2(t.start - P, d) < 0))
                std::swap(t.start, P);
        }
        ++i;
    }
    Add(s);
    return *this;
}

SLines2d& SLines2d::operator+=(const SLines2d& other)
{
    const SLines2d copy(other); // other may be this loop
    for (int i = 0; i < int(copy.GetSize()); ++i)
        *this += copy[i];
    return *this;
}

// ---- SLines3d ----

SLines3d::SLines3d(const SLines2d& other) { *this = other; }

SLines3d& SLines3d::operator=(const SLines2d& other)
{
    SetSize(other.GetSize());
    for (int i = 0; i < int(other.GetSize()); ++i)
        (*this)[i] = other[i];
    normal = GVector3d();
    return *this;
}

SLines3d::SLines3d(const GFrame2d& frame)
{
    AppendFrame<SLines3d, GFrame2d, GPoints2d>(*this, frame, [](const GPoint2d& p) { return GPoint3d(p); });
}

SLines3d::SLines3d(const GFrame3d& frame)
{
    AppendFrame<SLines3d, GFrame3d, GPoints3d>(*this, frame, [](const GPoint3d& p) { return p; });
}

void SLines3d::Serialize(CArchive& ar, int version)
{
    normal.Serialize(ar);
    SerializeSegments<SLines3d, SLine3d>(*this, ar, false, version);
}

void SLines3d::SerializeOld(CArchive& ar)
{
    normal.Serialize(ar);
    SerializeSegments<SLines3d, SLine3d>(*this, ar, true, 0);
}

double SLines3d::GetSpace(const SLines3d* lines)
{
    const GVector3d& n = lines->normal;
    double sum = 0;
    for (int i = int(lines->GetSize()) - 1; i >= 0; --i) {
        const GPoint3d& s = (*lines)[i].start;
        const GPoint3d& e = (*lines)[i].end;
        // n . (e x s)
        sum += n.x * (e.y * s.z - e.z * s.y) + n.y * (e.z * s.x - e.x * s.z) + n.z * (e.x * s.y - e.y * s.x);
    }
    return 0.5 * sum;
}

double SLines3d::GetLength(const SLines3d* lines)
{
    double sum = 0;
    for (int i = int(lines->GetSize()) - 1; i >= 0; --i)
        sum += (*lines)[i].start.GetLength((*lines)[i].end);
    return sum;
}

namespace {
// Component-wise extreme of the start points by pick (std::max or std::min).
template <class Pick>
GPoint3d Extreme(const SLines3d& l, Pick pick)
{
    if (l.GetSize() == 0)
        return GPoint3d();
    GPoint3d m = l[0].start;
    for (int i = 1; i < int(l.GetSize()); ++i) {
        const GPoint3d& p = l[i].start;
        m = GPoint3d(pick(m.x, p.x), pick(m.y, p.y), pick(m.z, p.z));
    }
    return m;
}
} // namespace

GPoint3d SLines3d::MaxPoint() const
{
    return Extreme(*this, [](double a, double b) { return std::max(a, b); });
}

GPoint3d SLines3d::MinPoint() const
{
    return Extreme(*this, [](double a, double b) { return std::min(a, b); });
}

void SLines3d::Offset(const GPoint3d& d)
{
    for (int i = 0; i < int(GetSize()); ++i) {
        (*this)[i].start += d;
        (*this)[i].end += d;
    }
}

void SLines3d::Turn()
{
    for (int i = 0; i < int(GetSize()); ++i)
        std::swap((*this)[i].start, (*this)[i].end);
}

SLines3d& SLines3d::operator+=(const SLines3d& other)
{
    std::vector<SLine3d> work(other.GetData(), other.GetData() + other.GetSize());
    linesmerge::MergeSpace(*this, std::move(work), other.normal, false);
    return *this;
}

SLines3d& SLines3d::operator+=(const SLine3d& s)
{
    linesmerge::MergeSpace(*this, std::vector<SLine3d>{s}, normal, false);
    return *this;
}

SLines3d::SLines3d(const SFace& face) : normal(face.m_normal)
{
    // A face without a solid has no points to take.
    const int m = face.GetParent() ? int(face.GetSize()) : 0;
    std::vector<SLine3d> work;
    for (int k = 0; k < m; ++k)
        work.push_back(SLine3d(face.GetPoint(k), face.GetPoint((k + 1) % m)));
    linesmerge::MergeSpace(*this, std::move(work), normal, true);
}
