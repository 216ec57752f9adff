#include "drawkit/plan/tilehatching.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "drawkit/plan/document.h"
#include "drawkit/plan/view.h"
#include "object/intersect.h"
#include "object/lines.h"

IMPLEMENT_SERIAL(SPlanTileHatching, SPlanPolyline, kPlanSchema)

namespace {

// Layouts beyond these sizes come only from damaged numbers; they are not
// walked (every tile is clipped against the whole outline).
constexpr double kMaxSpans = 100000.0;
constexpr double kMaxTiles = 1000000.0;

// A floor or ceiling as int, kept within a range that the layout arithmetic
// cannot overflow; not-a-number counts as -1 (nothing).
int ToCount(double v) {
    if (!(v == v)) return -1;
    return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
}

// Lets an array take more elements, added one by one, in one allocation:
// once large it would otherwise be copied whole every 1,024 elements, a
// cost that grows with the square of its size.
template <class A>
void Reserve(A& a, double more) {
    a.SetSize(a.GetSize(), static_cast<INT_PTR>(std::clamp(more, 0.0, kMaxTiles)));
}

}  // namespace

SPlanTileHatching::SPlanTileHatching(DWORD lineTypeID, SPlanColor color) : SPlanPolyline(lineTypeID, color) {
    m_Frame.SetLoop(true);
}

SPlanTileHatching::SPlanTileHatching(const GFrame2d& frame, DWORD lineTypeID, SPlanColor color)
    : SPlanPolyline(frame, lineTypeID, color) {
    m_Frame.SetLoop(true);
}

SPlanTileHatching::SPlanTileHatching(const SPlanTileHatching& other)
    : SPlanPolyline(other), m_TileData(other.m_TileData) {
    m_Frame.SetLoop(true);
}

void SPlanTileHatching::Copy(const SPlanObject* other) {
    if (const auto* t = dynamic_cast<const SPlanTileHatching*>(other)) m_TileData = t->m_TileData;
    SPlanPolyline::Copy(other);
    m_Frame.SetLoop(true);
}

SPlanObject& SPlanTileHatching::operator=(const SPlanObject& other) {
    if (const auto* t = dynamic_cast<const SPlanTileHatching*>(&other)) m_TileData = t->m_TileData;
    SPlanPolyline::operator=(other);
    m_Frame.SetLoop(true);
    return *this;
}

void SPlanTileHatching::Serialize(CArchive& ar) {
    SPlanPolyline::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(10);
    } else {
        int32_t version = 0;
        ar >> version;
        m_Frame.SetLoop(true);
    }
    m_TileData.Serialize(ar);
}

// ---- layout ------------------------------------------------------------------

SPlanTileHatching::Frame SPlanTileHatching::MakeFrame(const SRectangle& rect) {
    Frame f;
    f.rect = rect;
    f.origin = rect.p1;
    const double len = std::hypot(rect.d.x, rect.d.y);
    f.u = len > 0.0 ? GPoint2d(rect.d.x / len, rect.d.y / len) : GPoint2d(1.0, 0.0);
    f.v = GPoint2d(-f.u.y, f.u.x);
    const GPoint2d diag = rect.p2 - rect.p1;
    f.width = diag.x * f.u.x + diag.y * f.u.y;
    f.height = diag.x * f.v.x + diag.y * f.v.y;
    return f;
}

GFrame2d SPlanTileHatching::GetClosedGlobalFrame() const {
    GFrame2d g = GetGlobalFrame();
    g.SetLoop(true);
    return g;
}

SPlanTileHatching::Frame SPlanTileHatching::GetCachedFrame() const {
    if (m_pDrawData) return MakeFrame(m_pDrawData->rect);
    SRectangle r;
    GetClosedGlobalFrame().GetRect(r);
    return MakeFrame(r);
}

double SPlanTileHatching::GetHatchingWidth() const { return GetCachedFrame().width; }
double SPlanTileHatching::GetHatchingHeight() const { return GetCachedFrame().height; }

