#include "kivview/document/projectdoc.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/projectdata.h"
#include "kivview/buffer/buffersetup.h"
#include "morv/cabinet.h"
#include "morv/window.h"
#include "platform/core/archive.h"
#include "platform/core/clock.h"
#include "platform/core/file.h"
#include "platform/os/uihook.h"

IMPLEMENT_DYNAMIC(CProjectDoc, CObject)

CProjectDoc* g_pDocument = nullptr;

namespace {

constexpr char16_t kDocumentHeader[] = u"Kivsuite";
constexpr char16_t kBackupHeader[] = u"Backup";
constexpr char16_t kOpenFailed[] = u"ファイルのオープンに失敗しました。";
constexpr char16_t kUnknownFormat[] = u"認識できないファイルの形式です。";
constexpr char16_t kAskBackup[] = u"バックアップファイルですが開きますか?";
constexpr char16_t kNoSpanName[] = u"未スパン";
constexpr COLORREF kNoSpanColor = 0xF0F0F0;

// The extension of the last path element with its dot; empty when none.
CStringW Extension(const CStringW& path)
{
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    const int dot = path.ReverseFind(u'.');
    return dot > slash ? path.Mid(dot) : CStringW();
}

bool IsExtension(const CStringW& path, const char16_t* extension)
{
    return Extension(path).CompareNoCase(extension) == 0;
}

// Sets the building's backing-up flag while a backup is read.
class BackingUp {
public:
    BackingUp() { SBuildingData::s_bIsBackingUp = true; }
    ~BackingUp() { SBuildingData::s_bIsBackingUp = false; }
    BackingUp(const BackingUp&) = delete;
    BackingUp& operator=(const BackingUp&) = delete;
};

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
int Step(int x) { return Clamp(2 * std::abs(x - 6) - 4, 0, 4); }

}  // namespace

CProjectDoc::CProjectDoc()
{
    m_timeFile.SetStatus(COleDateTime::invalid);
}

CProjectDoc::~CProjectDoc()
{
    DeleteBuffers();
    delete m_pProject;
    if (g_pDocument == this)
        g_pDocument = nullptr;
}

void CProjectDoc::SetRandom(Random random) { m_random = std::move(random); }

// ---- the document ------------------------------------------------------------

bool CProjectDoc::OnOpenDocument(const CStringW& path)
{
    platform::ui::WaitCursor wait;
    const CStringW longPath = GetLongFilePathW(path.GetString());
    bool read = false;
    if (IsExtension(longPath, u".kivc")) {
        read = OpenCabinet(longPath);
    } else if (IsExtension(longPath, u".kiv")) {
        read = OpenKiv(longPath);
    } else {
        AfxMessageBox(kUnknownFormat, MB_ICONERROR);
        return false;
    }
    // Nothing read is a failed open: no later step may find the document
    // without its project.
    if (!read || !m_pProject) {
        DeleteContents();
        return false;
    }
    ResetBuffers();
    ReadFileTime(longPath);
    return true;
}

void CProjectDoc::TakeProject(CProjectDoc& other)
{
    if (&other == this)
        return;
    DeleteContents();
    std::swap(m_pProject, other.m_pProject);
    m_timeFile = other.m_timeFile;
    m_bModified = other.m_bModified;
    ResetBuffers();
}

bool CProjectDoc::OpenCabinet(const CStringW& path)
{
    SCabinet cabinet(3, 21, 0);
    SArray<CStringW> names;
    CFile* file = nullptr;
    if (cabinet.Open(path.GetString(), SCabinet::ModeExtract) && cabinet.GetFileNameList(names, nullptr) &&
        names.GetSize() == 1 && IsExtension(names[0], u".kiv"))
        file = cabinet.OpenFile(names[0].GetString(), nullptr);
    if (!file) {
        cabinet.Close();
        AfxMessageBox((CStringW(kOpenFailed) + kivfile::LeftCopiesNote(path)).GetString(), MB_ICONERROR);
        return false;
    }
    DeleteContents();
    try {
        CArchive ar(file, CArchive::load, 4096);
        Serialize(ar);
        ar.Close();
    } catch (CUserException&) {
        // A declined backup or a foreign header: nothing more to say.
        DeleteContents();
        cabinet.Close();
        return false;
    } catch (CException& e) {
        kivfile::TellLeftCopies(e, path);
        e.ReportError(MB_ICONERROR);
        DeleteContents();
        cabinet.Close();
        return false;
    }
    cabinet.Close();
    SetModifiedFlag(false);
    return true;
}

