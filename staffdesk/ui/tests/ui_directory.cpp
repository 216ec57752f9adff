// The directory's widgets: the company chooser box (entry sizes, banded and
// two-line drawing, typing, choosing, view mode), the search page, the
// information page and the single sheet behind the two entry points, which
// are also called through the loaded library.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "morv/prefecture.h"
#include "morv/tests/ui_testenv.h"
#include "platform/gfx/gdi.h"
#include "platform/tests/db_testenv.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/records/schema.h"
#include "staffdesk/ui/companycombo.h"
#include "staffdesk/ui/directorypages.h"

using platform::db::DbValue;

namespace {

constexpr DWORD kNoID = 0x7FFFFFFF;

int Prefecture(const char16_t* name) {
    for (int i = 0; i < SPrefectureList::PrefectureCount; ++i)
        if (CStringW(SPrefectureList::GetName(i)) == name) return i;
    return -1;
}

QColor Pixel(CDC& dc, int x, int y) {
    const COLORREF c = dc.GetPixel(x, y);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QColor Sys(int index) {
    const COLORREF c = GetSysColor(index);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

void Type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

class ChooserBox : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<SCompanyList>> owned;
    SPArray<SCompanyList> rows;

    void SetUp() override {
        UiApp();
        auto add = [&](DWORD id, const char16_t* name, const char16_t* ruby, const char16_t* branch,
                       const char16_t* pref) {
            auto c = std::make_unique<SCompanyList>();
            c->m_CompanyID = id;
            c->m_CompanyName = name;
            c->m_CompanyNameRuby = ruby;
            c->m_Branch = branch;
            c->m_PostNo = u"100-0001";
            c->m_Address = u"千代田区1-1";
            c->m_PrefectureID = static_cast<DWORD>(Prefecture(pref));
            rows.Add(c.get());
            owned.push_back(std::move(c));
        };
        add(1, u"株式会社青山建設", u"アオヤマケンセツ", u"東京支店", u"東京都");
        add(2, u"大川工務店", u"オオカワコウムテン", u"", u"大阪府");
        add(3, u"ABC Builders", u"エービーシー", u"本社", u"東京都");
    }
    void Fill(CCompanyComboBox& box) {
        ASSERT_TRUE(box.SetCacheData(rows));
        for (auto& c : owned) box.AddCompany(c->GetSymbolName(true).GetString(), c->m_CompanyID);
    }
};

TEST_F(ChooserBox, EntriesAreTwoTextLinesHighAndDrawnBandedInTwoLines) {
    CCompanyComboBox box(nullptr, CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE);
    Fill(box);
    box.UpdateDropDown();
    const int text = QFontMetrics(box.font()).height();
    EXPECT_EQ(box.GetItemHeight(), 2 * text);
    EXPECT_GE(box.GetItemWidth(), 10 * QFontMetrics(box.font()).horizontalAdvance(QStringLiteral("TEXT")));
    CCompanyComboBox fixed(nullptr, CBS_DROPDOWNLIST);
    EXPECT_EQ(fixed.GetItemHeight(), text);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bm;
    ASSERT_TRUE(bm.CreateCompatibleBitmap(&dc, 400, 80));
    dc.SelectObject(&bm);
    box.DrawItem(dc, RECT{0, 0, 400, 40}, 0, 0);
    box.DrawItem(dc, RECT{0, 40, 400, 80}, 1, 0);
    EXPECT_EQ(Pixel(dc, 399, 1), Sys(COLOR_WINDOW));    // even entries on the window colour
    EXPECT_EQ(Pixel(dc, 399, 41), Sys(COLOR_BTNFACE));  // odd ones on the button face
    box.DrawItem(dc, RECT{0, 0, 400, 40}, 0, ODS_SELECTED);
    EXPECT_EQ(Pixel(dc, 399, 1), Sys(COLOR_HIGHLIGHT));
    // The lower line holds the grey postal code and the light blue prefecture.
    dc.FillSolidRect(0, 0, 400, 40, RGB(255, 255, 255));
    box.DrawItem(dc, RECT{0, 0, 400, 40}, 0, 0);
    bool grey = false, blue = false;
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 400; ++x) {
            const QColor c = Pixel(dc, x, y);
            grey |= c.blue() == c.red() && c.red() > 60 && c.red() < 200;
            blue |= c.blue() > 200 && c.red() < 200 && c.red() > 60;
        }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(blue);
    // Nothing is drawn for index -1.
    dc.FillSolidRect(0, 0, 400, 40, RGB(1, 2, 3));
    box.DrawItem(dc, RECT{0, 0, 400, 40}, -1, 0);
    EXPECT_EQ(Pixel(dc, 5, 5), QColor(1, 2, 3));
}

TEST_F(ChooserBox, TypingFiltersTheOpenListAndEditingAChoiceDropsIt) {
    CCompanyComboBox box(nullptr, CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE);
    Fill(box);
    box.resize(300, 24);
    box.show();
    box.showPopup();
    EXPECT_EQ(box.count(), 3);
    box.lineEdit()->setFocus();
    Type(box.lineEdit(), QStringLiteral("東京都"));
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("東京都"));
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemData(1, Qt::UserRole).toUInt(), 3u);
    // The user picks the second entry.
    box.setCurrentIndex(1);
    emit box.activated(1);
    EXPECT_EQ(box.GetCompanyID(), 3u);
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("ABC Builders 本社"));
    const QColor chosen = box.lineEdit()->palette().color(QPalette::Text);
    box.hidePopup();
    Key(box.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(box.GetCompanyID(), 0xFFFFFFFFu);
    EXPECT_EQ(box.GetCompanyName(), CStringW(u"ABC Builders 本"));
    EXPECT_NE(box.lineEdit()->palette().color(QPalette::Text), chosen);

    EXPECT_TRUE(box.SetCompanyID(1));
    EXPECT_EQ(box.lineEdit()->text(), QString::fromStdU16String(owned[0]->GetSymbolName(true).GetString()));
    EXPECT_FALSE(box.SetCompanyID(42));
    EXPECT_TRUE(box.lineEdit()->text().isEmpty());
}

