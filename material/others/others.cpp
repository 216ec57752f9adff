#include "material/others/others.h"

#include "material/element/materials.h"
#include "material/kit/workarea.h"
#include "material/lists/list.h"
#include "object/partstable.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SOthers, SMaterial, VERSIONABLE_SCHEMA | 10)

SOthers::SOthers() {
    m_pObject = &m_Solids[kBody];
    m_nParts = kOthersParts;
    m_dwFlag |= kExcavateExtra | kLevelingConcrete | kBrokenStone | kExcavateSlope;
}

SOthers::~SOthers() {
    // The solids are members: the element base must not reach them any more.
    m_pObject = nullptr;
}

// ---- schedules ----

SOthersList* SOthers::OthersList() const {
    SList* list = List();
    return list ? &list->m_Others : nullptr;
}

kivOthersList* SOthers::OthersRowByID(DWORD id) const {
    const SOthersList* others = OthersList();
    return others && id != kNone ? others->GetData(id) : nullptr;
}

int SOthers::FloorType() const {
    const SList* list = List();
    return list ? list->m_Floor.GetType(m_dwFloorID) : 0;
}

void SOthers::SetNewFaceFlags(bool concrete) {
    m_dwFlag &= ~kLid;
    if (FloorType() != 2)
        m_dwFlag |= kBottom;
    else
        m_dwFlag &= ~kBottom;
    m_dwFlag |= kSide;
    if (concrete) m_dwFlag |= kConcrete;
}

void SOthers::GetUnderThickness(double& leveling, double& brokenStone) const {
    leveling = brokenStone = 0.0;
    const SList* list = List();
    if (!list) return;
    const int part = SUnderConcreteList::fromBaseParts(GetBaseParts());
    if (IsLevelingConcrete()) leveling = list->m_UnderConcrete.GetLevelingConcreteThickness(part);
    if (IsBrokenStone()) brokenStone = list->m_UnderConcrete.GetBrokenStoneThickness(part);
}

void SOthers::GetWorkArea(double depth, double& width, double& slope) const {
    const SList* list = List();
    const kit::WorkArea area =
        kit::GetWorkArea(list ? &list->m_UnderConcrete : nullptr, depth, IsExtraExcavated(), IsSlopeExcavated());
    width = area.width;
    slope = area.slope;
}

SArray<DWORD> SOthers::RowIDsOfClass(const CRuntimeClass* rowClass) const {
    SArray<DWORD> ids;
    const SOthersList* others = OthersList();
    if (!others) return ids;
    for (int i = 0; i < others->GetSize(); ++i) {
        const kivOthersList* row = others->GetData(i);
        if (row && row->IsKindOf(rowClass)) ids.Add(row->m_dwID);
    }
    return ids;
}

kivOthersList* SOthers::OthersRowOf(const CRuntimeClass* rowClass) const {
    kivOthersList* row = OthersRow();
    return row && row->IsKindOf(rowClass) ? row : nullptr;
}

bool SOthers::SetListIDOfClass(DWORD id, const CRuntimeClass* rowClass) {
    const SOthersList* others = OthersList();
    const kivOthersList* row = others && id != kNone ? others->GetData(id) : nullptr;
    if (!row || !row->IsKindOf(rowClass)) return false;
    if (id == m_dwListID) return true;
    m_dwListID = id;
    SetUpdate(true);
    return true;
}

bool SOthers::IsUpdateWithRow(const CRuntimeClass* rowClass) const {
    if (SMaterial::IsUpdate()) return true;
    const kivOthersList* row = OthersRowOf(rowClass);
    return row && row->IsUpdate();
}

GFrame3d SOthers::OpenedCopy(const GFrame3d& frame) {
    GFrame3d open = frame;
    if (frame.IsLoop() && frame.GetSize() > 0) {
        open.SetLoop(false);
        open.Add(frame.GetPoint(0));
    }
    return open;
}

bool SOthers::CancelDeleteRow() {
    SOthersList* others = OthersList();
    if (m_dwListID == kNone || !others || !others->IsDelete(m_dwListID)) return false;
    others->CancelDelete(m_dwListID);
    return true;
}

// ---- overrides ----

bool SOthers::CancelDeleteList() { return CancelDeleteRow(); }

