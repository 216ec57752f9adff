#include "morv/ui/uihooks.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>

#include "platform/core/exceptions.h"
#include "platform/core/qstring_conv.h"

std::vector<CQtUiHooks::Button> CQtUiHooks::ButtonsOf(UINT flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon CQtUiHooks::IconOf(UINT flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

void CQtUiHooks::Prepare(QMessageBox& box, const CStringW& text, const CStringW& caption, UINT flags)
{
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    box.setIcon(IconOf(flags));
    const std::vector<Button> buttons = ButtonsOf(flags);
    QMessageBox::StandardButtons all;
    for (const Button& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    const size_t def = (flags & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[def < buttons.size() ? def : 0].button);
}

int CQtUiHooks::Answer(const QMessageBox& box, UINT flags, int chosen)
{
    const std::vector<Button> buttons = ButtonsOf(flags);
    for (const Button& b : buttons)
        if (b.button == chosen)
            return b.id;
    for (const Button& b : buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    for (const Button& b : buttons)
        if (b.button == box.standardButton(box.defaultButton()))
            return b.id;
    return buttons.front().id;
}

int CQtUiHooks::MessageBox(const CStringW& text, const CStringW& caption, UINT flags)
{
    QMessageBox box(QApplication::activeWindow());
    Prepare(box, text, caption, flags);
    return Answer(box, flags, box.exec());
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
