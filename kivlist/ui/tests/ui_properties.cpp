// The statements' property sheets: the formwork sheet opens over its frame
// with OK disabled and its two pages, Cancel changes nothing; the common
// page's boxes, reached through the menu, are greyed out; the concrete
// sheet has the common page only; the earthwork and count and length frames
// offer no property command. The extraction settings page shows the items
// with their "○" marks and the conditions of the selected item, "-" for
// open fields, and nothing can be edited.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "kivlist/statements/moldview.h"
#include "kivlist/ui/properties.h"
#include "kivlist/ui/tests/ui_fixture.h"
#include "kivlist/ui/treeview.h"
#include "object/face.h"
#include "object/partstable.h"

using namespace kivlisttest;

namespace {

std::u16string Q(const QString& s) { return s.toStdU16String(); }

std::vector<std::u16string> RowTexts(QTreeWidget* list, int row)
{
    std::vector<std::u16string> out;
    QTreeWidgetItem* item = list->topLevelItem(row);
    for (int c = 0; item && c < list->columnCount(); ++c)
        out.push_back(Q(item->text(c)));
    return out;
}

void Select(QTreeWidget* list, int row)
{
    list->setCurrentItem(list->topLevelItem(row));
    UiDrain();
}

class PropertyTest : public ProgramFixture {};
class PropertyMenuTest : public StatementWindowFixture {};

}  // namespace

TEST_F(PropertyTest, FormworkSheetShowsAndCancelChangesNothing)
{
    Start();
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    CEstimationListView* view = frame->GetStatementView();
    view->SetCoverOptions(CEstimationListView::kShowAddress);
    SEstimationData* data = frame->GetDocument().GetEstimationData();
    const int items = static_cast<int>(data->m_MoldReport.m_ExtractData.GetSize());
    EXPECT_TRUE(frame->GetTreeView()->IsPropertyEnabled());

    // The command of the tree's context menu runs the sheet modally; the
    // user looks at it and presses Cancel.
    bool seen = false, okEnabled = true;
    std::vector<std::u16string> pages;
    bool dateChecked = true, addressChecked = false, controlsEnabled = true;
    std::u16string title;
    const UiShownWatch watch([&](QWidget* shown) {
        auto* sheet = dynamic_cast<CMoldProperty*>(shown);
        if (!sheet)
            return;
        seen = true;
        title = Q(sheet->windowTitle());
        okEnabled = SheetOkButton(&sheet->m_pageCommon)->isEnabled();
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            pages.push_back(Q(sheet->Tabs()->tabText(i)));
        dateChecked = sheet->m_pageCommon.m_pShowDate->isChecked();
        addressChecked = sheet->m_pageCommon.m_pShowAddress->isChecked();
        // Greyed out; the clicks that would change them are refused.
        controlsEnabled = sheet->m_pageCommon.m_pShowDate->isEnabled() &&
                          sheet->m_pageCommon.m_pShowAddress->isEnabled() &&
                          sheet->m_pageCommon.m_pLeftAlign->isEnabled();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, QPointF(5, 5), sheet->m_pageCommon.m_pShowAddress->mapToGlobal(QPointF(5, 5)),
                              Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(sheet->m_pageCommon.m_pShowAddress, &click);
        }
        addressChecked = sheet->m_pageCommon.m_pShowAddress->isChecked();
        // The second page, then back: OK stays disabled.
        sheet->SetActivePage(1);
        sheet->SetActivePage(0);
        okEnabled = okEnabled || SheetOkButton(&sheet->m_pageCommon)->isEnabled();
        sheet->m_pageExtract.GetItemList()->setCurrentItem(sheet->m_pageExtract.GetItemList()->topLevelItem(2));
        sheet->reject();
    });
    EXPECT_TRUE(app->GetMainFrame()->RouteCommand(CEstimationListFrame::kPropertyCommand));
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, u"型枠計算書プロパティ");
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(pages, (std::vector<std::u16string>{u"共通", u"抽出設定"}));
    EXPECT_FALSE(dateChecked);
    EXPECT_TRUE(addressChecked);
    EXPECT_FALSE(controlsEnabled);
    // Nothing changed: cover options, the report's settings.
    EXPECT_EQ(view->GetCoverOptions(), static_cast<DWORD>(CEstimationListView::kShowAddress));
    EXPECT_EQ(static_cast<int>(data->m_MoldReport.m_ExtractData.GetSize()), items);
    EXPECT_EQ(std::u16string(data->m_MoldReport.m_ExtractData[2].GetName().GetString()), u"打放し");
    EXPECT_TRUE(hooks.texts.empty());
}

