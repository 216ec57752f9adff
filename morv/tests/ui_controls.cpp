// Dialog controls: modify flags, view mode, the spin control, the drop-down
// width, input methods and disabling a dialog's controls.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWheelEvent>

#include "morv/appstate.h"
#include "morv/window.h"
#include "morv/ui/controls.h"
#include "platform/os/uihook.h"
#include "ui_testenv.h"

using platform::ui::WidgetWindow;

namespace {

void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void Click(QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void Wheel(QWidget* w, int delta) {
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// A dialog with its own window handle that records WM_COMMAND.
struct Dialog {
    QWidget widget;
    WidgetWindow window{&widget};
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    Dialog() {
        window.SetHandler([this](UINT message, WPARAM w, LPARAM l) -> LRESULT {
            if (message == WM_COMMAND) commands.emplace_back(w, l);
            return 0;
        });
        widget.resize(400, 300);
    }
    void Show() { UiActivate(&widget); }
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override { UiApp(); }
};

}  // namespace

TEST_F(Controls, EditSetTextReportsChangeAndAlwaysClearsModifyAndUndo) {
    CMorvEditBox edit;
    EXPECT_TRUE(edit.SetText(u"壁 W1"));
    EXPECT_EQ(edit.GetText(), u"壁 W1");
    edit.insert(QStringLiteral("x"));  // as typed: modified, undo available
    ASSERT_TRUE(edit.GetModify());
    ASSERT_TRUE(edit.isUndoAvailable());
    EXPECT_TRUE(edit.SetText(u"壁 W1"));  // differs from "壁 W1x"
    edit.SetModify(TRUE);
    const int changes = edit.Window().textChanges;
    EXPECT_FALSE(edit.SetText(u"壁 W1"));
    EXPECT_EQ(edit.Window().textChanges, changes);  // nothing set
    EXPECT_FALSE(edit.GetModify());
    EXPECT_FALSE(edit.isUndoAvailable());
    EXPECT_TRUE(edit.SetText(u"壁 w1"));  // case counts
}

TEST_F(Controls, ComboSetTextAndSelectionTrackTheModifyFlag) {
    Dialog dlg;
    auto* combo = new CMorvComboBox(0, &dlg.widget);
    combo->addItems({QStringLiteral("柱"), QStringLiteral("梁"), QStringLiteral("壁")});
    EXPECT_EQ(combo->GetComboType(), 3);
    EXPECT_EQ(combo->SetCurSel(1), 1);
    EXPECT_EQ(combo->GetText(), u"梁");
    EXPECT_EQ(combo->SetCurSel(7), CB_ERR);
    EXPECT_EQ(combo->GetCurSel(), 1);
    combo->SetModify(1);
    EXPECT_FALSE(combo->SetText(u"梁"));  // already selected
    EXPECT_EQ(combo->GetModify(), 0);
    EXPECT_TRUE(combo->SetText(u"壁"));
    EXPECT_EQ(combo->GetCurSel(), 2);

    dlg.Show();
    combo->setFocus();
    // Choosing the selected item again leaves the flag clear; another sets it.
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(combo->GetModify(), 0);
    Key(combo, Qt::Key_Up);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetModify(), 1);
    combo->SetModify(0);
    EXPECT_EQ(combo->GetModify(), 0);
}

TEST_F(Controls, TypingIntoADropDownComboMarksItModified) {
    Dialog dlg;
    auto* combo = new CMorvComboBox(0, &dlg.widget);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(combo->GetComboType(), 2);
    ASSERT_NE(combo->InnerEdit(), nullptr);
    EXPECT_TRUE(combo->SetText(u"free text"));  // not in the list: edit text, no selection
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->GetText(), u"free text");
    EXPECT_FALSE(combo->SetText(u"free text"));
    EXPECT_TRUE(combo->SetText(u"b"));  // the list's exact search ignores case
    EXPECT_EQ(combo->GetCurSel(), 1);
    dlg.Show();
    Key(combo->lineEdit(), Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(combo->GetModify(), 1);
    combo->SetModify(0);
    EXPECT_EQ(combo->GetModify(), 0);
}

TEST_F(Controls, CheckBoxModifiedOnlyByTheUser) {
    CMorvCheckBox box(QStringLiteral("閲覧"), nullptr);
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    EXPECT_EQ(box.GetModify(), 0);
    box.click();
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(box.GetModify(), 1);
    box.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(box.GetCheck(), BST_INDETERMINATE);
    EXPECT_EQ(box.GetModify(), 0);
}

TEST_F(Controls, ViewModeRefusesMouseKeysAndWheelButTabMovesOn) {
    Dialog dlg;
    auto* list = new CMorvComboBox(0, &dlg.widget);
    list->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    auto* drop = new CMorvComboBox(0, &dlg.widget);
    drop->setEditable(true);
    drop->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* edit = new CMorvEditBox(0, &dlg.widget);
    auto* after = new QPushButton(QStringLiteral("OK"), &dlg.widget);
    list->move(0, 0);
    drop->move(0, 40);
    edit->move(0, 80);
    after->move(0, 120);
    list->SetCurSel(1);
    drop->SetText(u"a");
    edit->SetText(u"123");
    for (auto* c : {list, drop}) c->SetViewMode(1);
    edit->SetViewMode(1);
    dlg.Show();

    list->setFocus();
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_F4);
    Wheel(list, -120);
    Click(list, QPoint(5, 5));
    UiDrain();
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(list->GetModify(), 0);
    list->showPopup();  // refused as well
    EXPECT_FALSE(list->view()->isVisible());

