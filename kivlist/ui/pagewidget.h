// The statement tab of a statement frame: the current page of the statement
// view drawn on the screen (one page of unlimited rows) through a device
// context over the widget's painter, scrolled and zoomed. The page scrolls
// with the scroll bars, the mouse wheel (Shift+wheel sideways) and the keys
// (arrows, Page Up/Down, Home/End: top-left and bottom-right); Page Down
// at the end of a page goes on to the next page and Page Up at its start
// back to the previous one; Ctrl+wheel zooms. A click on a row of a
// statement page selects the object drawn there. A contents page, which the
// view does not take as its current page, is shown in its place on request.
#pragma once

#include <functional>

#include <QAbstractScrollArea>

class CEstimationListView;
class SObject;
class SPageMap;

class CStatementPageWidget : public QAbstractScrollArea {
public:
    // The zoom range and the steps of zooming in and out, in percent.
    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 400;

    explicit CStatementPageWidget(CEstimationListView* view, QWidget* parent = nullptr);

    CEstimationListView* GetView() const { return m_pView; }
    // Takes the page's size and repaints.
    void Refresh();
    // Shows the page instead of the view's current page (a contents page);
    // null goes back to the current page.
    void ShowPage(SPageMap* page);
    // The page on the screen: the one shown on request, else the view's current page.
    SPageMap* GetShownPage() const;
    // The page's size in logical units (at 100 %).
    QSize GetPageSize() const;
    // The page as the screen shows it at 100 %, without scrolling, on white.
    QImage RenderCurrentPage() const;
    // The solid of the object under a point of the widget's viewport; null
    // when none (the view's selected object changes only on a hit).
    SObject* PickObject(const QPoint& point);
    // Told of every picked solid.
    void SetPickHandler(std::function<void(SObject*)> handler) { m_onPick = std::move(handler); }
    // Asked to show the next (+1) or the previous (-1) page when Page Down
    // (Page Up) is pressed at the end (start) of the page; true when it did.
    void SetTurnHandler(std::function<bool(int)> handler) { m_onTurn = std::move(handler); }

    // ---- zoom ----
    int GetZoom() const { return m_nZoom; }
    // Clamped to the range; keeps the point of the page at the viewport's
    // centre (or at `anchor`, a viewport point) where it was.
    void SetZoom(int percent, const QPoint* anchor = nullptr);
    void ZoomIn();
    void ZoomOut();
    // The zoom at which the page's width (or the whole page) fits the viewport.
    int GetFitWidthZoom() const;
    int GetFitPageZoom() const;
    // The zoom new page views start with; every zoom change sets it (the
    // application keeps it in the settings).
    static int GetSavedZoom();
    static void SetSavedZoom(int percent);
    // The next step up or down from a zoom.
    static int NextZoom(int percent, bool in);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void UpdateScrollBars();

    CEstimationListView* m_pView;
    SPageMap* m_pShownPage = nullptr;
    int m_nZoom;
    std::function<void(SObject*)> m_onPick;
    std::function<bool(int)> m_onTurn;
};
