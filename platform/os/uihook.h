// The UI hook: how library code asks for a message box, a beep or a wait
// cursor without showing anything itself. Programs install a Qt
// implementation; tests install a recorder that checks the texts and scripts
// the answers. Without a hook a message box writes one event-log entry and
// returns its default button.
//
// Also the application's name, which message-box captions and the event
// log's default source use (the framework sets it at start-up; until then it
// is the executable's base name).
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

namespace platform::ui {

class Hooks {
public:
    virtual ~Hooks() = default;
    // Shows a message box; returns the button chosen (IDOK ...).
    virtual int MessageBox(const CStringW& text, const CStringW& caption, UINT flags) = 0;
    virtual void Beep(UINT type) {}
    // The folder chooser: starts at `folder`, gives the chosen folder there;
    // false when cancelled. `owner` is a window or null.
    virtual bool BrowseForFolder(HWND owner, CStringW& folder, const CStringW& title) { return false; }
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};

// Installs the hook (null removes it); the caller keeps it alive. Returns the
// previous one. Exceptions' ReportError goes through the same hook.
Hooks* SetHooks(Hooks* hooks);
Hooks* CurrentHooks();

// The button a message box of these flags answers with when nobody is asked:
// the one named by MB_DEFBUTTONn, else the first.
int DefaultButton(UINT flags);

int MessageBox(const CStringW& text, const CStringW& caption, UINT flags);
void Beep(UINT type);
// Without a hook there is nobody to choose: false.
bool BrowseForFolder(HWND owner, CStringW& folder, const CStringW& title);

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform::ui

namespace platform::os {

CStringW ApplicationName();
void SetApplicationName(const CStringW& name);

}  // namespace platform::os

// The framework's message box with the application's name as caption.
int AfxMessageBox(const char16_t* text, UINT type = MB_OK, UINT helpId = 0);
