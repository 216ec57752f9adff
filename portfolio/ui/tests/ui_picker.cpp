// The picker dialog and its options dialog on an SQLite database: opening
// lists the projects and selects the remembered one, OK returns and saves
// the chosen project, Cancel keeps the saved one, a database failure ends
// with 3, the window rules, the name and company boxes, re-sorting, removal
// after a confirmation, and the options dialog writing the picker's filters
// only on OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "morv/registry.h"
#include "morv/tests/ui_testenv.h"
#include "morv/ui/controls.h"
#include "platform/gfx/gdi.h"
#include "platform/os/settings.h"
#include "platform/os/uihook.h"
#include "portfolio/picker/tests/picker_db.h"
#include "portfolio/ui/optiondialog.h"
#include "portfolio/ui/projectmanager.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/ui/companycombo.h"

using namespace portfolio;
using namespace pickertest;
using platform::os::SettingsStore;

namespace {

class Recorder : public platform::ui::Hooks {
public:
    int MessageBox(const CStringW& text, const CStringW&, UINT flags) override {
        texts.push_back(std::u16string(text.GetString()));
        this->flags.push_back(flags);
        return answer;
    }
    std::vector<std::u16string> texts;
    std::vector<UINT> flags;
    int answer = IDOK;
};

void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

std::vector<DWORD> Shown(const CProjectManager& dlg) {
    std::vector<DWORD> ids;
    for (const SProjectRow& r : dlg.GetRows()) ids.push_back(r.projectID);
    return ids;
}

int Selected(const QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) return i;
    return -1;
}

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        UiApp();
        SettingsStore::Instance().SetFiles(scratch.dir.path + "/user.reg", scratch.dir.path + "/machine.reg");
        old = platform::ui::SetHooks(&hooks);
        clock.SetLocal(2024, 5, 6, 7, 8, 9);
        ASSERT_TRUE(db.OpenEx(scratch.connect.c_str(), CDatabase::noOdbcDialog));
        CreatePickerTables(db);
        CreateOrderTable(db);
        Rows r{db};
        r.Company(1, u"青山建設", u"アオヤマケンセツ", 12, 1);
        r.Company(2, u"川井工務店", u"カワイコウムテン", 26, 2);
        r.Company(3, u"佐藤設計", u"サトウセッケイ", 13, 4);           // drafting only: not in the box
        r.Company(4, u"隠れ建設", u"カクレ", 13, 3, SCompanyList::Hide);  // hidden
        r.Project(1, u"駅前ビル", 1, 12, Day(2024, 4, 10), 0);
        r.Project(2, u"川沿い倉庫", 2, 26, Day(2024, 5, 1), 1);
        r.Project(3, u"駅西マンション", 1, 13, Day(2024, 3, 1));
        r.Order(100, 1);
        // No date filter unless a test sets one.
        SRegKey key;
        ASSERT_TRUE(key.Open(u"ProjectManager", u"Morv", HKEY_CURRENT_USER));
        key.WriteInt(u"Option", u"DateType", 0);
    }
    void TearDown() override {
        db.Close();
        platform::ui::SetHooks(old);
        SettingsStore::Instance().SetFiles({}, {});
    }

    // Runs the dialog; `during` acts on it while it is shown.
    INT_PTR Run(CProjectManager& dlg, std::function<void()> during) {
        QTimer::singleShot(0, &dlg, [&dlg, during] {
            during();
            if (dlg.isVisible()) dlg.done(IDCANCEL + 100);
        });
        return dlg.DoModal();
    }
    static UINT Saved(const char16_t* section, const char16_t* name, UINT none) {
        SRegKey key;
        key.Open(u"ProjectManager", u"Morv", HKEY_CURRENT_USER);
        return key.GetInt(section, name, none);
    }

    dbtest::Scratch scratch{dbtest::Engine::SQLite};
    CDatabase db;
    Recorder hooks;
    platform::ui::Hooks* old = nullptr;
    FixedClock clock;
    ScopedClock scoped{clock};
};

