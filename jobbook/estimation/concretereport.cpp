#include "jobbook/estimation/concretereport.h"


#include "jobbook/estimation/estimationlists.h"
#include "jobbook/estimation/reportlist.h"
#include "jobbook/estimation/reportquery.h"
#include "material/opening/opening.h"
#include "object/solid.h"

IMPLEMENT_DYNAMIC(SConcreteData, SReportData)
IMPLEMENT_DYNAMIC(SOpeningConcreteData, SReportData)
IMPLEMENT_DYNAMIC(SConcreteReport, CObject)

using estimation::OfElement;
using estimation::OfElementIn;
using estimation::kAnyID;
using estimation::Labels;
using estimation::ObjectIDs;

namespace {

constexpr int32_t kOldRecordVersion = 10;
constexpr int32_t kOldLayoutVersion = 13;

// A record's own fields in the older layout: a version, then the volume.
void SerializeOldVolume(CArchive& ar, double& volume) {
    if (ar.IsStoring()) {
        ar << kOldRecordVersion << volume;
    } else {
        int32_t unused = 0;
        ar >> unused >> volume;
    }
}

void SerializeVolume(CArchive& ar, double& volume) {
    if (ar.IsStoring())
        ar << volume;
    else
        ar >> volume;
}

}  // namespace

// ---- records ---------------------------------------------------------------------

SConcreteData::SConcreteData(const SMaterial* element, const SObject* solid)
    : SReportData(element, solid), m_dVolume(solid->GetVolume()) {}

void SConcreteData::Serialize(CArchive& ar, int version) {
    SReportData::Serialize(ar, version);
    SerializeVolume(ar, m_dVolume);
}

void SConcreteData::SerializeOld(CArchive& ar) {
    SReportData::SerializeOld(ar);
    SerializeOldVolume(ar, m_dVolume);
}

SOpeningConcreteData::SOpeningConcreteData(const SMaterial* opening, DWORD spanID)
    : SReportData(opening, spanID), m_dOpeningVolume(static_cast<const SOpening*>(opening)->GetOpeningVolume()) {}

void SOpeningConcreteData::Serialize(CArchive& ar, int version) {
    SReportData::Serialize(ar, version);
    SerializeVolume(ar, m_dOpeningVolume);
}

void SOpeningConcreteData::SerializeOld(CArchive& ar) {
    SReportData::SerializeOld(ar);
    SerializeOldVolume(ar, m_dOpeningVolume);
}

// ---- report ------------------------------------------------------------------------

SConcreteReport::SConcreteReport(SEstimationLists* owner) : m_pOwner(owner) {}

SConcreteReport::SConcreteReport(const SConcreteReport& o)
    : CObject(), m_SpecialMention1(o.m_SpecialMention1), m_SpecialMention2(o.m_SpecialMention2) {
    estimation::CopyRecords(m_ConcreteData, o.m_ConcreteData);
    estimation::CopyRecords(m_OpeningData, o.m_OpeningData);
}

SConcreteReport& SConcreteReport::operator=(const SConcreteReport& o) {
    if (this == &o) return *this;
    estimation::CopyRecords(m_ConcreteData, o.m_ConcreteData);
    estimation::CopyRecords(m_OpeningData, o.m_OpeningData);
    m_SpecialMention1 = o.m_SpecialMention1;
    m_SpecialMention2 = o.m_SpecialMention2;
    return *this;
}

SConcreteReport::~SConcreteReport() { InitializeReport(); }

void SConcreteReport::Initialize() {
    InitializeReport();
    InitializeSpecialMention();
}

void SConcreteReport::InitializeReport() {
    estimation::DeleteRecords(m_ConcreteData);
    estimation::DeleteRecords(m_OpeningData);
}

void SConcreteReport::InitializeSpecialMention() {
    m_SpecialMention1.RemoveAll();
    m_SpecialMention2.RemoveAll();
}

DWORD SConcreteReport::GetConcreteID(const SReportData& r) const {
    if (!m_pOwner) return kAnyID;
    return m_pOwner->m_ConcreteShared.GetConcreteID(r.GetFloorID(), r.GetParts());
}

SPArray<SReportData> SConcreteReport::operator[](DWORD materialID) const {
    SPArray<SReportData> records;
    estimation::AppendOf(records, m_ConcreteData, materialID);
    estimation::AppendOf(records, m_OpeningData, materialID);
    return records;
}

namespace {

// The filter of the queries: span (a list or one ID), floor, parts and the
// concrete kind, which is looked up only when a kind is asked for.
template <class Span>
auto Selected(const SConcreteReport& report, const Span& span, DWORD floorID, int parts, DWORD concreteID) {
    return [&report, base = estimation::Selected(span, floorID, parts), concreteID](const SReportData& r) {
        return base(r) && (concreteID == kAnyID || report.GetConcreteID(r) == concreteID);
    };
}

}  // namespace

