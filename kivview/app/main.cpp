// kivview: shows the buildings of a project in perspective.
// Usage: kivview [project.kiv | project.kivc]
#include <QApplication>

#include "kivview/ui/app.h"
#include "morv/ui/qttranslations.h"
#include "morv/ui/uihooks.h"
#include "platform/gfx/font.h"

int main(int argc, char** argv)
{
    // The interface is Japanese whatever the system locale: Qt's dialogs
    // show dates and sizes in Japanese formats and speak Japanese.
    UseJapaneseSystemLocale();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kiv-Viewer"));
    platform::gfx::InstallFontSubstitutions();
    InstallQtTranslations();
    CQtUiHooks::Install();
    CKivViewerApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
