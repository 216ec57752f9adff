// SList: the registry of one building's schedules and settings. It holds
// every schedule list by value, builds, copies, resets and fills them with
// defaults together, tracks their update state together and stores them as
// one record, the list section of a building's input data.
#pragma once

#include "material/lists/column.h"
#include "material/lists/concrete.h"
#include "material/lists/decoration.h"
#include "material/lists/earthwork.h"
#include "material/lists/floor.h"
#include "material/lists/foundation.h"
#include "material/lists/girder.h"
#include "material/lists/opening.h"
#include "material/lists/others.h"
#include "material/lists/entity.h"
#include "material/lists/slab.h"
#include "material/lists/span.h"
#include "object/partstable.h"

class SList : public CObject {
    DECLARE_DYNAMIC(SList)
    friend class SFloor;

public:
    enum : DWORD { kVersion = 13 };

    SList();
    SList(const SList&) = delete;
    ~SList() override = default;
    // Every list but the construction-work names and the pile list; each
    // member keeps its own back pointer.
    SList& operator=(const SList& o);

    // Back to empty lists (the pile list and the construction-work names stay).
    void Initialize();
    // The defaults of a new building, called after its floors exist.
    void SetDefaultSettings();
    bool IsUpdate() const;
    // Clears every update mark, deferred deletions included: call RemoveList first.
    void ReleaseUpdate();
    // Purges the rows marked deleted.
    void RemoveList();

    void Serialize(CArchive& ar) override;

    // Members, in the order of construction.
    SFloor m_Floor;
    SConstructionList m_Construction;
    SConcreteList m_Concrete;
    SPartsList m_Parts;
    SSpanList m_Span;
    SConcreteSharedList m_ConcreteShared;
    SUnderConcreteList m_UnderConcrete;
    SPileList m_Pile;
    SFoundationList m_Foundation;
    SColumnList m_Column;
    SGirderList m_Girder;
    SGirderPCList m_GirderPC;
    SSlabList m_Slab;
    SWallList m_Wall;
    SStaircaseList m_Staircase;
    SOthersList m_Others;
    SOpeningList m_Opening;
    SDecorationList m_Decoration;
    SEntityList m_Entity;

protected:
    // The natural order of schedule names: text pieces exactly, digit runs by
    // value; 0 only for identical names.
    static int CompareListName(CStringW a, CStringW b) { return kivlists::CompareNames(a, b); }

private:
    // The floor list keeps the per-floor lists in step through these.
    void AddFloor(DWORD floorID);
    void RemoveFloor(DWORD floorID);
    void CopyTo(DWORD sourceID, DWORD targetID);
    // The section of a list section older than 13 that follows the opening
    // schedule (the older formwork lists).
    void LoadOldFinishLists(CArchive& ar);
};
