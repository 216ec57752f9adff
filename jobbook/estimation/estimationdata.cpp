#include "jobbook/estimation/estimationdata.h"

#include <algorithm>
#include <vector>

#include "jobbook/estimation/archivetext.h"
#include "material/lists/list.h"
#include "object/solids.h"

IMPLEMENT_SERIAL(SEstimationData, CObject, VERSIONABLE_SCHEMA | 10)

namespace {

// The versions at which the record changed.
enum : int32_t {
    kOldObjectsVersion = 14,  // 14 to 19 carried solids and update tables
    kOldReportsVersion = 20,  // 20 to 25 hold the reports in their older layouts
    kOldFlagsVersion = 21,    // flags of the older assignment
    kTextsVersion = 23,
    kSchedulesVersion = 24,
    kEntityVersion = 26,      // the current report layouts and the count/length report
    kCurrentListsVersion = 27,
};

// The solids of an older record that the building has no part for: read
// and dropped.
struct DroppedSolids {
    SObjects list;
    ~DroppedSolids() {
        for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list.GetData()[i];
    }
};

// The IDs of a schedule copy, sorted; false when one is held twice or is
// not below the list's next ID (the lists hand out each ID once, in order).
template <class IDAt>
bool ListIDs(int n, DWORD next, IDAt idAt, std::vector<DWORD>& ids) {
    ids.clear();
    ids.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const DWORD id = idAt(i);
        if (id >= next) return false;
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// Every record on a listed floor (or none) and a listed span (or none, or
// the extra one that the list's records may carry).
template <class R>
bool OnListed(const SPArray<R>& records, const std::vector<DWORD>& floors, const std::vector<DWORD>& spans,
              DWORD extraSpan = SReportData::kNone) {
    const auto held = [](const std::vector<DWORD>& ids, DWORD id) {
        return id == SReportData::kNone || std::binary_search(ids.begin(), ids.end(), id);
    };
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const SReportData& r = *records[i];
        if (!held(floors, r.GetFloorID())) return false;
        if (r.GetSpanID() != extraSpan && !held(spans, r.GetSpanID())) return false;
    }
    return true;
}

}  // namespace

bool SEstimationData::HoldsListedRecords() const {
    std::vector<DWORD> floors, spans;
    if (!ListIDs(m_Floor.GetSize(), m_Floor.GetNextID(), [&](int i) { return m_Floor.GetID(i); }, floors) ||
        !ListIDs(m_Span.GetSize(), m_Span.GetNextID(), [&](int i) { return m_Span.GetAt(i).m_dwID; }, spans))
        return false;
    if (m_Span.GetSize() > 0 && (m_Span.GetAt(0).m_dwID != 0 || !m_Span.GetAt(0).m_strName.IsEmpty())) return false;
    // Names are single lines of text: a control character in one is the
    // length or ID of what follows it, taken in by a damaged length.
    const auto plain = [](const CStringW& name) {
        for (int i = 0; i < name.GetLength(); ++i)
            if (name[i] < 0x20 || name[i] == 0x7F) return false;
        return true;
    };
    for (int i = 0; i < m_Parts.GetSize(); ++i)
        if (!plain(m_Parts[i])) return false;
    for (int i = 0; i < m_Floor.GetSize(); ++i)
        if (!plain(m_Floor.GetAt(i)->m_strName)) return false;
    for (int i = 0; i < m_Span.GetSize(); ++i)
        if (!plain(m_Span.GetAt(i).m_strName)) return false;
    // The copies are taken together: floors without spans (or spans without
    // floors) are a list read short.
    if (floors.empty() != spans.empty()) return false;
    // A copy without rows (an estimation that took none) leaves its records
    // unchecked: no statement lists them by floor or span.
    if (floors.empty()) return true;
    const SMoldReport& mold = m_MoldReport;
    const SConcreteReport& concrete = m_ConcreteReport;
    const SEarthWorkReport& w = m_EarthWorkReport;
    const SEntityReport& n = m_EntityReport;
    // Openings' formwork records carry span 0 whatever span they lie in.
    return OnListed(mold.m_MoldData, floors, spans) && OnListed(mold.m_OpeningData, floors, spans, 0) &&
           OnListed(mold.m_DrainData, floors, spans) && OnListed(concrete.m_ConcreteData, floors, spans) &&
           OnListed(concrete.m_OpeningData, floors, spans) && OnListed(w.m_Excavation, floors, spans) &&
           OnListed(w.m_BackFill, floors, spans) && OnListed(w.m_HeapFill, floors, spans) &&
           OnListed(w.m_Sheathing, floors, spans) && OnListed(w.m_Rubble, floors, spans) &&
           OnListed(w.m_BrokenStone, floors, spans) && OnListed(w.m_LevelingConcrete, floors, spans) &&
           OnListed(w.m_UnderSlab, floors, spans) && OnListed(w.m_GirderBottom, floors, spans) &&
           OnListed(n.m_FoundationPiece, floors, spans) && OnListed(n.m_FoundationLength, floors, spans) &&
           OnListed(n.m_ColumnPiece, floors, spans) && OnListed(n.m_ColumnLength, floors, spans) &&
           OnListed(n.m_GirderLength, floors, spans) && OnListed(n.m_WallLength, floors, spans) &&
           OnListed(n.m_OthersPiece, floors, spans) && OnListed(n.m_OthersLength, floors, spans) &&
           OnListed(n.m_OpeningPiece, floors, spans) && OnListed(n.m_Handrail, floors, spans) &&
           OnListed(n.m_Step, floors, spans) && OnListed(n.m_Drain, floors, spans) &&
           OnListed(n.m_GirderPCLength, floors, spans);
}

