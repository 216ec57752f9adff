// SMoldReport: the formwork report of one estimation. It owns the formwork
// records (element, opening and drain records), two note lists of the
// report's pages and the extraction settings that sort face areas into the
// statement's columns; it answers which records belong to an element, span,
// floor or part, the areas per extraction item and the drain length, and
// stores itself in the current and the older document layout.
#pragma once

#include "jobbook/estimation/extractdata.h"
#include "jobbook/estimation/molddata.h"
#include "jobbook/estimation/specialmention.h"

class SEstimationLists;

class SMoldReport : public CObject {
    DECLARE_DYNAMIC(SMoldReport)

public:
    using Condition = SMoldReportCondition;
    using ExtractItem = SMoldReportExtractItem;
    using ExtractData = SMoldReportExtractData;

    // Empty lists and the default extraction settings.
    explicit SMoldReport(SEstimationLists* owner = nullptr);
    // Without owner: notes, settings and a copy of every record.
    SMoldReport(const SMoldReport& o);
    // Records, notes and settings replaced by copies of the source's; the
    // owner stays.
    SMoldReport& operator=(const SMoldReport& o);
    ~SMoldReport() override;

    // The schedules of the estimation data that holds the report; reading an
    // older document hands the schedules stored with it over to them.
    SEstimationLists* GetOwner() const { return m_pOwner; }
    void SetOwner(SEstimationLists* owner) { m_pOwner = owner; }

    void Initialize();
    void InitializeReport();
    void InitializeExtractData() { m_ExtractData.SetupDefault(); }
    void InitializeSpecialMention();

    // ---- records ----
    // Every record of the element: element records, then opening records,
    // then drain records. The list does not own them.
    SPArray<SReportData> operator[](DWORD materialID) const;
    SArray<int> Find(const SArray<DWORD>& spans, DWORD materialID) const;
    SArray<int> Find(DWORD materialID) const;
    SArray<int> FindOpening(const SArray<DWORD>& spans, DWORD materialID) const;
    SArray<int> FindOpening(DWORD materialID) const;
    SArray<int> FindDrain(const SArray<DWORD>& spans, DWORD materialID) const;
    SArray<int> FindDrain(DWORD materialID) const;
    SArray<int> GetLabels(const SArray<DWORD>& spans, DWORD floorID, int parts) const;
    SArray<int> GetLabels(DWORD spanID, DWORD floorID, int parts) const;
    SArray<DWORD> GetObjectIDs(const SArray<DWORD>& spans, DWORD floorID, int parts) const;
    SArray<DWORD> GetObjectIDs(DWORD spanID, DWORD floorID, int parts) const;
    SArray<int> GetOpeningLabels(const SArray<DWORD>& spans, DWORD floorID) const;
    SArray<int> GetOpeningLabels(DWORD spanID, DWORD floorID) const;
    SArray<DWORD> GetOpeningIDs(const SArray<DWORD>& spans, DWORD floorID) const;
    SArray<DWORD> GetOpeningIDs(DWORD spanID, DWORD floorID) const;
    SArray<int> GetDrainLabels(const SArray<DWORD>& spans, DWORD floorID) const;
    SArray<int> GetDrainLabels(DWORD spanID, DWORD floorID) const;
    SArray<DWORD> GetDrainIDs(const SArray<DWORD>& spans, DWORD floorID) const;
    SArray<DWORD> GetDrainIDs(DWORD spanID, DWORD floorID) const;

    // ---- quantities ----
    // The length of every drain record.
    double GetDrainLength() const;
    // Counted (and with the flag deducted) face areas of the matching
    // element records.
    double GetSpace(bool withDeducted, DWORD spanID, DWORD floorID, int parts) const;
    // Adds each face's area to out[k] for its extraction items k below n,
    // bracket items included and excluded items left out, and once to the
    // total out[0] through its main item. With deductedOnly the area is
    // that of faces deducted and not counted. Faces whose codes lie outside
    // the settings' table add nothing. True for a record, and for the
    // selecting forms when they selected at least one record.
    bool GetSpaces(double* out, int n, const SMoldData* record, bool deductedOnly) const;
    bool GetSpaces(double* out, int n, DWORD materialID, bool deductedOnly) const;
    bool GetSpaces(double* out, int n, DWORD materialID, DWORD spanID, bool deductedOnly) const;
    bool GetSpaces(double* out, int n, DWORD materialID, DWORD spanID, SArray<int> labels, bool deductedOnly) const;
    bool GetSpaces(double* out, int n, DWORD materialID, const SArray<DWORD>& spans, bool deductedOnly) const;

    // ---- storage ----
    // Records, settings and notes; the report writes no version of its own.
    void Serialize(CArchive& ar, int version);
    // The layout of older documents (version 13 written; 10 to 13 read).
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

    SPArray<SMoldData> m_MoldData;
    SPArray<SOpeningMoldData> m_OpeningData;
    SPArray<SDrainMoldData> m_DrainData;
    SSpecialMentions m_SpecialMention1;
    SSpecialMentions m_SpecialMention2;
    ExtractData m_ExtractData;

private:
    void CopyRecords(const SMoldReport& o);

    SEstimationLists* m_pOwner = nullptr;
};
