#include "drawkit/plan/strdim.h"

#include <cmath>

#include "drawkit/plan/document.h"
#include "drawkit/plan/linetype.h"
#include "drawkit/plan/style.h"
#include "drawkit/plan/view.h"
#include "morv/numbers.h"

IMPLEMENT_SERIAL(SPlanStrDim, SPlanDimension, kPlanSchema)

namespace {

double Dot(const GPoint2d& a, const GPoint2d& b) { return a.x * b.x + a.y * b.y; }

bool Differs(const GPoint2d& a, const GPoint2d& b) {
    return std::fabs(a.x - b.x) > 0.0001 || std::fabs(a.y - b.y) > 0.0001;
}

void AddLine(SPlanDrawData& data, const SPlanLineType* type, const GPoints2d& points) {
    if (type)
        type->GetDrawLines(data.lines, points);
    else  // a line type the document does not know: drawn solid
        data.lines.Add(points);
}

}  // namespace

SPlanStrDim::SPlanStrDim(DWORD lineTypeID, SPlanColor color) : SPlanDimension(lineTypeID, color) {}

SPlanStrDim::SPlanStrDim(const GPoint2d& a, const GPoint2d& b, const GPoint2d& p1, const GPoint2d& p2,
                         DWORD lineTypeID, SPlanColor color)
    : SPlanDimension(lineTypeID, color) {
    const GBase none;
    m_Start.GlobalTo(a, none);
    m_End.GlobalTo(b, none);
    SetSize(2);
    m_Points[0].GlobalTo(p1, none);
    m_Points[1].GlobalTo(p2, none);
}

SPlanStrDim::SPlanStrDim(const SPlanStrDim& other) : SPlanDimension(other) { CopyLineFields(other); }

void SPlanStrDim::CopyLineFields(const SPlanStrDim& other) {
    m_Start = other.m_Start;
    m_End = other.m_End;
}

SPlanObject& SPlanStrDim::operator=(const SPlanObject& other) {
    if (const auto* s = dynamic_cast<const SPlanStrDim*>(&other)) CopyLineFields(*s);
    return SPlanDimension::operator=(other);
}

void SPlanStrDim::Copy(const SPlanObject* other) {
    if (!other || other == this) return;
    if (const auto* s = dynamic_cast<const SPlanStrDim*>(other)) CopyLineFields(*s);
    SPlanDimension::Copy(other);
}

void SPlanStrDim::Serialize(CArchive& ar) {
    SPlanDimension::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(11);
        m_Start.Serialize(ar, 0);
        m_End.Serialize(ar, 0);
        return;
    }
    int32_t version = 0;
    ar >> version;
    LPoint2d start, end;
    if (version >= 11) {
        start.Serialize(ar, 0);
        end.Serialize(ar, 0);
    } else {
        start.SerializeOld(ar);
        end.SerializeOld(ar);
    }
    m_Start = start;
    m_End = end;
}

// ---- geometry ------------------------------------------------------------------

SPlanStrDim::Line SPlanStrDim::MakeLine(const GPoint2d& a, const GPoint2d& b) {
    Line line;
    line.a = a;
    line.b = b;
    line.length = a.GetLength(b);
    if (line.length > 0.0001) line.d = (b - a) / line.length;
    line.r = GPoint2d(line.d.y, -line.d.x);
    line.l = GPoint2d(-line.d.y, line.d.x);
    return line;
}

SPlanStrDim::Line SPlanStrDim::GetModelLine() const {
    const GBase base = GetParentBase();
    return MakeLine(m_Start.ToGlobal(base), m_End.ToGlobal(base));
}

GPoints2d SPlanStrDim::GetGlobalPoints() const {
    const GBase base = GetParentBase();
    GPoints2d out;
    for (int i = 0; i < m_Points.GetSize(); ++i) out.Add(m_Points[i].ToGlobal(base));
    return out;
}

double SPlanStrDim::GetTotal() const { return GetModelLine().length; }

SRadian SPlanStrDim::GetAngle() const {
    const Line line = GetModelLine();
    SRadian a;
    a.SetRadian(std::atan2(line.d.y, line.d.x));
    return a;
}

