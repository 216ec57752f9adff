#include "material/earthwork/excavation.h"

#include <cmath>

#include "material/earthwork/outline.h"
#include "material/kit/parentbase.h"
#include "material/kit/pickids.h"
#include "material/lists/list.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SExcavation, SMaterial, VERSIONABLE_SCHEMA | 10)

namespace {

GPoint2d Plan(const GPoint3d& p) { return GPoint2d(p.x, p.y); }
}  // namespace

SExcavation::SExcavation() {
    m_pObject = new SObject;
    m_Frame.SetLoop(true);
    m_dwFlag |= kSlopeExcavation;
}

SExcavation::~SExcavation() {
    delete m_pObject;
    m_pObject = nullptr;
}

// ---- record ----

void SExcavation::Serialize(CArchive& ar) {
    SMaterial::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(kRecordVersion) << static_cast<int32_t>(m_nEditMode);
        m_Frame.Serialize(ar, 0);
        m_Reference.Serialize(ar, 0);
        m_Slope.Serialize(ar, 0);
        return;
    }
    int32_t version = 0, mode = 0;
    ar >> version >> mode;
    m_nEditMode = mode;
    if (version >= static_cast<int32_t>(kRecordVersion)) {
        m_Frame.Serialize(ar, 0);
        m_Reference.Serialize(ar, 0);
        m_Slope.Serialize(ar, 0);
    } else {
        m_Frame.SerializeOld(ar, 1);
        m_Reference.SerializeOld(ar);
        m_Slope.SerializeOld(ar);
        SetExcavateExtra(false);
        SetExcavateSlope(true);
    }
}

SMaterial& SExcavation::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    if (const auto* e = dynamic_cast<const SExcavation*>(&o)) {
        m_nEditMode = e->m_nEditMode;
        m_Frame = e->m_Frame;
        m_Reference = e->m_Reference;
        m_Slope = e->m_Slope;
    }
    return SMaterial::operator=(o);
}

void SExcavation::SetOption(DWORD bit, bool b) {
    if (((m_dwFlag & bit) != 0) == b) return;
    m_dwFlag = b ? (m_dwFlag | bit) : (m_dwFlag & ~bit);
    SetUpdate(true);
}

CStringW SExcavation::GetListName(DWORD) const { return CStringW(u"掘削"); }

// ---- floor, schedule and state ----

int SExcavation::FloorType(DWORD floor) const {
    const SList* list = List();
    if (!list || !list->m_Floor[floor]) return -1;
    return list->m_Floor.GetType(floor);
}

double SExcavation::ExcavationGL() const {
    const SList* list = List();
    return list ? list->m_Floor.GetExcavationGL(m_dwFloorID) : 0.0;
}

bool SExcavation::SetFloorID(DWORD id) {
    if (FloorType(id) != 2 || !SMaterial::SetFloorID(id)) return false;
    SetUpdate(true);
    return true;
}

bool SExcavation::IsMaking() const {
    const int type = FloorType(m_dwFloorID);
    return type >= 0 && type != 0;
}

bool SExcavation::IsUpdate() const {
    if (SMaterial::IsUpdate()) return true;
    const SList* list = List();
    return list && list->m_UnderConcrete.IsWorkAreaUpdated();
}

bool SExcavation::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (!SMaterial::SetParent(oldParent, newParent)) return false;
    const GBase from = kit::ParentBase(*this, oldParent), to = kit::ParentBase(*this, newParent);
    m_Angle += from.angle - to.angle;
    m_Frame.ChangeBase(from, to);
    m_Reference.ChangeBase(from, to);
    m_Slope.ChangeBase(from, to);
    SetUpdate(true);
    return true;
}

bool SExcavation::SetParentPointID(DWORD id, DWORD parentPointID) {
    if (!SMaterial::SetParentPointID(id, parentPointID)) return false;
    const GBase base = GetBase();
    const int index = IDtoIndex(id);
    if (index == static_cast<int>(kReference))
        m_Reference.SetBaseID(parentPointID, base);
    else if (index == static_cast<int>(kSlopePoint))
        m_Slope.SetBaseID(parentPointID, base);
    else if (index < static_cast<int>(kReference) && index / 2 < m_Frame.GetSize()) {
        if (index % 2 == 0)
            m_Frame.SetPointBaseID(index / 2, parentPointID, base);
        else if (m_Frame.IsCircle(index / 2))
            m_Frame.SetPassPointBaseID(index / 2, parentPointID, base);
    }
    SetUpdate(true);
    return true;
}

DWORD SExcavation::GetParentPointID(DWORD id) const {
    const int index = IDtoIndex(id);
    if (index == static_cast<int>(kReference)) return m_Reference.id;
    if (index == static_cast<int>(kSlopePoint)) return m_Slope.id;
    if (index >= static_cast<int>(kReference) || index / 2 >= m_Frame.GetSize()) return kNone;
    const int k = index / 2;
    if (index % 2 == 0) return m_Frame.Point(k).id;
    return m_Frame.IsCircle(k) ? m_Frame.GetPassPoint(k).id : kNone;
}

