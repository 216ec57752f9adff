#include "material/lists/girder.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(kivGirderData, CObject)
IMPLEMENT_DYNAMIC(kivGirderPCData, CObject)
IMPLEMENT_DYNAMIC(kivGirderName, CObject)
IMPLEMENT_DYNAMIC(kivGirderPCName, CObject)
IMPLEMENT_DYNAMIC(SGirderList, CObject)
IMPLEMENT_DYNAMIC(SGirderPCList, CObject)

namespace {
constexpr double kTol = 0.0001;
}

// ---- kivGirderData ----------------------------------------------------------------

kivGirderData::kivGirderData(const kivGirderData& o) : CObject() { *this = o; }

kivGirderData& kivGirderData::operator=(const kivGirderData& o) {
    m_nType = o.m_nType;
    std::copy(o.m_dWidth, o.m_dWidth + 3, m_dWidth);
    std::copy(o.m_dHeight, o.m_dHeight + 3, m_dHeight);
    m_dSlope = o.m_dSlope;
    return *this;
}

CStringW kivGirderData::GetTypeName(int kind) {
    static const char16_t* const kNames[] = {u"全断", u"両端", u"片端", u"片持", u"小梁", u"片持小梁"};
    return IsTypeEnabled(kind) ? CStringW(kNames[kind]) : CStringW();
}

int kivGirderData::GetValueSize(int kind) {
    static const int kPositions[] = {1, 2, 3, 2, 1, 2};
    return IsTypeEnabled(kind) ? kPositions[kind] : 0;
}

bool kivGirderData::SetType(int kind) {
    const int n = GetValueSize(m_nType), m = GetValueSize(kind);
    m_nType = kind;
    // A kind without positions (an unknown code) has nothing to copy from.
    for (int i = std::max(n, 1); i < m; ++i) {
        m_dWidth[i] = m_dWidth[i - 1];
        m_dHeight[i] = m_dHeight[i - 1];
    }
    Update();
    return true;
}

bool kivGirderData::SetWidth(int i, double w) {
    if (w <= kTol) return false;
    if (m_dWidth[i] != w) {
        m_dWidth[i] = w;
        Update();
    }
    return true;
}

bool kivGirderData::SetHeight(int i, double h) {
    if (h < kTol) return false;
    if (m_dHeight[i] != h) {
        m_dHeight[i] = h;
        Update();
    }
    return true;
}

bool kivGirderData::SetWidth(double w) {
    if (!(w > kTol)) return false;
    for (int i = 0; i < GetValueSize(); ++i) m_dWidth[i] = w;
    Update();
    return true;
}

bool kivGirderData::SetHeight(double h) {
    if (!(h > kTol)) return false;
    for (int i = 0; i < GetValueSize(); ++i) m_dHeight[i] = h;
    Update();
    return true;
}

bool kivGirderData::SetSlope(double s) {
    if (s < -kTol) return false;
    m_dSlope = s;
    Update();
    return true;
}

GFrame2d kivGirderData::GetShape(int i) const {
    const double w = m_dWidth[i], h = m_dHeight[i], s = m_dSlope;
    GFrame2d f;
    f.TFrame::Add(GPoint2d(-w / 2.0, 0.0));
    f.TFrame::Add(GPoint2d(w / 2.0, 0.0));
    f.TFrame::Add(GPoint2d(w / 2.0 - h * s, h));
    f.TFrame::Add(GPoint2d(-w / 2.0 - h * s, h));
    return f;
}

void kivGirderData::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        for (int i = 0; i < 3; ++i) ar << m_dWidth[i] << m_dHeight[i];
        ar << m_nType << m_dSlope;
    } else {
        for (int i = 0; i < 3; ++i) ar >> m_dWidth[i] >> m_dHeight[i];
        ar >> m_nType >> m_dSlope;
    }
}

void kivGirderData::SerializeOld(CArchive& ar) {
    DWORD version = 0;
    ar >> version;
    Serialize(ar, 0);
    m_dwFlag = 0;
}

// ---- kivGirderPCData ----------------------------------------------------------------

kivGirderPCData::kivGirderPCData(const kivGirderPCData& o) : CObject() { *this = o; }

