// Page trees: collecting pages by span and floor, finding groups and pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kivlist/statement/pagemap.h"

namespace {

constexpr DWORD kAny = 0x7fffffff;

// root (plain group)
//  title, index                         leaves of a plain group: never collected
//  span 10: a(1), floor 100: b(2) c(opening), floor 200: d(2)
//  span 20: floor 100: e(2)
//  plain sub-group: floor 300: f(entity 5); g(9) directly under the sub-group
struct Tree {
    std::unique_ptr<SPageMaps> root = std::make_unique<SPageMaps>();
    STitlePage* title;
    SSpanPage* span10;
    SSpanPage* span20;
    SFloorPage *floor100, *floor200, *floor100b, *floor300;
    SPageMap *a, *b, *c, *d, *e, *f, *g;

    Tree()
    {
        root->Add(title = new STitlePage(0));
        root->Add(new SIndexPage);
        root->Add(span10 = new SSpanPage(10));
        span10->Add(a = new SStatementPage(1));
        span10->Add(floor100 = new SFloorPage(100));
        floor100->Add(b = new SStatementPage(2));
        floor100->Add(c = new SOpeningPage);
        span10->Add(floor200 = new SFloorPage(200));
        floor200->Add(d = new SStatementPage(2));
        root->Add(span20 = new SSpanPage(20));
        span20->Add(floor100b = new SFloorPage(100));
        floor100b->Add(e = new SStatementPage(2));
        auto* plain = new SPageMaps;
        root->Add(plain);
        plain->Add(floor300 = new SFloorPage(300));
        floor300->Add(f = new SEntityPage(5));
        plain->Add(g = new SStatementPage(9));
    }

    std::string Name(const SPageMap* p) const
    {
        const SPageMap* all[] = {a, b, c, d, e, f, g};
        const char* names = "abcdefg";
        for (int i = 0; i < 7; ++i)
            if (all[i] == p)
                return std::string(1, names[i]);
        return "?";
    }
    std::string Names(const SPageList& pages) const
    {
        std::string s;
        for (INT_PTR i = 0; i < pages.GetSize(); ++i)
            s += Name(pages[i]);
        return s;
    }
};

TEST(PageMaps, GetPagesTable)
{
    struct Case {
        DWORD span, floor;
        bool checkedOnly;
        bool uncheckE;
        const char* expected;
    } cases[] = {
        {kAny, kAny, false, false, "abcdef"},
        {10, kAny, false, false, "abcdf"},  // the plain sub-group has no span: it matches any
        {20, kAny, false, false, "ef"},
        {30, kAny, false, false, "f"},
        {kAny, 100, false, false, "abce"},  // a span group has no floor: its own leaves match any floor
        {10, 200, false, false, "ad"},
        {kAny, 999, false, false, "a"},
        {kAny, kAny, true, false, "abcdef"},
        {kAny, kAny, true, true, "abcdf"},  // span 20 and its floor hold only an unchecked page
        {20, 100, true, true, ""},
        {20, 100, false, true, "e"},
    };
    for (const Case& k : cases) {
        Tree t;
        if (k.uncheckE)
            t.e->SetChecked(false);
        EXPECT_EQ(t.Names(t.root->GetPages(k.span, k.floor, k.checkedOnly)), k.expected)
            << "span " << k.span << " floor " << k.floor << " checked " << k.checkedOnly << " uncheck " << k.uncheckE;
    }
}

TEST(PageMaps, GetPagesFromAGroupFiltersTheGroupItself)
{
    Tree t;
    EXPECT_EQ(t.Names(t.span10->GetPages(kAny, kAny, false)), "abcd");
    EXPECT_EQ(t.Names(t.span10->GetPages(20, kAny, false)), "");
    EXPECT_EQ(t.Names(t.floor100->GetPages(kAny, kAny, false)), "bc");
}

TEST(PageMaps, CheckedGroupsAndIds)
{
    Tree t;
    EXPECT_TRUE(t.floor200->IsChecked());
    t.d->SetChecked(false);
    EXPECT_FALSE(t.floor200->IsChecked());
    EXPECT_TRUE(t.span10->IsChecked());
    EXPECT_FALSE(SPageMaps().IsChecked());  // a group without children has no checked child

    EXPECT_EQ(t.b->GetSpanID(), 10u);
    EXPECT_EQ(t.b->GetFloorID(), 100u);
    EXPECT_EQ(t.a->GetFloorID(), kAny);
    EXPECT_EQ(t.f->GetSpanID(), kAny);
    EXPECT_EQ(t.f->GetFloorID(), 300u);
    EXPECT_EQ(t.title->GetSpanID(), kAny);
    EXPECT_EQ(t.f->GetRoot(), t.root.get());
    EXPECT_EQ(t.root->GetRoot(), t.root.get());
    EXPECT_EQ(t.b->GetParent(), t.floor100);

    EXPECT_EQ(t.root->Add(nullptr), -1);
    EXPECT_EQ(t.root->Add(new SDrainPage), 5);
}

TEST(PageMaps, GroupQueriesAndFind)
{
    Tree t;
    EXPECT_EQ(t.root->GetFloorPages(100, false).GetSize(), 2);
    EXPECT_EQ(t.root->GetFloorPages(kAny, false).GetSize(), 4);
    EXPECT_EQ(t.root->GetSpanPages(kAny, false).GetSize(), 2);
    SPageList span20 = t.root->GetSpanPages(20, false);
    ASSERT_EQ(span20.GetSize(), 1);
    EXPECT_EQ(span20[0], t.span20);
    t.e->SetChecked(false);
    SPageList floors = t.root->GetFloorPages(100, true);
    ASSERT_EQ(floors.GetSize(), 1);
    EXPECT_EQ(floors[0], t.floor100);

    EXPECT_EQ(t.root->FindPage(10, 200, 2, false), t.d);
    EXPECT_EQ(t.root->FindPage(kAny, 100, 2, false), t.b);
    EXPECT_EQ(t.root->FindPage(20, 100, 2, true), nullptr);
    EXPECT_EQ(t.root->FindPage(20, 100, 2, false), t.e);
    EXPECT_EQ(t.root->FindPage(kAny, kAny, 5, false), t.f);  // an entity page
    EXPECT_EQ(t.root->FindPage(10, 100, 0, false), nullptr);  // openings are not looked up
    EXPECT_EQ(t.root->FindPage(kAny, kAny, 9, false), nullptr);

    EXPECT_EQ(t.root->GetTitlePage(), t.title);
    EXPECT_EQ(t.span10->GetTitlePage(), nullptr);
}

TEST(PageMaps, PageClassesKeepTheirIds)
{
    SLevelingConcretePage page(7);
    EXPECT_EQ(page.GetID(), 7);
    EXPECT_TRUE(page.IsKindOf(RUNTIME_CLASS(SPageMap)));
    EXPECT_FALSE(page.IsGroup());
    SSpanPage span(3);
    EXPECT_TRUE(span.IsKindOf(RUNTIME_CLASS(SPageMaps)));
    EXPECT_EQ(span.GetSpanID(), 3u);
}

}  // namespace
