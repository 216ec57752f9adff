// A static text that looks and acts like a hyperlink: underlined, blue, red
// while the mouse is over it, a hand cursor, and a click opens the address.
// Only web addresses (http and https) are opened; any other text (a program,
// a document path, another scheme) is refused.
#pragma once

#include <functional>

#include <QLabel>

#include "platform/core/cstring.h"
#include "platform/ui/widgetwindow.h"

class CUrlText : public QLabel, public platform::ui::WindowedWidget {
public:
    explicit CUrlText(QWidget* parent = nullptr);

    bool IsHot() const { return hot_; }
    // Opens the window text when it is a web address; false otherwise or
    // when the desktop cannot open it.
    bool Open();
    static bool IsWebAddress(const QString& text);
    // Opens a web address through the opener (the same refusal as Open).
    static bool OpenAddress(const QString& address);

    // How addresses are opened (the desktop's handler by default; tests record).
    using Opener = std::function<bool(const QString& url)>;
    static void SetOpener(Opener opener);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void SetHot(bool hot);
    bool hot_ = false;
};
