#include "jobbook/project/kivfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace kivfile {

namespace {
class BackingUp {
public:
    explicit BackingUp(bool on) : m_old(SBuildingData::s_bIsBackingUp) { SBuildingData::s_bIsBackingUp = on; }
    ~BackingUp() { SBuildingData::s_bIsBackingUp = m_old; }
    BackingUp(const BackingUp&) = delete;
    BackingUp& operator=(const BackingUp&) = delete;

private:
    bool m_old;
};

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

void Store(CArchive& ar, SProjectData& project, Kind kind, const DWORD* ids, int count) {
    ar << CStringW(kind == Kind::Backup ? kBackupHeader : kDocumentHeader);
    if (kind == Kind::Backup)
        project.MakeBackupFile(ar, ids, count);
    else
        ar.WriteObject(&project);
}

Kind ReadHeader(CArchive& ar) {
    CStringW header;
    ar >> header;
    if (header == kDocumentHeader) return Kind::Document;
    if (header == kBackupHeader) return Kind::Backup;
    ar.ThrowArchive(CArchiveException::badClass);
}

std::unique_ptr<SProjectData> Load(CArchive& ar, Kind* kind) {
    const Kind k = ReadHeader(ar);
    if (kind) *kind = k;
    BackingUp backingUp(k == Kind::Backup);
    std::unique_ptr<SProjectData> project(static_cast<SProjectData*>(ar.ReadObject(RUNTIME_CLASS(SProjectData))));
    if (!project) ar.ThrowArchive(CArchiveException::badIndex);
    return project;
}

void SaveFile(const CStringW& path, SProjectData& project, Kind kind, const DWORD* ids, int count) {
    const std::string target = CFile::SystemPath(path.GetString());
    const std::string folder = Folder(target);
    std::string name = folder + "/.kivsave.XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) AfxThrowFileException(errno == ENOSPC ? CFileException::diskFull : CFileException::accessDenied, errno,
                                      path.GetString());
    // The document keeps the permissions it had (or gets the usual ones).
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    ::close(fd);
    const CStringW temp = CStringW::FromUtf8(name.c_str());
    try {
        CFile file(temp.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        {
            CArchive ar(&file, CArchive::store, 4096);
            Store(ar, project, kind, ids, count);
            ar.Close();
        }
        file.Flush();
        file.Close();
        if (::rename(name.c_str(), target.c_str()) != 0)
            AfxThrowFileException(CFileException::accessDenied, errno, path.GetString());
    } catch (...) {
        ::unlink(name.c_str());
        throw;
    }
    SyncFolder(folder);
}

std::unique_ptr<SProjectData> OpenFile(const CStringW& path, Kind* kind) {
    CFile file(path.GetString(), CFile::modeRead | CFile::typeBinary);
    CArchive ar(&file, CArchive::load, 4096);
    std::unique_ptr<SProjectData> project = Load(ar, kind);
    ar.Close();
    return project;
}

}  // namespace kivfile