kivGirderPCData& kivGirderPCData::operator=(const kivGirderPCData& o) {
    m_nType = o.m_nType;
    m_Rect = o.m_Rect;
    std::copy(o.m_dSize, o.m_dSize + 3, m_dSize);
    m_Shape = o.m_Shape;
    return *this;
}

bool kivGirderPCData::IsSizeUsable(int form, int i) {
    if (i < 0) return false;
    switch (form) {
        case 0:
        case 3: return i < 2;
        case 1:
        case 2: return i < 3;
        default: return false;
    }
}

int kivGirderPCData::LoadType(int code) {
    if (code == 7) return 3;
    if (code == 25) return 4;
    return code;
}

bool kivGirderPCData::BuildOutline(int form, const SRect2d& r, const double s[3]) {
    const double x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.bottom;
    const double W = r.Width(), H = r.Height();
    const double s0 = s[0], s1 = s[1], s2 = s[2];
    std::vector<GPoint2d> v;
    auto rect = [&] { return std::vector<GPoint2d>{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}; };
    auto formA = [&](double a, double b) {
        if (a != 0.0 && b != 0.0)
            v = {{x1, y1}, {x1 + a, y1}, {x1 + a, y1 + b}, {x2, y1 + b}, {x2, y2}, {x1, y2}};
        else
            v = rect();
    };
    auto sixB = [&] { v = {{x1, y1}, {x2 - s0, y1}, {x2 - s0, y1 + s1}, {x2, y1 + s1}, {x2, y2}, {x1, y2}}; };
    switch (form) {
        case 0:
            if (s0 < 0 || s0 >= W || s1 < 0 || s1 >= H) return false;
            formA(s0, s1);
            break;
        case 1:
            if (s0 < 0 || s0 >= W / 2 || s1 < 0 || s1 >= H || s2 < 0 || s2 >= H) return false;
            if (s0 == 0.0)
                v = rect();
            else if (s1 == s2)
                formA(s0, s1);
            else if (s2 == 0.0)
                sixB();
            else
                v = {{x1, y1}, {x1 + s0, y1}, {x1 + s0, y1 + s2}, {x2 - s0, y1 + s2},
                     {x2 - s0, y1 + s1}, {x2, y1 + s1}, {x2, y2}, {x1, y2}};
            break;
        case 2:
            if (s0 < 0 || s0 >= W / 2 || s1 < 0 || s1 >= H || s2 < 0 || s2 > y1) return false;
            if (s0 == 0.0)
                v = rect();
            else if (s2 == 0.0) {
                if (s1 != 0.0)
                    sixB();
                else
                    v = rect();
            } else
                v = {{x1, y1}, {x1 + s0, y1}, {x1 + s0, y1 - s2}, {x2 - s0, y1 - s2},
                     {x2 - s0, y1 + s1}, {x2, y1 + s1}, {x2, y2}, {x1, y2}};
            break;
        case 3:
            if (s0 <= 0 || s0 >= H / 2 || s1 <= 0 || s1 >= W) return false;
            v = {{x1, y1}, {x2, y1}, {x2, y1 + s0}, {s1 / 2, y1 + s0}, {s1 / 2, y2 - s0}, {x2, y2 - s0},
                 {x2, y2}, {x1, y2}, {x1, y2 - s0}, {-s1 / 2, y2 - s0}, {-s1 / 2, y1 + s0}, {x1, y1 + s0}};
            break;
        case kFree:
            m_Shape.SetRect(r);
            return true;
        default:
            return false;
    }
    m_Shape.RemoveAll();
    for (const GPoint2d& p : v) m_Shape.TFrame::Add(p);
    return true;
}