SArray<int> SConcreteReport::Find(const SArray<DWORD>& spans, DWORD materialID) const {
    return Labels(m_ConcreteData, OfElementIn(spans, materialID));
}
SArray<int> SConcreteReport::Find(DWORD materialID) const { return Labels(m_ConcreteData, OfElement(materialID)); }
SArray<int> SConcreteReport::FindOpening(const SArray<DWORD>& spans, DWORD materialID) const {
    return Labels(m_OpeningData, OfElementIn(spans, materialID));
}
SArray<int> SConcreteReport::FindOpening(DWORD materialID) const {
    return Labels(m_OpeningData, OfElement(materialID));
}

SArray<int> SConcreteReport::GetLabels(const SArray<DWORD>& spans, DWORD floorID, int parts, DWORD concreteID) const {
    return Labels(m_ConcreteData, Selected(*this, spans, floorID, parts, concreteID));
}
SArray<int> SConcreteReport::GetLabels(DWORD spanID, DWORD floorID, int parts, DWORD concreteID) const {
    return Labels(m_ConcreteData, Selected(*this, spanID, floorID, parts, concreteID));
}
SArray<DWORD> SConcreteReport::GetObjectIDs(const SArray<DWORD>& spans, DWORD floorID, int parts,
                                            DWORD concreteID) const {
    return ObjectIDs(m_ConcreteData, Selected(*this, spans, floorID, parts, concreteID));
}
SArray<DWORD> SConcreteReport::GetObjectIDs(DWORD spanID, DWORD floorID, int parts, DWORD concreteID) const {
    return ObjectIDs(m_ConcreteData, Selected(*this, spanID, floorID, parts, concreteID));
}
SArray<int> SConcreteReport::GetOpeningLabels(const SArray<DWORD>& spans, DWORD floorID, DWORD concreteID) const {
    return Labels(m_OpeningData, Selected(*this, spans, floorID, estimation::kAnyParts, concreteID));
}
SArray<int> SConcreteReport::GetOpeningLabels(DWORD spanID, DWORD floorID, DWORD concreteID) const {
    return Labels(m_OpeningData, Selected(*this, spanID, floorID, estimation::kAnyParts, concreteID));
}
SArray<DWORD> SConcreteReport::GetOpeningIDs(const SArray<DWORD>& spans, DWORD floorID, DWORD concreteID) const {
    return ObjectIDs(m_OpeningData, Selected(*this, spans, floorID, estimation::kAnyParts, concreteID));
}
SArray<DWORD> SConcreteReport::GetOpeningIDs(DWORD spanID, DWORD floorID, DWORD concreteID) const {
    return ObjectIDs(m_OpeningData, Selected(*this, spanID, floorID, estimation::kAnyParts, concreteID));
}

double SConcreteReport::GetVolume(DWORD spanID, DWORD floorID, int parts, DWORD concreteID) const {
    double volume = 0.0;
    const auto match = Selected(*this, spanID, floorID, parts, concreteID);
    for (INT_PTR i = 0; i < m_ConcreteData.GetSize(); ++i)
        if (match(*m_ConcreteData[i])) volume += m_ConcreteData[i]->GetVolume();
    return volume;
}

// ---- storage --------------------------------------------------------------------------

void SConcreteReport::Serialize(CArchive& ar, int version) {
    if (ar.IsLoading()) InitializeReport();
    estimation::SerializeRecords(ar, m_ConcreteData, version);
    estimation::SerializeRecords(ar, m_OpeningData, version);
    m_SpecialMention1.Serialize(ar, SSpecialMention::kVersion0);
    m_SpecialMention2.Serialize(ar, SSpecialMention::kVersion0);
}

void SConcreteReport::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kOldLayoutVersion;
        estimation::SerializeOldRecords(ar, m_ConcreteData);
        estimation::SerializeOldRecords(ar, m_OpeningData);
        ar << int32_t(0);  // no note texts: the notes are not kept in this layout
        return;
    }
    InitializeReport();
    int32_t version = 0;
    ar >> version;
    SFloor floors;
    SSpanList spans;
    SPartsList parts;
    SConcreteList concretes;
    SConcreteSharedList shared;
    if (version < 13) {
        floors.Serialize(ar);
        spans.Serialize(ar);
        parts.Serialize(ar, 0);
        concretes.Serialize(ar);
        if (version >= 12) shared.Serialize(ar, 0);
    }
    estimation::SerializeOldRecords(ar, m_ConcreteData);
    estimation::SerializeOldRecords(ar, m_OpeningData);
    if (version >= 11) estimation::LoadOldNoteTexts(ar, m_SpecialMention1, &m_SpecialMention2);
    if (version < 13 && m_ConcreteData.GetSize() > 0 && m_pOwner) {
        m_pOwner->m_Floor = floors;
        m_pOwner->m_Span = spans;
        m_pOwner->m_Parts = parts;
        m_pOwner->m_Concrete = concretes;
        if (version >= 12) m_pOwner->m_ConcreteShared = shared;
    }
}