TEST_F(PropertyTest, ConcreteSheetAndTheOthersHaveNone)
{
    Start();
    auto* concrete = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Concrete);
    ASSERT_NE(concrete, nullptr);
    std::unique_ptr<CPropertySheet> sheet(CreatePropertySheet(concrete));
    auto* concreteSheet = dynamic_cast<CConcreteProperty*>(sheet.get());
    ASSERT_NE(concreteSheet, nullptr);
    EXPECT_EQ(Q(concreteSheet->windowTitle()), u"コンクリート計算書プロパティ");
    EXPECT_EQ(concreteSheet->GetPageCount(), 1);
    EXPECT_FALSE(SheetOkButton(&concreteSheet->m_pageCommon)->isEnabled());
    EXPECT_TRUE(concreteSheet->m_pageCommon.m_pShowDate->isChecked());

    auto* earth = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::EarthWork);
    ASSERT_NE(earth, nullptr);
    EXPECT_EQ(CreatePropertySheet(earth), nullptr);
    EXPECT_FALSE(earth->GetTreeView()->IsPropertyEnabled());
    bool enabled = true;
    EXPECT_FALSE(earth->OnUpdateCommand(CEstimationListFrame::kPropertyCommand, enabled));
    // With the earthwork frame active the main frame finds no handler.
    app->GetMainFrame()->MdiArea()->setActiveSubWindow(earth);
    EXPECT_FALSE(app->GetMainFrame()->RouteCommand(CEstimationListFrame::kPropertyCommand));
    auto* entity = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Entity);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(CreatePropertySheet(entity), nullptr);
    EXPECT_FALSE(entity->GetTreeView()->IsPropertyEnabled());
    EXPECT_EQ(Q(entity->GetTreeView()->topLevelItem(0)->child(0)->text(0)), u"集計");
    // The earthwork tree names its summary page itself.
    EXPECT_EQ(Q(earth->GetTreeView()->topLevelItem(0)->child(0)->text(0)), u"集計表");
}

