#include "staffdesk/masters/masters.h"

#include "morv/listname.h"

using namespace staffdesk;

namespace {

// Numbers of the masters: 32-bit IDs fetched in bulk as longs (or ints).
#define KIV_ID(R, name, m) KIV_COLUMN(R, name, Int, Long, 0, 0, None, m)
#define KIV_INT(R, name, m) KIV_COLUMN(R, name, Int, Int, 0, 0, None, m)
#define KIV_NAME(R, name, m) KIV_TEXT(R, name, 100, 49, m)

const Column kAssignment[] = {
    KIV_ID(SAssignmentMaster, u"[MORVAssignmentID]", m_MORVAssignmentID),
    KIV_ID(SAssignmentMaster, u"[UserID]", m_UserID),
    KIV_DATE(SAssignmentMaster, u"[AssignmentStartDate]", m_AssignmentStartDate),
    KIV_DATE(SAssignmentMaster, u"[AssignmentEndDate]", m_AssignmentEndDate),
    KIV_ID(SAssignmentMaster, u"[MORVStationID]", m_MORVStationID),
    KIV_ID(SAssignmentMaster, u"[MORVTeamID]", m_MORVTeamID),
};

const Column kBusiness[] = {
    KIV_NUMBER(SBusinessList, u"[BusinessID]", m_BusinessID),
    KIV_INT(SBusinessList, u"[IndexNum]", m_IndexNum),
    KIV_NAME(SBusinessList, u"[Name]", m_Name),
    KIV_NAME(SBusinessList, u"[NameRuby]", m_NameRuby),
    KIV_COLUMN(SBusinessList, u"[Deleted]", Byte, Byte, 0, 0, Zero, m_Deleted),
};

const Column kDistrict[] = {
    KIV_ID(SDistrictList, u"[DistrictID]", m_DistrictID),
    KIV_NAME(SDistrictList, u"[District]", m_District),
};

const Column kPrefecture[] = {
    KIV_INT(SNewPrefectureList, u"[PrefectureID]", m_PrefectureID),
    KIV_NAME(SNewPrefectureList, u"[Name]", m_Name),
    KIV_INT(SNewPrefectureList, u"[DistrictID]", m_DistrictID),
};

const Column kStation[] = {
    KIV_ID(SStationMaster, u"[MORVStationID]", m_MORVStationID),
    KIV_NAME(SStationMaster, u"[StationName]", m_StationName),
    KIV_ID(SStationMaster, u"[OrderNumber]", m_OrderNumber),
};

const Column kTeam[] = {
    KIV_ID(STeamMaster, u"[MORVStationID]", m_MORVStationID),
    KIV_ID(STeamMaster, u"[MORVTeamID]", m_MORVTeamID),
    KIV_NAME(STeamMaster, u"[TeamName]", m_TeamName),
};

// The first difference that is not 0 (wrap-around differences of 32 bits).
int FirstDifference(std::initializer_list<int> differences) {
    for (int d : differences)
        if (d != 0) return d;
    return 0;
}

int Diff(int a, int b) { return WrapDifference(static_cast<DWORD>(a), static_cast<DWORD>(b)); }

}  // namespace

ColumnList SAssignmentMaster::GetColumns() { return kAssignment; }
ColumnList SBusinessList::GetColumns() { return kBusiness; }
ColumnList SDistrictList::GetColumns() { return kDistrict; }
ColumnList SNewPrefectureList::GetColumns() { return kPrefecture; }
ColumnList SStationMaster::GetColumns() { return kStation; }
ColumnList STeamMaster::GetColumns() { return kTeam; }

void SBusinessList::AfterFetch() {
    m_Name.TrimRight();
    m_NameRuby.TrimRight();
}

int SAssignmentMaster::Compare(const void* a, const void* b) {
    return Diff(SlotRow<SAssignmentMaster>(a).m_MORVAssignmentID, SlotRow<SAssignmentMaster>(b).m_MORVAssignmentID);
}

int SBusinessList::Compare(const void* a, const void* b) {
    const SBusinessList& x = SlotRow<SBusinessList>(a);
    const SBusinessList& y = SlotRow<SBusinessList>(b);
    return FirstDifference({CompareListName(x.m_NameRuby, y.m_NameRuby), CompareListName(x.m_Name, y.m_Name),
                            Diff(x.m_IndexNum, y.m_IndexNum), WrapDifference(x.m_BusinessID, y.m_BusinessID)});
}

int SDistrictList::Compare(const void* a, const void* b) {
    return Diff(SlotRow<SDistrictList>(a).m_DistrictID, SlotRow<SDistrictList>(b).m_DistrictID);
}

int SNewPrefectureList::Compare(const void* a, const void* b) {
    const SNewPrefectureList& x = SlotRow<SNewPrefectureList>(a);
    const SNewPrefectureList& y = SlotRow<SNewPrefectureList>(b);
    return FirstDifference({Diff(x.m_DistrictID, y.m_DistrictID), Diff(x.m_PrefectureID, y.m_PrefectureID)});
}

int SStationMaster::Compare(const void* a, const void* b) {
    return Diff(SlotRow<SStationMaster>(a).m_OrderNumber, SlotRow<SStationMaster>(b).m_OrderNumber);
}

int STeamMaster::Compare(const void* a, const void* b) {
    const STeamMaster& x = SlotRow<STeamMaster>(a);
    const STeamMaster& y = SlotRow<STeamMaster>(b);
    return FirstDifference({Diff(x.m_MORVTeamID, y.m_MORVTeamID), Diff(x.m_MORVStationID, y.m_MORVStationID)});
}
