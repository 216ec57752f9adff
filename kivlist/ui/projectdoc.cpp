#include "kivlist/ui/projectdoc.h"

#include <sys/stat.h>

#include <utility>

#include "jobbook/project/kivfile.h"
#include "jobbook/project/projectdata.h"
#include "morv/cabinet.h"
#include "platform/core/file.h"
#include "platform/os/uihook.h"

namespace {

// The backing-up flag of the buildings while a backup is read.
class BackingUp {
public:
    explicit BackingUp(bool on) : m_old(SBuildingData::s_bIsBackingUp) { SBuildingData::s_bIsBackingUp = on; }
    ~BackingUp() { SBuildingData::s_bIsBackingUp = m_old; }
    BackingUp(const BackingUp&) = delete;
    BackingUp& operator=(const BackingUp&) = delete;

private:
    bool m_old;
};

CStringW Extension(const CStringW& path)
{
    const int slash = path.ReverseFind(u'/');
    const int dot = path.ReverseFind(u'.');
    if (dot < 0 || dot < slash)
        return CStringW();
    CStringW ext = path.Mid(dot);
    ext.MakeLower();
    return ext;
}

void ShowError(const char16_t* text) { platform::ui::MessageBox(text, platform::os::ApplicationName(), MB_OK | MB_ICONERROR); }

}  // namespace

CProjectDoc::~CProjectDoc() = default;

CStringW CProjectDoc::GetTitle() const
{
    const int slash = m_strPath.ReverseFind(u'/');
    return slash < 0 ? m_strPath : m_strPath.Mid(slash + 1);
}

int64_t CProjectDoc::FileTime(const CStringW& path)
{
    struct stat st {};
    if (::stat(CFile::SystemPath(path.GetString()).c_str(), &st) != 0)
        return 0;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::unique_ptr<SProjectData> CProjectDoc::Read(CArchive& ar)
{
    const kivfile::Kind kind = kivfile::ReadHeader(ar);
    if (kind == kivfile::Kind::Backup &&
        platform::ui::MessageBox(kAskBackup, platform::os::ApplicationName(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return nullptr;
    BackingUp backingUp(kind == kivfile::Kind::Backup);
    return kivfile::ReadProject(ar);
}

bool CProjectDoc::OnOpenDocument(const CStringW& path)
{
    platform::ui::WaitCursor wait;
    const CStringW ext = Extension(path);
    std::unique_ptr<SProjectData> project;
    try {
        if (ext == u".kivc") {
            SCabinet cabinet;
            SArray<CStringW> names;
            CFile* member = nullptr;
            if (cabinet.Open(path.GetString(), SCabinet::ModeExtract) && cabinet.GetFileNameList(names, nullptr) &&
                names.GetSize() == 1 && Extension(names[0]) == u".kiv")
                member = cabinet.OpenFile(names[0].GetString(), nullptr);
            if (!member) {
                ShowError((CStringW(kOpenFailed) + kivfile::LeftCopiesNote(path)).GetString());
                return false;
            }
            CArchive ar(member, CArchive::load, 4096);
            project = Read(ar);
            ar.Close();
            cabinet.Close();
        } else if (ext == u".kiv") {
            CFile file(path.GetString(), CFile::modeRead | CFile::typeBinary);
            CArchive ar(&file, CArchive::load, 4096);
            project = Read(ar);
            ar.Close();
        } else {
            ShowError(kUnknownFormat);
            return false;
        }
    } catch (CException& e) {
        kivfile::TellLeftCopies(e, path);
        e.ReportError(MB_OK | MB_ICONERROR);
        return false;
    }
    if (!project)
        return false;
    m_pProject = std::move(project);
    m_strPath = path;
    if (const int64_t t = FileTime(path))
        m_timeFile = t;
    return true;
}

bool CProjectDoc::ReloadProject()
{
    if (!m_pProject)
        return false;
    // What fails to read leaves the project read before.
    const CStringW path = m_strPath;
    return OnOpenDocument(path);
}

void CProjectDoc::Swap(CProjectDoc& other)
{
    std::swap(m_pProject, other.m_pProject);
    std::swap(m_strPath, other.m_strPath);
    std::swap(m_timeFile, other.m_timeFile);
}

void CProjectDoc::Close()
{
    m_pProject.reset();
    m_strPath.Empty();
}

bool CProjectDoc::IsFileNewer()
{
    if (!m_pProject || m_timeFile == 0)
        return false;
    const int64_t t = FileTime(m_strPath);
    if (t <= m_timeFile)
        return false;
    m_timeFile = t;
    return true;
}
