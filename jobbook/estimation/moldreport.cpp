#include "jobbook/estimation/moldreport.h"

#include "jobbook/estimation/archivetext.h"
#include "jobbook/estimation/estimationlists.h"
#include "jobbook/estimation/reportlist.h"
#include "jobbook/estimation/reportquery.h"

IMPLEMENT_DYNAMIC(SMoldReport, CObject)

using estimation::Labels;
using estimation::ObjectIDs;

namespace {
constexpr DWORD kOldLayoutVersion = 13;
}  // namespace

SMoldReport::SMoldReport(SEstimationLists* owner) : m_pOwner(owner) { m_ExtractData.SetupDefault(); }

SMoldReport::SMoldReport(const SMoldReport& o)
    : CObject(), m_SpecialMention1(o.m_SpecialMention1), m_SpecialMention2(o.m_SpecialMention2) {
    m_ExtractData = o.m_ExtractData;
    CopyRecords(o);
}

SMoldReport& SMoldReport::operator=(const SMoldReport& o) {
    if (this == &o) return *this;
    InitializeReport();
    m_SpecialMention1 = o.m_SpecialMention1;
    m_SpecialMention2 = o.m_SpecialMention2;
    m_ExtractData = o.m_ExtractData;
    CopyRecords(o);
    return *this;
}

SMoldReport::~SMoldReport() { InitializeReport(); }

void SMoldReport::CopyRecords(const SMoldReport& o) {
    estimation::CopyRecords(m_MoldData, o.m_MoldData);
    estimation::CopyRecords(m_OpeningData, o.m_OpeningData);
    estimation::CopyRecords(m_DrainData, o.m_DrainData);
}

void SMoldReport::Initialize() {
    InitializeReport();
    InitializeExtractData();
    InitializeSpecialMention();
}

void SMoldReport::InitializeReport() {
    estimation::DeleteRecords(m_MoldData);
    estimation::DeleteRecords(m_OpeningData);
    estimation::DeleteRecords(m_DrainData);
}

void SMoldReport::InitializeSpecialMention() {
    m_SpecialMention1.RemoveAll();
    m_SpecialMention2.RemoveAll();
}

// ---- records -----------------------------------------------------------------

SPArray<SReportData> SMoldReport::operator[](DWORD materialID) const {
    SPArray<SReportData> records;
    estimation::AppendOf(records, m_MoldData, materialID);
    estimation::AppendOf(records, m_OpeningData, materialID);
    estimation::AppendOf(records, m_DrainData, materialID);
    return records;
}

using estimation::kAnyParts;
using estimation::OfElement;
using estimation::OfElementIn;
using estimation::Selected;

SArray<int> SMoldReport::Find(const SArray<DWORD>& spans, DWORD materialID) const {
    return Labels(m_MoldData, OfElementIn(spans, materialID));
}
SArray<int> SMoldReport::Find(DWORD materialID) const { return Labels(m_MoldData, OfElement(materialID)); }
SArray<int> SMoldReport::FindOpening(const SArray<DWORD>& spans, DWORD materialID) const {
    return Labels(m_OpeningData, OfElementIn(spans, materialID));
}
SArray<int> SMoldReport::FindOpening(DWORD materialID) const { return Labels(m_OpeningData, OfElement(materialID)); }
SArray<int> SMoldReport::FindDrain(const SArray<DWORD>& spans, DWORD materialID) const {
    return Labels(m_DrainData, OfElementIn(spans, materialID));
}
SArray<int> SMoldReport::FindDrain(DWORD materialID) const { return Labels(m_DrainData, OfElement(materialID)); }

