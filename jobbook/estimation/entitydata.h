// Count and length records: one piece of a schedule row
// (SEntityListPieceData), a length for a schedule row
// (SEntityListLengthData) and a length for a size range of handrails, steps
// or drains (SEntityRangeLengthData). The report counts piece records; it
// stores no count. A length is the sum of the lengths of the segments the
// calculation hands over. These records exist only in the current layout.
#pragma once

#include "jobbook/estimation/reportrecord.h"
#include "morv/containers.h"

class SLine3d;

class SEntityListPieceData : public SReportData {
    ESTIMATION_RECORD(SEntityListPieceData)
    SEntityListPieceData(const SMaterial* element, DWORD spanID);

    DWORD GetListID() const { return m_dwListID; }

private:
    DWORD m_dwListID = kNone;  // set by reading
};

class SEntityListLengthData : public SReportData {
    ESTIMATION_RECORD(SEntityListLengthData)
    SEntityListLengthData(const SMaterial* element, const SArray<SLine3d>* lines, DWORD spanID);

    DWORD GetListID() const { return m_dwListID; }
    double GetLength() const { return m_dLength; }

private:
    DWORD m_dwListID = 0;
    double m_dLength = 0.0;
};

class SEntityRangeLengthData : public SReportData {
    ESTIMATION_RECORD(SEntityRangeLengthData)
    // The list name becomes the range's name.
    SEntityRangeLengthData(const SMaterial* element, const SArray<SLine3d>* lines, int index, CStringW rangeName,
                           DWORD spanID);

    // The index of the size range in the estimate settings' range list of
    // its kind.
    DWORD GetIndex() const { return m_dwIndex; }
    double GetLength() const { return m_dLength; }

private:
    DWORD m_dwIndex = 0;
    double m_dLength = 0.0;
};