int SPlanTileHatching::TileHSize(double w) const {
    const SPlanTileData& d = m_TileData;
    const double tw = d.GetTileWidth(), jH = d.GetJointH(), sH = d.GetSealingH();
    const double e = d.IsEnableTileLeft() ? d.GetTileLeft() : tw;
    const double r = d.IsEnableTileRight() ? d.GetTileRight() : tw;
    const int k = d.GetSealingSize();
    return ToCount(std::floor((w + jH + 0.0001 - (e + jH) - (r + jH) - k * (sH - jH)) / (jH + tw)));
}

int SPlanTileHatching::GetTileHSize() const { return TileHSize(GetHatchingWidth()); }

int SPlanTileHatching::GetTileHSize(int i) const {
    const int k = m_TileData.GetSealingSize();
    if (i < 0 || i > k) return -1;
    const int n = GetTileHSize();
    if (k == 0) return n;
    const auto pos = [this](int j) { return int64_t(m_TileData.GetSealingPos(j)); };
    const int64_t size = i == 0 ? pos(0) : i == k ? n - pos(k - 1) : pos(i) - pos(i - 1);
    return static_cast<int>(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));  // damaged positions
}

int SPlanTileHatching::GetTileVSize() const {
    const SPlanTileData& d = m_TileData;
    const double th = d.GetTileHeight(), jV = d.GetJointV();
    const double t = d.IsEnableTileTop() ? d.GetTileTop() : th;
    const double b = d.IsEnableTileBottom() ? d.GetTileBottom() : th;
    return ToCount(std::floor((GetHatchingHeight() + jV + 0.0001 - (t + jV) - (b + jV)) / (jV + th)));
}

double SPlanTileHatching::GetTileTotalWidth() const {
    const SPlanTileData& d = m_TileData;
    const double jH = d.GetJointH(), tw = d.GetTileWidth();
    const double e = (d.IsEnableTileLeft() ? d.GetTileLeft() + jH : 0.0) +
                     (d.IsEnableTileRight() ? d.GetTileRight() + jH : 0.0);
    const double f = (tw + d.GetSealingH()) * d.GetSealingSize() + e;
    const double p = tw + jH;
    return std::floor((GetHatchingWidth() - f + jH) / p) * p - jH + f;
}

double SPlanTileHatching::GetTileTotalHeight() const {
    const SPlanTileData& d = m_TileData;
    const double jV = d.GetJointV(), th = d.GetTileHeight();
    const double e = (d.IsEnableTileTop() ? d.GetTileTop() + jV : 0.0) +
                     (d.IsEnableTileBottom() ? d.GetTileBottom() + jV : 0.0);
    const double p = jV + th;
    return std::floor((GetHatchingHeight() - e + jV) / p) * p - jV + e;
}

