#include "tickbook/references/referenceschema.h"

#include "tickbook/building/buildinginfo.h"
#include "tickbook/charge/chargeinfo.h"
#include "tickbook/checksheet/castchecksheet.h"
#include "tickbook/estimate/projectinfo.h"
#include "tickbook/planning/planningcontent.h"
#include "tickbook/planning/planninginfo.h"
#include "tickbook/references/referencetables.h"

namespace tickbook {

namespace {

const staffdesk::TableSchema kReferenceTables[] = {
    {u"[GeneralContractorList]", &SGeneralContractorList::GetColumns, u"[CompanyID]"},
    {u"[OrderTypeList]", &SOrderTypeList::GetColumns, u"[OrderType]"},
    {u"[OrderTypeMaster]", &SOrderTypeMaster::GetColumns, u"[CategoryID]"},
    {u"[StructureStyleList]", &SStructureStyleList::GetColumns, u"[StructureStyleID]"},
    {u"[StructureStyleMaster]", &SStructureStyleMaster::GetColumns, u"[CategoryID]"},
    {u"[UseList]", &SUseListDB::GetColumns, u"[UseID]"},
    {u"[UseListMaster]", &SUseListDBMaster::GetColumns, u"[CategoryID]"},
    {u"[ProjectInfo]", &SProjectInfo::GetOrderColumns, u"[ListID]"},
    {u"[BuildingInfo]", &SBuildingInfo::GetBuildingColumns, u"[ListID]"},
    {u"[ChargeInfo]", &SChargeInfo::GetColumns, u"[ChargeID]"},
    {u"[TermInfo]", &STermInfo::GetColumns, u"[TermInfoID]"},
    {u"[PlanningInfo]", &SPlanningInfo::GetPlanningColumns, u"[ListID]"},
    {u"[PlanningContent]", &SPlanningContent::GetContentColumns, u"[ListID]"},
    {u"[CastCheckSheetList]", &SCastCheckSheetList::GetColumns, u"[ListID]"},
    {u"[CastCheckSheetItemMaster]", &SCastCheckSheetItemMaster::GetColumns, u"[ID]"},
};

[[maybe_unused]] const bool kRegistered = [] {
    staffdesk::RegisterTables(kReferenceTables);
    return true;
}();

}  // namespace

std::span<const staffdesk::TableSchema> ReferenceTables() { return kReferenceTables; }

}  // namespace tickbook