    Key(drop->lineEdit(), Qt::Key_Z, QStringLiteral("z"));
    Key(drop, Qt::Key_Down);
    EXPECT_EQ(drop->GetText(), u"a");
    EXPECT_TRUE(drop->lineEdit()->isReadOnly());
    EXPECT_EQ(drop->lineEdit()->cursor().shape(), Qt::ArrowCursor);

    Key(edit, Qt::Key_5, QStringLiteral("5"));
    Key(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->GetText(), u"123");
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(edit->GetModify());

    // Tab still leaves each control.
    edit->setFocus();
    ASSERT_EQ(dlg.widget.focusWidget(), edit);
    Key(edit, Qt::Key_Tab);
    EXPECT_EQ(dlg.widget.focusWidget(), after);
    list->setFocus();
    Key(list, Qt::Key_Tab);
    EXPECT_NE(dlg.widget.focusWidget(), list);

    // Back in edit mode the controls take input again.
    list->SetViewMode(0);
    edit->SetViewMode(0);
    list->setFocus();
    Key(list, Qt::Key_Down);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(Controls, SpinControlIsCreatedOnceAndMarksItsEditModified) {
    Dialog dlg;
    auto* edit = new CMorvEditBox(0, &dlg.widget);
    edit->SetDlgCtrlID(1005);
    edit->setGeometry(10, 10, 120, 24);
    ASSERT_TRUE(edit->SetSpinRange(0, 10));
    CMorvEditBox::CSpin* spin = edit->GetSpinCtrl();
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(edit->SetSpinRange(-5, 20, 5));
    EXPECT_EQ(edit->GetSpinCtrl(), spin);
    int spins = 0;
    for (QObject* child : dlg.widget.children()) spins += dynamic_cast<CMorvEditBox::CSpin*>(child) != nullptr;
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(spin->GetDlgCtrlID(), 0xFFFF);
    EXPECT_EQ(spin->GetStyle(), 0x50800006u);
    EXPECT_EQ(spin->GetBuddy(), edit);
    // Right of the buddy, which gave up the room.
    EXPECT_EQ(spin->geometry().left(), edit->geometry().right() + 1);
    EXPECT_EQ(edit->width() + spin->width(), 120);

    dlg.Show();
    EXPECT_TRUE(spin->isVisible());
    edit->SetText(u"7");
    spin->Step(1);
    EXPECT_EQ(edit->GetText(), u"12");  // one acceleration step of 5
    UiDrain();
    EXPECT_TRUE(edit->GetModify());
    ASSERT_EQ(dlg.commands.size(), 1u);
    EXPECT_EQ(dlg.commands[0].first, static_cast<WPARAM>(MAKELONG(1005, EN_UPDATE)));
    EXPECT_EQ(dlg.commands[0].second, reinterpret_cast<LPARAM>(edit->GetSafeHwnd()));
    spin->Step(1);
    spin->Step(1);
    EXPECT_EQ(edit->GetText(), u"20");  // clamped at the top
    edit->SetText(u"-3");
    spin->Step(-1);
    EXPECT_EQ(edit->GetText(), u"-5");
    edit->hide();
    EXPECT_FALSE(spin->isVisible());
}

TEST_F(Controls, SpinRangeNeedsAParentForTheControl) {
    CMorvEditBox lone;
    EXPECT_FALSE(lone.SetSpinRange(0, 10));
    EXPECT_EQ(lone.GetSpinCtrl(), nullptr);
}

TEST_F(Controls, UpdateControlsDisablesAllButTheListedIds) {
    Dialog dlg;
    auto* edit = new CMorvEditBox(0, &dlg.widget);
    edit->SetDlgCtrlID(100);
    auto* combo = new CMorvComboBox(0, &dlg.widget);
    combo->SetDlgCtrlID(101);
    auto* check = new CMorvCheckBox(QStringLiteral("x"), &dlg.widget);
    check->SetDlgCtrlID(102);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dlg.widget);
    WidgetWindow okWindow(ok, IDOK);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dlg.widget);
    WidgetWindow cancelWindow(cancel, IDCANCEL);
    cancel->setEnabled(false);
    new QWidget(&dlg.widget);  // a widget without a handle is no sibling window

    HWND first = dlg.window.FirstChild()->Handle();
    EXPECT_EQ(first, edit->GetSafeHwnd());
    CAppStateManager::getInstance().UpdateControls(first, {IDOK, IDCANCEL});
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());  // left as it was
    // Starting further on leaves the earlier ones alone.
    edit->setEnabled(true);
    CAppStateManager::getInstance().UpdateControls(combo->GetSafeHwnd(), {});
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(Controls, DropDownWidthFollowsTheWidestItem) {
    Dialog dlg;
    auto* combo = new CMorvComboBox(0, &dlg.widget);
    combo->resize(60, 24);
    EXPECT_EQ(combo->DroppedWidthForItems(), 0);  // an empty list changes nothing
    const QString wide = QStringLiteral("鉄筋コンクリート造の基礎梁");
    combo->addItems({QStringLiteral("柱"), wide, QStringLiteral("壁")});
    const QFontMetrics fm(combo->font());
    const int frame = combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, combo);
    const int bar = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    const int expected = fm.horizontalAdvance(wide) + fm.averageCharWidth() + 2 * frame + bar;
    EXPECT_EQ(combo->DroppedWidthForItems(), expected);
    EXPECT_GT(expected, combo->width());
    dlg.Show();
    combo->showPopup();
    EXPECT_EQ(combo->view()->minimumWidth(), expected);
    combo->hidePopup();
}

