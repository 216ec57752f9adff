#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "object/boolean.h"
#include "object/boolean_internal.h"
#include "object/loopchain.h"
#include "object/pointgrid.h"
#include "object/tolerance.h"

namespace {

constexpr double kApart = 0.0001;

// Touching boxes overlap.
bool BoxesApart(const SObject* a, const SObject* b)
{
    const SRect3d& p = a->m_bounds;
    const SRect3d& q = b->m_bounds;
    return p.x2 - q.x1 < -kApart || q.x2 - p.x1 < -kApart || p.y2 - q.y1 < -kApart || q.y2 - p.y1 < -kApart ||
           p.z2 - q.z1 < -kApart || q.z2 - p.z1 < -kApart;
}

bool LoopBoxesApart(const SLines3d& f, const SLines3d& s)
{
    const GPoint3d fMax = f.MaxPoint(), fMin = f.MinPoint();
    const GPoint3d sMax = s.MaxPoint(), sMin = s.MinPoint();
    return fMax.x < sMin.x - kApart || sMax.x + kApart < fMin.x || fMax.y < sMin.y - kApart ||
           sMax.y + kApart < fMin.y || fMax.z < sMin.z - kApart || sMax.z + kApart < fMin.z;
}

} // namespace

SArray<SLines3d> BooleanFaceLoops(const SObject* s)
{
    SArray<SLines3d> loops;
    loops.SetSize(s->m_faces.GetSize());
    for (int i = 0; i < s->m_faces.GetSize(); ++i) loops[i] = SLines3d(s->m_faces[i]);
    return loops;
}

SLines3d BooleanFaceSection(const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& cutter, bool sameFacing,
                            bool skipOpposite)
{
    SLines3d s(n);
    BooleanCutLines(&s, n, o, cutter, sameFacing, skipOpposite);
    if (!IsLooplineValidated(s)) ReduceInvalidatedLoopline(s);
    return s;
}

SLines3d BooleanFaceSection(const GVector3d& n, const GPoint3d& o, const SArray<SLines3d>& cutter,
                            const SCutterIndex& index, bool sameFacing, bool skipOpposite)
{
    SLines3d s(n);
    BooleanCutLines(&s, n, o, cutter, index, sameFacing, skipOpposite);
    if (!IsLooplineValidated(s)) ReduceInvalidatedLoopline(s);
    return s;
}

bool BooleanSectionMeets(const SLines3d& face, const SLines3d& section)
{
    return section.GetSize() > 0 && !LoopBoxesApart(face, section);
}

bool BooleanObjectsApart(const SObject* a, const SObject* b) { return BoxesApart(a, b); }

