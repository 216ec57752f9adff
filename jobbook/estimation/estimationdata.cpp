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

// Whether a record lands on a listed floor (or none) and a listed span (or
// none, or the extra one that the list's records may carry).
bool OnListed(const SReportData& r, const std::vector<DWORD>& floors, const std::vector<DWORD>& spans,
              DWORD extraSpan) {
    const auto held = [](const std::vector<DWORD>& ids, DWORD id) {
        return id == SReportData::kNone || std::binary_search(ids.begin(), ids.end(), id);
    };
    return held(floors, r.GetFloorID()) && (r.GetSpanID() == extraSpan || held(spans, r.GetSpanID()));
}

// Every record list of the statements with the extra span its records may
// carry (openings' formwork records carry span 0 whatever span they lie in).
template <class E, class F>
void EachRecordList(E& e, F&& f) {
    constexpr DWORD none = SReportData::kNone;
    auto& mold = e.m_MoldReport;
    auto& concrete = e.m_ConcreteReport;
    auto& w = e.m_EarthWorkReport;
    auto& n = e.m_EntityReport;
    f(mold.m_MoldData, none), f(mold.m_OpeningData, 0), f(mold.m_DrainData, none);
    f(concrete.m_ConcreteData, none), f(concrete.m_OpeningData, none);
    f(w.m_Excavation, none), f(w.m_BackFill, none), f(w.m_HeapFill, none), f(w.m_Sheathing, none);
    f(w.m_Rubble, none), f(w.m_BrokenStone, none), f(w.m_LevelingConcrete, none), f(w.m_UnderSlab, none);
    f(w.m_GirderBottom, none);
    f(n.m_FoundationPiece, none), f(n.m_FoundationLength, none), f(n.m_ColumnPiece, none);
    f(n.m_ColumnLength, none), f(n.m_GirderLength, none), f(n.m_WallLength, none), f(n.m_OthersPiece, none);
    f(n.m_OthersLength, none), f(n.m_OpeningPiece, none), f(n.m_Handrail, none), f(n.m_Step, none);
    f(n.m_Drain, none), f(n.m_GirderPCLength, none);
}

}  // namespace

bool SEstimationData::ListedIDs(std::vector<DWORD>& floors, std::vector<DWORD>& spans) const {
    if (!ListIDs(m_Floor.GetSize(), m_Floor.GetNextID(), [&](int i) { return m_Floor.GetID(i); }, floors) ||
        !ListIDs(m_Span.GetSize(), m_Span.GetNextID(), [&](int i) { return m_Span.GetAt(i).m_dwID; }, spans))
        return false;
    // Row 0 is the no-span row (it may carry a name).
    return m_Span.GetSize() == 0 || m_Span.GetAt(0).m_dwID == 0;
}

bool SEstimationData::HoldsListedRecords() const {
    // Names may hold any character their setters accept; what the writers
    // always keep are the lists' IDs and, while the floor list has rows,
    // records on listed floors and spans (the store leaves out the others).
    std::vector<DWORD> floors, spans;
    if (!ListedIDs(floors, spans)) return false;
    if (floors.empty()) return true;  // an estimation that took no rows: no statement lists them
    bool listed = true;
    EachRecordList(*this, [&](const auto& records, DWORD extra) {
        for (INT_PTR i = 0; listed && i < records.GetSize(); ++i) listed = OnListed(*records[i], floors, spans, extra);
    });
    return listed;
}

int SEstimationData::LeaveOutUnlistedRecords() {
    std::vector<DWORD> floors, spans;
    if (!ListedIDs(floors, spans) || floors.empty()) return 0;
    int left = 0;
    EachRecordList(*this, [&](auto& records, DWORD extra) {
        for (INT_PTR i = records.GetSize() - 1; i >= 0; --i) {
            if (OnListed(*records[i], floors, spans, extra)) continue;
            delete records[i];
            records.RemoveAt(i);
            ++left;
        }
    });
    return left;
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
        // Records on a floor or span the lists no longer hold can appear in
        // no statement: they are left out (and counted for the caller), so
        // that what is stored opens again.
        m_nLeftOut = LeaveOutUnlistedRecords();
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
    // Whatever the version (older reports carried list copies of their
    // own), the lists' IDs as every writer keeps them: else what is read
    // could be stored but not read again.
    std::vector<DWORD> floors, spans;
    if (!ListedIDs(floors, spans)) AfxThrowArchiveException(CArchiveException::badIndex);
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
