// The plan view's projection state: construction, axes, placement, flags and
// the world/device transforms.
#include "material/view/view.h"

#include <cmath>

#include "material/view/viewbuffer.h"
#include "platform/os/message.h"

SArray<SView*> SView::m_pViewList;
std::mutex SView::m_viewListLock;

void SView::Register() {
    std::lock_guard<std::mutex> g(m_viewListLock);
    m_pViewList.Add(this);
}

SView::SView(SViewWindow* window, int viewType) : m_dSize(0.02), m_pWnd(window) {
    Register();
    SetViewType(viewType);
    SetCenter();
    SetupPalette();
}

SView::SView(const GPoint2d& centre, const GPoint3d& origin, double scale, double xDegrees, double yDegrees)
    : m_ptO(origin), m_ptCenter(centre), m_dSize(scale) {
    Register();
    SetXYZ(SRadian(xDegrees), SRadian(yDegrees), m_Z);
    SetupPalette();
}

SView::SView(const SView& other) {
    Register();
    *this = other;
}

SView& SView::operator=(const SView& other) {
    if (this == &other) return *this;
    m_vFront = other.m_vFront;
    m_vRight = other.m_vRight;
    m_vBottom = other.m_vBottom;
    m_nViewType = other.m_nViewType;
    m_dSize = other.m_dSize;
    m_dVisible = other.m_dVisible;
    m_ptO = other.m_ptO;
    m_ptCenter = other.m_ptCenter;
    m_X = other.m_X;
    m_Y = other.m_Y;
    m_Z = other.m_Z;
    m_pWnd = other.m_pWnd;
    m_dwFlags = other.m_dwFlags;
    m_bVisibleUnderlay = other.m_bVisibleUnderlay;
    m_nUnderlayMode = other.m_nUnderlayMode;
    m_dwFocusUnderlayID = other.m_dwFocusUnderlayID;
    return *this;
}

SView& SView::operator=(SViewWindow* window) {
    m_pWnd = window;
    SetCenter();
    return *this;
}

SView::~SView() {
    {
        std::lock_guard<std::mutex> g(m_viewListLock);
        for (INT_PTR i = 0; i < m_pViewList.GetSize(); ++i)
            if (m_pViewList[i] == this) {
                m_pViewList.RemoveAt(i);
                break;
            }
    }
    delete m_pBuffer;
}

void SView::SetBuffer(SViewBuffer* buffer) {
    if (buffer == m_pBuffer) return;
    delete m_pBuffer;
    m_pBuffer = buffer;
}

// ---- angles ---------------------------------------------------------------------------------------------------------

void SView::SetXYZ(const SRadian& x, const SRadian& y, const SRadian& z) {
    m_X = x;
    m_Y = y;
    m_Z = z;
    const double sa = std::sin(x.GetRadian()), ca = std::cos(x.GetRadian());
    const double sb = std::sin(y.GetRadian()), cb = std::cos(y.GetRadian());
    const double sc = std::sin(z.GetRadian()), cc = std::cos(z.GetRadian());
    m_vRight = GVector3d(sa * sb * sc + ca * cc, -ca * sb * sc + sa * cc, -sc * cb);
    m_vFront = GVector3d(sa * cb, -ca * cb, sb);
    m_vBottom = GVector3d(-ca * sc + sa * sb * cc, -sa * sc - ca * sb * cc, -cb * cc);
    if (IsTurnOverView()) m_vFront.Turn();
    if (IsTurnTopAndBottom()) m_vBottom.Turn();
}

void SView::SetViewType(int type) {
    m_nViewType = type;
    switch (type) {
    case 0: SetXYZ(SRadian(0.0), SRadian(-90.0), m_Z); break;
    case 1: SetXYZ(SRadian(0.0), SRadian(0.0), m_Z); break;
    case 2: SetXYZ(SRadian(45.0), SRadian(-45.0), m_Z); break;
    default: break;
    }
}

// ---- placement ------------------------------------------------------------------------------------------------------

void SView::SetView(SViewWindow* window) {
    if (window) m_pWnd = window;
}

void SView::SetCenter() {
    if (!m_pWnd) return;
    const HWND hwnd = m_pWnd->GetSafeHwnd();
    if (!hwnd || !IsWindow(hwnd)) return;
    CRect r;
    m_pWnd->GetClientRect(&r);
    m_rcClient = r;
    m_ptCenter = GPoint2d((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void SView::SetSize(double scale) {
    if (scale > 0.0001) m_dSize = scale;
}

void SView::SetVisible(double depth) {
    if (depth >= -0.0001) m_dVisible = depth;
}

// ---- flags --------------------------------------------------------------------------------------------------------------

void SView::SetTurnOverView(bool on) {
    if (IsTurnOverView() == on) return;
    SetFlag(kTurnOver, on);
    m_vFront.Turn();
}

void SView::SetTurnTopAndBottom(bool on) {
    if (IsTurnTopAndBottom() == on) return;
    SetFlag(kTopAndBottom, on);
    m_vBottom.Turn();
}

void SView::SetVisibleSymbol(int mode) {
    m_dwFlags &= ~kSymbolMask;
    if (mode >= 1 && mode <= 3) m_dwFlags |= static_cast<DWORD>(mode) << 4;
}

// ---- transforms -------------------------------------------------------------------------------------------------------------

GPoint2d SView::GetPoint2d(const GPoint3d& p) const {
    const GPoint3d d = p - m_ptO;
    return GPoint2d(m_ptCenter.x + (m_vRight * d) * m_dSize, m_ptCenter.y + (m_vBottom * d) * m_dSize);
}

GPoint3d SView::GetPoint3d(const GPoint2d& q) const {
    const double dx = q.x - m_ptCenter.x, dy = q.y - m_ptCenter.y;
    return GPoint3d((dy * m_vBottom.x + dx * m_vRight.x) / m_dSize + m_ptO.x,
                    (dy * m_vBottom.y + dx * m_vRight.y) / m_dSize + m_ptO.y,
                    (dy * m_vBottom.z + dx * m_vRight.z) / m_dSize + m_ptO.z);
}

void SView::GetPoints2d(CPoint* out, const GPoint3d* pts, int n) const {
    for (int i = 0; i < n; ++i) out[i] = GetPoint2d(pts[i]);
}

void SView::GetPoints2d(CPoint* out, const GPoint3d* pts, const int* index, int n) const {
    for (int i = 0; i < n; ++i) out[i] = GetPoint2d(pts[index[i]]);
}

void SView::GetPoints2d(CPoint* out, const GPoint2d* pts, int n) const {
    for (int i = 0; i < n; ++i) out[i] = GetPoint2d(GPoint3d(pts[i].x, pts[i].y, m_ptO.z));
}

void SView::GetViewRect(SRectangle& rect) const {
    const GPoint3d a = GetPoint3d(GPoint2d(m_rcClient.left, m_rcClient.top));
    const GPoint3d b = GetPoint3d(GPoint2d(m_rcClient.right, m_rcClient.bottom));
    rect = SRectangle(GPoint2d(a.x, a.y), GPoint2d(b.x, b.y), m_X);
    rect.NormalizeRect();
}

CRect SView::GetVisibleWorldRect() const {
    const CPoint a = GetPoint2d(GetPoint3d(GPoint2d(m_rcClient.left, m_rcClient.top)));
    const CPoint b = GetPoint2d(GetPoint3d(GPoint2d(m_rcClient.right, m_rcClient.bottom)));
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}
