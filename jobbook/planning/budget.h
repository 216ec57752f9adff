// The cost budget of a plan variant: per floor and form-face class, 30 cost
// entries rolled up into 14 items and 5 cost types. An entry carries the
// amount the calculation gave and, optionally, a unit cost per square metre
// the user entered, which then takes the amount's place.
#pragma once

#include "morv/containers.h"
#include "platform/core/afx.h"

class SModuleReport;
class SModuleOption;

class SBudgetReport : public CObject {
    DECLARE_SERIAL(SBudgetReport)
public:
    static constexpr int kSpecifyCount = 30;
    static constexpr int kItemCount = 14;
    static constexpr int kTypeCount = 5;

    class Specify {
    public:
        Specify() { Initialize(); }
        double GetUnitCost(bool* valid = nullptr) const {
            if (valid) *valid = IsUnitCostValid();
            return unitCost;
        }
        double GetAmount(bool* valid = nullptr) const {
            if (valid) *valid = IsAmountValid();
            return amount;
        }
        bool IsUnitCostValid() const { return (flags & 1) != 0; }
        bool IsAmountValid() const { return (flags & 2) != 0; }
        bool IsOverwrite() const { return (flags & 3) == 3; }
        bool SetUnitCost(double value, bool set);
        bool SetAmount(double value, bool set);
        bool IncAmount(double value);
        void Initialize() { unitCost = amount = 0.0, flags = 0; }
        // Effective values over a cast space.
        double EffectiveAmount(double space) const;
        double EffectiveUnitCost(double space) const;
        bool operator==(const Specify& o) const { return unitCost == o.unitCost && amount == o.amount && flags == o.flags; }
        void Serialize(CArchive& ar, int version);
        void SerializeOld(CArchive& ar) { Serialize(ar, 11); }

        double unitCost;
        double amount;
        uint32_t flags;
    };

    class Record {
    public:
        Record() { Initialize(); }
        void Copy(const Record* o) { *this = *o; }
        void Initialize();
        double GetAmount() const;
        double GetUnitCost() const;
        double GetItemAmount(int item, bool* over = nullptr) const;
        double GetTypeAmount(int type, bool* over = nullptr) const;
        double GetItemUnitCost(int item, bool* over = nullptr) const;
        double GetTypeUnitCost(int type, bool* over = nullptr) const;
        double GetSpecifyAmount(int entry, bool* over = nullptr) const;
        double GetSpecifyUnitCost(int entry, bool* over = nullptr) const;
        double GetSpecifyAutoAmount(int entry, bool* valid = nullptr) const { return specify[entry].GetAmount(valid); }
        bool SetSpecifyUnitCost(int entry, double value, bool set) { return specify[entry].SetUnitCost(value, set); }
        bool SetSpecifyAutoAmount(int entry, double value, bool set) { return specify[entry].SetAmount(value, set); }
        bool SetSpecifyAmount(int entry, double value, bool set);
        bool SetItemUnitCost(int item, double value, bool set);
        bool SetTypeUnitCost(int type, double value, bool set);
        bool SetItemAmount(int item, double value, bool set);
        bool SetTypeAmount(int type, double value, bool set);
        void ResetAutoAmount();
        bool operator==(const Record& o) const;
        void Serialize(CArchive& ar, int version);
        void SerializeOld(CArchive& ar, int version);

        double castSpace;
        Specify specify[kSpecifyCount];

        // Sums and distributions over the entries first to end - 1.
        double RangeAmount(int first, int end, bool* over) const;
        double RangeUnitCost(int first, int end, bool* over) const;
        bool SetRangeUnitCost(int first, int end, double value, bool set);
        bool SetRangeAmount(int first, int end, double value, bool set);
    };

    SBudgetReport() = default;
    explicit SBudgetReport(SModuleReport* owner) : m_pReport(owner) {}
    SBudgetReport(const SBudgetReport& o) : CObject() { Copy(&o); }
    SBudgetReport& operator=(const SBudgetReport& o) {
        m_pReport = o.m_pReport;
        Copy(&o);
        return *this;
    }
    void Copy(const SBudgetReport* o);
    bool operator==(const SBudgetReport& o) const;

    SModuleReport* GetModuleReport() const { return m_pReport; }
    void SetModuleReport(SModuleReport* owner) { m_pReport = owner; }

    // ---- vocabulary of the item tree ----
    static const char16_t* GetTypeName(int type);
    static const char16_t* GetItemName(int item);
    static const char16_t* GetSpecifyName(int entry);
    static int GetItemFromSpecify(int entry);
    static int GetTypeFromItem(int item);
    static int GetTypeFromSpecify(int entry);
    static void GetSpecifyRangeFromItem(int item, int& first, int& end);
    static void GetSpecifyRangeFromType(int type, int& first, int& end);
    static void GetItemRangeFromType(int type, int& first, int& end);
    static int GetSpecifyFromModuleType(int moduleType);
    // floor(x * 10^n + 0.50000001) / 10^n
    static double Round(double value, int decimals);

    // ---- table ----
    int GetRowSize() const { return static_cast<int>(m_floorIDs.GetSize()); }
    int GetColumnSize() const { return m_nColumns; }
    DWORD GetFloorID(int row) const { return m_floorIDs[row]; }
    int FindRow(DWORD floorID) const;
    Record& GetRecord(int row, int column) { return m_records[row * m_nColumns + column]; }
    const Record& GetRecord(int row, int column) const { return m_records[row * m_nColumns + column]; }
    // Rows and columns added in the empty state or dropped from the end.
    void Resize(int rows, int columns);