bool CProjectDoc::OpenKiv(const CStringW& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
        kivfile::TellLeftCopies(error, path);
        error.ReportError(MB_ICONERROR);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(false);
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        Serialize(ar);
        ar.Close();
    } catch (CUserException&) {
        DeleteContents();
        return false;
    } catch (CException& e) {
        kivfile::TellLeftCopies(e, path);
        e.ReportError(MB_ICONERROR);
        DeleteContents();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CProjectDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    platform::ui::WaitCursor wait;
    CStringW header;
    ar >> header;
    std::unique_ptr<BackingUp> backingUp;
    if (header == kDocumentHeader) {
    } else if (header == kBackupHeader) {
        if (AfxMessageBox(kAskBackup, MB_YESNO | MB_ICONQUESTION) != IDYES)
            AfxThrowUserException();
        backingUp = std::make_unique<BackingUp>();
    } else {
        // Not a document of the suite: refused with the archive's message.
        ar.ThrowArchive(CArchiveException::badClass);
    }
    // A null reference, or bytes left after the project, refuse the document.
    std::unique_ptr<SProjectData> project = kivfile::ReadProject(ar);
    delete m_pProject;
    m_pProject = project.release();
}

void CProjectDoc::DeleteContents()
{
    DeleteBuffers();
    delete m_pProject;
    m_pProject = nullptr;
    m_aPartNames.RemoveAll();
    m_aSpans.RemoveAll();
    m_aSpanColors.RemoveAll();
    m_abSpansLegend.RemoveAll();
}

void CProjectDoc::OnCloseDocument()
{
    DeleteBuffers();
    if (m_pProject && m_pProject->IsDatabase()) {
        for (int i = m_pProject->GetBuildingSize() - 1; i >= 0; --i) {
            SBuildingData* building = (*m_pProject)[i];
            if (!building)
                continue;
            building->CloseActualObjectsData();
            building->CloseStandardObjectsData();
        }
    }
    DeleteContents();
    if (g_pDocument == this)
        g_pDocument = nullptr;
}

void CProjectDoc::SetTitle(const CStringW& title)
{
    if (!m_pProject) {
        m_strTitle = title;
        return;
    }
    if (m_pProject->Name != m_strTitle)
        m_strTitle = m_pProject->Name;
}

void CProjectDoc::UpdateAllViews(LPARAM hint)
{
    if (!m_pHost)
        return;
    m_pHost->UpdateAllViews(hint);
    m_pHost->EndUpdate();
}

void CProjectDoc::ReadFileTime(const CStringW& path)
{
    CFileStatus status;
    if (!CFile::GetStatus(path.GetString(), status))
        return;
    const CTime& t = status.m_mtime;
    COleDateTime time(t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond());
    const bool same = time.GetStatus() == COleDateTime::valid && time.GetYear() == t.GetYear() &&
                      time.GetMonth() == t.GetMonth() && time.GetDay() == t.GetDay() &&
                      time.GetHour() == t.GetHour() && time.GetMinute() == t.GetMinute() &&
                      time.GetSecond() == t.GetSecond();
    if (!same)
        time.SetStatus(COleDateTime::invalid);
    m_timeFile = time;
}

// ---- buildings ---------------------------------------------------------------

SBuildingBuffer* CProjectDoc::GetBufferAt(int index) const
{
    return index >= 0 && index < GetBufferCount() ? m_aBuffers[index] : nullptr;
}