CString SPlanStrDim::GetConvertText(int i) const {
    const int n = GetSize();
    if (i < 0 || i >= n || i >= m_Texts.GetSize()) return CString();
    const Line line = GetModelLine();
    double v = line.length;
    if (i < n - 1) {
        const GBase base = GetParentBase();
        v = Dot(m_Points[i + 1].ToGlobal(base) - m_Points[i].ToGlobal(base), line.d);
    }
    const double baseScale = GetParentBase().scale;
    if (baseScale != 0.0) v /= baseScale;
    v *= m_dRatio;
    CString text = m_Texts[i];
    text.Replace(u"[D]", CString(FormatFloatW(v, 2, true, false)).GetString());
    return text;
}

GPoint2d SPlanStrDim::GetTextAnchor(const Line& line, const GPoints2d& points, int j) const {
    const double s = GetLayerScale();
    const int n = static_cast<int>(points.GetSize());
    const GPoint2d offset = m_TextOffsets[j];
    if (j < n - 1) {
        const auto foot = [&line, s](const GPoint2d& p) {
            const GPoint2d ps = p * s;
            return ps + line.r * (Dot(line.a - p, line.r) * s);
        };
        const GPoint2d m = (foot(points[j]) + foot(points[j + 1])) / 2.0;
        return m + line.d * offset.x + line.r * offset.y;
    }
    return (line.a + line.b) / 2.0 * s + line.d * offset.x + line.r * (offset.y - m_dTotalOffset);
}

void SPlanStrDim::LayoutText(const SPlanStyle* style, const CString& text, const GPoint2d& anchor, const GPoint2d& d,
                             GPoint2d& position, SRectangle& rect) const {
    const GVector2d dir(d.x, d.y);
    position = GPoint2d();
    rect = SRectangle(dir);
    if (style) style->GetTextPosition(text.GetString(), m_dTextHeight, m_dWidthFactor, anchor, dir, 4, position, rect);
}

void SPlanStrDim::Update() {
    const SPlanLineType* lineType = GetDrawnLineType();
    SPlanDimension::Update();
    const int n = GetSize();
    if (n < 1) return;
    SPlanDrawData& data = *m_pDrawData;
    const double s = GetLayerScale();
    const Line line = GetModelLine();
    const GPoints2d points = GetGlobalPoints();

    SArray<GPoints2d> extension;
    GPoints2d dimLine;
    for (int i = 0; i < n; ++i) {
        const GPoint2d ps = points[i] * s;
        const double h = Dot(line.a - points[i], line.r) * s;
        const GPoint2d foot = ps + line.r * h;
        data.points.Add(foot);
        dimLine.Add(foot);
        const GPoint2d g = h > 0.0001 ? line.r : h < -0.0001 ? line.r * -1.0 : GPoint2d();
        GPoints2d e;
        e.Add(foot);
        e.Add(ps + g);
        extension.Add(e);
    }

    const SPlanStyle* style = data.textStyle;
    const auto layout = [&](int j) {
        const CString text = GetConvertText(j);
        GPoint2d position;
        SRectangle rect;
        const GPoint2d anchor = GetTextAnchor(line, points, j);
        LayoutText(style, text, anchor, line.d, position, rect);
        if (style)
            style->GetTextOutline(text.GetString(), position, GVector2d(line.d.x, line.d.y), m_dTextHeight,
                                  m_dWidthFactor, data.textOutlines);
        data.texts.Add(text);
        data.textPositions.Add(position);
        data.textRects.Add(rect);
    };
    for (int j = 0; j < n - 1; ++j) layout(j);

    GPoints2d totalLine;
    if (IsShowTotal()) {
        const GPoint2d a = line.a * s - line.r * m_dTotalOffset;
        const GPoint2d b = line.b * s - line.r * m_dTotalOffset;
        extension[0][0] = a;
        extension[n - 1][0] = b;
        totalLine.Add(a);
        totalLine.Add(b);
        data.points.Add(a);
        data.points.Add(b);
        layout(n - 1);
    }

    for (int i = 0; i < n; ++i) AddLine(data, lineType, extension[i]);
    AddLine(data, lineType, dimLine);
    if (totalLine.GetSize() > 0) AddLine(data, lineType, totalLine);
}

// ---- queries -------------------------------------------------------------------

