// File dialog, property sheet, toolbar, hyperlink, themed drawing and the
// folder chooser.
#include <gtest/gtest.h>

#include <memory>

#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "morv/ui/filedialog.h"
#include "morv/ui/propsheet.h"
#include "morv/ui/theme.h"
#include "morv/ui/toolbar.h"
#include "morv/ui/uiwindow.h"
#include "morv/ui/urltext.h"
#include "platform/core/exceptions.h"
#include "platform/core/qstring_conv.h"
#include "platform/os/uihook.h"
#include "ui_testenv.h"

namespace {

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { UiApp(); }
};

// Answers the modal dialogs (accept or reject) as soon as each runs, while
// the watch given back lives.
[[nodiscard]] std::unique_ptr<UiShownWatch> AnswerNextModal(bool accept) {
    return std::make_unique<UiShownWatch>([accept](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w)) accept ? d->accept() : d->reject();
    });
}

std::vector<std::u16string> Std(const std::vector<CStringW>& v) {
    std::vector<std::u16string> out;
    for (const CStringW& s : v) out.emplace_back(s.GetString(), static_cast<size_t>(s.GetLength()));
    return out;
}

// Picks a file type in the dialog as the user does.
void ChooseType(CMorvFileDialog& dlg, int position) {
    auto* types = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(position);
    emit types->activated(position);
    emit types->textActivated(types->itemText(position));
}

QString NameBox(CMorvFileDialog& dlg) { return dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(); }

}  // namespace

// ------------------------------------------------------------ file dialog --

TEST_F(Dialogs, ExtensionListFromFilters) {
    struct Case {
        const char16_t* filter;
        std::vector<std::u16string> exts;
    } cases[] = {
        {u"DXF|*.dxf|すべて|*.*||", {u".dxf", u".*"}},
        {u"図面|*.dxf;*.jww|プロジェクト|*.kiv||", {u".dxf", u".kiv"}},
        {u"名前|readme|名前2|abc;*.x||", {u".readme", u".abc"}},
        {u"二重|*.tar.gz||", {u".tar.gz"}},
        {u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Std(CMorvFileDialog::ExtensionsOfFilter(c.filter)), c.exts) << ToQString(c.filter).toStdString();
}

TEST_F(Dialogs, InitialNameChoosesTheFilterAndDefaultExtension) {
    {
        CMorvFileDialog dlg(FALSE, u"kiv", u"plan.dxf", OFN_OVERWRITEPROMPT, u"DXF|*.dxf|すべて|*.*||");
        dlg.PrepareModal();
        EXPECT_EQ(dlg.GetFilterIndex(), 1u);
        EXPECT_EQ(dlg.GetDefExt(), u".dxf");
        EXPECT_EQ(dlg.defaultSuffix(), QStringLiteral("dxf"));
        EXPECT_EQ(dlg.selectedNameFilter(), QStringLiteral("DXF (*.dxf)"));
        EXPECT_FALSE(dlg.testOption(QFileDialog::DontConfirmOverwrite));
    }
    {
        // Case is ignored, and of several equal entries the last one wins.
        CMorvFileDialog dlg(TRUE, nullptr, u"/tmp/PLAN.KIV", 0, u"旧|*.kiv|新|*.kivc|別|*.kiv||");
        dlg.PrepareModal();
        EXPECT_EQ(dlg.GetFilterIndex(), 3u);
        EXPECT_EQ(dlg.GetDefExt(), u".kiv");
    }
    {
        // A name without a listed extension keeps the first filter and the given default.
        CMorvFileDialog dlg(FALSE, u"kiv", u"notes.txt", 0, u"DXF|*.dxf||");
        dlg.PrepareModal();
        EXPECT_EQ(dlg.GetFilterIndex(), 1u);
        EXPECT_EQ(dlg.GetDefExt(), u"kiv");
        EXPECT_TRUE(dlg.testOption(QFileDialog::DontConfirmOverwrite));
    }
}

TEST_F(Dialogs, TypeChangeRenamesTheFileNameBox) {
    struct Case {
        const char16_t* initial;
        int type;
        const char* expected;
    } cases[] = {
        {u"project.kiv", 1, "project.kivc"},
        {u"PROJECT.KIV", 1, "PROJECT.kivc"},
        {u"report.txt", 1, "report.txt"},
        {u"noext", 1, "noext.kivc"},
        {u"project.kivc", 0, "project.kiv"},
        {u"project.kiv", 2, "project.kiv"},  // all files: the name is left alone
    };
    for (const Case& c : cases) {
        CMorvFileDialog dlg(FALSE, u"kiv", c.initial, 0, u"プロジェクト|*.kiv|圧縮|*.kivc|すべて|*.*||");
        dlg.PrepareModal();
        ChooseType(dlg, c.type);
        EXPECT_EQ(NameBox(dlg), QString::fromUtf8(c.expected)) << c.expected;
        EXPECT_EQ(dlg.GetFilterIndex(), static_cast<DWORD>(c.type + 1));
    }
    CMorvFileDialog dlg(FALSE, u"kiv", u"", 0, u"プロジェクト|*.kiv|すべて|*.*||");
    dlg.PrepareModal();
    ChooseType(dlg, 1);
    EXPECT_EQ(dlg.GetDefExt(), u".*");
    EXPECT_EQ(dlg.defaultSuffix(), QString());  // "*" is never appended to a name
    ChooseType(dlg, 0);
    EXPECT_EQ(NameBox(dlg), QString());  // an empty box does not become ".kiv"
}

TEST_F(Dialogs, FileDialogCaptionAndResult) {
    CMorvFileDialog dlg(FALSE, u"kiv", u"/tmp/plan.kiv", 0, u"プロジェクト|*.kiv||");
    dlg.m_strCaption = u"名前を付けて保存";
    auto watch = AnswerNextModal(false);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("名前を付けて保存"));
    watch = AnswerNextModal(true);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFileName(), u"plan.kiv");
    EXPECT_EQ(dlg.GetFileExt(), u"kiv");
    EXPECT_EQ(dlg.GetFileTitle(), u"plan");
}