SEstimationData::SEstimationData(SEstimationOwner* owner) : m_pOwner(owner) { PointReportsHere(); }

SEstimationData::SEstimationData(SEstimationOwner* owner, const SEstimationData* source)
    : CObject(),
      SEstimationLists(*source),
      m_strIssuer(source->m_strIssuer),
      m_strPostalCode(source->m_strPostalCode),
      m_strAddress(source->m_strAddress),
      m_strTel(source->m_strTel),
      m_strFax(source->m_strFax),
      m_MoldReport(source->m_MoldReport),
      m_ConcreteReport(source->m_ConcreteReport),
      m_EarthWorkReport(source->m_EarthWorkReport),
      m_EntityReport(source->m_EntityReport),
      m_pOwner(owner),
      m_dwFlags(source->m_dwFlags) {
    PointReportsHere();
}

void SEstimationData::PointReportsHere() {
    SEstimationLists* const lists = this;
    m_MoldReport.SetOwner(lists);
    m_ConcreteReport.SetOwner(lists);
    m_EarthWorkReport.SetOwner(lists);
    m_EntityReport.SetOwner(lists);
}

void SEstimationData::CopyData(const SEstimationData* source) {
    if (source == this) return;
    m_strIssuer = source->m_strIssuer;
    m_strPostalCode = source->m_strPostalCode;
    m_strAddress = source->m_strAddress;
    m_strTel = source->m_strTel;
    m_strFax = source->m_strFax;
    SEstimationLists::operator=(*source);
    m_MoldReport = source->m_MoldReport;
    m_ConcreteReport = source->m_ConcreteReport;
    m_EarthWorkReport = source->m_EarthWorkReport;
    m_EntityReport = source->m_EntityReport;
    m_dwFlags = source->m_dwFlags;
}

void SEstimationData::CopyListData(const SList* list) {
    m_Floor = list->m_Floor;
    m_Parts = list->m_Parts;
    m_Span = list->m_Span;
    m_Concrete = list->m_Concrete;
    m_ConcreteShared = list->m_ConcreteShared;
    m_UnderConcrete = list->m_UnderConcrete;
    m_EntityList = list->m_Entity;
}

void SEstimationData::Initialize() {
    for (CStringW* text : {&m_strIssuer, &m_strPostalCode, &m_strAddress, &m_strTel, &m_strFax}) text->Empty();
    m_Floor = SFloor();
    m_Parts = SPartsList();
    m_Span = SSpanList();
    m_Concrete = SConcreteList();
    m_ConcreteShared = SConcreteSharedList();
    m_UnderConcrete = SUnderConcreteList();
    m_EntityList.Initialize();
    m_MoldReport.Initialize();
    m_ConcreteReport.Initialize();
    m_EarthWorkReport.Initialize();
    m_EntityReport.Initialize();
    m_dwFlags = 0;
}

DWORD SEstimationData::FlagsByRecords(DWORD moldFlags) const {
    DWORD flags = 0;
    if (m_ConcreteReport.m_ConcreteData.GetSize() > 0) flags |= kConcreteReport;
    if (m_MoldReport.m_MoldData.GetSize() > 0) flags |= moldFlags;
    return flags;
}

