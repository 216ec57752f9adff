#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "object/boolean.h"
#include "object/boolean_internal.h"
#include "object/loopchain.h"
#include "object/tolerance.h"

namespace {

constexpr double kApart = 0.0001;

bool g_wholeFaceGroups = true;
bool g_coincidentFaces = true;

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

void SetWholeFaceGroups(bool on) { g_wholeFaceGroups = on; }
void SetCoincidentFaces(bool on) { g_coincidentFaces = on; }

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

bool SameSegments(const SLines3d& a, const SLines3d& b)
{
    return a.GetSize() == b.GetSize() &&
           (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), sizeof(SLine3d) * size_t(a.GetSize())) == 0);
}

void SplitFaces(SObject* outside, SObject* inside, const SObject* a, const SArray<SLines3d>& cutter,
                bool sameFacing, bool skipOpposite, bool formworkOnly, bool keepDecorated)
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
    if (!outside && inside && g_wholeFaceGroups) {
        clear = ClearFaces(a, cutter, index, split);
        group = ClearGroups(a, clear);
        side.assign(size_t(count), kUnknown);
    }
    // When only the inside is wanted, a face lying on a face of the cutter
    // of the same outline and facing the same way is inside whole when
    // faces the same way are taken in (sameFacing), else not at all.
    std::vector<char> coincident;
    if (!outside && inside && g_coincidentFaces) coincident = CoincidentFaces(a, cutter, index, split);
    for (int k = 0; k < count; ++k) {
        const SFace& f = a->m_faces[k];
        if (!split[size_t(k)]) {
            if (outside) *outside += f;
            continue;
        }
        const SLines3d loop(f);
        if (!coincident.empty() && coincident[size_t(k)]) {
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
            if (*groupSide == kIn) {
                SLines3d in(f.m_normal);
                BooleanLinesWhole(&in, loop);
                inside->AppendFace(in, f);
            }
            continue;
        }
        const SLines3d s = BooleanFaceSection(f.m_normal, f.GetPoint(0), cutter, index, sameFacing, skipOpposite);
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

} // namespace

bool BooleanObjectCut(SObject* outside, SObject* inside, const SObject* a, const SObject* b, bool sameFacing,
                      bool formworkOnly)
{
    SplitFaces(outside, inside, a, CutterLoops(b), sameFacing, true, formworkOnly, false);
    return true;
}

bool BooleanObjectEnclose(SObject* outside, SObject* inside, const SObject* a, const SObject* b, bool sameFacing,
                          bool keepDecorated)
{
    return BooleanObjectEnclose(outside, inside, a, CutterLoops(b), sameFacing, keepDecorated);
}

bool BooleanObjectEnclose(SObject* outside, SObject* inside, const SObject* a, const SArray<SLines3d>& loops,
                          bool sameFacing, bool keepDecorated)
{
    SplitFaces(outside, inside, a, loops, sameFacing, false, false, keepDecorated);
    return true;
}

bool BooleanObjectAnd(SObject* r, const SObject* a, const SObject* b)
{
    if (a->IsEmpty() || b->IsEmpty()) return false;
    if (BoxesApart(a, b)) return true;
    SObject x, y;
    BooleanObjectEnclose(nullptr, &x, b, a, false, false);
    BooleanObjectEnclose(nullptr, &y, a, b, true, false);
    r->Merge(&x, &y);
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

bool HollowOutObject(SObject* r, const SObject* a, const SObject* b, bool contact)
{
    if (a->IsEmpty()) return false;
    if (b->IsEmpty()) {
        r->CopyShape(a);
        return false;
    }
    if (BoxesApart(a, b)) return false;
    BooleanObjectCut(r, nullptr, a, b, true, false);
    SObject t;
    BooleanObjectCut(nullptr, &t, b, a, false, false);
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

bool BooleanObjectAnd(SObject* a, const SObject* b)
{
    return InPlace(a, [&](SObject* r) { return BooleanObjectAnd(r, a, b); });
}

bool BooleanObjectOr(SObject* a, const SObject* b)
{
    if (b->IsEmpty()) return false;
    return InPlace(a, [&](SObject* r) { return BooleanObjectOr(r, a, b); });
}

bool HollowOutObject(SObject* a, const SObject* b, bool contact)
{
    if (b->IsEmpty()) return false;
    return InPlace(a, [&](SObject* r) { return HollowOutObject(r, a, b, contact); });
}

bool SeparateFace(SObject* outside, SObject* inside, const SObject* a, const SObject* b)
{
    if (BoxesApart(a, b)) return false;
    BooleanObjectCut(outside, inside, a, b, true, true);
    if (outside) outside->Compile();
    if (inside) inside->Compile();
    return true;
}

bool SeparateObject(SObject* outside, SObject* inside, const SObject* a, const SObject* b)
{
    if (BoxesApart(a, b)) return false;
    SObject t;
    BooleanObjectEnclose(nullptr, &t, b, a, false, false);
    BooleanObjectEnclose(outside, inside, a, b, true, false);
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