// ---- geometry ----

double SExcavation::BottomHeightAt(const GPoint2d& p) const {
    const GPoint3d a = ReferenceGlobal(), b = SlopeGlobal();
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // Two points at one plan position give no direction: the bottom is level.
    if (l2 <= 1e-16) return a.z;
    return a.z + (b.z - a.z) * ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
}

GPoint3d SExcavation::GetPoint(DWORD id) const {
    const int index = IDtoIndex(id);
    if (index == static_cast<int>(kReference)) return ReferenceGlobal();
    if (index == static_cast<int>(kSlopePoint)) return SlopeGlobal();
    if (index >= static_cast<int>(kReference)) return GPoint3d();
    GPoint2d p;
    if (!earthwork::OutlinePoint(m_Frame, GetBase(), index, p)) return GPoint3d();
    return GPoint3d(p.x, p.y, BottomHeightAt(p));
}

GFrame3d SExcavation::GetLine(DWORD id) const {
    const int index = IDtoIndex(id);
    if (index >= static_cast<int>(kReference)) {
        GFrame3d line;
        line.SetType(1);
        line.SetLoop(false);
        line.Add(ReferenceGlobal());
        line.Add(SlopeGlobal());
        return line;
    }
    if (index >= m_Frame.GetLineSize()) return GFrame3d();
    return m_Frame.GetLine(index, GetBase());
}

SRadian SExcavation::GetSlopeAngle() const {
    const GPoint3d a = ReferenceGlobal(), b = SlopeGlobal();
    SRadian r;
    r.Setup(b.x - a.x, b.y - a.y, true);
    return r;
}

double SExcavation::GetSlopeValue() const {
    const GPoint3d a = ReferenceGlobal(), b = SlopeGlobal();
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    return l > 0.0 ? (b.z - a.z) / l : 0.0;
}

double SExcavation::GetRadius(DWORD id) const {
    const int k = IDtoIndex(id);
    return k < m_Frame.GetLineSize() && m_Frame.IsCircle(k) ? m_Frame.GetRadius(k) : 0.0;
}

double SExcavation::GetRatio(DWORD id) const {
    const int k = IDtoIndex(id);
    return k < m_Frame.GetLineSize() && m_Frame.IsCircle(k) ? m_Frame.GetRatio(k) : 0.0;
}

int SExcavation::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (!IsPointID(id)) return SMaterial::GetFixPoints(points, id);
    const int index = IDtoIndex(id);
    if (index == static_cast<int>(kSlopePoint))
        points.Add(Plan(ReferenceGlobal()));
    else
        earthwork::AddOutlineFixPoints(points, m_Frame, GetBase(), index);
    return static_cast<int>(points.GetSize());
}

// ---- handles ----

SArray<DWORD> SExcavation::GetIDs(int first, int kind) const {
    SArray<DWORD> ids;
    const bool outline = first == 0 || first == 3;
    if (kind == kPoint || kind == kAllKinds) {
        if (outline) earthwork::AddOutlineHandleIDs(ids, m_Frame, m_nEditMode);
        ids.Add(kReference);
        ids.Add(kSlopePoint);
    }
    if (kind == kLine || kind == kAllKinds) {
        if (outline) kit::AddLineIDs(ids, m_Frame.GetSize());
        ids.Add(kSlopeLine);
    }
    if (kind == kElement || kind == kAllKinds) ids.Add(kit::kElementHandle);
    return ids;
}

SArray<DWORD> SExcavation::MovePointIDs() const {
    SArray<DWORD> ids;
    kit::AddVertexIDs(ids, m_Frame);
    ids.Add(kReference);
    ids.Add(kSlopePoint);
    return ids;
}

SArray<DWORD> SExcavation::ReferToPointIDs() const {
    SArray<DWORD> ids;
    kit::AddRangeIDs(ids, kRectHandle, 8);
    return ids;
}

SArray<DWORD> SExcavation::GetMenuIDs(DWORD id) const {
    SArray<DWORD> ids;
    if (id < kReference && id % 2 == 0) ids.Add(kit::kMenuVertex);
    if (id >= kit::kLineHandle && id < kSlopeLine) {
        ids.Add(kit::kMenuLine);
        ids.Add(kit::kMenuAddPoint);
        const int k = IDtoIndex(id);
        if (k < m_Frame.GetLineSize() && m_Frame.IsCircle(k)) {
            ids.Add(kit::kMenuArc);
            ids.Add(kit::kMenuArcRatio);
        }
    }
    ids.Add(kit::kMenuCancel);
    ids.Add(32842);
    ids.Add(32843);
    return ids;
}