void SEstimationData::Serialize(CArchive& ar) {
    CStringW* const texts[] = {&m_strIssuer, &m_strPostalCode, &m_strAddress, &m_strTel, &m_strFax};
    if (ar.IsStoring()) {
        ar << int32_t(kVersion);
        for (CStringW* text : texts) estimation::StoreText(ar, *text);
        m_Floor.Serialize(ar);
        m_Parts.Serialize(ar, 1);
        m_Span.Serialize(ar);
        m_Concrete.Serialize(ar);
        m_ConcreteShared.Serialize(ar, 1);
        m_UnderConcrete.Serialize(ar);
        m_EntityList.Serialize(ar);
        ar << m_dwFlags;
        if (IsMoldReportEnabled()) m_MoldReport.Serialize(ar, kVersion);
        if (IsConcreteReportEnabled()) m_ConcreteReport.Serialize(ar, kVersion);
        if (IsEarthWorkReportEnabled()) m_EarthWorkReport.Serialize(ar, kVersion);
        if (IsEntityReportEnabled()) m_EntityReport.Serialize(ar, kVersion);
        return;
    }

    int32_t version = 0;
    ar >> version;
    if (version >= kTextsVersion)
        for (CStringW* text : texts) estimation::LoadText(ar, *text);
    if (version >= kSchedulesVersion) {
        const bool current = version >= kCurrentListsVersion;
        m_Floor.Serialize(ar);
        m_Parts.Serialize(ar, current ? version : 0);
        m_Span.Serialize(ar);
        m_Concrete.Serialize(ar);
        m_ConcreteShared.Serialize(ar, current ? 1 : 0);
        m_UnderConcrete.Serialize(ar);
    }
    if (version >= kEntityVersion) {
        m_EntityList.Serialize(ar);
        ar >> m_dwFlags;
        if (IsMoldReportEnabled()) m_MoldReport.Serialize(ar, version);
        if (IsConcreteReportEnabled()) m_ConcreteReport.Serialize(ar, version);
        if (IsEarthWorkReportEnabled()) m_EarthWorkReport.Serialize(ar, version);
        if (IsEntityReportEnabled()) m_EntityReport.Serialize(ar, version);
        // What the writers always keep, kept: else a damaged ID or count
        // would leave records (or whole floors and spans) off the
        // statements without a word.
        if (!HoldsListedRecords()) AfxThrowArchiveException(CArchiveException::badIndex);
    } else if (version == kEntityVersion - 1) {
        // No count/length report yet, whatever flag 16 says.
        ar >> m_dwFlags;
        if (IsMoldReportEnabled()) m_MoldReport.SerializeOld(ar);
        if (IsConcreteReportEnabled()) m_ConcreteReport.SerializeOld(ar);
        if (IsEarthWorkReportEnabled()) m_EarthWorkReport.SerializeOld(ar);
    } else if (version >= kOldReportsVersion) {
        m_MoldReport.SerializeOld(ar);
        m_ConcreteReport.SerializeOld(ar);
        m_EarthWorkReport.SerializeOld(ar);
        ar >> m_dwFlags;
        if (version == kOldReportsVersion) {
            m_dwFlags = FlagsByRecords(kMoldReport);
        } else if (version == kOldFlagsVersion) {
            // Formwork 1, concrete 2, earthwork 4 before; the formwork of
            // such files still carries the standard-basis deductions.
            const DWORD old = m_dwFlags;
            m_dwFlags = ((old & ~DWORD(1)) << 1) | (old & 1);
            if (old & 1) m_dwFlags |= kStandardMoldReport;
        }
    } else if (version >= kOldObjectsVersion) {
        LoadOldObjects(ar, version);
        m_MoldReport.SerializeOld(ar);
        m_ConcreteReport.SerializeOld(ar);
        m_dwFlags = FlagsByRecords(kMoldReport | kStandardMoldReport);
        if (!m_pOwner || !m_pOwner->SerializeErrorLogs(ar)) AfxThrowArchiveException(CArchiveException::genericException);
    }
}

// What records of versions 14 to 19 carried for the building's actual
// generated-objects part: dates (dropped), solid groups and update tables.
void SEstimationData::LoadOldObjects(CArchive& ar, int version) {
    auto readGroup = [&](int group) {
        if (SObjects* target = m_pOwner ? m_pOwner->GetActualObjects(group) : nullptr) {
            target->SerializeOld(ar);
        } else {
            DroppedSolids dropped;
            dropped.list.SerializeOld(ar);
        }
    };
    if (version <= 17) {
        COleDateTime date;
        for (int i = 0; i < 3; ++i) ar >> date;
    } else {
        for (int table = 0; table < 3; ++table)
            if (!m_pOwner || !m_pOwner->SerializeOldUpdate(ar, table))
                AfxThrowArchiveException(CArchiveException::genericException);
    }
    switch (version) {
        case 14:
            for (int group = 0; group < 3; ++group) readGroup(group);
            break;
        case 16: {
            int32_t present = 0;
            ar >> present;
            if (present != 0)
                for (int group = 0; group < 3; ++group) readGroup(group);
            break;
        }
        case 17:
        case 18:
            readGroup(0);
            break;
        case 19:
            readGroup(0);
            readGroup(1);
            break;
        default:
            break;
    }
}
