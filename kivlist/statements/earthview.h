// The earthwork and foundation-work statement: the floors and parts that
// carry earthwork records, per-floor totals in hundredths of the unit with
// their page filter, the surplus-soil balance, the summary rows and their
// exported text, the page tree and page names.
#pragma once

#include <array>
#include <vector>

#include "kivlist/statement/listview.h"

class SEstimationData;
class SEarthWorkReport;
class SUnderConcreteList;

class CEarthWorkView : public CEstimationListView {
public:
    static constexpr int kPartCount = 9;

    // One summary row: its kind and part index (-1: none or all parts).
    struct RowIndex {
        int nKind = 0;
        int nPart = -1;
        bool operator==(const RowIndex& o) const { return nKind == o.nKind && nPart == o.nPart; }
    };

    // The totals tables; each entry in hundredths of its unit.
    enum Table {
        kExcavation,
        kBackFill,
        kHeapFill,
        kSheathing,
        kCram,
        kVapourproof,
        kInsulation,
        kRubbleMold,
        kRubbleVolume,
        kGirderBottom,
        kLevelingGround,  // these four hold 9 entries per floor
        kBrokenStone,
        kLevelingMoldLength,
        kLevelingConcrete,
        kTableCount
    };

    CEarthWorkView() = default;
    ~CEarthWorkView() override;

    // Hint 0 rebuilds the floor and part lists, the totals, the summary rows
    // and the page tree; hint 1 the totals. Without estimation data or with
    // its earthwork report off the view asks its frame to close instead.
    void OnUpdate(void* sender, LPARAM hint, CObject* object) override;
    bool IsCloseRequested() const { return m_bCloseRequested; }

    SSpecialMentions* GetSpecialMentions(SPageMap* page) override;
    // The record pages by class; others go to the base view.
    int DrawPage(CDC* dc, SPageMap* page, int pageIndex) override;
    // The summary page: cover, the summary rows by floor in blocks of seven
    // floors, the remarks; measuring sets the page count.
    int DrawTitlePage(CDC* dc, STitlePage* page, int pageIndex) override;
    // The solid of the record under the device point, or the row of a
    // record, on the current page when it lists solids.
    bool HitTestObject(CPoint point, SObject*& solid) override;
    bool GetObjectRowRect(DWORD objectID, CRect& rect) override;
    CStringW GetStatementTitle() override;
    CStringW GetPageName(SPageMap* page) override;
    bool ExportPageText(CStringW& out, STitlePage* page, const char16_t* separator, const char16_t* lineEnd) override;

    // ---- totals (m³, m² or m); floor kAnyPageID: every floor of the floor
    // list; part -1: the nine parts. With a tree only floors (and parts)
    // whose checked pages carry the quantity count. ----
    void CalculateTotals();
    void ClearTotals();
    double GetExcavationTotal(DWORD floor, const SPageMaps* tree) const;
    double GetBackFillTotal(DWORD floor, const SPageMaps* tree) const;
    double GetHeapFillTotal(DWORD floor, const SPageMaps* tree) const;
    double GetSheathingTotal(DWORD floor, const SPageMaps* tree) const;
    double GetLevelingGroundTotal(DWORD floor, int part, const SPageMaps* tree) const;
    double GetBrokenStoneTotal(DWORD floor, int part, const SPageMaps* tree) const;
    double GetLevelingMoldLengthTotal(DWORD floor, int part, const SPageMaps* tree) const;
    double GetLevelingConcreteTotal(DWORD floor, int part, const SPageMaps* tree) const;
    double GetCramTotal(DWORD floor, const SPageMaps* tree) const;
    double GetVapourproofTotal(DWORD floor, const SPageMaps* tree) const;
    double GetInsulationTotal(DWORD floor, const SPageMaps* tree) const;
    double GetRubbleMoldTotal(DWORD floor, const SPageMaps* tree) const;
    double GetRubbleConcreteTotal(DWORD floor, const SPageMaps* tree) const;
    double GetGirderBottomTotal(DWORD floor, const SPageMaps* tree) const;
    // Excavation less the backfill and heap fill taken from it.
    double GetSurplusSoil(const SPageMaps* tree) const;

    // ---- summary ----
    void BuildSummaryRows();
    const std::vector<RowIndex>& GetSummaryRows() const { return m_aRows; }
    // The name, size text, remark and unit of summary row i.
    void GetRowTexts(int i, CStringW& name, CStringW& spec, CStringW& remark, CStringW& unit) const;
    // The value of a row for a floor (kAnyPageID: the total column).
    double GetRowValue(const RowIndex& row, DWORD floor, const SPageMaps* tree) const;

    // Values rounded to hundredths as the tables store them.
    static int ToHundredths(double value);

    // One record page, or its rows when measuring (no device context).
    struct RecordLayout;
    int DrawRecordPage(CDC* dc, SPageMap* page, int pageIndex, const RecordLayout& layout);
    // The layout and records of a record page; false for other pages.
    bool GetRecordLayout(SPageMap* page, RecordLayout& layout) const;
    // The floors shown as summary columns, lowest first.
    std::vector<DWORD> GetSummaryFloors(const SPageMaps* tree, bool checkedOnly) const;

private:
    SEstimationData* GetData() const;
    const SEarthWorkReport* GetReport() const;
    const SUnderConcreteList* GetSettings() const;
    void BuildLists();
    void BuildTree();
    // Whether the floor (and part) counts under the tree for the table.
    bool Counts(Table table, DWORD floor, int part, const SPageMaps* tree) const;
    double Total(Table table, DWORD floor, int part, const SPageMaps* tree) const;

    std::array<std::vector<int>, kTableCount> m_aTotals;
    int m_nTotalFloors = 0;
    std::vector<RowIndex> m_aRows;
    bool m_bCloseRequested = false;
};
