#include "drawkit/plan/view.h"

#include <cmath>

unsigned int SPlanView::BackColor = 20;
const COLORREF SPlanView::BackColorList[20] = {
    0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x800000, 0x008000,
    0x808000, 0x000080, 0x800080, 0x008080, 0x808080, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
};
double SPlanView::s_dHitSize = 3.0;

namespace {
// The system window colour of this platform.
constexpr COLORREF kWindowColor = 0xFFFFFF;
constexpr COLORREF kPlanColorBit = 0x20000000;
}  // namespace

SPlanView::SPlanView() = default;

SPlanView::SPlanView(const SPlanView& other)
    : m_Angle(other.m_Angle), m_dCos(other.m_dCos), m_dSin(other.m_dSin), m_dScale(other.m_dScale),
      m_nFlags(other.m_nFlags) {}

SPlanView& SPlanView::operator=(const SPlanView& other) {
    m_Center = other.m_Center;
    m_Position = other.m_Position;
    m_Angle = other.m_Angle;
    m_dCos = other.m_dCos;
    m_dSin = other.m_dSin;
    m_dScale = other.m_dScale;
    m_nFlags = other.m_nFlags;
    return *this;
}

SPlanView::~SPlanView() {
    ReleaseObjects();
    ExitOpenGL();
}

void SPlanView::SetCenter(const RECT* r) {
    if (r) m_Center = GPoint2d((r->left + r->right) / 2.0, (r->top + r->bottom) / 2.0);
}

void SPlanView::SetAngle(const SRadian& a) {
    m_Angle = a;
    m_dCos = std::cos(a.GetRadian());
    m_dSin = std::sin(a.GetRadian());
}

void SPlanView::SetScale(double scale) {
    if (scale >= 0.0001 && scale <= 10000.0) m_dScale = scale;
}

LONG SPlanView::Round(double v) {
    const double r = v >= -1e-8 ? v + 0.50000001 : v - 0.49999999;
    if (!(r > -2147483648.0 && r < 2147483648.0)) return r > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<LONG>(r);
}

GPoint2d SPlanView::GPtoSP(const GPoint2d& p) const {
    const double dx = p.x - m_Position.x;
    const double dy = p.y - m_Position.y;
    const double x = m_Center.x + (m_dCos * dx + m_dSin * dy) * m_dScale;
    const double v = (m_dCos * dy - m_dSin * dx) * m_dScale;
    return GPoint2d(x, IsTurnTopAndBottom() ? m_Center.y - v : m_Center.y + v);
}

GPoint2d SPlanView::SPtoGP(const GPoint2d& p) const {
    const double dx = p.x - m_Center.x;
    const double dy = p.y - m_Center.y;
    if (!IsTurnTopAndBottom())
        return GPoint2d((m_dCos * dx - m_dSin * dy) / m_dScale + m_Position.x,
                        (m_dSin * dx + m_dCos * dy) / m_dScale + m_Position.y);
    return GPoint2d((m_dCos * dx + m_dSin * dy) / m_dScale + m_Position.x,
                    (m_dSin * dx - m_dCos * dy) / m_dScale + m_Position.y);
}

SRectangle SPlanView::GPtoSP(const SRectangle& r) const {
    if (!IsTurnTopAndBottom()) return SRectangle(GPtoSP(r[0]), GPtoSP(r[3]), r.GetAngle() - m_Angle);
    return SRectangle(GPtoSP(r[2]), GPtoSP(r[1]), m_Angle - r.GetAngle());
}

SRectangle SPlanView::SPtoGP(const SRectangle& r) const {
    if (!IsTurnTopAndBottom()) return SRectangle(SPtoGP(r[0]), SPtoGP(r[3]), m_Angle + r.GetAngle());
    return SRectangle(SPtoGP(r[2]), SPtoGP(r[1]), m_Angle - r.GetAngle());
}

int SPlanView::GPtoSP(const SRectangle& r, CPoint* points) const {
    const SRectangle s = GPtoSP(r);
    static constexpr int kOrder[5] = {0, 1, 3, 2, 0};
    for (int i = 0; i < 5; ++i) points[i] = CPoint(s[kOrder[i]]);
    return 5;
}

CPoint* SPlanView::GPtoSP(const GPoints2d& list, CPoint* points) const {
    const int n = static_cast<int>(list.GetSize());
    if (!points) points = new CPoint[n > 0 ? n : 0]();
    for (int i = 0; i < n; ++i) {
        const GPoint2d s = GPtoSP(list[i]);
        points[i] = CPoint(Round(s.x), Round(s.y));
    }
    return points;
}

void SPlanView::GPtoSP(const SArray<GPoints2d>& lists, CPoint*& points, int*& counts) const {
    const int n = static_cast<int>(lists.GetSize());
    int total = 0;
    counts = new int[n > 0 ? n : 0]();
    for (int i = 0; i < n; ++i) {
        counts[i] = static_cast<int>(lists[i].GetSize());
        total += counts[i];
    }
    points = new CPoint[total > 0 ? total : 0]();
    CPoint* at = points;
    for (int i = 0; i < n; ++i) {
        GPtoSP(lists[i], at);
        at += counts[i];
    }
}

COLORREF SPlanView::GetBackColor() { return BackColor < 20 ? BackColorList[BackColor] : kWindowColor; }

double SPlanView::GetBrightness(COLORREF c) {
    return (0.29891 * GetRValue(c) + 0.85661 * GetGValue(c) + 0.11448 * GetBValue(c)) / 255.0;
}

COLORREF SPlanView::GetFocusColor() { return GetBrightness(GetBackColor()) <= 0.5 ? 0xFFFFFF : 0x000000; }

COLORREF SPlanView::GetColor(SPlanColor color, bool inverted) const {
    const COLORREF back = GetBackColor();
    COLORREF c;
    if (IsColor()) {
        const COLORREF v = color.GetRGB();
        if (!inverted)
            c = v == back ? v ^ 0xFFFFFF : v;
        else if (v == back)
            c = v ^ 0x404040;
        else if ((v ^ 0xFFFFFF) == back)
            c = v ^ 0xC0C0C0;
        else
            c = v ^ 0xFFFFFF;
    } else {
        const bool bright = GetBrightness(back) > 0.5;
        c = (inverted ? !bright : bright) ? 0x000000 : 0xFFFFFF;
    }
    return c | kPlanColorBit;
}

int SPlanView::Slot(SPlanColor color, bool inverted) {
    const int index = color.GetIndex();
    if (index < 1 || index > 15) return 0;
    return index * 2 + (inverted ? 1 : 0);
}
