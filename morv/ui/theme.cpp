#include "morv/ui/theme.h"

#include <array>

namespace {

SThemeLibrary NoLibrary() { return {}; }

struct ThemeState {
    SWinTheme::Loader loader = &NoLibrary;
    SThemeLibrary lib;
    HWND window = nullptr;
    std::array<HTHEME, SWinTheme::CLASS_COUNT> themes{};
};

ThemeState& State() {
    static ThemeState state;
    return state;
}

// The call succeeded: a missing function counts as done.
template <typename F, typename... Args>
bool Call(F function, HTHEME theme, Args... args) {
    if (!function) return true;
    return function(theme, args...) >= 0;
}

}  // namespace

void SWinTheme::SetLoader(Loader loader) { State().loader = loader ? loader : &NoLibrary; }

bool SWinTheme::OpenThemeData(HWND window) {
    ThemeState& s = State();
    if (s.window) return false;
    s.lib = s.loader();
    s.window = window;
    s.themes.fill(nullptr);
    return true;
}

bool SWinTheme::CloseThemeData() {
    ThemeState& s = State();
    if (!s.window) return true;
    for (HTHEME& theme : s.themes) {
        if (!theme) continue;
        if (s.lib.CloseThemeData && s.lib.CloseThemeData(theme) < 0) return false;
        theme = nullptr;
    }
    s.themes.fill(nullptr);
    s.window = nullptr;
    s.lib = SThemeLibrary{};
    return true;
}

bool SWinTheme::IsThemeActive() {
    const ThemeState& s = State();
    return s.lib.IsThemeActive && s.lib.IsThemeActive();
}

const char16_t* SWinTheme::GetClassNameW(int cls) {
    static constexpr const char16_t* kNames[CLASS_COUNT] = {
        u"GLOBALS", u"WINDOW", u"MENU", u"MENUBAND", u"SCROLLBAR", u"TOOLBAR", u"STATUS", u"EXPLORERBAR",
        u"TASKBAR", u"STARTPANEL", u"TRAYNOTIFY", u"CLOCK", u"BUTTON", u"COMBOBOX", u"EDIT", u"TREEVIEW",
        u"LISTVIEW", u"HEADER", u"PAGE", u"PROGRESS", u"REBAR", u"SPIN", u"TAB", u"TOOLTIP", u"TRACKBAR"};
    return cls >= 0 && cls < CLASS_COUNT ? kNames[cls] : nullptr;
}

HTHEME SWinTheme::GetClassTheme(int cls) {
    ThemeState& s = State();
    if (cls < 0 || cls >= CLASS_COUNT) return nullptr;
    if (s.themes[static_cast<size_t>(cls)]) return s.themes[static_cast<size_t>(cls)];
    if (!s.window || !s.lib.OpenThemeData) return nullptr;
    HTHEME theme = s.lib.OpenThemeData(s.window, GetClassNameW(cls));
    s.themes[static_cast<size_t>(cls)] = theme;
    return theme;
}

bool SWinTheme::DrawThemeBackground(HDC dc, int cls, int part, int state, const RECT* rect, const RECT* clip) {
    HTHEME theme = GetClassTheme(cls);
    return theme && Call(State().lib.DrawThemeBackground, theme, dc, part, state, rect, clip);
}

bool SWinTheme::DrawThemeEdge(HDC dc, int cls, int part, int state, const RECT* dest, UINT edge, UINT flags,
                              RECT* content) {
    HTHEME theme = GetClassTheme(cls);
    return theme && Call(State().lib.DrawThemeEdge, theme, dc, part, state, dest, edge, flags, content);
}

bool SWinTheme::DrawThemeText(HDC dc, int cls, int part, int state, const char16_t* text, int count, DWORD flags,
                              DWORD flags2, const RECT* rect) {
    HTHEME theme = GetClassTheme(cls);
    return theme && Call(State().lib.DrawThemeText, theme, dc, part, state, text, count, flags, flags2, rect);
}

bool SWinTheme::DrawThemeIcon(HDC dc, int cls, int part, int state, const RECT* rect, HIMAGELIST list, int index) {
    HTHEME theme = GetClassTheme(cls);
    return theme && Call(State().lib.DrawThemeIcon, theme, dc, part, state, rect, list, index);
}
