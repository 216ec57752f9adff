// The docking panes of the viewer's main frame.
//
// The project pane shows the project, its buildings (image 2 shown, 3 not
// shown) and the floors of the shown buildings (images 4, 6, 8 by floor
// type, one more when the floor is hidden); "表示" and "非表示" show and hide
// a building or a floor, "このフロア以外非表示" hides every other floor. A
// double click shows an item that is not shown (odd image) and hides a shown
// one, Enter shows; the context menu opens over buildings and floors.
//
// The filter pane has two tabs: "色分けの凡例" lists the colour classes of
// the active view's colouring (selected rows are drawn pale) and "部位フィルタ"
// the part slots with their three states (0 hidden, 1 half-transparent,
// 2 shown); a click on a row's box cycles its state, a click on its text
// only selects it, Ctrl+A selects every row and the context menu sets the
// state of the selected rows. Changes are coalesced: the views are updated
// once, 500 ms after the last change.
#pragma once

#include <functional>

#include "panebay/ui/panes.h"
#include "platform/core/types.h"

class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QTableWidget;
class QMenu;
class CProjectDoc;
class CPerspectiveView;

class CProjectPane : public CPaneBayDialog {
public:
    enum : UINT { kDialogId = 141, kShow = 32781, kHide = 32821, kHideOthers = 32877 };
    enum : int { kIdRole = Qt::UserRole + 1, kKindRole, kImageRole };
    enum : int { kProjectItem = 0, kBuildingItem = 1, kFloorItem = 2 };

    explicit CProjectPane(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;

    // Refills the tree from g_pDocument (empty without one); expands the
    // project item when asked.
    void UpdateTree(bool expand);
    QTreeWidget* GetTree() const { return m_pTree; }
    QTreeWidgetItem* FindBuildingItem(DWORD id) const;
    QTreeWidgetItem* FindFloorItem(DWORD building, DWORD floor) const;
    // The commands on the selected item; false when they do not apply.
    bool OnShow();
    bool OnHide();
    bool OnHideOthers();
    // A double click on the item: shown when its image is odd, else hidden.
    bool OnItemDoubleClicked(QTreeWidgetItem* item);
    // The menu of the item ("表示" the default, each checked and enabled as
    // the selection's state tells); null on the project item, without an
    // item or without a project. The caller owns it.
    QMenu* CreateItemMenu(QTreeWidgetItem* item);
    // Called after a building was shown, to open or activate the
    // perspective window.
    void SetShowHandler(std::function<void()> handler) { m_onShown = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* m_pTree = nullptr;
    std::function<void()> m_onShown;
};

// The pane's clock: tests replace it to run the 500 ms wait at once.
class CFilterPane : public CPaneBayDialog {
public:
    enum : UINT { kDialogId = 143, kStateShown = 32895, kStateHidden = 32896, kStateTranslucent = 32897 };
    enum : int { kDelay = 500 };
    // The part list's one column, "部位名称", in pixels.
    static constexpr int kFilterColumnWidth = 180;

    explicit CFilterPane(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;

    // Refills both lists for the view (null: empties both).
    void Refresh(CPerspectiveView* view);
    // The view the pane works on (null: none); set by the main frame.
    void SetViewSource(std::function<CPerspectiveView*()> source) { m_activeView = std::move(source); }

    // Legend rows of a colour mode: texts, colours, and the document's flag
    // array the rows select.
    static int LegendRowCount(const CProjectDoc& document, int mode);
    static CStringW LegendRowText(const CProjectDoc& document, int mode, int row);
    static COLORREF LegendRowColor(const CProjectDoc& document, const COLORREF* kindColors, int mode, int row);
    static int* LegendFlag(CProjectDoc& document, int mode, int row);

    // A legend row selected or not.
    void OnLegendSelection(int row, bool selected);
    // A click on the state box of a part row: the next state.
    void OnFilterClick(int row);
    // A left click on the part list at pos (viewport coordinates): on a
    // row's box the next state, elsewhere nothing more than the selection.
    void OnFilterListClick(const QPoint& pos);
    // Whether pos (viewport coordinates) lies on the box of the row.
    bool IsOnStateBox(int row, const QPoint& pos) const;
    // 32895 / 32896 / 32897 on the selected part rows; the views are
    // updated at once.
    void SetSelectedState(int state);
    // The part list's context menu ("表示", "非表示", "半透明"): each item
    // enabled while a row is selected, checked while a selected row has its
    // state. The caller owns it.
    QMenu* CreateFilterMenu();
    // Where the menu opens (global coordinates): at the mouse, or, opened
    // from the keyboard, at the first selected row (the list's corner
    // without one).
    QPoint FilterMenuPoint(bool keyboard, const QPoint& mouse) const;
    // The timer ran out: the views are updated when something changed.
    void OnTimer();
    bool IsChanged() const { return m_bChanged; }

    QTabWidget* GetTabs() const { return m_pTabs; }
    QTableWidget* GetLegendList() const { return m_pLegend; }
    QTreeWidget* GetFilterList() const { return m_pFilter; }

    // The delay's timer: started (or restarted) with Restart, run out by
    // the clock's owner. Tests use a fake one.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual void Restart(int milliseconds) = 0;
    };
    void SetTimer(Timer* timer) { m_pTimer = timer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RestartTimer();
    CPerspectiveView* ActiveView() const { return m_activeView ? m_activeView() : nullptr; }

    QTabWidget* m_pTabs = nullptr;
    QTableWidget* m_pLegend = nullptr;
    QTreeWidget* m_pFilter = nullptr;
    QTimer* m_pQtTimer = nullptr;
    Timer* m_pTimer = nullptr;
    std::function<CPerspectiveView*()> m_activeView;
    bool m_bUpdating = true;
    bool m_bChanged = false;
};
