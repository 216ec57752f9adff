// Drawing coordinates to model coordinates, the converted content and the
// snap points. Every entity list is converted as its own task, cut into one
// chunk per hardware thread; chunk results are joined in chunk order so the
// result never depends on timing.
#include <cmath>
#include <future>
#include <thread>

#include "material/underlay/underlay.h"

unsigned SUnderlay::s_nThreads = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;

unsigned ThreadCount() {
    if (SUnderlay::s_nThreads) return SUnderlay::s_nThreads;
    const unsigned t = std::thread::hardware_concurrency();
    return t ? t : 4;
}

// Runs fn(entity, out) over the visible entities of a list in chunks, one
// task per chunk, and joins the chunk outputs in order.
template <class Src, class Out, class Fn>
void RunChunked(const SArray<Src>& src, const UnderlayInfo& info, Fn fn, std::vector<Out>& joined) {
    const int n = static_cast<int>(src.GetSize());
    if (n == 0) return;
    const std::vector<SUnderlay::Chunk> chunks = SUnderlay::Chunks(n, ThreadCount());
    std::vector<std::vector<Out>> results(chunks.size());
    std::vector<std::future<void>> tasks;
    tasks.reserve(chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].begin >= chunks[i].end) continue;
        tasks.push_back(std::async(std::launch::async, [&, i] {
            results[i].reserve(static_cast<size_t>(chunks[i].end - chunks[i].begin));
            for (int k = chunks[i].begin; k < chunks[i].end; ++k)
                if (src[k].IsVisible(info.layers, info.groups)) fn(src[k], results[i]);
        }));
    }
    for (auto& t : tasks) t.get();
    size_t total = joined.size();
    for (const auto& r : results) total += r.size();
    joined.reserve(total);
    for (auto& r : results)
        for (auto& item : r) joined.push_back(std::move(item));
}

template <class T>
void Append(SArray<T>& list, std::vector<T>& items) {
    list.SetSize(0);
    list.SetSize(static_cast<INT_PTR>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) list[static_cast<INT_PTR>(i)] = std::move(items[i]);
}

// Runs the work on its own task and fills a converted list from it.
template <class T, class Fn>
std::future<void> ConvertList(const SArray<T>& src, const UnderlayInfo& info, SArray<T>& dst, Fn fn) {
    return std::async(std::launch::async, [&src, &info, &dst, fn] {
        std::vector<T> out;
        RunChunked<T, T>(src, info, fn, out);
        Append(dst, out);
    });
}

}  // namespace

std::vector<SUnderlay::Chunk> SUnderlay::Chunks(int n, unsigned threads) {
    const int t = static_cast<int>(threads ? threads : 4);
    std::vector<Chunk> out;
    if (n <= 0) return out;
    const int c = (n + t - 1) / t;
    for (int i = 0; i < t; ++i) {
        const long long b = static_cast<long long>(i) * c;
        const long long e = static_cast<long long>(i + 1) * c;
        out.push_back({static_cast<int>(std::min<long long>(b, n)), static_cast<int>(std::min<long long>(e, n))});
    }
    return out;
}

// ---- point conversion ----------------------------------------------------------------------------------------------

SUnderlay::Placement SUnderlay::GetPlacement() const {
    const GBase base = GetBase();
    return Placement{m_ptPosition.ToGlobal(base),
                     m_UnderlayAngle.GetAngle() + base.angle.GetAngle(),
                     m_dWidth,
                     m_dHeight,
                     m_dBaseWidth,
                     m_dBaseHeight,
                     m_nRoundingMode};
}

GPoint3d SUnderlay::Round(const GPoint3d& p, int mode) {
    auto r = [mode](double v) {
        switch (mode) {
            case 1: return std::ceil(v);
            case 2: return std::floor(v);
            case 3: return std::round(v);
            case 4: return std::round(v / 5.0) * 5.0;
            default: return v;
        }
    };
    return GPoint3d(r(p.x), r(p.y), r(p.z));
}

GPoint3d SUnderlay::Convert(const Placement& pl, const GPoint3d& p) {
    const double ox = pl.centre.x - pl.width / 2.0;
    const double oy = pl.centre.y + pl.height / 2.0;
    // A drawing without extent maps onto the rectangle's corner instead of
    // giving points that are not numbers.
    const double sx = pl.baseWidth != 0.0 ? p.x / pl.baseWidth * pl.width : 0.0;
    const double sy = pl.baseHeight != 0.0 ? p.y / pl.baseHeight * pl.height : 0.0;
    const GPoint3d r = Round(GPoint3d(sx, sy, 0.0), pl.rounding);
    return GPoint3d(ox + r.x, oy - r.y, 0.0);
}

