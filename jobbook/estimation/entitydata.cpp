#include "jobbook/estimation/entitydata.h"

#include "material/element/material.h"
#include "object/face.h"

IMPLEMENT_DYNAMIC(SEntityListPieceData, SReportData)
IMPLEMENT_DYNAMIC(SEntityListLengthData, SReportData)
IMPLEMENT_DYNAMIC(SEntityRangeLengthData, SReportData)

namespace {

// The segments' lengths added in their order.
double LengthOf(const SArray<SLine3d>* lines) {
    double length = 0.0;
    if (!lines) return length;
    for (INT_PTR i = 0; i < lines->GetSize(); ++i) length += GPoint3d::GetLength((*lines)[i].start, (*lines)[i].end);
    return length;
}

// The base, then the key (list ID or range index) and, for the length
// records, the length.
void Store(SReportData& r, CArchive& ar, int version, DWORD& key, double* length) {
    r.SReportData::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << key;
        if (length) ar << *length;
    } else {
        ar >> key;
        if (length) ar >> *length;
    }
}

}  // namespace

SEntityListPieceData::SEntityListPieceData(const SMaterial* element, DWORD spanID)
    : SReportData(element, spanID), m_dwListID(element->GetListID()) {}

SEntityListLengthData::SEntityListLengthData(const SMaterial* element, const SArray<SLine3d>* lines, DWORD spanID)
    : SReportData(element, spanID), m_dwListID(element->GetListID()), m_dLength(LengthOf(lines)) {}

SEntityRangeLengthData::SEntityRangeLengthData(const SMaterial* element, const SArray<SLine3d>* lines, int index,
                                               CStringW rangeName, DWORD spanID)
    : SReportData(element, spanID), m_dwIndex(static_cast<DWORD>(index)), m_dLength(LengthOf(lines)) {
    m_strListName = rangeName;
}

void SEntityListPieceData::Serialize(CArchive& ar, int version) { Store(*this, ar, version, m_dwListID, nullptr); }
void SEntityListLengthData::Serialize(CArchive& ar, int version) { Store(*this, ar, version, m_dwListID, &m_dLength); }
void SEntityRangeLengthData::Serialize(CArchive& ar, int version) { Store(*this, ar, version, m_dwIndex, &m_dLength); }