TEST_F(PropertyTest, ExtractionPageMarksConditionsAndNoEditing)
{
    Start();
    auto* frame = app->OpenStatement(kBuildingID, CBuildingDoc::kActual, StatementKind::Mold);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<CPropertySheet> sheet(CreatePropertySheet(frame));
    auto* mold = dynamic_cast<CMoldProperty*>(sheet.get());
    ASSERT_NE(mold, nullptr);
    sheet->show();
    sheet->SetActivePage(1);
    UiDrain();
    CExtractOption& page = mold->m_pageExtract;
    QTreeWidget* items = page.GetItemList();
    QTreeWidget* conditions = page.GetConditionList();

    ASSERT_EQ(items->topLevelItemCount(), 4);
    EXPECT_EQ(Q(items->headerItem()->text(0)), u"名  称");
    EXPECT_EQ(Q(conditions->headerItem()->text(1)), u"種  別");
    EXPECT_EQ(RowTexts(items, 0), (std::vector<std::u16string>{u"全体", u"", u""}));
    EXPECT_EQ(RowTexts(items, 2), (std::vector<std::u16string>{u"打放し", u"○", u""}));
    EXPECT_EQ(RowTexts(items, 3), (std::vector<std::u16string>{u"柱の化粧型枠", u"", u"○"}));
    // Nothing selected yet: no conditions, list disabled.
    EXPECT_EQ(conditions->topLevelItemCount(), 0);
    EXPECT_FALSE(conditions->isEnabled());
    EXPECT_FALSE(page.IsModified());

    Select(items, 1);
    EXPECT_TRUE(conditions->isEnabled());
    ASSERT_EQ(conditions->topLevelItemCount(), 1);
    EXPECT_EQ(RowTexts(conditions, 0),
              (std::vector<std::u16string>{u"-", SCastList::GetName(0), u"-", u"-"}));
    Select(items, 3);
    ASSERT_EQ(conditions->topLevelItemCount(), 1);
    EXPECT_EQ(RowTexts(conditions, 0), (std::vector<std::u16string>{u"柱", SCastList::GetName(2), u"-",
                                                                    SFaceData::GetTypeName(kFaceSide)}));
    // The first item ("全体") empties and disables the conditions.
    Select(items, 0);
    EXPECT_EQ(conditions->topLevelItemCount(), 0);
    EXPECT_FALSE(conditions->isEnabled());

    // Nothing can be edited: combo, check box and buttons are disabled, a
    // double click starts no editing and the conditions take no clicks.
    EXPECT_FALSE(page.GetConditionCombo()->isEnabled());
    EXPECT_FALSE(page.GetAllStatementsBox()->isEnabled());
    for (int id : {CExtractOption::kDefaultId, CExtractOption::kImportId, CExtractOption::kExportId}) {
        ASSERT_NE(page.GetButton(id), nullptr);
        EXPECT_FALSE(page.GetButton(id)->isEnabled());
    }
    Select(items, 2);
    const QRect cell = items->visualItemRect(items->topLevelItem(2));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, cell.center(), items->viewport()->mapToGlobal(cell.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(items->viewport(), &dbl);
    UiDrain();
    EXPECT_TRUE(items->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(Q(items->topLevelItem(2)->text(0)), u"打放し");
    ASSERT_EQ(conditions->topLevelItemCount(), 1);
    const QRect row = conditions->visualItemRect(conditions->topLevelItem(0));
    QMouseEvent press(QEvent::MouseButtonPress, row.center(), conditions->viewport()->mapToGlobal(row.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(conditions->viewport(), &press);
    EXPECT_TRUE(conditions->selectedItems().isEmpty());
    // A click on an item of the list still selects it.
    const QRect other = items->visualItemRect(items->topLevelItem(1));
    QMouseEvent click(QEvent::MouseButtonPress, other.center(), items->viewport()->mapToGlobal(other.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(items->viewport(), &click);
    UiDrain();
    EXPECT_EQ(items->currentItem(), items->topLevelItem(1));
    EXPECT_EQ(RowTexts(conditions, 0)[1], std::u16string(SCastList::GetName(0)));
    sheet->reject();
}

// ファイル > プロパティ chosen with the mouse in the formwork and the concrete
// statement: the common page's three boxes show the cover options greyed
// out, and clicking each of them leaves it as it was.
TEST_F(PropertyMenuTest, CommonPageBoxesAreGreyedOutAndClicksChangeNothing)
{
    Launch({QString::fromStdString(path)});
    struct Box {
        std::u16string text;
        bool enabled = true, checked = false, afterClick = false;
    };
    for (StatementKind kind : {StatementKind::Mold, StatementKind::Concrete}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CEstimationListFrame* frame = OpenShown(kind);
        ASSERT_NE(frame, nullptr);
        Activate();
        std::vector<Box> boxes;
        bool shown = false;
        const auto watch = AnswerNextDialog<QDialog>(shown, [&](QDialog* dialog) {
            CCommonPage* page = nullptr;
            for (QWidget* child : dialog->findChildren<QWidget*>())
                if (auto* common = dynamic_cast<CCommonPage*>(child))
                    page = common;
            if (page) {
                for (CMorvCheckBox* box : {page->m_pShowDate, page->m_pShowAddress, page->m_pLeftAlign}) {
                    Box seen{Q(box->text()), box->isEnabled(), box->isChecked()};
                    Click(box, QPoint(box->height() / 2, box->height() / 2));
                    KeyClick(box, Qt::Key_Space);
                    UiDrain();
                    seen.afterClick = box->isChecked();
                    boxes.push_back(seen);
                }
            }
            QPushButton* cancel = nullptr;
            for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>())
                if (QPushButton* b = buttons->button(QDialogButtonBox::Cancel))
                    cancel = b;
            if (cancel)
                Click(cancel);
            else
                dialog->reject();
        });
        ASSERT_TRUE(ChooseMenuItem(FileMenu(), QString::fromUtf16(u"プロパティ")));
        UiWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, "the properties to be shown and closed");
        ASSERT_TRUE(shown);
        ASSERT_EQ(boxes.size(), 3u);
        const char16_t* texts[] = {u"日付を表示する。", u"住所を表示する。", u"左側によせる。"};
        const bool preset[] = {true, true, false};
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].text, texts[i]);
            EXPECT_FALSE(boxes[i].enabled) << i;
            EXPECT_EQ(boxes[i].checked, preset[i]) << i;
            EXPECT_EQ(boxes[i].afterClick, preset[i]) << i;
        }
        frame->close();
        UiDrain();
    }
}
