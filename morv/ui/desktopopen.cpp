#include "morv/ui/desktopopen.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/core/qstring_conv.h"

bool OpenInDesktopApplication(const CStringW& path, const QString& mimeType)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // xdg-open itself fails later, out of sight, when no application takes
    // the type: the desktop's choice is asked first.
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!query.isEmpty()) {
        QProcess process;
        process.start(query, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        if (process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
            process.readAllStandardOutput().trimmed().isEmpty())
            return false;
    }
    return QProcess::startDetached(opener, {ToQString(path)});
}
