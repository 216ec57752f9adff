// Unit weights of the formwork material, the load of the four truck classes
// and the truck class that carries each module type. Weights are kilograms,
// per piece or per metre of length.
#pragma once

#include "platform/core/afx.h"

class SModuleWeight : public CObject {
    DECLARE_SERIAL(SModuleWeight)
public:
    SModuleWeight() { Initialize(); }
    SModuleWeight(const SModuleWeight& o) : CObject() { Copy(&o); }
    explicit SModuleWeight(const SModuleWeight* o) { Copy(o); }
    SModuleWeight& operator=(const SModuleWeight& o) {
        Copy(&o);
        return *this;
    }

    void Initialize();
    void Copy(const SModuleWeight* o);
    // Equal trucks and weights within 0.0001; the text takes no part.
    bool operator==(const SModuleWeight& o) const;
    bool operator!=(const SModuleWeight& o) const { return !(*this == o); }

    static const char16_t* GetTrackName(int track);  // "" outside 0-3
    static int GetTrackCapacityMax(int track);      // 0 outside 0-3

    double GetWoodenPanelWeight(int size, int crosspieceType) const;
    double GetResinousPanelWeight(int size, int crosspieceType) const;
    double GetPlywoodWeight(int size) const;
    double GetProcessedWeight(int size) const;
    double GetCrosspieceWeight(int crosspieceType) const;
    double GetCrosspieceWeight(int size, int crosspieceType) const;
    double GetPipeWeight(int pipeType) const;
    double GetPipeWeight(int pipeType, int size) const;
    double GetBattenWeight(int size) const;
    double GetSupportWeight(int size) const;
    double GetBeamWeight(int size) const;
    double GetSeparatorWeight(int length) const;
    // One piece of a module; panels and crosspieces by the plan's crosspiece type.
    double GetWeight(int crosspieceType, int type, int size) const;
    int GetTrackCapacity(int track) const { return track >= 0 && track < 4 ? m_nTrackCapacity[track] : 0; }
    int GetTrackAllocation(int type) const { return type >= 0 && type < 14 ? m_nTrackAllocation[type] : 0; }

    // Each refuses a negative weight (and an index outside its table).
    bool SetWoodenPanelWeight(int size, int crosspieceType, double weight);
    bool SetResinousPanelWeight(int size, int crosspieceType, double weight);
    bool SetPlywoodWeight(int size, double weight);
    bool SetCrosspieceWeight(int crosspieceType, double weight);
    bool SetSteelPipeWeight(int pipeType, double weight);
    bool SetBattenWeight(double weight);
    bool SetSupportWeight(int size, double weight);
    bool SetBeamWeight(int size, double weight);
    bool SetSeparatorWeight(double weight);
    bool SetTrackCapacity(int track, int capacity);
    bool SetTrackAllocation(int type, int track);

    void Serialize(CArchive& ar) override;

    CString m_strText;

private:
    double m_dWoodenPanel[2][20] = {};
    double m_dResinPanel[2][20] = {};
    double m_dPlywood = 0;
    double m_dCrosspiece[2] = {};
    double m_dPipe[5] = {};
    double m_dBatten = 0;
    double m_dSupport[15] = {};
    double m_dBeam[9] = {};
    double m_dSeparator = 0;
    int m_nTrackCapacity[4] = {};
    int m_nTrackAllocation[14] = {};
};
