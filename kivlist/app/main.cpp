// kivlist: shows, prints and exports the quantity statements of a project.
// Usage: kivlist [project.kiv | project.kivc]
#include <QApplication>

#include "kivlist/ui/app.h"
#include "kivlist/ui/mainframe.h"
#include "morv/ui/qttranslations.h"
#include "morv/ui/uihooks.h"
#include "platform/gfx/font.h"

int main(int argc, char** argv)
{
    // The interface is Japanese whatever the system locale: Qt's dialogs
    // show dates and sizes in Japanese formats and speak Japanese.
    UseJapaneseSystemLocale();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kiv-List"));
    platform::gfx::InstallFontSubstitutions();
    InstallQtTranslations();
    CQtUiHooks::Install();
    CKivListApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