TEST_F(Picker, OpensOnTheRememberedProjectAndOpenReturnsTheSelectedOne) {
    SRegKey key;
    ASSERT_TRUE(key.Open(u"ProjectManager", u"Morv", HKEY_CURRENT_USER));
    key.WriteInt(u"Setting", u"ProjectID", 3);
    key.WriteInt(u"Setting", u"ProjectNameWidth", 222);
    key.Close();

    CProjectManager dlg(&db);
    const INT_PTR result = Run(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ProjectManager"));
        EXPECT_EQ(Shown(dlg), (std::vector<DWORD>{2, 1, 3}));  // newest ordered first
        QTreeWidget* list = dlg.ProjectList();
        EXPECT_EQ(list->headerItem()->text(7), QStringLiteral("チェックリスト"));
        EXPECT_EQ(list->columnWidth(1), 222);
        EXPECT_EQ(list->columnWidth(0), 80);
        EXPECT_EQ(Selected(list), 2);
        EXPECT_EQ(dlg.GetSelectProjectID(), 3u);
        EXPECT_EQ(list->topLevelItem(1)->text(7), QString());           // project 1 has an order
        EXPECT_EQ(list->topLevelItem(0)->text(7), QStringLiteral("リストなし"));
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("施工図"));
        EXPECT_EQ(dlg.CompanyBox()->GetCount(), 3);  // estimation companies only
        list->topLevelItem(1)->setSelected(true);
        list->topLevelItem(2)->setSelected(false);
        dlg.OpenButton()->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.GetProjectID(), 1u);
    EXPECT_EQ(Saved(u"Setting", u"ProjectID", 0), 1u);
    EXPECT_EQ(Saved(u"Setting", u"ProjectNameWidth", 0), 222u);
    EXPECT_EQ(Saved(u"Setting", u"CheckWidth", 0), 60u);
    EXPECT_NE(dlg.GetCompanyList(2), nullptr);  // the caches outlive the run
}

