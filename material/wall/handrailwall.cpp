#include "material/wall/handrailwall.h"

#include <algorithm>

#include "material/element/materials.h"
#include "material/kit/axisedit.h"
#include "material/kit/axispoints.h"
#include "material/kit/pickids.h"
#include "material/kit/stored.h"
#include "object/solid.h"

IMPLEMENT_SERIAL(SHandrailWall, SWall, VERSIONABLE_SCHEMA | 10)

namespace {

// The factory makes a handrail wall for the wall code with type 2.
struct HandrailWallClass {
    HandrailWallClass() { SMaterials::RegisterMadeClass(SWall::kCastInPlace, 2, RUNTIME_CLASS(SHandrailWall)); }
};
const HandrailWallClass s_class;

constexpr int kSideIndex = static_cast<int>(SHandrailWall::kSideHandle);

}  // namespace

SHandrailWall::SHandrailWall() {
    m_Frame.SetType(kCircleSpiral);
    m_Frame.SetLoop(false);
}

SHandrailWall::~SHandrailWall() = default;

SMaterial& SHandrailWall::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* w = dynamic_cast<const SHandrailWall*>(&o)) {
        m_Frame = w->m_Frame;
        m_Heights = w->m_Heights;
        m_dDropHeight = w->m_dDropHeight;
    }
    return SWall::operator=(o);
}

double SHandrailWall::HeightAt(int i) const {
    const int hs = static_cast<int>(m_Heights.GetSize());
    if (hs == 0) return kDefaultHeight;
    return m_Heights[std::clamp(i, 0, hs - 1)];
}

void SHandrailWall::SetExtendEdge(bool on) {
    if (IsExtendEdge() == on) return;
    m_dwFlag = on ? (m_dwFlag | kExtendEdge) : (m_dwFlag & ~kExtendEdge);
    SetUpdate(true);
}

// ---- record ----

void SHandrailWall::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nBasePosition);
        m_Frame.Serialize(ar, 0);
        ar << m_dDropHeight;
        ar.WriteCount(static_cast<DWORD_PTR>(m_Heights.GetSize()));
        for (INT_PTR i = 0; i < m_Heights.GetSize(); ++i) ar << m_Heights[i];
        ar << m_dExtraLeft << m_dExtraRight << static_cast<BYTE>(m_nBaseParts);
        return;
    }
    DWORD version = 0;
    ar >> version;
    int32_t basePosition = 1;
    if (version >= 12) ar >> basePosition;
    kit::StoredInRange(ar, basePosition, 0, kit::kLastEdgePosition);
    if (version >= 14)
        m_Frame.Serialize(ar, 0);
    else
        m_Frame.SerializeOld(ar, version >= 11 ? 1 : 0);
    double drop = 0.0;
    ar >> drop;
    DWORD_PTR count = 0;
    if (version >= 14) {
        count = ar.ReadCount();
    } else {
        int32_t n = 0;
        ar >> n;
        if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        count = static_cast<DWORD_PTR>(n);
    }
    // Every height takes eight bytes: a count beyond what is left is damage.
    ar.CheckCount(count, sizeof(double));
    SArray<double> heights;
    heights.SetSize(static_cast<INT_PTR>(count));
    for (DWORD_PTR i = 0; i < count; ++i) ar >> heights[static_cast<INT_PTR>(i)];
    double left = m_dExtraLeft, right = m_dExtraRight;
    BYTE baseParts = kCastInPlace;
    if (version >= 13) ar >> left >> right;
    if (version >= 14) ar >> baseParts;
    m_nBasePosition = basePosition;
    m_dDropHeight = drop;
    m_Heights = heights;
    m_dExtraLeft = left;
    m_dExtraRight = right;
    m_nBaseParts = baseParts;
    if (m_Heights.GetSize() == 0) m_Heights.Add(kDefaultHeight);
}

// ---- heights and shape ----

double SHandrailWall::GetTopHeight() const { return kit::AxisLowestZ(m_Frame, GetBase()); }

double SHandrailWall::GetRadius(DWORD id) const {
    if (!IsLineID(id)) return 0.0;
    const int i = IDtoIndex(id);
    return i < GetEdgeCount() && m_Frame.IsCircle(i) ? m_Frame.GetRadius(i) : 0.0;
}

GFrame2d SHandrailWall::GetWallFrame() const { return PlanOf(m_Frame, GetBase()); }

GPoints2d SHandrailWall::GetAlongPieces(int i) const { return OutlinePieces(m_Frame, i); }

// ---- handles ----

SArray<DWORD> SHandrailWall::GetIDs(int viewType, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds;
    const bool plan = viewType == 0 || viewType == 3;
    const bool elevation = viewType == 1 || viewType == 3;
    if (kind == kPoint || all) {
        kit::AddVertexIDs(ids, m_Frame);
        if (plan) kit::AddRangeIDs(ids, kSideHandle, 6);
    }
    if (kind == kLine || all) kit::AddLineIDs(ids, GetEdgeCount());
    if (kind == kElement || all) ids.Add(kit::kElementHandle);
    if (kind == kText || all) {
        if (plan) kit::AddLineIDs(ids, GetEdgeCount(), kit::kTextHandle);
        if (elevation) ids.Add(kDropText);
    }
    return ids;
}

SArray<DWORD> SHandrailWall::GetMenuIDs(DWORD id) const {
    const int i = IDtoIndex(id);
    return WallMenuIDs(id, IsLineID(id) && i < GetEdgeCount() && m_Frame.IsCircle(i));
}

SArray<DWORD> SHandrailWall::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    return ids;
}

DWORD SHandrailWall::GetParentPointID(DWORD id) const {
    if (!IsPointID(id)) return kNone;
    const int i = IDtoIndex(id);
    const int v = i / 2;
    if (i >= kSideIndex || v >= m_Frame.GetSize()) return kNone;
    if (i % 2 == 0) return m_Frame.GetPoint(v).id;
    return v < GetEdgeCount() && m_Frame.IsCircle(v) ? m_Frame.GetPassPoint(v).id : kNone;
}

GPoint3d SHandrailWall::GetPoint(DWORD id) const {
    const int index = IDtoIndex(id);
    if (index >= kSideIndex) return SidePointOf(m_Frame, index - kSideIndex);
    const int v = index / 2;
    if (v >= m_Frame.GetSize()) return GPoint3d();
    const GBase base = GetBase();
    if (index % 2 == 0) return m_Frame.GetPoint(v, base);
    return v < GetEdgeCount() && m_Frame.IsCircle(v) ? m_Frame.GetPassPoint(v, base) : GPoint3d();
}

GFrame3d SHandrailWall::GetLine(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i >= GetEdgeCount()) {
        GFrame3d none;
        none.SetLoop(false);
        return none;
    }
    return m_Frame.GetLine(i, GetBase());
}

int SHandrailWall::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    return kit::AxisFixPoints(points, m_Frame, GetBase(), static_cast<DWORD>(IDtoIndex(id)), GetEdgeCount());
}
