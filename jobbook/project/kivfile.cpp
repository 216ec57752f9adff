#include "jobbook/project/kivfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/os/paths.h"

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

// Temporaries of a save: ".kivsave." and six characters, held by the save
// until it is done (platform::os::HoldTemporary), so one that nobody holds
// was left by a save that did not end (a killed program).
constexpr char kTempPrefix[] = ".kivsave.";
constexpr size_t kTempSuffix = 6;

bool IsTempName(const char* name) {
    const size_t prefix = sizeof kTempPrefix - 1;
    return std::strncmp(name, kTempPrefix, prefix) == 0 && std::strlen(name) == prefix + kTempSuffix;
}

// Removes the folder's stale temporaries: regular files of this user, not
// held by a save in progress. Links and anything else are left alone.
void RemoveStaleTemporaries(const std::string& folder) { platform::os::RemoveStaleTemporaries(folder, IsTempName); }

// A new temporary in the folder, held for the save; its descriptor.
int MakeTemporary(const std::string& folder, std::string& name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = folder + "/" + kTempPrefix + std::string(kTempSuffix, 'X');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // Another save's clean-up may have taken it between its making and
        // the lock: then another is made.
        if (platform::os::HoldTemporary(fd, name)) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Exceptions of the save name the document, not its hidden temporary.
void NameTheDocument(CException& e, const CStringW& temp, const CStringW& path) {
    CStringW* name = nullptr;
    if (auto* f = dynamic_cast<CFileException*>(&e))
        name = &f->m_strFileName;
    else if (auto* a = dynamic_cast<CArchiveException*>(&e))
        name = &a->m_strFileName;
    if (name && (name->IsEmpty() || *name == temp)) *name = path;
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

std::unique_ptr<SProjectData> ReadProject(CArchive& ar) {
    std::unique_ptr<SProjectData> project(static_cast<SProjectData*>(ar.ReadObject(RUNTIME_CLASS(SProjectData))));
    if (!project || ar.HasMoreData()) ar.ThrowArchive(CArchiveException::badIndex);
    return project;
}

std::unique_ptr<SProjectData> Load(CArchive& ar, Kind* kind) {
    const Kind k = ReadHeader(ar);
    if (kind) *kind = k;
    BackingUp backingUp(k == Kind::Backup);
    return ReadProject(ar);
}

Saved SaveFile(const CStringW& path, SProjectData& project, Kind kind, const DWORD* ids, int count) {
    const std::string target = CFile::SystemPath(path.GetString());
    const std::string folder = Folder(target);
    RemoveStaleTemporaries(folder);
    std::string name;
    const int fd = MakeTemporary(folder, name);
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
    // The descriptor (and with it the lock) stays open until the save is over.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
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
    } catch (CException& e) {
        ::unlink(name.c_str());
        NameTheDocument(e, temp, path);
        throw;
    } catch (...) {
        ::unlink(name.c_str());
        throw;
    }
    SyncFolder(folder);
    const DWORD* stored = kind == Kind::Backup ? ids : nullptr;
    Saved saved;
    static_cast<std::vector<SProjectData::LeftOut>&>(saved) = project.GetLeftOutOnStore(stored, count);
    saved.texts = project.GetTextsChangedOnStore(stored, count);
    return saved;
}

constexpr UINT kLoadBufferSize = 1u << 20;

std::unique_ptr<SProjectData> OpenFile(const CStringW& path, Kind* kind) {
    CFile file(path.GetString(), CFile::modeRead | CFile::typeBinary);
    RemoveStaleTemporaries(Folder(CFile::SystemPath(path.GetString())));
    // A document is read in large pieces: a small buffer makes the load pay
    // for thousands of reads of the file.
    CArchive ar(&file, CArchive::load, kLoadBufferSize);
    std::unique_ptr<SProjectData> project = Load(ar, kind);
    ar.Close();
    return project;
}

}  // namespace kivfile
