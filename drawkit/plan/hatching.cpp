#include "drawkit/plan/hatching.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

#include "drawkit/plan/document.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/view.h"
#include "object/cellindex.h"
#include "object/crossing.h"
#include "object/intersect.h"
#include "object/lines.h"
#include "object/tolerance.h"
#include "platform/gfx/gdi.h"

IMPLEMENT_SERIAL(SPlanHatching, SPlanPolyline, VERSIONABLE_SCHEMA | 11)

namespace {

// Hatch lines in one direction past this count are left out: zero or
// negative spacing and pitch would otherwise never leave the loop, and a
// tiny spacing on a huge area would make an unbounded drawing cache.
constexpr int kMaxLinesPerDirection = 1000;

double Dot(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

// Takes the listed points in turn, each time the nearest the start along d
// (the first of equal points wins), and cuts line at every one not equal to
// the last cut: the piece before it goes to the end of more.
void CutInTurn(SLine2d& line, const GVector2d& d, GPoint2d& cur, std::vector<GPoint2d>& points,
               std::vector<SLine2d>& more) {
    while (!points.empty()) {
        size_t k = 0;
        for (size_t j = 1; j < points.size(); ++j)
            if (d.GetLength(points[k], points[j]) < 0) k = j;
        const GPoint2d x = points[k];
        if (x != cur) {
            more.emplace_back(line.start, x);
            line.start = x;
            cur = x;
        }
        points.erase(points.begin() + static_cast<long>(k));
    }
}

// Splits line at the listed points, nearest the start first (the first of
// equal points wins); every piece but the last goes to the end of more, the
// last stays in line. The points lie on the line; those farther apart along
// it than gap are surely told apart by the comparison of CutInTurn, so it
// runs within each run of points closer than that, in their listed order,
// the runs from the start on: the same cuts in time n log n for n points
// spread along the line. An infinite gap (points that may not be finite)
// takes them all as one run.
void SplitAt(SLine2d& line, std::vector<GPoint2d>& points, double gap, std::vector<SLine2d>& more) {
    const GVector2d d(line.start, line.end);
    GPoint2d cur = line.start;
    if (points.size() <= 8 || !(gap < std::numeric_limits<double>::infinity())) {
        CutInTurn(line, d, cur, points, more);
        return;
    }
    std::vector<std::pair<double, size_t>> along(points.size());
    for (size_t j = 0; j < points.size(); ++j) along[j] = {d.GetLength(line.start, points[j]), j};
    std::sort(along.begin(), along.end());
    std::vector<size_t> run;
    std::vector<GPoint2d> close;
    for (size_t a = 0; a < along.size();) {
        size_t b = a + 1;
        while (b < along.size() && !(along[b].first - along[b - 1].first > gap)) ++b;
        run.clear();
        for (size_t j = a; j < b; ++j) run.push_back(along[j].second);
        std::sort(run.begin(), run.end());
        close.clear();
        for (size_t j : run) close.push_back(points[j]);
        CutInTurn(line, d, cur, close, more);
        a = b;
    }
    points.clear();
}

// Segments by the cell of their start point (ids counting up from 0), to
// find those whose start lies within the point tolerance of a point without
// going through all of them.
class SStartIndex {
public:
    explicit SStartIndex(size_t expected) { m_grid.Reserve(expected, expected); }
    // Adds the next segment, starting at p; a start not finite equals nothing.
    void Add(const GPoint2d& p) {
        const int id = m_count++;
        if (std::isfinite(p.x) && std::isfinite(p.y)) m_grid.Add(id, SCellBox::Point(p.x, p.y, 0.0));
    }
    // Calls test with the ids of the segments starting near p (those within
    // the tolerance among them) until it returns true; true when it did.
    template <class Test>
    bool Any(const GPoint2d& p, Test test) const {
        bool found = false;
        const auto visit = [&](int id) {
            if (!found) found = test(id);
        };
        const SCellBox near{{p.x - kReach, p.y - kReach, 0.0}, {p.x + kReach, p.y + kReach, 0.0}};
        m_grid.NearClipped(near, visit);  // a point not a number meets nothing
        return found;
    }

private:
    // Starts within the tolerance of a point lie within kReach of it, in
    // one cell or two in each direction.
    static constexpr double kReach = 1.5 * kGeomPointTol;
    // Coordinates beyond this many cells are filed as wide, searched in full.
    SCellIndex m_grid{16.0 * kGeomPointTol, 4.0, 1.0e15};
    int m_count = 0;
};

// Coordinates up to this size keep the products of their differences finite
// and well away from the underflow, which the bounds below rely on; lines or
// edges beyond it are clipped pairwise.
constexpr double kTameCoordinate = 1.0e150;
constexpr double kRoundOff = 256.0 * std::numeric_limits<double>::epsilon();

// A measure of the direction of v: 0 to 4 counter-clockwise from the x
// axis, a quarter turn adding 1, growing with the angle at between half
// and once its rate, the opposite direction exactly 2 more (mod 4), and
// rounded to a few units of the last place.
double Turn(const GPoint2d& v) {
    if (v.y >= 0) return v.x >= 0 ? v.y / (v.x + v.y) : 1.0 - v.x / (v.y - v.x);
    return v.x < 0 ? 2.0 - v.y / (-v.x - v.y) : 3.0 + v.x / (v.x - v.y);
}

// What SLines2d::Inside(s) of the edges says of segments s, found among the
// few edges that can decide it: the edges equal to s through an index of
// their starts, and the fan triangles (first start point o, edge) that can
// hold the middle of s through the directions (Turn) from o to the edge ends.
//
// A triangle holds p only where the line through o and p separates the
// edge's ends (FanHolds), that is where the direction of p - o or its
// opposite lies within the arc of directions the edge spans seen from o.
// The signs FanHolds compares are those of the directions' differences
// wherever the difference is farther from none and a half turn than the
// arcs' margin kSlack (far more than the rounding of Turn and of the
// products), so the edges whose arcs widened by it hold neither direction
// cannot count.
class SEdgeSides {
public:
    SEdgeSides(const SLines2d& edges, bool pairwise) : m_edges(edges), m_starts(static_cast<size_t>(edges.GetSize())) {
        const int n = static_cast<int>(edges.GetSize());
        for (int j = 0; j < n; ++j) m_starts.Add(edges[j].start);
        m_pairwise = pairwise || n < 3;
        if (m_pairwise) return;
        m_o = edges[0].start;
        std::vector<Arc> arcs;
        double spread = 0.0;
        for (int k = 1; k < n; ++k) {
            const SLine2d& t = edges[k];
            if (SLines2d::FanFlat(m_o, t)) continue;
            const GPoint2d ws = t.start - m_o, we = t.end - m_o;
            if (Small(ws) || Small(we)) {
                m_always.push_back(k);
                continue;
            }
            const double from = Turn(ws);
            double turn = Turn(we) - from;
            if (turn > 2.0) turn -= 4.0;
            if (turn <= -2.0) turn += 4.0;
            if (std::fabs(turn) > 2.0 - 4.0 * kSlack) {  // nearly a half turn: o close to the edge
                m_always.push_back(k);
                continue;
            }
            const double lo = std::min(from, from + turn) - kSlack, hi = std::max(from, from + turn) + kSlack;
            if (lo < 0.0) {
                arcs.push_back(Arc{lo + 4.0, 4.0, k});
                arcs.push_back(Arc{0.0, hi, k});
            } else if (hi > 4.0) {
                arcs.push_back(Arc{lo, 4.0, k});
                arcs.push_back(Arc{0.0, hi - 4.0, k});
            } else {
                arcs.push_back(Arc{lo, hi, k});
            }
        }
        for (const Arc& a : arcs) spread += a.hi - a.lo;
        // Buckets of directions, as many as keep the entries within about
        // ten per arc however long the arcs are.
        const double arcCount = static_cast<double>(arcs.size());
        m_buckets = static_cast<int>(std::clamp(8.0 * arcCount * 4.0 / std::max(spread, 1e-300), 1.0,
                                                std::max(1.0, 4.0 * arcCount)));
        m_first.assign(static_cast<size_t>(m_buckets) + 1, 0);
        for (const Arc& a : arcs)
            for (int b = Bucket(a.lo); b <= Bucket(a.hi); ++b) ++m_first[static_cast<size_t>(b) + 1];
        for (size_t b = 1; b < m_first.size(); ++b) m_first[b] += m_first[b - 1];
        m_arcs.resize(static_cast<size_t>(m_first.back()));
        std::vector<int> fill(m_first.begin(), m_first.end() - 1);
        for (const Arc& a : arcs)
            for (int b = Bucket(a.lo); b <= Bucket(a.hi); ++b)
                m_arcs[static_cast<size_t>(fill[static_cast<size_t>(b)]++)] = a;
    }

    // As m_edges.Inside(s), for s that may lie along an edge (nearEdge) or
    // surely does not.
    int Side(const SLine2d& s, bool nearEdge) const {
        if (m_edges.GetSize() < 3) return 0;
        if (!nearEdge) return Inside((s.start + s.end) / 2) ? 1 : 0;
        int forward = INT_MAX, backward = INT_MAX;
        m_starts.Any(s.start, [&](int j) {
            const SLine2d& t = m_edges[j];
            if (j < forward && s.start == t.start && s.end == t.end) forward = j;
            return false;
        });
        m_starts.Any(s.end, [&](int j) {
            const SLine2d& t = m_edges[j];
            if (j < backward && s.start == t.end && s.end == t.start) backward = j;
            return false;
        });
        if (forward != INT_MAX || backward != INT_MAX) return forward <= backward ? -1 : -2;
        return Inside((s.start + s.end) / 2) ? 1 : 0;
    }

private:
    struct Arc {
        double lo, hi;  // directions (Turn) from 0 to 4
        int edge;
    };
    static constexpr double kSlack = 1e-8;
    // Vectors this short could lose the sign of a cross product to underflow.
    static bool Small(const GPoint2d& v) { return std::max(std::fabs(v.x), std::fabs(v.y)) < 1e-140; }
    int Bucket(double angle) const {
        const double at = angle * (m_buckets / 4.0);
        return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(m_buckets - 1)));
    }
    // As m_edges.Inside(p).
    bool Inside(const GPoint2d& p) const {
        if (m_pairwise) return m_edges.Inside(p);
        const GPoint2d v = p - m_o;
        if (v.x == 0.0 && v.y == 0.0) return false;  // every cross product 0: no triangle holds p
        if (Small(v)) return m_edges.Inside(p);
        bool inside = false;
        for (int k : m_always)
            if (SLines2d::FanHolds(m_o, m_edges[k], p)) inside = !inside;
        const double toward = Turn(v);
        for (double angle : {toward, toward >= 2.0 ? toward - 2.0 : toward + 2.0}) {
            const int b = Bucket(angle);
            for (int i = m_first[static_cast<size_t>(b)]; i < m_first[static_cast<size_t>(b) + 1]; ++i) {
                const Arc& a = m_arcs[static_cast<size_t>(i)];
                if (a.lo <= angle && angle <= a.hi && SLines2d::FanHolds(m_o, m_edges[a.edge], p)) inside = !inside;
            }
        }
        return inside;
    }

