#include "material/wall/bearingwall.h"

#include <algorithm>

#include "material/element/materials.h"
#include "material/kit/options.h"
#include "material/kit/pickids.h"
#include "material/kit/stored.h"
#include "material/lists/list.h"
#include "object/solid.h"

IMPLEMENT_SERIAL(SBearingWall, SWall, VERSIONABLE_SCHEMA | 10)

namespace {

// The factory makes a bearing wall for the wall code with type 3.
struct BearingWallClass {
    BearingWallClass() { SMaterials::RegisterMadeClass(SWall::kCastInPlace, 3, RUNTIME_CLASS(SBearingWall)); }
};
const BearingWallClass s_class;

constexpr kit::OptionFamily kFamily = kit::OptionFamily::BearingWall;
constexpr DWORD kEarthWorkBit = 0x10000u;
constexpr DWORD kExtraBit = 0x20000u;
constexpr DWORD kSlopeBit = 0x40000u;
constexpr DWORD kBrokenStoneBit = 0x80000u;
constexpr DWORD kLevelingBit = 0x100000u;

constexpr int kTopIndex = static_cast<int>(SBearingWall::kTopHandle);
constexpr int kSideIndex = static_cast<int>(SBearingWall::kSideHandle);

}  // namespace

SBearingWall::SBearingWall() {
    for (LFrame3d* f : {&m_Bottom, &m_Top}) {
        f->SetType(kCircleSpiral);
        f->SetLoop(false);
    }
    m_pExcavationObject = new SObject;
    m_pLevelingObject = new SObject;
    m_pBrokenStoneObject = new SObject;
    m_dwFlag |= kDefaultEarthOptions;
}

SBearingWall::~SBearingWall() {
    delete m_pExcavationObject;
    delete m_pLevelingObject;
    delete m_pBrokenStoneObject;
}

SMaterial& SBearingWall::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* w = dynamic_cast<const SBearingWall*>(&o)) {
        m_Bottom = w->m_Bottom;
        m_Top = w->m_Top;
        m_dExtraUpperLeft = w->m_dExtraUpperLeft;
        m_dExtraUpperRight = w->m_dExtraUpperRight;
        m_dHeight = w->m_dHeight;
        m_Handrail = w->m_Handrail;
    }
    return SWall::operator=(o);
}

// ---- options ----

bool SBearingWall::IsEarthWork() const { return kit::TestOption(m_dwFlag, kFamily, kit::Option::EarthWork); }
bool SBearingWall::IsExtraExcavated() const {
    return kit::TestOption(m_dwFlag, kFamily, kit::Option::ExtraExcavation);
}
bool SBearingWall::IsSlopeExcavated() const {
    return kit::TestOption(m_dwFlag, kFamily, kit::Option::SlopeExcavation);
}
bool SBearingWall::IsBrokenStone() const { return kit::TestOption(m_dwFlag, kFamily, kit::Option::BrokenStone); }
bool SBearingWall::IsLevelingConcrete() const {
    return kit::TestOption(m_dwFlag, kFamily, kit::Option::LevelingConcrete);
}

void SBearingWall::SetEarthBit(DWORD bit, bool on, bool refile) {
    if (on)
        m_dwFlag |= bit;
    else
        m_dwFlag &= ~bit;
    if (refile && m_pMaterials) m_pMaterials->UpdateObjectList(this);
    SetUpdate(true);
}

// Earthwork and leveling concrete compare with their queries, broken stone
// with its own bit: so clearing leveling concrete while earthwork is off
// leaves its bit as it was.
void SBearingWall::SetEarthWork(bool on) {
    if (IsEarthWork() != on) SetEarthBit(kEarthWorkBit, on, true);
}
void SBearingWall::SetLevelingConcrete(bool on) {
    if (IsLevelingConcrete() != on) SetEarthBit(kLevelingBit, on, true);
}
void SBearingWall::SetBrokenStone(bool on) {
    if (((m_dwFlag & kBrokenStoneBit) != 0) != on) SetEarthBit(kBrokenStoneBit, on, true);
}
void SBearingWall::SetExcavateExtra(bool on) {
    if (((m_dwFlag & kExtraBit) != 0) != on) SetEarthBit(kExtraBit, on, false);
}
void SBearingWall::SetExcavateSlope(bool on) {
    if (((m_dwFlag & kSlopeBit) != 0) != on) SetEarthBit(kSlopeBit, on, false);
}
void SBearingWall::SetExtendEdge(bool on) {
    if (IsExtendEdge() != on) SetEarthBit(kLockedThickness, on, false);
}

void SBearingWall::SetTopMode(DWORD bit, bool on) {
    if (((m_dwFlag & bit) != 0) == on) return;
    if (on)
        m_dwFlag = (m_dwFlag & ~kTopModes) | bit;
    else
        m_dwFlag &= ~bit;
    UpdateHeights();
    SetUpdate(true);
}

// ---- record ----

void SBearingWall::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<DWORD>(m_nBasePosition);
        m_Bottom.Serialize(ar, 0);
        ar << m_dExtraLeft << m_dExtraRight << static_cast<BYTE>(m_nBaseParts);
        ar << m_dExtraUpperLeft << m_dExtraUpperRight << m_dHeight;
        m_Top.Serialize(ar, 0);
        return;
    }
    DWORD version = 0;
    ar >> version;
    DWORD basePosition = 1;
    double left = 0.0, right = 0.0;
    BYTE baseParts = kCastInPlace;
    if (version >= 12) ar >> basePosition;
    kit::StoredInRange(ar, basePosition, 0, kit::kLastEdgePosition);
    if (version >= 14)
        m_Bottom.Serialize(ar, 0);
    else
        m_Bottom.SerializeOld(ar, version >= 11 ? 1 : 0);
    if (version >= 13) ar >> left >> right;
    if (version >= 14) ar >> baseParts;
    ar >> m_dExtraUpperLeft >> m_dExtraUpperRight >> m_dHeight;
    m_Top.Serialize(ar, 0);
    m_nBasePosition = static_cast<int>(basePosition);
    m_dExtraLeft = left;
    m_dExtraRight = right;
    m_nBaseParts = baseParts;
    if (version < 14) m_dwFlag |= kDefaultEarthOptions;
    m_Handrail.RemoveAll();
}

