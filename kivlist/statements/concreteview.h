// The concrete statement: volumes of the building's concrete report by
// span, floor, part and concrete kind (cubic metres), its page trees, its
// part, openings and summary pages and the text of its summaries.
#pragma once

#include "jobbook/estimation/reportquery.h"
#include "kivlist/statement/listview.h"
#include "kivlist/statements/quantitytable.h"

class SEstimationData;
class SConcreteReport;

class CConcreteView : public CEstimationListView {
public:
    CConcreteView() = default;
    ~CConcreteView() override;

    // Hint 0 rebuilds the lists, the volume table and the page trees; hint
    // 1 the volume table and the scroll size. Without estimation data or
    // with its concrete report off the view asks its frame to close instead.
    void OnUpdate(void* sender, LPARAM hint, CObject* object) override;
    bool IsCloseRequested() const { return m_bCloseRequested; }

    SSpecialMentions* GetSpecialMentions(SPageMap* page) override;
    bool HitTestObject(CPoint point, SObject*& solid) override;
    bool GetObjectRowRect(DWORD objectID, CRect& rect) override;
    int DrawTitlePage(CDC* dc, STitlePage* page, int pageIndex) override;
    int DrawStatementPage(CDC* dc, SStatementPage* page, int pageIndex) override;
    int DrawOpeningPage(CDC* dc, SOpeningPage* page, int pageIndex) override;
    CStringW GetStatementTitle() override;
    CStringW GetPageName(SPageMap* page) override;
    bool ExportPageText(CStringW& out, STitlePage* page, const char16_t* separator, const char16_t* lineEnd) override;

    // The rounded total of one span (kAnyPageID: all of the list), floor,
    // parts code (kAnyPageID: all 128) and kind (kAnyPageID: every kind
    // without the bracket flag); with a tree only parts of its checked part
    // pages count. IDs not in the lists give 0.
    double GetVolumeTotal(DWORD spanID, DWORD floorID, int parts, DWORD kindID, const SPageMaps* tree) const;
    void BuildVolumeTable();
    void FreeVolumeTable() { m_Table.Free(); }
    const SArray<DWORD>& GetKinds() const { return m_aKinds; }

    int DrawFloorSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex);
    int DrawFloorSpanSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex);
    int DrawSpanFloorSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex);

private:
    SEstimationData* GetData() const;
    // The report's concrete and opening records by span, floor, parts code
    // and element: built again at every update, and whenever the report's
    // lists no longer match them.
    void IndexRecords();
    const estimation::SRecordIndex& Records() const;
    const estimation::SRecordIndex& Openings() const;
    // The volume of the selected concrete records of any kind, added in
    // their order.
    double Volume(DWORD spanID, DWORD floorID, int parts) const;
    void BuildLists();
    void BuildTrees();
    int DrawConcretePageHeader(CDC* dc, DWORD spanID, DWORD floorID, const CStringW& partText);
    void DrawHeadings(CDC* dc, int row, const char16_t* quantity);
    SArray<DWORD> GetPageObjects(SPageMap* page) const;
    std::vector<SSummaryColumn> GetSummaryColumns(STitlePage* page, bool filtered) const;
    SSummaryTable GetSummaryTable(STitlePage* page) const;
    int DrawSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex);

    SArray<DWORD> m_aKinds;
    SQuantityTable m_Table;
    mutable estimation::SRecordIndex m_Records;
    mutable estimation::SRecordIndex m_Openings;
    bool m_bCloseRequested = false;
};
