#include "drawkit/plan/hatching.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "drawkit/plan/document.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/view.h"
#include "object/crossing.h"
#include "object/intersect.h"
#include "object/lines.h"
#include "platform/gfx/gdi.h"

IMPLEMENT_SERIAL(SPlanHatching, SPlanPolyline, VERSIONABLE_SCHEMA | 11)

namespace {

// Hatch lines in one direction past this count are left out: zero or
// negative spacing and pitch would otherwise never leave the loop, and a
// tiny spacing on a huge area would make an unbounded drawing cache.
constexpr int kMaxLinesPerDirection = 1000;
// Lines times outline edges to clip, at most: the clipping costs that much.
constexpr double kMaxClipWork = 2.0e5;

double Dot(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

// Splits line at the listed points, nearest the start first (the first of
// equal points wins); every piece but the last goes to the end of more, the
// last stays in line.
void SplitAt(SLine2d& line, std::vector<GPoint2d>& points, std::vector<SLine2d>& more) {
    const GVector2d d(line.start, line.end);
    GPoint2d cur = line.start;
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

// The pieces kept so far by the cell of their start point, to find those
// equal to a piece (both ends within the point tolerance) without going
// through all of them.
class SPieceLookup {
public:
    SPieceLookup(const std::vector<SLine2d>& kept, size_t expected) : m_kept(kept) {
        m_last.reserve(expected);
        m_earlier.reserve(expected);
    }
    bool Holds(const SLine2d& s) const {
        int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!Cell(s.start - GPoint2d(kReach, kReach), x0, y0) || !Cell(s.start + GPoint2d(kReach, kReach), x1, y1)) {
            for (int id : m_far)
                if (m_kept[static_cast<size_t>(id)] == s) return true;
            return false;
        }
        for (int64_t cx = x0; cx <= x1; ++cx)
            for (int64_t cy = y0; cy <= y1; ++cy) {
                const auto found = m_last.find(Key(cx, cy));
                if (found == m_last.end()) continue;
                for (int id = found->second; id >= 0; id = m_earlier[static_cast<size_t>(id)])
                    if (m_kept[static_cast<size_t>(id)] == s) return true;
            }
        return false;
    }
    // Adds the newest kept piece.
    void AddLast() {
        const int id = static_cast<int>(m_kept.size()) - 1;
        const GPoint2d& p = m_kept.back().start;
        int64_t cx = 0, cy = 0;
        m_earlier.push_back(-1);
        if (Cell(p, cx, cy)) {
            const auto [at, added] = m_last.try_emplace(Key(cx, cy), id);
            if (!added) {
                m_earlier.back() = at->second;
                at->second = id;
            }
        } else if (std::isfinite(p.x) && std::isfinite(p.y)) {  // a start not finite equals nothing
            m_far.push_back(id);
        }
    }

private:
    // Starts within the tolerance of a point lie within kReach of it, in
    // one cell or two in each direction.
    static constexpr double kReach = 1.5 * kGeomPointTol;
    static constexpr double kCell = 4.0 * kGeomPointTol;
    // Coordinates beyond this many cells go to the list searched in full.
    static constexpr double kMaxCells = 1.0e15;
    static bool Cell(const GPoint2d& p, int64_t& cx, int64_t& cy) {
        const double x = std::floor(p.x / kCell), y = std::floor(p.y / kCell);
        if (!(std::fabs(x) < kMaxCells && std::fabs(y) < kMaxCells)) return false;
        cx = static_cast<int64_t>(x);
        cy = static_cast<int64_t>(y);
        return true;
    }
    static uint64_t Key(int64_t cx, int64_t cy) {
        return static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy);
    }
    const std::vector<SLine2d>& m_kept;
    std::unordered_map<uint64_t, int> m_last;  // the newest piece of a cell
    std::vector<int> m_earlier;                // the piece before it in its cell, -1 for none
    std::vector<int> m_far;
};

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
    // One step of a direction: one line, or two at either side of the
    // middle, in the main or the sub group.
    struct Step {
        SLine2d a, b;
        bool pair, inMain;
    };
    std::vector<Step> steps[4];
    INT_PTR total = 0;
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
        double offset = m_nMainCount % 2 == 0 ? spacing / 2.0 : 0.0;
        bool inMain = true;
        int i = m_nMainCount / 2;
        for (int count = 0; offset < extent && count < kMaxLinesPerDirection; ++count) {
            const GPoint2d from = r - d * half, to = r + d * half;
            if (std::fabs(offset) <= 0.0001)
                steps[k].push_back(Step{SLine2d(from, to), SLine2d(), false, inMain});
            else
                steps[k].push_back(
                    Step{SLine2d(from - n * offset, to - n * offset), SLine2d(from + n * offset, to + n * offset), true, inMain});
            total += steps[k].back().pair ? 2 : 1;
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
    // Past the clipping's budget every direction keeps an even share of it
    // (a direction needing less leaving the rest to the others), its lines
    // nearest the middle first.
    const INT_PTR budget = static_cast<INT_PTR>(kMaxClipWork / static_cast<double>(edges.GetSize())) + 1;
    INT_PTR allowed[4] = {};
    for (int k = 0; k < 4; ++k) allowed[k] = static_cast<INT_PTR>(2 * steps[k].size());
    if (total > budget) {
        int order[4] = {0, 1, 2, 3};
        std::sort(order, order + 4, [&](int x, int y) { return steps[x].size() < steps[y].size(); });
        INT_PTR left = budget;
        for (int j = 0; j < 4; ++j) {
            const int k = order[j];
            allowed[k] = std::min<INT_PTR>(allowed[k], left / (4 - j));
            INT_PTR used = 0;
            for (const Step& step : steps[k]) {
                if (used + (step.pair ? 2 : 1) > allowed[k]) break;
                used += step.pair ? 2 : 1;
            }
            allowed[k] = used;
            left -= used;
        }
    }
    SLines2d rawMain, rawSub;
    for (int k = 0; k < 4; ++k) {
        INT_PTR used = 0;
        for (const Step& step : steps[k]) {
            used += step.pair ? 2 : 1;
            if (used > allowed[k]) break;
            SLines2d& list = step.inMain ? rawMain : rawSub;
            list.Add(step.a);
            if (step.pair) list.Add(step.b);
        }
    }
    ClipLines(rawMain, edges, main);
    if (rawSub.GetSize() > 0) ClipLines(rawSub, edges, sub);
}

void SPlanHatching::ClipLines(SLines2d& lines, const SLines2d& edges, SLines2d& pieces) {
    pieces.RemoveAll();
    const int count = static_cast<int>(lines.GetSize());
    std::vector<SLine2d> more;
    std::vector<GPoint2d> points;
    for (int i = 0; i < count; ++i) {
        points.clear();
        for (int j = 0; j < edges.GetSize(); ++j) {
            GPoint2d x;
            if (GetCrossPoint(x, lines[i], edges[j]) == 1 && x != lines[i].start && x != lines[i].end)
                points.push_back(x);
        }
        if (!points.empty()) SplitAt(lines[i], points, more);
    }
    lines.SetSize(count + static_cast<INT_PTR>(more.size()));
    for (size_t k = 0; k < more.size(); ++k) lines[count + static_cast<INT_PTR>(k)] = more[k];
    std::vector<SLine2d> kept;
    kept.reserve(static_cast<size_t>(lines.GetSize()));
    SPieceLookup lookup(kept, static_cast<size_t>(lines.GetSize()));
    for (int i = 0; i < lines.GetSize(); ++i) {
        const SLine2d& s = lines[i];
        const int side = edges.Inside(s);
        if ((side == -1 || side == 1) && !lookup.Holds(s)) {
            kept.push_back(s);
            lookup.AddLast();
        }
    }
    pieces.SetSize(static_cast<INT_PTR>(kept.size()));
    for (size_t k = 0; k < kept.size(); ++k) pieces[static_cast<INT_PTR>(k)] = kept[k];
}

void SPlanHatching::Update() {
    const GBase base = GetParentBase();
    const double scale = GetLayerScale();
    const SDrawkit* doc = GetDrawkit();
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
    const SPlanLineType* mainType = doc ? doc->GetLineType(GetShowLineTypeID()) : nullptr;
    const SPlanLineType* subType = nullptr;
    bool drawSub = false;
    if (m_nSubCount > 0) {
        if (m_nSubLineTypeID == kPlanNoID) {
            subType = mainType;
            drawSub = true;
        } else {
            subType = doc ? doc->GetLineType(m_nSubLineTypeID) : nullptr;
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
