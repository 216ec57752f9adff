// Property sheets whose pages are destroyed before the sheet, in every order,
// and pages taken off a sheet: the sheet never calls a page that is gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QPushButton>
#include <QTabWidget>

#include "platform/tests/ui_testenv.h"

#include "platform/ui/propsheet.h"

namespace {

// Counts the calls it gets; a call after destruction is a use of freed
// memory, which the sanitized build reports.
class CountingPage : public CPropertyPage {
public:
    explicit CountingPage(const char16_t* caption, std::vector<const CPropertyPage*>* log = nullptr)
        : CPropertyPage(caption), log_(log) {}
    BOOL OnSetActive() override {
        ++setActive;
        if (log_) log_->push_back(this);
        return TRUE;
    }
    BOOL OnKillActive() override {
        ++killActive;
        if (log_) log_->push_back(this);
        return TRUE;
    }
    int setActive = 0;
    int killActive = 0;

private:
    std::vector<const CPropertyPage*>* log_;
};

// A sheet that holds its pages as members: they are destroyed before the
// sheet's own part, while its tabs still show them.
class MemberSheet : public CPropertySheet {
public:
    MemberSheet() : CPropertySheet(u"members"), first(u"一"), second(u"二", &log), third(u"三", &log) {
        first.m_strHeaderTitle = u"見出し";
        AddPage(&first);
        AddPage(&second);
        AddPage(&third);
    }
    std::vector<const CPropertyPage*> log;
    CountingPage first, second, third;
};

}  // namespace

TEST(PropertySheet, PagesDestroyedBeforeTheirSheetInEveryOrder) {
    UiTestApp();
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}};
    for (const auto& order : orders) {
        CPropertySheet sheet(u"sheet");
        std::unique_ptr<CountingPage> pages[3];
        for (int i = 0; i < 3; ++i) {
            pages[i] = std::make_unique<CountingPage>(u"page");
            if (i == 1) pages[i]->m_strHeaderTitle = u"見出し";  // a page in a header box
            sheet.AddPage(pages[i].get());
        }
        sheet.SetActivePage(1);
        int left = 3;
        for (int i : order) {
            pages[i].reset();
            --left;
            EXPECT_EQ(sheet.GetPageCount(), left);
            EXPECT_EQ(sheet.Tabs()->count(), left);
        }
        EXPECT_EQ(sheet.GetPageCount(), 0);
        EXPECT_EQ(sheet.Tabs()->count(), 0);
        EXPECT_EQ(sheet.GetActivePage(), nullptr);
    }
}

TEST(PropertySheet, ADestroyedPageLeavesTheOthersWorking) {
    UiTestApp();
    CPropertySheet sheet(u"sheet");
    auto a = std::make_unique<CountingPage>(u"a");
    auto b = std::make_unique<CountingPage>(u"b");
    auto* c = new CountingPage(u"c");  // owned by the sheet
    sheet.AddPage(a.get());
    sheet.AddPage(b.get());
    sheet.AddPage(c);
    sheet.SetActivePage(0);
    a.reset();  // the active page goes
    ASSERT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetPage(0), b.get());
    EXPECT_EQ(sheet.GetPage(1), c);
    // Switching pages now calls only the pages that are left.
    const int killed = b->killActive;
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActivePage(), c);
    EXPECT_GE(c->setActive, 1);
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(c->killActive, 1);
    EXPECT_GE(b->setActive, 1);
    EXPECT_GE(b->killActive, killed);
    // Modified state of a page that goes no longer keeps Apply on.
    b->SetModified(TRUE);
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    b.reset();
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    EXPECT_EQ(sheet.GetPageCount(), 1);
}

TEST(PropertySheet, MemberPagesOfADestroyedSheetAreNotCalled) {
    UiTestApp();
    for (bool shown : {false, true}) {
        MemberSheet sheet;
        if (shown) sheet.show();
        sheet.SetActivePage(2);
        sheet.SetActivePage(1);
        EXPECT_EQ(sheet.GetActivePage(), &sheet.second);
        // third, then second, then first go before the sheet's own part.
    }
}

TEST(PropertySheet, RemovedPageOutlivesItsSheet) {
    UiTestApp();
    auto page = std::make_unique<CountingPage>(u"kept");
    {
        CPropertySheet sheet(u"sheet");
        page->m_strHeaderTitle = u"見出し";
        sheet.AddPage(page.get());
        sheet.AddPage(new CountingPage(u"other"));
        sheet.RemovePage(0);
        EXPECT_EQ(page->parentWidget(), nullptr);
        EXPECT_EQ(sheet.GetPageCount(), 1);
    }
    page->SetModified(TRUE);  // no sheet to tell any more
    EXPECT_TRUE(page->IsModified());
}
