#include "portfolio/picker/projectpicker.h"

#include <algorithm>
#include <cstdlib>

#include "jobbook/project/projecttable.h"
#include "morv/database.h"
#include "morv/numbers.h"
#include "morv/prefecture.h"
#include "platform/core/exceptions.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/person/userlist.h"

namespace portfolio {

const char16_t* const kNoCheckListText = u"リストなし";

namespace {

const char16_t* const kHeadings[kColumnCount] = {u"図面の種類", u"プロジェクト名", u"発注会社", u"都道府県",
                                                 u"受注日",     u"作成日",         u"更新日",   u"チェックリスト"};

// Projects that no order of [ProjectInfo] names.
constexpr const char16_t* kWithoutCheckList =
    u" and not exists (select [ListID] from [ProjectInfo] where [ProjectInfo].[ProjectID] = [Project].[ProjectID])";

template <class T>
void SortCache(SPArray<T>& rows) {
    if (rows.GetSize() > 1)
        std::qsort(rows.GetData(), static_cast<size_t>(rows.GetSize()), sizeof(T*), T::Compare);
}

// Frees listed projects however the listing ends.
struct ProjectsGuard {
    SPArray<SProjectData> projects;
    ~ProjectsGuard() { SProjectTable::ReleaseData(projects); }
};

}  // namespace

const char16_t* ColumnHeading(int column) { return column >= 0 && column < kColumnCount ? kHeadings[column] : u""; }

int ColumnAlignment(int column) { return column >= 3 ? 1 : 0; }

SProjectPicker::SProjectPicker(CDatabase* database) : m_pDatabase(database) {}

SProjectPicker::~SProjectPicker() {
    SCompanyList::ReleaseData(m_companies);
    SUserList::ReleaseData(m_users);
}

void SProjectPicker::LoadCaches() {
    SCompanyList::ReleaseData(m_companies);
    m_companies.RemoveAll();
    SUserList::ReleaseData(m_users);
    m_users.RemoveAll();
    SCompanyList::ListupData(m_companies, m_pDatabase, u"[CompanyID] >= 0", u"");
    SUserList::ListupData(m_users, m_pDatabase, u"[UserID] >= 0", u"");
    SortCache(m_companies);
    SortCache(m_users);
}

SCompanyList* SProjectPicker::GetCompanyList(DWORD companyID) const {
    for (INT_PTR i = m_companies.GetSize() - 1; i >= 0; --i)
        if (m_companies[i] != nullptr && m_companies[i]->m_CompanyID == companyID)
            return const_cast<SCompanyList*>(m_companies[i]);
    return nullptr;
}

SUserList* SProjectPicker::GetUserList(DWORD userID) const {
    for (INT_PTR i = m_users.GetSize() - 1; i >= 0; --i)
        if (m_users[i] != nullptr && m_users[i]->m_UserID == userID) return const_cast<SUserList*>(m_users[i]);
    return nullptr;
}

int SProjectPicker::GetUserIDs(SArray<DWORD>& ids, DWORD companyID) const {
    for (INT_PTR i = 0; i < m_users.GetSize(); ++i)
        if (m_users[i] != nullptr && m_users[i]->m_CompanyID == companyID) ids.Add(m_users[i]->m_UserID);
    return static_cast<int>(ids.GetSize());
}

void SProjectPicker::SetupFilter() { m_filter = portfolio::SetupFilter(m_settings.Options, COleDateTime::GetCurrentTime()); }

std::vector<SProjectRow> SProjectPicker::ReadRows() {
    SetupFilter();
    if (!m_filter.valid) throw CDBException(AFX_SQL_ERROR, CStringW(u"抽出する日付が範囲外です。"));

    // The projects without a check list (all of them when there is no
    // order table at all).
    std::vector<DWORD> without;
    const bool orders = IsTableExists(m_pDatabase, u"ProjectInfo");
    if (orders) {
        const CStringW condition = m_filter.where + kWithoutCheckList;
        SRecordIndex index(m_pDatabase);
        index.m_filterParams = m_filter.params;
        const int count = index.GetCount(u"[Project]", u"[ProjectID]", condition);
        if (count > 0) {
            without.resize(static_cast<size_t>(count));
            index.m_filterParams = m_filter.params;
            const int read = index.GetIndex(u"[Project]", u"[ProjectID]", condition, without.data(), count);
            without.resize(static_cast<size_t>(std::clamp(read, 0, count)));
        }
        std::sort(without.begin(), without.end());
    }

    ProjectsGuard listed;
    {
        SProjectDataBulk rs(m_pDatabase);
        rs.SetRowsetSize(SProjectDataBulk::kRowsetSize);
        rs.m_strFilter = m_filter.where;
        rs.m_filterParams = m_filter.params;
        rs.m_strSort = m_sort;
        if (rs.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly | CRecordset::useMultiRowFetch))
            kivtable::ListRows(rs, listed.projects);
    }

    std::vector<SProjectRow> rows;
    rows.reserve(static_cast<size_t>(listed.projects.GetSize()));
    for (INT_PTR i = 0; i < listed.projects.GetSize(); ++i) {
        const SProjectData* p = listed.projects[i];
        if (p == nullptr) continue;
        SProjectRow r;
        r.projectID = p->ProjectID;
        r.planType = p->PlanType;
        r.orderer = GetCompanyList(p->OrdererCompanyID);
        r.withoutCheckList = !orders || std::binary_search(without.begin(), without.end(), p->ProjectID);
        r.texts[0] = SProjectData::GetPlanType(p->PlanType);
        r.texts[1] = p->Name;
        if (r.orderer != nullptr) r.texts[2] = r.orderer->GetSymbolName(true);
        r.texts[3] = SPrefectureList::GetName(static_cast<int>(p->PrefectureID));
        r.texts[4] = FormatDateTimeW(p->OrderedDate, FDT_DATE | FDT_TIME | FDT_SHORT);
        r.texts[5] = FormatDateTimeW(p->CreatedDate, FDT_DATE | FDT_TIME | FDT_SHORT);
        r.texts[6] = FormatDateTimeW(p->UpdatedDate, FDT_DATE | FDT_TIME | FDT_SHORT);
        if (r.withoutCheckList) r.texts[7] = kNoCheckListText;
        rows.push_back(std::move(r));
    }
    return rows;
}

bool SProjectPicker::FindProject(int& index, DWORD projectID) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].projectID == projectID) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

}  // namespace portfolio
