#include <gtest/gtest.h>

#include "morv/appstate.h"
#include "platform/os/message.h"
#include "platform/os/uihook.h"

namespace {

struct Recorder : IModeObserver {
    std::vector<AppMode> seen;
    void OnModeChanged(AppMode m) override { seen.push_back(m); }
};

class AppStateTest : public ::testing::Test {
protected:
    void TearDown() override {
        state.RemoveObserver(&a);
        state.RemoveObserver(&a);
        state.RemoveObserver(&b);
        state.SetMode(AppModeEdit);
    }
    CAppStateManager& state = CAppStateManager::getInstance();
    Recorder a, b;
};

TEST_F(AppStateTest, StartsInEditModeOfVariantOne) {
    EXPECT_EQ(state.GetMode(), AppModeEdit);
    EXPECT_FALSE(state.IsViewMode());
    EXPECT_EQ(state.GetKivVersion(), KivVariant1);
    EXPECT_FALSE(state.IsUnderlayDialogOpen());
    EXPECT_EQ(&state, &CAppStateManager::getInstance());
}

TEST_F(AppStateTest, ToggleViewModeNotifiesObserversBothWays) {
    state.AddObserver(&a);
    state.AddObserver(&b);
    state.ToggleViewMode();
    EXPECT_EQ(state.GetMode(), AppModeView);
    EXPECT_EQ(state.GetModeText(), CString(u"閲覧モード (Ctrl+Shift+V)"));
    EXPECT_EQ(state.GetViewModeColor(), 0x0064C8FFu);
    state.ToggleViewMode();
    EXPECT_EQ(state.GetMode(), AppModeEdit);
    EXPECT_EQ(state.GetModeText(), CString(u"編集モード (Ctrl+Shift+V)"));
    EXPECT_NE(state.GetViewModeColor(), 0x0064C8FFu);
    EXPECT_EQ(a.seen, (std::vector<AppMode>{AppModeView, AppModeEdit}));
    EXPECT_EQ(b.seen, a.seen);

    // Toggling back returns to the edit mode that was current before.
    state.SetMode(static_cast<AppMode>(5));
    state.ToggleViewMode();
    state.ToggleViewMode();
    EXPECT_EQ(state.GetMode(), static_cast<AppMode>(5));
}

TEST_F(AppStateTest, SettingTheSameModeIsSilent) {
    state.AddObserver(&a);
    state.AddObserver(&a);  // added twice: told twice
    state.SetMode(AppModeView);
    state.SetMode(AppModeView);
    EXPECT_EQ(a.seen.size(), 2u);
    state.RemoveObserver(&a);  // the first occurrence only
    state.SetMode(AppModeEdit);
    EXPECT_EQ(a.seen.size(), 3u);
    state.RemoveObserver(&b);  // absent: nothing
}

TEST_F(AppStateTest, UpdateControlsKeepsTheListedOnes) {
    platform::os::Window dialog, ok, cancel, edit, combo;
    ok.SetControlId(IDOK);
    cancel.SetControlId(IDCANCEL);
    edit.SetControlId(1001);
    combo.SetControlId(1002);
    for (auto* w : {&edit, &ok, &cancel, &combo}) w->SetParent(&dialog);
    cancel.Enable(false);  // stays disabled, not touched
    state.UpdateControls(dialog.FirstChild()->Handle(), {IDOK, IDCANCEL});
    EXPECT_FALSE(edit.IsEnabled());
    EXPECT_FALSE(combo.IsEnabled());
    EXPECT_TRUE(ok.IsEnabled());
    EXPECT_FALSE(cancel.IsEnabled());
    state.UpdateControls(nullptr, {});
    EXPECT_TRUE(dialog.IsEnabled());
}

}  // namespace
