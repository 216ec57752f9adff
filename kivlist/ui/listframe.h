// The statement frame: an MDI child frame whose client is a splitter with
// the page tree (200 wide) and a tab window: "計算書" (the statement view),
// "平面図" (one plan per floor) and "詳細情報" (the selected element). The
// frame of each statement answers the hooks: its statement name, its plan
// and detail views and the names of its summary pages. The title is
// "%s - %s(%s)": the document title, the statement name and the name of
// the estimation kind.
#pragma once

#include <memory>

#include "kivlist/document/buildingdoc.h"
#include "kivlist/statement/pagemap.h"
#include "panebay/ui/mdiframe.h"
#include "platform/core/cstring.h"

class QSplitter;
class QTabWidget;
class QPrinter;
class CEstimationListView;
class CEstimationListTreeView;
class CStatementPageWidget;
class CObjectView;
class CObjectDetailView;
class SObject;

class CEstimationListFrame : public CPaneBayMDIChildWnd {
public:
    // Commands of the frame.
    static constexpr UINT kPropertyCommand = 32791;
    static constexpr UINT kPrintCommand = 57607;
    static constexpr UINT kPrintPdfCommand = 32850;
    static constexpr UINT kExportCsvCommand = 32814;
    static constexpr UINT kExportClipboardCommand = 32815;
    // Zoom of the statement page (view menu).
    static constexpr UINT kZoomInCommand = 32900;
    static constexpr UINT kZoomOutCommand = 32901;
    static constexpr UINT kZoomActualCommand = 32902;
    static constexpr UINT kZoomFitWidthCommand = 32903;
    static constexpr UINT kZoomFitPageCommand = 32904;

    // Plan views a frame may ask for.
    enum class PlanView { None, Objects, EarthWork, Entity };

    CEstimationListFrame();
    ~CEstimationListFrame() override;

    // Builds the client for the statement view (taken) over the building
    // and kind, sends the initial update and creates the window in the main
    // frame. False (nothing shown) when the view has nothing to show.
    bool Open(CPaneBayMDIFrameWnd* mainFrame, CEstimationListView* view, SProjectData* project,
              SBuildingData* building, int kind);

    // ---- hooks ----
    virtual CStringW GetStatementName() const { return CStringW(); }
    virtual PlanView GetPlanViewClass() const { return PlanView::Objects; }
    virtual bool HasDetailView() const { return true; }
    // The text of a tree node that the statement view does not name.
    virtual CStringW GetTitlePageName(int titleType) const;
    // Whether the statement view wants its frame closed (nothing to show).
    virtual bool IsCloseRequested() const { return false; }

    // ---- state ----
    CBuildingDoc& GetDocument() { return m_document; }
    CEstimationListView* GetStatementView() const { return m_pView.get(); }
    CEstimationListTreeView* GetTreeView() const { return m_pTree; }
    CStatementPageWidget* GetPageWidget() const { return m_pPage; }
    QTabWidget* GetTabs() const { return m_pTabs; }
    QSplitter* GetSplitter() const { return m_pSplitter; }
    CObjectDetailView* GetDetailView() const { return m_pDetail; }
    CStringW GetFrameTitle() const;
    // The view's update with a hint, then the page widget, the tree (hint
    // 0) and the plans follow.
    void UpdateViews(int hint);
    // Binds the document to the project again (after a reload); false when
    // the building is gone (the frame then closes).
    bool Rebind(SProjectData* project);
    DWORD GetBuildingID() const { return m_dwBuildingID; }
    int GetKind() const { return m_document.GetKind(); }

    // Shows the statement of one span (kAnyPageID: of every span); the
    // views rebuild their pages.
    void SetSpanSelection(DWORD spanID);
    // The chosen span; kAnyPageID for all.
    DWORD GetSpanSelection() const;

    // ---- pages ----
    // Makes the node's page current and shows it; a contents page is shown
    // without becoming current.
    bool SelectPage(SPageMap* node);
    // Shows the page after (step 1) or before (step -1) the one on the
    // screen among all pages of its tree; false when there is none.
    bool TurnPage(int step);
    // The marked pages of the tree of the page on the screen (a contents
    // page's tree too; the first tree when none is shown), in tree order:
    // the pages printing, preview and PDF take.
    SPageList GetMarkedPages() const;
    // Numbers the marked pages of the node's tree as the PDF export does
    // (A4 landscape), for a contents page on the screen.
    void NumberPages(SPageMap* node);
    // Prints the marked pages, only the sheets of the printer's page range
    // when it has one; the sheets printed (0, and nothing started, when the
    // range holds none). `total` gets the sheets of all marked pages.
    int PrintMarkedPages(QPrinter& printer, int* total = nullptr);
    int PrintMarkedPagesToPdf(const CStringW& path);
    // The current summary page as CSV (code page 932) or on the clipboard.
    bool ExportCsv(const CStringW& path);
    bool ExportClipboard();
    // The commands' exports: a file that cannot be written is told and
    // leaves nothing behind.
    bool SavePdf(const CStringW& path);
    bool SaveCsv(const CStringW& path);
    // The element of a picked solid goes to the detail view.
    void ShowObject(SObject* solid);

    bool OnCommand(UINT id) override;
    bool OnUpdateCommand(UINT id, bool& enabled) override;
    // The property command: the formwork and concrete frames open their
    // sheet; the others have no handler.
    virtual bool HasProperty() const { return false; }
    virtual void OnProperty() {}

private:
    // A window standing partly outside the main window's area comes in.
    void KeepInsideArea();
    // The file an export goes to, asked in the suite's file dialog; empty
    // when cancelled.
    CStringW AskSavePath(const char16_t* caption, const char16_t* extension, const char16_t* filter);
    static bool IsZoomCommand(UINT id);
    bool OnZoomCommand(UINT id);
    CStringW NodeName(SPageMap* node, int treeIndex) const;
    void BuildPlans();
    // The first marked page of the first tree that can be shown.
    void SelectFirstPage();
    // The tree, the plans and the detail after the view rebuilt its pages.
    void AfterRebuild();

    CBuildingDoc m_document;
    DWORD m_dwBuildingID = 0x7fffffff;
    std::unique_ptr<CEstimationListView> m_pView;
    QSplitter* m_pSplitter = nullptr;
    CEstimationListTreeView* m_pTree = nullptr;
    QTabWidget* m_pTabs = nullptr;
    QTabWidget* m_pPlans = nullptr;
    CStatementPageWidget* m_pPage = nullptr;
    CObjectDetailView* m_pDetail = nullptr;
};