TEST_F(Picker, CancelKeepsTheSavedProjectAndOpenWithoutSelectionDoesNothing) {
    SRegKey key;
    ASSERT_TRUE(key.Open(u"ProjectManager", u"Morv", HKEY_CURRENT_USER));
    key.WriteInt(u"Setting", u"ProjectID", 3);
    key.Close();
    CProjectManager dlg(&db);
    const INT_PTR result = Run(dlg, [&] {
        dlg.ProjectList()->clearSelection();
        dlg.OpenButton()->click();  // nothing selected: stays open
        EXPECT_TRUE(dlg.isVisible());
        dlg.ProjectList()->topLevelItem(0)->setSelected(true);
        dlg.CancelButton()->click();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Saved(u"Setting", u"ProjectID", 0), 3u);
    EXPECT_EQ(dlg.GetProjectID(), 3u);
}

TEST_F(Picker, ADatabaseFailureWhileOpeningEndsWith3) {
    db.ExecuteSQL(u"DROP TABLE [Project]");
    CProjectManager dlg(&db);
    EXPECT_EQ(dlg.DoModal(), CProjectManager::kDatabaseFailed);
    EXPECT_EQ(hooks.texts.size(), 1u);  // the database's message, once
    EXPECT_EQ(Saved(u"Setting", u"ProjectID", 12345), 12345u);  // nothing saved

    CProjectManager none;
    EXPECT_EQ(none.DoModal(), CProjectManager::kDatabaseFailed);
}

TEST_F(Picker, SavedWindowRectanglesAreUsedOnlyBelow2000Pixels) {
    SRegKey key;
    ASSERT_TRUE(key.Open(u"ProjectManager", u"Morv", HKEY_CURRENT_USER));
    key.WriteRect(u"Setting", u"Window", CRect(10, 10, 2010, 500));
    key.Close();
    QSize templateSize;
    {
        CProjectManager dlg(&db);
        templateSize = dlg.size();
        Run(dlg, [&] {
            EXPECT_EQ(dlg.size(), templateSize);
            EXPECT_GE(dlg.frameGeometry().width(), kMinWindowWidth);
            EXPECT_EQ(dlg.minimumSize().width() + (dlg.frameGeometry().width() - dlg.width()), kMinWindowWidth);
            EXPECT_EQ(dlg.minimumSize().height() + (dlg.frameGeometry().height() - dlg.height()), kMinWindowHeight);
        });
    }
    ASSERT_TRUE(key.Open(u"ProjectManager", u"Morv", HKEY_CURRENT_USER));
    key.WriteRect(u"Setting", u"Window", CRect(40, 50, 840, 650));
    key.Close();
    CProjectManager dlg(&db);
    Run(dlg, [&] {
        const QRect f = dlg.frameGeometry();
        EXPECT_EQ(f.width(), 800);
        EXPECT_EQ(f.height(), 600);
        // The list keeps its margins, the buttons their corner offsets.
        EXPECT_EQ(dlg.width() - dlg.CancelButton()->geometry().right(),
                  templateSize.width() - dlg.CancelButton()->geometry().right() + (dlg.width() - templateSize.width()));
        EXPECT_GT(dlg.ProjectList()->width(), 600);
        dlg.resize(700, 500);
        dlg.CancelButton()->click();
    });
    CRect saved;
    ASSERT_TRUE(key.Open(u"ProjectManager", u"Morv", HKEY_CURRENT_USER));
    saved = key.GetRect(u"Setting", u"Window", CRect());
    EXPECT_EQ(saved.Width(), 700 + (dlg.frameGeometry().width() - dlg.width()));
}

TEST_F(Picker, EnterInTheNameBoxFiltersAndLeavingItDropsUnconfirmedWords) {
    CProjectManager dlg(&db);
    Run(dlg, [&] {
        dlg.NameBox()->setFocus();
        dlg.NameBox()->setText(QStringLiteral("駅"));
        Key(dlg.NameBox(), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Shown(dlg), (std::vector<DWORD>{1, 3}));
        EXPECT_TRUE(dlg.Options().EnableProjectName);
        dlg.NameBox()->setText(QStringLiteral("駅 ビル"));
        dlg.OnKillFocusProjectName();
        EXPECT_EQ(dlg.NameBox()->text(), QStringLiteral("駅"));
        dlg.NameBox()->setText(QString());
        dlg.OnOpenProject(dlg.NameBox());
        EXPECT_FALSE(dlg.Options().EnableProjectName);
        EXPECT_EQ(Shown(dlg).size(), 3u);
        dlg.NameBox()->setText(QStringLiteral("' or ''='"));
        dlg.OnOpenProject(dlg.NameBox());
        EXPECT_TRUE(Shown(dlg).empty());
        dlg.CancelButton()->click();
    });
    EXPECT_EQ(Saved(u"Option", u"EnableProjectName", 9), 1u);
}

TEST_F(Picker, TheCompanyBoxFiltersByTheChosenCompany) {
    CProjectManager dlg(&db);
    Run(dlg, [&] {
        CCompanyComboBox* box = dlg.CompanyBox();
        ASSERT_TRUE(box->SetCompanyID(2));
        dlg.OnSelEndOkCompanyList();
        EXPECT_EQ(Shown(dlg), (std::vector<DWORD>{2}));
        EXPECT_TRUE(dlg.Options().EnableOrdererName);
        // An empty text switches the filter off.
        box->SetCompanyID(0xFFFFFFFF);
        box->lineEdit()->clear();
        dlg.OnOpenProject(box->lineEdit());
        EXPECT_FALSE(dlg.Options().EnableOrdererName);
        EXPECT_EQ(Shown(dlg).size(), 3u);
        dlg.OnKillFocusCompanyList();
        EXPECT_EQ(box->GetCompanyID(), 0xFFFFFFFFu);
        // An unresolved text keeps the dialog open and the filter as it was.
        box->lineEdit()->setText(QStringLiteral("青"));
        dlg.OnOpenProject(box->lineEdit());
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(dlg.Options().EnableOrdererName);
        box->hidePopup();
        dlg.CancelButton()->click();
    });
}

TEST_F(Picker, ResortingKeepsTheSelectedProjectSelected) {
    CProjectManager dlg(&db);
    Run(dlg, [&] {
        QTreeWidget* list = dlg.ProjectList();
        EXPECT_EQ(Selected(list), -1);  // nothing remembered
        list->topLevelItem(0)->setSelected(true);  // project 2
        dlg.OnColumnClick(1);
        EXPECT_EQ(dlg.GetSort(), CStringW(u"[Name]"));
        EXPECT_EQ(dlg.GetSelectProjectID(), 2u);
        dlg.OnColumnClick(1);
        EXPECT_EQ(dlg.GetSort(), CStringW(u"[Name] DESC"));
        EXPECT_EQ(dlg.GetSelectProjectID(), 2u);
        dlg.OnColumnClick(0);  // keeps the order, re-reads all the same
        EXPECT_EQ(dlg.GetSort(), CStringW(u"[Name] DESC"));
        dlg.ProjectList()->header()->sectionClicked(6);
        EXPECT_EQ(dlg.GetSort(), CStringW(u"[UpdatedDate] DESC"));
        dlg.CancelButton()->click();
    });
}

TEST_F(Picker, DeleteRemovesTheSelectedProjectAfterConfirmation) {
    CProjectManager dlg(&db);
    Run(dlg, [&] {
        QTreeWidget* list = dlg.ProjectList();
        list->topLevelItem(0)->setSelected(true);  // project 2
        hooks.answer = IDCANCEL;
        Key(list, Qt::Key_Delete);
        ASSERT_EQ(hooks.texts.size(), 1u);
        EXPECT_EQ(hooks.texts[0], u"データを削除すると元に戻す事は出来ません!!\n削除しますか?");
        EXPECT_EQ(hooks.flags[0], MB_OKCANCEL | MB_ICONEXCLAMATION);
        EXPECT_EQ(Shown(dlg).size(), 3u);
        hooks.answer = IDOK;
        Key(list, Qt::Key_Delete);
        EXPECT_EQ(Shown(dlg), (std::vector<DWORD>{1, 3}));
        list->clearSelection();
        Key(list, Qt::Key_Delete);  // nothing selected: no question
        EXPECT_EQ(hooks.texts.size(), 2u);
        dlg.CancelButton()->click();
    });
}

TEST_F(Picker, RowsAreColouredByPlanTypeAndShowTheOrderersPrefecture) {
    CProjectManager dlg(&db);
    Run(dlg, [&] {
        QTreeWidget* list = dlg.ProjectList();
        list->clearSelection();
        QImage image = list->viewport()->grab().toImage();
        auto cell = [&](int row, int column) {
            QRect r = list->visualItemRect(list->topLevelItem(row));
            const int x = list->header()->sectionViewportPosition(column);
            return QRect(x, r.top(), list->columnWidth(column), r.height());
        };
        auto at = [&](const QRect& r) { return image.pixelColor(r.left() + 2, r.top() + 2); };
        EXPECT_EQ(at(cell(0, 0)), QColor(192, 255, 255));  // project 2: construction drawings
        EXPECT_EQ(at(cell(1, 0)), QColor(255, 255, 192));  // project 1: design documents
        // The orderer's prefecture in the hot-light blue at the right of column 2.
        const QRect orderer = cell(0, 2);
        int found = 0, leftmost = orderer.right();
        for (int y = orderer.top(); y <= orderer.bottom(); ++y)
            for (int x = orderer.left(); x <= orderer.right() && x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > c.red() + 80 && c.blue() > c.green() + 20) {
                    ++found;
                    leftmost = std::min(leftmost, x);
                }
            }
        EXPECT_GT(found, 0);
        EXPECT_GT(leftmost, orderer.center().x());
        // The check-list column, scrolled into view.
        list->scrollTo(list->model()->index(0, 7));
        image = list->viewport()->grab().toImage();
        EXPECT_EQ(at(cell(0, 7)), QColor(255, 192, 192));  // no check list
        EXPECT_NE(at(cell(1, 7)), QColor(255, 192, 192));
        dlg.CancelButton()->click();
    });
}