TEST_F(ChooserBox, ResetEmptiesTheListAndTheEditField) {
    CCompanyComboBox box(nullptr, CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE);
    Fill(box);
    ASSERT_TRUE(box.SetCompanyID(2));
    ASSERT_FALSE(box.lineEdit()->text().isEmpty());
    box.ResetContent();
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(box.lineEdit()->text().isEmpty());
    EXPECT_EQ(box.GetCompanyName(), CStringW());
    EXPECT_EQ(box.GetCompanyID(), 0xFFFFFFFFu);
    // Typed text goes as well.
    Fill(box);
    box.lineEdit()->setText(QStringLiteral("大川"));
    box.ResetContent();
    EXPECT_EQ(box.GetCompanyName(), CStringW());
}

TEST_F(ChooserBox, ViewModeRefusesClicksAndTyping) {
    CCompanyComboBox box(nullptr, CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE);
    Fill(box);
    box.show();
    box.SetViewMode(1);
    EXPECT_TRUE(box.lineEdit()->isReadOnly());
    Type(box.lineEdit(), QStringLiteral("x"));
    EXPECT_TRUE(box.lineEdit()->text().isEmpty());
    box.showPopup();
    EXPECT_FALSE(box.view()->isVisible());
    box.SetViewMode(0);
    EXPECT_FALSE(box.lineEdit()->isReadOnly());
}

// ---- pages --------------------------------------------------------------------------------

class Pages : public ::testing::Test {
protected:
    dbtest::Scratch scratch{dbtest::Engine::SQLite};
    CDatabase db;

