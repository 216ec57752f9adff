// Window handles of Qt widgets: texts, enable state, combo contents and
// sibling order answered by the widgets; bitmap resources with and without
// the file header.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>

#include "platform/tests/ui_testenv.h"
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/resources.h"
#include "platform/ui/widgetwindow.h"

using platform::ui::WidgetWindow;

namespace {

QApplication& App() { return UiTestApp(); }

}  // namespace

TEST(WidgetWindow, TextsAndStateComeFromTheWidgets) {
    App();
    QWidget dialog;
    dialog.setWindowTitle(QStringLiteral("設定"));
    WidgetWindow dialogWindow(&dialog);
    auto* edit = new QLineEdit(&dialog);
    WidgetWindow editWindow(edit, 10);
    auto* label = new QLabel(&dialog);
    WidgetWindow labelWindow(label, 11);
    new QWidget(&dialog);  // no handle: skipped as a sibling
    auto* button = new QPushButton(&dialog);
    WidgetWindow buttonWindow(button, 12);
    auto* list = new QComboBox(&dialog);
    WidgetWindow listWindow(list, 13);
    list->addItems({QStringLiteral("Alpha"), QStringLiteral("梁")});

    EXPECT_EQ(dialogWindow.GetText(), u"設定");
    EXPECT_EQ(WidgetWindow::Of(edit), &editWindow);
    EXPECT_EQ(WidgetWindow::HandleOf(label), labelWindow.Handle());
    EXPECT_EQ(WidgetWindow::Of(nullptr), nullptr);

    struct Case {
        WidgetWindow* window;
        const char16_t* text;
    } cases[] = {{&editWindow, u"厚さ"}, {&labelWindow, u"符号:"}, {&buttonWindow, u"OK"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.window->SetText(c.text));
        EXPECT_EQ(c.window->GetText(), c.text);
    }
    EXPECT_EQ(edit->text(), QStringLiteral("厚さ"));

    // A drop-down list takes only its items' texts.
    EXPECT_TRUE(listWindow.SetText(u"alpha"));
    EXPECT_EQ(listWindow.ComboCurSel(), 0);
    EXPECT_FALSE(listWindow.SetText(u"柱"));
    EXPECT_EQ(listWindow.ComboCurSel(), CB_ERR);
    EXPECT_EQ(listWindow.ComboFindExact(u"ALPHA"), 0);
    EXPECT_EQ(listWindow.ComboItemText(1), u"梁");
    EXPECT_EQ(listWindow.ComboItemText(2), u"");
    listWindow.ComboSetCurSel(1);
    EXPECT_EQ(listWindow.GetText(), u"梁");

    // Siblings in creation order, skipping widgets without a handle.
    ASSERT_EQ(dialogWindow.FirstChild(), &editWindow);
    EXPECT_EQ(editWindow.NextSibling(), &labelWindow);
    EXPECT_EQ(labelWindow.NextSibling(), &buttonWindow);
    EXPECT_EQ(buttonWindow.NextSibling(), &listWindow);
    EXPECT_EQ(listWindow.NextSibling(), nullptr);

    buttonWindow.Enable(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(buttonWindow.IsEnabled());
}

TEST(WidgetWindow, MessagesReachTheOwnersHandler) {
    App();
    QWidget w;
    WidgetWindow window(&w);
    std::vector<UINT> seen;
    window.SetHandler([&seen](UINT m, WPARAM, LPARAM) -> LRESULT {
        seen.push_back(m);
        return 7;
    });
    EXPECT_EQ(SendMessageW(window.Handle(), WM_USER + 1, 0, 0), 7);
    EXPECT_EQ(seen, std::vector<UINT>{WM_USER + 1});
}

TEST(Resources, BitmapsWithOrWithoutFileHeader) {
    App();
    QImage image(4, 2, QImage::Format_RGB888);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(3, 1, QColor(200, 100, 50));
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    platform::ui::RegisterResource(RT_BITMAP, u"FILE", file);
    platform::ui::RegisterResource(RT_BITMAP, 7, file.mid(14));  // as a module stores it

    for (const platform::ui::ResourceName& name : {platform::ui::ResourceName(u"FILE"), platform::ui::ResourceName(7)}) {
        int bpp = 0;
        const QImage loaded = platform::ui::LoadBitmapResource(name, &bpp);
        ASSERT_FALSE(loaded.isNull());
        EXPECT_EQ(loaded.size(), QSize(4, 2));
        EXPECT_EQ(bpp, 24);
        EXPECT_EQ(loaded.pixelColor(3, 1), QColor(200, 100, 50));
        EXPECT_EQ(loaded.pixelColor(0, 0), QColor(10, 20, 30));
    }
    EXPECT_TRUE(platform::ui::LoadBitmapResource(8).isNull());
    platform::ui::RegisterResource(RT_BITMAP, 9, QByteArray("\x28\0\0\0garbage", 11));
    EXPECT_TRUE(platform::ui::LoadBitmapResource(9).isNull());
    platform::ui::UnregisterResource(RT_BITMAP, 7);
    EXPECT_TRUE(platform::ui::FindResource(RT_BITMAP, 7).isNull());
}
