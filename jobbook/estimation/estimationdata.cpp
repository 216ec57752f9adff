#include "jobbook/estimation/estimationdata.h"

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