    const SLines2d& m_edges;
    SStartIndex m_starts;
    bool m_pairwise = true;
    GPoint2d m_o;
    std::vector<int> m_always;  // edges tested for every point
    int m_buckets = 1;
    std::vector<int> m_first;  // the arcs of bucket b: m_arcs[m_first[b]] to before m_arcs[m_first[b + 1]]
    std::vector<Arc> m_arcs;
};

// The points where GetCrossPoint(x, lines[i], edge) finds a crossing not at
// an end of lines[i], for every line and edge, each line's in the order of
// the edges: points[first[i]] to before points[first[i] + count[i]].
//
// Lines of one direction are taken together, in the order of their offset
// across it; each is tried against the edges whose offsets across the
// direction reach its own. A crossing GetCrossPoint finds lies on the line
// at most ZERO of its length beyond its ends, and on the edge (its
// parameter along the edge within ZERO2 of 0 to 1, the rounding of that
// parameter bounded through the edge's component it divides by) but for
// rounding: the margins below hold all of that, so the edges passed over
// cross nowhere.
//
// Besides, nearEdge[i] is 0 when no edge lies along lines[i] near enough
// that a piece of the line could equal it: every edge's ends lie farther
// across the direction from the line's span than the point tolerance.
struct SCrossings {
    std::vector<GPoint2d> points;
    std::vector<size_t> first;
    std::vector<int> count;
    std::vector<char> nearEdge;
};