    void SetUp() override {
        UiApp();
        ASSERT_TRUE(db.OpenEx(scratch.connect.c_str(), CDatabase::noOdbcDialog));
        staffdesk::CreateTables(db, staffdesk::DirectoryTables());
        db.ExecuteSQL(u"INSERT INTO [CompanyList] ([CompanyID], [CompanyName], [CompanyNameRuby], [PrefectureID], "
                      u"[Address], [Tel], [SpeedDial], [AccountingCharge]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {DbValue::FromInt(1), DbValue::FromText(u"青山建設"), DbValue::FromText(u"アオヤマケンセツ"),
                       DbValue::FromInt(Prefecture(u"東京都")), DbValue::FromText(u"千代田区1-1"),
                       DbValue::FromText(u"03-1111-2222"), DbValue::FromInt(12), DbValue::FromText(u"")});
        db.ExecuteSQL(u"INSERT INTO [UserList] ([UserID], [CompanyID], [Name], [NameRuby], [MobilePhone], [SpeedDial]) "
                      u"VALUES (?, ?, ?, ?, ?, ?)",
                      {DbValue::FromInt(10), DbValue::FromInt(1), DbValue::FromText(u"青木一郎"),
                       DbValue::FromText(u"アオキイチロウ"), DbValue::FromText(u"090-1"), DbValue::FromInt(kNoID)});
        db.ExecuteSQL(u"INSERT INTO [UserList] ([UserID], [CompanyID], [Name], [SpeedDial]) VALUES (?, ?, ?, ?)",
                      {DbValue::FromInt(11), DbValue::FromInt(1), DbValue::FromText(u"山田花子"),
                       DbValue::FromInt(kNoID)});
    }
    void TearDown() override {
        if (CStaffDeskSheet* s = CStaffDeskSheet::GetSingle()) {
            s->close();
            UiDrain();
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.Close();
    }
};

struct Opened {
    DWORD company = 0, person = 0;
    int calls = 0;
};
Opened g_opened;
int RecordOpen(CDatabase*, QWidget*, DWORD c, DWORD p) {
    g_opened.company = c;
    g_opened.person = p;
    ++g_opened.calls;
    return 1;
}

TEST_F(Pages, SearchPageFindsListsAndOpensEntries) {
    ASSERT_EQ(ShowUserSearchDialog(&db, nullptr, RecordOpen), 1);
    CStaffDeskSheet* sheet = CStaffDeskSheet::GetSingle();
    ASSERT_NE(sheet, nullptr);
    CUserSearch* page = sheet->SearchPage();
    ASSERT_NE(page, nullptr);
    // Typing into a field checks its box; clearing it unchecks it.
    page->Field(0)->setText(QStringLiteral("青"));
    EXPECT_TRUE(page->Switch(0)->isChecked());
    page->Field(1)->setText(QStringLiteral("1"));
    EXPECT_TRUE(page->Switch(1)->isChecked());
    page->Field(1)->clear();
    EXPECT_FALSE(page->Switch(1)->isChecked());
    // Enter in any field runs the search.
    page->Field(0)->setFocus();
    Key(page->Field(0), Qt::Key_Return);
    QTreeWidget* list = page->ResultList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("青山建設"));  // companies first
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("東京都 千代田区1-1"));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("青木一郎"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("090-1"));
    EXPECT_GT(list->columnWidth(0), 0);
    page->OpenRow(0);
    EXPECT_EQ(g_opened.company, 1u);
    EXPECT_EQ(g_opened.person, kNoID);
    page->OpenRow(1);
    EXPECT_EQ(g_opened.company, kNoID);
    EXPECT_EQ(g_opened.person, 10u);
    const int calls = g_opened.calls;
    page->OpenRow(5);
    EXPECT_EQ(g_opened.calls, calls);
    // With every box unchecked the results stay.
    page->Switch(0)->setChecked(false);
    page->SearchUsers();
    EXPECT_EQ(list->topLevelItemCount(), 2);

    // A screenshot with the Japanese names drawn in a Japanese face.
    sheet->resize(520, 560);
    UiDrain();
    const QImage shot = sheet->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("kiv-directory-search.png"));
    EXPECT_TRUE(shot.save(out));
    int dark = 0;
    const QRect r = list->geometry();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200) << r.width();
}

