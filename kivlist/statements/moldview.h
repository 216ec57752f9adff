// The formwork statement: areas of the building's formwork report by span,
// floor, part and extraction item (square metres), its page trees, its
// statement, openings and summary pages and the text of its summaries.
#pragma once

#include "jobbook/estimation/reportquery.h"
#include "kivlist/statement/listview.h"
#include "kivlist/statements/quantitytable.h"

class SEstimationData;
class SMoldReport;

class CMoldView : public CEstimationListView {
public:
    CMoldView() = default;
    ~CMoldView() override;

    // Hint 0 rebuilds the lists, the area table and the page trees; hint 1
    // the area table and the scroll size. Without estimation data or with
    // its formwork report off the view asks its frame to close instead.
    void OnUpdate(void* sender, LPARAM hint, CObject* object) override;
    bool IsCloseRequested() const { return m_bCloseRequested; }

    SSpecialMentions* GetSpecialMentions(SPageMap* page) override;
    bool HitTestObject(CPoint point, SObject*& solid) override;
    bool GetObjectRowRect(DWORD objectID, CRect& rect) override;
    int DrawTitlePage(CDC* dc, STitlePage* page, int pageIndex) override;
    int DrawStatementPage(CDC* dc, SStatementPage* page, int pageIndex) override;
    int DrawOpeningPage(CDC* dc, SOpeningPage* page, int pageIndex) override;
    int DrawDrainPage(CDC* dc, SDrainPage* page, int pageIndex) override;
    CStringW GetStatementTitle() override;
    CStringW GetPageName(SPageMap* page) override;
    bool ExportPageText(CStringW& out, STitlePage* page, const char16_t* separator, const char16_t* lineEnd) override;
    // The cover block; rows it takes (drawn only with a device context).
    virtual int DrawCover(CDC* dc);

    // The rounded total of one span (kAnyPageID: all of the list), one
    // floor (likewise), one part (kAnyPageID: all 128) and one item column;
    // with a tree only its checked statement pages count. IDs not in the
    // lists give 0.
    double GetTotal(DWORD spanID, DWORD floorID, int part, int item, const SPageMaps* tree) const;
    // The same by list index, -1 for all.
    double SumSpaces(int spanIndex, int floorIndex, int part, int item, const SPageMaps* tree) const;
    void BuildSpaceTable();
    void FreeSpaceTable() { m_Table.Free(); }
    const SArray<int>& GetShownItems() const { return m_aShownItems; }

    int DrawFloorTable(CDC* dc, STitlePage* page, int startRow, int pageIndex);
    int DrawFloorSpanTable(CDC* dc, STitlePage* page, int startRow, int pageIndex);
    int DrawSpanFloorTable(CDC* dc, STitlePage* page, int startRow, int pageIndex);

private:
    SEstimationData* GetData() const;
    const SMoldReport* GetReport() const;
    // The report's element and opening records by span, floor, parts code
    // and element: built again at every update, and whenever the report's
    // lists no longer match them.
    void IndexRecords();
    const estimation::SRecordIndex& Records() const;
    const estimation::SRecordIndex& Openings() const;
    // The counted area of the selected element records, added in their order.
    double Area(DWORD spanID, DWORD floorID, int part) const;
    void BuildLists();
    void BuildTrees();
    int DrawStatementHeader(CDC* dc, DWORD spanID, DWORD floorID, const CStringW& partName);
    SArray<DWORD> GetPageObjects(SPageMap* page) const;
    // The columns and the table of a summary page.
    std::vector<SSummaryColumn> GetSummaryColumns(STitlePage* page, bool filtered) const;
    SSummaryTable GetSummaryTable(STitlePage* page) const;
    int DrawSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex);
    // The rounded value of one item column of a cell.
    double CellValue(const double* cells, int item) const;

    SQuantityTable m_Table;
    mutable estimation::SRecordIndex m_Records;
    mutable estimation::SRecordIndex m_Openings;
    SArray<int> m_aShownItems;
    bool m_bCloseRequested = false;
};
