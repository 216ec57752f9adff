#include "material/element/material.h"

#include <cmath>
#include <set>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "morv/text.h"
#include "object/partstable.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"

IMPLEMENT_SERIAL(SMaterial, CObject, VERSIONABLE_SCHEMA | 10)

SMaterial::SMaterial() = default;

SMaterial::~SMaterial() = default;

// ---- pick IDs ----

DWORD SMaterial::MakeID(int kind, int index) {
    switch (kind) {
        case kPoint: return MakePointID(index);
        case kLine: return MakeLineID(index);
        case kElement: return MakeMaterialID(index);
        case kText: return MakeTextID(index);
        case kEtc: return MakeEtcID(index);
        default: return static_cast<DWORD>(index);
    }
}

int SMaterial::IDtoType(DWORD id) {
    switch (id >> 24) {
        case 0: return kPoint;
        case 1: return kLine;
        case 2: return kText;
        case 3: return kElement;
        case 4: return kEtc;
        default: return static_cast<int>(kNone);
    }
}

// ---- accessors ----

SList* SMaterial::List() const { return m_pMaterials ? m_pMaterials->List() : nullptr; }

SRadian SMaterial::GetAngle() const { return GetBase().angle + m_Angle; }

// ---- state ----

void SMaterial::SetUpdate(bool b) {
    if (!b) {
        m_dwState &= ~kUpdated;
        return;
    }
    m_dwState |= kUpdated;
    m_dtUpdate = COleDateTime::GetCurrentTime();
    SPArray<SMaterial> all;
    GetChilds(all, true);
    for (INT_PTR i = all.GetSize() - 1; i >= 0; --i) {
        all[i]->m_dwState |= kUpdated;
        all[i]->m_dtUpdate = m_dtUpdate;
    }
}

void SMaterial::WillChange(const SMaterial& by) const {
    if (m_pMaterials) m_pMaterials->Changing(*this, by);
}

bool SMaterial::IsUpdate() const {
    if (m_dwState & kUpdated) return true;
    const SList* list = List();
    if (m_dwFloorID == kNone || !list) return false;
    const kivFloor* floor = list->m_Floor[m_dwFloorID];
    return floor && floor->IsUpdate();
}

bool SMaterial::IsDelete() const {
    if (m_dwState & kDeleted) return true;
    const SList* list = List();
    if (m_dwFloorID == kNone || !list) return false;
    int index;
    return !list->m_Floor.Find(index, m_dwFloorID);
}

void SMaterial::Delete() {
    m_dwState &= ~(kUpdated | kFocus);
    m_dwState |= kDeleted | kRedraw;
    if (m_pObject) m_pObject->RemoveAll();
    if (m_dwParentID != kNone) {
        const DWORD parentID = m_dwParentID;
        m_dwParentID = kNone;
        if (m_pMaterials)
            if (SMaterial* parent = (*m_pMaterials)[parentID]) parent->DeleteChild(m_dwMaterialID);
    }
    for (INT_PTR i = m_Children.GetSize() - 1; i >= 0; --i) {
        // A child may already have left the array while its parent was deleted.
        if (i >= m_Children.GetSize()) continue;
        SMaterial* child = m_Children[i];
        if (!child) continue;
        child->m_dwParentID = kNone;
        child->Delete();
    }
    if (m_pMaterials) m_pMaterials->RemoveFromFloorMap(this);
}

void SMaterial::SetFlagBit(DWORD bit, bool b) {
    m_dwFlag = b ? (m_dwFlag | bit) : (m_dwFlag & ~bit);
    SetUpdate(true);
}

void SMaterial::SetHollowOut(bool b) {
    if (m_pMaterials) m_pMaterials->UpdateObjectList(this);
    SetFlagBit(kHollowOut, b);
}

bool SMaterial::SetTerm(WORD term) {
    m_wTerm = term;
    SetUpdate(true);
    return true;
}

bool SMaterial::SetParts(int code) {
    if (m_pObject) {
        m_nParts = code;
        m_pObject->m_parts = static_cast<BYTE>(code);
        SetUpdate(true);
    }
    return true;
}

