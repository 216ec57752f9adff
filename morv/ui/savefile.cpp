#include "morv/ui/savefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/os/paths.h"
#include "platform/os/uihook.h"

namespace {

void TellFileError(int cause, int osError, const CStringW& path)
{
    CFileException(cause, osError, path.GetString()).ReportError(MB_OK | MB_ICONERROR);
}

// Whether an export may replace an existing file beyond the effective
// user's right to write it, which the replacement file asks: the permission
// bits count also for a user whom they do not bind (root): a file whose
// every write bit is off was made read-only on purpose.
bool MayReplace(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace

bool SaveFileThrough(const CStringW& path, const std::function<bool(const CStringW& temporary)>& write)
{
    // A failure names, after the file, a copy that still holds the old
    // contents of a file written in place that could not be put back.
    const auto fail = [&](int err, const std::string& kept = {}) {
        std::vector<std::string> copies;
        if (!kept.empty())
            copies.push_back(kept);
        TellFileError(err ? CFileException::ErrnoToException(err, path.GetString()) : CFileException::genericException, err,
                      path + platform::os::OldContentsText(copies).c_str());
        return false;
    };
    std::string target;
    if (const int err = platform::os::FollowLinks(CFile::SystemPath(path.GetString()), target); err != 0)
        return fail(err);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && !MayReplace(existing))
        return fail(EACCES);

    // The temporary keeps the target's extension, which the writer may go by.
    const std::string name = target.substr(target.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    const std::string extension =
        dot == std::string::npos || dot == 0 || dot + 1 == name.size() ? std::string() : name.substr(dot);
    platform::os::ReplacementFile file;
    if (const int err = file.Create(target, extension); err != 0)
        return fail(err);
    bool written = false;
    try {
        written = write(CStringW::FromUtf8(file.Path().c_str()));
    } catch (const CException&) {
        written = false;
    }
    if (!written)
        return fail(0, file.Abandon());
    if (const int err = file.Replace(); err != 0)
        return fail(err, file.Abandon());
    // Copies of the file's old contents that earlier saves in place which
    // never ended (a killed program) left beside it are the user's: said
    // where they stand, never removed.
    if (const std::u16string left = platform::os::OldContentsText(platform::os::LeftBackupsOf(target)); !left.empty())
        platform::ui::MessageBox(path + left.c_str(), platform::os::ApplicationName(), MB_OK | MB_ICONINFORMATION);
    return true;
}
