#include "material/lists/column.h"

#include <cmath>

IMPLEMENT_DYNAMIC(SColumnShape, CObject)
IMPLEMENT_DYNAMIC(kivColumnData, SColumnShape)
IMPLEMENT_DYNAMIC(kivColumnName, CObject)
IMPLEMENT_DYNAMIC(SColumnList, CObject)

namespace {
constexpr double kTol = 0.0001;
bool Tiny(double v) { return std::fabs(v) <= kTol; }
}  // namespace

// ---- SColumnShape -----------------------------------------------------------------

SColumnShape& SColumnShape::operator=(const SColumnShape& o) {
    m_nType = o.m_nType;
    m_Rect = o.m_Rect;
    m_Shape = o.m_Shape;
    Update();
    return *this;
}

SColumnShape& SColumnShape::operator+=(const GPoint2d& d) {
    m_Rect += d;
    m_Shape += d;
    Update();
    return *this;
}

CStringW SColumnShape::GetTypeName(int code) {
    switch (code) {
        case 0: return u"A";
        case 1: return u"B";
        case 2: return u"C";
        case 3: return u"D";
        case 4: return u"E";
        case 5:
        case kFree: return u"Z";
        default: return CStringW();
    }
}

bool SColumnShape::IsEmpty() const {
    return m_Rect.left == 0.0 && m_Rect.top == 0.0 && m_Rect.right == 0.0 && m_Rect.bottom == 0.0;
}

void SColumnShape::Setup() {
    if (m_nType == 5) m_nType = kFree;
    const double b = Breadth(), d = Depth();
    if (Tiny(b) || Tiny(d)) {
        m_Shape.RemoveAll();
        return;
    }
    Update();
    const double x1 = m_Rect.left, y1 = m_Rect.top, x2 = m_Rect.right, y2 = m_Rect.bottom;
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    auto build = [this](std::initializer_list<GPoint2d> points) {
        m_Shape.RemoveAll();
        for (const GPoint2d& p : points) m_Shape.TFrame::Add(p);
    };
    switch (m_nType) {
        case 0:
            build({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
            break;
        case 1:
            build({{cx, y1}, {cx, y2}});
            m_Shape.InsertCircle(0, GPoint2d(x1, cy), 1.0);
            m_Shape.InsertCircle(1, GPoint2d(x2, cy), 1.0);
            m_Shape.SetRatio(0, b / d);
            m_Shape.SetRatio(1, b / d);
            break;
        case 2:
            if (d > b) {
                const double r = b / 2.0;
                build({{x1, y1 + r}, {x2, y1 + r}, {x2, y2 - r}, {x1, y2 - r}});
                m_Shape.InsertCircle(0, GPoint2d(cx, y1), 1.0);
                m_Shape.InsertCircle(2, GPoint2d(cx, y2), 1.0);
            } else {
                const double r = d / 2.0;
                build({{x1 + r, y1}, {x2 - r, y1}, {x2 - r, y2}, {x1 + r, y2}});
                m_Shape.InsertCircle(1, GPoint2d(x2, cy), 1.0);
                m_Shape.InsertCircle(3, GPoint2d(x1, cy), 1.0);
            }
            break;
        case 3: {
            const double r = b / 2.0;
            build({{x1, y1 + r}, {x2, y1 + r}, {x2, y2}, {x1, y2}});
            m_Shape.InsertCircle(0, GPoint2d(cx, y1), 1.0);
            break;
        }
        case 4: {
            const double r = b / 2.0;
            build({{x1, y1 + r}, {cx, y1}, {x2, y1 + r}, {x2, y2}, {x1, y2}});
            break;
        }
        case kFree:
            if (m_Shape.GetSize() > 0) m_Shape.SetRect(m_Rect);
            break;
        default:
            break;
    }
}

bool SColumnShape::SetType(int code) {
    const double b = Breadth(), d = Depth();
    if ((code == 3 || code == 4) && b > 2.0 * d) return false;
    if (code == 5 && (Tiny(b) || Tiny(d))) return false;
    m_nType = code;
    Setup();
    Update();
    return true;
}

bool SColumnShape::SetRect(const SRect2d& r) {
    const double w = r.Width(), h = r.Height();
    if (w < -kTol || h < -kTol) return false;
    if ((m_nType == 3 || m_nType == 4) && w > 2.0 * h) return false;
    if (m_nType == kFree && (Tiny(w) || Tiny(h))) return false;
    m_Rect = r;
    Setup();
    Update();
    return true;
}

bool SColumnShape::SetSize(double b, double d) {
    if (b < 0.0 || d < 0.0) return false;
    if ((m_nType == 3 || m_nType == 4) && b > 2.0 * d) return false;
    if (m_nType == kFree && (Tiny(b) || Tiny(d))) return false;
    const double cx = (m_Rect.left + m_Rect.right) / 2.0;
    SRect2d r;
    r.left = cx - b / 2.0;
    r.right = cx + b / 2.0;
    if (m_nType == 3 || m_nType == 4) {
        // The middle of the straight part stays where it is.
        const double r0 = Breadth() / 2.0;
        const double ym = (m_Rect.top + r0 + m_Rect.bottom) / 2.0;
        r.bottom = ym + (d - b / 2.0) / 2.0;
        r.top = ym - (d - b / 2.0) / 2.0 - b / 2.0;
    } else {
        const double cy = (m_Rect.top + m_Rect.bottom) / 2.0;
        r.top = cy - d / 2.0;
        r.bottom = cy + d / 2.0;
    }
    m_Rect = r;
    Setup();
    Update();
    return true;
}

bool SColumnShape::SetShape(const GFrame2d& shape) {
    m_Shape = shape;
    m_Shape.GetRect(m_Rect);
    m_nType = kFree;
    Update();
    return true;
}

void SColumnShape::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        ar << m_nType << m_Rect.left << m_Rect.top << m_Rect.right << m_Rect.bottom;
    } else {
        ar >> m_nType >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
    }
    m_Shape.Serialize(ar, 0);
}

// ---- kivColumnData ----------------------------------------------------------------

kivColumnData::kivColumnData() {
    SetType(0);
    SetRect(m_Rect);
}

void kivColumnData::SerializeOld(CArchive& ar) {
    DWORD version = 0;
    ar >> version >> m_nType >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
    m_Shape.SerializeOld(ar, version >= 11 ? 1 : 0);
    m_dwFlag = 0;
}

// ---- names ----------------------------------------------------------------------------

void kivColumnName::SerializeOld(CArchive& ar) { kivlists::LoadText(ar, m_strName); }

// ---- SColumnList ------------------------------------------------------------------------

DWORD SColumnList::Add(const CStringW& name, int type) {
    return AddName(kivlists::KeptName(name), [type](kivColumnData& cell) { cell.SetTypeCode(type); });
}

void SColumnList::Serialize(CArchive& ar) { SerializeTable(ar, 11); }
