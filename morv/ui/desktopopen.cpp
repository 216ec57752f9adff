#include "morv/ui/desktopopen.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/core/qstring_conv.h"

namespace {

// Whether the desktop names no application for mimeType: xdg-mime answers
// with nothing. False when it cannot be asked (no xdg-mime).
bool DesktopNamesNone(const QString& mimeType)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
           process.readAllStandardOutput().trimmed().isEmpty();
}

// The browsers xdg-open tries, on a display or a terminal, when the desktop
// names none.
constexpr const char* kFallbackBrowsers[] = {
    "x-www-browser", "www-browser", "firefox", "firefox-esr", "chromium", "chromium-browser", "google-chrome",
    "epiphany", "konqueror", "seamonkey", "iceweasel", "mozilla", "links2", "elinks", "links", "lynx", "w3m"};

}  // namespace

bool OpenInDesktopApplication(const CStringW& path, const QString& mimeType)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // xdg-open itself fails later, out of sight, when no application takes
    // the type: the desktop's choice is asked first.
    if (DesktopNamesNone(mimeType))
        return false;
    return QProcess::startDetached(opener, {ToQString(path)});
}

bool OpenWebPage(const QString& url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl(url)); // a browser named in the environment, if any
    // xdg-open started without a browser to give the page to fails later,
    // out of sight: one must be named (the environment, the desktop's
    // handler of the scheme) or be one of those xdg-open falls back on.
    const bool named = !qEnvironmentVariableIsEmpty("BROWSER") || !qEnvironmentVariableIsEmpty("DEFAULT_BROWSER");
    if (!named && DesktopNamesNone(QStringLiteral("x-scheme-handler/") + QUrl(url).scheme().toLower())) {
        bool any = false;
        for (const char* browser : kFallbackBrowsers)
            any = any || !QStandardPaths::findExecutable(QString::fromLatin1(browser)).isEmpty();
        if (!any)
            return false;
    }
    return QProcess::startDetached(opener, {url});
}
