#include "material/wall/leaningwall.h"

#include <vector>

#include "material/element/materials.h"
#include "material/kit/pickids.h"
#include "material/kit/stored.h"
#include "material/view/view.h"
#include "object/solid.h"
#include "platform/gfx/dc.h"

IMPLEMENT_SERIAL(SLeaningWall, SWall, VERSIONABLE_SCHEMA | 10)

namespace {

// The factory makes a leaning wall for the wall code with type 1.
struct LeaningWallClass {
    LeaningWallClass() { SMaterials::RegisterMadeClass(SWall::kCastInPlace, 1, RUNTIME_CLASS(SLeaningWall)); }
};
const LeaningWallClass s_class;

constexpr int kProfileIndex = static_cast<int>(SLeaningWall::kProfileHandle);
constexpr int kSideIndex = static_cast<int>(SLeaningWall::kSideHandle);
constexpr DWORD kProfileLine = kit::kLineHandle + SLeaningWall::kProfileHandle;

}  // namespace

SLeaningWall::SLeaningWall() {
    m_Section.SetLoop(false);
    m_Path.SetLoop(false);
}

SLeaningWall::~SLeaningWall() = default;

SMaterial& SLeaningWall::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* w = dynamic_cast<const SLeaningWall*>(&o)) {
        m_Section = w->m_Section;
        m_Path = w->m_Path;
        m_Height = w->m_Height;
    }
    return SWall::operator=(o);
}

// ---- record ----

void SLeaningWall::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<DWORD>(m_nBasePosition);
        m_Section.Serialize(ar, 0);
        m_Path.Serialize(ar, 0);
        m_Height.Serialize(ar, 0);
        ar << m_dExtraLeft << m_dExtraRight << static_cast<BYTE>(m_nBaseParts);
        return;
    }
    DWORD version = 0;
    ar >> version;
    DWORD basePosition = 1;
    if (version >= 12) ar >> basePosition;
    kit::StoredInRange(ar, basePosition, 0, kit::kLastEdgePosition);
    GFrame2d section;
    LFrame2d path;
    LHeight height;
    double left = m_dExtraLeft, right = m_dExtraRight;
    BYTE baseParts = kCastInPlace;
    if (version >= 14) {
        section.Serialize(ar, 0);
        path.Serialize(ar, 0);
    } else {
        section.SerializeOld(ar, version >= 11 ? 1 : 0);
        path.SerializeOld(ar, version >= 11 ? 1 : 0);
    }
    height.Serialize(ar, 0);
    if (version >= 13) ar >> left >> right;
    if (version >= 14) ar >> baseParts;
    m_nBasePosition = static_cast<int>(basePosition);
    m_Section = section;
    m_Path = path;
    m_Height = height;
    m_dExtraLeft = left;
    m_dExtraRight = right;
    m_nBaseParts = baseParts;
}

// ---- the profile in space ----

namespace {

struct ProfileFrame {
    GPoint2d origin;
    GVector2d normal;
};

ProfileFrame ProfileOf(const LFrame2d& path, const GBase& base) {
    ProfileFrame f;
    if (path.GetSize() == 0) return f;
    f.origin = path.GetPoint(0, base);
    if (path.GetSize() > 1) f.normal = path.GetLine(0, base).StartEdgePerpendicular(0);
    return f;
}

}  // namespace

GPoint3d SLeaningWall::ProfileToGlobal(const GPoint2d& q) const {
    const GBase base = GetBase();
    const ProfileFrame f = ProfileOf(m_Path, base);
    return GPoint3d(f.origin.x + f.normal.x * q.x, f.origin.y + f.normal.y * q.x, m_Height.ToGlobal(base) + q.y);
}

GPoint2d SLeaningWall::GlobalToProfile(const GPoint3d& p) const {
    const GBase base = GetBase();
    const ProfileFrame f = ProfileOf(m_Path, base);
    return GPoint2d((p.x - f.origin.x) * f.normal.x + (p.y - f.origin.y) * f.normal.y, p.z - m_Height.ToGlobal(base));
}

// ---- heights and arcs ----

double SLeaningWall::GetTopHeight() const {
    const double bottom = GetBottomHeight();
    const int n = m_Section.GetSize();
    return n == 0 ? bottom : bottom + m_Section.GetPoint(n - 1).y;
}

double SLeaningWall::GetRadius(DWORD id) const {
    const int index = IDtoIndex(id);
    if (index >= kSideIndex) return 0.0;
    if (index >= kProfileIndex) {
        const int j = index - kProfileIndex;
        return IsProfileArc(j) ? m_Section.GetRadius(j) : 0.0;
    }
    return IsPathArc(index) ? m_Path.GetRadius(index) : 0.0;
}

double SLeaningWall::GetRatio(DWORD id) const {
    const int index = IDtoIndex(id);
    if (index >= kSideIndex) return 0.0;
    if (index >= kProfileIndex) {
        const int j = index - kProfileIndex;
        return IsProfileArc(j) ? m_Section.GetRatio(j) : 0.0;
    }
    return IsPathArc(index) ? m_Path.GetRatio(index) : 0.0;
}

CRect SLeaningWall::GetTextRect(DWORD id, const SView& view) const {
    return view.GetTextRect(GPoint3d(), CString(GetText(id)));
}

// ---- handles ----