GPoint3d SUnderlay::Turn(const Placement& pl, const GPoint3d& p, bool inverse) {
    const double degrees = inverse ? 360.0 - pl.degrees : pl.degrees;
    if (degrees == 0.0 || degrees == 360.0) return GPoint3d(p.x, p.y, 0.0);
    const double a = degrees / 180.0 * kPi;
    const double c = std::cos(a), s = std::sin(a);
    const double dx = p.x - pl.centre.x, dy = p.y - pl.centre.y;
    return GPoint3d(pl.centre.x + dx * c - dy * s, pl.centre.y + dx * s + dy * c, 0.0);
}

GPoint3d SUnderlay::Rounding(const GPoint3d& p) const { return Round(p, m_nRoundingMode); }

GPoint3d SUnderlay::ConvertPoint(const GPoint3d& p) const { return Convert(GetPlacement(), p); }

GPoint3d SUnderlay::ConvertPointWithAngle(const GPoint3d& p, bool inverse) const {
    return Turn(GetPlacement(), p, inverse);
}

GPoint3d SUnderlay::ConvertMaterial(const GPoint3d& p) const {
    const Placement pl = GetPlacement();
    return Turn(pl, Convert(pl, p), false);
}

bool SUnderlay::CheckPointInside(const GPoint3d& p) const {
    const Placement pl = GetPlacement();
    const GPoint3d q = Turn(pl, p, true);
    // The rectangle is taken about the stored position as a global point,
    // the frame q is in.
    const GPoint3d c = m_ptStoredPosition.ToGlobal(GetBase());
    return c.x - m_dWidth / 2.0 <= q.x && q.x <= c.x + m_dWidth / 2.0 && c.y - m_dHeight / 2.0 <= q.y &&
           q.y <= c.y + m_dHeight / 2.0;
}

// ---- converted content ----------------------------------------------------------------------------------------------

void SUnderlay::ConvertAllPoints() {
    m_bConvertPending = true;
    ConvertContent();
}

void SUnderlay::ConvertContent() {
    m_ptStoredPosition = m_ptPosition;
    m_Converted.RemoveAll();
    const Placement pl = GetPlacement();
    const UnderlayInfo& src = m_Source;
    UnderlayInfo& dst = m_Converted;
    auto points = [&pl](const GPoints3d& in, GPoints3d& out) {
        out.SetSize(in.GetSize());
        for (INT_PTR i = 0; i < in.GetSize(); ++i) out[i] = Convert(pl, in[i]);
    };
    auto polyline = [points](const UnderlayPolyline& e, std::vector<UnderlayPolyline>& out) {
        UnderlayPolyline c;
        points(e.points, c.points);
        c.color = e.color;
        c.selected = e.selected;
        out.push_back(std::move(c));
    };
    auto spline = [points](const UnderlaySpline& e, std::vector<UnderlaySpline>& out) {
        UnderlaySpline c;
        points(e.controlPoints, c.controlPoints);
        c.color = e.color;
        c.selected = e.selected;
        out.push_back(std::move(c));
    };
    auto ellipse = [points, &pl](const UnderlayEllipse& e, std::vector<UnderlayEllipse>& out) {
        UnderlayEllipse c;
        points(e.points, c.points);
        points(e.bounds, c.bounds);
        c.center = Convert(pl, e.center);
        c.rotation = e.rotation;
        c.color = e.color;
        c.selected = e.selected;
        out.push_back(std::move(c));
    };
    auto arc = [points](const UnderlayArc& e, std::vector<UnderlayArc>& out) {
        UnderlayArc c;
        points(e.points, c.points);
        points(e.bounds, c.bounds);
        c.color = e.color;
        c.selected = e.selected;
        out.push_back(std::move(c));
    };
    auto fill = [points](const UnderlaySolidFill& e, std::vector<UnderlaySolidFill>& out) {
        UnderlaySolidFill c;
        c.loops.SetSize(e.loops.GetSize());
        for (INT_PTR i = 0; i < e.loops.GetSize(); ++i) points(e.loops[i], c.loops[i]);
        c.color = e.color;
        c.selected = e.selected;
        out.push_back(std::move(c));
    };
    auto text = [&pl](const UnderlayText& e, std::vector<UnderlayText>& out) {
        UnderlayText c;
        c.text = e.text;
        c.position = Convert(pl, e.position);
        c.secondPoint = Convert(pl, e.secondPoint);
        c.angle = e.angle;
        c.height = e.height;
        c.color = e.color;
        c.selected = e.selected;
        out.push_back(std::move(c));
    };
    std::future<void> tasks[] = {
        ConvertList(src.polylines, src, dst.polylines, polyline), ConvertList(src.curves, src, dst.curves, polyline),
        ConvertList(src.splines, src, dst.splines, spline),       ConvertList(src.ellipses, src, dst.ellipses, ellipse),
        ConvertList(src.arcs, src, dst.arcs, arc),                ConvertList(src.solidFills, src, dst.solidFills, fill),
        ConvertList(src.texts, src, dst.texts, text),
    };
    for (auto& t : tasks) t.get();
}