namespace {

// Faces of a that no cutter loop comes near: every vertex of the face lies
// beyond the margin on one side of the loop's plane, or every vertex of the
// loop beyond it on one side of the face's plane, or their boxes are apart
// by more than it (the margin grows by how far the loop's and the face's
// vertices stray from their planes), or, for small ones, some other axis
// parts their vertices by more than it. The section of such a face's plane
// passes the face by, so the face lies whole inside or whole outside the
// cutter.
constexpr double kClearMargin = 0.01;

// How far the points stray from the plane (n, o); infinite when not finite.
double Stray(const GVector3d& n, const GPoint3d& o, const std::vector<const GPoint3d*>& points)
{
    double most = 0;
    for (const GPoint3d* p : points) {
        const double d = std::fabs(n * (*p - o));
        if (!(d <= most)) most = std::isnan(d) ? HUGE_VAL : d;
    }
    return most;
}

bool SideApart(const GVector3d& n, const GPoint3d& o, const std::vector<const GPoint3d*>& points, double margin)
{
    int above = 0, below = 0;
    for (const GPoint3d* p : points) {
        const double d = n * (*p - o);
        if (d > margin) ++above;
        else if (d < -margin) ++below;
        else return false;
        if (above && below) return false;
    }
    return true;
}

// The extents of the points along the unit axis lie apart by more than the
// margin; false for a zero axis.
bool AxisApart(const GVector3d& axis, const std::vector<const GPoint3d*>& p, const std::vector<const GPoint3d*>& q,
               double margin)
{
    if (!(axis.length > 0.0)) return false;
    double pLo = HUGE_VAL, pHi = -HUGE_VAL, qLo = HUGE_VAL, qHi = -HUGE_VAL;
    for (const GPoint3d* v : p) {
        const double d = axis * *v;
        pLo = std::min(pLo, d);
        pHi = std::max(pHi, d);
    }
    for (const GPoint3d* v : q) {
        const double d = axis * *v;
        qLo = std::min(qLo, d);
        qHi = std::max(qHi, d);
    }
    return qLo - pHi > margin || pLo - qHi > margin;
}

// Small polygons whose hulls some axis separates by more than the margin:
// across the normals, the crossings of their edges and the edges turned in
// their planes. Points list each polygon's vertices, edges run between
// consecutive points (face) or segment ends (loop).
constexpr int kAxisEdges = 8;

bool HullsApart(const SFace& f, const std::vector<const GPoint3d*>& facePoints, const SLines3d& loop,
                const std::vector<const GPoint3d*>& loopPoints, double margin)
{
    if (f.GetSize() > kAxisEdges || loop.GetSize() > kAxisEdges) return false;
    const int nf = int(facePoints.size());
    for (int i = 0; i < nf; ++i) {
        const GVector3d e(*facePoints[size_t(i)], *facePoints[size_t((i + 1) % nf)]);
        if (AxisApart(GVector3d(f.m_normal, e), facePoints, loopPoints, margin)) return true;
        for (int j = 0; j < loop.GetSize(); ++j)
            if (AxisApart(GVector3d(e, GVector3d(loop[j].start, loop[j].end)), facePoints, loopPoints, margin))
                return true;
    }
    for (int j = 0; j < loop.GetSize(); ++j)
        if (AxisApart(GVector3d(loop.normal, GVector3d(loop[j].start, loop[j].end)), facePoints, loopPoints, margin))
            return true;
    return false;
}

void LoopPoints(const SLines3d& loop, std::vector<const GPoint3d*>& points)
{
    points.clear();
    for (int i = 0; i < loop.GetSize(); ++i) {
        points.push_back(&loop[i].start);
        points.push_back(&loop[i].end);
    }
}

// A face's vertices, its box widened by its margin and the margin: the
// clear margin, the rounding of its coordinates and how far its vertices
// stray from its plane. False when the margin or the normal is unusable.
struct FaceReach {
    std::vector<const GPoint3d*> points;
    double lo[3], hi[3];
    double margin;
};

bool ReachOfFace(const SFace& f, FaceReach& r)
{
    r.points.clear();
    double reach = 0;
    for (int c = 0; c < 3; ++c) {
        r.lo[c] = HUGE_VAL;
        r.hi[c] = -HUGE_VAL;
    }
    for (int i = 0; i < f.GetSize(); ++i) {
        const GPoint3d& p = f.GetPoint(i);
        r.points.push_back(&p);
        const double v[3] = {p.x, p.y, p.z};
        for (int c = 0; c < 3; ++c) {
            r.lo[c] = std::min(r.lo[c], v[c]);
            r.hi[c] = std::max(r.hi[c], v[c]);
            reach = std::max(reach, std::fabs(v[c]));
        }
    }
    r.margin = kClearMargin + 1e-9 * reach + Stray(f.m_normal, *r.points[0], r.points);
    if (!std::isfinite(r.margin) || !(f.m_normal.length > 0.0)) return false;
    for (int c = 0; c < 3; ++c) {
        r.lo[c] -= r.margin;
        r.hi[c] += r.margin;
    }
    return true;
}

// The cutter loops, their vertices and how far those stray from their
// planes, worked out when first asked.
class CutterPoints {
public:
    explicit CutterPoints(const SArray<SLines3d>& cutter) : m_cutter(cutter), m_stray(size_t(cutter.GetSize()), -1.0) {}
    double Stray(int k)
    {
        double& stray = m_stray[size_t(k)];
        if (stray < 0) {
            const SLines3d& loop = m_cutter[k];
            LoopPoints(loop, m_points);
            stray = ::Stray(loop.normal, loop[0].start, m_points);
        }
        return stray;
    }
    const std::vector<const GPoint3d*>& Points(int k)
    {
        LoopPoints(m_cutter[k], m_points);
        return m_points;
    }

private:
    const SArray<SLines3d>& m_cutter;
    std::vector<double> m_stray; // -1 until worked out
    std::vector<const GPoint3d*> m_points;
};

// Seen along the face's normal, the hulls of the face and the loop overlap
// by no more than the point tolerance across the face's edges or the
// loop's segments: the loop at most touches the face's outline.
bool PlanApart(const SFace& f, const std::vector<const GPoint3d*>& facePoints, const SLines3d& loop,
               const std::vector<const GPoint3d*>& loopPoints)
{
    const int nf = int(facePoints.size());
    for (int i = 0; i < nf; ++i) {
        const GVector3d e(*facePoints[size_t(i)], *facePoints[size_t((i + 1) % nf)]);
        if (AxisApart(GVector3d(f.m_normal, e), facePoints, loopPoints, -kGeomPointTol)) return true;
    }
    for (int j = 0; j < loop.GetSize(); ++j)
        if (AxisApart(GVector3d(f.m_normal, GVector3d(loop[j].start, loop[j].end)), facePoints, loopPoints,
                      -kGeomPointTol))
            return true;
    return false;
}

// How the cutter loop k lies to the face: clear of it (see ClearFaces),
// touching it (seen along the face's normal it lies beside the face, so
// that it meets the face's plane at most along the face's outline), or
// otherwise near it.
enum class LoopNear { kClear, kTouching, kNear };

LoopNear LoopToFace(const SFace& f, const FaceReach& r, const SLines3d& loop, int k, CutterPoints& cp)
{
    if (loop.GetSize() == 0) return LoopNear::kClear;
    const double margin = r.margin + cp.Stray(k);
    if (!std::isfinite(margin) || !(loop.normal.length > 0.0)) return LoopNear::kNear;
    if (SideApart(loop.normal, loop[0].start, r.points, margin)) return LoopNear::kClear;
    const std::vector<const GPoint3d*>& points = cp.Points(k);
    const GPoint3d& o = *r.points[0];
    if (SideApart(f.m_normal, o, points, margin) || HullsApart(f, r.points, loop, points, margin))
        return LoopNear::kClear;
    if (PlanApart(f, r.points, loop, points)) return LoopNear::kTouching;
    // What the loop adds to the section of the face's plane: taken whole
    // when it lies in the plane, else its cut, which must lie beside the face.
    if ((loop.normal == f.m_normal || loop.normal == -f.m_normal) && std::fabs(f.m_normal * (loop[0].start - o)) <= ZERO)
        return LoopNear::kNear;
    SLines3d cut(f.m_normal);
    if (!BooleanCutLines(&cut, f.m_normal, o, loop)) return LoopNear::kNear;
    std::vector<const GPoint3d*> ends;
    for (int i = 0; i < cut.GetSize(); ++i) {
        ends = {&cut[i].start, &cut[i].end};
        SLines3d piece(cut.normal);
        piece.Add(cut[i]);
        if (!PlanApart(f, r.points, piece, ends)) return LoopNear::kNear;
    }
    return LoopNear::kTouching;
}

// Marks the faces to split for which decide(face, its reach, the cutter
// loops near it) holds.
template <class Decide>
std::vector<char> MarkFaces(const SObject* a, const SArray<SLines3d>& cutter, const SCutterIndex& index,
                            const std::vector<char>& split, Decide decide)
{
    std::vector<char> marked(size_t(a->m_faces.GetSize()), 0);
    std::vector<int> near;
    FaceReach r;
    CutterPoints cp(cutter);
    for (int k = 0; k < a->m_faces.GetSize(); ++k) {
        if (!split[size_t(k)]) continue;
        const SFace& f = a->m_faces[k];
        if (!ReachOfFace(f, r)) continue;
        index.Near(r.lo, r.hi, near);
        marked[size_t(k)] = decide(f, r, near, cp);
    }
    return marked;
}

std::vector<char> ClearFaces(const SObject* a, const SArray<SLines3d>& cutter, const SCutterIndex& index,
                             const std::vector<char>& split)
{
    return MarkFaces(a, cutter, index, split,
                     [&](const SFace& f, const FaceReach& r, const std::vector<int>& near, CutterPoints& cp) {
                         for (int w : near)
                             if (LoopToFace(f, r, cutter[w], w, cp) != LoopNear::kClear) return false;
                         return true;
                     });
}

// The face loop (of normal n) and the cutter loop have one normal and the
// same vertices.
bool SameOutline(const GVector3d& n, const SLines3d& face, const SLines3d& loop)
{
    if (face.GetSize() != loop.GetSize() || face.GetSize() < 3 || !(n == loop.normal)) return false;
    auto holds = [](const SLines3d& in, const SLines3d& of) {
        for (int i = 0; i < of.GetSize(); ++i) {
            bool found = false;
            for (int j = 0; j < in.GetSize() && !found; ++j) found = in[j].start == of[i].start;
            if (!found) return false;
        }
        return true;
    };
    return holds(face, loop) && holds(loop, face);
}

// Faces that one cutter loop covers with the same outline and normal while
// every other cutter loop near them only touches them: the cutter's section
// of their plane is, about the face, that loop itself, so the face lies
// wholly on the cutter's boundary facing the way it does.
std::vector<char> CoincidentFaces(const SObject* a, const SArray<SLines3d>& cutter, const SCutterIndex& index,
                                  const std::vector<char>& split)
{
    return MarkFaces(a, cutter, index, split,
                     [&](const SFace& f, const FaceReach& r, const std::vector<int>& near, CutterPoints& cp) {
                         const SLines3d loop(f);
                         int cover = -1;
                         for (int w : near) {
                             if (!SameOutline(f.m_normal, loop, cutter[w])) continue;
                             if (cover >= 0) return false;
                             cover = w;
                         }
                         if (cover < 0) return false;
                         for (int w : near)
                             if (w != cover && LoopToFace(f, r, cutter[w], w, cp) == LoopNear::kNear) return false;
                         return true;
                     });
}

// Groups of the faces marked in `clear` joined across shared edges; each
// face's group is named by its first face.
std::vector<int> ClearGroups(const SObject* a, const std::vector<char>& clear)
{
    const int count = a->m_faces.GetSize();
    std::vector<int> parent(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) parent[size_t(k)] = k;
    auto find = [&](int k) {
        while (parent[size_t(k)] != k) k = parent[size_t(k)] = parent[size_t(parent[size_t(k)])];
        return k;
    };
    std::unordered_map<uint64_t, int> edges;
    for (int k = 0; k < count; ++k) {
        if (!clear[size_t(k)]) continue;
        const SFace& f = a->m_faces[k];
        for (int i = 0; i < f.GetSize(); ++i) {
            const uint32_t p = uint32_t(f[i]), q = uint32_t(f[(i + 1) % f.GetSize()]);
            if (p == q) continue;
            const uint64_t key = (uint64_t(std::min(p, q)) << 32) | std::max(p, q);
            const auto [at, fresh] = edges.emplace(key, k);
            if (fresh) continue;
            const int r = find(at->second), s = find(k);
            if (r != s) parent[size_t(std::max(r, s))] = std::min(r, s);
        }
    }
    for (int k = 0; k < count; ++k) parent[size_t(k)] = find(k);
    return parent;
}

// Whether a point lies inside the solid bounded by the cutter loops: the
// parity of the loops a ray from it passes through, by most of three skew
// rays (a ray through an edge or a vertex may count a crossing twice or not
// at all); the index lists the loops whose box a ray meets.
bool InsideCutter(const GPoint3d& p, const SArray<SLines3d>& cutter, const SCutterIndex& index)
{
    static const GVector3d rays[3] = {GVector3d(0.5773, 0.3123, 0.7548), GVector3d(-0.4211, 0.8127, 0.3977),
                                      GVector3d(0.2659, -0.6013, 0.7533)};
    int votes = 0;
    std::vector<int> loops;
    for (const GVector3d& d : rays) {
        index.AlongRay(p, d, loops);
        bool in = false;
        for (int w : loops) {
            const SLines3d& loop = cutter[w];
            if (loop.GetSize() < 3 || !(loop.normal.length > 0.0)) continue;
            const double across = loop.normal * d;
            if (std::fabs(across) < 1e-9) continue;
            const double t = (loop.normal * (loop[0].start - p)) / across;
            if (t > 0.0 && PtInLines(loop, p + d * t) == 1) in = !in;
        }
        votes += in;
    }
    return votes >= 2;
}

// A point inside the face: the mean of its vertices, or else the centre of
// the first triangle of its fan that lies inside it.
bool PointInFace(const SFace& f, const SLines3d& loop, GPoint3d& c)
{
    const int n = f.GetSize();
    if (n < 3) return false;
    c = GPoint3d(0, 0, 0);
    for (int i = 0; i < n; ++i) c = c + f.GetPoint(i);
    c = c * (1.0 / n);
    for (int i = 1; i + 1 < n && PtInLines(loop, c) != 1; ++i)
        c = (f.GetPoint(0) + f.GetPoint(i) + f.GetPoint(i + 1)) * (1.0 / 3);
    return PtInLines(loop, c) == 1;
}

// Where a face's plane runs nearly along the cutter's boundary (a face lying
// on a finely divided, gently curved surface of the cutter), its section
// comes out of the nearly parallel faces as slivers whose chains fail to
// close, and their repair may leave nothing about the face or pieces cut a
// hair off its vertices. Such a face is taken whole or not at all by where
// its inside lies. Just in front of it (normals point into the solid) and
// just behind it: where the two differ at its centre and at each vertex (drawn
// a little towards the centre), the face lies along the cutter's boundary
// and is kept when it faces the way the cutter's face does and such faces
// are taken in (sameFacing); otherwise it lies within the cutter when both
// do (only the front counts when sameFacing).
constexpr double kSideStep = 0.01;

struct FaceSides {
    bool front = false, back = false; // at the face's centre
    bool along = false;               // front and back differ at the centre and every vertex
};

FaceSides SidesOfFace(const SFace& f, const SLines3d& loop, const SArray<SLines3d>& cutter,
                      const SCutterIndex& index)
{
    FaceSides r;
    GPoint3d c;
    if (!PointInFace(f, loop, c) || !(f.m_normal.length > 0.0)) return r;
    const GPoint3d step = f.m_normal * kSideStep;
    const auto inside = [&](const GPoint3d& p) { return InsideCutter(p, cutter, index); };
    r.front = inside(c + step);
    r.back = inside(c - step);
    r.along = r.front != r.back;
    for (int i = 0; i < f.GetSize() && r.along; ++i) {
        const GPoint3d v = f.GetPoint(i) + (c - f.GetPoint(i)) * 0.01;
        r.along = inside(v + step) != inside(v - step);
    }
    return r;
}

bool SameSegments(const SLines3d& a, const SLines3d& b)
{
    return a.GetSize() == b.GetSize() &&
           (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), sizeof(SLine3d) * size_t(a.GetSize())) == 0);
}