SArray<DWORD> SLeaningWall::GetIDs(int viewType, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds;
    const bool plan = viewType == 0 || viewType == 3;
    const bool elevation = viewType == 1 || viewType == 3;
    if (kind == kPoint || all) {
        if (plan) {
            kit::AddVertexIDs(ids, m_Path);
            kit::AddRangeIDs(ids, kSideHandle, 6);
        }
        if (elevation) kit::AddVertexIDs(ids, m_Section, kProfileHandle);
    }
    if (kind == kLine || all) {
        if (plan) kit::AddLineIDs(ids, m_Path.GetLineSize());
        if (elevation) kit::AddLineIDs(ids, m_Section.GetLineSize(), kProfileLine);
    }
    if (kind == kElement || all) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SLeaningWall::GetMenuIDs(DWORD id) const {
    const int index = IDtoIndex(id);
    if (!IsLineID(id)) return WallMenuIDs(id, false);
    if (index >= kProfileIndex) return WallMenuIDs(id, IsProfileArc(index - kProfileIndex));
    return WallMenuIDs(id, IsPathArc(index), true);
}

SArray<DWORD> SLeaningWall::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Path);
    return ids;
}

GPoint3d SLeaningWall::GetPoint(DWORD id) const {
    const int index = IDtoIndex(id);
    const GBase base = GetBase();
    const double z = m_Height.ToGlobal(base);
    if (index >= kSideIndex) {
        const GFrame2d g = m_Path.ToGlobal(base);
        return SidePointOf(g, index - kSideIndex, z);
    }
    if (index >= kProfileIndex) {
        const int i = index - kProfileIndex, v = i / 2;
        if (v >= m_Section.GetSize()) return GPoint3d();
        if (i % 2 == 0) return ProfileToGlobal(m_Section.GetPoint(v));
        return IsProfileArc(v) ? ProfileToGlobal(m_Section.GetPassPoint(v)) : GPoint3d();
    }
    const int v = index / 2;
    if (v >= m_Path.GetSize()) return GPoint3d();
    GPoint2d p;
    if (index % 2 == 0)
        p = m_Path.GetPoint(v, base);
    else if (IsPathArc(v))
        p = m_Path.GetPassPoint(v, base);
    else
        return GPoint3d();
    return GPoint3d(p.x, p.y, z);
}

GFrame3d SLeaningWall::GetLine(DWORD id) const {
    const int index = IDtoIndex(id);
    GFrame3d out;
    out.SetLoop(false);
    if (index >= kSideIndex) return out;
    if (index >= kProfileIndex) {
        const int j = index - kProfileIndex;
        if (j >= m_Section.GetLineSize()) return out;
        out.SetType(1);
        out.Add(ProfileToGlobal(m_Section.GetPoint(j)));
        out.Add(ProfileToGlobal(m_Section.GetPoint((j + 1) % m_Section.GetSize())));
        if (m_Section.IsCircle(j)) out.InsertCircle(0, ProfileToGlobal(m_Section.GetPassPoint(j)));
        return out;
    }
    if (index >= m_Path.GetLineSize()) return out;
    return m_Path.GetLine(index, GetBase());
}

int SLeaningWall::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int index = IDtoIndex(id);
    const int n = m_Path.GetSize(), k = index / 2;
    // Profile points and side handles have none.
    if (index >= kProfileIndex || k >= n) return static_cast<int>(points.GetSize());
    const GBase base = GetBase();
    if (index % 2 == 1) {
        if (IsPathArc(k)) {
            points.Add(m_Path.GetCenter(k, base));
            points.Add(m_Path.GetPoint(k, base));
            points.Add(m_Path.GetPoint((k + 1) % n, base));
        }
    } else {
        if (m_Path.IsLoop() || k >= 1) points.Add(m_Path.GetPoint((n - 1 + k) % n, base));
        if (k < m_Path.GetLineSize()) points.Add(m_Path.GetPoint((k + 1) % n, base));
    }
    return static_cast<int>(points.GetSize());
}

// ---- drawing ----

void SLeaningWall::Draw(CDC* dc, const SView& view, int mode) const {
    if (!dc) return;
    SWall::Draw(dc, view, mode);
    const int viewType = view.GetViewType();
    if (IsFocus() && !dc->IsPrinting() && (viewType == 0 || viewType == 1)) {
        CPen dotted(PS_DOT, 1, SView::GetTextColor());
        CPen* old = dc->SelectObject(&dotted);
        std::vector<POINT> dev;
        if (viewType == 0) {
            const GPoints2d pts = GetWallFrame().Transform();
            for (INT_PTR i = 0; i < pts.GetSize(); ++i)
                dev.push_back(CPoint(view.GetPoint2d(GPoint3d(pts[i].x, pts[i].y, 0.0))));
            if (m_Path.IsLoop() && pts.GetSize() > 1 && !(pts[pts.GetSize() - 1] == pts[0])) dev.push_back(dev.front());
        } else {
            const GPoints2d pts = m_Section.Transform();
            for (INT_PTR i = 0; i < pts.GetSize(); ++i) dev.push_back(CPoint(view.GetPoint2d(ProfileToGlobal(pts[i]))));
        }
        if (dev.size() >= 2) dc->Polyline(dev.data(), static_cast<int>(dev.size()));
        dc->SelectObject(old);
    }
    if (view.IsVisibleSymbol() == 0 || viewType != 0 || mode != 1) return;
    const int entering = m_pMaterials ? m_pMaterials->GetDefaultBaseParts() : 29;
    if (view.IsVisibleSymbol() != 2 && entering != 29 && entering != kCastInPlace) return;
    DrawWallNames(dc, view, GetWallFrame());
}
