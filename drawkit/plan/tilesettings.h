// The search ranges within which tile hatchings fit their layout; held and
// stored by the plan document.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/types.h"

class SPlanTileData;
class SPlanTileHatching;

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

    bool IsEnableTileLeftRange() const { return (m_dwEnable & 0x01) != 0; }
    bool IsEnableTileTopRange() const { return (m_dwEnable & 0x02) != 0; }
    bool IsEnableTileRightRange() const { return (m_dwEnable & 0x04) != 0; }
    bool IsEnableTileBottomRange() const { return (m_dwEnable & 0x08) != 0; }
    bool IsEnableJointHRange() const { return (m_dwEnable & 0x10) != 0; }
    bool IsEnableJointVRange() const { return (m_dwEnable & 0x20) != 0; }
    // Governs both the sealing width and the sealing interval.
    bool IsEnableSealingHRange() const { return (m_dwEnable & 0x40) != 0; }
    void SetEnableTileLeftRange(bool on) { SetFlag(0x01, on); }
    void SetEnableTileTopRange(bool on) { SetFlag(0x02, on); }
    void SetEnableTileRightRange(bool on) { SetFlag(0x04, on); }
    void SetEnableTileBottomRange(bool on) { SetFlag(0x08, on); }
    void SetEnableJointHRange(bool on) { SetFlag(0x10, on); }
    void SetEnableJointVRange(bool on) { SetFlag(0x20, on); }
    void SetEnableSealingHRange(bool on) { SetFlag(0x40, on); }

    // Refused (false, nothing changed) when min > max or either lies outside
    // the range's limits.
    bool SetTileLeftRange(double min, double max) { return SetRange(m_TileLeft, min, max, 10.0, 1000.0); }
    bool SetTileTopRange(double min, double max) { return SetRange(m_TileTop, min, max, 10.0, 1000.0); }
    bool SetTileRightRange(double min, double max) { return SetRange(m_TileRight, min, max, 10.0, 1000.0); }
    bool SetTileBottomRange(double min, double max) { return SetRange(m_TileBottom, min, max, 10.0, 1000.0); }
    bool SetJointHRange(double min, double max) { return SetRange(m_JointH, min, max, 0.0, 10.0); }
    bool SetJointVRange(double min, double max) { return SetRange(m_JointV, min, max, 0.0, 10.0); }
    bool SetSealingHRange(double min, double max) { return SetRange(m_SealingH, min, max, 1.0, 50.0); }
    bool SetSealingIntervalRange(double min, double max) {
        return SetRange(m_SealingInterval, min, max, 1000.0, 10000.0);
    }
    // Rounded to hundredths; refused below 0 or above 1.
    bool SetStepH(double step) { return SetStep(m_dStepH, step); }
    bool SetStepV(double step) { return SetStep(m_dStepV, step); }

    // The 152-byte record (each range minimum first).
    void Serialize(CArchive& ar);

    // Fits data to an area of the given width and height within the ranges
    // in force. Bit 0 of the result: the horizontal run does not fit; bit 1:
    // the vertical run does not.
    int SetupTileSettings(SPlanTileData& data, double width, double height) const;
    // The same for the width and height of a tile hatching; 3 and data
    // unchanged without one.
    int SetupTileSettings(SPlanTileData& data, const SPlanTileHatching* hatching) const;

    // x rounded up to the step grid and clamped into the range, whose ends
    // are rounded inwards to the grid.
    static double SnapToStep(double x, _Range range, double step);
    // The pitch for covering length with equal pitches within the range, on
    // the step grid, as near to pref as the fit allows.
    static double FitPitch(double length, _Range range, double step, double pref);

protected:
    void SetFlag(DWORD bit, bool on) { m_dwEnable = on ? (m_dwEnable | bit) : (m_dwEnable & ~bit); }
    static bool SetRange(_Range& range, double min, double max, double low, double high);
    static bool SetStep(double& field, double step);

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
