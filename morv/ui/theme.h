// Drawing parts of standard controls in the desktop's visual style for
// windows that paint their own controls. One process-wide state, used from
// the user-interface thread only: the visual-styles library with its entry
// points, the window the themes belong to and one theme per class, opened on
// first use. Where the library or one of its functions is missing, drawing
// reports failure (or, for a missing drawing function, success without
// drawing) and the caller draws in the classic way. This desktop has no such
// library, so by default every drawing function reports false.
#pragma once

#include "platform/core/types.h"

KIV_DECLARE_HANDLE(HTHEME);
KIV_DECLARE_HANDLE(HIMAGELIST);

// The visual-styles library's entry points; a null member is a missing function.
struct SThemeLibrary {
    BOOL (*IsThemeActive)() = nullptr;
    HTHEME (*OpenThemeData)(HWND window, const char16_t* classList) = nullptr;
    HRESULT (*CloseThemeData)(HTHEME theme) = nullptr;
    HRESULT (*DrawThemeBackground)(HTHEME, HDC, int part, int state, const RECT* rect, const RECT* clip) = nullptr;
    HRESULT (*DrawThemeEdge)(HTHEME, HDC, int part, int state, const RECT* dest, UINT edge, UINT flags,
                             RECT* content) = nullptr;
    HRESULT (*DrawThemeText)(HTHEME, HDC, int part, int state, const char16_t* text, int count, DWORD flags,
                             DWORD flags2, const RECT* rect) = nullptr;
    HRESULT (*DrawThemeIcon)(HTHEME, HDC, int part, int state, const RECT* rect, HIMAGELIST list, int index) = nullptr;
};

class SWinTheme {
public:
    enum Class {
        GLOBALS = 0, WINDOW, MENU, MENUBAND, SCROLLBAR, TOOLBAR, STATUS, EXPLORERBAR, TASKBAR, STARTPANEL,
        TRAYNOTIFY, CLOCK, BUTTON, COMBOBOX, EDIT, TREEVIEW, LISTVIEW, HEADER, PAGE, PROGRESS, REBAR, SPIN,
        TAB, TOOLTIP, TRACKBAR, CLASS_COUNT
    };

    // False when a window is already bound; else loads the library (its
    // absence is no failure), binds the window and starts with no class open.
    static bool OpenThemeData(HWND window);
    // Closes every open class theme (false and still bound when a close
    // fails), then unbinds the window and unloads the library.
    static bool CloseThemeData();
    static bool IsThemeActive();

    static bool DrawThemeBackground(HDC dc, int cls, int part, int state, const RECT* rect, const RECT* clip);
    static bool DrawThemeEdge(HDC dc, int cls, int part, int state, const RECT* dest, UINT edge, UINT flags,
                              RECT* content);
    static bool DrawThemeText(HDC dc, int cls, int part, int state, const char16_t* text, int count, DWORD flags,
                              DWORD flags2, const RECT* rect);
    static bool DrawThemeIcon(HDC dc, int cls, int part, int state, const RECT* rect, HIMAGELIST list, int index);

    // How the library is found: the loader returns the entry points (all
    // null when there is no such library). Tests install a fake one.
    using Loader = SThemeLibrary (*)();
    static void SetLoader(Loader loader);

protected:
    static HTHEME GetClassTheme(int cls);
    static const char16_t* GetClassNameW(int cls);
};
