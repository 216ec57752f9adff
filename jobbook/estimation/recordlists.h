// Every record list of an estimation's statements, one call each, for the
// checks and filters that go over all of them.
#pragma once

#include "jobbook/estimation/reportdata.h"

namespace estimation {

// Calls f(records, extra span) for every record list of e (an estimation
// data), with the extra span its records may carry (openings' formwork
// records carry span 0 whatever span they lie in).
template <class E, class F>
void EachRecordList(E& e, F&& f) {
    constexpr DWORD none = SReportData::kNone;
    auto& mold = e.m_MoldReport;
    auto& concrete = e.m_ConcreteReport;
    auto& w = e.m_EarthWorkReport;
    auto& n = e.m_EntityReport;
    f(mold.m_MoldData, none), f(mold.m_OpeningData, 0), f(mold.m_DrainData, none);
    f(concrete.m_ConcreteData, none), f(concrete.m_OpeningData, none);
    f(w.m_Excavation, none), f(w.m_BackFill, none), f(w.m_HeapFill, none), f(w.m_Sheathing, none);
    f(w.m_Rubble, none), f(w.m_BrokenStone, none), f(w.m_LevelingConcrete, none), f(w.m_UnderSlab, none);
    f(w.m_GirderBottom, none);
    f(n.m_FoundationPiece, none), f(n.m_FoundationLength, none), f(n.m_ColumnPiece, none);
    f(n.m_ColumnLength, none), f(n.m_GirderLength, none), f(n.m_WallLength, none), f(n.m_OthersPiece, none);
    f(n.m_OthersLength, none), f(n.m_OpeningPiece, none), f(n.m_Handrail, none), f(n.m_Step, none);
    f(n.m_Drain, none), f(n.m_GirderPCLength, none);
}

}  // namespace estimation
