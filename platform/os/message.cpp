#include "platform/os/message.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "platform/os/thread.h"
#include "platform/os/winerror.h"

namespace platform::os {

namespace {

struct SendSlot {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    LRESULT result = 0;
};

struct Entry {
    MSG msg;
    std::shared_ptr<SendSlot> reply;  // set for messages sent from another thread
};

struct Queue {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Entry> entries;
    HWND focus = nullptr;
    bool wakePending = false;
};

std::mutex gTableMutex;
std::map<uintptr_t, Window*> gWindows;
std::map<DWORD, std::shared_ptr<Queue>> gQueues;
uintptr_t gNextWindow = 0x20000;
std::atomic<PreTranslateHook> gPreTranslate{nullptr};

std::shared_ptr<Queue> QueueOf(DWORD thread) {
    std::lock_guard lock(gTableMutex);
    auto& q = gQueues[thread];
    if (!q) q = std::make_shared<Queue>();
    return q;
}

// The Qt side: one object on the application's thread drains the queue of
// that thread when woken by a posted event.
class Pump : public QObject {
public:
    static constexpr QEvent::Type kWake = static_cast<QEvent::Type>(QEvent::User + 0x4D4F);
    // Set while a message pump of our own runs Qt's events: the messages it
    // did not select stay queued for the outer loop.
    static thread_local int nested;

    bool event(QEvent* e) override {
        if (e->type() != kWake) return QObject::event(e);
        auto q = QueueOf(CurrentThreadId());
        {
            std::lock_guard lock(q->mutex);
            q->wakePending = false;
        }
        if (nested) return true;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                QCoreApplication::exit(static_cast<int>(msg.wParam));
                break;
            }
            if (!PreTranslate(&msg)) DispatchMessageW(&msg);
        }
        return true;
    }
};

thread_local int Pump::nested = 0;

std::mutex gPumpMutex;
DWORD gPumpThread = 0;
QPointer<Pump> gPump;

// Called on the thread that creates a window: installs the pump when this is
// the application's thread.
void EnsurePump() {
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    std::lock_guard lock(gPumpMutex);
    if (gPump) return;
    // The pump goes with its application; a later application gets a new one.
    gPump = new Pump;
    gPump->setParent(app);
    gPumpThread = CurrentThreadId();
    // A wake-up posted to an earlier application's pump was dropped with it:
    // start afresh, and wake the new pump for what is already queued.
    auto q = QueueOf(gPumpThread);
    bool waiting;
    {
        std::lock_guard ql(q->mutex);
        waiting = !q->entries.empty();
        q->wakePending = waiting;
    }
    if (waiting) QCoreApplication::postEvent(gPump.data(), new QEvent(Pump::kWake));
}

void Wake(DWORD thread, Queue& q) {
    std::lock_guard lock(gPumpMutex);
    if (!gPump || thread != gPumpThread) return;
    {
        std::lock_guard ql(q.mutex);
        if (q.wakePending) return;
        q.wakePending = true;
    }
    QCoreApplication::postEvent(gPump.data(), new QEvent(Pump::kWake));
}

bool Post(DWORD thread, const MSG& msg, std::shared_ptr<SendSlot> reply = nullptr) {
    auto q = QueueOf(thread);
    {
        std::lock_guard lock(q->mutex);
        q->entries.push_back(Entry{msg, std::move(reply)});
    }
    q->cv.notify_all();
    Wake(thread, *q);
    return true;
}

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (m.message == WM_QUIT) return true;  // whatever the filters
    if (hwnd && m.hwnd != hwnd) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

void Answer(Entry& e) {
    LRESULT r = DispatchMessageW(&e.msg);
    std::lock_guard lock(e.reply->mutex);
    e.reply->result = r;
    e.reply->done = true;
    e.reply->cv.notify_all();
}

