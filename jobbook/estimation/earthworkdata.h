// Earthwork and foundation-work records: excavation, backfill and heap fill
// volumes, sheathing areas of sites, rubble, broken stone and leveling
// concrete, the ground under slabs and the bottoms of girders. In these
// records the parts byte holds the earthwork part index of the element
// (SUnderConcreteList: 0 detached foundation ... 8 others; 255 none), not
// its parts code. Each record stores its base and then its own values; the
// older layout adds a record version and used other part numberings, which
// loading converts.
#pragma once

#include "jobbook/estimation/reportrecord.h"

// What the excavation, back-fill and heap-fill records share: the volume of
// the element's solid, filed under the element's earthwork part.
class SEarthVolumeRecord : public SReportData {
public:
    double GetVolume() const { return m_dVolume; }

protected:
    SEarthVolumeRecord() = default;
    SEarthVolumeRecord(const SMaterial* element, const SObject* solid);

    double m_dVolume = 0.0;
};

class SExcavationVolumeData : public SEarthVolumeRecord {
    ESTIMATION_RECORD(SExcavationVolumeData)
    SExcavationVolumeData(const SMaterial* element, const SObject* solid);

    void SerializeOld(CArchive& ar);
};

class SBackFillVolumeData : public SEarthVolumeRecord {
    ESTIMATION_RECORD(SBackFillVolumeData)
    SBackFillVolumeData(const SMaterial* element, const SObject* solid);

    void SerializeOld(CArchive& ar);
};

// Heap fill (embankment) came after the older layout: it has none.
class SHeapFillVolumeData : public SEarthVolumeRecord {
    ESTIMATION_RECORD(SHeapFillVolumeData)
    SHeapFillVolumeData(const SMaterial* element, const SObject* solid);
};

// The earth-retaining sheathing of a site; tied to no span.
class SSheathingSpaceData : public SReportData {
    ESTIMATION_RECORD(SSheathingSpaceData)
    // Any element other than a site gives area 0.
    explicit SSheathingSpaceData(const SMaterial* element);

    double GetSpace() const { return m_dSpace; }

    void SerializeOld(CArchive& ar);

private:
    double m_dSpace = 0.0;
};

// What the rubble and broken-stone records share: the volume of the
// element's solid and its areas, filed under the element's earthwork part.
class SStoneLayerRecord : public SReportData {
public:
    // Calculated faces touching no other part (broken stone: side faces only).
    double GetSpace() const { return m_dSpace; }
    double GetVolume() const { return m_dVolume; }
    // Bottom faces touching no other part.
    double GetBottomSpace() const { return m_dBottomSpace; }

protected:
    SStoneLayerRecord() = default;
    SStoneLayerRecord(const SMaterial* element, const SObject* solid);

    double m_dSpace = 0.0;
    double m_dVolume = 0.0;
    double m_dBottomSpace = 0.0;
};

class SRubbleData : public SStoneLayerRecord {
    ESTIMATION_RECORD(SRubbleData)
    SRubbleData(const SMaterial* element, const SObject* solid);

    void SerializeOld(CArchive& ar);
};

class SBrokenStoneData : public SStoneLayerRecord {
    ESTIMATION_RECORD(SBrokenStoneData)
    SBrokenStoneData(const SMaterial* element, const SObject* solid);

    void SerializeOld(CArchive& ar);
};

class SLevelingConcreteData : public SReportData {
    ESTIMATION_RECORD(SLevelingConcreteData)
    SLevelingConcreteData(const SMaterial* element, const SObject* solid);

    // Calculated side faces that are no deduction.
    double GetSpace() const { return m_dSpace; }
    double GetVolume() const { return m_dVolume; }

    void SerializeOld(CArchive& ar);

private:
    double m_dSpace = 0.0;
    double m_dVolume = 0.0;
};

// The ground under a slab, level step, staircase or other element, with the
// layers laid on it.
class SUnderSlabData : public SReportData {
    ESTIMATION_RECORD(SUnderSlabData)
    enum : DWORD {
        kCram = 1,         // no leveling concrete, but a sheet or insulation
        kVapourproof = 2,  // vapour-proof sheet
        kInsulation = 4,
    };

    SUnderSlabData(const SMaterial* element, const SObject* solid);

    // The bottom area when the layer of the kind (0 cram, 1 vapour-proof
    // sheet, 2 insulation) is present; else, and for any other kind, 0.
    double GetSpace(int kind) const;
    DWORD GetFlags() const { return m_dwFlags; }

    void SerializeOld(CArchive& ar);

private:
    double m_dSpace = 0.0;
    DWORD m_dwFlags = 0;
};

class SGirderBottomSpaceData : public SReportData {
    ESTIMATION_RECORD(SGirderBottomSpaceData)
    SGirderBottomSpaceData(const SMaterial* element, const SObject* solid);

    // Bottom faces touching no other part.
    double GetSpace() const { return m_dSpace; }

    void SerializeOld(CArchive& ar);

private:
    double m_dSpace = 0.0;
};