void FindCrossings(const SLines2d& lines, const SLines2d& edges, bool pairwise, double scale, SCrossings& out) {
    const int lineCount = static_cast<int>(lines.GetSize()), edgeCount = static_cast<int>(edges.GetSize());
    out.points.clear();
    out.first.assign(static_cast<size_t>(lineCount), 0);
    out.count.assign(static_cast<size_t>(lineCount), 0);
    out.nearEdge.assign(static_cast<size_t>(lineCount), 1);
    std::vector<int> tried;
    const auto cross = [&](int i) {
        const SLine2d& line = lines[i];
        out.first[static_cast<size_t>(i)] = out.points.size();
        for (int j : tried) {
            GPoint2d x;
            if (GetCrossPoint(x, line, edges[j]) == 1 && x != line.start && x != line.end) out.points.push_back(x);
        }
        out.count[static_cast<size_t>(i)] = static_cast<int>(out.points.size() - out.first[static_cast<size_t>(i)]);
    };
    // Per edge: its margin across any direction, at least what takes in
    // the edges a piece could equal.
    std::vector<double> edgeMargin(static_cast<size_t>(edgeCount), 0.0);
    const double zero = std::fabs(ZERO), zero2 = std::fabs(ZERO2), rounding = kRoundOff * scale;
    const double reachAcross = 2.0 * kGeomPointTol + rounding;
    for (int j = 0; j < edgeCount && !pairwise; ++j) {
        const double bx = edges[j].end.x - edges[j].start.x, by = edges[j].end.y - edges[j].start.y;
        const double length = std::sqrt(bx * bx + by * by);
        double margin = 0.0;
        if (length > 0.0) {  // GetCrossPoint finds nothing on an edge of no length
            const bool alongX = std::fabs(bx) > ZERO || (std::fabs(by) <= ZERO && std::fabs(bx) >= std::fabs(by));
            const double divisor = alongX ? std::fabs(bx) : std::fabs(by);
            margin = zero2 * length + rounding * (1.0 + length / divisor);
        }
        edgeMargin[static_cast<size_t>(j)] = std::max(margin, reachAcross);
    }
    struct Span {
        double lo, hi;  // offsets across the direction, margins included
        double from, to;  // the same without the margins
        int id;
    };
    std::vector<Span> lineSpans, edgeSpans, active;
    // The lines in groups of one direction (within kSameDirection of the
    // Turn of the group's first, a Turn and its opposite taken as one), at
    // most kMostGroups of them; lines of other directions are tried against
    // every edge, as are those of groups of fewer than kFewLines.
    constexpr double kSameDirection = 1e-9;
    constexpr size_t kMostGroups = 32;
    constexpr size_t kFewLines = 8;
    struct Group {
        double turn;
        GPoint2d along;
        std::vector<int> lines;
    };
    std::vector<Group> groups;
    std::vector<int> others;
    size_t last = 0;
    for (int i = 0; i < lineCount; ++i) {
        if (pairwise) {
            others.push_back(i);
            continue;
        }
        GPoint2d along = lines[i].end - lines[i].start;
        if (along.x == 0.0 && along.y == 0.0) continue;  // crosses nothing
        if (std::max(std::fabs(along.x), std::fabs(along.y)) < 1e-100) {  // too short for a direction
            others.push_back(i);
            continue;
        }
        double turn = Turn(along);
        if (turn >= 2.0) turn -= 2.0, along = GPoint2d(-along.x, -along.y);
        if (last < groups.size() && std::fabs(turn - groups[last].turn) <= kSameDirection) {
            groups[last].lines.push_back(i);
            continue;
        }
        last = 0;
        while (last < groups.size() && !(std::fabs(turn - groups[last].turn) <= kSameDirection)) ++last;
        if (last < groups.size()) {
            groups[last].lines.push_back(i);
        } else if (groups.size() < kMostGroups) {
            groups.push_back(Group{turn, along, {i}});
        } else {
            others.push_back(i);
        }
    }
    const auto crossAll = [&](const std::vector<int>& some) {
        tried.resize(static_cast<size_t>(edgeCount));
        for (int j = 0; j < edgeCount; ++j) tried[static_cast<size_t>(j)] = j;
        for (int i : some) cross(i);
    };
    crossAll(others);
    for (const Group& group : groups) {
        if (group.lines.size() < kFewLines) {
            crossAll(group.lines);
            continue;
        }
        const double length = std::sqrt(group.along.x * group.along.x + group.along.y * group.along.y);
        const GPoint2d n(-group.along.y / length, group.along.x / length);
        lineSpans.clear();
        double widest = 0.0;
        for (int i : group.lines) {
            const SLine2d& line = lines[i];
            const double cs = Dot(n, line.start), ce = Dot(n, line.end);
            const double margin = zero * std::fabs(ce - cs) + rounding;
            lineSpans.push_back(Span{std::min(cs, ce) - margin, std::max(cs, ce) + margin, std::min(cs, ce),
                                     std::max(cs, ce), i});
            widest = std::max(widest, lineSpans.back().hi - lineSpans.back().lo);
        }
        edgeSpans.clear();
        for (int j = 0; j < edgeCount; ++j) {
            const double m = edgeMargin[static_cast<size_t>(j)];
            const double cs = Dot(n, edges[j].start), ce = Dot(n, edges[j].end);
            edgeSpans.push_back(
                Span{std::min(cs, ce) - m, std::max(cs, ce) + m, std::min(cs, ce), std::max(cs, ce), j});
        }
        const auto byLo = [](const Span& x, const Span& y) { return x.lo < y.lo || (x.lo == y.lo && x.id < y.id); };
        std::sort(lineSpans.begin(), lineSpans.end(), byLo);
        std::sort(edgeSpans.begin(), edgeSpans.end(), byLo);
        // Sweep: active holds the edges begun by the line's offset and its
        // widest span beyond it, and not ended before the offset.
        active.clear();
        size_t next = 0;
        for (const Span& line : lineSpans) {
            while (next < edgeSpans.size() && edgeSpans[next].lo <= line.lo + widest)
                active.push_back(edgeSpans[next++]);
            tried.clear();
            size_t kept = 0;
            bool nearEdge = false;
            for (const Span& e : active) {
                if (e.hi < line.lo) continue;
                active[kept++] = e;
                if (e.lo > line.hi) continue;
                tried.push_back(e.id);
                nearEdge = nearEdge || (e.from >= line.lo - reachAcross && e.to <= line.hi + reachAcross);
            }
            active.resize(kept);
            out.nearEdge[static_cast<size_t>(line.id)] = nearEdge ? 1 : 0;
            std::sort(tried.begin(), tried.end());
            cross(line.id);
        }
    }
}

}  // namespace