bool SMaterial::SetFloorID(DWORD id) {
    const DWORD from = m_dwFloorID;
    if (id != from && m_pMaterials) m_pMaterials->ForgetPassIndexes();
    m_dwFloorID = id;
    if (m_dwMaterialID != kNone && m_pMaterials) {
        // An element filed on its old floor moves to the new one.
        if (id != from) m_pMaterials->RefileFloor(this, from);
        m_pMaterials->UpdateObjectList(this);
    }
    return true;
}

// ---- parent and children ----

bool SMaterial::SetParentID(DWORD id) {
    if (id == m_dwParentID) return false;
    SMaterial* oldParent = m_pMaterials && m_dwParentID != kNone ? (*m_pMaterials)[m_dwParentID] : nullptr;
    // An element named as its own parent, or one its parent does not list
    // yet (children not built since it was read), has no array to leave.
    if (oldParent == this) oldParent = nullptr;
    if (oldParent) {
        const SPArray<SMaterial>& siblings = oldParent->m_Children;
        INT_PTR i = 0;
        while (i < siblings.GetSize() && siblings.GetAt(i) != this) ++i;
        if (i == siblings.GetSize()) oldParent = nullptr;
    }
    SMaterial* newParent = m_pMaterials && id != kNone ? (*m_pMaterials)[id] : nullptr;
    // A parent that the container does not hold cannot be taken.
    if (id != kNone && !newParent) return false;
    if (newParent && newParent->m_dwFloorID != m_dwFloorID) return false;
    // Taking itself or one of its descendants as parent would make a loop.
    if (newParent && (newParent == this || IsParentOf(id))) return false;
    return SetParent(oldParent, newParent);
}

bool SMaterial::SetParent(SMaterial* oldParent, SMaterial* newParent) {
    if (oldParent) oldParent->RemoveChild(this);
    if (!newParent) {
        m_dwParentID = kNone;
    } else {
        newParent->AddChild(this);
        m_dwParentID = newParent->m_dwMaterialID;
    }
    return true;
}

void SMaterial::AddChild(SMaterial* child) { m_Children.Add(child); }

void SMaterial::RemoveChild(SMaterial* child) {
    INT_PTR i = 0;
    const INT_PTR n = m_Children.GetSize();
    while (i < n && !(m_Children[i] && m_Children[i]->m_dwMaterialID == child->m_dwMaterialID)) ++i;
    m_Children.RemoveAt(i);  // not a child: the index check raises
}

void SMaterial::DeleteChild(DWORD id) {
    for (INT_PTR i = m_Children.GetSize() - 1; i >= 0; --i)
        if (m_Children[i] && m_Children[i]->m_dwMaterialID == id) m_Children.RemoveAt(i);
}

int SMaterial::GetChildIDs(SArray<DWORD>& ids, bool recursive) const {
    SPArray<SMaterial> childs;
    GetChilds(childs, recursive);
    ids.SetSize(childs.GetSize());
    for (INT_PTR i = 0; i < childs.GetSize(); ++i) ids[i] = childs[i]->m_dwMaterialID;
    return static_cast<int>(ids.GetSize());
}

namespace {
// Appends the children of m, then the descendants of each child in child
// order. Elements met before are skipped, so a damaged parent chain that
// loops ends instead of recursing for ever.
void CollectChilds(const SMaterial* m, SPArray<SMaterial>& out, std::set<const SMaterial*>& seen, bool recursive) {
    const SPArray<SMaterial>& children = m->GetChildArray();
    const INT_PTR first = out.GetSize();
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        SMaterial* c = children.GetAt(i);
        if (c && seen.insert(c).second) out.Add(c);
    }
    if (!recursive) return;
    const INT_PTR last = out.GetSize();
    for (INT_PTR i = first; i < last; ++i) CollectChilds(out.GetAt(i), out, seen, true);
}
}  // namespace

int SMaterial::GetChilds(SPArray<SMaterial>& childs, bool recursive) const {
    childs.RemoveAll();
    std::set<const SMaterial*> seen{this};
    CollectChilds(this, childs, seen, recursive);
    return static_cast<int>(childs.GetSize());
}

bool SMaterial::IsParentOf(DWORD id) const {
    SArray<DWORD> ids;
    GetChildIDs(ids, true);
    return ids.Find(id) != static_cast<int>(kNone);
}

// ---- base and coordinates ----

