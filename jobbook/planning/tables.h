// The beam, pipe, separator and resin-panel tables of the plan option: which
// sizes are in stock and within which limits they may be used.
#pragma once

#include "jobbook/planning/panelinfo.h"
#include "platform/core/afx.h"

class SBeamInfo {
public:
    void Initialize();
    bool IsSizeUsed(int size) const { return size >= 0 && size < 9 && (m_nSizes >> size & 1u) != 0; }
    void UseSize(int size, bool use);
    bool IsTypeUsable() const { return (m_nSizes & 0x1ffu) != 0; }
    // The lowest size in stock whose span range holds the span; 0x7fffffff when none.
    int FindSize(double span) const;
    double GetUsableSlopeLimit() const { return m_dSlopeLimit; }
    double GetUsableThicknessLimit() const { return m_dThicknessLimit; }
    double GetUsableHeight() const { return m_dHeight; }
    bool SetUsableSlopeLimit(double v);
    bool SetUsableThicknessLimit(double v);
    bool SetUsableHeight(double v);
    // The sizes in stock only.
    bool operator==(const SBeamInfo& o) const { return m_nSizes == o.m_nSizes; }
    bool operator!=(const SBeamInfo& o) const { return !(*this == o); }
    void Serialize(CArchive& ar);

private:
    UINT m_nSizes = 0;
    double m_dSlopeLimit = 0;
    double m_dThicknessLimit = 0;
    double m_dHeight = 0;
};

// Pipe types 6-10 used as joists and sleepers; per-type members take 6-10.
class SPipeInfo {
public:
    void Initialize();
    bool IsTypeUsed(int type) const { return (m_nTypes >> (type - 6) & 1u) != 0; }
    bool IsTypeUsable(int type) const { return IsTypeUsed(type) && (m_nSizes[type - 6] & 0x3fffu) != 0; }
    // Refused while the highest type in use is of the other crosspiece family.
    bool UseType(int type, bool use);
    bool IsPipeUsed(int type, int size) const { return (m_nSizes[type - 6] >> size & 1u) != 0; }
    bool UsePipe(int type, int size, bool use);
    int GetMinimumSize(int type) const;
    int GetMaximumSize(int type) const;
    int GetPipeMatter(int type, int size) const { return m_nMatter[type - 6][size]; }
    bool SetPipeMatter(int type, int size, int matter);
    int GetCrosspieceType() const;
    // longer false: the longest pipe that fits; true: the shortest that covers.
    int FindPipeSize(int type, double length, bool longer) const;
    bool operator==(const SPipeInfo& o) const;
    bool operator!=(const SPipeInfo& o) const { return !(*this == o); }
    void Serialize(CArchive& ar);

private:
    UINT m_nTypes = 0;
    UINT m_nSizes[5] = {};
    int m_nMatter[5][14] = {};
};

class SSeparatorInfo {
public:
    enum : UINT { DummyOnLonger = 1, DummyOnDifferent = 2, WeldingOnSheetpile = 256 };
    void Initialize();
    int GetUsableLengthMin() const { return m_nLengthMin; }
    int GetUsableLengthMax() const { return m_nLengthMax; }
    int GetUsableFoundationLengthMax() const { return m_nFoundationMax; }
    bool SetUsableLengthMin(int v);
    bool SetUsableLengthMax(int v);
    bool SetUsableFoundationLengthMax(int v);
    bool IsDummyUsedOnLonger() const { return m_nFlags & DummyOnLonger; }
    bool IsDummyUsedOnDifferent() const { return m_nFlags & DummyOnDifferent; }
    bool IsWeldingUsedOnSheetpile() const { return m_nFlags & WeldingOnSheetpile; }
    void UseDummyOnLonger(bool use) { SetFlag(DummyOnLonger, use); }
    void UseDummyOnDifferent(bool use) { SetFlag(DummyOnDifferent, use); }
    void UseWeldingOnSheetpile(bool use) { SetFlag(WeldingOnSheetpile, use); }
    bool operator==(const SSeparatorInfo& o) const {
        return m_nLengthMin == o.m_nLengthMin && m_nLengthMax == o.m_nLengthMax &&
               m_nFoundationMax == o.m_nFoundationMax && m_nFlags == o.m_nFlags;
    }
    bool operator!=(const SSeparatorInfo& o) const { return !(*this == o); }
    void Serialize(CArchive& ar, int version);
    // The option's layout before version 14; the foundation maximum and the
    // flags from version 13.
    void SerializeOld(CArchive& ar, int version);

private:
    void SetFlag(UINT bit, bool on) { m_nFlags = on ? m_nFlags | bit : m_nFlags & ~bit; }
    int m_nLengthMin = 0;
    int m_nLengthMax = 0;
    int m_nFoundationMax = 0;
    UINT m_nFlags = 0;
};

class SResinousPanelInfo : public SWoodenPanelInfo {
public:
    enum : UINT { ConditionContinuity = 1 };
    SResinousPanelInfo() = default;
    SResinousPanelInfo(const SResinousPanelInfo& o) : SWoodenPanelInfo(o), m_nFlags(o.m_nFlags), m_nContinuous(o.m_nContinuous) {}
    SResinousPanelInfo& operator=(const SResinousPanelInfo& o) {
        SWoodenPanelInfo::operator=(o);
        m_nFlags = o.m_nFlags;
        m_nContinuous = o.m_nContinuous;
        return *this;
    }
    bool operator==(const SResinousPanelInfo& o) const {
        return SWoodenPanelInfo::operator==(o) && m_nFlags == o.m_nFlags && m_nContinuous == o.m_nContinuous;
    }
    bool operator!=(const SResinousPanelInfo& o) const { return !(*this == o); }

    void Initialize();
    bool IsConditionContinuity() const { return m_nFlags & ConditionContinuity; }
    void EnableConditionContinuity(bool on) {
        m_nFlags = on ? m_nFlags | ConditionContinuity : m_nFlags & ~static_cast<UINT>(ConditionContinuity);
    }
    int GetContinuousCount() const { return m_nContinuous; }
    bool SetContinuousCount(int n);
    void Serialize(CArchive& ar);

private:
    UINT m_nFlags = 0;
    int m_nContinuous = 0;
};
