#include "morv/ui/siblingprogram.h"

#include <QFileInfo>
#include <QProcess>

#include "platform/core/qstring_conv.h"

CStringW FindSiblingProgram(const CStringW& file, const CStringW& programFolder, const CStringW& installFolder)
{
    if (file.IsEmpty())
        return CStringW();
    for (const CStringW& folder : {programFolder, installFolder}) {
        if (folder.IsEmpty())
            continue;
        const QFileInfo info(ToQString(folder) + QLatin1Char('/') + ToQString(file));
        if (info.isFile() && info.isExecutable())
            return FromQString(info.absoluteFilePath());
    }
    return CStringW();
}

bool StartSiblingProgram(const CStringW& program, const QStringList& arguments)
{
    if (program.IsEmpty())
        return false;
    return QProcess::startDetached(ToQString(program), arguments);
}