const SMaterial* SMaterial::BaseParent() const {
    if (!m_pMaterials || m_dwParentID == kNone) return nullptr;
    const SMaterial* parent = (*m_pMaterials)[m_dwParentID];
    // A damaged record can make the parent chain come back to this element:
    // the chain then never reaches a floor, and the element stands on its own.
    std::set<const SMaterial*> seen;
    for (const SMaterial* p = parent; p;) {
        if (p == this) return nullptr;
        if (!seen.insert(p).second) break;  // a loop above; its members stand on their own
        p = p->m_dwParentID == kNone ? nullptr : (*m_pMaterials)[p->m_dwParentID];
    }
    return parent;
}

GBase SMaterial::GetBase() const {
    if (const SMaterial* parent = BaseParent()) return parent->GetThisBase();
    const SList* list = List();
    if (!list) return GBase();
    return list->m_Floor.GetBase(m_dwFloorID);
}

GBase SMaterial::GetThisBase() const {
    GBase base(GetBase().angle + m_Angle, 1.0);
    const SArray<DWORD> ids = ReferToPointIDs();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) base[ids[i]] = GetPoint(ids[i]);
    return base;
}

void SMaterial::ToGlobal(const LPoint3d& l, GPoint3d& g) const { g = l.ToGlobal(GetBase()); }

void SMaterial::GlobalTo(LPoint3d& l, const GPoint3d& g) const {
    GPoint3d origin;
    SRadian angle;
    const SMaterial* parent = m_pMaterials && m_dwParentID != kNone ? (*m_pMaterials)[m_dwParentID] : nullptr;
    if (parent) {
        origin = parent->GetPoint(l.id);
        angle = parent->m_Angle;
    } else if (const SList* list = List()) {
        origin = GPoint3d(0.0, 0.0, l.id != 0 ? list->m_Floor.GetTop(m_dwFloorID) : list->m_Floor.GetBottom(m_dwFloorID));
        angle = list->m_Floor.GetAngle();
    }
    l.GlobalTo(g, origin, angle);
}

// ---- comparison ----

namespace {
int FloorRank(const SMaterial& m) {
    const SList* list = m.List();
    return list ? list->m_Floor.Ranking(m.GetFloorID()) : -1;
}
}  // namespace

bool SMaterial::operator<(const SMaterial& o) const {
    const int a = GetBaseParts(), b = o.GetBaseParts();
    if (a != b) return a < b;
    return FloorRank(*this) < FloorRank(o);
}

bool SMaterial::operator>(const SMaterial& o) const {
    const int a = GetBaseParts(), b = o.GetBaseParts();
    if (a != b) return a > b;
    return FloorRank(*this) > FloorRank(o);
}

SMaterial& SMaterial::operator=(const SMaterial& o) {
    if (this == &o) return *this;
    m_pMaterials = o.m_pMaterials;
    m_dwParentID = o.m_dwParentID;
    m_dwMaterialID = o.m_dwMaterialID;
    m_dwListID = o.m_dwListID;
    m_dwFloorID = o.m_dwFloorID;
    m_dwFixPointID = o.m_dwFixPointID;
    m_Angle = o.m_Angle;
    m_nParts = o.m_nParts;
    m_dwState = o.m_dwState;
    m_dwFlag = o.m_dwFlag;
    m_wTerm = o.m_wTerm;
    m_strName = o.m_strName;
    m_dtUpdate = o.m_dtUpdate;
    m_dWallThickness = o.m_dWallThickness;
    m_nLeftIntersections = o.m_nLeftIntersections;
    m_nRightIntersections = o.m_nRightIntersections;
    m_LeftIntersection = o.m_LeftIntersection;
    m_RightIntersection = o.m_RightIntersection;
    return *this;
}

namespace {
bool MadeAs(const SMaterial& m, int code, int type) {
    const CRuntimeClass* cls = SMaterials::GetMadeClass(code, type);
    return cls && m.IsKindOf(cls);
}
bool InFamily(const SMaterial& m, int code) {
    const CRuntimeClass* cls = SMaterials::GetMaterialClass(code);
    return cls && m.IsKindOf(cls);
}
}  // namespace

bool SMaterial::CanFillMaterial() const {
    return MadeAs(*this, 11, 0) || InFamily(*this, 9) || MadeAs(*this, 18, 0) || InFamily(*this, 23);
}

