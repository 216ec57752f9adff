#include "jobbook/estimation/estimationdata.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "jobbook/estimation/archivetext.h"
#include "jobbook/estimation/recordlists.h"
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

// The IDs a record may name: those its lists handed out, below their next
// IDs, whether or not a row still holds them (a floor or span removed after
// the estimation: the earthwork statement still counts its records).
struct HandedOut {
    DWORD floorNext;
    DWORD spanNext;
    bool Names(const SReportData& r, DWORD extraSpan) const {
        const auto below = [](DWORD id, DWORD next) { return id == SReportData::kNone || id < next; };
        return below(r.GetFloorID(), floorNext) && (r.GetSpanID() == extraSpan || below(r.GetSpanID(), spanNext));
    }
};

}  // namespace

bool SEstimationData::ListedIDs(std::vector<DWORD>& floors, std::vector<DWORD>& spans) const {
    if (!ListIDs(m_Floor.GetSize(), m_Floor.GetNextID(), [&](int i) { return m_Floor.GetID(i); }, floors) ||
        !ListIDs(m_Span.GetSize(), m_Span.GetNextID(), [&](int i) { return m_Span.GetAt(i).m_dwID; }, spans))
        return false;
    // Row 0 is the no-span row (it may carry a name), which is never
    // removed: a span list without rows is one never filled (next ID 0).
    return m_Span.GetSize() == 0 ? m_Span.GetNextID() == 0 : m_Span.GetAt(0).m_dwID == 0;
}

bool SEstimationData::HandedOutBounds(DWORD& floorNext, DWORD& spanNext) const {
    std::vector<DWORD> floors, spans;
    if (!ListedIDs(floors, spans)) return false;
    // An estimation whose floor copy has no rows took no lists (records of
    // older files, or made before a copy): its records are bounded by none.
    constexpr DWORD kAny = 0xffffffffu;
    const bool copied = m_Floor.GetSize() > 0;
    floorNext = copied ? m_Floor.GetNextID() : kAny;
    spanNext = copied ? m_Span.GetNextID() : kAny;
    return true;
}

bool SEstimationData::HoldsListedRecords() const {
    // Names may hold any character their setters accept, and records may
    // name floors and spans removed since; what the writers always keep are
    // the lists' IDs and records naming only IDs the lists handed out.
    HandedOut bounds{};
    if (!HandedOutBounds(bounds.floorNext, bounds.spanNext)) return false;
    bool named = true;
    estimation::EachRecordList(*this, [&](const auto& records, DWORD extra) {
        for (INT_PTR i = 0; named && i < records.GetSize(); ++i) named = bounds.Names(*records[i], extra);
    });
    return named;
}

namespace {
// Records taken out of their lists for the time of a store and put back in
// their places afterwards, also when the store fails.
class SetAside {
public:
    SetAside() = default;
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;
    ~SetAside() {
        for (auto it = m_Restore.rbegin(); it != m_Restore.rend(); ++it) (*it)();
    }
    // Leaves in the list only the records keep accepts; the number taken out.
    template <class R, class Keep>
    int Filter(SPArray<R>& records, Keep keep) {
        std::vector<R*> all;
        int out = 0;
        for (INT_PTR i = 0; i < records.GetSize(); ++i) out += !keep(*records[i]);
        if (out == 0) return 0;
        all.reserve(static_cast<size_t>(records.GetSize()));
        for (INT_PTR i = 0; i < records.GetSize(); ++i) all.push_back(records[i]);
        m_Restore.push_back([&records, all] {
            records.RemoveAll();
            for (R* r : all) records.Add(r);
        });
        records.RemoveAll();
        for (R* r : all)
            if (keep(*r)) records.Add(r);
        return out;
    }

private:
    std::vector<std::function<void()>> m_Restore;
};
}  // namespace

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
        // A record naming an ID its lists never handed out could not be read
        // again: it is left out of the bytes only (and counted for the
        // caller); the records in memory stay as they are.
        m_nLeftOut = 0;
        SetAside aside;
        HandedOut bounds{};
        if (HandedOutBounds(bounds.floorNext, bounds.spanNext))
            estimation::EachRecordList(*this, [&](auto& records, DWORD extra) {
                m_nLeftOut += aside.Filter(records, [&](const SReportData& r) { return bounds.Names(r, extra); });
            });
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
