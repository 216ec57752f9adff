// The search ranges within which tile hatchings fit their layout; held and
// stored by the plan document.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/types.h"

class SPlanTileSettings {
public:
    // Maximum first, minimum second.
    struct _Range {
        double max;
        double min;
        bool operator==(const _Range& o) const { return max == o.max && min == o.min; }
    };

    SPlanTileSettings() = default;
    SPlanTileSettings(const SPlanTileSettings&) = default;
    SPlanTileSettings& operator=(const SPlanTileSettings&) = default;
    bool operator==(const SPlanTileSettings& o) const;

    DWORD GetEnableFlags() const { return m_dwEnable; }
    const _Range& GetTileLeftRange() const { return m_TileLeft; }
    const _Range& GetTileTopRange() const { return m_TileTop; }
    const _Range& GetTileRightRange() const { return m_TileRight; }
    const _Range& GetTileBottomRange() const { return m_TileBottom; }
    const _Range& GetJointHRange() const { return m_JointH; }
    const _Range& GetJointVRange() const { return m_JointV; }
    const _Range& GetSealingHRange() const { return m_SealingH; }
    const _Range& GetSealingIntervalRange() const { return m_SealingInterval; }
    double GetStepH() const { return m_dStepH; }
    double GetStepV() const { return m_dStepV; }

    // The 152-byte record (each range minimum first).
    void Serialize(CArchive& ar);

protected:
    DWORD m_dwEnable = 0x60;
    _Range m_TileLeft{95.0, 80.0};
    _Range m_TileTop{95.0, 80.0};
    _Range m_TileRight{95.0, 80.0};
    _Range m_TileBottom{95.0, 80.0};
    _Range m_JointH{5.5, 4.5};
    _Range m_JointV{5.5, 4.5};
    _Range m_SealingH{20.0, 12.0};
    _Range m_SealingInterval{4000.0, 3000.0};
    double m_dStepH = 0.5;
    double m_dStepV = 0.01;
};
