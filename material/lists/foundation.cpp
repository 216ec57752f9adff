#include "material/lists/foundation.h"

#include <cmath>

IMPLEMENT_DYNAMIC(SFoundationShape, CObject)
IMPLEMENT_DYNAMIC(kivFoundationList, SFoundationShape)
IMPLEMENT_DYNAMIC(SFoundationList, CObject)
IMPLEMENT_DYNAMIC(SPileList, CObject)

namespace {
constexpr double kTol = 1e-4;
constexpr double kSqrt3 = 1.7320508075688774;
int Stored(int t) { return t == 6 ? SFoundationShape::kFree : t == 7 ? SFoundationShape::kStrip : t; }
}  // namespace

// ---- SFoundationShape -------------------------------------------------------------

SFoundationShape::SFoundationShape(int type) : m_nType(Stored(type)) { Setup(); }

SFoundationShape::SFoundationShape(const SFoundationShape& o) : CObject() { CopyShape(o); }

SFoundationShape& SFoundationShape::operator=(const SFoundationShape& o) {
    if (this != &o) CopyShape(o);
    return *this;
}

void SFoundationShape::CopyShape(const SFoundationShape& o) {
    m_nType = o.m_nType;
    std::copy(o.m_dValue, o.m_dValue + kValues, m_dValue);
    m_Rect = o.m_Rect;
    m_Shape = o.m_Shape;
}

SFoundationShape& SFoundationShape::operator+=(const GPoint2d& d) {
    m_Rect += d;
    m_Shape += d;
    Update();
    return *this;
}

int SFoundationShape::GetType() const { return m_nType == kFree ? 6 : m_nType == kStrip ? 7 : m_nType; }

CStringW SFoundationShape::GetTypeName(int code) {
    static const char16_t* const kNames[] = {u"A", u"B", u"C", u"D", u"E", u"F", u"Z", u"布"};
    code = code == kFree ? 6 : code == kStrip ? 7 : code;
    return code >= 0 && code <= 7 ? CStringW(kNames[code]) : CStringW();
}

bool SFoundationShape::IsEmpty() const {
    return m_Rect.left == 0.0 && m_Rect.top == 0.0 && m_Rect.right == 0.0 && m_Rect.bottom == 0.0;
}

bool SFoundationShape::IsTypeEnabled(int t) const {
    if (t < 0 || t > 7) return false;
    return m_nType == kStrip ? t == 7 : t <= 6;
}

bool SFoundationShape::IsValueEnabled(int i) const {
    const char* row = nullptr;
    switch (m_nType) {
        case 0: case 4: case 5: case kFree: row = "OOXXOOO"; break;
        case 1: case 3: row = "OOOXOOO"; break;
        case 2: row = "OOOOOOO"; break;
        case kStrip: row = "OXXXOOO"; break;
        default: return false;
    }
    return i >= 0 && i < kValues && row[i] == 'O';
}

void SFoundationShape::Setup() {
    m_nType = Stored(m_nType);
    Update();
    const double W = m_dValue[0], H = m_dValue[1], c = m_dValue[2], d = m_dValue[3];
    if (m_nType != 5) {
        const double cx = (m_Rect.left + m_Rect.right) / 2.0, cy = (m_Rect.top + m_Rect.bottom) / 2.0;
        m_Rect = SRect2d(cx - W / 2.0, cy - H / 2.0, cx + W / 2.0, cy + H / 2.0);
    }
    const double x1 = m_Rect.left, y1 = m_Rect.top, x2 = m_Rect.right, y2 = m_Rect.bottom;
    auto build = [this](std::initializer_list<GPoint2d> points) {
        m_Shape.RemoveAll();
        for (const GPoint2d& p : points) m_Shape.TFrame::Add(p);
    };
    switch (m_nType) {
        case 0: build({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}); break;
        case 1: build({{x1 + c, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1 + c}}); break;
        case 2: build({{x1 + c, y1}, {x2 - c, y1}, {x2, y1 + d}, {x2, y2}, {x1, y2}, {x1, y1 + d}}); break;
        case 3:
            build({{x1 + c, y1}, {x2 - c, y1}, {x2, y1 + c}, {x2, y2 - c}, {x2 - c, y2}, {x1 + c, y2}, {x1, y2 - c},
                   {x1, y1 + c}});
            break;
        case 4: build({{x2, y1}, {x2, y2}, {x1, y2}}); break;
        case 5: {
            const double a = H / kSqrt3, b = W * kSqrt3 / 6.0;
            build({{-a, -2 * b - H}, {a, -2 * b - H}, {W / 2 + 2 * a, b}, {W / 2 + a, b + H}, {-W / 2 - a, b + H},
                   {-W / 2 - 2 * a, b}});
            m_Shape.GetRect(m_Rect);
            break;
        }
        case kFree:
            if (m_Shape.GetSize() > 0) m_Shape.SetRect(m_Rect);
            break;
        case kStrip:
            m_Rect.top = m_Rect.bottom = 0.0;
            m_Shape.RemoveAll();
            break;
        default: break;
    }
}

