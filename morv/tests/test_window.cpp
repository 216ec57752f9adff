#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "morv/window.h"
#include "platform/os/uihook.h"
#include "platform/tests/os_testenv.h"

using platform::os::Window;

namespace {

// Records the messages it handles and the frame refreshes asked for.
struct Recorder : Window {
    std::vector<UINT> handled;
    UINT lastSwp = 0;
    LRESULT WindowProc(UINT m, WPARAM, LPARAM) override {
        handled.push_back(m);
        return 0;
    }
    bool RefreshFrame(UINT swp) override {
        lastSwp = swp;
        return true;
    }
};

void Drain() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(WindowText, ChangedOnlyWhenItDiffers) {
    Window w;
    ASSERT_TRUE(UpdateWindowTextW(w.Handle(), u"Plan"));
    EXPECT_FALSE(UpdateWindowTextW(w.Handle(), u"Plan"));
    EXPECT_EQ(w.textChanges, 1);
    EXPECT_TRUE(UpdateWindowTextW(w.Handle(), u"plan"));  // case counts
    EXPECT_EQ(w.textChanges, 2);
    CStringW text;
    EXPECT_EQ(GetWindowTextW(w.Handle(), text), 4);
    EXPECT_EQ(text, CStringW(u"plan"));
    EXPECT_TRUE(UpdateWindowTextA(w.Handle(), "\x90\x7d"));  // CP932 for 図
    EXPECT_EQ(w.GetText(), u"図");
    EXPECT_FALSE(UpdateWindowTextW(w.Handle(), u"図"));
    CStringA narrow;
    EXPECT_EQ(GetWindowTextA(w.Handle(), narrow), 2);

    HWND stale = w.Handle();
    {
        Window gone;
        stale = gone.Handle();
    }
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(UpdateWindowTextW(stale, u"x"));
}

TEST(WindowText, ComboBoxSelectionOrEditText) {
    Window combo;
    combo.ComboAddItem(u"Alpha");
    combo.ComboAddItem(u"Beta");
    EXPECT_FALSE(UpdateComboBoxTextW(combo.Handle(), nullptr));  // no selection, empty edit
    EXPECT_FALSE(UpdateComboBoxTextW(combo.Handle(), u""));
    ASSERT_TRUE(UpdateComboBoxTextW(combo.Handle(), u"beta"));  // the list's search ignores case
    EXPECT_EQ(combo.ComboCurSel(), 1);
    int selections = combo.selectionChanges;
    EXPECT_FALSE(UpdateComboBoxTextW(combo.Handle(), u"Beta"));
    EXPECT_EQ(combo.selectionChanges, selections);
    CStringW text;
    EXPECT_EQ(GetComboBoxTextW(combo.Handle(), text), 4);
    EXPECT_EQ(text, CStringW(u"Beta"));

    ASSERT_TRUE(UpdateComboBoxTextW(combo.Handle(), u"Gamma"));
    EXPECT_EQ(combo.ComboCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetText(), u"Gamma");
    EXPECT_FALSE(UpdateComboBoxTextW(combo.Handle(), u"Gamma"));
    GetComboBoxTextW(combo.Handle(), text);
    EXPECT_EQ(text, CStringW(u"Gamma"));
    EXPECT_TRUE(UpdateComboBoxTextA(combo.Handle(), "alpha"));
    EXPECT_EQ(combo.ComboCurSel(), 0);
}

TEST(WindowText, ListCellsAndStyles) {
    Recorder list;
    EXPECT_TRUE(UpdateListTextW(list.Handle(), 2, 1, u"10.5"));
    EXPECT_FALSE(UpdateListTextW(list.Handle(), 2, 1, u"10.5"));
    EXPECT_TRUE(UpdateListTextA(list.Handle(), 2, 1, "10.50"));
    EXPECT_EQ(list.textChanges, 2);
    EXPECT_FALSE(UpdateListTextW(list.Handle(), 0, 0, u""));  // an empty cell already

    EXPECT_EQ(ModifyWindowStyleW(list.Handle(), 0x1, 0x2, 0), 0);  // style reads as 0
    list.SetStyle(0x50000001);
    EXPECT_EQ(ModifyWindowStyleW(list.Handle(), 0x1, 0x800, 0), 1);
    EXPECT_EQ(list.GetStyle(), 0x50000800u);
    EXPECT_EQ(list.lastSwp, 0u);
    EXPECT_EQ(ModifyWindowStyleW(list.Handle(), 0, 0, SWP_FRAMECHANGED), 1);
    EXPECT_EQ(list.lastSwp, SWP_FRAMECHANGED | 0x17u);
}

TEST(Messages, PumpDispatchesTheRangeOfOneWindow) {
    Recorder a, b;
    PostMessageW(a.Handle(), WM_APP, 0, 0);
    PostMessageW(b.Handle(), WM_APP, 0, 0);
    PostMessageW(a.Handle(), WM_USER, 0, 0);
    PostMessageW(a.Handle(), WM_APP + 1, 0, 0);
    EXPECT_TRUE(PumpMessageW(a.Handle(), WM_APP, WM_APP + 1));
    EXPECT_EQ(a.handled, (std::vector<UINT>{WM_APP, WM_APP + 1}));
    EXPECT_TRUE(b.handled.empty());
    EXPECT_TRUE(PumpMessageW(nullptr, 0, 0));
    EXPECT_EQ(a.handled.back(), WM_USER);
    EXPECT_EQ(b.handled.size(), 1u);

    PostQuitMessage(0);
    PostMessageW(a.Handle(), WM_APP, 0, 0);
    EXPECT_FALSE(PumpMessageW(a.Handle(), WM_APP, WM_APP));
    Drain();
}

bool gSawThreadMessage = false;
bool SeeThreadMessage(MSG* m) {
    if (m->hwnd || m->message != WM_APP + 7) return false;
    gSawThreadMessage = m->wParam == 42;
    return true;
}

TEST(Messages, SendThreadMessageReachesThePreTranslation) {
    Recorder other;
    PostMessageW(other.Handle(), WM_APP + 8, 0, 0);
    platform::os::SetPreTranslateHook(SeeThreadMessage);
    EXPECT_TRUE(SendThreadMessageW(WM_APP + 7, 42, 0));
    platform::os::SetPreTranslateHook(nullptr);
    EXPECT_TRUE(gSawThreadMessage);
    EXPECT_TRUE(other.handled.empty());  // another number stays queued
    MSG m;
    EXPECT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_APP + 8);
}