CStringW SOthers::GetListName(DWORD id) const {
    const SOthersList* others = OthersList();
    return others ? others->GetName(id) : CStringW();
}

bool SOthers::IsUpdate() const {
    if (IsEarthWork()) {
        if (const SList* list = List()) {
            const SUnderConcreteList& under = list->m_UnderConcrete;
            if (under.IsLevelingConcreteUpdated(kEarthPartIndex) || under.IsBrokenStoneUpdated(kEarthPartIndex) ||
                under.IsWorkAreaUpdated())
                return true;
        }
    }
    return SMaterial::IsUpdate();
}

bool SOthers::IsMaking() const {
    const SOthersList* others = OthersList();
    return others && m_dwListID != kNone && !others->IsListEmpty(m_dwListID);
}

bool SOthers::IsMakeObject(int kind) const {
    switch (kind) {
        case kBody: return true;
        case kExcavationSolid:
        // The flags first: the floor's type is a search of the floor list.
        case kBrokenStoneSolid: return IsEarthWork() && FloorType() != 0;
        case kLevelingSolid: return IsEarthWork() && IsLevelingConcrete() && FloorType() != 0;
        default: return false;
    }
}

bool SOthers::SetFloorID(DWORD id) {
    SMaterial::SetFloorID(id);
    SetUpdate(true);
    return true;
}

SObject* SOthers::GetObjectW(int kind) {
    switch (kind) {
        case kBody: return m_pObject;
        case kExcavationSolid:
        case kLevelingSolid:
        case kBrokenStoneSolid: return &m_Solids[kind];
        default: return nullptr;
    }
}

const SObject* SOthers::GetObjectW(int kind) const { return const_cast<SOthers*>(this)->GetObjectW(kind); }

SMaterial& SOthers::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* others = dynamic_cast<const SOthers*>(&o)) {
        m_nBaseParts = others->m_nBaseParts;
        m_States = others->m_States;
    }
    return SMaterial::operator=(o);
}

// ---- own members ----

bool SOthers::SetBaseParts(int code) {
    if (code < 2 || code > kOthersBaseParts) return false;
    m_nBaseParts = code;
    SetUpdate(true);
    return true;
}

void SOthers::SetOption(DWORD bit, bool on, bool changesSolids) {
    if (((m_dwFlag & bit) != 0) == on) return;
    m_dwFlag = on ? (m_dwFlag | bit) : (m_dwFlag & ~bit);
    if (changesSolids && m_pMaterials) m_pMaterials->UpdateObjectList(this);
    SetUpdate(true);
}

void SOthers::SetHollowOutPartsCheckStates(const std::vector<int>& states, bool update) {
    m_States = states;
    if (update) SetUpdate(true);
}

void SOthers::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) return;
    m_dwFlag |= kBrokenStone;
    if (m_dwFlag & kExcavateExtra) m_dwFlag |= kExcavateSlope;
}

GBase SOthers::ParentBase(const SMaterial* parent) const {
    if (parent) return parent->GetThisBase();
    const SList* list = List();
    return list ? list->m_Floor.GetBase(m_dwFloorID) : GBase();
}

SRadian SOthers::MirroredAngle(const GPoint3d& p1, const GPoint3d& p2, const GVector3d& v, GVector3d& normal) const {
    normal = GVector3d(p1, p2) ^ v;
    SRadian theta;
    theta.Setup(normal.x, normal.y, false);
    const SRadian a = GetAngle();
    SRadian mirrored;
    mirrored.SetRadian(2.0 * theta.GetRadian() - a.GetRadian());
    return mirrored - GetBase().angle;
}

DWORD SOthers::FindPointID(const GPoint3d& p) const {
    const SArray<DWORD> ids = GetIDs(3, kPoint);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (GetPoint(ids[i]) == p) return ids[i];
    return kNone;
}

GPoint3d SOthers::MirrorPoint(const GPoint3d& p, const GVector3d& n, const GPoint3d& a) {
    return p - n * (2.0 * (n * (p - a)));
}

void SOthers::ReadBaseParts(CArchive& ar, bool stored, bool convert) {
    if (!stored) {
        m_nBaseParts = kOthersBaseParts;
        return;
    }
    DWORD code = 0;
    ar >> code;
    m_nBaseParts = convert ? SBaseParts::From(static_cast<int>(code), 1) : static_cast<int>(code);
}