bool SPlanTileHatching::GetLayout(double w, double h, SArray<Span>& columns, SArray<Span>& rows) const {
    columns.RemoveAll();
    rows.RemoveAll();
    const SPlanTileData& d = m_TileData;
    const double tw = d.GetTileWidth(), th = d.GetTileHeight();
    const double jH = d.GetJointH(), jV = d.GetJointV(), sH = d.GetSealingH();
    const bool left = d.IsEnableTileLeft(), right = d.IsEnableTileRight();
    const bool bottom = d.IsEnableTileBottom(), top = d.IsEnableTileTop();
    const int n = TileHSize(w);
    const double vCount = std::floor((h + jV + 0.0001 - ((top ? d.GetTileTop() : th) + jV) -
                                      ((bottom ? d.GetTileBottom() : th) + jV)) /
                                     (jV + th));
    const int nv = ToCount(vCount);
    // Full columns from (left ? 1 : 0) through n + (right ? 0 : 1); full rows
    // counted likewise; edge columns and rows around them.
    const double fullColumns = static_cast<double>(n) + (right ? 0 : 1) - (left ? 1 : 0) + 1;
    const double fullRows = static_cast<double>(nv) + 1 + (bottom ? 0 : 1) - (top ? 1 : 0);
    const double nColumns = std::max(fullColumns, 0.0) + left + right;
    const double nRows = std::max(fullRows, 0.0) + bottom + top;
    if (nColumns > kMaxSpans || nRows > kMaxSpans || nColumns * nRows > kMaxTiles) return false;
    if (!(tw > 0.0 && th > 0.0 && std::isfinite(jH) && std::isfinite(jV) && std::isfinite(sH))) return false;
    Reserve(columns, nColumns);
    Reserve(rows, nRows);

    const auto addColumn = [&](double width) {
        const int c = static_cast<int>(columns.GetSize());
        double x = 0.0;
        if (c > 0) {
            const Span& prev = columns[c - 1];
            x = prev.start + prev.size + (d.IsEmptySealingPos(c - 1) ? jH : sH);
        }
        columns.Add(Span{x, width});
    };
    if (left) addColumn(d.GetTileLeft());
    for (int i = 0; i < static_cast<int>(std::max(fullColumns, 0.0)); ++i) addColumn(tw);
    if (right) addColumn(d.GetTileRight());

    const auto addRow = [&](double height) {
        const int r = static_cast<int>(rows.GetSize());
        const double y = r > 0 ? rows[r - 1].start + rows[r - 1].size + jV : 0.0;
        rows.Add(Span{y, height});
    };
    if (bottom) addRow(d.GetTileBottom());
    for (int i = 0; i < static_cast<int>(std::max(fullRows, 0.0)); ++i) addRow(th);
    if (top) addRow(d.GetTileTop());
    return true;
}

void SPlanTileHatching::MakeOutlineLoop(const GFrame2d& g, SLines2d& loop) {
    loop.RemoveAll();
    const GPoints2d points = g.Transform();
    const int n = static_cast<int>(points.GetSize());
    for (int i = 0; i < n; ++i) loop.Add(SLine2d(points[i], points[(i + 1) % n]));
    if (g.GetSpace() < 0.0) loop.Turn();
}

template <class F>
void SPlanTileHatching::ForEachClippedTile(const Frame& frame, const SLines2d& loop, F&& f) const {
    SArray<Span> columns, rows;
    if (loop.GetSize() < 3 || !GetLayout(frame.width, frame.height, columns, rows)) return;
    const GPoint2d& o0 = frame.origin;
    const GPoint2d& u = frame.u;
    const GPoint2d& v = frame.v;
    for (int c = 0; c < columns.GetSize(); ++c) {
        const double x = columns[c].start, w = columns[c].size;
        // Columns wholly right of the rectangle hold nothing of the outline.
        if (x > frame.width + 0.0001) break;
        for (int r = 0; r < rows.GetSize(); ++r) {
            const double y = rows[r].start, h = rows[r].size;
            if (y > frame.height + 0.0001) break;
            const GPoint2d o = o0 + u * x + v * y;
            const GPoint2d a = o + u * w;
            const GPoint2d b = a + v * h;
            const GPoint2d e = o + v * h;
            SLines2d tile;
            tile.Add(SLine2d(o, a));
            tile.Add(SLine2d(a, b));
            tile.Add(SLine2d(b, e));
            tile.Add(SLine2d(e, o));
            SLines2d outline = loop;
            SLines2d clipped;
            clipped.Overlap1(tile, outline, false);
            if (clipped.GetSize() > 0) f(clipped);
        }
    }
}

// ---- handles -----------------------------------------------------------------

bool SPlanTileHatching::IsHit(const GPoint2d& point, const SPlanView& view) const {
    const GPoint2d p = view.SPtoGP(point) / GetLayerScale();
    return GetClosedGlobalFrame().IsHit(p);
}

