// kivview: shows the buildings of a project in perspective.
// Usage: kivview [project.kiv | project.kivc]
#include <QApplication>
#include <QMessageBox>

#include "kivview/ui/app.h"
#include "platform/core/qstring_conv.h"
#include "platform/gfx/font.h"
#include "platform/os/uihook.h"

namespace {

// The program's message boxes on Qt widgets.
class MessageBoxes : public platform::ui::Hooks {
public:
    int MessageBox(const CStringW& text, const CStringW& caption, UINT flags) override
    {
        QWidget* parent = QApplication::activeWindow();
        const QString t = ToQString(text), c = ToQString(caption);
        if ((flags & MB_TYPEMASK) == MB_YESNO)
            return QMessageBox::question(parent, c, t) == QMessageBox::Yes ? IDYES : IDNO;
        if ((flags & MB_ICONMASK) == MB_ICONERROR)
            QMessageBox::critical(parent, c, t);
        else
            QMessageBox::information(parent, c, t);
        return IDOK;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kiv-Viewer"));
    platform::gfx::InstallFontSubstitutions();
    static MessageBoxes boxes;
    platform::ui::SetHooks(&boxes);
    CKivViewerApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