SArray<int> SMoldReport::GetLabels(const SArray<DWORD>& spans, DWORD floorID, int parts) const {
    return Labels(m_MoldData, Selected(spans, floorID, parts));
}
SArray<int> SMoldReport::GetLabels(DWORD spanID, DWORD floorID, int parts) const {
    return Labels(m_MoldData, Selected(spanID, floorID, parts));
}
SArray<DWORD> SMoldReport::GetObjectIDs(const SArray<DWORD>& spans, DWORD floorID, int parts) const {
    return ObjectIDs(m_MoldData, Selected(spans, floorID, parts));
}
SArray<DWORD> SMoldReport::GetObjectIDs(DWORD spanID, DWORD floorID, int parts) const {
    return ObjectIDs(m_MoldData, Selected(spanID, floorID, parts));
}
SArray<int> SMoldReport::GetOpeningLabels(const SArray<DWORD>& spans, DWORD floorID) const {
    return Labels(m_OpeningData, Selected(spans, floorID, kAnyParts));
}
SArray<int> SMoldReport::GetOpeningLabels(DWORD spanID, DWORD floorID) const {
    return Labels(m_OpeningData, Selected(spanID, floorID, kAnyParts));
}
SArray<DWORD> SMoldReport::GetOpeningIDs(const SArray<DWORD>& spans, DWORD floorID) const {
    return ObjectIDs(m_OpeningData, Selected(spans, floorID, kAnyParts));
}
SArray<DWORD> SMoldReport::GetOpeningIDs(DWORD spanID, DWORD floorID) const {
    return ObjectIDs(m_OpeningData, Selected(spanID, floorID, kAnyParts));
}
SArray<int> SMoldReport::GetDrainLabels(const SArray<DWORD>& spans, DWORD floorID) const {
    return Labels(m_DrainData, Selected(spans, floorID, kAnyParts));
}
SArray<int> SMoldReport::GetDrainLabels(DWORD spanID, DWORD floorID) const {
    return Labels(m_DrainData, Selected(spanID, floorID, kAnyParts));
}
SArray<DWORD> SMoldReport::GetDrainIDs(const SArray<DWORD>& spans, DWORD floorID) const {
    return ObjectIDs(m_DrainData, Selected(spans, floorID, kAnyParts));
}
SArray<DWORD> SMoldReport::GetDrainIDs(DWORD spanID, DWORD floorID) const {
    return ObjectIDs(m_DrainData, Selected(spanID, floorID, kAnyParts));
}

// ---- quantities ------------------------------------------------------------------

double SMoldReport::GetDrainLength() const {
    double length = 0.0;
    for (INT_PTR i = 0; i < m_DrainData.GetSize(); ++i) length += m_DrainData[i]->GetLength();
    return length;
}

double SMoldReport::GetSpace(bool withDeducted, DWORD spanID, DWORD floorID, int parts) const {
    constexpr int kAny = 0x7fffffff;
    double space = 0.0;
    const auto match = Selected(spanID, floorID, parts);
    for (INT_PTR i = 0; i < m_MoldData.GetSize(); ++i)
        if (match(*m_MoldData[i])) space += m_MoldData[i]->GetSpace(withDeducted, kAny, kAny, kAny);
    return space;
}

bool SMoldReport::GetSpaces(double* out, int n, const SMoldData* record, bool deductedOnly) const {
    const int parts = record->GetParts();
    // The lookup table covers parts 0-127; a record without parts takes no column.
    if (parts < 0 || parts >= ExtractData::kParts) return true;
    const int items = static_cast<int>(m_ExtractData.GetSize());
    for (int e = 0; e < record->GetDataSize(); ++e) {
        const kivMoldData& entry = record->GetData(e);
        if (entry.GetCast() >= ExtractData::kCasts || entry.GetForm() >= ExtractData::kForms ||
            entry.GetType() >= ExtractData::kFaces)
            continue;
        const double area = deductedOnly ? entry.GetSpace(true) - entry.GetSpace(false) : entry.GetSpace(false);
        const SArray<int> columns = m_ExtractData.GetIndex(parts, entry.GetCast(), entry.GetForm(), entry.GetType());
        for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
            const int k = columns[i];
            if (k < 0 || k >= items) continue;  // settings edited since the table was built
            const ExtractItem& item = m_ExtractData[k];
            if ((item.IsBracket() || !item.IsExcluded()) && k < n) out[k] += area;
            if (!item.IsBracket() && !item.IsExcluded() && n >= 1) out[0] += area;
        }
    }
    return true;
}