SPlanHatching::SPlanHatching(DWORD lineTypeID, SPlanColor color) : SPlanPolyline(lineTypeID, color) {
    m_Frame.SetLoop(true);
}

SPlanHatching::SPlanHatching(const GFrame2d& frame, DWORD lineTypeID, SPlanColor color)
    : SPlanPolyline(frame, lineTypeID, color) {
    m_Frame.SetLoop(true);
}

SPlanHatching::SPlanHatching(const SPlanHatching& other) : SPlanPolyline(other) { CopyPattern(other); }

void SPlanHatching::CopyPattern(const SPlanHatching& other) {
    m_nFlags = other.m_nFlags;
    m_nMainCount = other.m_nMainCount;
    m_nSubCount = other.m_nSubCount;
    m_nSubLineTypeID = other.m_nSubLineTypeID;
    m_dPitch = other.m_dPitch;
    m_dSpacing = other.m_dSpacing;
    m_nFillColor = other.m_nFillColor;
}

void SPlanHatching::Copy(const SPlanObject* other) {
    if (const auto* h = dynamic_cast<const SPlanHatching*>(other)) CopyPattern(*h);
    SPlanPolyline::Copy(other);
}

SPlanObject& SPlanHatching::operator=(const SPlanObject& other) {
    if (const auto* h = dynamic_cast<const SPlanHatching*>(&other)) CopyPattern(*h);
    return SPlanPolyline::operator=(other);
}

