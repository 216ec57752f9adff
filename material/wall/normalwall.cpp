#include "material/wall/normalwall.h"

#include <algorithm>

#include "material/element/materials.h"
#include "material/kit/options.h"
#include "material/kit/stored.h"
#include "material/lists/list.h"
#include "material/view/view.h"

IMPLEMENT_SERIAL(SNormalWall, SWall, VERSIONABLE_SCHEMA | 10)

namespace {

// The factory makes a normal wall for the wall code with type 0.
struct NormalWallClass {
    NormalWallClass() { SMaterials::RegisterMadeClass(SWall::kCastInPlace, 0, RUNTIME_CLASS(SNormalWall)); }
};
const NormalWallClass s_class;

constexpr kit::OptionFamily kFamily = kit::OptionFamily::BearingWall;
constexpr kit::Option kOptions[] = {kit::Option::EarthWork, kit::Option::ExtraExcavation,
                                    kit::Option::SlopeExcavation, kit::Option::BrokenStone,
                                    kit::Option::LevelingConcrete};

// Line handles of the top and bottom lines of a segment.
constexpr int kTopLines = 0x400000;
constexpr int kBottomLines = 0x800000;
constexpr int kSideHandles = 0xC00000;

}  // namespace

SNormalWall::SNormalWall() {
    m_Frame.SetType(LWallFrame::kPlanRing);
    m_Frame.SetLoop(false);
    m_pExcavationObject = new SObject;
    m_pLevelingObject = new SObject;
    m_pBrokenStoneObject = new SObject;
    m_dwFlag |= kDefaultEarthOptions;
}

SNormalWall::~SNormalWall() {
    delete m_pExcavationObject;
    delete m_pLevelingObject;
    delete m_pBrokenStoneObject;
}

// ---- options ----

bool SNormalWall::IsEarthWork() const { return kit::TestOption(m_dwFlag, kFamily, kit::Option::EarthWork); }
bool SNormalWall::IsExtraExcavated() const { return kit::TestOption(m_dwFlag, kFamily, kit::Option::ExtraExcavation); }
bool SNormalWall::IsSlopeExcavated() const { return kit::TestOption(m_dwFlag, kFamily, kit::Option::SlopeExcavation); }
bool SNormalWall::IsBrokenStone() const { return kit::TestOption(m_dwFlag, kFamily, kit::Option::BrokenStone); }
bool SNormalWall::IsLevelingConcrete() const {
    return kit::TestOption(m_dwFlag, kFamily, kit::Option::LevelingConcrete);
}

void SNormalWall::SetEarthOption(int k, bool on, bool refile) {
    if (!kit::SetOptionBit(m_dwFlag, kFamily, kOptions[k], on)) return;
    if (refile && m_pMaterials) m_pMaterials->UpdateObjectList(this);
    SetUpdate(true);
}

// ---- record ----

void SNormalWall::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion << static_cast<int32_t>(m_nBasePosition);
        m_Frame.Serialize(ar, 0);
        ar << m_dExtraLeft << m_dExtraRight << static_cast<BYTE>(m_nBaseParts);
        return;
    }
    DWORD version = 0;
    ar >> version;
    int32_t basePosition = 1;
    double left = 0.0, right = 0.0;
    BYTE baseParts = kCastInPlace;
    if (version >= 12) ar >> basePosition;
    kit::StoredInRange(ar, basePosition, 0, kit::kLastEdgePosition);
    if (version >= 14)
        m_Frame.Serialize(ar, 0);
    else
        m_Frame.SerializeOld(ar, version < 11 ? 0 : 10);
    if (version >= 13) ar >> left >> right;
    if (version >= 14) ar >> baseParts;
    m_nBasePosition = basePosition;
    m_dExtraLeft = left;
    m_dExtraRight = right;
    m_nBaseParts = baseParts;
    if (version < 14) m_dwFlag |= kDefaultEarthOptions;
}

// ---- queries ----

bool SNormalWall::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const kivWallList* row = GetWallData();
    if (!row) return false;
    if (row->IsUpdate()) return true;
    if (!IsEarthWork()) return false;
    const SList* list = List();
    const SUnderConcreteList& uc = list->m_UnderConcrete;
    return uc.IsLevelingConcreteUpdated(kEarthPart) || uc.IsBrokenStoneUpdated(kEarthPart) || uc.IsWorkAreaUpdated();
}

bool SNormalWall::IsMakeObject(int kind) const {
    if (kind == kBody) return true;
    if (kind < kExcavationSolid || kind > kBrokenStoneSolid) return false;
    const SList* list = List();
    if (!list || list->m_Floor.GetType(m_dwFloorID) == 0) return false;
    switch (kind) {
        case kExcavationSolid: return IsEarthWork();
        case kLevelingSolid: return IsLevelingConcrete();
        default: return IsBrokenStone();
    }
}

SArray<DWORD> SNormalWall::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List()) list->m_Wall.GetListIDs(ids);
    return ids;
}

double SNormalWall::GetTopHeight() const {
    if (m_Frame.GetSize() == 0) return 0.0;
    const GBase base = GetBase();
    double low = m_Frame.GetTopPoint(0, base).z;
    for (int i = 1; i < m_Frame.GetSize(); ++i) low = std::min(low, m_Frame.GetTopPoint(i, base).z);
    return low;
}

double SNormalWall::GetBottomHeight() const {
    if (m_Frame.GetSize() == 0) return 0.0;
    const GBase base = GetBase();
    double low = m_Frame.GetBottomPoint(0, base).z;
    for (int i = 1; i < m_Frame.GetSize(); ++i) low = std::min(low, m_Frame.GetBottomPoint(i, base).z);
    return low;
}

double SNormalWall::GetRadius(DWORD id) const {
    const int index = IDtoIndex(id);
    if (index < GetSegmentCount()) return m_Frame[index].IsCircle() ? m_Frame.GetRadius(index) : 0.0;
    if (index >= kTopLines && index < kBottomLines) {
        const int k = index - kTopLines;
        return k < m_Frame.GetSize() && m_Frame[k].IsTopCircle() ? m_Frame.GetTopRadius(k) : 0.0;
    }
    if (index >= kBottomLines && index < kSideHandles) {
        const int k = index - kBottomLines;
        return k < m_Frame.GetSize() && m_Frame[k].IsBottomCircle() ? m_Frame.GetBottomRadius(k) : 0.0;
    }
    return 0.0;
}

double SNormalWall::GetRatio(DWORD id) const {
    const int index = IDtoIndex(id);
    if (index < GetSegmentCount() && m_Frame[index].IsCircle()) return m_Frame.GetRatio(index);
    return 0.0;
}

CRect SNormalWall::GetTextRect(DWORD id, const SView& view) const { return view.GetTextRect(GPoint3d(), GetText(id)); }

SObject* SNormalWall::GetObjectW(int kind) {
    switch (kind) {
        case kBody: return m_pObject;
        case kExcavationSolid: return m_pExcavationObject;
        case kLevelingSolid: return m_pLevelingObject;
        case kBrokenStoneSolid: return m_pBrokenStoneObject;
        default: return nullptr;
    }
}

const SObject* SNormalWall::GetObjectW(int kind) const { return const_cast<SNormalWall*>(this)->GetObjectW(kind); }

SMaterial& SNormalWall::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* w = dynamic_cast<const SNormalWall*>(&o)) m_Frame = w->m_Frame;
    return SWall::operator=(o);
}