// Takes the first matching message of the calling thread. Messages sent from
// other threads are answered on the way and never returned.
bool Take(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    auto q = QueueOf(CurrentThreadId());
    for (;;) {
        Entry sent;
        bool haveSent = false;
        {
            std::lock_guard lock(q->mutex);
            for (auto it = q->entries.begin(); it != q->entries.end(); ++it) {
                if (it->reply) {
                    sent = std::move(*it);
                    q->entries.erase(it);
                    haveSent = true;
                    break;
                }
            }
            if (!haveSent) {
                for (auto it = q->entries.begin(); it != q->entries.end(); ++it) {
                    if (!Matches(it->msg, hwnd, first, last)) continue;
                    *out = it->msg;
                    if (remove) q->entries.erase(it);
                    return true;
                }
                return false;
            }
        }
        Answer(sent);
    }
}

}  // namespace

// ----------------------------------------------------------------- window --

Window::Window() : thread_(CurrentThreadId()) {
    {
        std::lock_guard lock(gTableMutex);
        handle_ = reinterpret_cast<HWND>(gNextWindow);
        gNextWindow += 0x10;
        gWindows[reinterpret_cast<uintptr_t>(handle_)] = this;
    }
    EnsurePump();
}

Window::~Window() {
    SetParent(nullptr);
    for (Window* c : children_) c->parent_ = nullptr;
    Unregister();
}

void Window::Unregister() {
    std::lock_guard lock(gTableMutex);
    gWindows.erase(reinterpret_cast<uintptr_t>(handle_));
    auto it = gQueues.find(thread_);
    if (it != gQueues.end()) {
        std::lock_guard ql(it->second->mutex);
        if (it->second->focus == handle_) it->second->focus = nullptr;
        // Messages still queued for this window are dropped.
        auto& e = it->second->entries;
        e.erase(std::remove_if(e.begin(), e.end(), [this](const Entry& x) { return x.msg.hwnd == handle_ && !x.reply; }),
                e.end());
    }
}

LRESULT Window::WindowProc(UINT, WPARAM, LPARAM) { return 0; }

bool Window::SetText(std::u16string_view text) {
    text_ = text;
    ++textChanges;
    return true;
}

bool Window::SetStyle(DWORD style) {
    style_ = style;
    return true;
}

bool Window::RefreshFrame(UINT) { return true; }