void SPlanHatching::SetHatchingType(int type, int mask) {
    m_nFlags = (m_nFlags & ~static_cast<DWORD>(mask & 15)) | static_cast<DWORD>(type & 15);
}

void SPlanHatching::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SPlanPolyline::Serialize(ar);
        ar << int32_t(10) << m_nFlags << m_nMainCount << m_nSubCount << m_nSubLineTypeID << m_dPitch << m_dSpacing
           << m_nFillColor;
        return;
    }
    // Records of schema 10 carry no version and always showed their fill.
    const UINT schema = ar.GetObjectSchema();
    SPlanPolyline::Serialize(ar);
    const bool old = schema == 10;
    if (!old) {
        int32_t version = 0;
        ar >> version;
    }
    ar >> m_nFlags >> m_nMainCount >> m_nSubCount >> m_nSubLineTypeID >> m_dPitch >> m_dSpacing >> m_nFillColor;
    if (old) m_nFlags |= kShowDisplay;
}

void SPlanHatching::MakeHatchLines(const GFrame2d& g, double unit, SLines2d& main, SLines2d& sub) const {
    main.RemoveAll();
    sub.RemoveAll();
    if (m_nMainCount == 0 || (m_nFlags & 15) == 0 || g.GetSize() == 0) return;
    GPoints2d outline = g.Transform();
    if (outline.GetSize() < 3) return;
    outline.Add(outline[0]);
    SLines2d edges;
    for (int i = 0; i + 1 < outline.GetSize(); ++i) edges.Add(SLine2d(outline[i], outline[i + 1]));
    SRectangle bounds;
    g.GetRect(bounds);
    const double spacing = m_dSpacing * unit;
    const double pitch = m_dPitch * unit;
    const double turns[4] = {45.0, -45.0, 0.0, 90.0};
    SLines2d rawMain, rawSub;
    for (int k = 0; k < 4; ++k) {
        if ((m_nFlags & (1u << k)) == 0) continue;
        GPoint2d r = bounds[8];
        const double a = (bounds.GetAngle() + SRadian(turns[k])).GetRadian();
        const GPoint2d d(std::cos(a), std::sin(a));
        const GPoint2d n(d.y, -d.x);
        if (!IsBasicPoint()) {
            const double mainCount = m_nMainCount, subCount = m_nSubCount;
            const double c = m_nSubCount < 1 ? (mainCount - 1.0) * spacing + pitch
                                              : (subCount - 2.0 + mainCount) * spacing + 2.0 * pitch;
            if (std::isfinite(c) && std::fabs(c) > 1e-12) r = n * (std::floor(Dot(r, n) / c + 0.5) * c);
        }
        double half = 0.0, extent = 0.0;
        for (int i = 0; i < 4; ++i) {
            const GPoint2d v = bounds[i] - r;
            half = std::max(half, std::fabs(Dot(d, v)));
            extent = std::max(extent, std::fabs(Dot(n, v)));
        }
        // One step: one line, or two at either side of the middle, in the
        // main or the sub group.
        double offset = m_nMainCount % 2 == 0 ? spacing / 2.0 : 0.0;
        bool inMain = true;
        int i = m_nMainCount / 2;
        for (int count = 0; offset < extent && count < kMaxLinesPerDirection; ++count) {
            const GPoint2d from = r - d * half, to = r + d * half;
            SLines2d& list = inMain ? rawMain : rawSub;
            if (std::fabs(offset) <= 0.0001) {
                list.Add(SLine2d(from, to));
            } else {
                list.Add(SLine2d(from - n * offset, to - n * offset));
                list.Add(SLine2d(from + n * offset, to + n * offset));
            }
            ++i;
            if (i < (inMain ? m_nMainCount : m_nSubCount)) {
                offset += spacing;
            } else {
                offset += pitch;
                i = 0;
                if (m_nSubCount > 0) inMain = !inMain;
            }
        }
    }
    ClipLines(rawMain, edges, main);
    if (rawSub.GetSize() > 0) ClipLines(rawSub, edges, sub);
}

