#include "platform/os/uihook.h"

#include <atomic>
#include <mutex>

#include "platform/core/exceptions.h"
#include "platform/os/eventlog.h"
#include "platform/os/process.h"

namespace platform::os {

namespace {
std::mutex gNameMutex;
CStringW gAppName;
}  // namespace

CStringW ApplicationName() {
    std::lock_guard lock(gNameMutex);
    if (gAppName.IsEmpty()) {
        std::string exe = ExecutablePath();
        std::string base = exe.substr(exe.find_last_of('/') + 1);
        gAppName = CStringW::FromUtf8(base.empty() ? std::string("morv") : base);
    }
    return gAppName;
}

void SetApplicationName(const CStringW& name) {
    std::lock_guard lock(gNameMutex);
    gAppName = name;
}

}  // namespace platform::os

namespace platform::ui {

namespace {
std::atomic<Hooks*> gHooks{nullptr};
}

Hooks* CurrentHooks() { return gHooks.load(); }

Hooks* SetHooks(Hooks* hooks) {
    Hooks* old = gHooks.exchange(hooks);
    if (hooks) {
        SetExceptionReportHandler([](const CStringW& text, UINT type) {
            return MessageBox(text, platform::os::ApplicationName(), type);
        });
    } else {
        SetExceptionReportHandler(nullptr);
    }
    return old;
}

int DefaultButton(UINT flags) {
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},                  // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},          // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},        // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},             // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},                 // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},       // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},  // MB_CANCELTRYCONTINUE
    };
    UINT type = flags & MB_TYPEMASK;
    if (type > 6) type = 0;
    UINT def = (flags & MB_DEFMASK) >> 8;
    if (def > 2) def = 0;
    return buttons[type][def];
}

int MessageBox(const CStringW& text, const CStringW& caption, UINT flags) {
    if (Hooks* h = gHooks.load()) return h->MessageBox(text, caption, flags);
    // Headless: the text goes to the event log and the default button answers.
    platform::os::EventRecord r;
    UINT icon = flags & MB_ICONMASK;
    r.type = icon == MB_ICONHAND ? EVENTLOG_ERROR_TYPE
             : icon == MB_ICONEXCLAMATION ? EVENTLOG_WARNING_TYPE
                                          : EVENTLOG_INFORMATION_TYPE;
    r.source = std::u16string(caption.IsEmpty() ? platform::os::ApplicationName().View() : caption.View());
    r.computer = platform::os::ComputerName();
    r.strings.push_back(std::u16string(text.View()));
    platform::os::CurrentEventSink().Write(std::move(r));
    return DefaultButton(flags);
}

bool BrowseForFolder(HWND owner, CStringW& folder, const CStringW& title) {
    Hooks* h = gHooks.load();
    return h && h->BrowseForFolder(owner, folder, title);
}

void Beep(UINT type) {
    if (Hooks* h = gHooks.load()) h->Beep(type);
}

WaitCursor::WaitCursor() {
    if (Hooks* h = gHooks.load()) h->BeginWaitCursor();
}

WaitCursor::~WaitCursor() {
    if (Hooks* h = gHooks.load()) h->EndWaitCursor();
}

}  // namespace platform::ui

int AfxMessageBox(const char16_t* text, UINT type, UINT) {
    return platform::ui::MessageBox(CStringW(text ? text : u""), platform::os::ApplicationName(), type);
}