// --------------------------------------------------------- property sheet --

namespace {

class Page : public CPropertyPage {
public:
    explicit Page(const char16_t* caption) : CPropertyPage(caption) {}
    BOOL OnApply() override {
        ++applied;
        return TRUE;
    }
    int applied = 0;
};

}  // namespace

TEST_F(Dialogs, PropertySheetPagesKeepTheirOwnFont) {
    QFont pageFont(QStringLiteral("IPAPGothic"));
    pageFont.setPointSize(13);
    QFont sheetFont(QStringLiteral("IPAPMincho"));
    sheetFont.setPointSize(8);

    CMorvPropertySheet sheet(u"オプション");
    sheet.setFont(sheetFont);
    auto* kept = new Page(u"表示");
    kept->setFont(pageFont);
    kept->resize(300, 200);
    sheet.AddPage(kept);
    auto* plain = new Page(u"印刷");
    sheet.AddPage(plain);
    EXPECT_EQ(kept->font().pointSize(), 13);
    EXPECT_EQ(plain->font().pointSize(), QFont().pointSize());  // not the sheet's
    EXPECT_GE(kept->minimumSize().width(), 300);

    // The framework's own sheet gives every page its font.
    CPropertySheet base(u"base");
    base.setFont(sheetFont);
    auto* rewritten = new Page(u"p");
    rewritten->setFont(pageFont);
    base.AddPage(rewritten);
    EXPECT_EQ(rewritten->font().pointSize(), 8);

    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(sheet.Tabs()->tabText(1), QStringLiteral("印刷"));
    EXPECT_THROW(sheet.AddPage(nullptr), CInvalidArgException);
    EXPECT_EQ(sheet.GetPageCount(), 2);
}