void SPlanHatching::ClipLines(SLines2d& lines, const SLines2d& edges, SLines2d& pieces) {
    pieces.RemoveAll();
    const int count = static_cast<int>(lines.GetSize());
    // Lines or edges not finite or too large, or tolerances not finite, are
    // clipped pairwise.
    double scale = 1.0;
    bool tame = std::isfinite(ZERO) && std::isfinite(ZERO2);
    for (const SLines2d* list : {static_cast<const SLines2d*>(&lines), &edges})
        for (int i = 0; i < list->GetSize() && tame; ++i)
            for (const GPoint2d& p : {(*list)[i].start, (*list)[i].end}) {
                tame = tame && std::fabs(p.x) <= kTameCoordinate && std::fabs(p.y) <= kTameCoordinate;
                scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
            }
    const bool pairwise = !tame;
    SCrossings crossings;
    FindCrossings(lines, edges, pairwise, scale, crossings);
    // Points along a line farther apart than this are told apart surely.
    const double gap = pairwise ? std::numeric_limits<double>::infinity() : 1e-9 * scale;
    std::vector<SLine2d> more;
    std::vector<int> moreOf;  // the line each piece in more comes from
    std::vector<GPoint2d> points;
    for (int i = 0; i < count; ++i) {
        const size_t first = crossings.first[static_cast<size_t>(i)];
        points.assign(crossings.points.begin() + static_cast<long>(first),
                      crossings.points.begin() + static_cast<long>(first) + crossings.count[static_cast<size_t>(i)]);
        if (!points.empty()) SplitAt(lines[i], points, gap, more);
        moreOf.resize(more.size(), i);
    }
    lines.SetSize(count + static_cast<INT_PTR>(more.size()));
    for (size_t k = 0; k < more.size(); ++k) lines[count + static_cast<INT_PTR>(k)] = more[k];
    const SEdgeSides sides(edges, pairwise);
    std::vector<SLine2d> kept;
    kept.reserve(static_cast<size_t>(lines.GetSize()));
    SStartIndex keptStarts(static_cast<size_t>(lines.GetSize()));
    for (int i = 0; i < lines.GetSize(); ++i) {
        const SLine2d& s = lines[i];
        const int of = i < count ? i : moreOf[static_cast<size_t>(i - count)];
        const int side = sides.Side(s, crossings.nearEdge[static_cast<size_t>(of)] != 0);
        const auto same = [&](int id) { return kept[static_cast<size_t>(id)] == s; };
        if ((side == -1 || side == 1) && !keptStarts.Any(s.start, same)) {
            kept.push_back(s);
            keptStarts.Add(s.start);
        }
    }
    pieces.SetSize(static_cast<INT_PTR>(kept.size()));
    for (size_t k = 0; k < kept.size(); ++k) pieces[static_cast<INT_PTR>(k)] = kept[k];
}

void SPlanHatching::Update() {
    const GBase base = GetParentBase();
    const double scale = GetLayerScale();
    SPlanObject::Update();
    m_Frame.Update(base);
    GFrame2d g = m_Frame.ToGlobal(base);
    g.SetLoop(true);
    g *= scale;
    SPlanDrawData& data = *m_pDrawData;
    SRectangle r;
    g.GetRect(r);
    data.rect = r;
    data.outline = g.Transform();
    if (data.outline.GetSize() > 0) data.outline.Add(data.outline[0]);
    if (m_nMainCount == 0) return;
    const SPlanLineType* mainType = GetDrawnLineType();
    const SPlanLineType* subType = nullptr;
    bool drawSub = false;
    if (m_nSubCount > 0) {
        if (m_nSubLineTypeID == kPlanNoID) {
            subType = mainType;
            drawSub = true;
        } else {
            subType = GetDrawnLineType(m_nSubLineTypeID);
            drawSub = subType != nullptr;
        }
    }
    SLines2d main, sub;
    MakeHatchLines(g, 1.0, main, sub);
    const auto emit = [&data](const SLines2d& lines, const SPlanLineType* type) {
        for (int i = 0; i < lines.GetSize(); ++i) {
            GPoints2d piece;
            piece.Add(lines[i].start);
            piece.Add(lines[i].end);
            if (type)
                type->GetDrawLines(data.lines, piece);
            else  // a line type the document does not know: drawn solid
                data.lines.Add(piece);
        }
    };
    emit(main, mainType);
    if (drawSub) emit(sub, subType);
}

