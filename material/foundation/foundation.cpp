// The foundation base: solids, options, schedule lookups and update state.
#include "material/foundation/foundation.h"

#include "material/element/materials.h"
#include "material/kit/options.h"
#include "material/lists/list.h"

IMPLEMENT_SERIAL(SFoundation, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {

using kit::Option;
constexpr kit::OptionFamily kFamily = kit::OptionFamily::Foundation;

}  // namespace

SFoundation::SFoundation() {
    m_pObject = new SObject;
    for (auto*& s : m_pEarthObjects) s = new SObject;
    m_pRubbleObject = new SObject;
    m_nParts = 0;
    m_dwFlag |= kExtraExcavation | kSlopeExcavation | kBrokenStone | kLevelingConcrete;
}

SFoundation::~SFoundation() {
    delete m_pObject;
    m_pObject = nullptr;
    for (auto* s : m_pEarthObjects) delete s;
    delete m_pRubbleObject;
}

const kivFoundationList* SFoundation::GetData() const {
    const SList* list = List();
    return list ? list->m_Foundation.GetData(m_dwListID) : nullptr;
}

// ---- options ----

bool SFoundation::IsEarthWork() const { return kit::TestOption(m_dwFlag, kFamily, Option::EarthWork); }
bool SFoundation::IsExtraExcavated() const { return kit::TestOption(m_dwFlag, kFamily, Option::ExtraExcavation); }
bool SFoundation::IsRubble() const { return kit::TestOption(m_dwFlag, kFamily, Option::Rubble); }
bool SFoundation::IsSlopeExcavated() const { return kit::TestOption(m_dwFlag, kFamily, Option::SlopeExcavation); }
bool SFoundation::IsBrokenStone() const {
    return kit::TestOption(m_dwFlag, kFamily, Option::BrokenStone) && (m_dwFlag & kRubble) == 0;
}
bool SFoundation::IsLevelingConcrete() const {
    return kit::TestOption(m_dwFlag, kFamily, Option::LevelingConcrete) && (m_dwFlag & kRubble) == 0;
}

void SFoundation::SetEarthWork(bool on) {
    if (on != IsEarthWork()) kit::ApplyOptionBits(*this, kEarthWork, on, true);
}
void SFoundation::SetExcavateExtra(bool on) {
    if (on != ((m_dwFlag & kExtraExcavation) != 0)) kit::ApplyOptionBits(*this, kExtraExcavation, on, false);
}
void SFoundation::SetExcavateSlope(bool on) {
    if (on != ((m_dwFlag & kSlopeExcavation) != 0)) kit::ApplyOptionBits(*this, kSlopeExcavation, on, false);
}
void SFoundation::SetBrokenStone(bool on) {
    if (on != ((m_dwFlag & kBrokenStone) != 0)) kit::ApplyOptionBits(*this, kBrokenStone, on, true);
}
void SFoundation::SetLevelingConcrete(bool on) {
    if (on != IsLevelingConcrete()) kit::ApplyOptionBits(*this, kLevelingConcrete, on, true);
}
void SFoundation::SetRubble(bool on) { kit::ApplyOptionBits(*this, kRubble, on, true); }

// ---- the element interface ----

CStringW SFoundation::GetListName(DWORD listID) const {
    const SList* list = List();
    return list && list->m_Foundation.GetData(listID) ? list->m_Foundation.GetName(listID) : CStringW();
}

CStringW SFoundation::GetListSize(DWORD listID) const {
    const SList* list = List();
    const kivFoundationList* row = list ? list->m_Foundation.GetData(listID) : nullptr;
    CStringW s;
    if (!row) return s;
    const SRect2d r = row->GetRect();
    const double h = row->GetValue(4) + row->GetValue(5);
    if (row->GetType() == 7)
        s.Format(u"%3.0f\u00D7%3.0f", r.Width(), h);
    else
        s.Format(u"%3.0f\u00D7%3.0f\u00D7%3.0f", r.Width(), r.Height(), h);
    return s;
}

bool SFoundation::CancelDeleteList() {
    SList* list = List();
    if (!list || !list->m_Foundation.IsDelete(m_dwListID)) return false;
    list->m_Foundation.CancelDelete(m_dwListID);
    return true;
}

bool SFoundation::IsEarthworkSettingsUpdated(int part) const {
    const SList* list = List();
    if (!list) return false;
    const SUnderConcreteList& uc = list->m_UnderConcrete;
    return uc.IsLevelingConcreteUpdated(part) || uc.IsBrokenStoneUpdated(part) || uc.IsWorkAreaUpdated();
}

bool SFoundation::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const kivFoundationList* row = GetData();
    if (!row) return false;
    if (row->IsUpdate()) return true;
    return IsEarthWork() && IsEarthworkSettingsUpdated(0);
}

bool SFoundation::IsMaking() const { return GetData() != nullptr; }

bool SFoundation::IsMakeObject(int kind) const {
    if (kind == kBody) return true;
    if (kind < 1 || kind > 3) return false;
    const SList* list = List();
    if (!list || list->m_Floor.GetType(m_dwFloorID) == 0 || !IsEarthWork()) return false;
    switch (kind) {
        case kExcavationSolid: return true;
        case kLevelingSolid: return IsLevelingConcrete();
        default: return IsBrokenStone();
    }
}

void SFoundation::MakeOthersObject() {
    if (!IsRubble()) return;
    MakeRubbleObject(m_pRubbleObject);
    m_pRubbleObject->AdvancedSetup();
}

void SFoundation::StampRubble(SObject* solid) const {
    solid->RemoveAll();
    const SList* list = List();
    solid->m_baseParts = static_cast<BYTE>(GetBaseParts());
    solid->m_parts = static_cast<BYTE>(m_nParts);
    solid->m_floorID = m_dwFloorID;
    solid->m_floorRank = list ? list->m_Floor.Ranking(m_dwFloorID) : -1;
    solid->m_term = IsBehind() ? 1 : 0;
    solid->m_elementID = m_dwMaterialID;
    solid->m_spanID = 0;
}

bool SFoundation::ChangeParent(SMaterial* oldParent, SMaterial* newParent, GBase& from, GBase& to) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const SList* list = List();
    const GBase floorBase = list ? list->m_Floor.GetBase(m_dwFloorID) : GBase();
    from = oldParent ? oldParent->GetThisBase() : floorBase;
    to = newParent ? newParent->GetThisBase() : floorBase;
    m_Angle = m_Angle + (from.angle - to.angle);
    return true;
}

void SFoundation::AdoptStateAfterLoad() {
    if (!m_bRead) return;
    m_bRead = false;
    if (m_pMaterials) {
        SPArray<SMaterial> columns;
        m_pMaterials->GetMaterials(columns, 4, m_dwFloorID);
        for (int i = 0; i < static_cast<int>(columns.GetSize()); ++i)
            if (auto* c = dynamic_cast<SColumn*>(columns[i]); c && !c->IsCornerCached()) c->BottomEndChanged();
    }
    BorderChanged();
}

bool SFoundation::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

SObject* SFoundation::GetObjectW(int kind) {
    if (kind == kBody) return m_pObject;
    return kind >= 1 && kind <= 3 ? m_pEarthObjects[kind - 1] : nullptr;
}

const SObject* SFoundation::GetObjectW(int kind) const { return const_cast<SFoundation*>(this)->GetObjectW(kind); }

SMaterial& SFoundation::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* f = dynamic_cast<const SFoundation*>(&o)) {
        *m_pRubbleObject = *f->m_pRubbleObject;
        m_RubbleBottom = f->m_RubbleBottom;
    }
    return SMaterial::operator=(o);
}