SArray<DWORD> SPlanStrDim::GetIDs(int kind) const {
    SArray<DWORD> ids;
    const DWORD k = static_cast<DWORD>(kind);
    const int n = GetSize();
    const int texts = ShownTexts();
    if (k == 0 || k == kPlanNoID) {
        ids.Add(kDimLine);
        if (IsShowTotal()) ids.Add(kDimTotalLine);
        for (int i = 0; i < n; ++i) ids.Add(static_cast<DWORD>(i));
        for (int j = 0; j < texts; ++j) ids.Add(kDimTextHandle + static_cast<DWORD>(j));
        ids.Add(kDimLineStart);
        ids.Add(kDimLineEnd);
    }
    if (k == kPlanSegmentKind || k == kPlanNoID)
        for (int i = 0; i + 1 < n; ++i) ids.Add(kPlanSegmentKind + static_cast<DWORD>(i));
    if (k == kPlanTextKind || k == kPlanNoID)
        for (int j = 0; j < texts; ++j) ids.Add(kPlanTextKind + static_cast<DWORD>(j));
    return ids;
}

GPoint2d SPlanStrDim::GetPoint(DWORD id) const {
    const DWORD k = id & kDimIndexMask;
    const Line line = GetModelLine();
    const double s = GetLayerScale();
    const int n = GetSize();
    const GPoint2d mid = (line.a + line.b) / 2.0;
    switch (k) {
        case kDimLineStart: return line.a;
        case kDimLineEnd: return line.b;
        case kDimLine: return mid;
        case kDimTotalLine: return mid - line.r * (m_dTotalOffset / s);
        default: break;
    }
    if (k < static_cast<DWORD>(n)) return m_Points[static_cast<int>(k)].ToGlobal(GetParentBase());
    if (k >= kDimTextHandle && k < kDimTextHandle + static_cast<DWORD>(n)) {
        const int j = static_cast<int>(k - kDimTextHandle);
        const GPoint2d offset = m_TextOffsets[j];
        const GPoint2d shift = line.d * (offset.x / s) + line.r * (offset.y / s);
        if (j < n - 1) {
            const GBase base = GetParentBase();
            const double t0 = Dot(m_Points[j].ToGlobal(base) - line.a, line.d);
            const double t1 = Dot(m_Points[j + 1].ToGlobal(base) - line.a, line.d);
            return line.a + line.d * ((t1 + t0) / 2.0) + shift;
        }
        return mid - line.r * (m_dTotalOffset / s) + shift;
    }
    return GPoint2d();
}

GFrame2d SPlanStrDim::GetLine(DWORD id) const {
    const int k = static_cast<int>(id & kDimIndexMask);
    GFrame2d out;
    if (k + 1 >= GetSize()) return out;
    const Line line = GetModelLine();
    const GBase base = GetParentBase();
    for (int i : {k, k + 1}) {
        const GPoint2d p = m_Points[i].ToGlobal(base);
        out.Add(line.a + line.d * Dot(p - line.a, line.d));
    }
    return out;
}

SRectangle SPlanStrDim::GetTextRect(DWORD id) const {
    const int k = static_cast<int>(id & kDimIndexMask);
    if (m_pDrawData) return k < m_pDrawData->textRects.GetSize() ? m_pDrawData->textRects[k] : SRectangle();
    const Line line = GetModelLine();
    if (k >= GetSize() || k >= m_TextOffsets.GetSize()) return SRectangle(GVector2d(line.d.x, line.d.y));
    const SDrawkit* doc = GetDrawkit();
    const SPlanStyle* style = doc ? doc->GetStyle(m_nStyleID) : nullptr;
    GPoint2d position;
    SRectangle rect;
    LayoutText(style, GetConvertText(k), GetTextAnchor(line, GetGlobalPoints(), k), line.d, position, rect);
    return rect;
}

GPoints2d SPlanStrDim::GetFixBasePoints(DWORD id) const {
    GPoints2d out;
    const DWORD k = id & kDimIndexMask;
    const Line line = GetModelLine();
    if (k == kDimLineStart) {
        out.Add(line.b);
    } else if (k == kDimLineEnd) {
        out.Add(line.a);
    } else if (k == kDimTotalLine) {
        out.Add((line.a + line.b) / 2.0 + line.r * (m_dTotalOffset / GetLayerScale()));
    } else if (k < static_cast<DWORD>(GetSize())) {
        const GPoint2d p = m_Points[static_cast<int>(k)].ToGlobal(GetParentBase());
        out.Add(line.a + line.d * Dot(p - line.a, line.d));
    }
    return out;
}

