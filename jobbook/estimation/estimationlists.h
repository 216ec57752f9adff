// The schedule copies an estimation keeps beside its results (floors, parts,
// spans, concrete kinds, the concrete kind per floor and part, earthwork and
// count/length settings), so that the results stay readable when the
// building's input changes later. The estimation data holds them; its
// reports reach them through their owner pointer: the concrete report
// resolves concrete kinds through the shared table, and reports read from
// older documents hand the schedules stored with them over to it.
#pragma once

#include "material/lists/concrete.h"
#include "material/lists/earthwork.h"
#include "material/lists/entity.h"
#include "material/lists/floor.h"
#include "material/lists/span.h"
#include "object/partstable.h"

class SEstimationLists {
public:
    SFloor m_Floor;
    SPartsList m_Parts;
    SSpanList m_Span;
    SConcreteList m_Concrete;
    SConcreteSharedList m_ConcreteShared;
    SUnderConcreteList m_UnderConcrete;
    SEntityList m_EntityList;
};
