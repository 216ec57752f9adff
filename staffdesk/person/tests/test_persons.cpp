// Persons without a database: the order by job title, reading and name, the
// parts of a name, and the completion of logon accounts with the maker's
// mail domain (default and configured), and the logon name.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "morv/registry.h"
#include "platform/os/settings.h"
#include "staffdesk/person/userlist.h"

namespace {

// Settings of these tests live in a folder of their own.
class PersonSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/kivpersons.XXXXXX";
        dir = mkdtemp(tmpl);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void TearDown() override {
        SRegKey::DeleteValue(HKEY_CURRENT_USER, u"Software\\Morv\\Kivsuite\\Directory", u"MailDomain", false);
        SRegKey::DeleteValue(HKEY_CURRENT_USER, u"Software\\Morv\\Kivsuite\\Directory", u"LogonAccount", false);
    }
    static void Set(const char16_t* name, const char16_t* value) {
        ASSERT_TRUE(SRegKey::WriteString(HKEY_CURRENT_USER, CString(u"Software\\Morv\\Kivsuite\\Directory\\") + name, value));
    }
    static inline std::string dir;
};

SUserList Person(const char16_t* name, const char16_t* ruby = u"", const char16_t* post = u"") {
    SUserList u;
    u.m_Name = name;
    u.m_NameRuby = ruby;
    u.m_Post = post;
    return u;
}

TEST(PersonOrder, PostRankIsTheLastListedTitleContained) {
    struct Case {
        const char16_t* post;
        int rank;
    } cases[] = {
        {u"代表取締役社長", 16}, {u"社長", 16},     {u"支店長代理", 19}, {u"部長代理", 26},   {u"代表取締役会長", 15},
        {u"チーフ", 35},         {u"営業担当", 0x7FFFFFFF}, {u"", 0x7FFFFFFF}, {u"大阪支店長", 18},
    };
    for (const Case& c : cases) EXPECT_EQ(SUserList::GetPostRank(c.post), c.rank) << CStringA(c.post).GetString();
}

TEST(PersonOrder, RankedThenUnrankedThenWithoutPostThenReadingAndName) {
    std::vector<SUserList> people;
    people.push_back(Person(u"N1"));                         // no post, no reading
    people.push_back(Person(u"N2", u"かとう"));               // no post, reading
    people.push_back(Person(u"N3", u"", u"営業担当"));        // unranked post
    people.push_back(Person(u"N4", u"", u"課長"));            // 30
    people.push_back(Person(u"N5", u"", u"代表取締役社長"));  // 16
    people.push_back(Person(u"N6", u"あべ", u"社長"));        // 16, with reading
    people.push_back(Person(u"N7", u"", u"支店長"));          // 18
    SPArray<SUserList> rows;
    for (auto& p : people) rows.Add(&p);
    std::qsort(rows.GetData(), static_cast<size_t>(rows.GetSize()), sizeof(SUserList*), SUserList::Compare);
    std::vector<CStringW> order;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) order.push_back(rows[i]->m_Name);
    EXPECT_EQ(order, (std::vector<CStringW>{u"N6", u"N5", u"N7", u"N4", u"N3", u"N2", u"N1"}));
    // Equal readings compare equal whatever the names.
    SUserList a = Person(u"A", u"よみ"), b = Person(u"B", u"よみ");
    SUserList *pa = &a, *pb = &b;
    EXPECT_EQ(SUserList::Compare(&pa, &pb), 0);
}

TEST(PersonNames, PartsAroundTheFirstBlank) {
    struct Case {
        const char16_t* name;
        const char16_t* first;
        const char16_t* second;
        const char16_t* shortName;
    } cases[] = {
        {u"AB CD", u"AB", u"CD", u"AB(C)"},  {u"ABCD", u"ABCD", u"", u"ABCD"},     {u"AB ", u"AB", u"", u"AB()"},
        {u" AB", u" AB", u"", u" AB"},       {u"山田 太郎", u"山田", u"太郎", u"山田(太)"}, {u"", u"", u"", u""},
        {u"A B C", u"A", u"B C", u"A(B)"},
    };
    for (const Case& c : cases) {
        SUserList u = Person(c.name);
        EXPECT_EQ(u.GetFirstName(), c.first);
        EXPECT_EQ(u.GetSecondName(), c.second);
        EXPECT_EQ(u.GetShortName(), c.shortName);
    }
}

TEST_F(PersonSettings, AccountsWithOnlyTheDomainStemAreCompleted) {
    struct Case {
        const char16_t* account;
        const char16_t* looked;
    } cases[] = {
        {u"taro@morv", u"taro@morv.co.jp"},
        {u"taro@morv.co.jp", u"taro@morv.co.jp"},
        {u"taro@morv.CO.JP", u"taro@morv.CO.JP"},
        {u"taro@morv.local", u"taro@morv.local"},
        {u"taro@morv.LOCAL", u"taro@morv.LOCAL"},
        {u"MORV\\taro", u"MORV\\taro"},
        {u"taro@MORV", u"taro@MORV"},
        {u"taro@other.jp", u"taro@other.jp"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(SUserList::CompleteAccount(c.account), c.looked) << CStringA(c.account).GetString();
    Set(u"MailDomain", u"example.co.jp");
    EXPECT_EQ(SUserList::CompleteAccount(u"taro@example"), u"taro@example.co.jp");
    EXPECT_EQ(SUserList::CompleteAccount(u"taro@morv"), u"taro@morv");
}

TEST_F(PersonSettings, LogonNameIsTheConfiguredAccountElseTheLoginName) {
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(SUserList::GetLogonName(), CStringW::FromUtf8(pw->pw_name));
    Set(u"LogonAccount", u"hanako@morv");
    EXPECT_EQ(SUserList::GetLogonName(), u"hanako@morv");
}

TEST(PersonCopy, CopiesAreDetachedWithoutFilterAndAssignmentKeepsTheTarget) {
    SUserList source = Person(u"山田 太郎");
    source.m_UserID = 4;
    SUserList copy(source);
    EXPECT_EQ(copy.m_pDatabase, nullptr);
    EXPECT_TRUE(copy.m_strFilter.IsEmpty());
    EXPECT_EQ(copy.m_Name, u"山田 太郎");
    EXPECT_TRUE(copy == source);
    CDatabase db;  // never opened
    SUserList target(&db);
    target = source;
    EXPECT_EQ(target.m_pDatabase, &db);
    EXPECT_EQ(target.m_strFilter, u"[UserID] >= 0");
    EXPECT_EQ(target.m_UserID, 4u);
    SUserList fresh;
    EXPECT_EQ(fresh.m_UserID, 0x7FFFFFFFu);
    EXPECT_EQ(fresh.m_SpeedDial, 0x7FFFFFFF);
    EXPECT_EQ(fresh.m_CreatedDate.GetStatus(), COleDateTime::null);
}

}  // namespace
