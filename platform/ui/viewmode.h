// Read-only presentation of input controls: while the guard's view flag is
// set, the watched widget gets no mouse clicks or moves and no keys except
// Tab and Shift+Tab, so the value stays visible and the dialog can still move
// the focus. Also the input-method switch of "IME off" fields.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

namespace platform::ui {

class ViewModeGuard : public QObject {
public:
    // wheelAndRelease: also swallow wheel turns and button releases (lists
    // and combo boxes, which act on them).
    ViewModeGuard(QWidget* watched, bool wheelAndRelease);
    void SetViewMode(int mode);
    int ViewMode() const { return viewMode_; }
    QWidget* Watched() const { return watched_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* watched_;
    bool wheelAndRelease_;
    int viewMode_ = 0;
};

// True for the events a read-only control refuses.
bool IsRefusedInViewMode(const QEvent* event, bool wheelAndRelease);

// Input methods of one field. Close() remembers whether they were enabled and
// switches them off (Latin input only); Restore() puts the remembered state back.
class InputMethodSwitch {
public:
    // Switches the field's input methods on (any input, not only Latin).
    static void Open(QWidget* field);
    void Close(QWidget* field);
    void Restore(QWidget* field);
    bool SavedOpen() const { return savedOpen_; }

private:
    bool saved_ = false;
    bool savedOpen_ = false;
    Qt::InputMethodHints savedHints_;
};

// The reading an input method is composing (its preedit text) in any widget
// of the application, as last reported; empty once it was committed or
// cancelled. WatchInputMethod installs the application-wide watcher (once).
void WatchInputMethod();
QString PendingReading();
void ClearPendingReading();

}  // namespace platform::ui