SArray<DWORD> SPlanTileHatching::GetIDs(int kind) const {
    SArray<DWORD> ids;
    const DWORD k = static_cast<DWORD>(kind);
    if (k == 0 || k == kPlanNoID)
        for (int j = 0; j < m_TileData.GetSealingSize(); ++j) ids.Add(kTileSealingHandle + static_cast<DWORD>(j));
    const SArray<DWORD> outline = SPlanPolyline::GetIDs(kind);
    for (int i = 0; i < outline.GetSize(); ++i) ids.Add(outline[i]);
    return ids;
}

GPoint2d SPlanTileHatching::GetPoint(DWORD id) const {
    if ((id & 0xFFFFF) < kTileSealingHandle) return SPlanPolyline::GetPoint(id);
    const int j = static_cast<int>((id & 0xFFFFF) - kTileSealingHandle);
    if (j >= m_TileData.GetSealingSize()) return GPoint2d();
    const SPlanTileData& d = m_TileData;
    const Frame f = GetCachedFrame();
    const double tw = d.GetTileWidth(), jH = d.GetJointH(), sH = d.GetSealingH();
    const double e = d.IsEnableTileLeft() ? d.GetTileLeft() : tw;
    const double dist = d.GetSealingPos(j) * (jH + tw) + e + (sH - jH) * j + sH * 0.5;
    return f.rect[5] + f.u * dist;
}

bool SPlanTileHatching::SetPoint(DWORD id, const GPoint2d& point) {
    if ((id & 0xFFFFF) < kTileSealingHandle) return SPlanPolyline::SetPoint(id, point);
    const int j = static_cast<int>((id & 0xFFFFF) - kTileSealingHandle);
    const int k = m_TileData.GetSealingSize();
    if (j >= k) return false;
    const SPlanTileData& d = m_TileData;
    const Frame f = GetCachedFrame();
    const double tw = d.GetTileWidth(), jH = d.GetJointH(), sH = d.GetSealingH();
    const double e = d.IsEnableTileLeft() ? d.GetTileLeft() : tw;
    // Wide arithmetic: stored positions may be any int.
    const int64_t lower = j > 0 ? int64_t(d.GetSealingPos(j - 1)) + 1 : 0;
    const int64_t upper = j < k - 1 ? int64_t(d.GetSealingPos(j + 1)) - 1 : TileHSize(f.width);
    const GPoint2d rel = point - f.origin;
    const double along = rel.x * f.u.x + rel.y * f.u.y - e - static_cast<double>(lower) * (jH + tw);
    const double q = (along - (sH - jH) * j + jH * 0.5) / (jH + tw);
    const double rounded = q >= -1e-8 ? q + 0.50000001 : q - 0.49999999;
    int64_t n = lower + ToCount(std::trunc(rounded));
    n = std::min(n, upper);
    n = n <= lower ? lower : n;
    m_TileData.SetSealingPos(j, static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)));
    return true;
}

bool SPlanTileHatching::SetTileData(const SPlanTileData& d) {
    const double w = GetHatchingWidth();
    const double tw = d.GetTileWidth();
    const double e = d.IsEnableTileLeft() ? d.GetTileLeft() : tw;
    const double r = d.IsEnableTileRight() ? d.GetTileRight() : tw;
    const int n0 = ToCount(std::floor((w - e - r) / (d.GetSealingH() + tw)));
    const int n = std::clamp(n0 + 1, 0, std::max(d.GetSealingSize(), 0));
    m_TileData = d;
    m_TileData.SetSealingSize(n);
    for (int i = 0; i < n; ++i)
        m_TileData.SetSealingPos(i, static_cast<int>((int64_t(i) + 1) * (int64_t(n0) + 2) / (n + 1) - 1));
    return true;
}

DWORD SPlanTileHatching::New(const GPoint2d& point, const SRadian& angle) {
    const GBase base = GetParentBase();
    for (const GPoint2d& d : {GPoint2d(0, 0), GPoint2d(1000, 0), GPoint2d(1000, -1000), GPoint2d(0, -1000)})
        m_Frame.Add(point + d, base);
    m_Frame.SetAngle(angle, point, base);
    m_Frame.SetLoop(true);
    m_nMode = 1;
    m_nFocusPointID = kPolyHandle + 1;
    return m_nFocusPointID;
}