    // ---- whole-budget queries (0x7fffffff = all) ----
    double GetCastSpace(DWORD floorID, int classification) const;
    double GetCastSpaceFromFloorType(int floorType, int classification) const;
    double GetAmount(DWORD floorID, int classification) const;
    double GetAmountFromFloorType(int floorType, int classification) const;
    double GetUnitCost(DWORD floorID, int classification) const;
    double GetUnitCostFromFloorType(int floorType, int classification) const;
    double GetItemAmount(DWORD floorID, int classification, int item, bool* over = nullptr) const;
    double GetTypeAmount(DWORD floorID, int classification, int type, bool* over = nullptr) const;
    double GetSpecifyAmount(DWORD floorID, int classification, int entry, bool* over = nullptr) const;
    double GetItemUnitCost(DWORD floorID, int classification, int item, bool* over = nullptr) const;
    double GetTypeUnitCost(DWORD floorID, int classification, int type, bool* over = nullptr) const;
    double GetSpecifyUnitCost(DWORD floorID, int classification, int entry, bool* over = nullptr) const;
    double GetSpecifyAutoAmount(DWORD floorID, int classification, int entry, bool* valid = nullptr) const;
    // The same over the floors of a floor type; unit costs always from the
    // rounded amount over the cast space.
    double GetItemAmountFromFloorType(int floorType, int classification, int item, bool* over = nullptr) const;
    double GetTypeAmountFromFloorType(int floorType, int classification, int type, bool* over = nullptr) const;
    double GetSpecifyAmountFromFloorType(int floorType, int classification, int entry, bool* over = nullptr) const;
    double GetItemUnitCostFromFloorType(int floorType, int classification, int item, bool* over = nullptr) const;
    double GetTypeUnitCostFromFloorType(int floorType, int classification, int type, bool* over = nullptr) const;
    double GetSpecifyUnitCostFromFloorType(int floorType, int classification, int entry, bool* over = nullptr) const;

    // ---- whole-budget setters ----
    bool SetCastSpace(DWORD floorID, int classification, double value);
    bool SetItemUnitCost(DWORD floorID, int classification, int item, double value, bool set);
    bool SetTypeUnitCost(DWORD floorID, int classification, int type, double value, bool set);
    bool SetSpecifyUnitCost(DWORD floorID, int classification, int entry, double value, bool set);
    bool SetItemAmount(DWORD floorID, int classification, int item, double value, bool set);
    bool SetTypeAmount(DWORD floorID, int classification, int type, double value, bool set);
    bool SetSpecifyAmount(DWORD floorID, int classification, int entry, double value, bool set);
    bool SetSpecifyAutoAmount(DWORD floorID, int classification, int entry, double value, bool set);
    bool IncSpecifyAutoAmount(DWORD floorID, int classification, int entry, double value);
    // The same over the floors of a floor type.
    bool SetItemUnitCostFromFloorType(int floorType, int classification, int item, double value, bool set);
    bool SetTypeUnitCostFromFloorType(int floorType, int classification, int type, double value, bool set);
    bool SetSpecifyUnitCostFromFloorType(int floorType, int classification, int entry, double value, bool set);
    bool SetItemAmountFromFloorType(int floorType, int classification, int item, double value, bool set);
    bool SetTypeAmountFromFloorType(int floorType, int classification, int type, double value, bool set);
    bool SetSpecifyAmountFromFloorType(int floorType, int classification, int entry, double value, bool set);

    // ---- maintenance ----
    // From the owner: rows for its floors and columns for its classes, all
    // empty, then the amounts.
    bool Initialize();
    // Rows of floors that stay keep their place and unit costs, rows of
    // floors gone are dropped, new floors are appended; then the amounts.
    bool UpdateData();
    // Replaces every cast space and auto amount from the building's actual
    // estimation and the owner's costs; false, nothing changed, without an
    // owner, a building or its actual estimation.
    bool CalcAmount();
    // Rows for the given floors and columns for the given classes, all empty.
    void Initialize(const SArray<DWORD>& floorIDs, int columns);
    // Keeps the rows of floors that stay with their unit costs, drops the
    // others and appends new floors in the given order.
    void UpdateData(const SArray<DWORD>& floorIDs, int columns);
    void ResetAutoAmount();

    void Serialize(CArchive& ar, int version);
    void SerializeOld(CArchive& ar);
    using CObject::Serialize;

private:
    enum class Sel { Floor, FloorType };
    bool RowSelected(int row, Sel sel, DWORD key) const;
    template <class F>
    void ForEach(Sel sel, DWORD key, int classification, F&& f) const;
    double SumAmount(Sel sel, DWORD key, int classification, int first, int end, bool* over) const;
    double UnitCostOf(Sel sel, DWORD key, int classification, int first, int end, bool* over) const;
    bool SetUnitCostRange(Sel sel, DWORD key, int classification, int first, int end, double value, bool set, bool byItem);
    bool SetAmountRange(Sel sel, DWORD key, int classification, int first, int end, double value, bool set, bool byItem);
    bool SetAutoAmount(DWORD floorID, int classification, int entry, double value, bool set, bool add);
    void LoadTable(CArchive& ar, ULONGLONG rows, ULONGLONG columns, int version);

    SModuleReport* m_pReport = nullptr;
    SArray<DWORD> m_floorIDs;
    int m_nColumns = 0;
    SArray<Record> m_records;  // row-major, m_floorIDs.GetSize() x m_nColumns
};
