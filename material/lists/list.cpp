#include "material/lists/list.h"

#include "material/lists/oldfinish.h"

IMPLEMENT_DYNAMIC(SList, CObject)

SList::SList() {
    m_Floor.Setup(this);
    m_Concrete.Setup(this);
    m_ConcreteShared.Setup(this);
    m_Foundation.Setup(this);
    m_Column.Setup(this);
    m_Girder.Setup(this);
    m_GirderPC.Setup(this);
    m_Slab.Setup(this);
    m_Wall.Setup(this);
    m_Staircase.Setup(this);
    m_Others.Setup(this);
    m_Opening.Setup(this);
    m_Decoration.Setup(this);
    m_Entity.Setup(this);
}

SList& SList::operator=(const SList& o) {
    if (this == &o) return *this;
    m_Concrete = o.m_Concrete;
    m_Parts = o.m_Parts;
    m_Span = o.m_Span;
    m_Floor = o.m_Floor;
    m_ConcreteShared = o.m_ConcreteShared;
    m_UnderConcrete = o.m_UnderConcrete;
    m_Foundation = o.m_Foundation;
    m_Column = o.m_Column;
    m_Girder = o.m_Girder;
    m_GirderPC = o.m_GirderPC;
    m_Slab = o.m_Slab;
    m_Wall = o.m_Wall;
    m_Staircase = o.m_Staircase;
    m_Others = o.m_Others;
    m_Opening = o.m_Opening;
    m_Decoration = o.m_Decoration;
    m_Entity = o.m_Entity;
    return *this;
}

void SList::Initialize() {
    m_Concrete = SConcreteList();
    m_Parts = SPartsList();
    m_Span = SSpanList();
    m_Floor.Initialize();
    m_ConcreteShared.Initialize();
    m_Foundation.Initialize();
    m_Column.Initialize();
    m_Girder.Initialize();
    m_GirderPC.Initialize();
    m_Slab.Initialize();
    m_Wall.Initialize();
    m_Staircase.Initialize();
    m_Others.Initialize();
    m_Opening.Initialize();
    m_Decoration.Initialize();
    m_Entity.Initialize();
    m_UnderConcrete = SUnderConcreteList();
}

void SList::SetDefaultSettings() {
    m_Foundation.SetDefaultSettings();
    m_Column.SetDefaultSettings();
    m_Girder.SetDefaultSettings();
    m_GirderPC.SetDefaultSettings();
    m_Slab.SetDefaultSettings();
    m_Wall.SetDefaultSettings();
    m_Staircase.SetDefaultSettings();
    m_Opening.SetDefaultSettings();
    m_Others.SetDefaultSettings();
    m_Decoration.SetDefaultSettings();
    m_Entity.SetDefaultSettings();
    m_Span.SetDefaultSettings();
    m_Concrete.SetDefaultSettings();
    m_ConcreteShared.SetDefaultSettings();
    m_UnderConcrete.SetDefaultSettings();
}

bool SList::IsUpdate() const {
    return m_Floor.IsUpdate() || m_Foundation.IsUpdate() || m_Column.IsUpdate() || m_Girder.IsUpdate() ||
           m_GirderPC.IsUpdate() || m_Slab.IsUpdate() || m_Wall.IsUpdate() || m_Staircase.IsUpdate() ||
           m_Others.IsUpdate() || m_Opening.IsUpdate() || m_Decoration.IsUpdate() || m_Entity.IsUpdated() ||
           m_ConcreteShared.IsUpdate() || m_Span.IsUpdated() || m_UnderConcrete.IsUpdated() ||
           m_Pile.IsUpdate();
}

void SList::ReleaseUpdate() {
    m_Floor.ReleaseUpdate();
    m_Foundation.ReleaseUpdate();
    m_Column.ReleaseUpdate();
    m_Girder.ReleaseUpdate();
    m_GirderPC.ReleaseUpdate();
    m_Slab.ReleaseUpdate();
    m_Wall.ReleaseUpdate();
    m_Staircase.ReleaseUpdate();
    m_Others.ReleaseUpdate();
    m_Opening.ReleaseUpdate();
    m_Decoration.ReleaseUpdate();
    m_ConcreteShared.ReleaseUpdate();
    m_Span.ReleaseUpdate();
    m_UnderConcrete.ReleaseUpdate();
    m_Pile.ReleaseUpdate();
    m_Entity.ReleaseUpdate();
}

