// Direct drawing of line type patterns on a device context.
#include <cmath>

#include "drawkit/plan/linetype.h"
#include "drawkit/plan/view.h"
#include "platform/gfx/gdi.h"

namespace {

// The incremental drawing state of all line types (MoveTo / LineTo).
struct IncrementalState {
    GPoint2d last;
    int index = 0;
    double drawn = 0.0;
};
IncrementalState g_state;

// Longer segments than this many periods are drawn as one line: a damaged
// or tiny pattern must not make a single LineTo run without end.
constexpr double kMaxPeriods = 10000.0;

POINT Device(const SPlanView& view, const GPoint2d& p) {
    const GPoint2d d = view.GPtoSP(p);
    return POINT{SPlanView::Round(d.x), SPlanView::Round(d.y)};
}

void DeviceMove(HDC dc, const SPlanView& view, const GPoint2d& p) {
    const POINT d = Device(view, p);
    MoveToEx(dc, d.x, d.y, nullptr);
}

void DeviceLine(HDC dc, const SPlanView& view, const GPoint2d& p) {
    const POINT d = Device(view, p);
    LineTo(dc, d.x, d.y);
}

}  // namespace

void SPlanLineType::DrawLine(HDC dc, const GPoints2d& points, const SPlanView& view) const {
    if (points.GetSize() == 0) return;
    DeviceMove(dc, view, points[0]);
    // The dash pieces are the walk of the pattern: lines along the dashes
    // (and around the vertices inside them), moves over the gaps.
    const SArray<GPoints2d> pieces = GetDrawLines(points);
    for (int i = 0; i < pieces.GetSize(); ++i) {
        const GPoints2d& piece = pieces[i];
        if (i > 0 || !(piece[0] == points[0])) DeviceMove(dc, view, piece[0]);
        for (int j = 1; j < piece.GetSize(); ++j) DeviceLine(dc, view, piece[j]);
    }
}

void SPlanLineType::MoveTo(HDC dc, const GPoint2d& point, const SPlanView& view) const {
    DeviceMove(dc, view, point);
    g_state.last = point;
    g_state.index = 0;
    g_state.drawn = 0.0;
}

void SPlanLineType::LineTo(HDC dc, const GPoint2d& point, const SPlanView& view, bool connect) const {
    IncrementalState& st = g_state;
    const int m = GetSize();
    const double segment = st.last.GetLength(point);
    const double period = GetLength();
    if (m == 0 || !(period > 0.0001) || !(segment / period <= kMaxPeriods)) {
        DeviceLine(dc, view, point);
        st.last = point;
        st.index = 0;
        st.drawn = 0.0;
        return;
    }
    if (st.index < 0 || st.index >= m) {
        st.index = 0;
        st.drawn = 0.0;
    }
    const GPoint2d dir = segment > 0.0 ? (point - st.last) / segment : GPoint2d();
    double remaining = std::fabs(m_Pattern[st.index].length) - st.drawn;
    if (connect && !(m_Pattern[st.index].length > 0.0)) {
        // The gaps up to the next dash join that dash.
        int i = st.index;
        for (int n = 0; n < m; ++n) {
            i = (i + 1) % m;
            if (m_Pattern[i].length > 0.0) break;
            remaining += std::fabs(m_Pattern[i].length);
        }
        if (m_Pattern[i].length > 0.0) {
            remaining += m_Pattern[i].length;
            st.index = i;
        }
    }
    double pos = 0.0;
    while (pos + remaining <= segment) {
        pos += remaining;
        const GPoint2d p = st.last + dir * pos;
        if (m_Pattern[st.index].length > 0.0)
            DeviceLine(dc, view, p);
        else
            DeviceMove(dc, view, p);
        st.index = (st.index + 1) % m;
        remaining = std::fabs(m_Pattern[st.index].length);
    }
    st.drawn = std::fabs(m_Pattern[st.index].length) - (pos + remaining - segment);
    if (connect || m_Pattern[st.index].length > 0.0)
        DeviceLine(dc, view, point);
    else
        DeviceMove(dc, view, point);
    st.last = point;
}
