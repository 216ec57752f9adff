// The price table of a formwork plan: how each kind and size of material is
// charged and at which prices, a scrap cost per module type and a cost per
// truck class. Money and counts are held in hundredths.
#pragma once

#include "platform/core/afx.h"

class SModuleOption;

class SModuleUnitCost : public CObject {
    DECLARE_SERIAL(SModuleUnitCost)
public:
    class UnitCost {
    public:
        UnitCost() = default;
        // Each value rounded up to a whole hundredth.
        UnitCost(int type, double price, double depreciation, double base, double cost);
        bool operator==(const UnitCost& o) const {
            return m_nType == o.m_nType && m_nPrice == o.m_nPrice && m_nDepreciation == o.m_nDepreciation &&
                   m_nBase == o.m_nBase && m_nCost == o.m_nCost;
        }
        bool operator!=(const UnitCost& o) const { return !(*this == o); }

        int GetUnitType() const { return m_nType; }
        double GetUnitPrice() const { return m_nPrice / 100.0; }
        double GetDepreciation() const { return m_nDepreciation / 100.0; }
        double GetUnitBase() const { return m_nType == 0 ? 0 : m_nBase / 100.0; }
        double GetUnitCost() const { return m_nCost / 100.0; }
        int GetRawUnitPrice() const { return m_nPrice; }
        int GetRawDepreciation() const { return m_nDepreciation; }
        // Rounded half up to hundredths; negative values are refused.
        bool SetUnitPrice(double v) { return v >= 0 && SetHalfUp(m_nPrice, v); }
        bool SetUnitBase(double v) { return v >= 0 && SetHalfUp(m_nBase, v); }
        bool SetUnitCost(double v) { return v >= 0 && SetHalfUp(m_nCost, v); }
        // Rounded first: a value just below zero becomes 0.
        bool SetDepreciation(double v) { return SetHalfUp(m_nDepreciation, v); }
        bool SetUnitType(int type);
        // Price, base and cost times a factor, rounded up to hundredths.
        UnitCost Scaled(double factor) const;

        void ReadData(CArchive& ar, int version);
        void WriteData(CArchive& ar, int version) const;
        // The price and remaining life of a used piece of a rank.
        static void GetUnitCostFromRank(UnitCost& out, const UnitCost& in, int rank);

    private:
        static bool SetHalfUp(int& field, double v);
        int m_nType = 0;
        int m_nPrice = 0;
        int m_nDepreciation = 0;
        int m_nBase = 0;
        int m_nCost = 0;
    };

    SModuleUnitCost() { Initialize(); }
    SModuleUnitCost(const SModuleUnitCost& o) : CObject() { Copy(&o); }
    explicit SModuleUnitCost(const SModuleUnitCost* o) { Copy(o); }
    SModuleUnitCost& operator=(const SModuleUnitCost& o) {
        Copy(&o);
        return *this;
    }
    void Copy(const SModuleUnitCost* o);
    bool operator==(const SModuleUnitCost& o) const;
    bool operator!=(const SModuleUnitCost& o) const { return !(*this == o); }
    void Initialize();

    static const char16_t* GetUnitTypeName(int type);
    static bool IsUnitPriceEnabled(int t) { return t >= 0 && t <= 2; }
    static bool IsDepreciationEnabled(int t) { return t >= 1 && t <= 3; }
    static bool IsUnitBaseEnabled(int t) { return t >= 1 && t <= 3; }
    static bool IsUnitCostEnabled(int t) { return t == 3; }
    static bool IsUnitTypeUsabled(int moduleType, int unitType);

    double GetScrapCost(int type) const { return type >= 0 && type < 14 ? m_nScrap[type] / 100.0 : 0; }
    double GetTrackCost(int track) const { return track >= 0 && track < 4 ? m_nTrack[track] / 100.0 : 0; }
    bool SetScrapCost(int type, double v);
    bool SetTrackCost(int track, double v);

    bool GetWoodenPanelCost(UnitCost& cost, int size, int rank) const;
    bool GetResinousPanelCost(UnitCost& cost, int size, int rank) const;
    bool GetPlywoodCost(UnitCost& cost, int size, int rank) const;
    bool GetProcessedCost(UnitCost& cost, int size, int rank) const;
    bool GetCrosspieceCost(UnitCost& cost, int length) const;
    bool GetBattenCost(UnitCost& cost, int length) const;
    bool GetPipeCost(UnitCost& cost, int type, int size) const;
    bool GetSupportCost(UnitCost& cost, int size) const;
    bool GetBeamCost(UnitCost& cost, int size) const;
    bool GetSeparatorCost(UnitCost& cost) const {
        cost = m_separator;
        return true;
    }

    bool SetWoodenPanelCost(int size, int rank, const UnitCost& cost);
    bool SetResinousPanelCost(int size, int rank, const UnitCost& cost);
    bool SetPlywoodCost(int size, int rank, const UnitCost& cost);
    bool SetProcessedCost(int size, int rank, const UnitCost& cost);
    bool SetProcessedCostAll(int plywoodSize, int rank, const UnitCost& cost);
    bool SetCrosspieceCost(int length, const UnitCost& cost);
    bool SetBattenCost(int length, const UnitCost& cost);
    bool SetPipeCost(int type, int size, const UnitCost& cost);
    bool SetSupportCost(int size, const UnitCost& cost);
    bool SetBeamCost(int size, const UnitCost& cost);
    bool SetSeparatorCost(const UnitCost& cost) {
        m_separator = cost;
        return true;
    }

    bool GetUnitCost(UnitCost& cost, const SModuleOption* option, int type, int size, int rank) const;
    bool SetUnitCost(const SModuleOption* option, int type, int size, int rank, const UnitCost& cost);

    void Serialize(CArchive& ar) override;

    CString m_strName;

private:
    static bool SetRanked(UnitCost* table, int sizes, int size, int rank, const UnitCost& cost, bool otherRankOk);
    static bool SetLengths(UnitCost* table, int count, int length, const UnitCost& cost, int (*lengthOf)(int));

    UnitCost m_wooden[80];
    UnitCost m_resin[80];
    UnitCost m_plywood[16];
    UnitCost m_processed[48];
    UnitCost m_crosspiece[10];
    UnitCost m_batten[14];
    UnitCost m_pipe[5][14];
    UnitCost m_support[15];
    UnitCost m_beam[9];
    UnitCost m_separator;
    int m_nScrap[14] = {};
    int m_nTrack[4] = {};
};