bool SFoundationShape::SetValue(int i, double v) {
    if (v < 0.0 || i < 0 || i >= kValues) return false;
    if (m_nType > kStrip) {
        Setup();
        return true;
    }
    const double W = m_dValue[0], H = m_dValue[1], c = m_dValue[2], d = m_dValue[3];
    switch (m_nType) {
        case 1:
            if ((i == 0 || i == 1) && c > v) return false;
            if (i == 2 && (v > W || v > H)) return false;
            break;
        case 2:
            if (i == 0 && 2 * c > v) return false;
            if (i == 1 && d > v) return false;
            if (i == 2 && 2 * v > W) return false;
            if (i == 3 && v > H) return false;
            break;
        case 3:
            if ((i == 0 || i == 1) && 2 * c > v) return false;
            if (i == 2 && (2 * v > W || 2 * v > H)) return false;
            break;
        case kFree:
            if ((i == 0 || i == 1) && std::fabs(v) <= kTol) return false;
            break;
        default: break;
    }
    // Codes 8 to 27 hold no values; they report success as the others do.
    if (m_nType < 8 || m_nType >= kFree) m_dValue[i] = v;
    Setup();
    return true;
}

bool SFoundationShape::SetRect(const SRect2d& r) {
    const double w = std::fabs(r.Width()), h = std::fabs(r.Height()), c = m_dValue[2], d = m_dValue[3];
    switch (m_nType) {
        case 1: if (c > w || c > h) return false; break;
        case 2: if (2 * c > w || d > h) return false; break;
        case 3: if (2 * c > w || 2 * c > h) return false; break;
        case 5: return false;
        case kFree: if (w <= kTol || h <= kTol) return false; break;
        default: break;
    }
    m_Rect = r;
    if (m_Rect.left > m_Rect.right) std::swap(m_Rect.left, m_Rect.right);
    if (m_Rect.top > m_Rect.bottom) std::swap(m_Rect.top, m_Rect.bottom);
    m_dValue[0] = m_Rect.Width();
    m_dValue[1] = m_Rect.Height();
    Setup();
    return true;
}

bool SFoundationShape::SetShape(const GFrame2d& f) {
    m_Shape = f;
    m_Shape.GetRect(m_Rect);
    m_dValue[0] = m_Rect.Width();
    m_dValue[1] = m_Rect.Height();
    m_nType = kFree;
    Update();
    return true;
}

bool SFoundationShape::SetType(int t) {
    if (t == 6) {
        SRect2d box;
        m_Shape.GetRect(box);
        if (!(box.Width() > kTol && box.Height() > kTol)) return false;
        m_Rect = box;
        m_dValue[0] = box.Width();
        m_dValue[1] = box.Height();
    }
    m_nType = t;
    Setup();
    return true;
}

void SFoundationShape::SerializeValues(CArchive& ar, DWORD_PTR count) {
    // Seven slots; further stored values are read and dropped.
    for (DWORD_PTR i = 0; i < count; ++i) {
        double v = 0.0;
        ar >> v;
        if (i < kValues) m_dValue[i] = v;
    }
}