TEST_F(Dialogs, PropertySheetHeaderApplyAndSelection) {
    CMorvPropertySheet sheet(u"設定", nullptr, 1);
    auto* first = new Page(u"一");
    auto* second = new Page(u"二");
    second->m_strHeaderTitle = u"見出し";
    second->m_strHeaderSubTitle = u"説明";
    sheet.AddPage(first);
    sheet.AddPage(second);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    auto* title = sheet.findChild<QLabel*>(QStringLiteral("headerTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("見出し"));
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    first->SetModified();
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    sheet.ApplyButton()->click();
    EXPECT_EQ(first->applied, 1);
    EXPECT_EQ(second->applied, 0);
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    auto watch = AnswerNextModal(true);
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

// ---------------------------------------------------------------- toolbar --

namespace {

void PutWord(QByteArray& b, uint16_t v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>(v >> 8));
}
void PutDword(QByteArray& b, uint32_t v) {
    PutWord(b, static_cast<uint16_t>(v));
    PutWord(b, static_cast<uint16_t>(v >> 16));
}

// A 24-bit bottom-up bitmap of three 16 x 15 images as a module stores it:
// grey background, an 8 x 8 square of red, green and blue at the top left,
// and one almost-grey pixel at the bottom right of the first image.
QByteArray ToolbarBitmap() {
    QByteArray b;
    PutDword(b, 40);
    PutDword(b, 48);
    PutDword(b, 15);
    PutWord(b, 1);
    PutWord(b, 24);
    for (int i = 0; i < 6; ++i) PutDword(b, 0);
    const QRgb squares[3] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int row = 0; row < 15; ++row) {
        const int y = 14 - row;
        for (int x = 0; x < 48; ++x) {
            QRgb c = qRgb(192, 192, 192);
            if (x % 16 < 8 && y < 8) c = squares[x / 16];
            if (x == 15 && y == 14) c = qRgb(192, 192, 193);
            b.append(static_cast<char>(qBlue(c)));
            b.append(static_cast<char>(qGreen(c)));
            b.append(static_cast<char>(qRed(c)));
        }
    }
    return b;
}

}  // namespace

TEST_F(Dialogs, ToolbarFromResourceLayoutWithGreyTransparent) {
    constexpr UINT kId = 128;
    QByteArray layout;
    for (uint16_t w : {1, 16, 15, 4, 32771, 0, 32772, 32773}) PutWord(layout, w);
    platform::ui::RegisterResource(RT_TOOLBAR, kId, layout);
    platform::ui::RegisterResource(RT_BITMAP, kId, ToolbarBitmap());

    CToolBarEx bar;
    ASSERT_TRUE(bar.CreateEx(nullptr));
    ASSERT_TRUE(bar.LoadToolBar(kId));
    EXPECT_EQ(bar.ButtonSize(), QSize(23, 22));
    EXPECT_EQ(bar.ImageSize(), QSize(16, 15));
    EXPECT_EQ(bar.Buttons(), (std::vector<UINT>{32771, 0, 32772, 32773}));
    ASSERT_EQ(bar.Images().size(), 3u);
    const QImage& first = bar.Images()[0];
    EXPECT_EQ(qAlpha(first.pixel(12, 3)), 0);  // grey: transparent
    EXPECT_EQ(first.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(first.pixel(15, 14)), 255);  // only the exact grey is the mask
    EXPECT_EQ(bar.Images()[2].pixel(0, 0), qRgb(0, 0, 255));
    ASSERT_NE(bar.ActionForCommand(32773), nullptr);
    EXPECT_FALSE(bar.ActionForCommand(32773)->icon().isNull());
    UINT pressed = 0;
    bar.SetCommandHandler([&pressed](UINT id) { pressed = id; });
    bar.ActionForCommand(32772)->trigger();
    EXPECT_EQ(pressed, 32772u);

    // Missing or short resources fail.
    EXPECT_FALSE(bar.LoadToolBar(999));
    platform::ui::RegisterResource(RT_TOOLBAR, u"SHORT", layout.left(10));
    EXPECT_FALSE(bar.LoadToolBar(u"SHORT"));
    EXPECT_FALSE(bar.LoadBitmap(u"NOBITMAP"));
}

// -------------------------------------------------------------- hyperlink --

TEST_F(Dialogs, UrlTextOpensOnlyWebAddresses) {
    struct Case {
        const char* text;
        bool web;
    } cases[] = {
        {"https://example.com/maps?q=1", true}, {"http://example.com", true},   {"HTTP://EXAMPLE.COM/", true},
        {"file:///etc/passwd", false},           {"/usr/bin/xterm", false},      {"javascript:alert(1)", false},
        {"http://", false},                      {"mailto:a@example.com", false}, {"", false},
    };
    std::vector<QString> opened;
    CUrlText::SetOpener([&opened](const QString& url) {
        opened.push_back(url);
        return true;
    });
    CUrlText link;
    for (const Case& c : cases) {
        EXPECT_EQ(CUrlText::IsWebAddress(QString::fromUtf8(c.text)), c.web) << c.text;
        link.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(link.Open(), c.web) << c.text;
    }
    EXPECT_EQ(opened.size(), 3u);

    // A left click opens; hovering turns the text red, leaving blue again.
    link.setText(QStringLiteral("https://example.com/"));
    link.resize(200, 20);
    link.show();
    opened.clear();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), link.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&link, &release);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    auto hasColour = [&link](QRgb colour) {
        const QImage img = link.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(hasColour(qRgb(0, 0, 255)));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), link.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.IsHot());
    EXPECT_TRUE(hasColour(qRgb(255, 0, 0)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.IsHot());
    CUrlText::SetOpener(nullptr);
}