void SPlanHatching::Draw(HDC dc, SPlanView& view, bool selected) {
    if (m_pDrawData && !selected && m_nFillColor >= kFilled && m_pDrawData->outline.GetSize() > 0) {
        const COLORREF colour =
            (IsShowDisplay() || view.IsPrinting()) ? (m_nFillColor & 0xFFFFFF) : SPlanView::GetBackColor();
        HPEN pen = CreatePen(PS_NULL, 1, 0);
        HBRUSH brush = CreateSolidBrush(colour);
        HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
        HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
        const GPoints2d& outline = m_pDrawData->outline;
        std::vector<CPoint> points(outline.GetSize() + 1);
        view.GPtoSP(outline, points.data());
        points.back() = points.front();
        Polygon(dc, points.data(), static_cast<int>(points.size()));
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
    SPlanObject::Draw(dc, view, selected);
}

bool SPlanHatching::IsHit(const GPoint2d& point, const SPlanView& view) const {
    const GPoint2d p = view.SPtoGP(point);
    if (m_pDrawData) return m_pDrawData->outline.PtInShape(p);
    GFrame2d g = GetGlobalFrame();
    g.SetLoop(true);
    return g.IsHit(p / GetLayerScale());
}

GPoints2d SPlanHatching::GetHitPoints() const {
    const GBase base = GetParentBase();
    GPoints2d out;
    for (int i = 0; i < m_Frame.GetSize(); ++i) out.Add(m_Frame.GetPoint(i, base));
    for (int i = 0; i < m_Frame.GetSize(); ++i)
        if (m_Frame.IsCircle(i)) out.Add(m_Frame.GetPassPoint(i, base));
    return out;
}

DWORD SPlanHatching::New(const GPoint2d& point, const SRadian& angle) {
    const GBase base = GetParentBase();
    const double l = 100.0 / GetLayerScale();
    m_Frame.SetLoop(true);
    for (const GPoint2d& d : {GPoint2d(0, 0), GPoint2d(l, 0), GPoint2d(l, -l), GPoint2d(0, -l)})
        m_Frame.Add(point + d, base);
    m_Frame.SetAngle(angle, point, base);
    m_nMode = 1;
    m_nFocusPointID = kPolyHandle + 1;
    return m_nFocusPointID;
}

SPArray<SPlanObject> SPlanHatching::TakeObjectApart() {
    SPArray<SPlanObject> out;
    if ((m_nFlags & 15) == 0 || m_nMainCount == 0) return out;
    GFrame2d g = GetGlobalFrame();
    g.SetLoop(true);
    SLines2d main, sub;
    MakeHatchLines(g, 1.0 / GetLayerScale(), main, sub);
    const auto add = [this, &out](SPlanObject* object) {
        if (m_pParent) m_pParent->Add(object);
        out.Add(object);
    };
    for (int i = 0; i < main.GetSize(); ++i) add(new SPlanLine(main[i].start, main[i].end, m_nLineTypeID, m_Color));
    if (m_nSubCount > 0) {
        const DWORD id = m_nSubLineTypeID == kPlanNoID ? m_nLineTypeID : m_nSubLineTypeID;
        for (int i = 0; i < sub.GetSize(); ++i) add(new SPlanLine(sub[i].start, sub[i].end, id, m_Color));
    }
    if (m_nFillColor & kFilled) {
        auto* fill = new SPlanHatching(*this);
        fill->m_nFlags &= ~15u;
        add(fill);
    }
    return out;
}

namespace {

// The pieces of frame f between consecutive cuts (sorted, cyclic) whose
// middle satisfies inside.
template <class Inside>
void KeepPieces(const GFrame2d& f, std::vector<double> cuts, Inside inside, std::vector<GFrame2d>& out) {
    std::sort(cuts.begin(), cuts.end());
    const double total = f.GetLineLength();
    for (size_t j = 0; j < cuts.size(); ++j) {
        const double from = j == 0 ? cuts.back() : cuts[j - 1];
        const double to = cuts[j];
        double middle = (from + to) / 2.0;
        if (j == 0) middle = middle >= total / 2.0 ? middle - total / 2.0 : middle + total / 2.0;
        if (inside(f.GetPosition(middle))) out.push_back(f.GetPartOfFrame(from, to));
    }
}

bool SamePoint(const GPoint2d& a, const GPoint2d& b) {
    return std::fabs(a.x - b.x) <= 0.0001 && std::fabs(a.y - b.y) <= 0.0001;
}

}  // namespace

bool SPlanHatching::Clipping(SRectangle rect, SPArray<SPlanObject>& out) {
    const GBase base = GetParentBase();
    GFrame2d g = m_Frame.ToGlobal(base);
    g.SetLoop(true);
    if (g.GetSize() == 0) return false;
    rect /= GetLayerScale();
    GFrame2d w;
    static const int kClockwise[4] = {0, 2, 3, 1};
    static const int kCounterClockwise[4] = {0, 1, 3, 2};
    const int* order = g.GetSpace() <= 0.0 ? kClockwise : kCounterClockwise;
    for (int i = 0; i < 4; ++i) w.Add(rect[order[i]]);
    w.SetLoop(true);

    std::vector<double> windowCuts, boundaryCuts;
    const int segments = g.GetLineSize();
    for (int i = segments - 1; i >= 0; --i) {
        const GPoint2d s = g.GetPoint(i);
        const GPoint2d e = g.GetPoint((i + 1) % g.GetSize());
        double before = 0.0;
        for (int m = 0; m < i; ++m) before += g.GetLineLength(m);
        const double segmentLength = g.GetLineLength(i);
        for (int k = 3; k >= 0; --k) {
            const GPoint2d a = w.GetPoint(k), b = w.GetPoint((k + 1) % 4);
            const double edge = a.GetLength(b);
            if (!(edge > 0.0)) continue;
            const GPoint2d unit = (b - a) / edge;
            GPoints2d crossings;
            if (g.IsCircle(i)) {
                CrossLineAndCircle(crossings, a, b, g.GetCenter(i), g.GetRadius(i));
            } else {
                GPoint2d q;
                if (CrossTwoLines(q, a, b, s, e)) crossings.Add(q);
            }
            double windowBefore = 0.0;
            for (int m = 0; m < k; ++m) windowBefore += w.GetLineLength(m);
            for (int c = 0; c < crossings.GetSize(); ++c) {
                const GPoint2d q = crossings[c];
                const double t = (q.x - a.x) * unit.x + (q.y - a.y) * unit.y;
                const double u = g.GetLengthToPt(i, q);
                if (t >= 0.0 && t < edge && u >= 0.0 && u <= segmentLength) {
                    windowCuts.push_back(t + windowBefore);
                    boundaryCuts.push_back(u + before);
                }
            }
        }
    }
    if (boundaryCuts.empty()) {
        if (!rect.PtInRect(g.GetPoint(0))) return false;
        auto* copy = new SPlanHatching(kPlanNoID, SPlanColor::ByParent);
        *copy = *this;
        copy->SetParent(m_pParent);
        out.Add(copy);
        return true;
    }
    std::vector<GFrame2d> pieces;
    KeepPieces(g, boundaryCuts, [&rect](const GPoint2d& p) { return rect.PtInRect(p); }, pieces);
    KeepPieces(w, windowCuts, [&g](const GPoint2d& p) { return g.IsHit(p); }, pieces);
    if (pieces.empty()) return false;

    const auto emit = [&](const GFrame2d& chain) {
        auto* piece = static_cast<SPlanHatching*>(GetRuntimeClass()->CreateObject());
        *piece = *this;
        piece->m_nFocusPointID = m_nMode == 1 ? kPolyHandle : 0;
        piece->m_Frame.GlobalTo(chain, base);
        piece->m_Frame.SetLoop(true);
        piece->SetParent(m_pParent);
        out.Add(piece);
    };
    GFrame2d chain;
    bool haveChain = false;
    // Every pass joins one piece or drops the chain, so this ends.
    while (!pieces.empty() || haveChain) {
        if (!haveChain) {
            chain = pieces.front();
            pieces.erase(pieces.begin());
            haveChain = true;
        }
        bool joined = false;
        for (size_t p = 0; p < pieces.size(); ++p) {
            if (chain.GetSize() > 0 && pieces[p].GetSize() > 0 &&
                SamePoint(pieces[p].GetPoint(0), chain.GetPoint(chain.GetSize() - 1))) {
                chain.Union(pieces[p]);
                pieces.erase(pieces.begin() + static_cast<long>(p));
                joined = true;
                break;
            }
        }
        if (joined && chain.IsLoop()) {
            emit(chain);
            haveChain = false;
        } else if (!joined) {
            haveChain = false;  // nothing continues it
        }
    }
    return true;
}