// ---- the options dialog ---------------------------------------------------------------------

class Options : public Picker {
protected:
    // The company IDs the options list shows.
    static std::vector<DWORD> Listed(COptionDialog& o) {
        std::vector<DWORD> ids;
        for (int i = 0; i < o.CompanyList()->topLevelItemCount(); ++i)
            ids.push_back(o.CompanyList()->topLevelItem(i)->data(0, Qt::UserRole).toUInt());
        return ids;
    }
};

TEST_F(Options, OkWritesTheFiltersAndCancelChangesNothing) {
    CProjectManager dlg(&db);
    Run(dlg, [&] {
        SPickerOptions& o = dlg.Options();
        o.OrdererIDs.Add(2);
        {
            COptionDialog opt(&dlg);
            EXPECT_FALSE(opt.CompanyList()->isEnabled());
            EXPECT_EQ(Listed(opt), (std::vector<DWORD>{1, 2, 3}));  // hidden company out
            EXPECT_TRUE(opt.CompanyList()->topLevelItem(1)->isSelected());
            EXPECT_EQ(opt.PrefectureList()->count(), 47);
            EXPECT_TRUE(opt.DateRadio(0)->isChecked());
            EXPECT_FALSE(opt.DaysBox()->isEnabled());
            opt.OrdererCheck()->click();
            EXPECT_TRUE(opt.CompanyList()->isEnabled());
            opt.CompanyList()->topLevelItem(0)->setSelected(true);
            opt.PrefectureCheck()->click();
            opt.PrefectureList()->item(26)->setSelected(true);
            opt.PrefectureList()->item(3)->setSelected(true);
            opt.DateRadio(1)->click();
            EXPECT_TRUE(opt.DaysBox()->isEnabled());
            opt.DaysBox()->setText(QStringLiteral("40"));
            opt.findChild<QPushButton*>(QString::number(IDCANCEL))->click();
        }
        EXPECT_FALSE(o.EnableOrdererName);
        EXPECT_EQ(o.OrdererIDs.GetSize(), 1);
        EXPECT_EQ(o.DateType, 0);
        {
            COptionDialog opt(&dlg);
            opt.OrdererCheck()->click();
            opt.CompanyList()->topLevelItem(0)->setSelected(true);
            opt.PrefectureCheck()->click();
            opt.PrefectureList()->item(26)->setSelected(true);
            opt.PrefectureList()->item(3)->setSelected(true);
            opt.DateRadio(1)->click();
            opt.DaysBox()->setText(QStringLiteral("40"));
            opt.OnOK();
            EXPECT_EQ(opt.result(), IDOK);
        }
        EXPECT_TRUE(o.EnableOrdererName);
        ASSERT_EQ(o.OrdererIDs.GetSize(), 2);
        EXPECT_EQ(o.OrdererIDs[0], 1u);  // in list order
        EXPECT_EQ(o.OrdererIDs[1], 2u);
        EXPECT_TRUE(o.EnablePrefecture);
        ASSERT_EQ(o.PrefectureIDs.GetSize(), 2);
        EXPECT_EQ(o.PrefectureIDs[0], 3u);  // ascending
        EXPECT_EQ(o.PrefectureIDs[1], 26u);
        EXPECT_EQ(o.DateType, 1);
        EXPECT_DOUBLE_EQ(o.BeforeDate.GetTotalDays(), 40.0);
        dlg.CancelButton()->click();
    });
}