int CProjectDoc::FindIndex(DWORD id) const
{
    if (!m_pProject)
        return -1;
    for (int i = m_pProject->GetBuildingSize() - 1; i >= 0; --i) {
        const SBuildingData* building = (*m_pProject)[i];
        if (building && building->BuildingID == id)
            return i;
    }
    return -1;
}

void CProjectDoc::DeleteBuffers()
{
    // The walk-through reads the buffers: it stops before any goes.
    if (m_pHost && m_aBuffers.GetSize() > 0)
        m_pHost->StopWalkThrough();
    for (int i = 0; i < GetBufferCount(); ++i)
        delete m_aBuffers[i];
    m_aBuffers.RemoveAll();
}

void CProjectDoc::ResetBuffers()
{
    DeleteBuffers();
    const int n = m_pProject ? m_pProject->GetBuildingSize() : 0;
    m_aBuffers.SetSize(n);
    for (int i = 0; i < n; ++i)
        m_aBuffers[i] = nullptr;
}

bool CProjectDoc::ShowBuildingAt(int index)
{
    if (!m_pProject || index < 0 || index >= GetBufferCount() || index >= m_pProject->GetBuildingSize())
        return false;
    if (m_aBuffers[index])
        return false;
    auto* buffer = new SBuildingBuffer;
    m_aBuffers[index] = buffer;
    if (buffer->Bind((*m_pProject)[index], m_nKind)) {
        SetupBuildingBuffer(index);
    } else if (IsObjectsDataEmpty(m_nKind)) {
        if (!SetEstimationKind(m_nKind == kActual ? kStandard : kActual))
            return false;
    }
    UpdatePartNames();
    UpdateSpans();
    RefreshPerspectiveFrames();
    return true;
}

bool CProjectDoc::ShowBuilding(DWORD id)
{
    const int index = FindIndex(id);
    return index >= 0 && ShowBuildingAt(index);
}

bool CProjectDoc::HideBuildingAt(int index)
{
    SBuildingBuffer* buffer = GetBufferAt(index);
    if (!buffer)
        return false;
    if (m_pHost)
        m_pHost->StopWalkThrough();
    delete buffer;
    m_aBuffers[index] = nullptr;
    UpdatePartNames();
    UpdateSpans();
    return true;
}

bool CProjectDoc::HideBuilding(DWORD id) { return HideBuildingAt(FindIndex(id)); }

bool CProjectDoc::IsBuildingShown(DWORD id) const { return FindBuffer(id) != nullptr; }

bool CProjectDoc::IsShownAt(int index) const { return GetBufferAt(index) != nullptr; }

SBuildingBuffer* CProjectDoc::FindBuffer(DWORD id) const { return GetBufferAt(FindIndex(id)); }

SBuildingData* CProjectDoc::GetBuilding(DWORD id) const { return m_pProject ? m_pProject->GetBuilding(id) : nullptr; }

bool CProjectDoc::IsObjectsDataEmpty(int kind) const
{
    if (!m_pProject || (kind != kActual && kind != kStandard))
        return true;
    for (int i = 0; i < GetBufferCount() && i < m_pProject->GetBuildingSize(); ++i) {
        if (!m_aBuffers[i])
            continue;
        const SBuildingData* building = (*m_pProject)[i];
        if (building && (kind == kActual ? building->GetActualObjectsData() : building->GetStandardObjectsData()))
            return false;
    }
    return true;
}

bool CProjectDoc::SetEstimationKind(int kind)
{
    if (kind == m_nKind || IsObjectsDataEmpty(kind))
        return false;
    if (m_pHost)
        m_pHost->StopWalkThrough();
    for (int i = 0; i < GetBufferCount(); ++i) {
        SBuildingBuffer* buffer = m_aBuffers[i];
        if (!buffer)
            continue;
        buffer->Clear();
        buffer->Bind((*m_pProject)[i], kind);
        SetupBuildingBuffer(i);
    }
    m_nKind = kind;
    return true;
}