namespace {
template <class Pred>
bool AddSpaces(const SMoldReport& report, double* out, int n, bool deductedOnly, Pred match) {
    bool selected = false;
    for (INT_PTR i = 0; i < report.m_MoldData.GetSize(); ++i) {
        const SMoldData* r = report.m_MoldData[i];
        if (!match(*r)) continue;
        report.GetSpaces(out, n, r, deductedOnly);
        selected = true;
    }
    return selected;
}
}  // namespace

bool SMoldReport::GetSpaces(double* out, int n, DWORD materialID, bool deductedOnly) const {
    return AddSpaces(*this, out, n, deductedOnly, OfElement(materialID));
}

bool SMoldReport::GetSpaces(double* out, int n, DWORD materialID, DWORD spanID, bool deductedOnly) const {
    return AddSpaces(*this, out, n, deductedOnly, [materialID, spanID](const SReportData& r) {
        return r.GetMaterialID() == materialID && r.GetSpanID() == spanID;
    });
}

bool SMoldReport::GetSpaces(double* out, int n, DWORD materialID, DWORD spanID, SArray<int> labels,
                            bool deductedOnly) const {
    bool selected = false;
    for (INT_PTR i = 0; i < labels.GetSize(); ++i) {
        const int label = labels[i];
        if (label < 0 || label >= m_MoldData.GetSize()) continue;
        const SMoldData* r = m_MoldData[label];
        if (r->GetMaterialID() != materialID || r->GetSpanID() != spanID) continue;
        GetSpaces(out, n, r, deductedOnly);
        selected = true;
    }
    return selected;
}

bool SMoldReport::GetSpaces(double* out, int n, DWORD materialID, const SArray<DWORD>& spans,
                            bool deductedOnly) const {
    return AddSpaces(*this, out, n, deductedOnly, OfElementIn(spans, materialID));
}

// ---- storage -----------------------------------------------------------------------

void SMoldReport::Serialize(CArchive& ar, int version) {
    if (ar.IsLoading()) InitializeReport();
    if (ar.IsLoading()) {
        SMoldData::Loader loader;
        estimation::LoadRecords(
            ar, m_MoldData, [&](INT_PTR left) { return loader.NewRecord(left); },
            [&](SMoldData& r) { r.Serialize(ar, version, loader); });
    } else {
        estimation::SerializeRecords(ar, m_MoldData, version);
    }
    estimation::SerializeRecords(ar, m_OpeningData, version);
    estimation::SerializeRecords(ar, m_DrainData, version);
    m_ExtractData.Serialize(ar, version);
    m_SpecialMention1.Serialize(ar, SSpecialMention::kVersion0);
    m_SpecialMention2.Serialize(ar, SSpecialMention::kVersion0);
}

void SMoldReport::SerializeOld(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kOldLayoutVersion;
        m_ExtractData.SerializeOld(ar);
        estimation::SerializeOldRecords(ar, m_MoldData);
        estimation::SerializeOldRecords(ar, m_OpeningData);
        estimation::SerializeOldRecords(ar, m_DrainData);
        ar << DWORD(0);  // no note texts: the notes are not kept in this layout
        return;
    }
    InitializeReport();
    DWORD version = 0;
    ar >> version;
    SFloor floors;
    SSpanList spans;
    SPartsList parts;
    auto readLists = [&] {
        floors.Serialize(ar);
        spans.Serialize(ar);
        parts.Serialize(ar, 0);
    };
    auto readRecords = [&] {
        estimation::SerializeOldRecords(ar, m_MoldData);
        estimation::SerializeOldRecords(ar, m_OpeningData);
        estimation::SerializeOldRecords(ar, m_DrainData);
    };
    if (version < 11) {
        readRecords();
        readLists();
    } else {
        if (version < 13) readLists();
        if (version == 11)
            m_ExtractData.SetupDefault();
        else
            m_ExtractData.SerializeOld(ar);
        readRecords();
        estimation::LoadOldNoteTexts(ar, m_SpecialMention1, &m_SpecialMention2);
    }
    if (version < 13 && m_MoldData.GetSize() > 0 && m_pOwner) {
        m_pOwner->m_Floor = floors;
        m_pOwner->m_Span = spans;
        m_pOwner->m_Parts = parts;
    }
}
