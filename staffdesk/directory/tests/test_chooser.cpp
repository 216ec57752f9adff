// The company chooser's keyword rules and its drop-down filtering, on a
// stand-in list that records every insert and delete.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morv/prefecture.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/directory/companychooser.h"
#include "staffdesk/directory/directorysearch.h"

using staffdesk::SCompanyChooser;

namespace {

int PrefectureIndex(const char16_t* name) {
    for (int i = 0; i < SPrefectureList::PrefectureCount; ++i)
        if (CStringW(SPrefectureList::GetName(i)) == name) return i;
    return -1;
}

std::unique_ptr<SCompanyList> Company(DWORD id, const char16_t* name, const char16_t* ruby, const char16_t* branch,
                                      const char16_t* prefecture) {
    auto c = std::make_unique<SCompanyList>();
    c->m_CompanyID = id;
    c->m_CompanyName = name;
    c->m_CompanyNameRuby = ruby;
    c->m_Branch = branch;
    c->m_PrefectureID = static_cast<DWORD>(PrefectureIndex(prefecture));
    return c;
}

struct FakeList : staffdesk::SChooserListPort {
    struct Entry {
        CStringW text;
        DWORD data = 0;
    };
    std::vector<Entry> entries;
    int cur = -1;
    CStringW edit;
    int inserts = 0, deletes = 0;

    int GetCount() const override { return static_cast<int>(entries.size()); }
    DWORD GetItemData(int i) const override { return entries[i].data; }
    int InsertString(int i, const CStringW& t) override {
        ++inserts;
        entries.insert(entries.begin() + i, Entry{t, 0});
        if (cur >= i) ++cur;  // the current entry moves down as in a real list
        return i;
    }
    int AddString(const CStringW& t) override {
        entries.push_back(Entry{t, 0});
        return GetCount() - 1;
    }
    void SetItemData(int i, DWORD d) override { entries[i].data = d; }
    void DeleteString(int i) override {
        ++deletes;
        entries.erase(entries.begin() + i);
        if (cur == i)
            cur = -1;
        else if (cur > i)
            --cur;
    }
    int GetCurSel() const override { return cur; }
    void SetCurSel(int i) override { cur = i; }
    void ResetContent() override {
        entries.clear();
        cur = -1;
    }
    CStringW GetWindowText() const override { return edit; }
    void SetWindowText(const CStringW& t) override { edit = t; }
    void ClearSelectionKeepingEditText() override { cur = -1; }

    std::vector<DWORD> Offered() const {
        std::vector<DWORD> ids;
        for (const auto& e : entries) ids.push_back(e.data);
        return ids;
    }
};

class Chooser : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<SCompanyList>> owned;
    SPArray<SCompanyList> rows;
    FakeList list;
    SCompanyChooser box{list};

    void SetUp() override {
        owned.push_back(Company(1, u"株式会社青山建設", u"アオヤマケンセツ", u"東京支店", u"東京都"));
        owned.push_back(Company(2, u"大川工務店", u"オオカワコウムテン", u"", u"大阪府"));
        owned.push_back(Company(3, u"ABC Builders", u"エービーシー", u"本社", u"東京都"));
        for (auto& c : owned) rows.Add(c.get());
        ASSERT_TRUE(box.SetCacheData(rows));
        box.AddCompany(u"(指定なし)", SCompanyChooser::kNoCompany);
        for (auto& c : owned) box.AddCompany(c->GetSymbolName(true), c->m_CompanyID);
    }
    std::vector<DWORD> Filter(const char16_t* typed) {
        list.edit = typed;
        box.UpdateDropDown();
        return list.Offered();
    }
};

}  // namespace

TEST(ChooserKeywords, AreTrimmedSplitAndNormalised) {
    // Half-width katakana become full-width, full-width Latin and digits half-width.
    CStringArray k = staffdesk::ChooserKeywords(u"  ｱｵﾔﾏ  ＡＢＣ１ ");
    ASSERT_EQ(k.GetSize(), 3);
    EXPECT_EQ(k[0], CStringW(u"アオヤマ"));
    EXPECT_EQ(k[1], CStringW(u""));  // two spaces in a row leave an empty keyword
    EXPECT_EQ(k[2], CStringW(u"ABC1"));
    EXPECT_EQ(staffdesk::ChooserKeywords(u" \t ").GetSize(), 0);
}

