// The column element: data, stored record, schedule lookups, reference
// points, handles and options.
#include "material/column/column.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "material/element/materials.h"
#include "material/kit/options.h"
#include "material/kit/pickids.h"
#include "material/kit/plangrid.h"
#include "material/kit/section.h"
#include "material/kit/stored.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SColumn, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {

constexpr DWORD kPresetOptions = SColumn::kExtraExcavation | SColumn::kSlopeExcavation | SColumn::kBrokenStone |
                                 SColumn::kLevelingConcrete;

struct ColumnRegistration {
    ColumnRegistration() {
        SMaterials::RegisterMadeClass(4, -1, RUNTIME_CLASS(SColumn));
        SMaterials::RegisterFamily(4, RUNTIME_CLASS(SColumn));
    }
};
const ColumnRegistration registration;

using kit::Option;
constexpr kit::OptionFamily kFamily = kit::OptionFamily::ColumnGirder;

}  // namespace

SColumn::SColumn() {
    m_pObject = new SObject;
    for (auto*& s : m_pEarthObjects) s = new SObject;
    m_Frame.SetType(1);
    m_Frame.SetLoop(false);
    m_nParts = 1;
    m_dwFlag |= kPresetOptions;
}

SColumn::~SColumn() {
    delete m_pObject;
    m_pObject = nullptr;
    delete m_pExtraObject;
    for (auto* s : m_pEarthObjects) delete s;
}

// ---- schedule cell and section ----

const kivColumnData* SColumn::GetData() const {
    const SList* list = List();
    return list ? list->m_Column.GetData(m_dwFloorID, m_dwListID) : nullptr;
}

GFrame2d SColumn::GetSectionShape() const {
    const kivColumnData* cell = GetData();
    if (!cell) return GFrame2d();
    return m_bMirror ? kit::MirrorSection(cell->GetShape(), GetBase()) : cell->GetShape();
}

GFrame2d SColumn::GetExtraSectionShape() const {
    return m_bMirror ? kit::MirrorSection(m_ExtraShape.GetShape(), GetBase()) : m_ExtraShape.GetShape();
}

SRect2d SColumn::GetSectionRect() const {
    const kivColumnData* cell = GetData();
    if (!cell) return SRect2d();
    return m_bMirror ? kit::OutlineRect(GetSectionShape()) : cell->GetRect();
}

// ---- options ----

bool SColumn::IsEarthWork() const { return kit::TestOption(m_dwFlag, kFamily, Option::EarthWork); }
bool SColumn::IsExtraExcavated() const { return kit::TestOption(m_dwFlag, kFamily, Option::ExtraExcavation); }
bool SColumn::IsSlopeExcavated() const { return kit::TestOption(m_dwFlag, kFamily, Option::SlopeExcavation); }
bool SColumn::IsBrokenStone() const { return kit::TestOption(m_dwFlag, kFamily, Option::BrokenStone); }
bool SColumn::IsLevelingConcrete() const { return kit::TestOption(m_dwFlag, kFamily, Option::LevelingConcrete); }

bool SColumn::SetOptionBit(DWORD bit, bool on, bool refile) {
    kit::ApplyOptionBits(*this, bit, on, refile);
    return true;
}

void SColumn::SetEarthWork(bool on) {
    if (on != IsEarthWork()) SetOptionBit(kEarthWork, on, true);
}
void SColumn::SetExcavateExtra(bool on) {
    if (on != ((m_dwFlag & kExtraExcavation) != 0)) SetOptionBit(kExtraExcavation, on, false);
}
void SColumn::SetExcavateSlope(bool on) {
    if (on != ((m_dwFlag & kSlopeExcavation) != 0)) SetOptionBit(kSlopeExcavation, on, false);
}
void SColumn::SetBrokenStone(bool on) {
    if (on != ((m_dwFlag & kBrokenStone) != 0)) SetOptionBit(kBrokenStone, on, true);
}
void SColumn::SetLevelingConcrete(bool on) {
    if (on != IsLevelingConcrete()) SetOptionBit(kLevelingConcrete, on, true);
}

// ---- points ----