void CProjectDoc::SetupBuildingBuffer(int index)
{
    SBuildingBuffer* buffer = GetBufferAt(index);
    if (!buffer || !m_pProject || index >= m_pProject->GetBuildingSize())
        return;
    const SBuildingData* building = (*m_pProject)[index];
    const SInputData* input = building ? building->GetInputData() : nullptr;
    const unsigned seed = static_cast<unsigned>(Clock().NowUnixMicroseconds() / 1000000);
    kivview::RandomSource random;
    if (m_random.next) {
        if (m_random.seed)
            m_random.seed(seed);
        random = m_random.next;
    } else {
        KivSrand(seed);
        random = [] { return KivRand(); };
    }
    std::unique_ptr<ISetupProgress> progress = m_pHost ? m_pHost->BeginSetup() : nullptr;
    kivview::SetupBufferGeometry(*buffer, input ? &input->GetMaterials() : nullptr, progress.get(), random);
}

void CProjectDoc::SetupBuildingBufferByID(DWORD id)
{
    if (!m_pProject)
        return;
    for (int i = 0; i < m_pProject->GetBuildingSize(); ++i) {
        const SBuildingData* building = (*m_pProject)[i];
        if (building && building->BuildingID == id)
            SetupBuildingBuffer(i);
    }
}

void CProjectDoc::ClearBufferAt(int index)
{
    if (SBuildingBuffer* buffer = GetBufferAt(index)) {
        if (m_pHost)
            m_pHost->StopWalkThrough();
        buffer->Clear();
    }
}

void CProjectDoc::ClearBuffersByID(DWORD id)
{
    if (!m_pProject)
        return;
    for (int i = 0; i < m_pProject->GetBuildingSize(); ++i) {
        const SBuildingData* building = (*m_pProject)[i];
        if (building && building->BuildingID == id)
            ClearBufferAt(i);
    }
}

void CProjectDoc::UpdatePartNames()
{
    m_aPartNames.RemoveAll();
    if (!m_pProject)
        return;
    std::vector<const SPartsList*> lists;
    int count = 0;
    for (int i = 0; i < GetBufferCount() && i < m_pProject->GetBuildingSize(); ++i) {
        const SBuildingData* building = m_aBuffers[i] ? (*m_pProject)[i] : nullptr;
        const SInputData* input = building ? building->GetInputData() : nullptr;
        if (!input)
            continue;
        const SPartsList& parts = input->GetList().m_Parts;
        lists.push_back(&parts);
        for (int slot = std::min(static_cast<int>(parts.GetSize()), 128) - 1; slot >= 0; --slot)
            if (!parts[slot].IsEmpty()) {
                count = std::max(count, slot + 1);
                break;
            }
    }
    m_aPartNames.SetSize(count);
    for (const SPartsList* parts : lists) {
        for (int slot = 0; slot < count && slot < static_cast<int>(parts->GetSize()); ++slot) {
            const CStringW& name = (*parts)[slot];
            CStringW& entry = m_aPartNames[slot];
            if (name.IsEmpty() || entry.Find(name.GetString()) >= 0)
                continue;
            if (!entry.IsEmpty())
                entry += u", ";
            entry += name;
        }
    }
}