TEST_F(Chooser, KeywordsMatchEveryWordInNameSymbolPrefectureOrReading) {
    const DWORD none = SCompanyChooser::kNoCompany;
    struct Case {
        const char16_t* typed;
        std::vector<DWORD> offered;
    } cases[] = {
        {u"", {none, 1, 2, 3}},
        {u"   ", {none, 1, 2, 3}},
        {u"東京都", {1, 3}},            // prefecture name
        {u"東京都 本社", {3}},          // both words needed (branch via symbol name)
        {u"あおやま", {1}},             // hiragana against the katakana reading
        {u"ｵｵｶﾜ", {2}},                 // half-width katakana made full-width first
        {u"ＡＢＣ", {3}},               // full-width letters made half-width
        {u"abc", {}},                   // case-sensitive
        {u"(株)青山", {1}},             // the short form of the legal form in the symbol name
        {u"大川 東京都", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Filter(c.typed), c.offered) << std::u16string(c.typed).size();
}

TEST_F(Chooser, FilteringInsertsAndDeletesOnlyWhereTheOfferChanged) {
    Filter(u"");
    EXPECT_EQ(list.inserts, 4);
    list.inserts = 0;
    Filter(u"東京都");
    EXPECT_EQ(list.inserts, 0);
    EXPECT_EQ(list.deletes, 2);
    list.deletes = 0;
    Filter(u"");
    EXPECT_EQ(list.inserts, 2);
    EXPECT_EQ(list.deletes, 0);
    EXPECT_EQ(list.Offered(), (std::vector<DWORD>{SCompanyChooser::kNoCompany, 1, 2, 3}));
}

TEST_F(Chooser, ChoosingThenEditingTheTextDropsTheChoice) {
    Filter(u"大川");
    list.cur = 0;  // the user picks the one offered entry
    box.OnSelEndOk();
    EXPECT_EQ(box.GetCompanyID(), 2u);
    EXPECT_EQ(list.edit, CStringW(u"大川工務店"));
    EXPECT_EQ(box.GetCurSel(), 2);
    // While chosen, a filtering run offers everything.
    EXPECT_EQ(Filter(u"大川工務店"), (std::vector<DWORD>{SCompanyChooser::kNoCompany, 1, 2, 3}));
    EXPECT_EQ(list.cur, 2);
    EXPECT_FALSE(box.OnKeyUp(true));
    list.edit = u"大川工務";
    EXPECT_TRUE(box.OnKeyUp(true));
    EXPECT_EQ(box.GetCompanyID(), SCompanyChooser::kNoChoice);
    EXPECT_EQ(box.GetCompanyName(), CStringW(u"大川工務"));
}

TEST_F(Chooser, ProgramChoicesAndItemListEdits) {
    // An entry not in the list is appended to it without item data.
    EXPECT_EQ(box.SetCurSel(3), 3);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(box.GetCompanyID(), 3u);
    EXPECT_EQ(box.GetCompanyName(), owned[2]->GetSymbolName(true));
    EXPECT_EQ(box.SetCurSel(9), -1);
    EXPECT_EQ(box.GetCompanyID(), SCompanyChooser::kNoChoice);
    EXPECT_EQ(list.edit, CStringW());
    EXPECT_FALSE(box.SetCompanyID(77));
    EXPECT_TRUE(box.SetCompanyID(1));
    EXPECT_EQ(box.GetCompanyID(), 1u);

    EXPECT_EQ(box.InsertString(0, u"x"), -1);
    EXPECT_EQ(box.InsertString(box.GetCount(), u"x"), -1);
    EXPECT_EQ(box.InsertString(1, u"x"), 1);
    EXPECT_EQ(box.GetItem(1)->companyID, 0u);
    EXPECT_EQ(box.DeleteString(1), 1);
    EXPECT_EQ(box.DeleteString(40), -1);
    EXPECT_EQ(box.InsertCompany(6, u"far", 9), 6);
    EXPECT_EQ(box.GetCount(), 7);
    EXPECT_EQ(box.GetItem(5)->listPosition, -1);
    CStringW text = u"keep";
    box.GetLBText(99, text);
    EXPECT_EQ(text, CStringW(u"keep"));
    EXPECT_EQ(box.SetItemData(6, 0x100000005ull), 6);
    EXPECT_EQ(box.GetItem(6)->companyID, 5u);

    EXPECT_FALSE(box.SetCacheData(rows));
    box.ResetContent();
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_EQ(box.GetCompanyList(1), nullptr);
    EXPECT_TRUE(box.SetCacheData(rows));
}