GPoint3d SColumn::ReferencePoint(int k) const {
    const GPoint3d v0 = m_Frame.GetSize() > 0 ? m_Frame.GetPoint(0, GetBase()) : GPoint3d();
    return kit::SectionReferencePoint(v0, GetSectionRect(), GetAngle(), m_nBasePosition, k);
}

GPoint3d SColumn::GetPoint(DWORD id) const {
    const int i = IDtoIndex(id);
    if (!IsPointID(id)) return GPoint3d();
    if (static_cast<DWORD>(i) >= kReferencePoint) return ReferencePoint(i - static_cast<int>(kReferencePoint));
    const int v = i / 2;
    if (i % 2 == 0) return v < m_Frame.GetSize() ? m_Frame.GetPoint(v, GetBase()) : GPoint3d();
    if (v < m_Frame.GetLineSize() && m_Frame.IsCircle(v)) return m_Frame.GetPassPoint(v, GetBase());
    return GPoint3d();
}

void SColumn::BottomEndChanged() {
    for (int k = 0; k < 4; ++k) m_Corner[k] = GetPoint(kReferencePoint + static_cast<DWORD>(k));
    m_CornerLocal = m_Frame.GetSize() > 0 ? m_Frame.GetPoint(0) : LPoint3d();
    m_bCornerCached = true;
}

namespace {

// The foundations of the floors whose columns asked in a refresh pass, filed
// by their reach, so that a column asks those it can stand on (and those
// that counted it) instead of every one of its floor.
struct ConnectorIndex : SMaterials::PassIndex {
    static constexpr int kKey = 2;  // the foundations' base parts code
    struct Floor {
        std::vector<std::pair<SMaterial*, SColumnConnector*>> connectors;  // in container order
        std::vector<int> always;
        kit::PlanGrid grid;
        std::unordered_map<const SColumn*, std::vector<int>> counted;
    };
    std::unordered_map<DWORD, Floor> floors;

    static void Build(Floor& f, SMaterials& ms, DWORD floorID) {
        SPArray<SMaterial> found;
        ms.GetMaterials(found, 2, floorID);
        std::vector<SRect2d> reach;
        std::vector<const SColumn*> counted;
        for (int i = 0; i < static_cast<int>(found.GetSize()); ++i) {
            auto* connector = dynamic_cast<SColumnConnector*>(found[i]);
            if (!connector) continue;
            const int k = static_cast<int>(f.connectors.size());
            f.connectors.emplace_back(found[i], connector);
            SRect2d r(1.0, 1.0, -1.0, -1.0);
            counted.clear();
            if (!connector->GetColumnReach(r, counted)) {
                f.always.push_back(k);
                r = SRect2d(1.0, 1.0, -1.0, -1.0);
            }
            for (const SColumn* c : counted) f.counted[c].push_back(k);
            reach.push_back(r);
        }
        f.grid.Build(reach);
    }

    // The connectors the column is to ask, in container order.
    void Find(SMaterials& ms, const SColumn& c, std::vector<std::pair<SMaterial*, SColumnConnector*>>& out) {
        const DWORD floorID = c.GetFloorID();
        auto [it, fresh] = floors.try_emplace(floorID);
        Floor& f = it->second;
        if (fresh) Build(f, ms, floorID);
        std::vector<int> ks(f.always);
        if (const auto cc = f.counted.find(&c); cc != f.counted.end()) ks.insert(ks.end(), cc->second.begin(), cc->second.end());
        for (int k = 0; k < 4; ++k) {
            const GPoint3d p = c.GetPoint(SColumn::kReferencePoint + static_cast<DWORD>(k));
            f.grid.Holding(GPoint2d(p.x, p.y), ks);
            if (c.IsCornerCached()) f.grid.Holding(GPoint2d(c.GetCornerCache(k).x, c.GetCornerCache(k).y), ks);
        }
        kit::PlanGrid::Settle(ks);
        out.clear();
        for (int k : ks) out.push_back(f.connectors[static_cast<size_t>(k)]);
    }
};

}  // namespace