// ---- snap points ----------------------------------------------------------------------------------------------------

void SUnderlay::ConvertSnapPoints() {
    m_EntitySnaps.RemoveAll();
    const Placement pl = GetPlacement();
    const UnderlayInfo& src = m_Source;
    // Whole model units, halves away from zero.
    auto snaps = [&pl](const UnderlayEntity& e, std::vector<GPoint2d>& out) {
        for (INT_PTR i = 0; i < e.snapPoints.GetSize(); ++i) {
            const GPoint3d q = Turn(pl, Convert(pl, e.snapPoints[i]), false);
            out.emplace_back(std::round(q.x), std::round(q.y));
        }
    };
    std::vector<GPoint2d> lists[5];
    std::future<void> tasks[] = {
        std::async(std::launch::async, [&] { RunChunked<UnderlayPolyline, GPoint2d>(src.polylines, src, snaps, lists[0]); }),
        std::async(std::launch::async, [&] { RunChunked<UnderlayArc, GPoint2d>(src.arcs, src, snaps, lists[1]); }),
        std::async(std::launch::async, [&] { RunChunked<UnderlayEllipse, GPoint2d>(src.ellipses, src, snaps, lists[2]); }),
        std::async(std::launch::async, [&] { RunChunked<UnderlayPolyline, GPoint2d>(src.curves, src, snaps, lists[3]); }),
        std::async(std::launch::async, [&] { RunChunked<UnderlaySpline, GPoint2d>(src.splines, src, snaps, lists[4]); }),
    };
    for (auto& t : tasks) t.get();
    for (const auto& list : lists)
        for (const GPoint2d& q : list) m_EntitySnaps.Add(GPoint3d(q.x, q.y, 0.0));
}

void SUnderlay::ConvertIntersectSnapPoints() {
    const Placement pl = GetPlacement();
    m_ConvertedSnaps.SetSize(m_BaseSnaps.GetSize());
    for (INT_PTR i = 0; i < m_BaseSnaps.GetSize(); ++i) m_ConvertedSnaps[i] = Turn(pl, Convert(pl, m_BaseSnaps[i]), false);
}

void SUnderlay::SetBaseIntersectSnapPoints(const GPoints3d& points) {
    m_BaseSnaps = points;
    ConvertIntersectSnapPoints();
}

void SUnderlay::AddSnapPoint(const GPoint3d& p) {
    for (INT_PTR i = 0; i < m_BaseSnaps.GetSize(); ++i)
        if (std::fabs(m_BaseSnaps[i].x - p.x) < 0.0001 && std::fabs(m_BaseSnaps[i].y - p.y) < 0.0001) return;
    m_BaseSnaps.Add(p);
    m_ConvertedSnaps.Add(ConvertMaterial(p));
    SetUpdate(true);
}

void SUnderlay::RemoveSnapPoint(DWORD id) {
    if (id <= 8) return;
    const DWORD index = id - 9;
    if (index >= static_cast<DWORD>(m_BaseSnaps.GetSize())) return;
    m_dwFixPointID = 8;
    m_BaseSnaps.RemoveAt(static_cast<INT_PTR>(index));
    if (index < static_cast<DWORD>(m_ConvertedSnaps.GetSize())) m_ConvertedSnaps.RemoveAt(static_cast<INT_PTR>(index));
    SetUpdate(true);
}

GPoints3d SUnderlay::GetSnapPoints() {
    std::future<void> snaps, content;
    if (m_bSnapPending) {
        m_bSnapPending = false;
        snaps = std::async(std::launch::async, [this] { ConvertSnapPoints(); });
    }
    if (m_bConvertPending) {
        content = std::async(std::launch::async, [this] { ConvertContent(); });
        ConvertIntersectSnapPoints();
    }
    if (snaps.valid()) snaps.get();
    if (content.valid()) content.get();
    m_bConvertPending = false;
    GPoints3d out;
    out.Append(m_EntitySnaps);
    out.Append(m_ConvertedSnaps);
    return out;
}
