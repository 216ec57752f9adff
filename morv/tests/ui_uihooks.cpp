// The programs' message boxes on Qt: the buttons, icon and default of each
// message-box type and the answer the chosen button gives.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QMessageBox>
#include <QPushButton>

#include "morv/tests/ui_testenv.h"
#include "morv/ui/uihooks.h"

namespace {

TEST(QtUiHooks, EachTypeShowsItsButtonsAndDefault)
{
    UiApp();
    struct Case {
        UINT flags;
        std::vector<int> ids;
        QMessageBox::Icon icon;
        int defaultId;
    } cases[] = {
        {MB_OK, {IDOK}, QMessageBox::NoIcon, IDOK},
        {MB_OKCANCEL | MB_ICONERROR, {IDOK, IDCANCEL}, QMessageBox::Critical, IDOK},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, QMessageBox::Question, IDNO},
        {MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, QMessageBox::Warning, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONINFORMATION, {IDRETRY, IDCANCEL}, QMessageBox::Information, IDRETRY},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, QMessageBox::NoIcon, IDABORT},
        // A default beyond the buttons falls back to the first.
        {MB_OK | MB_DEFBUTTON3, {IDOK}, QMessageBox::NoIcon, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        std::vector<int> ids;
        for (const CQtUiHooks::Button& b : CQtUiHooks::ButtonsOf(c.flags))
            ids.push_back(b.id);
        EXPECT_EQ(ids, c.ids);
        QMessageBox box;
        CQtUiHooks::Prepare(box, u"本文", u"Kiv", c.flags);
        EXPECT_EQ(box.icon(), c.icon);
        EXPECT_EQ(box.text(), QString::fromUtf16(u"本文"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Kiv"));
        EXPECT_EQ(CQtUiHooks::Answer(box, c.flags, box.standardButton(box.defaultButton())), c.defaultId);
    }
}

TEST(QtUiHooks, TheClickedButtonIsTheAnswer)
{
    UiApp();
    CQtUiHooks hooks;
    platform::ui::Hooks* previous = platform::ui::SetHooks(&hooks);
    // Answers the boxes that open, while the watch lives, with the button
    // of `which` (none: closed without a button).
    auto clickOnShow = [](std::optional<QMessageBox::StandardButton> which) {
        return std::make_unique<UiShownWatch>([which](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                which ? box->button(*which)->click() : box->reject();
        });
    };
    auto watch = clickOnShow(QMessageBox::No);
    EXPECT_EQ(platform::ui::MessageBox(u"閉じますか？", u"Kiv", MB_YESNO | MB_ICONQUESTION), IDNO);
    watch = clickOnShow(QMessageBox::Cancel);
    EXPECT_EQ(platform::ui::MessageBox(u"保存しますか？", u"Kiv", MB_YESNOCANCEL), IDCANCEL);
    // Closed without a button: Cancel where there is one.
    watch = clickOnShow(std::nullopt);
    EXPECT_EQ(platform::ui::MessageBox(u"続けますか？", u"Kiv", MB_OKCANCEL), IDCANCEL);
    platform::ui::SetHooks(previous);
}

}  // namespace
