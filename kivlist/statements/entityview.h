// The count and length statement: how many foundations, columns, other
// members and fittings a building has and how many metres of strip
// foundation, column, girder, step, wall, handrail, other member, drain and
// precast girder, each per estimate name. The view keeps a quantity table by
// list kind, span, floor and estimate list, builds the page trees ("全体",
// and with several spans "スパン/フロア" and "フロア/スパン"), draws one
// record page per list kind and floor and the three summary tables, exports
// the summaries as text and links record rows with the entity objects of
// the plan view.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "kivlist/statement/listview.h"

class SEstimationData;
class SEntityObject;
class SEntityReport;
class SEntityList;
class SObjectsData;

class CEntityView : public CEstimationListView {
public:
    // List kinds are 1 .. 13; kind 0 has no lists; -1 stands for all kinds.
    static constexpr int kKindCount = 13;
    static constexpr int kAllKinds = -1;
    // Materials per record page row half and the first material row.
    static constexpr int kHalfColumns = 67;
    static constexpr int kFirstRecordRow = 6;

    // One summary row: kind 0 marks a separator; the list ID is a range
    // index for steps, handrails and drains; the scope ID is the floor or
    // span of the row set (0x7fffffff for the whole tree or all floors or
    // spans); bZero is 1 for a list without quantity on the checked pages
    // that has one on some page of the tree (exported only).
    struct RowIndex {
        int nKind = 0;
        DWORD dwListID = 0x7fffffff;
        DWORD dwScopeID = 0x7fffffff;
        BYTE bZero = 0;
        bool IsSeparator() const { return nKind == 0; }
        bool operator==(const RowIndex& o) const
        {
            return nKind == o.nKind && dwListID == o.dwListID && dwScopeID == o.dwScopeID && bZero == o.bZero;
        }
    };
    using RowArray = std::vector<RowIndex>;
    // Row sets by floor or span ID; 0x7fffffff holds all floors or spans.
    using RowMap = std::map<DWORD, RowArray>;

    CEntityView() = default;
    ~CEntityView() override;

    // ---- kinds ----
    // "独立キソ", "布キソ", ...; empty for no kind.
    static CStringW GetKindLabel(int kind);
    // "ヶ所" for the piece kinds, "ｍ" for the length kinds; empty otherwise.
    static CStringW GetKindUnit(int kind);
    static bool IsPieceKind(int kind);
    // Steps, handrails and drains: lists are size ranges kept in their order.
    static bool IsRangeKind(int kind);

    // ---- updates ----
    // Hint 0 rebuilds the lists, the quantity table, the page trees and the
    // summary rows; hint 1 the table and the summary rows; hint 4 selects
    // the page of an entity object picked in a view of the same frame and
    // highlights its row. Without estimation data or with its count and
    // length report off the view asks its frame to close instead.
    void OnUpdate(void* sender, LPARAM hint, CObject* object) override;
    bool IsCloseRequested() const { return m_bCloseRequested; }
    // Whether hint 4 from this sender is a pick in this view's frame; the
    // window layer decides, the headless view takes any sender.
    virtual bool IsSenderInFrame(void* sender) const { return sender != nullptr; }
    // Called when a pick made a page current, so that the page tree can
    // select its item; nothing here.
    virtual void OnPagePicked(SPageMap* page) { (void)page; }

    // ---- hooks of the statement view ----
    SSpecialMentions* GetSpecialMentions(SPageMap* page) override;
    // No solid: the rows of this statement stand for entity objects (see
    // HitTestEntity).
    bool HitTestObject(CPoint point, SObject*& solid) override;
    bool GetObjectRowRect(DWORD materialID, CRect& rect) override;
    int DrawPage(CDC* dc, SPageMap* page, int pageIndex) override;
    int DrawTitlePage(CDC* dc, STitlePage* page, int pageIndex) override;
    CStringW GetStatementTitle() override;
    CStringW GetPageName(SPageMap* page) override;
    bool ExportPageText(CStringW& out, STitlePage* page, const char16_t* separator, const char16_t* lineEnd) override;
    // One record page (or, without a device context, its rows; measuring
    // sets its page count).
    virtual int DrawEntityPage(CDC* dc, SEntityPage* page, int pageIndex);

    // The entity object of the material row under the device point on the
    // current record page; the object belongs to the building's objects data.
    bool HitTestEntity(CPoint point, const SEntityObject*& object) const;
    // The label of a page-tree node: "全体", "スパン/フロア", "フロア/スパン"
    // for the roots, "集計", "目次", span, floor and kind names below.
    CStringW GetNodeLabel(SPageMap* page);

    // ---- the quantity table ----
    // The report's quantity of a kind (or -1: all) for the span, floor and
    // list (0x7fffffff: any): pieces, or metres; unrounded.
    double GetReportQuantity(int kind, DWORD spanID, DWORD floorID, DWORD listID) const;
    // The counted list IDs of a kind in the estimate settings' order, and
    // sorted by estimate name (ranges keep their order).
    std::vector<DWORD> GetCountedListIDs(int kind) const;
    std::vector<DWORD> GetSortedListIDs(int kind) const;
    // The estimate or range name; empty for no kind.
    CStringW GetEstimateName(int kind, DWORD listID) const;
    // Rebuilds the span and floor lists and the table.
    void BuildQuantityTable();
    void FreeQuantityTable();
    // The table value of one cell (unrounded); 0 when absent.
    double GetTableValue(int kind, int spanIndex, int floorIndex, DWORD listID) const;
    // The sum of the table values, each rounded to the significant digits
    // before it is added, over a kind (-1: all), span and floor (0x7fffffff:
    // all of the lists) and list (0x7fffffff: the counted lists' sum). With
    // a tree only the cells of its checked record pages of the kind count.
    // A span or floor outside the lists gives 0.
    double GetQuantityTotal(int kind, DWORD spanID, DWORD floorID, DWORD listID, const SPageMaps* tree) const;