bool SMaterial::CanHollowOut(const std::vector<int>& states) const {
    const int i = GetBaseParts();
    if (i < 0 || static_cast<size_t>(i) >= states.size()) return true;
    return states[static_cast<size_t>(i)] != 0;
}

bool SMaterial::IsMaterialValid() const {
    for (int code : {2, 4, 5, 6, 9, 10, 11, 14, 16, 18})
        if (InFamily(*this, code)) return true;
    return false;
}

// ---- dispatch ----

DWORD SMaterial::Select(DWORD id, const GPoint3d& p, bool flag) {
    switch (IDtoType(id)) {
        case kPoint: return SelectPoint(id, p, flag);
        case kLine: return SelectLine(id, p, flag);
        case kElement: return SelectMaterial(id, p, flag);
        case kText: return SelectText(id, p, flag);
        case kEtc: return SelectEtc(id, p, flag);
        default: return kNone;
    }
}

DWORD SMaterial::MoveTo(DWORD id, const GPoint3d& p, bool flag) {
    switch (IDtoType(id)) {
        case kPoint: return MovePoint(id, p, flag);
        case kLine: return MoveLine(id, p, flag);
        case kElement: return MoveMaterial(id, p, flag);
        case kText: return MoveText(id, p, flag);
        case kEtc: return MoveEtc(id, p, flag);
        default: return kNone;
    }
}

// ---- solids and refresh ----

void SMaterial::MakeObject() {
    for (int kind = 3; kind >= 0; --kind) {
        SObject* solid = GetObjectW(kind);
        if (IsMakeObject(kind)) {
            if (!solid) continue;  // a class that builds a kind must have its solid
            MakeObject(solid, kind, 0);
            solid->AdvancedSetup();
        } else if (solid) {
            solid->RemoveAll();
        }
    }
    MakeOthersObject();
}

void SMaterial::MakeObject(SObject* solid, int kind, int /*flag*/) {
    if (!solid) return;
    solid->RemoveAll();
    switch (kind) {
        case kBody:
            solid->m_baseParts = static_cast<BYTE>(GetBaseParts());
            solid->m_parts = static_cast<BYTE>(m_nParts);
            solid->m_floorID = m_dwFloorID;
            solid->m_floorRank = List() ? List()->m_Floor.Ranking(m_dwFloorID) : -1;
            solid->m_term = m_wTerm;
            break;
        case kExcavationSolid:
            solid->m_baseParts = 25;
            solid->m_parts = static_cast<BYTE>(m_nParts);
            solid->m_floorID = m_dwFloorID;
            break;
        case kLevelingSolid:
        case kBrokenStoneSolid:
            solid->m_baseParts = static_cast<BYTE>(GetBaseParts());
            solid->m_parts = static_cast<BYTE>(m_nParts);
            solid->m_floorID = m_dwFloorID;
            break;
        default: break;
    }
    solid->m_elementID = m_dwMaterialID;
    solid->m_spanID = 0;
}

void SMaterial::PostUpdate() {
    const GBase base = GetThisBase();
    m_Children.RemoveAll();
    if (!m_pMaterials) return;
    const std::vector<SMaterial*>* indexed = nullptr;
    if (m_pMaterials->GetPassChildren(m_dwMaterialID, indexed)) {
        // A copy: refreshing a child must not pull the list from under the loop.
        const std::vector<SMaterial*> children(*indexed);
        for (SMaterial* m : children) {
            if (m && m != this && m->m_dwParentID == m_dwMaterialID) {
                m_Children.Add(m);
                m_pMaterials->Changing(*m, *this);
                m->PostUpdateParent(base);
            }
        }
        return;
    }
    for (int i = 0; i < m_pMaterials->GetSize(); ++i) {
        SMaterial* m = m_pMaterials->GetDataByIndex(i);
        if (m && m != this && m->m_dwParentID == m_dwMaterialID) {
            m_Children.Add(m);
            m_pMaterials->Changing(*m, *this);
            m->PostUpdateParent(base);
        }
    }
}

// ---- hit tests ----

namespace {
POINT DevicePoint(const SView& view, const GPoint3d& p) {
    const GPoint2d d = view.GetPoint2d(p);
    return POINT{static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y))};
}
bool FacesViewer(const SView& view, const SFace& face) { return face.m_normal * view.GetFront() > 0.0001; }
}  // namespace