TEST_F(Pages, SearchFieldsSwitchTheInputMethodOnNamesAndOffOnNumbers) {
    ASSERT_EQ(ShowUserSearchDialog(&db, nullptr, RecordOpen), 1);
    CUserSearch* page = CStaffDeskSheet::GetSingle()->SearchPage();
    ASSERT_NE(page, nullptr);
    auto focus = [&](int field) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(page->Field(field), &in);
    };
    // Fields: name, telephone, address, company number.
    const bool open[4] = {true, false, true, false};
    for (int round = 0; round < 2; ++round)
        for (int i : {1, 0, 3, 2}) {
            focus(i);
            QLineEdit* f = page->Field(i);
            EXPECT_EQ(f->testAttribute(Qt::WA_InputMethodEnabled), open[i]) << i;
            EXPECT_EQ((f->inputMethodHints() & Qt::ImhLatinOnly) != 0, !open[i]) << i;
        }
}

TEST_F(Pages, InformationPageShowsBlocksReusesTheSheetAndCopiesValues) {
    ASSERT_EQ(ShowStaffDeskDialog(&db, nullptr, kNoID, 10), 1);
    CStaffDeskSheet* sheet = CStaffDeskSheet::GetSingle();
    ASSERT_NE(sheet, nullptr);
    QTreeWidget* list = sheet->InfoPage()->InfoList();
    ASSERT_GT(list->topLevelItemCount(), 5);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("会社情報"));
    EXPECT_EQ(list->topLevelItem(0)->background(0).color(), QColor(240, 240, 240));
    EXPECT_NE(list->topLevelItem(1)->background(0).color(), QColor(240, 240, 240));
    EXPECT_EQ(list->columnWidth(0), 120);
    QTreeWidgetItem* phone = nullptr;
    QTreeWidgetItem* colleague = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = list->topLevelItem(i);
        if (it->text(1) == QStringLiteral("03-1111-2222 短縮: 0012")) phone = it;
        if (it->text(1) == QStringLiteral("山田花子")) colleague = it;
    }
    ASSERT_NE(phone, nullptr);
    ASSERT_NE(colleague, nullptr);
    // Ctrl+C copies the value column of the selected row.
    list->setFocus();
    phone->setSelected(true);
    sheet->InfoPage()->CopyValue();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("03-1111-2222 短縮: 0012"));
    // A double-click on a colleague refills the same page for that person.
    sheet->InfoPage()->OpenPerson(list->indexOfTopLevelItem(colleague));
    EXPECT_EQ(CStaffDeskSheet::GetSingle(), sheet);
    bool shown = false;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown |= list->topLevelItem(i)->text(0) == QStringLiteral("ユーザー情報") &&
                 list->topLevelItem(i + 1)->text(1) == QStringLiteral("山田花子");
    EXPECT_TRUE(shown);
    // A second call reuses the sheet; after closing, the next call makes a new one.
    ASSERT_EQ(ShowUserSearchDialog(&db, nullptr, nullptr), 1);
    EXPECT_EQ(CStaffDeskSheet::GetSingle(), sheet);
    EXPECT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(sheet->GetOpenProc(), &ShowStaffDeskDialog);
    sheet->close();
    UiDrain();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CStaffDeskSheet::GetSingle(), nullptr);
    ASSERT_EQ(ShowStaffDeskDialog(&db, nullptr, 1, kNoID), 1);
    ASSERT_NE(CStaffDeskSheet::GetSingle(), nullptr);
    EXPECT_EQ(CStaffDeskSheet::GetSingle()->GetPageCount(), 1);
}

TEST_F(Pages, EntryPointsAreCallableFromTheLoadedLibrary) {
    void* lib = dlopen("libstaffdesk_ui.so", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libstaffdesk_ui.so", RTLD_NOW);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Info = int (*)(CDatabase*, QWidget*, DWORD, DWORD);
    using Search = int (*)(CDatabase*, QWidget*, DirectoryOpenProc);
    auto info = reinterpret_cast<Info>(dlsym(lib, "ShowStaffDeskDialog"));
    auto search = reinterpret_cast<Search>(dlsym(lib, "ShowUserSearchDialog"));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(info(&db, nullptr, 1, kNoID), 1);
    EXPECT_EQ(search(&db, nullptr, nullptr), 1);
    EXPECT_EQ(CStaffDeskSheet::GetSingle()->GetPageCount(), 2);
    dlclose(lib);
}

}  // namespace