void Window::SetParent(Window* parent) {
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

Window* Window::FirstChild() const { return children_.empty() ? nullptr : children_.front(); }

Window* Window::NextSibling() const {
    if (!parent_) return nullptr;
    auto& c = parent_->children_;
    auto it = std::find(c.begin(), c.end(), this);
    if (it == c.end() || ++it == c.end()) return nullptr;
    return *it;
}

std::u16string Window::ComboItemText(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return {};
    return items_[static_cast<size_t>(index)];
}

int Window::ComboFindExact(std::u16string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (EqualNoCase(items_[i], text)) return static_cast<int>(i);
    return CB_ERR;
}

void Window::ComboSetCurSel(int index) {
    curSel_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : CB_ERR;
    if (curSel_ != CB_ERR) text_ = items_[static_cast<size_t>(curSel_)];
    ++selectionChanges;
}

bool Window::ListCellText(int item, int subItem, std::u16string& text) const {
    if (item < 0 || subItem < 0) return false;
    text.clear();
    if (static_cast<size_t>(item) < cells_.size() && static_cast<size_t>(subItem) < cells_[static_cast<size_t>(item)].size())
        text = cells_[static_cast<size_t>(item)][static_cast<size_t>(subItem)];
    return true;
}

bool Window::SetListCellText(int item, int subItem, std::u16string_view text) {
    if (item < 0 || subItem < 0) return false;
    if (cells_.size() <= static_cast<size_t>(item)) cells_.resize(static_cast<size_t>(item) + 1);
    auto& row = cells_[static_cast<size_t>(item)];
    if (row.size() <= static_cast<size_t>(subItem)) row.resize(static_cast<size_t>(subItem) + 1);
    row[static_cast<size_t>(subItem)] = text;
    ++textChanges;
    return true;
}

Window* WindowFromHandle(HWND hwnd) {
    std::lock_guard lock(gTableMutex);
    auto it = gWindows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == gWindows.end() ? nullptr : it->second;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    return QString::fromUtf16(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf16(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

void SetPreTranslateHook(PreTranslateHook hook) { gPreTranslate.store(hook); }

bool PreTranslate(MSG* msg) {
    PreTranslateHook h = gPreTranslate.load();
    return h && h(msg);
}

void ProcessPendingEvents() {
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    ++Pump::nested;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --Pump::nested;
    // What is still queued is the outer loop's again.
    auto q = QueueOf(CurrentThreadId());
    bool waiting;
    {
        std::lock_guard lock(q->mutex);
        waiting = !q->entries.empty();
    }
    if (waiting && !Pump::nested) Wake(CurrentThreadId(), *q);
}

int GetSystemMetric(int index) {
    switch (index) {
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    default: return 0;
    }
}

}  // namespace platform::os

using namespace platform::os;

BOOL IsWindow(HWND hwnd) { return hwnd && WindowFromHandle(hwnd) ? TRUE : FALSE; }

static MSG MakeMsg(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = w;
    m.lParam = l;
    m.time = static_cast<DWORD>(ClockTicks());
    return m;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd) return Post(CurrentThreadId(), MakeMsg(nullptr, message, wParam, lParam));
    DWORD thread = 0;
    {
        std::lock_guard lock(gTableMutex);
        auto it = gWindows.find(reinterpret_cast<uintptr_t>(hwnd));
        if (it == gWindows.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        thread = it->second->ThreadId();
    }
    return Post(thread, MakeMsg(hwnd, message, wParam, lParam));
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!threadId) return FALSE;
    return Post(threadId, MakeMsg(nullptr, message, wParam, lParam));
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    if (w->ThreadId() == CurrentThreadId()) return w->WindowProc(message, wParam, lParam);
    auto slot = std::make_shared<SendSlot>();
    Post(w->ThreadId(), MakeMsg(hwnd, message, wParam, lParam), slot);
    std::unique_lock lock(slot->mutex);
    slot->cv.wait(lock, [&] { return slot->done; });
    return slot->result;
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (!msg) return FALSE;
    return Take(msg, hwnd, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

int GetMessageTimeout(MSG* msg, HWND hwnd, UINT first, UINT last, DWORD ms) {
    auto q = QueueOf(CurrentThreadId());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (Take(msg, hwnd, first, last, true)) return msg->message == WM_QUIT ? 0 : 1;
        std::unique_lock lock(q->mutex);
        bool any = std::any_of(q->entries.begin(), q->entries.end(),
                               [&](const Entry& e) { return e.reply || Matches(e.msg, hwnd, first, last); });
        if (any) continue;
        if (ms == INFINITE) {
            q->cv.wait(lock);
        } else if (q->cv.wait_until(lock, deadline) == std::cv_status::timeout) {
            lock.unlock();
            if (Take(msg, hwnd, first, last, true)) return msg->message == WM_QUIT ? 0 : 1;
            return -1;
        }
    }
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last) {
    return GetMessageTimeout(msg, hwnd, first, last, INFINITE) == 1 ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    Window* w = WindowFromHandle(msg->hwnd);
    return w ? w->WindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

void PostQuitMessage(int exitCode) {
    Post(CurrentThreadId(), MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0));
}

HWND GetFocus() {
    auto q = QueueOf(CurrentThreadId());
    std::lock_guard lock(q->mutex);
    return q->focus;
}

HWND SetFocus(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    auto q = QueueOf(CurrentThreadId());
    HWND old;
    {
        std::lock_guard lock(q->mutex);
        old = q->focus;
        q->focus = hwnd;
    }
    return old;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    w->WindowProc(WM_DESTROY, 0, 0);
    w->Unregister();
    return TRUE;
}
