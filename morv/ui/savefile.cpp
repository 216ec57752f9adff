#include "morv/ui/savefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/os/uihook.h"

namespace {

void TellFileError(int cause, int osError, const CStringW& path)
{
    CFileException(cause, osError, path.GetString()).ReportError(MB_OK | MB_ICONERROR);
}

}  // namespace

bool SaveFileThrough(const CStringW& path, const std::function<bool(const CStringW& temporary)>& write)
{
    const std::string target = CFile::SystemPath(path.GetString());
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
    std::string temporary = folder + "/.kivexport.XXXXXX" + extension;
    const int fd = ::mkstemps(temporary.data(), static_cast<int>(extension.size()));
    if (fd < 0) {
        const int err = errno;
        TellFileError(CFileException::ErrnoToException(err), err, path);
        return false;
    }
    // The file gets the permissions a newly created one would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);

    bool written = false;
    try {
        written = write(CStringW::FromUtf8(temporary.c_str()));
    } catch (const CException&) {
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        TellFileError(CFileException::genericException, 0, path);
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        TellFileError(CFileException::ErrnoToException(err), err, path);
        return false;
    }
    return true;
}