void SplitFaces(SObject* outside, SObject* inside, const SObject* a, const SArray<SLines3d>& cutter,
                bool sameFacing, bool skipOpposite, bool formworkOnly, bool keepDecorated, SBooleanOptions options)
{
    if (outside) outside->CopyData(a);
    std::optional<SObject::PointLookup> outsidePoints, insidePoints;
    if (outside) outsidePoints.emplace(outside);
    if (inside) insidePoints.emplace(inside);
    // Each face's plane meets only some of the cutter's loops.
    const SCutterIndex index(cutter);
    const int count = a->m_faces.GetSize();
    std::vector<char> split(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const SFace& f = a->m_faces[k];
        bool s = f.GetSize() > 0;
        if (formworkOnly && (!f.IsCalculate() || f.IsDecorated())) s = false;
        if (keepDecorated && f.IsDecorated()) s = false;
        split[size_t(k)] = s;
    }
    // When only the inside is wanted, a group of faces no cutter comes near,
    // joined by edges no cutter crosses, lies wholly on one side: the first
    // face of the group is cut through its section and the rest follow it.
    // A group whose first face comes out otherwise than whole is cut face
    // by face.
    enum : char { kUnknown, kIn, kOut, kCut };
    std::vector<char> clear, side;
    std::vector<int> group;
    if (!outside && inside && options.wholeFaceGroups) {
        clear = ClearFaces(a, cutter, index, split);
        group = ClearGroups(a, clear);
        side.assign(size_t(count), kUnknown);
    }
    // When only the inside is wanted, a face lying on a face of the cutter
    // of the same outline and facing the same way is inside whole when
    // faces the same way are taken in (sameFacing), else not at all.
    std::vector<char> coincident;
    if (!outside && inside && options.coincidentFaces) coincident = CoincidentFaces(a, cutter, index, split);
    for (int k = 0; k < count; ++k) {
        const SFace& f = a->m_faces[k];
        if (!split[size_t(k)]) {
            if (outside) *outside += f;
            continue;
        }
        const SLines3d loop(f);
        if (!coincident.empty() && coincident[size_t(k)]) {
            ++BooleanWork().coincident;
            if (sameFacing) {
                SLines3d in(f.m_normal);
                BooleanLinesWhole(&in, loop);
                inside->AppendFace(in, f);
            }
            continue;
        }
        const bool follows = !clear.empty() && clear[size_t(k)];
        char* groupSide = follows ? &side[size_t(group[size_t(k)])] : nullptr;
        if (groupSide && (*groupSide == kIn || *groupSide == kOut)) {
            ++BooleanWork().followed;
            if (*groupSide == kIn) {
                SLines3d in(f.m_normal);
                BooleanLinesWhole(&in, loop);
                inside->AppendFace(in, f);
            }
            continue;
        }
        // A section that fails to close is repaired; when only the inside is
        // wanted, the face may instead be taken whole or not at all (see
        // SidesOfFace).
        SLines3d s(f.m_normal);
        ++BooleanWork().sections;
        BooleanCutLines(&s, f.m_normal, f.GetPoint(0), cutter, index, sameFacing, skipOpposite);
        if (!IsLooplineValidated(s)) {
            const bool rawMeets = BooleanSectionMeets(loop, s);
            ReduceInvalidatedLoopline(s);
            std::optional<bool> whole;
            if (!outside && rawMeets) {
                const FaceSides sides = SidesOfFace(f, loop, cutter, index);
                if (sides.along) whole = sameFacing && sides.front;
                else if (!BooleanSectionMeets(loop, s)) whole = sides.front && (sameFacing || sides.back);
            }
            if (whole) {
                if (*whole) {
                    SLines3d in(f.m_normal);
                    BooleanLinesWhole(&in, loop);
                    inside->AppendFace(in, f);
                }
                if (groupSide && *groupSide == kUnknown) *groupSide = kCut;
                continue;
            }
        }
        if (!BooleanSectionMeets(loop, s)) {
            if (outside) *outside += f;
            if (groupSide && *groupSide == kUnknown) *groupSide = kOut;
            continue;
        }
        SLines3d in(f.m_normal), out(f.m_normal), sIn(f.m_normal);
        BooleanLinesEx(&in, &out, &sIn, nullptr, loop, s);
        if (groupSide && *groupSide == kUnknown) {
            SLines3d whole(f.m_normal);
            if (in.GetSize() > 0) BooleanLinesWhole(&whole, loop);
            const bool asWhole = sIn.GetSize() == 0 && SameSegments(in, whole);
            *groupSide = !asWhole ? kCut : in.GetSize() > 0 ? kIn : kOut;
        }
        if (inside) {
            in += sIn;
            inside->AppendFace(in, f);
        }
        if (outside) {
            sIn.Turn();
            out += sIn;
            outside->AppendFace(out, f);
        }
    }
}