LPARAM Pos(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

TEST(Messages, DragDetectWatchesTheDragRectangle) {
    Recorder w;
    struct Case {
        std::vector<std::pair<UINT, LPARAM>> messages;
        UINT buttonUp;
        int result;
    };
    const Case cases[] = {
        {{{WM_MOUSEMOVE, Pos(102, 98)}, {WM_LBUTTONUP, Pos(102, 98)}}, WM_LBUTTONUP, 0},
        {{{WM_MOUSEMOVE, Pos(104, 100)}, {WM_MOUSEMOVE, Pos(105, 100)}}, WM_LBUTTONUP, 1},
        {{{WM_MOUSEMOVE, Pos(100, 95)}}, WM_LBUTTONUP, 1},
        {{{WM_MOUSEMOVE, Pos(-3, 100)}}, WM_LBUTTONUP, 1},
        {{{WM_RBUTTONUP, Pos(100, 100)}}, WM_LBUTTONUP, -1},
        {{{WM_TIMER, 0}, {WM_RBUTTONUP, Pos(100, 100)}}, WM_RBUTTONUP, 0},
        {{{WM_KILLFOCUS, 0}}, WM_LBUTTONUP, -1},
    };
    for (const Case& c : cases) {
        SetFocus(w.Handle());
        for (auto [m, l] : c.messages) PostMessageW(w.Handle(), m, 0, l);
        EXPECT_EQ(DragDetect(w.Handle(), CPoint(100, 100), c.buttonUp), c.result) << c.messages.size();
        Drain();
    }
    EXPECT_EQ(w.handled, (std::vector<UINT>{WM_TIMER}));  // other messages are dispatched
    SetFocus(nullptr);
    EXPECT_EQ(DragDetect(w.Handle(), CPoint(100, 100), WM_LBUTTONUP), -1);
    SetFocus(w.Handle());
    PostQuitMessage(0);
    EXPECT_EQ(DragDetect(w.Handle(), CPoint(100, 100), WM_LBUTTONUP), -1);
    SetFocus(nullptr);
}

TEST(Paths, LongAndTemporaryPaths) {
    TempHome home;
    CStringW out(u"unchanged");
    EXPECT_FALSE(GetLongFilePathW(out, u"relative\\name.kiv"));
    EXPECT_EQ(out, CStringW(u"unchanged"));
    std::string real = home.Path("real");
    mkdir(real.c_str(), 0700);
    symlink(real.c_str(), home.Path("link").c_str());
    EXPECT_TRUE(GetLongFilePathW(out, CStringW::FromUtf8(home.Path("link"))));
    EXPECT_EQ(out, CStringW::FromUtf8(real));
    EXPECT_FALSE(GetLongFilePathW(out, CStringW::FromUtf8(home.Path("none"))));
    EXPECT_EQ(GetLongFilePathW(u"/no/such"), CStringW(u"/no/such"));
    CStringA narrow;
    EXPECT_TRUE(GetLongFilePathA(narrow, home.Path("link").c_str()));

    setenv("TMPDIR", home.Root().c_str(), 1);
    CStringW a, b;
    ASSERT_TRUE(GetTempFilePath(a, u"cabinet"));
    ASSERT_TRUE(GetTempFilePath(b, u"cabinet"));
    EXPECT_NE(a, b);
    CStringW name = a.Mid(a.ReverseFind(u'/') + 1);
    EXPECT_EQ(name.Left(3), CStringW(u"cab"));
    EXPECT_EQ(name.Right(4), CStringW(u".TMP"));
    struct stat st {};
    ASSERT_EQ(stat(a.ToUtf8().c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    setenv("TMPDIR", home.Path("missing").c_str(), 1);
    CStringW kept(u"kept");
    EXPECT_FALSE(GetTempFilePath(kept, u"tmp"));
    EXPECT_EQ(kept, CStringW(u"kept"));
    unsetenv("TMPDIR");
}

struct FolderChooser : platform::ui::Hooks {
    HWND owner = reinterpret_cast<HWND>(1);
    CStringW start, title;
    const char16_t* answer = nullptr;
    int MessageBox(const CStringW&, const CStringW&, UINT) override { return IDOK; }
    bool BrowseForFolder(HWND o, CStringW& folder, const CStringW& t) override {
        owner = o;
        start = folder;
        title = t;
        if (!answer) return false;
        folder = answer;
        return true;
    }
};

TEST(Paths, BrowseForFolderGoesThroughTheHook) {
    CStringW folder(u"/work");
    EXPECT_FALSE(ShowBrowseForFolder(nullptr, folder, u"x"));  // no UI: nothing chosen
    FolderChooser chooser;
    platform::ui::SetHooks(&chooser);
    Window frame;
    EXPECT_FALSE(ShowBrowseForFolder(frame.Handle(), folder, nullptr));
    EXPECT_EQ(chooser.owner, frame.Handle());
    EXPECT_EQ(chooser.start, CStringW(u"/work"));
    EXPECT_TRUE(chooser.title.IsEmpty());
    chooser.answer = u"/work/案件";
    EXPECT_TRUE(ShowBrowseForFolder(reinterpret_cast<HWND>(0x77), folder, u"フォルダーの選択"));
    EXPECT_EQ(chooser.owner, nullptr);  // not a window
    EXPECT_EQ(chooser.title, CStringW(u"フォルダーの選択"));
    EXPECT_EQ(folder, CStringW(u"/work/案件"));
    platform::ui::SetHooks(nullptr);
}

TEST(Lists, AddUpdateKeepsOneEntryPerObject) {
    struct Item : CObject {};
    CObArray list;
    Item a, b;
    EXPECT_TRUE(AddUpdate(list, &a));
    EXPECT_TRUE(AddUpdate(&list, &b));
    EXPECT_FALSE(AddUpdate(list, &a));
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_FALSE(AddUpdate(nullptr, &a));
}

}  // namespace