bool kivGirderPCData::Setup(int form, const SRect2d& r, double sizes[3]) {
    if (form < 0 || form > kFree || r.top < 0 || r.bottom < r.top || r.left > 0 || r.right < 0) return false;
    if (form == m_nType) {
        if (r == m_Rect && sizes[0] == m_dSize[0] && sizes[1] == m_dSize[1] && sizes[2] == m_dSize[2]) return true;
    } else {
        switch (form) {
            case 0: sizes[2] = 0.0; break;
            case 1: sizes[0] = std::min(sizes[0], r.Width() / 2); break;
            case 2:
                sizes[0] = std::min(sizes[0], r.Width() / 2);
                sizes[2] = std::min(sizes[2], r.top);
                break;
            case 3:
                sizes[0] = 14.0;
                sizes[1] = 9.0;
                break;
            default: break;
        }
    }
    if (std::fabs(r.Width()) <= kTol || std::fabs(r.Height()) <= kTol) {
        if (form == kFree) return false;
        m_Shape.RemoveAll();
    } else if (!BuildOutline(form, r, sizes)) {
        return false;
    }
    m_nType = form;
    m_Rect = r;
    if (sizes != m_dSize) std::copy(sizes, sizes + 3, m_dSize);
    Update();
    return true;
}

bool kivGirderPCData::Setup(int form, double width, double depth) { return Setup(form, width, depth, m_Rect.top); }

bool kivGirderPCData::Setup(int form, double width, double depth, double bottom) {
    const double cx = (m_Rect.left + m_Rect.right) / 2.0;
    const SRect2d r(cx - width / 2.0, bottom, cx + width / 2.0, bottom + depth);
    return Setup(form, r, m_dSize);
}

bool kivGirderPCData::SetType(int form) { return Setup(form, m_Rect, m_dSize); }
bool kivGirderPCData::SetRect(const SRect2d& r) { return Setup(m_nType, r, m_dSize); }
bool kivGirderPCData::SetBreadth(double w) { return Setup(m_nType, w, m_Rect.Height()); }
bool kivGirderPCData::SetDepth(double d) { return Setup(m_nType, m_Rect.Width(), d); }
bool kivGirderPCData::SetHeight(double bottom) { return Setup(m_nType, m_Rect.Width(), m_Rect.Height(), bottom); }

bool kivGirderPCData::SetSize(int i, double v) {
    if (i < 0 || i > 2) return false;
    double sizes[3] = {m_dSize[0], m_dSize[1], m_dSize[2]};
    sizes[i] = v;
    return Setup(m_nType, m_Rect, sizes);
}

bool kivGirderPCData::SetShape(const GFrame2d& shape) {
    const int n = shape.GetSize();
    if (!shape.IsLoop() || n == 0) return false;
    if (n == 1 && !shape.IsCircle(0)) return false;
    if (n == 2 && !shape.IsCircle(0) && !shape.IsCircle(1)) return false;
    m_nType = kFree;
    m_Shape = shape;
    shape.GetRect(m_Rect);
    Update();
    return true;
}

void kivGirderPCData::Serialize(CArchive& ar, int /*version*/) {
    m_Shape.Serialize(ar, 0);
    if (ar.IsStoring()) {
        ar << SaveType(m_nType) << m_Rect.left << m_Rect.top << m_Rect.right << m_Rect.bottom;
        ar << m_dSize[0] << m_dSize[1] << m_dSize[2];
    } else {
        int code = 0;
        ar >> code >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
        ar >> m_dSize[0] >> m_dSize[1] >> m_dSize[2];
        m_nType = LoadType(code);
    }
}

// ---- names and lists ------------------------------------------------------------------

void kivGirderName::SerializeOld(CArchive& ar) {
    DWORD version = 0;
    ar >> version;
    Serialize(ar, 0);
}

DWORD SGirderList::Add(const CStringW& name, int kind) {
    return AddName(name, [kind](kivGirderData& cell) { cell.m_nType = kind; });
}

void SGirderList::Serialize(CArchive& ar) { SerializeTable(ar, 11); }

DWORD SGirderPCList::Add(const CStringW& name) {
    return AddName(name, [](kivGirderPCData&) {});
}

CStringW SGirderPCList::GetTypeName(int form) {
    static const char16_t* const kNames[] = {u"A", u"B", u"C", u"H鋼", u"Z"};
    return form >= 0 && form <= 4 ? CStringW(kNames[form]) : CStringW();
}

void SGirderPCList::Serialize(CArchive& ar) { SerializeTable(ar, 10); }
