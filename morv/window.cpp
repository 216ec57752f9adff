#include "morv/window.h"

#include "platform/os/paths.h"
#include "platform/os/thread.h"
#include "platform/os/uihook.h"

using platform::os::Window;
using platform::os::WindowFromHandle;

namespace {

std::u16string_view ViewOf(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

int GetWindowTextW(HWND hwnd, CStringW& text) {
    Window* w = WindowFromHandle(hwnd);
    text = w ? CStringW(std::u16string_view(w->GetText())) : CStringW();
    return text.GetLength();
}

int GetWindowTextA(HWND hwnd, CStringA& text) {
    CStringW wide;
    GetWindowTextW(hwnd, wide);
    text = wide;
    return text.GetLength();
}

int GetComboBoxTextW(HWND combo, CStringW& text) {
    Window* w = WindowFromHandle(combo);
    if (!w) {
        text.Empty();
        return 0;
    }
    int sel = w->ComboCurSel();
    text = CStringW(std::u16string_view(sel != CB_ERR ? w->ComboItemText(sel) : w->GetText()));
    return text.GetLength();
}

int GetComboBoxTextA(HWND combo, CStringA& text) {
    CStringW wide;
    GetComboBoxTextW(combo, wide);
    text = wide;
    return text.GetLength();
}

bool UpdateWindowTextW(HWND hwnd, const char16_t* text) {
    Window* w = WindowFromHandle(hwnd);
    if (!w) return false;
    if (w->GetText() == ViewOf(text)) return false;
    return w->SetText(ViewOf(text));
}

bool UpdateWindowTextA(HWND hwnd, const char* text) { return UpdateWindowTextW(hwnd, CStringW(text ? text : "")); }

bool UpdateComboBoxTextW(HWND combo, const char16_t* text) {
    Window* w = WindowFromHandle(combo);
    if (!w) return false;
    const int match = w->ComboFindExact(ViewOf(text));
    const int sel = w->ComboCurSel();
    if (sel == CB_ERR) {
        if (w->GetText() == ViewOf(text)) return false;
    } else if (sel == match) {
        return false;
    }
    if (match != CB_ERR) {
        w->ComboSetCurSel(match);
    } else {
        w->ComboSetCurSel(CB_ERR);
        w->SetText(ViewOf(text));
    }
    return true;
}

bool UpdateComboBoxTextA(HWND combo, const char* text) {
    return UpdateComboBoxTextW(combo, text ? CStringW(text).GetString() : nullptr);
}

bool UpdateListTextW(HWND listView, int item, int subItem, const char16_t* text) {
    Window* w = WindowFromHandle(listView);
    if (!w) return false;
    std::u16string current;
    w->ListCellText(item, subItem, current);
    if (current.size() > 1024) current.resize(1024);
    if (current == ViewOf(text)) return false;
    return w->SetListCellText(item, subItem, ViewOf(text));
}

bool UpdateListTextA(HWND listView, int item, int subItem, const char* text) {
    return UpdateListTextW(listView, item, subItem, CStringW(text ? text : ""));
}

int ModifyWindowStyleW(HWND hwnd, DWORD remove, DWORD add, UINT swpFlags) {
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    const DWORD style = w->GetStyle();
    if (style == 0) return 0;
    const DWORD newStyle = (style & ~remove) | add;
    if (newStyle != style && !w->SetStyle(newStyle)) return 0;
    if (swpFlags == 0) return 1;
    return w->RefreshFrame(swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) ? 1 : 0;
}

int ModifyWindowStyleA(HWND hwnd, DWORD remove, DWORD add, UINT swpFlags) {
    return ModifyWindowStyleW(hwnd, remove, add, swpFlags);
}

bool PumpMessageW(HWND hwnd, UINT first, UINT last) {
    platform::os::ProcessPendingEvents();
    MSG msg;
    while (PeekMessageW(&msg, hwnd, first, last, PM_NOREMOVE)) {
        if (!GetMessageW(&msg, hwnd, first, last)) return false;  // WM_QUIT
        if (!platform::os::PreTranslate(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

bool PumpMessageA(HWND hwnd, UINT first, UINT last) { return PumpMessageW(hwnd, first, last); }

bool SendThreadMessageW(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!PostMessageW(nullptr, message, wParam, lParam)) return false;
    MSG msg;
    for (;;) {
        if (!GetMessageW(&msg, nullptr, message, message)) return false;
        if (!platform::os::PreTranslate(&msg)) DispatchMessageW(&msg);
        if (!msg.hwnd && msg.message == message && msg.wParam == wParam && msg.lParam == lParam) return true;
    }
}

bool SendThreadMessageA(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendThreadMessageW(message, wParam, lParam);
}

int DragDetect(HWND hwnd, CPoint start, UINT buttonUpMessage) {
    CRect rect(start.x, start.y, start.x + 1, start.y + 1);
    rect.InflateRect(platform::os::GetSystemMetric(SM_CXDRAG), platform::os::GetSystemMetric(SM_CYDRAG));
    if (GetFocus() != hwnd) return -1;
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return -1;
            TranslateMessage(&msg);
            switch (msg.message) {
            case WM_MOUSEMOVE: {
                CPoint pt(static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam)));
                if (!rect.PtInRect(pt)) return 1;
                break;
            }
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
            case WM_MBUTTONUP:
            case WM_XBUTTONUP: return msg.message == buttonUpMessage ? 0 : -1;
            case WM_KILLFOCUS: return -1;
            default: DispatchMessageW(&msg); break;
            }
        } else {
            platform::os::ProcessPendingEvents();
            platform::os::Sleep(0);
        }
        if (GetFocus() != hwnd) return -1;
    }
}

bool ShowBrowseForFolder(HWND owner, CStringW& folder, const char16_t* title) {
    CStringW chosen = folder;
    if (!platform::ui::BrowseForFolder(IsWindow(owner) ? owner : nullptr, chosen, CStringW(title ? title : u"")))
        return false;
    if (!chosen.IsEmpty()) folder = chosen;
    return true;
}

bool ShowBrowseForFolder(HWND owner, CStringA& folder, const char* title) {
    CStringW wide(folder);
    if (!ShowBrowseForFolder(owner, wide, CStringW(title ? title : ""))) return false;
    folder = wide;
    return true;
}

bool GetLongFilePathW(CStringW& out, const char16_t* path) {
    std::u16string p(ViewOf(path)), resolved;
    for (char16_t& c : p)
        if (c == u'\\') c = u'/';
    if (p.empty() || p[0] != u'/') return false;
    if (!platform::os::LongPath(p, resolved)) return false;
    out = CStringW(std::u16string_view(resolved));
    return true;
}

bool GetLongFilePathA(CStringA& out, const char* path) {
    CStringW wide;
    if (!GetLongFilePathW(wide, CStringW(path ? path : ""))) return false;
    out = wide;
    return true;
}

CStringW GetLongFilePathW(const char16_t* path) {
    CStringW out;
    return GetLongFilePathW(out, path) ? out : CStringW(path ? path : u"");
}

CStringA GetLongFilePathA(const char* path) {
    CStringA out;
    return GetLongFilePathA(out, path) ? out : CStringA(path ? path : "");
}

bool GetTempFilePath(CStringW& out, const char16_t* prefix) {
    std::u16string folder = platform::os::TempFolder();
    if (folder.empty()) return false;
    std::u16string path;
    if (!platform::os::CreateTempFile(folder, std::u16string(ViewOf(prefix)), path)) {
        out.Empty();
        return false;
    }
    out = CStringW(std::u16string_view(path));
    return true;
}

bool AddUpdate(CObArray& list, CObject* object) {
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
        if (list.GetAt(i) == object) return false;
    list.Add(object);
    return true;
}

bool AddUpdate(CObArray* list, CObject* object) { return list ? AddUpdate(*list, object) : false; }
