// The concrete report of one estimation: one record per element solid with
// its concrete volume (SConcreteData), one per wall opening whose concrete
// is deducted (SOpeningConcreteData), and two note lists of the report's
// pages. The statements select records by span, floor, parts code and
// concrete kind (resolved through the estimation's shared concrete table)
// and sum their volumes.
#pragma once

#include "jobbook/estimation/reportdata.h"
#include "jobbook/estimation/specialmention.h"
#include "morv/containers.h"

class SEstimationLists;

class SConcreteData : public SReportData {
    DECLARE_DYNAMIC(SConcreteData)

public:
    SConcreteData() = default;
    // The record of the element's solid, with the solid's span and volume.
    SConcreteData(const SMaterial* element, const SObject* solid);
    SConcreteData(const SConcreteData& o) : SReportData() { *this = o; }
    SConcreteData& operator=(const SConcreteData& o) = default;
    ~SConcreteData() override = default;

    double GetVolume() const { return m_dVolume; }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

private:
    double m_dVolume = 0.0;
};

class SOpeningConcreteData : public SReportData {
    DECLARE_DYNAMIC(SOpeningConcreteData)

public:
    SOpeningConcreteData() = default;
    // The element must be an opening: the volume it takes out of its wall.
    SOpeningConcreteData(const SMaterial* opening, DWORD spanID);
    SOpeningConcreteData(const SOpeningConcreteData& o) : SReportData() { *this = o; }
    SOpeningConcreteData& operator=(const SOpeningConcreteData& o) = default;
    ~SOpeningConcreteData() override = default;

    double GetOpeningVolume() const { return m_dOpeningVolume; }

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

private:
    double m_dOpeningVolume = 0.0;
};

class SConcreteReport : public CObject {
    DECLARE_DYNAMIC(SConcreteReport)

public:
    explicit SConcreteReport(SEstimationLists* owner = nullptr);
    // Deep copies of the records and notes, without owner.
    SConcreteReport(const SConcreteReport& o);
    // Records and notes replaced by copies of the source's; the owner stays.
    SConcreteReport& operator=(const SConcreteReport& o);
    ~SConcreteReport() override;

    // The schedule copies of the estimation that holds the report: concrete
    // kinds are resolved through its shared concrete table, and an older
    // document hands its schedules over to them.
    SEstimationLists* GetOwner() const { return m_pOwner; }
    void SetOwner(SEstimationLists* owner) { m_pOwner = owner; }

    void Initialize();
    void InitializeReport();
    void InitializeSpecialMention();

    // The concrete records of the element, then its opening records; the
    // list does not own them.
    SPArray<SReportData> operator[](DWORD materialID) const;
    SArray<int> Find(const SArray<DWORD>& spans, DWORD materialID) const;
    SArray<int> Find(DWORD materialID) const;
    SArray<int> FindOpening(const SArray<DWORD>& spans, DWORD materialID) const;
    SArray<int> FindOpening(DWORD materialID) const;
    // A span list matches the records whose span is in it; a single span,
    // floor, parts code or concrete kind of 0x7fffffff matches every record.
    SArray<int> GetLabels(const SArray<DWORD>& spans, DWORD floorID, int parts, DWORD concreteID) const;
    SArray<int> GetLabels(DWORD spanID, DWORD floorID, int parts, DWORD concreteID) const;
    SArray<DWORD> GetObjectIDs(const SArray<DWORD>& spans, DWORD floorID, int parts, DWORD concreteID) const;
    SArray<DWORD> GetObjectIDs(DWORD spanID, DWORD floorID, int parts, DWORD concreteID) const;
    SArray<int> GetOpeningLabels(const SArray<DWORD>& spans, DWORD floorID, DWORD concreteID) const;
    SArray<int> GetOpeningLabels(DWORD spanID, DWORD floorID, DWORD concreteID) const;
    SArray<DWORD> GetOpeningIDs(const SArray<DWORD>& spans, DWORD floorID, DWORD concreteID) const;
    SArray<DWORD> GetOpeningIDs(DWORD spanID, DWORD floorID, DWORD concreteID) const;
    // The volume of the matching concrete records; openings are not taken off.
    double GetVolume(DWORD spanID, DWORD floorID, int parts, DWORD concreteID) const;

    // The concrete kind of a record: the shared table's kind for its floor
    // and parts code; 0x7fffffff without an owner or a kind.
    DWORD GetConcreteID(const SReportData& record) const;

    void Serialize(CArchive& ar, int version);
    // The layout of older documents (version 13 written; older ones read).
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

    SPArray<SConcreteData> m_ConcreteData;
    SPArray<SOpeningConcreteData> m_OpeningData;
    SSpecialMentions m_SpecialMention1;
    SSpecialMentions m_SpecialMention2;

private:
    SEstimationLists* m_pOwner = nullptr;
};
