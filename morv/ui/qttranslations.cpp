#include "morv/ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtTranslations()
{
    static bool installed = false;
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt" gathers the catalogues of the Qt modules ("qtbase" and the others).
    if (!translator->load(QStringLiteral("qt_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = true;
    return true;
}
