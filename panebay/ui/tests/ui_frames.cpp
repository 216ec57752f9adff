// The docking frame's windows: a child frame restores and saves its state
// (placement, maximised, the main frame's GUID), closing the main frame lets
// every child save first, commands go to the active child before the main
// frame, menu items of commands can be removed, panes dock and toolbar
// combo buttons are found by their command.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMenu>

#include "morv/guid.h"
#include "morv/tests/ui_testenv.h"
#include "panebay/ui/mdiframe.h"
#include "panebay/ui/panes.h"

namespace {

PaneBayWindowState g_saved;

class TestChild : public CPaneBayMDIChildWnd {
public:
    bool PreCreateWindow() override
    {
        LoadWindowState(g_saved);
        return CPaneBayMDIChildWnd::PreCreateWindow();
    }
    void OnDestroy() override
    {
        SaveWindowState(g_saved);
        ++destroyed;
        CPaneBayMDIChildWnd::OnDestroy();
    }
    bool OnCommand(UINT id) override
    {
        if (id != 100)
            return false;
        ++commands;
        return true;
    }
    static inline int destroyed = 0;
    static inline int commands = 0;
};

class TestFrame : public CPaneBayMDIFrameWnd {
public:
    bool OnCommand(UINT id) override
    {
        last = id;
        return id == 100 || id == 200;
    }
    bool OnUpdateCommand(UINT id, bool& enabled) override
    {
        if (id != 200)
            return false;
        enabled = true;
        return true;
    }
    UINT last = 0;
};

}  // namespace

TEST(PaneBayFrames, ChildStateRestoredAndSaved)
{
    UiApp();
    g_saved = PaneBayWindowState();
    TestChild::destroyed = 0;
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->Create());
    frame->resize(1000, 800);
    frame->show();
    UiDrain();

    // An empty state: the child takes a default size, not maximised.
    auto* first = new TestChild;
    first->setWidget(new QLabel(QStringLiteral("one")));
    ASSERT_TRUE(first->Create(frame));
    UiDrain();
    first->setGeometry(20, 30, 400, 300);
    UiDrain();
    first->close();
    UiDrain();
    EXPECT_EQ(TestChild::destroyed, 1);
    EXPECT_EQ(g_saved.rect.left, 20);
    EXPECT_EQ(g_saved.rect.top, 30);
    EXPECT_EQ(g_saved.rect.right, 420);
    EXPECT_EQ(g_saved.rect.bottom, 330);
    EXPECT_EQ(g_saved.maximized, 0);
    EXPECT_TRUE(g_saved.id == frame->GetFrameGuid());

    // The next one opens where the first was; maximised, it still keeps its
    // normal rectangle.
    auto* second = new TestChild;
    second->setWidget(new QLabel(QStringLiteral("two")));
    ASSERT_TRUE(second->Create(frame));
    UiDrain();
    EXPECT_EQ(second->geometry(), QRect(20, 30, 400, 300));
    second->showMaximized();
    UiDrain();
    EXPECT_EQ(frame->MDIGetActive(), second);
    // Closing the main frame closes the children, which save their state.
    frame->close();
    UiDrain();
    EXPECT_EQ(TestChild::destroyed, 2);
    EXPECT_EQ(g_saved.maximized, 1);
    EXPECT_EQ(g_saved.rect.left, 20);
    EXPECT_EQ(g_saved.rect.right, 420);

    // A maximised state opens maximised; it re-docks into the frame of its
    // GUID while that one lives, else into the frame given.
    auto* other = new TestFrame;
    ASSERT_TRUE(other->Create());
    other->resize(900, 700);
    other->show();
    auto* redocked = new TestChild;
    ASSERT_TRUE(redocked->Create(other));
    EXPECT_EQ(redocked->GetMDIFrame(), frame);
    redocked->close();
    delete frame;
    g_saved.maximized = 1;
    auto* third = new TestChild;
    third->setWidget(new QLabel(QStringLiteral("three")));
    ASSERT_TRUE(third->Create(other));
    UiDrain();
    EXPECT_TRUE(third->isMaximized());
    EXPECT_EQ(third->GetMDIFrame(), other);
    delete other;
}

