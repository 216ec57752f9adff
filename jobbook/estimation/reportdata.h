// SReportData: the common part of every estimation report record. One record
// stands for one element (or one piece of its solid) and one kind of quantity:
// the element it came from, its floor, span and parts code, and the element,
// schedule row and size texts a statement groups and labels it by. The record
// classes add their quantities; the reports own, sort, query and store them.
#pragma once

#include "platform/core/afx.h"

class SMaterial;
class SObject;

class SReportData : public CObject {
    DECLARE_DYNAMIC(SReportData)

public:
    static constexpr DWORD kNone = 0x7fffffffu;
    static constexpr BYTE kNoParts = 255;

    ~SReportData() override = default;

    bool operator==(const SReportData& o) const { return m_dwMaterialID == o.m_dwMaterialID; }
    bool operator!=(const SReportData& o) const { return m_dwMaterialID != o.m_dwMaterialID; }

    DWORD GetMaterialID() const { return m_dwMaterialID; }
    DWORD GetFloorID() const { return m_dwFloorID; }
    DWORD GetSpanID() const { return m_dwSpanID; }
    // The parts code; 0x7fffffff when the record has none (255).
    int GetParts() const { return m_nParts == kNoParts ? int(kNone) : int(m_nParts); }
    const CStringW& GetName() const { return m_strName; }
    const CStringW& GetListName() const { return m_strListName; }
    const CStringW& GetListSize() const { return m_strListSize; }

    // qsort comparator over an array of record pointers: floor, parts code,
    // name in natural order, material ID.
    static int Compare(const void* a, const void* b);

    // The current stored layout; the version is passed on by the report.
    void Serialize(CArchive& ar, int version);
    // The layout of older documents.
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

protected:
    SReportData() = default;
    SReportData(const SMaterial* element, DWORD spanID);
    SReportData(const SMaterial* element, const SObject* solid);
    SReportData(const SReportData& o) = default;
    SReportData& operator=(const SReportData& o) = default;

    DWORD m_dwMaterialID = kNone;
    DWORD m_dwFloorID = kNone;
    DWORD m_dwSpanID = kNone;
    BYTE m_nParts = 0;
    CStringW m_strName;
    CStringW m_strListName;
    CStringW m_strListSize;
};