TEST_F(Options, TabsNarrowTheListAndRefillMarksTheParentsOrderers) {
    CProjectManager dlg(&db);
    Run(dlg, [&] {
        dlg.Options().EnableOrdererName = TRUE;
        dlg.Options().OrdererIDs.Add(1);
        COptionDialog opt(&dlg);
        opt.CompanyList()->topLevelItem(1)->setSelected(true);  // picked, not yet kept
        opt.CategoryTabs()->setCurrentIndex(2);                 // formwork estimation
        EXPECT_EQ(Listed(opt), (std::vector<DWORD>{2}));
        opt.CategoryTabs()->setCurrentIndex(0);
        opt.KanaTabs()->setCurrentIndex(1);  // ア
        EXPECT_EQ(Listed(opt), (std::vector<DWORD>{1}));
        EXPECT_TRUE(opt.CompanyList()->topLevelItem(0)->isSelected());
        opt.KanaTabs()->setCurrentIndex(0);
        EXPECT_FALSE(opt.CompanyList()->topLevelItem(1)->isSelected());  // the pick was dropped
        // Unticked, OK keeps the orderer IDs for later.
        opt.OrdererCheck()->click();
        opt.DateRadio(2)->click();
        opt.StartPicker()->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        opt.EndPicker()->setDateTime(QDateTime(QDate(2024, 4, 11), QTime(0, 0)));
        opt.OnOK();
        EXPECT_FALSE(dlg.Options().EnableOrdererName);
        EXPECT_EQ(dlg.Options().OrdererIDs.GetSize(), 1);
        EXPECT_EQ(dlg.Options().DateType, 2);
        EXPECT_EQ(dlg.Options().StartDate, COleDateTime(2024, 3, 1, 0, 0, 0));
        dlg.CancelButton()->click();
    });
}

TEST_F(Options, TheOptionsButtonRefreshesAndADatabaseFailureEndsWith3) {
    CProjectManager dlg(&db);
    const INT_PTR result = Run(dlg, [&] {
        // The options dialog answered as soon as it shows.
        auto options = [](std::function<void(QDialog*)> answer) {
            return std::make_unique<UiShownWatch>([answer](QWidget* shown) {
                auto* opt = qobject_cast<QDialog*>(shown);
                ASSERT_NE(opt, nullptr);
                answer(opt);
            });
        };
        auto watch = options([](QDialog* opt) {
            opt->findChild<QRadioButton*>(QString::number(COptionDialog::IDC_PERIOD))->click();
            opt->findChild<QDateTimeEdit*>(QString::number(COptionDialog::IDC_START))
                ->setDateTime(QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
            opt->findChild<QDateTimeEdit*>(QString::number(COptionDialog::IDC_END))
                ->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
            opt->findChild<QPushButton*>(QString::number(IDOK))->click();
        });
        dlg.OptionButton()->click();
        EXPECT_EQ(Shown(dlg), (std::vector<DWORD>{1}));  // 2024/05/01 is outside the period
        EXPECT_TRUE(dlg.isVisible());

        db.ExecuteSQL(u"DROP TABLE [Project]");
        watch = options([](QDialog* opt) { opt->findChild<QPushButton*>(QString::number(IDOK))->click(); });
        dlg.OptionButton()->click();
    });
    EXPECT_EQ(result, CProjectManager::kDatabaseFailed);
    EXPECT_EQ(hooks.texts.size(), 1u);
}

}  // namespace