TEST_F(Controls, InputMethodClosedWhileShownAndRestoredWhenHidden) {
    Dialog dlg;
    auto* off = new CMorvEditBox(1, &dlg.widget);
    auto* free = new CMorvEditBox(0, &dlg.widget);
    auto* combo = new CMorvComboBox(1, &dlg.widget);
    combo->setEditable(true);
    EXPECT_TRUE(off->testAttribute(Qt::WA_InputMethodEnabled));
    dlg.Show();
    EXPECT_FALSE(off->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(off->inputMethodHints() & Qt::ImhLatinOnly);
    EXPECT_TRUE(free->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(combo->lineEdit()->testAttribute(Qt::WA_InputMethodEnabled));
    off->hide();
    combo->hide();
    EXPECT_TRUE(off->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(off->inputMethodHints() & Qt::ImhLatinOnly);
    EXPECT_TRUE(combo->lineEdit()->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(Controls, ComboTextColourAndBalloonTip) {
    Dialog dlg;
    auto* combo = new CMorvComboBox(0, &dlg.widget);
    EXPECT_EQ(combo->SetTextColor(RGB(255, 0, 0)), 0xFFFFFFFFu);
    EXPECT_EQ(combo->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(combo->SetTextColor(0xFFFFFFFFu), RGB(255, 0, 0));
    auto* edit = new CMorvEditBox(0, &dlg.widget);
    EXPECT_EQ(edit->ShowBalloonTip(u"入力", u"数値を入力してください"), 0);  // not visible yet
    dlg.Show();
    EXPECT_NE(edit->ShowBalloonTip(u"入力", u"数値を入力してください"), 0);
}

TEST_F(Controls, SpinAndInnerEditGoWithTheirControls) {
    Dialog dlg;
    auto* edit = new CMorvEditBox(0, &dlg.widget);
    edit->setGeometry(0, 0, 100, 24);
    ASSERT_TRUE(edit->SetSpinRange(0, 5));
    QPointer<QWidget> spin(edit->GetSpinCtrl());
    delete edit;
    EXPECT_TRUE(spin.isNull());

    auto* combo = new CMorvComboBox(0, &dlg.widget);
    combo->setEditable(true);
    ASSERT_NE(combo->InnerEdit(), nullptr);
    combo->setEditable(false);
    EXPECT_EQ(combo->GetComboType(), 3);
    EXPECT_EQ(combo->InnerEdit(), nullptr);
    combo->SetViewMode(1);  // no edit field to reach
    combo->setEditable(true);
    EXPECT_EQ(combo->GetComboType(), 2);
    ASSERT_NE(combo->InnerEdit(), nullptr);
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());  // takes the box's view mode
}

TEST_F(Controls, PendingReadingGoesIntoAnInputMethodOffBoxWhenShown) {
    Dialog dlg;
    auto* grid = new QLineEdit(&dlg.widget);
    auto* editor = new CMorvEditBox(1, &dlg.widget);
    editor->SetText(u"old");
    editor->hide();
    dlg.Show();
    QInputMethodEvent composing(QString::fromUtf16(u"かべ"), {});
    QApplication::sendEvent(grid, &composing);
    editor->show();
    EXPECT_EQ(editor->GetText(), u"かべ");  // in place of the selected text
    EXPECT_TRUE(platform::ui::PendingReading().isEmpty());

    // A committed reading is no longer pending.
    editor->hide();
    editor->SetText(u"old");
    QInputMethodEvent preedit(QString::fromUtf16(u"はり"), {});
    QApplication::sendEvent(grid, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"梁"));
    QApplication::sendEvent(grid, &commit);
    editor->show();
    EXPECT_EQ(editor->GetText(), u"old");
}

TEST_F(Controls, ListTextChangesOnlyWhenItDiffers) {
    QTableWidget table(2, 2);
    WidgetWindow tableWindow(&table);
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("柱"), QStringLiteral("C1")}));
    WidgetWindow treeWindow(&tree);
    int changes = 0;
    QObject::connect(&table, &QTableWidget::itemChanged, [&changes] { ++changes; });
    EXPECT_TRUE(UpdateListTextW(tableWindow.Handle(), 1, 1, u"梁"));
    EXPECT_EQ(table.item(1, 1)->text(), QStringLiteral("梁"));
    EXPECT_FALSE(UpdateListTextW(tableWindow.Handle(), 1, 1, u"梁"));
    EXPECT_TRUE(UpdateListTextW(tableWindow.Handle(), 1, 1, u"壁"));
    EXPECT_EQ(changes, 2);  // the unchanged text signalled nothing
    EXPECT_FALSE(UpdateListTextW(tableWindow.Handle(), 5, 0, u"x"));
    EXPECT_FALSE(UpdateListTextW(treeWindow.Handle(), 0, 1, u"C1"));
    EXPECT_TRUE(UpdateListTextW(treeWindow.Handle(), 0, 1, u"C2"));
    EXPECT_EQ(tree.topLevelItem(0)->text(1), QStringLiteral("C2"));
}