TEST(PaneBayFrames, CommandsMenusPanesAndCombos)
{
    UiApp();
    g_saved = PaneBayWindowState();
    TestChild::commands = 0;
    TestFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.show();

    QMenu menu;
    QAction* handled = frame.AddCommand(&menu, 100, QStringLiteral("child"));
    QMenu* sub = menu.addMenu(QStringLiteral("sub"));
    QAction* enabled = frame.AddCommand(sub, 200, QStringLiteral("frame"));
    frame.AddCommand(sub, 32840, QStringLiteral("removed"));
    QAction* unknown = frame.AddCommand(&menu, 300, QStringLiteral("nobody"));

    // Without a child the frame handles the command.
    handled->trigger();
    EXPECT_EQ(frame.last, 100u);
    EXPECT_EQ(TestChild::commands, 0);
    auto* child = new TestChild;
    child->setWidget(new QLabel(QStringLiteral("child")));
    ASSERT_TRUE(child->Create(&frame));
    UiDrain();
    frame.last = 0;
    handled->trigger();
    EXPECT_EQ(TestChild::commands, 1);
    EXPECT_EQ(frame.last, 0u);
    EXPECT_FALSE(frame.RouteCommand(999));

    frame.OnInitMenu(&menu);
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_FALSE(unknown->isEnabled());
    EXPECT_TRUE(CPaneBayMDIFrameWnd::RemoveCommand(&menu, 32840));
    EXPECT_EQ(CPaneBayMDIFrameWnd::FindCommand(&menu, 32840), nullptr);
    EXPECT_FALSE(CPaneBayMDIFrameWnd::RemoveCommand(&menu, 32840));
    EXPECT_EQ(CPaneBayMDIFrameWnd::FindCommand(&menu, 200), enabled);
    EXPECT_EQ(frame.GetHelpFileName(), CStringW(u"kiv.pdf"));

    // A pane docks and initialises once.
    struct Pane : CPaneBayDialog {
        Pane() : CPaneBayDialog(130, QStringLiteral("pane")) {}
        BOOL OnInitDialog() override
        {
            ++inits;
            return TRUE;
        }
        int inits = 0;
    };
    auto* pane = new Pane;
    ASSERT_TRUE(pane->Create(&frame, Qt::LeftDockWidgetArea));
    ASSERT_TRUE(pane->Create(&frame, Qt::RightDockWidgetArea));
    EXPECT_EQ(pane->inits, 1);
    EXPECT_EQ(frame.dockWidgetArea(pane), Qt::RightDockWidgetArea);

    // A toolbar button gives its place to a combo button.
    auto* bar = new CPaneBayToolBar(QStringLiteral("bar"), &frame);
    frame.addToolBar(bar);
    UINT routed = 0;
    bar->SetRoute([&](UINT id) { routed = id; });
    bar->AddButton(400, QStringLiteral("b"))->trigger();
    EXPECT_EQ(routed, 400u);
    bar->AddButton(401, QStringLiteral("span"));
    EXPECT_EQ(CPaneBayComboButton::GetByCmd(401), nullptr);
    auto* combo = new CPaneBayComboButton(401, CPaneBayComboButton::kDropDownList, 120);
    ASSERT_TRUE(bar->ReplaceButton(401, combo));
    EXPECT_FALSE(bar->ReplaceButton(402, combo));
    EXPECT_EQ(CPaneBayComboButton::GetByCmd(401), combo);
    EXPECT_EQ(combo->InsertItem(-1, u"すべて", 7), 0);
    EXPECT_EQ(combo->InsertItem(5, u"B工区", 9), 1);
    EXPECT_EQ(combo->InsertItem(0, u"A工区", 8), 0);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0).toStdU16String(), u"A工区");
    EXPECT_EQ(combo->itemText(2).toStdU16String(), u"B工区");
    EXPECT_EQ(combo->GetItemData(1), 7u);
    EXPECT_EQ(combo->GetItemData(3), 0u);
    EXPECT_EQ(combo->width(), 120);
    delete bar;
    EXPECT_EQ(CPaneBayComboButton::GetByCmd(401), nullptr);
    frame.close();
    UiDrain();
}