SArray<SLines3d> CutterLoops(const SObject* b)
{
    SArray<SLines3d> loops = BooleanFaceLoops(b);
    ArrangeLinesObject(loops);
    return loops;
}

// The key of the pair of point indices p, q in this order, and its ends.
uint64_t PairKey(int p, int q) { return (uint64_t(uint32_t(p)) << 32) | uint32_t(q); }
std::pair<int, int> KeyEnds(uint64_t key) { return {int(key >> 32), int(key & 0xffffffffu)}; }
// The key of the edge p-q either way round.
uint64_t EdgeKey(int p, int q) { return PairKey(std::min(p, q), std::max(p, q)); }

// Edges of the solid's faces (by point index) that its faces do not pass
// both ways equally often, with how often more one way than the other.
std::unordered_map<uint64_t, int> UnmatchedEdges(const SObject& o)
{
    std::unordered_map<uint64_t, int> edges;
    for (int k = 0; k < o.m_faces.GetSize(); ++k) {
        const SFace& f = o.m_faces[k];
        for (int i = 0; i < f.GetSize(); ++i) {
            const int p = f[i], q = f[(i + 1) % f.GetSize()];
            if (p == q) continue;
            edges[EdgeKey(p, q)] += p < q ? 1 : -1;
        }
    }
    for (auto e = edges.begin(); e != edges.end();) e = e->second == 0 ? edges.erase(e) : std::next(e);
    return edges;
}

