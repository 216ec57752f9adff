// Window, message and path functions: texts changed only when they really
// change, message pumping during long operations, drag detection, and long
// and temporary file paths.
#pragma once

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "platform/os/message.h"

int GetWindowTextW(HWND hwnd, CStringW& text);
int GetWindowTextA(HWND hwnd, CStringA& text);
// The selected item's text, else the edit text.
int GetComboBoxTextW(HWND combo, CStringW& text);
int GetComboBoxTextA(HWND combo, CStringA& text);

// False without change when the text is already the window's (compared
// case-sensitively); otherwise sets it and returns whether that worked.
bool UpdateWindowTextW(HWND hwnd, const char16_t* text);
bool UpdateWindowTextA(HWND hwnd, const char* text);
// Selects the item matching text (ignoring case), or clears the selection and
// sets the edit text; false without change when that is already the state.
bool UpdateComboBoxTextW(HWND combo, const char16_t* text);
bool UpdateComboBoxTextA(HWND combo, const char* text);
bool UpdateListTextW(HWND listView, int item, int subItem, const char16_t* text);
bool UpdateListTextA(HWND listView, int item, int subItem, const char* text);

// New style = (style without remove) with add. 0 when the style reads as 0
// or cannot be set; with swpFlags 0 then 1, else the frame refresh's result.
int ModifyWindowStyleW(HWND hwnd, DWORD remove, DWORD add, UINT swpFlags);
int ModifyWindowStyleA(HWND hwnd, DWORD remove, DWORD add, UINT swpFlags);

// Dispatches the window's waiting messages in the range (the framework's
// pre-translation first). False when WM_QUIT is met.
bool PumpMessageW(HWND hwnd, UINT first, UINT last);
bool PumpMessageA(HWND hwnd, UINT first, UINT last);
// Posts the message to the calling thread and dispatches messages of that
// number until it has been dispatched itself. False when WM_QUIT arrives.
bool SendThreadMessageW(UINT message, WPARAM wParam, LPARAM lParam);
bool SendThreadMessageA(UINT message, WPARAM wParam, LPARAM lParam);

// 1 when the mouse leaves the drag rectangle around start, 0 when
// buttonUpMessage arrives first, -1 for another button, a lost focus or WM_QUIT.
int DragDetect(HWND hwnd, CPoint start, UINT buttonUpMessage);

// The folder chooser with the title (empty when null), starting at folder;
// the owner only when it is a window. True when the user chose a folder,
// which then is in folder.
bool ShowBrowseForFolder(HWND owner, CStringW& folder, const char16_t* title);
bool ShowBrowseForFolder(HWND owner, CStringA& folder, const char* title);

// False for a relative path; else the resolved long form and whether it resolved.
bool GetLongFilePathW(CStringW& out, const char16_t* path);
bool GetLongFilePathA(CStringA& out, const char* path);
CStringW GetLongFilePathW(const char16_t* path);
CStringA GetLongFilePathA(const char* path);

// Creates a new, empty temporary file (prefix: up to three characters) and
// gives its path; false with out emptied on failure (out unchanged when the
// temporary folder itself is missing).
bool GetTempFilePath(CStringW& out, const char16_t* prefix);

// Appends object unless the same pointer is already listed; true when appended.
bool AddUpdate(CObArray& list, CObject* object);
bool AddUpdate(CObArray* list, CObject* object);