void SColumn::ConnectFoundation() {
    if (!m_pMaterials) return;
    std::vector<std::pair<SMaterial*, SColumnConnector*>> asked;
    if (m_pMaterials->GetPassGeneration() != 0) {
        auto* index = static_cast<ConnectorIndex*>(m_pMaterials->GetPassIndex(ConnectorIndex::kKey));
        if (!index) {
            m_pMaterials->SetPassIndex(ConnectorIndex::kKey, std::make_unique<ConnectorIndex>());
            index = static_cast<ConnectorIndex*>(m_pMaterials->GetPassIndex(ConnectorIndex::kKey));
        }
        index->Find(*m_pMaterials, *this, asked);
    } else {
        SPArray<SMaterial> found;
        m_pMaterials->GetMaterials(found, 2, m_dwFloorID);
        for (int i = 0; i < static_cast<int>(found.GetSize()); ++i)
            if (auto* connector = dynamic_cast<SColumnConnector*>(found[i])) asked.emplace_back(found[i], connector);
    }
    // (What a connection changes may drop the pass index: the list is a copy.)
    // A deleted column asks too: a footing it stood on loses its pedestal.
    // A connection may write the connector's record (its pedestal) as well.
    for (const auto& [m, connector] : asked)
        if (IsUpdate() || IsDelete() || m->IsUpdate()) {
            m->WillChange(*this);
            connector->ConnectColumn(this);
        }
}

// ---- the element interface ----

CStringW SColumn::GetListName(DWORD listID) const {
    const SList* list = List();
    return list ? list->m_Column.GetName(listID) : CStringW();
}

CStringW SColumn::GetListSize(DWORD listID) const {
    const SList* list = List();
    const kivColumnData* cell = list ? list->m_Column.GetData(m_dwFloorID, listID) : nullptr;
    CStringW s;
    if (cell) s.Format(u"%3.0f\u00D7%3.0f", cell->Breadth(), cell->Depth());
    return s;
}

bool SColumn::CancelDeleteList() {
    SList* list = List();
    if (!list || !list->m_Column.IsDelete(m_dwListID)) return false;
    list->m_Column.CancelDelete(m_dwListID);
    return true;
}

bool SColumn::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const kivColumnData* cell = GetData();
    return cell && cell->IsUpdate();
}

bool SColumn::IsMaking() const {
    const SList* list = List();
    return list && !list->m_Column.IsListEmpty(m_dwListID);
}

bool SColumn::IsMakeObject(int kind) const {
    if (kind == kBody) return true;
    if (kind < 1 || kind > 3) return false;
    const SList* list = List();
    if (!list || list->m_Floor.GetType(m_dwFloorID) == 0) return false;
    switch (kind) {
        case kExcavationSolid: return IsEarthWork();
        case kLevelingSolid: return IsLevelingConcrete();
        default: return IsBrokenStone();
    }
}

SArray<DWORD> SColumn::GetIDs(int viewType, int kind) const {
    SArray<DWORD> ids;
    if (kind == kPoint || kind == kAllKinds) {
        if (viewType == 1 || viewType == 3) kit::AddVertexIDs(ids, m_Frame);
        if (viewType == 0 || viewType == 3 || viewType == 4) kit::AddRangeIDs(ids, kReferencePoint, 9);
    }
    if ((kind == kLine || kind == kAllKinds) && (viewType == 1 || viewType == 3 || viewType == 4))
        kit::AddLineIDs(ids, m_Frame.GetLineSize());
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SColumn::GetMenuIDs(DWORD id) const {
    const int i = IDtoIndex(id);
    const bool arc = IsLineID(id) && i < m_Frame.GetLineSize() && m_Frame.IsCircle(i);
    return kit::MenuIDs(id, arc);
}

SArray<DWORD> SColumn::GetListIDs() const {
    SArray<DWORD> ids;
    if (const SList* list = List()) list->m_Column.GetListIDs(ids);
    return ids;
}

SArray<DWORD> SColumn::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    return ids;
}

SArray<DWORD> SColumn::ReferToPointIDs() const {
    SArray<DWORD> ids;
    kit::AddRangeIDs(ids, kReferencePoint, 9);
    return ids;
}

bool SColumn::IsVertexHandle(DWORD id) const {
    if (!IsPointID(id)) return false;
    const int i = IDtoIndex(id);
    if (static_cast<DWORD>(i) >= kReferencePoint) return false;
    if (i % 2 == 0) return i / 2 < m_Frame.GetSize();
    return i / 2 < m_Frame.GetLineSize() && m_Frame.IsCircle(i / 2);
}

