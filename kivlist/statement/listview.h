// The paged statement view without its window: what every statement view
// derives from. It holds the page trees, the current page, the floor, span
// and part lists the statement shows, and the cell grid the pages are drawn
// on; it draws the page header, the cover block and the remarks, dispatches
// a page to the statement's drawer by its class, and exports the text of a
// summary page to a CSV file or the clipboard. Drawing without a device
// context measures a page; on the screen a page has unlimited rows.
#pragma once

#include "jobbook/estimation/specialmention.h"
#include "kivlist/grid/cellgrid.h"
#include "kivlist/statement/pagemap.h"
#include "morv/containers.h"
#include "platform/core/afx.h"

class CBuildingDoc;
class SObject;

class CEstimationListView : public SCellGrid {
public:
    // Update hints.
    enum : int { kHintRebuild = 0, kHintRepaint = 1, kHintSelectPage = 3, kHintSelectObject = 4 };
    // Cover options.
    enum : DWORD { kShowDate = 1, kShowAddress = 2 };
    // The commands of the two exports.
    static constexpr UINT kExportCsvCommand = 32814;
    static constexpr UINT kExportClipboardCommand = 32815;

    CEstimationListView();
    ~CEstimationListView() override;

    void SetDocument(CBuildingDoc* document) { m_pDocument = document; }
    CBuildingDoc* GetDocument() const { return m_pDocument; }

    // ---- hooks of the statements ----
    virtual SSpecialMentions* GetSpecialMentions(SPageMap* page);
    // The solid of the object drawn at the device point.
    virtual bool HitTestObject(CPoint point, SObject*& solid);
    // The logical rectangle of the object's row on the current page.
    virtual bool GetObjectRowRect(DWORD objectID, CRect& rect);
    // Draws (or, without a device context, measures) sub-page pageIndex of
    // the page and returns the rows used.
    virtual int DrawPage(CDC* dc, SPageMap* page, int pageIndex);
    virtual int DrawTitlePage(CDC* dc, STitlePage* page, int pageIndex);
    virtual int DrawStatementPage(CDC* dc, SStatementPage* page, int pageIndex);
    virtual int DrawOpeningPage(CDC* dc, SOpeningPage* page, int pageIndex);
    virtual int DrawDrainPage(CDC* dc, SDrainPage* page, int pageIndex);
    virtual CStringW GetStatementTitle();
    virtual CStringW GetPageName(SPageMap* page);
    // Appends the summary page's table as text; false when it has none.
    virtual bool ExportPageText(CStringW& out, STitlePage* page, const char16_t* separator, const char16_t* lineEnd);

    // ---- updates ----
    // Hint 0 clears the current page, 3 selects the page given as the
    // object; a statement view calls this after its own work.
    virtual void OnUpdate(void* sender, LPARAM hint, CObject* object);
    virtual void OnInitialUpdate();

    // ---- page parts ----
    // Row 0 "工事名：<project> <building>", row 1 the statement title and,
    // when given, the span and the floor name; returns 3.
    int DrawPageHeader(CDC* dc, const CStringW& spanName, const CStringW& floorName);
    // The cover block: the statement title, project, building and kind,
    // the date and the address as the options say. Returns 11, or 13 when
    // the address is shown; draws only with a device context.
    int DrawCoverPage(CDC* dc, int unused);
    // The remarks placed below the row; returns the rows they take.
    int DrawSpecialMentions(CDC* dc, int row, const SSpecialMentions* remarks);
    // The contents page: every page of its tree with its first page number.
    virtual int DrawIndexPage(CDC* dc, SIndexPage* page, int pageIndex);

    bool IsShowDate() const { return (m_dwCoverOptions & kShowDate) != 0; }
    bool IsShowAddress() const { return (m_dwCoverOptions & kShowAddress) != 0; }
    DWORD GetCoverOptions() const { return m_dwCoverOptions; }
    void SetCoverOptions(DWORD options) { m_dwCoverOptions = options; }

    // ---- pages ----
    // Takes a page tree; returns its index.
    int AddPageMaps(SPageMaps* root);
    int GetPageMapsCount() const { return static_cast<int>(m_aPageMaps.GetSize()); }
    SPageMaps* GetPageMaps(int index) const { return m_aPageMaps.GetAt(index); }
    void DeletePageMaps();
    SPageMap* GetCurrentPage() const { return m_pCurrentPage; }
    // Makes a page current: not a group and not the contents page; false
    // (and nothing changed) when refused.
    bool SelectPage(SPageMap* page);
    // The scroll size of the current page: 136 columns + 200 wide, its rows
    // + 200 high.
    CSize UpdateScrollSizes();
    CSize GetScrollSize() const { return m_sizeScroll; }
    // Inverts the row of the selected object on the current page and undoes
    // the previous inversion.
    void HighlightSelectedObject(CDC* dc);

    // ---- export ----
    // The current page's text when it is a summary page.
    bool GetExportText(CStringW& out, const char16_t* separator, const char16_t* lineEnd);
    // Writes the current summary page to a CSV file in code page 932.
    bool OnExportCsv(const char16_t* path);
    // Puts the current summary page on the clipboard as Unicode text.
    bool OnExportClipboard();

    SArray<DWORD> m_aFloors;
    SArray<DWORD> m_aSpans;
    SArray<int> m_aParts;
    DWORD m_dwSelectedObject = 0x7fffffff;

protected:
    SPArray<SPageMaps> m_aPageMaps;
    SPageMap* m_pCurrentPage = nullptr;
    CBuildingDoc* m_pDocument = nullptr;
    DWORD m_dwCoverOptions = kShowDate | kShowAddress;
    CSize m_sizeScroll;
    CRect m_rcHighlight;
    bool m_bHighlighted = false;
};
