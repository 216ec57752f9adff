// Windows and application messages.
//
// A window handle (HWND) names a Window object in a handle table, so a stale
// handle is detected (IsWindow) instead of dereferenced. Messages posted to a
// window go to the queue of the thread that created it; messages posted with
// no window go to the queue of the thread named. Each thread's queue is a
// locked FIFO of {window, message, wParam, lParam}: PeekMessage and
// GetMessage select by window and number range, DispatchMessage calls the
// window's WindowProc. When a QCoreApplication runs, messages for windows of
// its thread also wake its event loop, which drains and dispatches them.
//
// Window here is the headless base: it keeps text, style, enable state,
// control ID, siblings and the combo-box and list-view contents in memory.
// The UI layer derives from it for real widgets and overrides the accessors.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

#define WM_NULL 0x0000u
#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_SETFOCUS 0x0007u
#define WM_KILLFOCUS 0x0008u
#define WM_ENABLE 0x000Au
#define WM_SETTEXT 0x000Cu
#define WM_GETTEXT 0x000Du
#define WM_CLOSE 0x0010u
#define WM_QUIT 0x0012u
#define WM_TIMER 0x0113u
#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_RBUTTONDOWN 0x0204u
#define WM_RBUTTONUP 0x0205u
#define WM_MBUTTONDOWN 0x0207u
#define WM_MBUTTONUP 0x0208u
#define WM_XBUTTONUP 0x020Cu
#define WM_USER 0x0400u
#define WM_APP 0x8000u

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

#define CB_ERR (-1)
#define LB_ERR (-1)

#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u

#define SM_CXDRAG 68
#define SM_CYDRAG 69

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

namespace platform::os {

class Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return handle_; }
    DWORD ThreadId() const { return thread_; }

    // The message handler (the message map's replacement). Default: 0.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    virtual std::u16string GetText() const { return text_; }
    virtual bool SetText(std::u16string_view text);
    virtual DWORD GetStyle() const { return style_; }
    virtual bool SetStyle(DWORD style);
    // Refreshes the frame after a style change; false when refused.
    virtual bool RefreshFrame(UINT swpFlags);
    virtual bool IsEnabled() const { return enabled_; }
    virtual void Enable(bool enable) { enabled_ = enable; }
    virtual int ControlId() const { return controlId_; }
    void SetControlId(int id) { controlId_ = id; }

    // Parent and child order (z-order of siblings).
    Window* Parent() const { return parent_; }
    void SetParent(Window* parent);
    virtual Window* FirstChild() const;
    virtual Window* NextSibling() const;

    // Combo box: items, selection (CB_ERR when none) and the edit text (GetText).
    virtual int ComboCount() const { return static_cast<int>(items_.size()); }
    virtual int ComboCurSel() const { return curSel_; }
    virtual std::u16string ComboItemText(int index) const;
    // The first item equal to text ignoring case, CB_ERR when none.
    virtual int ComboFindExact(std::u16string_view text) const;
    virtual void ComboSetCurSel(int index);
    void ComboAddItem(std::u16string_view text) { items_.emplace_back(text); }

    // List view cells.
    virtual bool ListCellText(int item, int subItem, std::u16string& text) const;
    virtual bool SetListCellText(int item, int subItem, std::u16string_view text);

    // Takes the handle out of the table (IsWindow turns false, queued
    // messages for it are dropped); the object itself stays its owner's.
    void Unregister();

    // Counters of real changes (tests watch these).
    int textChanges = 0;
    int selectionChanges = 0;

private:
    HWND handle_;
    DWORD thread_;
    std::u16string text_;
    DWORD style_ = 0;
    bool enabled_ = true;
    int controlId_ = 0;
    Window* parent_ = nullptr;
    std::vector<Window*> children_;
    std::vector<std::u16string> items_;
    int curSel_ = CB_ERR;
    std::vector<std::vector<std::u16string>> cells_;
};

// The window of a handle, or null when the handle is stale.
Window* WindowFromHandle(HWND hwnd);

// Case-insensitive comparison the way the system's list searches do it.
bool EqualNoCase(std::u16string_view a, std::u16string_view b);

// The hook through which the UI framework gets the first look at a message
// (MFC's pre-translation); true means it was handled.
using PreTranslateHook = bool (*)(MSG* msg);
void SetPreTranslateHook(PreTranslateHook hook);
bool PreTranslate(MSG* msg);

// Runs pending Qt events of the calling thread once (no user input), when a
// QCoreApplication exists.
void ProcessPendingEvents();

// System metrics the message functions need (drag distances).
int GetSystemMetric(int index);

}  // namespace platform::os

BOOL IsWindow(HWND hwnd);
// A null window posts to the calling thread's queue.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's handler directly on its own thread, else posts and waits for the reply.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Messages of the calling thread: its own queue, filtered by window (null =
// any) and range (0, 0 = any). WM_QUIT passes every filter.
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Blocks until a matching message arrives; FALSE for WM_QUIT.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last);
// Like GetMessageW with a time-out in milliseconds: -1 on time-out.
int GetMessageTimeout(MSG* msg, HWND hwnd, UINT first, UINT last, DWORD milliseconds);
LRESULT DispatchMessageW(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
HWND GetFocus();
HWND SetFocus(HWND hwnd);
// Sends WM_DESTROY and retires the handle; the Window object stays its owner's.
BOOL DestroyWindow(HWND hwnd);
