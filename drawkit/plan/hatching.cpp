#include "drawkit/plan/hatching.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawkit/plan/document.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/shapes.h"
#include "drawkit/plan/view.h"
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
// Lines to clip in all, at most: the clipping keeps each piece once by
// comparing it with the pieces kept before, a cost that grows with the
// square of the lines.
constexpr INT_PTR kMaxClipLines = 4000;

double Dot(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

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
    const INT_PTR budget =
        std::min(static_cast<INT_PTR>(kMaxClipWork / static_cast<double>(edges.GetSize())) + 1, kMaxClipLines);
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
        for (int count = 0; offset < extent && count < kMaxLinesPerDirection &&
                            rawMain.GetSize() + rawSub.GetSize() < budget;
             ++count) {
            SLines2d& list = inMain ? rawMain : rawSub;
            const GPoint2d from = r - d * half, to = r + d * half;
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
    SLines2d e1 = edges;
    main.Overlap0(rawMain, e1, false);
    if (rawSub.GetSize() > 0) {
        SLines2d e2 = edges;
        sub.Overlap0(rawSub, e2, false);
    }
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