bool SMaterial::IsHit(const SView& view, const CRect& rect) const {
    const SObject* body = GetObjectW(kBody);
    if (!body) return false;
    for (INT_PTR f = 0; f < body->m_faces.GetSize(); ++f) {
        const SFace& face = body->m_faces[f];
        if (!FacesViewer(view, face) || face.GetSize() == 0) continue;
        for (INT_PTR v = 0; v < face.GetSize(); ++v)
            if (!rect.PtInRect(DevicePoint(view, face.GetPoint(v)))) return false;
    }
    return true;
}

bool SMaterial::IsHit2(const SView& view, const CRect& rect) const {
    const SObject* body = GetObjectW(kBody);
    if (!body) return false;
    for (INT_PTR f = 0; f < body->m_faces.GetSize(); ++f) {
        const SFace& face = body->m_faces[f];
        if (!FacesViewer(view, face)) continue;
        for (INT_PTR v = 0; v < face.GetSize(); ++v)
            if (rect.PtInRect(DevicePoint(view, face.GetPoint(v)))) return true;
    }
    return body->m_faces.GetSize() == 0;
}

DWORD SMaterial::IsHit(const SView& view, const CPoint& point) const {
    const SObject* body = GetObjectW(kBody);
    if (!body) return kNone;
    return view.IsHitObject(GPoint2d(point.x, point.y), *body) ? 0x3000000u : kNone;
}

int SMaterial::GetFixPoints(GPoints2d& points, DWORD id) const {
    if (IDtoType(id) != kElement || m_dwFixPointID == kNone) return 0;
    const GPoint3d p = GetPoint(m_dwFixPointID);
    points.Add(GPoint2d(p.x, p.y));
    return static_cast<int>(points.GetSize());
}

bool SMaterial::SetParentPointID(DWORD pointID, DWORD parentPointID) {
    const SArray<DWORD> ids = MovePointIDs();
    if (ids.Find(pointID) == static_cast<int>(kNone)) return false;
    return !GetBase().IsEmpty(parentPointID);
}

void SMaterial::Mirroring(const SMaterial&, const GPoint3d&, const GPoint3d&, const GVector3d&) {
    if (!m_pMaterials || m_dwParentID == kNone) return;
    const SMaterial* parent = (*m_pMaterials)[m_dwParentID];
    if (parent && parent->GetBaseParts() == 21) SetParentID(kNone);
}

// ---- the common record ----

void SMaterial::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CStringA name;
        UnicodeToMBSC(name, m_strName.GetString());
        ar << kRecordVersion << m_dwMaterialID << m_dwParentID << m_dwListID << m_dwFloorID << m_dwFixPointID
           << m_Angle.GetRadian() << static_cast<DWORD>(m_nParts) << m_dwFlag << m_wTerm << name << m_dtUpdate;
        return;
    }
    DWORD version = 0;
    double radians = 0.0;
    ar >> version >> m_dwMaterialID >> m_dwParentID >> m_dwListID >> m_dwFloorID >> m_dwFixPointID >> radians;
    m_Angle.SetRadian(radians);
    if (version >= 15) {
        DWORD parts = 0;
        ar >> parts >> m_dwFlag >> m_wTerm;
        m_nParts = static_cast<int>(parts);
    } else {
        if (version < 12) {
            m_nParts = SPartsList::BasePartsToParts(GetBaseParts());
        } else {
            DWORD parts = 0;
            ar >> parts;
            // Codes past the parts table stay as read (raising them could overflow).
            const bool raise = parts != kNone && parts < 0x10000u;
            m_nParts = raise ? SPartsList::From(static_cast<int>(parts), 0) : static_cast<int>(parts);
        }
        DWORD flag = 0;
        ar >> flag;
        flag |= kConcrete;
        if (flag & 0x1) {
            flag &= ~0x1u;
            m_wTerm = 1;
        } else {
            m_wTerm = 0;
        }
        if (version < 14) flag |= kSide;
        m_dwFlag = flag;
    }
    if (version >= 11) {
        CStringA name;
        ar >> name;
        if (name.IsEmpty())
            m_strName.Empty();  // most elements: no conversion for nothing
        else
            MBSCToUnicode(m_strName, name.GetString());  // leaves the name alone when nothing converts
    }
    if (version >= 13)
        ar >> m_dtUpdate;
    else
        m_dtUpdate = COleDateTime::GetCurrentTime();
}