// ---- drawing, taking apart and snapping ----------------------------------------

void SPlanTileHatching::Update() {
    constexpr INT_PTR kMaxDashPieces = 100000;
    const GBase base = GetParentBase();
    const double scale = GetLayerScale();
    SPlanObject::Update();
    const SPlanLineType* lineType = GetDrawnLineType();
    m_Frame.Update(base);
    const GFrame2d g = GetClosedGlobalFrame();
    SPlanDrawData& data = *m_pDrawData;
    SRectangle r;
    g.GetRect(r);
    data.rect = r;
    data.outline = g.Transform();
    SLines2d loop;
    MakeOutlineLoop(g, loop);
    std::vector<SLine2d> segments;
    ForEachClippedTile(MakeFrame(r), loop, [&segments](const SLines2d& pieces) {
        for (int i = 0; i < pieces.GetSize(); ++i) segments.push_back(pieces[i]);
    });
    Reserve(data.lines, static_cast<double>(segments.size()));
    for (size_t i = 0; i < segments.size(); ++i) {
        GPoints2d piece;
        piece.Add(segments[i].start * scale);
        piece.Add(segments[i].end * scale);
        // Past the budget the pieces are drawn solid, keeping the cache bounded.
        if (lineType && data.lines.GetSize() < kMaxDashPieces)
            lineType->GetDrawLines(data.lines, piece);
        else
            data.lines.Add(piece);
    }
    for (int i = 0; i < data.outline.GetSize(); ++i) data.outline[i] *= scale;
    // The focus outline is drawn as an open polyline: close it.
    if (data.outline.GetSize() > 0) data.outline.Add(GPoint2d(data.outline[0]));
}

void SPlanTileHatching::Draw(HDC dc, SPlanView& view, bool selected) { SPlanObject::Draw(dc, view, selected); }

SPArray<SPlanObject> SPlanTileHatching::TakeObjectApart() {
    SPArray<SPlanObject> out;
    m_Frame.Update(GetParentBase());
    const GFrame2d g = GetClosedGlobalFrame();
    SRectangle r;
    g.GetRect(r);
    SLines2d loop;
    MakeOutlineLoop(g, loop);
    const auto same = [](const GPoint2d& a, const GPoint2d& b) {
        return std::fabs(a.x - b.x) <= 1e-4 && std::fabs(a.y - b.y) <= 1e-4;
    };
    const auto emit = [this, &out](const GFrame2d& frame) {
        auto* piece = new SPlanPolyline(frame, m_nLineTypeID, m_Color);
        if (m_pParent) m_pParent->Add(piece);
        out.Add(piece);
    };
    ForEachClippedTile(MakeFrame(r), loop, [&](const SLines2d& pieces) {
        SLines2d rest = pieces;
        // Each chain runs until no remaining segment meets its end; a tile cut
        // into several pieces gives one polyline per chain.
        while (rest.GetSize() > 0) {
            const GPoint2d start = rest[0].start;
            GPoint2d cur = start;
            GFrame2d frame;
            bool found = true;
            while (found && rest.GetSize() > 0) {
                found = false;
                for (int i = static_cast<int>(rest.GetSize()) - 1; i >= 0; --i) {
                    if (same(rest[i].start, cur))
                        cur = rest[i].end;
                    else if (same(rest[i].end, cur))
                        cur = rest[i].start;
                    else
                        continue;
                    frame.Add(cur);
                    rest.RemoveAt(i);
                    found = true;
                    break;
                }
            }
            const bool closed = frame.GetSize() >= 3 && same(cur, start);
            if (frame.GetSize() < 1) {  // cannot happen: the first segment always matches
                rest.RemoveAt(0);
                continue;
            }
            if (!closed) frame.InsertAt(frame.GetSize() - 1, start);  // an open chain keeps its first point
            frame.SetLoop(closed);
            emit(frame);
        }
    });
    return out;
}