// The points at the ends of the unmatched edges, ascending.
std::vector<int> OpenEnds(const std::unordered_map<uint64_t, int>& open)
{
    std::vector<int> ends;
    for (const auto& e : open) {
        const auto [p, q] = KeyEnds(e.first);
        ends.insert(ends.end(), {p, q});
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    return ends;
}

// Points within the point tolerance of each other at the ends of unmatched
// edges made one (the first of them).
bool WeldOpenEnds(SObject& o, const std::unordered_map<uint64_t, int>& open)
{
    SPointGrid grid(kGeomPointTol);
    std::unordered_map<int, int> into;
    for (int i : OpenEnds(open)) {
        const GPoint3d& p = o.m_points[i];
        int to = -1;
        grid.ForEachNear(p, [&](int j) {
            if ((to < 0 || j < to) && o.m_points[j] == p) to = j;
        });
        if (to >= 0) into[i] = to;
        else grid.Add(p, i);
    }
    for (int k = o.m_faces.GetSize() - 1; k >= 0; --k) {
        SFace& f = o.m_faces[k];
        bool moved = false;
        for (int i = 0; i < f.GetSize(); ++i) {
            const auto at = into.find(f[i]);
            if (at == into.end()) continue;
            f[i] = at->second;
            moved = true;
        }
        if (!moved) continue;
        for (int i = f.GetSize() - 1; i >= 0 && f.GetSize() > 1; --i)
            if (f[i] == f[(i + 1) % f.GetSize()]) f.RemoveAt(i);
        if (f.GetSize() < 3) o.m_faces.RemoveAt(k);
    }
    return !into.empty();
}

// Unmatched edges split at the ends of other unmatched edges that lie on
// them (within the point tolerance, strictly between their ends), in every
// face that passes them: a vertex one face has and its neighbour lacks. Such
// points are reached from the edge's ends along unmatched edges through
// points that lie on it.
bool SplitOpenEdges(SObject& o, const std::unordered_map<uint64_t, int>& open)
{
    std::unordered_map<int, std::vector<int>> joined;
    for (const auto& e : open) {
        const auto [p, q] = KeyEnds(e.first);
        joined[p].push_back(q);
        joined[q].push_back(p);
    }
    std::unordered_map<uint64_t, std::vector<std::pair<double, int>>> on; // along (p < q), by the part of the edge
    std::vector<int> reach;
    for (const auto& e : open) {
        const auto [p, q] = KeyEnds(e.first);
        const GPoint3d& P = o.m_points[p];
        const GPoint3d d = o.m_points[q] - P;
        const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
        if (!(len2 > 0.0)) continue;
        std::vector<std::pair<double, int>> found;
        reach = {p};
        while (!reach.empty()) {
            const int x = reach.back();
            reach.pop_back();
            for (int m : joined[x]) {
                if (m == p || m == q) continue;
                if (std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.second == m; })) continue;
                const GPoint3d& M = o.m_points[m];
                const GPoint3d v = M - P;
                const double t = (v.x * d.x + v.y * d.y + v.z * d.z) / len2;
                if (!(t > 0.0 && t < 1.0) || !(P + d * t == M) || M == P || M == o.m_points[q]) continue;
                found.push_back({t, m});
                reach.push_back(m);
            }
        }
        if (found.empty()) continue;
        std::sort(found.begin(), found.end());
        on[e.first] = std::move(found);
    }
    if (on.empty()) return false;
    for (int k = 0; k < o.m_faces.GetSize(); ++k) {
        SFace& f = o.m_faces[k];
        for (int i = f.GetSize() - 1; i >= 0; --i) {
            const int p = f[i], q = f[(i + 1) % f.GetSize()];
            const auto at = on.find(EdgeKey(p, q));
            if (at == on.end()) continue;
            const auto& pts = at->second;
            for (size_t j = 0; j < pts.size(); ++j) // from p's end towards q's
                f.InsertAt(i + 1 + int(j), pts[p < q ? j : pts.size() - 1 - j].second);
        }
    }
    return true;
}

