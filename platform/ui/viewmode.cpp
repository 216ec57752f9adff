#include "platform/ui/viewmode.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace platform::ui {

bool IsRefusedInViewMode(const QEvent* event, bool wheelAndRelease) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel: return wheelAndRelease;
    default: return false;
    }
}

ViewModeGuard::ViewModeGuard(QWidget* watched, bool wheelAndRelease)
    : QObject(watched), watched_(watched), wheelAndRelease_(wheelAndRelease) {
    watched->installEventFilter(this);
}

void ViewModeGuard::SetViewMode(int mode) {
    viewMode_ = mode;
    if (mode)
        watched_->setCursor(Qt::ArrowCursor);
    else
        watched_->unsetCursor();
}

bool ViewModeGuard::eventFilter(QObject* watched, QEvent* event) {
    if (viewMode_ && watched == watched_ && IsRefusedInViewMode(event, wheelAndRelease_)) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void InputMethodSwitch::Open(QWidget* field) {
    field->setInputMethodHints(field->inputMethodHints() & ~(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText));
    field->setAttribute(Qt::WA_InputMethodEnabled, true);
}

void InputMethodSwitch::Close(QWidget* field) {
    savedOpen_ = field->testAttribute(Qt::WA_InputMethodEnabled);
    savedHints_ = field->inputMethodHints();
    saved_ = true;
    field->setInputMethodHints(savedHints_ | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void InputMethodSwitch::Restore(QWidget* field) {
    if (!saved_) return;
    field->setInputMethodHints(savedHints_);
    field->setAttribute(Qt::WA_InputMethodEnabled, savedOpen_);
    saved_ = false;
}

namespace {

QString& Reading() {
    static QString reading;
    return reading;
}

class InputMethodWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod) {
            const auto* ime = static_cast<const QInputMethodEvent*>(event);
            Reading() = ime->commitString().isEmpty() ? ime->preeditString() : QString();
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void WatchInputMethod() {
    static InputMethodWatcher* watcher = nullptr;
    if (watcher || !QCoreApplication::instance()) return;
    watcher = new InputMethodWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
    QObject::connect(watcher, &QObject::destroyed, [] { watcher = nullptr; });
}

QString PendingReading() { return Reading(); }

void ClearPendingReading() { Reading().clear(); }

}  // namespace platform::ui
