#include "kivlist/ui/uihooks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include "platform/core/exceptions.h"
#include "platform/core/qstring_conv.h"

int CQtUiHooks::MessageBox(const CStringW& text, const CStringW& caption, UINT flags)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Button {
        QMessageBox::StandardButton button;
        int id;
    };
    std::vector<Button> buttons;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    QMessageBox::StandardButtons all;
    for (const Button& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    const size_t def = ((flags & MB_DEFMASK) >> 8) < buttons.size() ? (flags & MB_DEFMASK) >> 8 : 0;
    box.setDefaultButton(buttons[def].button);
    const int chosen = box.exec();
    for (const Button& b : buttons)
        if (b.button == chosen)
            return b.id;
    return buttons.back().id == IDCANCEL ? IDCANCEL : buttons[def].id;
}

void CQtUiHooks::Beep(UINT) { QApplication::beep(); }

void CQtUiHooks::BeginWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void CQtUiHooks::EndWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

void CQtUiHooks::Install()
{
    static CQtUiHooks hooks;
    platform::ui::SetHooks(&hooks);
    SetExceptionReportHandler([](const CStringW& text, UINT type) {
        return hooks.MessageBox(text, platform::os::ApplicationName(), type == 0 ? MB_ICONERROR : type);
    });
}
