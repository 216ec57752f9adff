#include "morv/ui/siblingprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/core/qstring_conv.h"

CStringW FindSiblingProgram(const CStringW& file, const CStringW& programFolder, const CStringW& installFolder)
{
    if (file.IsEmpty())
        return CStringW();
    const QString name = ToQString(file);
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return CStringW();
    const QString built = programFolder.IsEmpty() ? QString() : ToQString(programFolder) + QStringLiteral("/../") + name;
    for (const QString& folder : {ToQString(programFolder), built, ToQString(installFolder)}) {
        if (folder.isEmpty())
            continue;
        const QFileInfo info(folder + QLatin1Char('/') + name);
        if (info.isFile() && info.isExecutable())
            return FromQString(QDir::cleanPath(info.absoluteFilePath()));
    }
    return CStringW();
}

bool StartSiblingProgram(const CStringW& program, const QStringList& arguments)
{
    if (program.IsEmpty())
        return false;
    return QProcess::startDetached(ToQString(program), arguments);
}
