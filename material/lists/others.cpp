#include "material/lists/others.h"

#include <cmath>

#include "object/face.h"
#include "object/partstable.h"

IMPLEMENT_SERIAL(kivOthersList, CObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(kivOthersList1, kivOthersList, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(kivOthersList2, kivOthersList, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(kivOthersList3, kivOthersList, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_DYNAMIC(SOthersList, CObject)

namespace {
constexpr double kTol = 1e-4;

int Round(double v) {
    return static_cast<int>(v >= -1e-8 ? std::trunc(v + 0.50000001) : std::trunc(v - 0.49999999));
}

void SerializeValues(CArchive& ar, double (&values)[4]) {
    for (double& v : values) {
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }
}
}  // namespace

// ---- kivOthersList ------------------------------------------------------------------

kivOthersList& kivOthersList::operator=(const kivOthersList& o) {
    if (this != &o) {
        m_dwID = o.m_dwID;
        m_strName = o.m_strName;
        m_nType = o.m_nType;
        m_dwFlag = o.m_dwFlag;
    }
    return *this;
}

kivOthersList* kivOthersList::Make(DWORD id, const CStringW& name, int type) {
    switch (type & kGroupMask) {
        case 0: return new kivOthersList1(id, name, type);
        case kType2: return new kivOthersList2(id, name, type);
        case kType3: return new kivOthersList3(id, name, type);
        default: return nullptr;
    }
}

kivOthersList* kivOthersList::Clone() const {
    auto* copy = static_cast<kivOthersList*>(GetRuntimeClass()->CreateObject());
    *copy = *this;
    return copy;
}

CStringW kivOthersList::GetTypeName(int code) {
    if (code >= 0 && code < 0x100) return u"Type1";
    switch (code) {
        case 0x100: return u"パラペット";
        case 0x101: return u"スラブ段差";
        case 0x102: return u"防水アゴ";
        case 0x119: return u"Type2";
        case 0x200: return u"機械基礎";
        case 0x201: return u"踏台階段";
        case 0x219: return u"Type3";
        default: return CStringW();
    }
}

bool kivOthersList::CopyData(const kivOthersList& src) {
    if (Group() != src.Group()) return false;
    m_nType = src.m_nType;
    Update();
    return true;
}

void kivOthersList::SerializeBase(CArchive& ar) { kivlists::SerializeIDNameType(ar, m_dwID, m_strName, m_nType); }

void kivOthersList::Serialize(CArchive& ar, int /*version*/) { SerializeBase(ar); }
void kivOthersList::SerializeOld(CArchive& ar) { SerializeBase(ar); }

// ---- Type1 ----------------------------------------------------------------------------

kivOthersList& kivOthersList1::operator=(const kivOthersList& o) {
    kivOthersList::operator=(o);
    if (auto* p = dynamic_cast<const kivOthersList1*>(&o)) m_dValue = p->m_dValue;
    return *this;
}

bool kivOthersList1::SetType(int t) {
    if (!IsTypeEnabled(t)) return false;
    m_nType = t;
    Update();
    return true;
}

bool kivOthersList1::SetValue(int i, double v) {
    if (i != 0 || !(v > 0.0)) return false;
    m_dValue = v;
    Update();
    return true;
}

bool kivOthersList1::CopyData(const kivOthersList& src) {
    if (!kivOthersList::CopyData(src)) return false;
    if (auto* p = dynamic_cast<const kivOthersList1*>(&src)) m_dValue = p->m_dValue;
    return true;
}

void kivOthersList1::Serialize(CArchive& ar, int version) {
    SerializeBase(ar);
    (void)version;
    if (ar.IsStoring())
        ar << m_dValue;
    else
        ar >> m_dValue;
}

void kivOthersList1::SerializeOld(CArchive& ar) {
    SerializeBase(ar);
    DWORD version = 0;
    ar >> version;
    if (version < 11) m_nType = 0;
    ar >> m_dValue;
}

// ---- Type2 ----------------------------------------------------------------------------

kivOthersList2::kivOthersList2(DWORD id, const CStringW& name, int type) : kivOthersList(id, name, type) {
    for (const GPoint2d& p : {GPoint2d(-100, -100), GPoint2d(-100, 100), GPoint2d(100, 100), GPoint2d(100, -100)})
        m_Shape.TFrame::Add(p);
    m_Rect = SRect2d(-100, -100, 100, 100);
}

kivOthersList& kivOthersList2::operator=(const kivOthersList& o) {
    kivOthersList::operator=(o);
    if (auto* p = dynamic_cast<const kivOthersList2*>(&o)) {
        m_Shape = p->m_Shape;
        m_Rect = p->m_Rect;
        std::copy(p->m_dValue, p->m_dValue + 4, m_dValue);
    }
    return *this;
}

bool kivOthersList2::IsTypeEnabled(int t) const { return t == kParapet || t == kSlabStep || t == kLedge || t == kFree; }

bool kivOthersList2::IsValueEnabled(int i) const {
    switch (m_nType) {
        case kParapet: return i == 0 || (i >= 2 && i <= 6);
        case kSlabStep:
        case kLedge: return i == 0 || i == 2 || i == 3;
        case kFree: return i == 0 || i == 2;
        default: return false;
    }
}

double kivOthersList2::GetValue(int i) const {
    if (i == 0) return m_Rect.Width();
    if (i == 2) return m_Rect.Height();
    return i >= 3 && i <= 6 ? m_dValue[i - 3] : 0.0;
}

void kivOthersList2::Setup() {
    const double x1 = m_Rect.left, y1 = m_Rect.top, x2 = m_Rect.right, y2 = m_Rect.bottom, h = y2 - y1;
    const double a3 = m_dValue[0], a4 = m_dValue[1], a5 = m_dValue[2], a6 = m_dValue[3];
    std::vector<GPoint2d> v;
    switch (m_nType) {
        case kParapet:
            v.push_back({x1, y1});
            if (std::fabs(a6) > kTol) {
                v.push_back({x2, y1});
                v.push_back({x2, y1 + a6});
            }
            v.insert(v.end(), {{x2 + a3, y1 + a6 + a4 - a5}, {x2 + a3, y1 + a6 + a4}, {x2, y1 + a6 + a4}, {x2, y2}, {x1, y2}});
            break;
        case kSlabStep: v = {{x1, y1}, {x2 + h, y1}, {x2 + h, y1 + a3}, {x2, y2 + a3}, {x1, y2 + a3}}; break;
        case kLedge: v = {{x1, y1}, {x2, y2 - a3}, {x2, y2}, {x1, y2}}; break;
        case kFree:
            if (m_Shape.GetSize() > 0) m_Shape.SetRect(m_Rect);
            break;
        default: break;
    }
    if (!v.empty()) {
        m_Shape.RemoveAll();
        for (const GPoint2d& p : v) m_Shape.TFrame::Add(p);
    }
    Update();
}

bool kivOthersList2::SetType(int t) {
    if (!IsTypeEnabled(t)) return false;
    if (t == kFree) m_Shape.GetRect(m_Rect);
    m_nType = t;
    Setup();
    return true;
}

bool kivOthersList2::SetRect(const SRect2d& r) {
    if (!(r.left <= -kTol && r.right >= kTol && r.top <= r.bottom - kTol)) return false;
    m_Rect = r;
    Setup();
    return true;
}

bool kivOthersList2::SetShape(const GFrame2d& f) {
    m_nType = kFree;
    m_Shape = f;
    m_Shape.GetRect(m_Rect);
    Update();
    return true;
}

bool kivOthersList2::SetValue(int i, double v) {
    if (v < 0.0) return false;
    const double a4 = m_dValue[1], a6 = m_dValue[3], height = m_Rect.Height();
    auto width = [&] {
        m_Rect.left = -v / 2;
        m_Rect.right = v / 2;
    };
    switch (m_nType) {
        case kParapet:
            if (i == 0) width();
            else if (i == 2) {
                if (v < a6 + a4 - kTol) return false;
                m_Rect.top = -v;
                m_Rect.bottom = 0;
            } else if (i == 3) m_dValue[0] = v;
            else if (i == 4) {
                if (!(v < height - a6 - kTol)) return false;
                m_dValue[1] = v;
            } else if (i == 5) {
                if (!(v < a4 + kTol)) return false;
                m_dValue[2] = v;
            } else if (i == 6) {
                if (!(v <= height - a4 + kTol)) return false;
                m_dValue[3] = v;
            } else return false;
            break;
        case kSlabStep:
        case kLedge:
            if (i == 0) width();
            else if (i == 2) {
                m_Rect.top = 0;
                m_Rect.bottom = v;
            } else if (i == 3) m_dValue[0] = v;
            else return false;
            break;
        case kFree: {
            const GPoint2d c = m_Rect.CenterPoint();
            if (i == 0) {
                m_Rect.left = c.x - v / 2;
                m_Rect.right = c.x + v / 2;
            } else if (i == 2) {
                m_Rect.top = c.y - v / 2;
                m_Rect.bottom = c.y + v / 2;
            } else return false;
            break;
        }
        default: return false;
    }
    Setup();
    return true;
}

bool kivOthersList2::CopyData(const kivOthersList& src) {
    if (!kivOthersList::CopyData(src)) return false;
    if (auto* p = dynamic_cast<const kivOthersList2*>(&src)) {
        m_Shape = p->m_Shape;
        m_Rect = p->m_Rect;
        std::copy(p->m_dValue, p->m_dValue + 4, m_dValue);
    }
    return true;
}

void kivOthersList2::SerializeBody(CArchive& ar) {
    m_Shape.Serialize(ar, 0);
    if (ar.IsStoring())
        ar << m_Rect.left << m_Rect.top << m_Rect.right << m_Rect.bottom;
    else
        ar >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
    SerializeValues(ar, m_dValue);
}

void kivOthersList2::Serialize(CArchive& ar, int /*version*/) {
    SerializeBase(ar);
    SerializeBody(ar);
}

void kivOthersList2::SerializeOld(CArchive& ar) {
    SerializeBase(ar);
    DWORD version = 0;
    ar >> version;
    m_Shape.SerializeOld(ar, version >= 11 ? 1 : 0);
    ar >> m_Rect.left >> m_Rect.top >> m_Rect.right >> m_Rect.bottom;
    std::fill(m_dValue, m_dValue + 4, 0.0);
    if (version < 12) {
        m_nType = kFree;
        return;
    }
    ar >> m_dValue[0] >> m_dValue[1] >> m_dValue[2];
    if (version >= 13) ar >> m_dValue[3];
}

void kivOthersList2::OnSaveTemplate(CArchive& ar) {
    ar << DWORD(11) << m_nType;
    SerializeBody(ar);
}

void kivOthersList2::OnLoadTemplate(CArchive& ar) {
    DWORD version = 0;
    ar >> version >> m_nType;
    SerializeBody(ar);
    Update();
}

// ---- Type3 ----------------------------------------------------------------------------

kivOthersList3::kivOthersList3() {
    m_Object.m_baseParts = 18;
    m_Object.m_parts = static_cast<BYTE>(SPartsList::BasePartsToParts(18));
}

kivOthersList3::kivOthersList3(DWORD id, const CStringW& name, int type) : kivOthersList3() {
    m_dwID = id;
    m_strName = name;
    m_nType = type;
}

kivOthersList& kivOthersList3::operator=(const kivOthersList& o) {
    kivOthersList::operator=(o);
    if (auto* p = dynamic_cast<const kivOthersList3*>(&o)) {
        m_Object = p->m_Object;
        m_Box = p->m_Box;
        std::copy(p->m_dValue, p->m_dValue + 4, m_dValue);
    }
    return *this;
}

bool kivOthersList3::IsValueEnabled(int i) const {
    switch (m_nType) {
        case kMachine: return i >= 0 && i <= 6;
        case kStepStair: return i >= 0 && i <= 4;
        case kFree: return i >= 0 && i <= 2;
        default: return false;
    }
}

double kivOthersList3::GetValue(int i) const {
    if (!IsValueEnabled(i)) return 0.0;
    switch (i) {
        case 0: return m_Box.x2 - m_Box.x1;
        case 1: return m_Box.y2 - m_Box.y1;
        case 2: return m_Box.z2 - m_Box.z1;
        default: return m_dValue[i - 3];
    }
}

bool kivOthersList3::SetType(int t) {
    if (m_nType == kFree && (std::fabs(m_Box.x2 - m_Box.x1) <= kTol || std::fabs(m_Box.y2 - m_Box.y1) <= kTol ||
                             std::fabs(m_Box.z2 - m_Box.z1) <= kTol))
        return false;
    if (t != m_nType) std::fill(m_dValue, m_dValue + 4, 0.0);
    m_nType = t;
    // A step stair needs at least one step.
    if (t == kStepStair && m_dValue[1] < 1.0) m_dValue[1] = 1.0;
    Setup();
    return true;
}

bool kivOthersList3::SetRect(const SRect2d& r) {
    if (!(r.left <= -kTol && r.right >= kTol && r.top <= -kTol && r.bottom >= kTol)) return false;
    if (m_nType == kFree && (std::fabs(r.Width()) <= kTol || std::fabs(r.Height()) <= kTol)) return false;
    m_Box.x1 = r.left;
    m_Box.x2 = r.right;
    m_Box.y1 = r.top;
    m_Box.y2 = r.bottom;
    Setup();
    return true;
}

bool kivOthersList3::SetRect(const SRect3d& b) {
    if (!(b.x1 <= -kTol && b.x2 >= kTol && b.y1 <= -kTol && b.y2 >= kTol && b.z2 - b.z1 >= kTol)) return false;
    if (m_nType == kFree &&
        (std::fabs(b.x2 - b.x1) <= kTol || std::fabs(b.y2 - b.y1) <= kTol || std::fabs(b.z2 - b.z1) <= kTol))
        return false;
    m_Box = b;
    Setup();
    return true;
}

bool kivOthersList3::SetObject(const SObject& s) {
    m_Object = s;
    m_Object.Setup();
    m_Box = m_Object.m_bounds;
    Update();
    return true;
}

bool kivOthersList3::SetValue(int i, double v) {
    if (v < 0.0 || i < 0 || i > 6) return false;
    const double W = m_Box.x2 - m_Box.x1, H = m_Box.y2 - m_Box.y1, D = m_Box.z2 - m_Box.z1;
    const double c = m_dValue[0], n = m_dValue[1];
    const bool machine = m_nType == kMachine, stair = m_nType == kStepStair, free = m_nType == kFree;
    switch (i) {
        case 0:
        case 1: {
            if (machine && 2 * c > v) return false;
            if (i == 1 && stair && n * c > v) return false;
            if (free && std::fabs(v) <= kTol) return false;
            double& lo = i == 0 ? m_Box.x1 : m_Box.y1;
            double& hi = i == 0 ? m_Box.x2 : m_Box.y2;
            const double mid = (lo + hi) / 2;
            lo = mid - v / 2;
            hi = mid + v / 2;
            break;
        }
        case 2:
            if (machine && v < m_dValue[3] + m_dValue[1]) return false;
            if (free && std::fabs(v) <= kTol) return false;
            m_Box.z1 = 0;
            m_Box.z2 = v;
            break;
        case 3:
            if (machine && (v > W / 2 || v > H / 2)) return false;
            if (stair && n > 0 && v > H / n) return false;
            m_dValue[0] = v;
            break;
        case 4:
            if (machine && (v < m_dValue[2] || v > D - m_dValue[3])) return false;
            if (stair && Round(v) < 1) return false;
            m_dValue[1] = v;
            break;
        case 5:
            if (stair || (machine && v > m_dValue[1])) return false;
            m_dValue[2] = v;
            break;
        case 6:
            if (stair || (machine && v > D - m_dValue[1])) return false;
            m_dValue[3] = v;
            break;
    }
    Setup();
    return true;
}

void kivOthersList3::BuildMachine() {
    const double x1 = m_Box.x1, y1 = m_Box.y1, x2 = m_Box.x2, y2 = m_Box.y2, z1 = m_Box.z1, z2 = m_Box.z2;
    const double c = m_dValue[0], a4 = m_dValue[1], a5 = m_dValue[2], a6 = m_dValue[3];
    const GPoint2d P[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    const GPoint2d Q[4] = {{x1 + c, y1 + c}, {x2 - c, y1 + c}, {x2 - c, y2 - c}, {x1 + c, y2 - c}};
    struct RingSpec {
        const GPoint2d* corners;
        double z;
    } rings[6] = {{Q, z2}, {Q, z2 - a6}, {P, z2 - a6 - a4 + a5}, {P, z2 - a6 - a4}, {Q, z2 - a6 - a4}, {Q, z1}};
    auto at = [&](int r, int k) { return GPoint3d(rings[r].corners[k % 4].x, rings[r].corners[k % 4].y, rings[r].z); };
    const SFaceData data[5] = {SFaceData(kFaceSide, true), SFaceData(kFaceLid, a6 >= 100.0), SFaceData(kFaceSide, true),
                               SFaceData(1, true), SFaceData(kFaceSide, true)};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 4; ++k) {
            GPoints3d face;
            face.Add(at(r, k));
            face.Add(at(r, k + 1));
            face.Add(at(r + 1, k + 1));
            face.Add(at(r + 1, k));
            m_Object.AddFace(face, data[r]);
        }
    GPoints3d top, bottom;
    for (int k = 0; k < 4; ++k) {
        top.Add(at(0, k));
        bottom.Add(at(5, k));
    }
    m_Object.AddFace(top, SFaceData(kFaceLid, false));
    m_Object.AddFace(bottom, SFaceData(1, true));
}

void kivOthersList3::BuildStepStair() {
    const int n = Round(m_dValue[1]);
    if (n < 1) return;
    const double x1 = m_Box.x1, y1 = m_Box.y1, x2 = m_Box.x2, y2 = m_Box.y2, z1 = m_Box.z1, z2 = m_Box.z2;
    const double dy = (y2 - y1) / n, dz = (z2 - z1) / n, c = m_dValue[0];
    std::vector<GPoint2d> profile;  // (y, z)
    for (int i = 0; i < n; ++i) {
        profile.push_back({y1 + i * dy + c, z1 + i * dz});
        profile.push_back({y1 + i * dy, z1 + (i + 1) * dz});
    }
    profile.push_back({y2, z2});
    profile.push_back({y2, z1});
    const int m = static_cast<int>(profile.size());
    for (int k = 0; k < m; ++k) {
        const GPoint2d& a = profile[k];
        const GPoint2d& b = profile[(k + 1) % m];
        int type = kFaceSide;
        bool calculate = true;
        if (k < 2 * n)
            type = k % 2 == 0 ? 4 : 3;
        else if (k == 2 * n + 1) {
            type = 1;
            calculate = false;
        }
        GPoints3d face;
        face.Add(GPoint3d(x1, a.x, a.y));
        face.Add(GPoint3d(x2, a.x, a.y));
        face.Add(GPoint3d(x2, b.x, b.y));
        face.Add(GPoint3d(x1, b.x, b.y));
        m_Object.AddFace(face, SFaceData(type, calculate));
    }
    for (double x : {x1, x2}) {
        GPoints3d end;
        for (const GPoint2d& p : profile) end.Add(GPoint3d(x, p.x, p.y));
        m_Object.AddFace(end, SFaceData(kFaceSide, true));
    }
}

void kivOthersList3::FitFree() {
    const SRect3d old = m_Object.m_bounds;
    auto map = [](double v, double lo, double hi, double nlo, double nhi) {
        return hi - lo != 0.0 ? nlo + (v - lo) * (nhi - nlo) / (hi - lo) : nlo;
    };
    for (INT_PTR i = 0; i < m_Object.m_points.GetSize(); ++i) {
        GPoint3d& p = m_Object.m_points[i];
        p.x = map(p.x, old.x1, old.x2, m_Box.x1, m_Box.x2);
        p.y = map(p.y, old.y1, old.y2, m_Box.y1, m_Box.y2);
        p.z = map(p.z, old.z1, old.z2, m_Box.z1, m_Box.z2);
    }
    m_Object.m_bounds = m_Box;
}

void kivOthersList3::Setup() {
    Update();
    if (m_nType == kFree) {
        FitFree();
        return;
    }
    if (m_nType != kMachine && m_nType != kStepStair) return;
    m_Object.RemoveAll();
    if (m_nType == kMachine)
        BuildMachine();
    else
        BuildStepStair();
    m_Object.Setup();
    m_Object.AdvancedSetup();
}

bool kivOthersList3::CopyData(const kivOthersList& src) {
    if (!kivOthersList::CopyData(src)) return false;
    if (auto* p = dynamic_cast<const kivOthersList3*>(&src)) {
        m_Object = p->m_Object;
        m_Box = p->m_Box;
        std::copy(p->m_dValue, p->m_dValue + 4, m_dValue);
    }
    return true;
}

void kivOthersList3::SerializeBody(CArchive& ar) {
    m_Object.Serialize(ar, 0);
    if (ar.IsStoring())
        ar << m_Box.x1 << m_Box.y1 << m_Box.z1 << m_Box.x2 << m_Box.y2 << m_Box.z2;
    else
        ar >> m_Box.x1 >> m_Box.y1 >> m_Box.z1 >> m_Box.x2 >> m_Box.y2 >> m_Box.z2;
    SerializeValues(ar, m_dValue);
}

void kivOthersList3::Serialize(CArchive& ar, int /*version*/) {
    SerializeBase(ar);
    SerializeBody(ar);
}

void kivOthersList3::SerializeOld(CArchive& ar) {
    SerializeBase(ar);
    m_Object.SerializeOld(ar);
    DWORD version = 0;
    ar >> version;
    if (version < 11) m_nType = m_nType == 2 ? kMachine : m_nType == 3 ? kStepStair : m_nType == 29 ? kFree : m_nType;
    ar >> m_Box.x1 >> m_Box.y1 >> m_Box.z1 >> m_Box.x2 >> m_Box.y2 >> m_Box.z2;
    const int n = kivlists::LoadPlainCount(ar, 8);
    std::fill(m_dValue, m_dValue + 4, 0.0);
    for (int i = 0; i < n; ++i) {  // four slots; further values are read and dropped
        double v = 0.0;
        ar >> v;
        if (i < 4) m_dValue[i] = v;
    }
    if (version < 12 && m_nType == kMachine) {
        const double old3 = m_dValue[0], old4 = m_dValue[1], old5 = m_dValue[2];
        m_dValue[0] = old5;
        m_dValue[1] = old3;
        m_dValue[2] = old4;
    }
}

void kivOthersList3::OnSaveTemplate(CArchive& ar) {
    ar << DWORD(11) << m_nType;
    SerializeBody(ar);
}

void kivOthersList3::OnLoadTemplate(CArchive& ar) {
    DWORD version = 0;
    ar >> version >> m_nType;
    SerializeBody(ar);
    Update();
}

// ---- SOthersList ------------------------------------------------------------------------

DWORD SOthersList::Add(const CStringW& name, int type) {
    const int group = type & kivOthersList::kGroupMask;
    if (group != 0 && group != kivOthersList::kType2 && group != kivOthersList::kType3) return kNoListID;
    return AddRow(name, [type](DWORD id, const CStringW& n) { return kivOthersList::Make(id, n, type); });
}

int SOthersList::GetListIDs(SArray<DWORD>& ids, int mask) const {
    ids.RemoveAll();
    for (int i = 0; i < GetSize(); ++i)
        if (GetData(i)->Group() & mask) ids.Add(GetID(i));
    return static_cast<int>(ids.GetSize());
}

void SOthersList::SetDefaultSettings() {
    DeleteRows();
    for (int d = 50; d <= 300; d += 50) {
        CStringW name;
        name.Format(u"スラブ段差%d", d);
        const DWORD id = Add(name, kivOthersList2::kSlabStep);
        auto* row = static_cast<kivOthersList2*>(GetData(id));
        row->m_Rect = SRect2d(-75, 0, 75, d);
        row->m_dValue[0] = 150.0;
        row->Setup();
    }
    const DWORD id = Add(u"防水アゴ", kivOthersList2::kLedge);
    auto* ledge = static_cast<kivOthersList2*>(GetData(id));
    ledge->m_Rect = SRect2d(-50, 0, 50, 150);
    ledge->m_dValue[0] = 120.0;
    ledge->Setup();
}

void SOthersList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD(11) << m_dwNextID;
        ar.WriteCount(static_cast<DWORD_PTR>(GetSize()));
        for (int i = 0; i < GetSize(); ++i) {
            kivOthersList* row = GetData(i);
            ar.WriteClass(row->GetRuntimeClass());
            ar.MapObject(row);
            row->Serialize(ar, 11);
        }
        return;
    }
    DeleteRows();
    m_bUpdate = false;
    DWORD version = 0;
    ar >> version >> m_dwNextID;
    const int n = version < 11 ? kivlists::LoadPlainCount(ar, kivOthersList::kMinStoredBytes)
                               : kivlists::LoadCount(ar, kivOthersList::kMinStoredBytes);
    for (int i = 0; i < n; ++i) {
        const CRuntimeClass* cls = ar.ReadClass(RUNTIME_CLASS(kivOthersList));
        CObject* object = cls ? cls->CreateObject() : nullptr;
        if (!object) ar.ThrowArchive(CArchiveException::badClass);
        auto* row = static_cast<kivOthersList*>(object);
        Base::Add(row);
        ar.MapObject(row);
        if (version < 11)
            row->SerializeOld(ar);
        else
            row->Serialize(ar, static_cast<int>(version));
        row->m_dwFlag = 0;
    }
}
