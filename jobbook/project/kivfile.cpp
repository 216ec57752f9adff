#include "jobbook/project/kivfile.h"

#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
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

// Exceptions of the save name the document, not its hidden temporary.
void NameTheDocument(CException& e, const CStringW& temp, const CStringW& path) {
    CStringW* name = nullptr;
    if (auto* f = dynamic_cast<CFileException*>(&e))
        name = &f->m_strFileName;
    else if (auto* a = dynamic_cast<CArchiveException*>(&e))
        name = &a->m_strFileName;
    if (name && (name->IsEmpty() || *name == temp)) *name = path;
}

// The note after the file's name of a file's or an archive's exception.
void AddToTheName(CException& e, const CStringW& note) {
    if (note.IsEmpty()) return;
    if (auto* f = dynamic_cast<CFileException*>(&e))
        f->m_strFileName += note;
    else if (auto* a = dynamic_cast<CArchiveException*>(&e))
        a->m_strFileName += note;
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
    // A new file beside the document (the file a link leads to) that takes
    // its place, with its owner, group, permissions and attributes, only
    // when whole (or the document written in place behind a copy of it).
    platform::os::ReplacementFile replacement;
    if (const int e = replacement.Create(CFile::SystemPath(path.GetString())); e != 0)
        CFileException::ThrowErrno(e, path.GetString());
    const CStringW temp = CStringW::FromUtf8(replacement.Path().c_str());
    try {
        CFile file(temp.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        {
            CArchive ar(&file, CArchive::store, 4096);
            Store(ar, project, kind, ids, count);
            ar.Close();
        }
        file.Flush();
        file.Close();
        if (const int e = replacement.Replace(); e != 0)
            CFileException::ThrowErrno(e, path.GetString());
    } catch (CException& e) {
        NameTheDocument(e, temp, path);
        const std::string kept = replacement.Abandon();
        if (!kept.empty()) AddToTheName(e, platform::os::OldContentsText({kept}).c_str());
        throw;
    }
    const DWORD* stored = kind == Kind::Backup ? ids : nullptr;
    Saved saved;
    static_cast<std::vector<SProjectData::LeftOut>&>(saved) = project.GetLeftOutOnStore(stored, count);
    saved.texts = project.GetTextsChangedOnStore(stored, count);
    return saved;
}

constexpr UINT kLoadBufferSize = 1u << 20;

std::unique_ptr<SProjectData> OpenFile(const CStringW& path, Kind* kind) {
    try {
        CFile file(path.GetString(), CFile::modeRead | CFile::typeBinary);
        // A document is read in large pieces: a small buffer makes the load
        // pay for thousands of reads of the file.
        CArchive ar(&file, CArchive::load, kLoadBufferSize);
        std::unique_ptr<SProjectData> project = Load(ar, kind);
        ar.Close();
        return project;
    } catch (CException& e) {
        TellLeftCopies(e, path);
        throw;
    }
}

CStringW LeftCopiesNote(const CStringW& path) {
    std::string file;
    if (platform::os::FollowLinks(CFile::SystemPath(path.GetString()), file) != 0) return CStringW();
    return platform::os::OldContentsText(platform::os::LeftBackupsOf(file)).c_str();
}

void TellLeftCopies(CException& e, const CStringW& path) { AddToTheName(e, LeftCopiesNote(path)); }

}  // namespace kivfile
