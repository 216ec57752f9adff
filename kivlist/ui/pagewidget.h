// The statement tab of a statement frame: the current page of the statement
// view drawn on the screen (one page of unlimited rows) through a device
// context over the widget's painter, scrolled by the view's scroll size. A
// click on a row of a statement page selects the object drawn there.
#pragma once

#include <functional>

#include <QAbstractScrollArea>

class CEstimationListView;
class SObject;

class CStatementPageWidget : public QAbstractScrollArea {
public:
    explicit CStatementPageWidget(CEstimationListView* view, QWidget* parent = nullptr);

    CEstimationListView* GetView() const { return m_pView; }
    // Takes the view's scroll size and repaints.
    void Refresh();
    // The page as the screen shows it, without scrolling, on white.
    QImage RenderCurrentPage() const;
    // The solid of the object under a point of the widget's viewport; null
    // when none (the view's selected object changes only on a hit).
    SObject* PickObject(const QPoint& point);
    // Told of every picked solid.
    void SetPickHandler(std::function<void(SObject*)> handler) { m_onPick = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void UpdateScrollBars();

    CEstimationListView* m_pView;
    std::function<void(SObject*)> m_onPick;
};
