// The directory search and the information blocks over a small directory in
// the database (SQLite and PostgreSQL).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "morv/prefecture.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/directory/directoryinfo.h"
#include "staffdesk/directory/directorysearch.h"
#include "staffdesk/person/userlist.h"
#include "staffdesk/records/tests/directory_db.h"

using namespace directorytest;
using staffdesk::SDirectoryCriteria;

namespace {

constexpr DWORD kNone = 0x7FFFFFFF;

int Prefecture(const char16_t* name) {
    for (int i = 0; i < SPrefectureList::PrefectureCount; ++i)
        if (CStringW(SPrefectureList::GetName(i)) == name) return i;
    return -1;
}

class Directory : public DirectoryDb {
protected:
    void SetUp() override {
        DirectoryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const char16_t* insertCompany =
            u"INSERT INTO [CompanyList] ([CompanyID], [CompanyName], [CompanyNameRuby], [Branch], [PostNo], "
            u"[PrefectureID], [Address], [Tel], [Fax], [SpeedDial], [StationList], [Comment], [AccountingCharge]) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        Exec(insertCompany, {I(1), T(u"青山建設"), T(u"アオヤマケンセツ"), T(u""), T(u"100-0001"), I(Prefecture(u"東京都")),
                             T(u"千代田区1-1"), T(u"03-1111-2222"), T(u"03(1111)3333"), I(12),
                             T(u"工事部:03-5555-6666:03-5555-7777:3, 営業部:045-000-0000"),
                             T(u"一行目\r\n\r\n三行目"), T(u"")});
        Exec(insertCompany, {I(2), T(u"大川工務店"), T(u"オオカワコウムテン"), T(u"梅田支店"), T(u"5300001"),
                             I(Prefecture(u"大阪府")), T(u"北区東京町2"), T(u"06-2222-3333"), T(u""), I(kNone), T(u""),
                             T(u""), T(u"経理 花子")});
        Exec(insertCompany, {I(-5), T(u"青山削除済"), T(u""), T(u""), T(u""), I(0), T(u""), T(u""), T(u""), I(kNone),
                             T(u""), T(u""), T(u"")});
        const char16_t* insertPerson =
            u"INSERT INTO [UserList] ([UserID], [CompanyID], [Name], [NameRuby], [Station], [Post], [MobilePhone], "
            u"[SpeedDial], [Email]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        Exec(insertPerson, {I(10), I(1), T(u"青木一郎"), T(u"アオキイチロウ"), T(u"工事部"), T(u"部長"), T(u"090-1234-5678"),
                            I(kNone), T(u"aoki@example.jp")});
        Exec(insertPerson, {I(11), I(1), T(u"山田花子"), T(u"ヤマダハナコ"), T(u"総務部"), T(u""), T(u""), I(kNone), T(u"")});
        Exec(insertPerson, {I(-12), I(1), T(u"退職太郎"), T(u""), T(u""), T(u""), T(u""), I(kNone), T(u"")});
    }

    // The found entries as "c<ID>" and "p<ID>" in list order.
    std::vector<std::string> Search(const SDirectoryCriteria& criteria) {
        staffdesk::SDirectoryEntries found;
        staffdesk::SearchDirectory(&db, criteria, found);
        std::vector<std::string> out;
        for (CObject* o : found.order) {
            if (o->IsKindOf(RUNTIME_CLASS(SCompanyList)))
                out.push_back("c" + std::to_string(static_cast<int>(static_cast<SCompanyList*>(o)->m_CompanyID)));
            else
                out.push_back("p" + std::to_string(static_cast<int>(static_cast<SUserList*>(o)->m_UserID)));
        }
        return out;
    }
    static SDirectoryCriteria Name(const char16_t* t) {
        SDirectoryCriteria c;
        c.name = TRUE;
        c.nameText = t;
        return c;
    }
    static SDirectoryCriteria Tel(const char16_t* t) {
        SDirectoryCriteria c;
        c.tel = TRUE;
        c.telText = t;
        return c;
    }
    static SDirectoryCriteria Address(const char16_t* t) {
        SDirectoryCriteria c;
        c.address = TRUE;
        c.addressText = t;
        return c;
    }
};

using Rows = std::vector<std::string>;