// Twice the area vector of the polygon through the points (Newell's sum).
GPoint3d AreaVector(const SObject& o, const std::vector<int>& v)
{
    GPoint3d a(0, 0, 0);
    for (size_t i = 0; i < v.size(); ++i) {
        const GPoint3d& p = o.m_points[v[i]];
        const GPoint3d& q = o.m_points[v[(i + 1) % v.size()]];
        a = a + GPoint3d((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
    }
    return a;
}

// Triangles of unmatched edges, each passed one way more than the other
// around the triangle: a face of just those edges that passes them that way
// is a sliver between copies of one crossing and is dropped; otherwise the
// triangle is a piece lost from a face and is closed by a face passing them
// the other way, its data taken from the face next to its first edge.
bool CloseOpenTriangles(SObject& o, const std::unordered_map<uint64_t, int>& open)
{
    // The excess way of the edge p-q: 1 from p to q, -1 from q to p, 0 none.
    auto way = [&](int p, int q) {
        const auto at = open.find(EdgeKey(p, q));
        if (at == open.end() || (at->second != 1 && at->second != -1)) return 0;
        return (p < q) == (at->second > 0) ? 1 : -1;
    };
    std::unordered_map<int, std::vector<int>> next; // the excess ways out of each end
    for (const auto& e : open) {
        const auto [p, q] = KeyEnds(e.first);
        if (e.second == 1) next[p].push_back(q);
        else if (e.second == -1) next[q].push_back(p);
    }
    std::vector<std::array<int, 3>> triangles;
    for (const auto& [a, outs] : next)
        for (int b : outs) {
            const auto nb = next.find(b);
            if (nb == next.end()) continue;
            for (int c : nb->second)
                if (a < b && a < c && way(c, a) == 1) triangles.push_back({a, b, c});
        }
    if (triangles.empty()) return false;
    std::sort(triangles.begin(), triangles.end());
    // The faces passing each triangle's first edge its way.
    std::unordered_map<uint64_t, std::vector<int>> passing;
    for (const auto& t : triangles) passing[PairKey(t[0], t[1])];
    for (int k = 0; k < o.m_faces.GetSize(); ++k) {
        const SFace& f = o.m_faces[k];
        for (int i = 0; i < f.GetSize(); ++i) {
            const auto at = passing.find(PairKey(f[i], f[(i + 1) % f.GetSize()]));
            if (at != passing.end()) at->second.push_back(k);
        }
    }
    std::vector<char> drop(size_t(o.m_faces.GetSize()), 0);
    for (const auto& t : triangles) {
        int sliver = -1, model = -1;
        for (int k : passing[PairKey(t[0], t[1])]) {
            const SFace& f = o.m_faces[k];
            if (model < 0) model = k;
            if (f.GetSize() != 3 || drop[size_t(k)] || sliver >= 0) continue;
            for (int r = 0; r < 3 && sliver < 0; ++r)
                if (f[r] == t[0] && f[(r + 1) % 3] == t[1] && f[(r + 2) % 3] == t[2]) sliver = k;
        }
        if (sliver >= 0) {
            drop[size_t(sliver)] = 1;
            continue;
        }
        if (model < 0) continue;
        const SFace& m = o.m_faces[model];
        std::vector<int> mv;
        for (int i = 0; i < m.GetSize(); ++i) mv.push_back(m[i]);
        const GPoint3d ma = AreaVector(o, mv);
        const double sense = ma.x * m.m_normal.x + ma.y * m.m_normal.y + ma.z * m.m_normal.z < 0 ? -1.0 : 1.0;
        const std::vector<int> v = {t[0], t[2], t[1]};
        const GPoint3d a = AreaVector(o, v) * sense;
        SFace face(&o);
        face.CopyData(&m);
        face.m_normal = GVector3d(a.x, a.y, a.z);
        if (face.m_normal.IsZero()) continue;
        for (int i : v) face.Add(i);
        o.m_faces.Add(face);
    }
    for (int k = int(drop.size()) - 1; k >= 0; --k)
        if (drop[size_t(k)]) o.m_faces.RemoveAt(k);
    return true;
}

// The same crossing of the cutter's boundary is found by the section of
// every face that meets it, and by both halves of an intersection; where a
// face's plane runs nearly along the cutter the crossing is ill-conditioned
// and its copies differ by up to the point tolerance (more than the 1e-8 at
// which the halves share points), or one face gains a vertex on an edge
// its neighbour passes whole, or a sliver between two such copies, or a
// piece of a face, is left over or lost. The result is closed along them:
// points at the ends of unmatched edges within the point tolerance of each
// other made one, unmatched edges split at such points lying on them, then
// triangles of unmatched edges closed; each step is kept when it leaves
// fewer unmatched edges. A sound result is left as it is.
void CloseCracks(SObject* r)
{
    std::unordered_map<uint64_t, int> open = UnmatchedEdges(*r);
    if (open.empty()) return;
    bool changed = false;
    for (auto step : {WeldOpenEnds, SplitOpenEdges, CloseOpenTriangles}) {
        SObject mended(*r);
        if (!step(mended, open)) continue;
        std::unordered_map<uint64_t, int> left = UnmatchedEdges(mended);
        if (left.size() >= open.size()) continue;
        r->CopyShape(&mended);
        open.swap(left);
        changed = true;
        if (open.empty()) break;
    }
    if (changed) r->Compile();
}

} // namespace

bool BooleanObjectCut(SObject* outside, SObject* inside, const SObject* a, const SObject* b, bool sameFacing,
                      bool formworkOnly, SBooleanOptions options)
{
    SplitFaces(outside, inside, a, CutterLoops(b), sameFacing, true, formworkOnly, false, options);
    return true;
}

bool BooleanObjectEnclose(SObject* outside, SObject* inside, const SObject* a, const SObject* b, bool sameFacing,
                          bool keepDecorated, SBooleanOptions options)
{
    return BooleanObjectEnclose(outside, inside, a, CutterLoops(b), sameFacing, keepDecorated, options);
}

bool BooleanObjectEnclose(SObject* outside, SObject* inside, const SObject* a, const SArray<SLines3d>& loops,
                          bool sameFacing, bool keepDecorated, SBooleanOptions options)
{
    SplitFaces(outside, inside, a, loops, sameFacing, false, false, keepDecorated, options);
    return true;
}

bool BooleanObjectAnd(SObject* r, const SObject* a, const SObject* b, SBooleanOptions options)
{
    if (a->IsEmpty() || b->IsEmpty()) return false;
    if (BoxesApart(a, b)) return true;
    SObject x, y;
    BooleanObjectEnclose(nullptr, &x, b, a, false, false, options);
    BooleanObjectEnclose(nullptr, &y, a, b, true, false, options);
    r->Merge(&x, &y);
    CloseCracks(r);
    return true;
}

bool BooleanObjectOr(SObject* r, const SObject* a, const SObject* b)
{
    if (b->IsEmpty()) return false;
    if (a->IsEmpty()) {
        r->CopyShape(b);
        return true;
    }
    if (BoxesApart(a, b)) {
        r->Merge(a, b);
        return true;
    }
    SObject x, y;
    BooleanObjectCut(&x, nullptr, a, b, false, false);
    BooleanObjectCut(&y, nullptr, b, a, true, false);
    r->Merge(&x, &y);
    return true;
}

bool HollowOutObject(SObject* r, const SObject* a, const SObject* b, bool contact, SBooleanOptions options)
{
    if (a->IsEmpty()) return false;
    if (b->IsEmpty()) {
        r->CopyShape(a);
        return false;
    }
    if (BoxesApart(a, b)) return false;
    BooleanObjectCut(r, nullptr, a, b, true, false, options);
    SObject t;
    BooleanObjectCut(nullptr, &t, b, a, false, false, options);
    t.Turn();
    if (contact) {
        for (int i = 0; i < t.m_faces.GetSize(); ++i) {
            t.m_faces[i].SetCalculate(false);
            t.m_faces[i].m_contact = b->m_baseParts;
        }
    }
    *r += t;
    r->Compile();
    return true;
}

namespace {

// Computes into a fresh solid and takes its shape when op succeeds.
template <class Op>
bool InPlace(SObject* a, Op op)
{
    SObject r;
    if (!op(&r)) return false;
    a->CopyShape(&r);
    return true;
}

} // namespace

bool BooleanObjectAnd(SObject* a, const SObject* b, SBooleanOptions options)
{
    return InPlace(a, [&](SObject* r) { return BooleanObjectAnd(r, a, b, options); });
}

bool BooleanObjectOr(SObject* a, const SObject* b)
{
    if (b->IsEmpty()) return false;
    return InPlace(a, [&](SObject* r) { return BooleanObjectOr(r, a, b); });
}

bool HollowOutObject(SObject* a, const SObject* b, bool contact, SBooleanOptions options)
{
    if (b->IsEmpty()) return false;
    return InPlace(a, [&](SObject* r) { return HollowOutObject(r, a, b, contact, options); });
}

bool SeparateFace(SObject* outside, SObject* inside, const SObject* a, const SObject* b, SBooleanOptions options)
{
    if (BoxesApart(a, b)) return false;
    BooleanObjectCut(outside, inside, a, b, true, true, options);
    if (outside) outside->Compile();
    if (inside) inside->Compile();
    return true;
}

bool SeparateObject(SObject* outside, SObject* inside, const SObject* a, const SObject* b, SBooleanOptions options)
{
    if (BoxesApart(a, b)) return false;
    SObject t;
    BooleanObjectEnclose(nullptr, &t, b, a, false, false, options);
    BooleanObjectEnclose(outside, inside, a, b, true, false, options);
    if (inside) {
        *inside += t;
        inside->Compile();
    }
    if (outside) {
        t.Turn();
        *outside += t;
        outside->Compile();
    }
    return true;
}