// ---- schedule, floor and solids ----

bool SBearingWall::IsUpdate() const { return IsEarthUpdate(IsEarthWork(), kEarthPart); }

bool SBearingWall::IsMakeObject(int kind) const {
    return IsEarthSolidMade(kind, IsEarthWork(), IsLevelingConcrete(), IsBrokenStone());
}

SObject* SBearingWall::GetObjectW(int kind) {
    switch (kind) {
        case kBody: return m_pObject;
        case kExcavationSolid: return m_pExcavationObject;
        case kLevelingSolid: return m_pLevelingObject;
        case kBrokenStoneSolid: return m_pBrokenStoneObject;
        default: return nullptr;
    }
}

const SObject* SBearingWall::GetObjectW(int kind) const { return const_cast<SBearingWall*>(this)->GetObjectW(kind); }

bool SBearingWall::GetMaterialFace(SFace& face) const {
    if (!m_pObject) return false;
    const SFaceData lid(kFaceLid, IsLid(), 0, 0, 0);
    for (INT_PTR f = 0; f < m_pObject->m_faces.GetSize(); ++f) {
        const SFace& own = m_pObject->m_faces[f];
        if (!(static_cast<const SFaceData&>(own) == lid)) continue;
        face = own;
        return true;
    }
    return false;
}

// ---- heights and shape ----

double SBearingWall::GetTopHeight() const {
    if (m_Bottom.GetSize() == 0) return 0.0;
    const GBase base = GetBase();
    double low = m_Bottom.GetPoint(0, base).z;
    for (int i = 1; i < m_Bottom.GetSize(); ++i) low = std::min(low, m_Bottom.GetPoint(i, base).z);
    return low;
}

double SBearingWall::GetRadius(DWORD id) const {
    if (!IsLineID(id)) return 0.0;
    const int i = IDtoIndex(id);
    return i < GetEdgeCount() && m_Bottom.IsCircle(i) ? m_Bottom.GetRadius(i) : 0.0;
}

GFrame2d SBearingWall::GetWallFrame() const { return PlanOf(m_Bottom, GetBase()); }

// ---- handles ----

SArray<DWORD> SBearingWall::GetIDs(int viewType, int kind) const {
    SArray<DWORD> ids;
    const bool all = kind == kAllKinds;
    const bool plan = viewType == 0 || viewType == 3;
    const bool elevation = viewType == 1 || viewType == 3;
    if (kind == kPoint || all) {
        kit::AddVertexIDs(ids, m_Bottom);
        if (plan) kit::AddRangeIDs(ids, kSideHandle, 6);
        if (elevation) kit::AddVertexIDs(ids, m_Top, kTopHandle);
    }
    if (kind == kLine || all) {
        kit::AddLineIDs(ids, m_Bottom.GetLineSize());
        if (elevation) kit::AddLineIDs(ids, m_Top.GetLineSize(), kit::kLineHandle + kTopHandle);
    }
    if (kind == kElement || all) ids.Add(kit::kElementHandle);
    if ((kind == kText || all) && plan) kit::AddLineIDs(ids, m_Bottom.GetLineSize(), kit::kTextHandle);
    return ids;
}

SArray<DWORD> SBearingWall::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Bottom);
    kit::AddVertexIDs(ids, m_Top, kTopHandle);
    return ids;
}

DWORD SBearingWall::GetParentPointID(DWORD id) const {
    if (!IsPointID(id)) return kNone;
    int i = IDtoIndex(id);
    if (i >= kSideIndex) return kNone;
    const LFrame3d& f = i >= kTopIndex ? m_Top : m_Bottom;
    if (i >= kTopIndex) i -= kTopIndex;
    const int v = i / 2;
    if (v >= f.GetSize()) return kNone;
    if (i % 2 == 0) return f.GetPoint(v).id;
    return v < f.GetLineSize() && f.IsCircle(v) ? f.GetPassPoint(v).id : kNone;
}

GPoint3d SBearingWall::GetPoint(DWORD id) const {
    const int index = IDtoIndex(id);
    const GBase base = GetBase();
    if (index >= kSideIndex) return SidePointOf(m_Bottom, index - kSideIndex);
    const LFrame3d& f = index >= kTopIndex ? m_Top : m_Bottom;
    const int i = index >= kTopIndex ? index - kTopIndex : index;
    const int v = i / 2;
    if (v >= f.GetSize()) return GPoint3d();
    if (i % 2 == 0) return f.GetPoint(v, base);
    return v < f.GetLineSize() && f.IsCircle(v) ? f.GetPassPoint(v, base) : GPoint3d();
}

GFrame3d SBearingWall::GetLine(DWORD id) const {
    const int index = IDtoIndex(id);
    const LFrame3d& f = index >= kTopIndex ? m_Top : m_Bottom;
    const int i = index >= kTopIndex ? index - kTopIndex : index;
    if (i >= f.GetLineSize()) {
        GFrame3d none;
        none.SetLoop(false);
        return none;
    }
    return f.GetLine(i, GetBase());
}