// ---------------------------------------------------------- themed drawing --

namespace {

struct FakeUxTheme {
    static inline std::vector<std::u16string> opened;
    static inline int closed = 0;
    static inline bool failClose = false;
    static SThemeLibrary Load() {
        SThemeLibrary lib;
        lib.IsThemeActive = [] { return TRUE; };
        lib.OpenThemeData = [](HWND, const char16_t* cls) {
            opened.emplace_back(cls);
            return reinterpret_cast<HTHEME>(static_cast<uintptr_t>(opened.size()));
        };
        lib.CloseThemeData = [](HTHEME) -> HRESULT {
            if (failClose) return static_cast<HRESULT>(0x80004005);
            ++closed;
            return 0;
        };
        lib.DrawThemeBackground = [](HTHEME, HDC, int, int, const RECT*, const RECT*) -> HRESULT { return 0; };
        // DrawThemeEdge left missing: such a call counts as done.
        return lib;
    }
};

class ThemeProbe : public SWinTheme {
public:
    using SWinTheme::GetClassNameW;
};

HWND SomeWindow() {
    static platform::os::Window window;
    return window.Handle();
}

}  // namespace

TEST_F(Dialogs, ThemedDrawingWithoutAVisualStylesLibraryReportsFalse) {
    RECT r{0, 0, 10, 10};
    EXPECT_FALSE(SWinTheme::DrawThemeBackground(nullptr, SWinTheme::BUTTON, 1, 1, &r, nullptr));  // before opening
    ASSERT_TRUE(SWinTheme::OpenThemeData(SomeWindow()));
    EXPECT_FALSE(SWinTheme::OpenThemeData(SomeWindow()));
    EXPECT_FALSE(SWinTheme::IsThemeActive());
    EXPECT_FALSE(SWinTheme::DrawThemeBackground(nullptr, SWinTheme::BUTTON, 1, 1, &r, nullptr));
    EXPECT_FALSE(SWinTheme::DrawThemeEdge(nullptr, SWinTheme::TOOLBAR, 1, 1, &r, 0, 0, nullptr));
    EXPECT_FALSE(SWinTheme::DrawThemeText(nullptr, SWinTheme::STATUS, 1, 1, u"文字", 2, 0, 0, &r));
    EXPECT_FALSE(SWinTheme::DrawThemeIcon(nullptr, SWinTheme::TAB, 1, 1, &r, nullptr, 0));
    EXPECT_TRUE(SWinTheme::CloseThemeData());
    EXPECT_TRUE(SWinTheme::CloseThemeData());  // nothing bound
}

