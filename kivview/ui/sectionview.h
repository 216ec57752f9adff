// CSectionView: a section pane of the split perspective frame. It draws the
// bodies in a fixed parallel view (front, side or plan) with the plan-view
// drawing, pans and zooms, switches between filled and section display and
// cuts away the model inside a dragged rectangle. It makes no OpenGL
// context of its own.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "kivview/scene/navigation.h"
#include "kivview/scene/perspectivescene.h"

class CProjectDoc;
class ISetupProgress;

class CSectionView : public QWidget {
public:
    // pane: 0 front, 1 side, 2 plan.
    CSectionView(CProjectDoc* document, int pane, const SSceneOptions& options = SSceneOptions(),
                 QWidget* parent = nullptr);
    // A pane over a scene of the caller's.
    CSectionView(std::unique_ptr<SPerspectiveScene> scene, int pane, QWidget* parent = nullptr);
    ~CSectionView() override;

    // The pane of a split frame's (row, column): row 0 front, column 0 side,
    // else plan.
    static int PaneOf(int row, int col) { return row == 0 ? 0 : col == 0 ? 1 : 2; }

    SPerspectiveScene& GetScene() { return *m_pScene; }
    CProjectDoc* GetDocument() const { return m_pScene->GetDocument(); }
    // Hint 0 fits all (with notification); every hint repaints.
    void OnUpdate(LPARAM hint);
    void FitAll(bool notify);
    void OnViewCommand(UINT id);
    SCommandState GetCommandState(UINT id) const;
    // The cut's progress window (none: no progress shown).
    std::function<std::unique_ptr<ISetupProgress>()> m_beginCutProgress;
    // Right button up over a rectangle drag; the program shows its menu.
    std::function<void(const CPoint&, bool)> m_onContextMenu;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Init(int pane);
    void RefreshViews(LPARAM hint);
    void CancelDrag();
    GPoint3d Origin() const;
    void SetOrigin(const GPoint3d& origin);

    std::unique_ptr<SPerspectiveScene> m_pScene;
    SViewDrag m_drag;
    bool m_bFitted = false;
};