void SFoundationShape::Serialize(CArchive& ar, int /*version*/) {
    if (ar.IsStoring()) {
        ar << m_nType << m_Rect.left << m_Rect.top << m_Rect.right << m_Rect.bottom;
        m_Shape.Serialize(ar, 0);
        ar.WriteCount(kValues);
        for (double v : m_dValue) ar << v;
        return;
    }
    ar >> m_nType >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
    m_Shape.Serialize(ar, 0);
    const DWORD_PTR n = ar.ReadCount();
    kivlists::CheckCount(ar, n, 8);
    SerializeValues(ar, n);
}

// ---- kivFoundationList --------------------------------------------------------------

kivFoundationList::kivFoundationList(DWORD id, const CStringW& name, int type)
    : SFoundationShape(type), m_dwID(id), m_strName(name) {}

kivFoundationList::kivFoundationList(const kivFoundationList& o)
    : SFoundationShape(o), m_dwID(o.m_dwID), m_strName(o.m_strName) {}

kivFoundationList& kivFoundationList::operator=(const kivFoundationList& o) {
    if (this == &o) return *this;
    SFoundationShape::operator=(o);
    m_dwID = o.m_dwID;
    m_strName = o.m_strName;
    return *this;
}

bool kivFoundationList::CopyData(const kivFoundationList& src) {
    if (GetCategory() != src.GetCategory()) return false;
    CopyShape(src);
    Update();
    return true;
}

void kivFoundationList::Serialize(CArchive& ar, int version) {
    kivlists::SerializeIDName(ar, m_dwID, m_strName);
    SFoundationShape::Serialize(ar, version);
}

void kivFoundationList::SerializeOld(CArchive& ar) {
    DWORD version = 0;
    ar >> version >> m_dwID;
    kivlists::LoadText(ar, m_strName);
    ar >> m_nType >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
    m_Shape.SerializeOld(ar, version >= 11 ? 1 : 0);
    const int n = kivlists::LoadPlainCount(ar, 8);
    SerializeValues(ar, static_cast<DWORD_PTR>(n));
    m_dwFlag = 0;
}

// ---- SFoundationList ------------------------------------------------------------------

DWORD SFoundationList::Add(const CStringW& name, int type) {
    return AddRow(name, [type](DWORD id, const CStringW& n) { return new kivFoundationList(id, n, type); });
}

int SFoundationList::GetListIDs(SArray<DWORD>& ids, int mode) const {
    ids.RemoveAll();
    if (mode != 0 && mode != 1) return 0;
    for (int i = 0; i < GetSize(); ++i)
        if (GetData(i)->GetCategory() == mode) ids.Add(GetID(i));
    return static_cast<int>(ids.GetSize());
}

// ---- piles -------------------------------------------------------------------------------

bool kivPileList::operator==(const kivPileList& o) const {
    return m_strName == o.m_strName && std::fabs(m_dDiameter - o.m_dDiameter) <= kTol;
}

bool kivPileList::SetName(const CStringW& name) {
    const CStringW n = kivlists::KeptText(name);
    if (n != m_strName) {
        m_strName = n;
        m_dwFlag |= 2;
    }
    return true;
}

bool kivPileList::SetDiameter(double d) {
    if (d < -kTol || d > 5000.0) return false;
    if (std::fabs(d - m_dDiameter) <= kTol) return true;
    m_dDiameter = d;
    m_dwFlag |= 2;
    return true;
}

SPileList::SPileList() {
    SetSize(20);
    (*this)[0] = kivPileList(u"PC杭 300φ", 300.0);
    (*this)[1] = kivPileList(u"PC杭 400φ", 400.0);
    (*this)[2] = kivPileList(u"PC杭 500φ", 500.0);
}

bool SPileList::IsUpdate() const {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if ((*this)[i].m_dwFlag & 2) return true;
    return false;
}

void SPileList::ReleaseUpdate() {
    for (INT_PTR i = 0; i < GetSize(); ++i) (*this)[i].m_dwFlag = 0;
}

void SPileList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD(10) << DWORD(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            kivlists::StoreText(ar, (*this)[i].m_strName);
            ar << (*this)[i].m_dDiameter;
        }
        return;
    }
    DWORD version = 0;
    ar >> version;
    const int n = kivlists::LoadPlainCount(ar, 9);
    SetSize(n);
    for (int i = 0; i < n; ++i) {
        kivlists::LoadText(ar, (*this)[i].m_strName);
        ar >> (*this)[i].m_dDiameter;
    }
}