    // ---- summaries ----
    void BuildSummaryRows();
    // Whether the list has a nonzero quantity on any page (checked or not)
    // of the tree: mode 0 over all spans and floors, 1 over the floors of
    // the span, 2 over the spans of the floor.
    bool HasQuantityOnAnyPage(int kind, DWORD spanID, DWORD floorID, DWORD listID, const SPageMaps* tree,
                              int mode) const;
    // The value rows (drawn) and the full rows (exported).
    const RowArray& GetWholeRows(bool full) const { return full ? m_aWholeFull : m_aWholeRows; }
    const RowMap& GetFloorRows(bool full) const { return full ? m_mapFloorFull : m_mapFloorRows; }
    const RowMap& GetSpanRows(bool full) const { return full ? m_mapSpanFull : m_mapSpanRows; }
    int DrawWholeSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex);
    int DrawFloorSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex);
    int DrawSpanSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex);
    // The floors of the floor list with pages in the tree (under the span
    // when one is given), in list order or from the last to the first; the
    // spans of the span list with pages (on the floor when one is given).
    std::vector<DWORD> GetSummaryFloors(const SPageMaps* tree, DWORD spanID, bool checkedOnly, bool lastFirst) const;
    std::vector<DWORD> GetSummarySpans(const SPageMaps* tree, DWORD floorID, bool checkedOnly) const;

    // ---- record pages and entity objects ----
    // The materials listed on a record page, as the drawer lists them.
    std::vector<DWORD> GetPageMaterials(const SEntityPage* page) const;
    int DrawEntityPageHeader(CDC* dc, const CStringW& spanName, const CStringW& floorName, const CStringW& kindLabel);
    // The first kind whose entity objects hold an equal object; 0 when none.
    int GetEntityKind(const SEntityObject& object) const;
    // The entity object of a material row: in the span, or (0x7fffffff) in
    // any span of the span list; false when none.
    bool FindEntityObject(int kind, DWORD materialID, DWORD spanID, const SEntityObject*& object) const;

private:
    SEstimationData* GetData() const;
    const SEntityReport* GetReport() const;
    const SEntityList* GetSettings() const;
    const SObjectsData* GetObjects() const;
    void BuildLists();
    void BuildTrees();
    // The sum over positions (-1: all) of the rounded cells, filtered by the
    // tree's checked pages when given.
    double SumQuantityTable(int kind, int spanIndex, int floorIndex, DWORD listID, const SPageMaps* tree) const;
    void BuildRowSet(DWORD spanID, DWORD floorID, DWORD scopeID, const SPageMaps* tree, int mode, RowArray& rows,
                     RowArray& full) const;
    // The sets of each floor (or span) of the list and of all of them.
    void BuildGroupedRows(const SPageMaps* tree, const SArray<DWORD>& ids, bool bySpan, RowMap& rows,
                          RowMap& full) const;
    // The quantity of one material's records on a page: pieces or metres.
    double GetMaterialQuantity(int kind, DWORD materialID, DWORD spanID, CStringW* name, CStringW* listName,
                               CStringW* listSize) const;
    // A summary table drawn in blocks of nine columns.
    struct SummaryBlockLayout;
    int DrawSummaryBlocks(CDC* dc, int row, const SummaryBlockLayout& layout);
    // The table by floor or by span, and the all-floors or all-spans part.
    int DrawGroupedSummary(CDC* dc, STitlePage* page, int startRow, int pageIndex, bool bySpan);
    // Exported rows: leadCells empty cells, the kind label on a group's
    // first row, the name, the unit, the total and one value per column.
    void WriteSummaryRows(CStringW& out, const RowArray& rows, int leadCells, DWORD totalSpan, DWORD totalFloor,
                          const std::vector<DWORD>& columns, bool columnsAreSpans, const SPageMaps* tree,
                          const char16_t* separator, const char16_t* lineEnd) const;
    // The kinds of the tree's record pages under a span and floor of the
    // lists, in tree order. While a scope is open (building rows, drawing
    // or exporting a summary, when check marks cannot change) the answers
    // are kept.
    const std::vector<int>& PageKinds(const SPageMaps* tree, int spanIndex, int floorIndex, bool checkedOnly) const;
    class PageCacheScope {
    public:
        explicit PageCacheScope(const CEntityView& view);
        ~PageCacheScope();
        PageCacheScope(const PageCacheScope&) = delete;
        PageCacheScope& operator=(const PageCacheScope&) = delete;

    private:
        const CEntityView& m_View;
    };
    CStringW SpanName(DWORD spanID) const;
    CStringW FloorName(DWORD floorID) const;

    RowArray m_aWholeRows;
    RowMap m_mapSpanRows;
    RowMap m_mapFloorRows;
    // [kind][span × floor] → list ID → value; 0x7fffffff the counted sum.
    std::vector<std::vector<std::map<DWORD, double>>> m_aTable;
    int m_nTableSpans = 0;
    int m_nTableFloors = 0;
    RowArray m_aWholeFull;
    RowMap m_mapSpanFull;
    RowMap m_mapFloorFull;
    bool m_bCloseRequested = false;
    mutable int m_nPageCacheUsers = 0;
    mutable std::map<std::pair<const SPageMaps*, bool>, std::vector<std::pair<bool, std::vector<int>>>> m_mapPageKinds;
    mutable std::vector<int> m_aPageKindsScratch;
};
