// The perspective frame: the MDI child in which the project is shown. A tab
// bar chooses the estimation kind shown ("実施工数量" for the actual
// construction objects, "建築数量積算基準" for the standard estimation
// objects; a kind without objects has no tab) and below it a splitter holds
// up to 2 x 2 panes: the perspective view at the top left and, when split,
// further views at fixed rotations. The frame keeps its window state in the
// application (one state shared by every perspective frame). As in a
// dynamic splitter, dragging a split bar to the window's edge removes its
// row or column, and dragging the bar at the edge back in restores it.
#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "kivview/scene/navigation.h"
#include "panebay/ui/mdiframe.h"
#include "platform/core/types.h"

class QSplitter;
class QTabBar;
class CProjectDoc;
class CPerspectiveView;
class CKivViewerApp;

class CPerspectiveSplitter : public QWidget {
public:
    explicit CPerspectiveSplitter(CProjectDoc* document, const std::function<QWidget*(int, int)>& factory,
                                  QWidget* parent = nullptr);

    // The camera rotations (X, Y, Z in degrees) of each pane; Z of panes
    // other than (1, 0) is kept (nan).
    struct Rotation {
        double x, y, z;
    };
    static Rotation PaneRotation(int row, int col);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    // The pane's widget; null where there is none.
    QWidget* GetPane(int row, int col) const;
    CPerspectiveView* GetPerspectiveView() const;
    // Splits into rows x columns (1 or 2 each); new panes are made by
    // CreateView. A row or column that comes or goes shares the space evenly.
    void SetSplit(int rows, int cols);
    // The split bars: between the rows, and between the columns of a row
    // (the rows' columns move together).
    QSplitter* GetRowSplitter() const { return m_pRows; }
    QSplitter* GetColumnSplitter(int row) const { return m_pColumns[row]; }
    // Whatever index is given, row 1 and column 1 go, so the perspective
    // pane stays.
    void DeleteRow(int row);
    void DeleteColumn(int col);
    // The view of the pane: (0, 0) the perspective view, others by the
    // factory (a perspective view when none is set); its camera turned by
    // PaneRotation.
    QWidget* CreateView(int row, int col);

private:
    // Makes and removes the panes; `share` splits the space of a row or
    // column that came or went evenly (a dragged bar keeps its place).
    void Split(int rows, int cols, bool share);
    void Layout(bool shareRows, bool shareCols);
    // A bar was dragged: a row or column squeezed to nothing goes, one
    // pulled out of the edge comes.
    void OnRowsMoved();
    void OnColumnsMoved(int row);

    CProjectDoc* m_pDocument;
    std::function<QWidget*(int, int)> m_factory;
    QSplitter* m_pRows = nullptr;
    QSplitter* m_pColumns[2] = {nullptr, nullptr};
    // The places of the panes in the splitters; a place without a pane is
    // kept squeezed to nothing, so that its bar stays at the edge.
    QWidget* m_aSlots[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    QWidget* m_aPanes[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    bool m_bArranging = false;
    int m_nRows = 1;
    int m_nCols = 1;
};

class CPerspectiveFrame : public CPaneBayMDIChildWnd {
public:
    enum : UINT { kSplit = 57653, kNextPane = 57680, kPreviousPane = 57681 };

    CPerspectiveFrame(CKivViewerApp* app, CProjectDoc* document);
    ~CPerspectiveFrame() override;

    bool Create(CPaneBayMDIFrameWnd* frame);
    bool PreCreateWindow() override;
    void OnDestroy() override;
    bool CanFloating() const override { return false; }
    bool OnCommand(UINT id) override;
    bool OnUpdateCommand(UINT id, bool& enabled) override;
    // The state of a command of the frame or its perspective view; false
    // when neither handles it.
    bool GetCommandState(UINT id, SCommandState& state) const;

    // Tabs for the kinds that have objects (actual first), the document's
    // kind selected; null leaves the tabs as they are.
    void UpdateTabs(CProjectDoc* document);
    // The document's update hint to every view of the frame; on hint 0 (the
    // shown buildings changed) the perspective view first fits them in.
    void OnUpdate(LPARAM hint);
    // A tab chosen: the document's estimation kind, then the views with
    // hint 1.
    void OnTabChanged(int index);

    QTabBar* GetTabBar() const { return m_pTab; }
    CPerspectiveSplitter* GetSplitter() const { return m_pSplitter; }
    CPerspectiveView* GetPerspectiveView() const;
    CProjectDoc* GetDocument() const { return m_pDocument; }
    // The focus to the next (or previous) pane of the splitter, row by row,
    // round the end; the pane that has it now.
    QWidget* ActivateNextPane(bool previous);
    // The frame's active view: the pane that last had the focus, the
    // perspective view until another had it. The view commands go to it.
    QWidget* GetActivePane() const;
    // 0 rotate, 1 move, 2 walk-through.
    int m_nMode = 0;
    // Makes the views of the panes other than (0, 0) (the section views).
    static std::function<QWidget*(CProjectDoc*, int, int)> s_sectionFactory;

private:
    CKivViewerApp* m_pApp;
    CProjectDoc* m_pDocument;
    QTabBar* m_pTab = nullptr;
    CPerspectiveSplitter* m_pSplitter = nullptr;
    bool m_bUpdatingTabs = false;
    // The perspective view fits the model in once it first has a size.
    bool m_bFitted = false;
    QPointer<QWidget> m_pActivePane;
    QMetaObject::Connection m_focusWatch;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