TEST_P(Directory, SearchCriteriaFindCompaniesBeforePersons) {
    EXPECT_EQ(Search(Name(u"青")), (Rows{"c1", "p10"}));             // live companies only; every person
    EXPECT_EQ(Search(Name(u"大川 山田")), (Rows{"c2", "p11"}));      // either keyword
    EXPECT_EQ(Search(Name(u"おおかわ")), (Rows{"c2"}));               // hiragana against the reading
    EXPECT_EQ(Search(Name(u"青あ")), (Rows{}));                       // mixed kana: names only
    EXPECT_EQ(Search(Name(u" ")).size(), 5u);                          // a leading space passes all
    EXPECT_EQ(Search(Tel(u"(03)11112222")), (Rows{"c1"}));
    EXPECT_EQ(Search(Tel(u"55556666")), (Rows{"c1"}));                 // a department's number
    EXPECT_EQ(Search(Tel(u"0901234")), (Rows{"p10"}));                 // a mobile number
    EXPECT_EQ(Search(Address(u"100-0001")), (Rows{"c1"}));
    EXPECT_EQ(Search(Address(u"1000001")), (Rows{"c1"}));
    EXPECT_EQ(Search(Address(u"530-0001")), (Rows{}));                 // stored without its hyphen
    EXPECT_EQ(Search(Address(u"東京都")), (Rows{"c1"}));               // the prefecture's whole name
    EXPECT_EQ(Search(Address(u"東京")), (Rows{"c2"}));                 // otherwise only the texts
    SDirectoryCriteria number;
    number.number = TRUE;
    SCompanyList c1(&db);
    ASSERT_TRUE(c1.Open(1));
    number.numberText = c1.GetCompanyNumber().Right(6);
    EXPECT_EQ(Search(number), (Rows{"c1"}));
    SDirectoryCriteria both = Name(u"青");
    both.address = TRUE;
    both.addressText = u"千代田";
    EXPECT_EQ(Search(both), (Rows{"c1"}));  // no person passes an address criterion
}

std::vector<std::u16string> Texts(const std::vector<staffdesk::SInfoRow>& rows) {
    std::vector<std::u16string> out;
    for (const auto& r : rows) out.push_back(std::u16string(r.label.GetString()) + u"|" + r.value.GetString());
    return out;
}

TEST_P(Directory, InformationOfAPersonShowsCompanyDepartmentPersonAndColleagues) {
    staffdesk::SDirectoryInfo info(&db);
    const auto rows = info.Fill(kNone, 10);
    const auto t = Texts(rows);
    auto has = [&](const char16_t* s) { return std::find(t.begin(), t.end(), std::u16string(s)) != t.end(); };
    EXPECT_EQ(t.front(), u"会社情報|");
    EXPECT_TRUE(has(u"電話番号|03-1111-2222 短縮: 0012"));
    EXPECT_TRUE(has(u"備考|一行目"));
    EXPECT_TRUE(has(u"|三行目"));
    EXPECT_FALSE(has(u"支店名|"));       // empty values leave no row
    EXPECT_FALSE(has(u"経理情報|"));     // no accounting field filled
    EXPECT_TRUE(has(u"部署情報|"));
    EXPECT_TRUE(has(u"電話番号|03-5555-6666 短縮: 0003"));
    EXPECT_FALSE(has(u"部署名|営業部"));  // only the person's department
    EXPECT_TRUE(has(u"所属部署|工事部"));
    EXPECT_TRUE(has(u"携帯番号|090-1234-5678"));
    EXPECT_EQ(std::count(t.begin(), t.end(), u"氏名|青木一郎"), 1);  // not repeated among the colleagues
    EXPECT_TRUE(has(u"担当者一覧|"));
    EXPECT_TRUE(has(u"氏名|退職太郎"));  // removed persons too
    for (const auto& r : rows)
        if (r.value == CStringW(u"山田花子")) EXPECT_EQ(r.data, 11u);
    // The department's telephone row sits one step deeper.
    for (const auto& r : rows)
        if (r.label == CStringW(u"電話番号") && r.value.Find(u"5555") >= 0) EXPECT_EQ(r.indent, 2);
}

TEST_P(Directory, InformationOfACompanyAloneAndOfUnknownIds) {
    staffdesk::SDirectoryInfo info(&db);
    auto t = Texts(info.Fill(1, kNone));
    auto count = [&](const char16_t* s) { return std::count(t.begin(), t.end(), std::u16string(s)); };
    EXPECT_EQ(count(u"部署名|工事部"), 1);
    EXPECT_EQ(count(u"部署名|営業部"), 1);
    EXPECT_EQ(count(u"ユーザー情報|"), 0);
    EXPECT_EQ(count(u"氏名|青木一郎"), 1);

    t = Texts(info.Fill(2, kNone));
    EXPECT_EQ(count(u"経理情報|"), 1);
    EXPECT_EQ(count(u"担当者|経理 花子"), 1);
    EXPECT_EQ(count(u"電話番号|06-2222-3333"), 1);  // no speed dial
    EXPECT_EQ(count(u"担当者一覧|"), 0);            // no persons

    // A person in another company's department name gets no department block.
    Exec(u"UPDATE [UserList] SET [Station] = ? WHERE [UserID] = 10", {T(u"存在しない部")});
    t = Texts(info.Fill(kNone, 10));
    EXPECT_EQ(count(u"部署情報|"), 0);
    EXPECT_EQ(count(u"所属部署|存在しない部"), 0);

    EXPECT_TRUE(info.Fill(999, kNone).empty());
    EXPECT_TRUE(info.Fill(kNone, 999).empty());
}

KIV_DB_ENGINES(Directory);

}  // namespace
