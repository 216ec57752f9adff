#include "staffdesk/directory/directoryinfo.h"

#include "morv/prefecture.h"
#include "morv/text.h"
#include "platform/db/value.h"
#include "staffdesk/company/stationlist.h"

namespace staffdesk {

namespace {
constexpr DWORD kNoID = 0x7FFFFFFF;
constexpr int kTextLimit = 1024;  // the row text buffer

CStringW Cut(const CStringW& text) {
    return text.GetLength() > kTextLimit ? text.Left(kTextLimit) : text;
}
}  // namespace

CStringW TelephoneText(const CStringW& number, int speedDial) {
    if (static_cast<DWORD>(speedDial) == kNoID) return number;
    CStringW text;
    text.Format(u"%s 短縮: %04d", number.GetString(), speedDial);
    return text;
}

SDirectoryInfo::SDirectoryInfo(CDatabase* database) : m_person(database), m_company(database) {}

bool SDirectoryInfo::AddInfoRow(std::vector<SInfoRow>& rows, const CStringW& label, const CStringW& value, int indent,
                                int image, DWORD data) {
    if (indent != 0 && value.IsEmpty()) return false;
    SInfoRow row;
    row.label = Cut(label);
    row.value = Cut(value);
    row.indent = indent;
    row.image = image;
    row.data = data;
    rows.push_back(row);
    return true;
}

void SDirectoryInfo::AddCommentLines(std::vector<SInfoRow>& rows, const CStringW& text, const char16_t* label) {
    if (text.IsEmpty()) return;
    CStringArray lines;
    DivideString(lines, text, u'\n', true);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CStringW line = lines[i];
        line.TrimRight(u'\r');
        AddInfoRow(rows, i == 0 ? CStringW(label) : CStringW(), line, 1);
    }
}

void SDirectoryInfo::AddHeading(std::vector<SInfoRow>& rows, const char16_t* text, int image) {
    SInfoRow row;
    row.label = text;
    row.image = image;
    rows.push_back(row);
}

void SDirectoryInfo::AddDepartment(std::vector<SInfoRow>& rows, SStationList& department) {
    AddInfoRow(rows, u"部署名", department.m_strName, 1);
    AddInfoRow(rows, u"電話番号", TelephoneText(department.m_strTel, department.m_nSpeedDial), 2);
    AddInfoRow(rows, u"FAX番号", department.m_strFax, 1);
}

// Opens or re-queries the record on "<filter> ?" with the ID; true when it
// holds a row.
bool SDirectoryInfo::Query(CRecordset& record, const CStringW& filter) {
    record.m_strFilter = filter;
    const bool ok = record.IsOpen() ? record.Requery() : record.Open();
    return ok && !(record.IsBOF() && record.IsEOF());
}

std::vector<SInfoRow> SDirectoryInfo::Fill(DWORD c, DWORD u) {
    using platform::db::DbValue;
    bool personRead = false, companyRead = false;
    if (u != kNoID) {
        m_person.m_filterParams = {DbValue::FromInt(static_cast<int32_t>(u))};
        personRead = Query(m_person, u"[UserID] = ?");
        if (personRead && c == kNoID) c = m_person.m_CompanyID;
    }
    if (c != kNoID) {
        m_company.m_filterParams = {DbValue::FromInt(static_cast<int32_t>(c))};
        companyRead = Query(m_company, u"[CompanyID] = ?");
    }
    SStationList* personStation = nullptr;
    if (companyRead && personRead && m_person.m_CompanyID == c) personStation = m_company.GetStationList(m_person.m_Station);

    std::vector<SInfoRow> rows;
    if (companyRead) {
        const SCompanyList& k = m_company;
        AddHeading(rows, u"会社情報", kImageCompany);
        AddInfoRow(rows, u"会社番号", k.GetCompanyNumber(), 1);
        AddInfoRow(rows, u"会社名", k.m_CompanyName, 1);
        AddInfoRow(rows, u"フリガナ", k.m_CompanyNameRuby, 1);
        AddInfoRow(rows, u"支店名", k.m_Branch, 1);
        AddInfoRow(rows, u"郵便番号", k.m_PostNo, 1);
        AddInfoRow(rows, u"都道府県", SPrefectureList::GetName(static_cast<int>(k.m_PrefectureID)), 1);
        AddInfoRow(rows, u"住所", k.m_Address, 1);
        AddInfoRow(rows, u"電話番号", TelephoneText(k.m_Tel, k.m_SpeedDial), 1);
        AddInfoRow(rows, u"FAX番号", k.m_Fax, 1);
        AddInfoRow(rows, u"締日", SCompanyList::GetCutoffDayText(k.m_CutoffDay), 1);
        AddInfoRow(rows, u"支払日", SCompanyList::GetPaymentDayText(k.m_PaymentDay), 1);
        AddCommentLines(rows, k.m_Comment, u"備考");
        const SAccountingInfo& a = k.m_AccountingInfo;
        if (!a.m_strCharge.IsEmpty() || !a.m_strTel.IsEmpty() || !a.m_strFax.IsEmpty() || !a.m_strMemo.IsEmpty()) {
            AddHeading(rows, u"経理情報", kImageNone);
            AddInfoRow(rows, u"担当者", a.m_strCharge, 1);
            AddInfoRow(rows, u"電話番号", a.m_strTel, 1);
            AddInfoRow(rows, u"FAX番号", a.m_strFax, 1);
            AddCommentLines(rows, a.m_strMemo, u"経理備考");
        }
        if (!personRead && m_company.GetStationCount() > 0) {
            AddHeading(rows, u"部署情報", kImageDepartment);
            for (int i = 0; i < m_company.GetStationCount(); ++i) AddDepartment(rows, *m_company.GetStationAt(i));
        }
    }
    if (personStation) {
        AddHeading(rows, u"部署情報", kImageDepartment);
        AddDepartment(rows, *personStation);
    }
    if (personRead) {
        const SUserList& p = m_person;
        AddHeading(rows, u"ユーザー情報", kImagePerson);
        AddInfoRow(rows, u"氏名", p.m_Name, 1);
        AddInfoRow(rows, u"フリガナ", p.m_NameRuby, 1);
        if (personStation) AddInfoRow(rows, u"所属部署", p.m_Station, 1);
        AddInfoRow(rows, u"役職", p.m_Post, 1);
        AddInfoRow(rows, u"携帯番号", TelephoneText(p.m_MobilePhone, p.m_SpeedDial), 1);
        AddInfoRow(rows, u"Eメール", p.m_Email, 1);
        AddCommentLines(rows, p.m_Comment, u"備考");
    }
    if (companyRead) {
        // The persons of the company; afterwards the person record holds
        // them, not the person shown.
        m_person.m_filterParams = {DbValue::FromInt(static_cast<int32_t>(m_company.m_CompanyID))};
        if (Query(m_person, u"CompanyID = ?")) {
            AddHeading(rows, u"担当者一覧", kImagePerson);
            for (; !m_person.IsEOF(); m_person.MoveNext())
                if (m_person.m_UserID != u) AddInfoRow(rows, u"氏名", m_person.m_Name, 1, kImageNone, m_person.m_UserID);
        }
    }
    return rows;
}

}  // namespace staffdesk