void SList::RemoveList() {
    m_Entity.Remove();
    m_Floor.Remove();
    m_Foundation.Remove();
    m_Column.Remove();
    m_Girder.Remove();
    m_GirderPC.Remove();
    m_Slab.Remove();
    m_Wall.Remove();
    m_Staircase.Remove();
    m_Others.Remove();
    m_Opening.Remove();
    m_Decoration.Remove();
}

void SList::AddFloor(DWORD floorID) {
    m_ConcreteShared.AddFloor(floorID);
    m_Column.AddFloor(floorID);
    m_Girder.AddFloor(floorID);
    m_GirderPC.AddFloor(floorID);
}

void SList::RemoveFloor(DWORD floorID) {
    m_ConcreteShared.RemoveFloor(floorID);
    m_Column.RemoveFloor(floorID);
    m_Girder.RemoveFloor(floorID);
    m_GirderPC.RemoveFloor(floorID);
}

void SList::CopyTo(DWORD sourceID, DWORD targetID) {
    m_ConcreteShared.CopyTo(sourceID, targetID);
    m_Column.CopyTo(sourceID, targetID);
    m_Girder.CopyTo(sourceID, targetID);
    m_GirderPC.CopyTo(sourceID, targetID);
}

void SList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << DWORD(kVersion);
        m_Concrete.Serialize(ar);
        m_Parts.Serialize(ar, 1);
        m_Span.Serialize(ar);
        m_Floor.Serialize(ar);
        m_ConcreteShared.Serialize(ar, 1);
        m_UnderConcrete.Serialize(ar);
        m_Foundation.Serialize(ar);
        m_Column.Serialize(ar);
        m_Girder.Serialize(ar);
        m_GirderPC.Serialize(ar);
        m_Slab.Serialize(ar);
        m_Wall.Serialize(ar);
        m_Staircase.Serialize(ar);
        m_Others.Serialize(ar);
        m_Opening.Serialize(ar);
        m_Decoration.Serialize(ar);
        m_Entity.Serialize(ar);
        return;
    }
    DWORD version = 0;
    ar >> version;
    if (version > kVersion) version = kVersion;
    m_Concrete.Serialize(ar);
    m_Parts.Serialize(ar, version >= 13 ? 1 : 0);
    m_Span.Serialize(ar);
    m_Floor.Serialize(ar);
    if (version >= 13) {
        m_ConcreteShared.Serialize(ar, 1);
        m_UnderConcrete.Serialize(ar);
    } else if (version >= 11) {
        m_ConcreteShared.Serialize(ar, 0);
        if (version == 12)
            m_UnderConcrete.Serialize(ar);
        else
            m_UnderConcrete.SetDefaultSettings();
    } else {
        m_ConcreteShared.SetDefaultSettings();
        m_UnderConcrete.SetDefaultSettings();
    }
    m_Foundation.Serialize(ar);
    m_Column.Serialize(ar);
    m_Girder.Serialize(ar);
    if (version >= 13)
        m_GirderPC.Serialize(ar);
    else
        m_GirderPC.SetDefaultSettings();
    m_Slab.Serialize(ar);
    m_Wall.Serialize(ar);
    m_Staircase.Serialize(ar);
    m_Others.Serialize(ar);
    m_Opening.Serialize(ar);
    if (version >= 13) {
        m_Decoration.Serialize(ar);
        m_Entity.Serialize(ar);
    } else {
        LoadOldFinishLists(ar);
        m_Entity.SetDefaultSettings();
        m_Entity.InitialUpdate();
    }
}

void SList::LoadOldFinishLists(CArchive& ar) { SDecoration1List3::LoadOld(ar, m_Decoration); }

// ---- what the per-floor schedules ask of the floor list ---------------------------

namespace kivlists {

int FloorType(const SList* list, DWORD floorID) { return list ? list->m_Floor.GetType(floorID) : 0; }

DWORD FloorParent(const SList* list, DWORD floorID) {
    return list ? list->m_Floor.Parent(floorID) : kNoListID;
}

int FloorIDs(const SList* list, SArray<DWORD>& ids, int type) {
    if (!list) {
        ids.RemoveAll();
        return 0;
    }
    return list->m_Floor.GetIDs(ids, type);
}

}  // namespace kivlists