GPoints2d SPlanTileHatching::GetHitPoints() const {
    GPoints2d out;
    const GFrame2d g = GetClosedGlobalFrame();
    const int n = g.GetSize();
    for (int i = 0; i < n; ++i) out.Add(g.GetPoint(i));
    for (int i = 0; i < n; ++i)
        if (g.IsCircle(i)) out.Add(g.GetPassPoint(i));
    SRectangle r;
    g.GetRect(r);
    const Frame f = MakeFrame(r);
    SArray<Span> columns, rows;
    if (n > 0 && GetLayout(f.width, f.height, columns, rows)) {
        // Snap lines across the whole rectangle, at both sides of every
        // joint: positions along u (vertical lines), then along v
        // (horizontal lines).
        const GPoint2d corner1 = r[1], corner2 = r[2];
        const auto forEachLine = [&](auto&& take) {
            for (int c = 0; c < columns.GetSize(); ++c) {
                const double end = columns[c].start + columns[c].size;
                if (c > 0) take(f.origin + f.u * columns[c].start, corner2 + f.u * columns[c].start);
                take(f.origin + f.u * end, corner2 + f.u * end);
            }
            for (int k = 0; k < rows.GetSize(); ++k) {
                const double end = rows[k].start + rows[k].size;
                if (k > 0) take(corner1 + f.v * rows[k].start, f.origin + f.v * rows[k].start);
                take(corner1 + f.v * end, f.origin + f.v * end);
            }
        };
        // A sealing joint after each column its positions name, once: a
        // position that addresses no column, or one named before, adds none.
        const SPlanTileData& d = m_TileData;
        std::vector<int> joints;
        std::vector<char> named(static_cast<size_t>(columns.GetSize()), 0);
        for (int j = 0; j < d.GetSealingSize(); ++j) {
            const int c = d.GetSealingPos(j);
            if (c < 0 || c >= columns.GetSize() || named[static_cast<size_t>(c)]) continue;
            named[static_cast<size_t>(c)] = 1;
            joints.push_back(c);
        }
        // Most lines cross the outline twice.
        Reserve(out, 4.0 * static_cast<double>(columns.GetSize() + rows.GetSize()));

        const int none = static_cast<int>(kPlanNoID);
        GPoints2d hits;
        for (int i = 0; i < n; ++i) {
            const GPoint2d& a = g.GetPoint(i);
            const GPoint2d& b = g.GetPoint(g.Next(i));
            forEachLine([&](const GPoint2d& from, const GPoint2d& to) {
                hits.RemoveAll();
                if (g.IsCircle(i))
                    CrossLineAndCircle(hits, from, to, g.GetCenter(i), g.GetRadius(i));
                else
                    CrossTwoLines(hits, from, to, a, b);
                for (int h = 0; h < hits.GetSize(); ++h)
                    if (g.IsHitLine(hits[h], 3.0) != none) out.Add(hits[h]);
            });
        }
        // The corners of the sealing joints on every horizontal line, last first.
        std::vector<double> ys;
        for (int k = 0; k < rows.GetSize(); ++k) {
            if (k > 0) ys.push_back(rows[k].start);
            ys.push_back(rows[k].start + rows[k].size);
        }
        for (size_t k = ys.size(); k-- > 0;)
            for (size_t j = joints.size(); j-- > 0;) {
                const double x = columns[joints[j]].start + columns[joints[j]].size;
                const GPoint2d left = f.origin + f.u * x + f.v * ys[k];
                const GPoint2d right = f.origin + f.u * (x + d.GetSealingH()) + f.v * ys[k];
                if (g.IsHit(right)) out.Add(right);
                if (g.IsHit(left)) out.Add(left);
            }
    }
    const double scale = GetLayerScale();
    for (int i = 0; i < out.GetSize(); ++i) out[i] *= scale;
    return out;
}