DWORD SColumn::GetParentPointID(DWORD id) const {
    if (!IsVertexHandle(id)) return kNone;
    const int i = IDtoIndex(id);
    return i % 2 == 0 ? m_Frame.GetPoint(i / 2).id : m_Frame.Circle(i / 2).pass.id;
}

GFrame3d SColumn::GetLine(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize()) return GFrame3d();
    return m_Frame.GetLine(i, GetBase());
}

CRect SColumn::GetTextRect(DWORD id, const SView& view) const { return view.GetTextRect(GPoint3d(), GetText(id)); }

double SColumn::GetTopHeight() const { return m_Frame.GetSize() > 0 ? m_Frame.GetPoint(m_Frame.GetSize() - 1, GetBase()).z : 0.0; }

double SColumn::GetBottomHeight() const { return m_Frame.GetSize() > 0 ? m_Frame.GetPoint(0, GetBase()).z : 0.0; }

double SColumn::GetRadius(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize() || !m_Frame.IsCircle(i)) return 0.0;
    return GetFrame().GetRadius(i);
}

double SColumn::GetRatio(DWORD id) const {
    const int i = IDtoIndex(id);
    if (i >= m_Frame.GetLineSize() || !m_Frame.IsCircle(i)) return 0.0;
    return GetFrame().GetRatio(i);
}

void SColumn::PostUpdate() {
    SMaterial::PostUpdate();
    ConnectFoundation();
    // Refreshed, the column stands where the next edit starts from, as an
    // opened building's columns do.
    BottomEndChanged();
}

bool SColumn::SetFloorID(DWORD id) {
    if (!SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

SObject* SColumn::GetObjectW(int kind) {
    if (kind == kBody) return m_pObject;
    return kind >= 1 && kind <= 3 ? m_pEarthObjects[kind - 1] : nullptr;
}

const SObject* SColumn::GetObjectW(int kind) const { return const_cast<SColumn*>(this)->GetObjectW(kind); }

SMaterial& SColumn::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* c = dynamic_cast<const SColumn*>(&o)) {
        m_nBasePosition = c->m_nBasePosition;
        m_nBaseParts = c->m_nBaseParts;
        m_Frame = c->m_Frame;
        m_ExtraShape = c->m_ExtraShape;
        for (int k = 0; k < 4; ++k) m_Corner[k] = c->m_Corner[k];
        m_CornerLocal = c->m_CornerLocal;
        m_bCornerCached = c->m_bCornerCached;
        m_bMirror = c->m_bMirror;
    }
    return SMaterial::operator=(o);
}

// ---- the stored record ----

void SColumn::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_dwFlag = m_bMirror ? (m_dwFlag | kMirrored) : (m_dwFlag & ~kMirrored);
        SMaterial::Serialize(ar);
        ar << static_cast<int32_t>(kRecordVersion) << static_cast<int32_t>(m_nBasePosition);
        m_Frame.Serialize(ar, 0);
        m_ExtraShape.Serialize(ar, 0);
        ar << m_nBaseParts;
        return;
    }
    SMaterial::Serialize(ar);
    m_bMirror = (m_dwFlag & kMirrored) != 0;
    LoadBody(ar);
}

void SColumn::LoadBody(CArchive& ar) {
    int32_t version = 0;
    int32_t base = 8;
    ar >> version >> base;
    m_nBasePosition = kit::StoredInRange(ar, base, 0, kit::kLastReferencePoint);
    if (version >= 14) {
        m_Frame.Serialize(ar, 0);
        m_ExtraShape.Serialize(ar, 0);
        ar >> m_nBaseParts;
        return;
    }
    if (version >= 12) {
        m_Frame.SerializeOld(ar, version == 13 ? 1 : 0);
        kivColumnData old;
        old.SerializeOld(ar);
        m_ExtraShape = old;
    } else {
        m_Frame.SerializeOld(ar, 0);
        m_ExtraShape = SColumnShape();
        if (version == 11) {
            GFrame2d outline;
            outline.SerializeOld(ar, 1);
            m_ExtraShape.SetShape(outline);
        }
    }
    m_nBaseParts = 4;
    m_dwFlag |= kPresetOptions;
}