GPoints2d SPlanStrDim::GetFixCenterPoints(DWORD id) const {
    GPoints2d out;
    const DWORD k = id & kDimIndexMask;
    const Line line = GetModelLine();
    if (k == kDimLineStart) out.Add(line.b);
    if (k == kDimLineEnd) out.Add(line.a);
    return out;
}

GPoints2d SPlanStrDim::GetHitPoints() const {
    GPoints2d out;
    const double s = GetLayerScale();
    const Line line = GetModelLine();
    const GPoints2d points = GetGlobalPoints();
    for (int i = 0; i < points.GetSize(); ++i) out.Add(points[i] * s);
    const Line sheet = MakeLine(line.a * s, line.b * s);
    for (int i = 0; i < points.GetSize(); ++i) {
        const GPoint2d p = points[i] * s;
        out.Add(sheet.a + sheet.d * Dot(p - sheet.a, sheet.d));
    }
    if (IsShowTotal()) {
        out.Add(line.a * s + line.l * m_dTotalOffset);
        out.Add(line.b * s + line.l * m_dTotalOffset);
    }
    return out;
}

void SPlanStrDim::GetObjectRect(SRectangle& rect, bool sheet) const {
    const double s = GetLayerScale();
    const double f = sheet ? s : 1.0;
    const Line line = GetModelLine();
    rect |= line.a * f;
    rect |= line.b * f;
    if (IsShowTotal()) {
        const double t = sheet ? m_dTextHeight : m_dTextHeight / s;
        rect |= line.a * f + line.r * t;
        rect |= line.b * f + line.r * t;
    }
    const GPoints2d points = GetGlobalPoints();
    for (int i = 0; i < points.GetSize(); ++i) rect |= points[i] * f;
}

bool SPlanStrDim::IsHit(const GPoint2d& point, const SPlanView& view) const {
    const double tolerance = SPlanView::GetHitSize() / view.GetScale();
    const GPoint2d p = view.SPtoGP(point);
    const double s = GetLayerScale();
    const Line line = GetModelLine();
    const int none = static_cast<int>(kPlanNoID);
    const auto near = [&](std::initializer_list<GPoint2d> corners) {
        GFrame2d f;
        for (const GPoint2d& c : corners) f.Add(c);
        return f.IsHitLine(p, tolerance) != none;
    };
    const GPoint2d a = line.a * s, b = line.b * s;
    if (near({a, b})) return true;
    const Line sheet = MakeLine(a, b);
    const GPoints2d points = GetGlobalPoints();
    for (int i = 0; i < points.GetSize(); ++i) {
        const GPoint2d ps = points[i] * s;
        const GPoint2d foot = sheet.a + sheet.d * Dot(ps - sheet.a, sheet.d);
        if (Differs(ps, foot) && near({ps, foot})) return true;
    }
    if (IsShowTotal()) {
        const GPoint2d shift = line.l * m_dTotalOffset;
        if (near({a, a + shift, b + shift, b})) return true;
    }
    for (int j = 0; j < ShownTexts(); ++j)
        if (GetTextRect(kPlanTextKind + static_cast<DWORD>(j)).PtInRect(p)) return true;
    return false;
}

bool SPlanStrDim::IsHit(const CRect& rect, const SPlanView& view) const {
    if (!m_pDrawData) return false;
    const auto inside = [&rect, &view](const GPoint2d& g) {
        const GPoint2d sp = view.GPtoSP(g);
        const LONG x = SPlanView::Round(sp.x);
        const LONG y = SPlanView::Round(sp.y);
        return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    };
    const SArray<SRectangle>& rects = m_pDrawData->textRects;
    for (int i = static_cast<int>(rects.GetSize()) - 1; i >= 0; --i)
        if (!inside(rects[i][0]) || !inside(rects[i][3])) return false;
    const SArray<GPoints2d>& lines = m_pDrawData->lines;
    for (int i = 0; i < lines.GetSize(); ++i)
        for (int k = 0; k < lines[i].GetSize(); ++k)
            if (!inside(lines[i][k])) return false;
    return true;
}
