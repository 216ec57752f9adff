// CSectionView: a section pane of the split perspective frame. It draws the
// bodies in a fixed parallel view (front, side or plan) with the plan-view
// drawing, pans and zooms, switches between filled and section display and
// cuts away the model inside a dragged rectangle. It makes no OpenGL
// context of its own.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "kivview/scene/navigation.h"
#include "kivview/scene/perspectivescene.h"
#include "platform/core/cstring.h"

class CProjectDoc;
class ISetupProgress;
class QPagedPaintDevice;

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

    // The context menu at pt (client coordinates), as in the perspective
    // view; its commands come back to OnViewCommand.
    void ShowContextMenu(const CPoint& pt, bool dragged);
    QMenu* GetContextMenu() const { return m_pContextMenu; }
    const SViewDrag& GetDrag() const { return m_drag; }
    // The focus rectangle of a rectangle drag as shown (empty when none).
    const CRect& GetFocusRect() const { return m_rcFocus; }
    // Times the pane was drawn (moving the focus rectangle does not draw it).
    int GetSceneFrameCount() const { return m_nSceneFrames; }

    // Image export and printing render the OpenGL scene with this pane's
    // camera and flags (see CPerspectiveView).
    bool ExportImage(const CStringW& path);
    void OnExportImage();
    bool Print(QPagedPaintDevice& device);
    void OnFilePrint();
    void OnFilePrintPreview();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Repaint();
    // The scene's camera on the document's origin, centred in the pane.
    void PrepareCamera();
    void Init(int pane);
    void RefreshViews(LPARAM hint);
    void CancelDrag();
    GPoint3d Origin() const;
    void SetOrigin(const GPoint3d& origin);

    std::unique_ptr<SPerspectiveScene> m_pScene;
    SViewDrag m_drag;
    bool m_bFitted = false;
    QPointer<QMenu> m_pContextMenu;
    // The pane as last drawn; a moved focus rectangle is inverted over it.
    QImage m_frame;
    CRect m_rcFocus;
    bool m_bFocusOnly = false;
    bool m_bSceneDirty = false;
    int m_nSceneFrames = 0;
};