void CProjectDoc::UpdateSpans()
{
    m_aSpans.RemoveAll();
    auto entry = [this](const CStringW& name) -> Span& {
        for (int k = 0; k < static_cast<int>(m_aSpans.GetSize()); ++k)
            if (m_aSpans[k].m_strName == name)
                return m_aSpans[k];
        m_aSpans.Add(Span(name));
        return m_aSpans[m_aSpans.GetSize() - 1];
    };
    for (int i = 0; m_pProject && i < GetBufferCount() && i < m_pProject->GetBuildingSize(); ++i) {
        const SBuildingBuffer* buffer = m_aBuffers[i];
        const SBuildingData* building = (*m_pProject)[i];
        if (!buffer || !buffer->m_apGroups[SBuildingBuffer::kBodies] || !building)
            continue;
        const SObjects& bodies = *buffer->m_apGroups[SBuildingBuffer::kBodies];
        SArray<DWORD> spans;
        for (int k = 0; k < static_cast<int>(bodies.GetSize()); ++k)
            if (const SObject* solid = bodies[k])
                if (spans.Find(solid->m_spanID) == 0x7fffffff)
                    spans.Add(solid->m_spanID);
        const DWORD id = building->BuildingID;
        if (spans.GetSize() <= 1) {
            entry(CStringW()).SetAt(id, spans.GetSize() == 0 ? 0 : spans[0]);
            continue;
        }
        const SInputData* input = building->GetInputData();
        if (!input)
            continue;
        const SSpanList& list = input->GetList().m_Span;
        SArray<DWORD> ids;
        list.GetListIDs(ids);
        for (int k = 0; k < static_cast<int>(ids.GetSize()); ++k) {
            const DWORD span = ids[k];
            if (!list.IsObjectValid(span) || spans.Find(span) == 0x7fffffff)
                continue;
            CStringW name = list.GetName(span);
            if (span == 0 && name.IsEmpty())
                name = kNoSpanName;
            entry(name).SetAt(id, span);
        }
    }
    const int n = static_cast<int>(m_aSpans.GetSize());
    m_aSpanColors.SetSize(n);
    m_abSpansLegend.SetSize(n);
    for (int k = 0; k < n; ++k)
        m_aSpanColors[k] = GetSpanPaletteColor(k);
}

bool CProjectDoc::ReloadProject()
{
    if (!m_pProject)
        return false;
    SArray<DWORD> shown;
    for (int i = 0; i < GetBufferCount() && i < m_pProject->GetBuildingSize(); ++i)
        if (m_aBuffers[i] && (*m_pProject)[i])
            shown.Add((*m_pProject)[i]->BuildingID);
    // A file that does not read leaves the project and its shown buildings
    // as they were.
    CProjectDoc next;
    if (!next.OnOpenDocument(m_strPathName))
        return false;
    TakeProject(next);
    for (int k = 0; k < static_cast<int>(shown.GetSize()); ++k)
        ShowBuilding(shown[k]);
    UpdateAllViews(kHintAttributes);
    return true;
}

void CProjectDoc::RefreshPerspectiveFrames()
{
    if (m_pHost)
        m_pHost->RefreshPerspectiveFrames();
}

// ---- spans ---------------------------------------------------------------------

bool CProjectDoc::FindSpan(int& index, DWORD building, DWORD span) const
{
    for (int k = 0; k < static_cast<int>(m_aSpans.GetSize()); ++k) {
        DWORD value = 0;
        if (m_aSpans[k].Lookup(building, value) && value == span) {
            index = k;
            return true;
        }
    }
    return false;
}

COLORREF CProjectDoc::GetSpanColor(DWORD building, DWORD span) const
{
    int k = 0;
    if (!FindSpan(k, building, span) || k >= static_cast<int>(m_aSpanColors.GetSize()))
        return kNoSpanColor;
    return m_aSpanColors[k];
}

bool CProjectDoc::IsSpanVisible(DWORD building, DWORD span) const
{
    int k = 0;
    return FindSpan(k, building, span) && m_aSpans[k].m_bVisible;
}

COLORREF CProjectDoc::GetSpanPaletteColor(int k)
{
    const int b = ((k / 6) % 2) + 2 * ((k % 6) + 6 * (k / 12));
    const int h = b % 12;
    const int l = b / 12;
    const int steps[3] = {Step(h), Step((b + 8) % 12), Step((b + 4) % 12)};
    int channels[3];
    for (int c = 0; c < 3; ++c) {
        if (l % 2 == 0)
            channels[c] = Clamp(16 * (4 - l / 2) * steps[c], 0, 255);
        else
            channels[c] = (((5 - l / 2) * std::min(64 * steps[c], 255) + 255 * (l / 2 + 2)) / 7) & 0xFF;
    }
    return COLORREF(channels[0]) | COLORREF(channels[1]) << 8 | COLORREF(channels[2]) << 16;
}