TEST_F(Dialogs, ThemesOpenPerClassAndCloseTogether) {
    SWinTheme::SetLoader(&FakeUxTheme::Load);
    FakeUxTheme::opened.clear();
    FakeUxTheme::closed = 0;
    RECT r{0, 0, 10, 10};
    ASSERT_TRUE(SWinTheme::OpenThemeData(SomeWindow()));
    EXPECT_TRUE(SWinTheme::IsThemeActive());
    EXPECT_TRUE(SWinTheme::DrawThemeBackground(nullptr, SWinTheme::BUTTON, 1, 1, &r, nullptr));
    EXPECT_TRUE(SWinTheme::DrawThemeBackground(nullptr, SWinTheme::BUTTON, 2, 1, &r, nullptr));
    EXPECT_TRUE(SWinTheme::DrawThemeEdge(nullptr, SWinTheme::EDIT, 1, 1, &r, 0, 0, nullptr));
    EXPECT_FALSE(SWinTheme::DrawThemeBackground(nullptr, 25, 1, 1, &r, nullptr));
    EXPECT_EQ(FakeUxTheme::opened, (std::vector<std::u16string>{u"BUTTON", u"EDIT"}));

    FakeUxTheme::failClose = true;
    EXPECT_FALSE(SWinTheme::CloseThemeData());
    EXPECT_FALSE(SWinTheme::OpenThemeData(SomeWindow()));  // still bound
    FakeUxTheme::failClose = false;
    EXPECT_TRUE(SWinTheme::CloseThemeData());
    EXPECT_EQ(FakeUxTheme::closed, 2);
    SWinTheme::SetLoader(nullptr);

    EXPECT_EQ(std::u16string(ThemeProbe::GetClassNameW(SWinTheme::TRACKBAR)), u"TRACKBAR");
    EXPECT_EQ(std::u16string(ThemeProbe::GetClassNameW(1)), u"WINDOW");
    EXPECT_EQ(ThemeProbe::GetClassNameW(25), nullptr);
    EXPECT_EQ(ThemeProbe::GetClassNameW(-1), nullptr);
}

// ------------------------------------------------------ window functions --

TEST_F(Dialogs, BrowseForFolderGivesTheChosenFolderOnly) {
    const QString home = QString::fromStdString(UiTestHome());
    CStringW folder = FromQString(home);
    auto watch = AnswerNextModal(true);
    EXPECT_TRUE(ShowBrowseForFolder(static_cast<HWND>(nullptr), folder, u"フォルダーの選択"));
    EXPECT_EQ(folder, FromQString(home));
    CStringW kept = u"/nowhere";
    watch = AnswerNextModal(false);
    EXPECT_FALSE(ShowBrowseForFolder(static_cast<QWidget*>(nullptr), kept, nullptr));
    EXPECT_EQ(kept, u"/nowhere");
}

TEST_F(Dialogs, WaitForPopupMenuReturnsWhenTheMenuCloses) {
    QMenu menu;
    menu.addAction(QStringLiteral("コピー"));
    menu.popup(QPoint(10, 10));
    QTimer::singleShot(50, &menu, &QMenu::close);
    EXPECT_TRUE(WaitForPopupMenu(&menu));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(WaitForPopupMenu(nullptr));
}
