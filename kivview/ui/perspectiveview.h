// CPerspectiveView: the OpenGL view of the viewer. It shows the shown
// buildings of the project document through its SPerspectiveScene (camera,
// display settings, display lists) in the window, exports the perspective as
// an image and prints it on one page.
#pragma once

#include <QOpenGLWidget>
#include <QMenu>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

#include "kivview/scene/navigation.h"
#include "kivview/scene/perspectivescene.h"
#include "kivview/walk/walkthrough.h"
#include "kivview/ui/glscene.h"
#include "platform/core/cstring.h"

class CProjectDoc;
class QMouseEvent;
class QPainter;
class QPagedPaintDevice;
class QPrinter;

class CPerspectiveView : public QOpenGLWidget {
public:
    explicit CPerspectiveView(CProjectDoc* document, const SSceneOptions& options = SSceneOptions(),
                              QWidget* parent = nullptr);
    // A view over a scene of the caller's (which keeps its own buffers).
    explicit CPerspectiveView(std::unique_ptr<SPerspectiveScene> scene, QWidget* parent = nullptr);
    ~CPerspectiveView() override;

    SPerspectiveScene& GetScene() { return *m_pScene; }
    const SPerspectiveScene& GetScene() const { return *m_pScene; }
    CProjectDoc* GetDocument() const { return m_pScene->GetDocument(); }
    // The client rectangle, (0, 0) at the top left.
    CRect GetClientRect() const { return CRect(0, 0, width(), height()); }

    // Hints of the document: 0 and 1 rebuild the display lists (0 after the
    // set of shown buildings changed), 2 repaints; others do nothing.
    void OnUpdate(LPARAM hint);
    // Compiles the lists again in the window's context.
    void BuildDisplayLists();
    bool IsPainting() const { return m_bPainting; }
    // Called after every list build: the filter pane refreshes its colour
    // legend for this view.
    std::function<void(CPerspectiveView&)> m_onListsBuilt;

    // The image export command: a save dialog, then ExportImage.
    void OnExportImage();
    // Renders the perspective off screen at the size of the buffer class and
    // writes it to the path in the format of its extension; false when
    // nothing was written (unknown extension, no OpenGL, failed write).
    bool ExportImage(const CStringW& path);

    // The print and print preview commands (one page).
    void OnFilePrint();
    void OnFilePrintPreview();

    // One print job of the view's scene (see SScenePrintJob).
    class PrintJob : public SScenePrintJob {
    public:
        explicit PrintJob(CPerspectiveView& view)
            : SScenePrintJob(*view.m_pScene, [&view] { return view.GetClientRect(); }) {}
    };
    // Prints on the device's first page; false when nothing could be rendered.
    bool Print(QPagedPaintDevice& device);

    // ---- navigation ----
    // A display, filter or zoom command of the view (rotate and move set the
    // navigation mode and stop a walk-through; walk-through starts one).
    void OnViewCommand(UINT id);
    SCommandState GetCommandState(UINT id) const;
    // Navigation mode: 0 rotate, 1 move, 2 walk-through.
    int GetNavigationMode() const { return m_nNavigation; }
    // Fits the model into the window; with notify the other views follow.
    void FitAll(bool notify);
    // The walk-through: starts over the camera origin (one at a time); the
    // worker is stopped before the document changes the buffers and when
    // the view goes.
    void StartWalkThrough();
    void StopWalkThrough();
    SWalkThrough& GetWalker() { return m_walk; }
    // Takes the walker's latest pose into the camera (on the view's thread).
    void OnWalkStep();
    // The walk-through frame rate (the program's setting; 15 at first).
    std::function<int()> m_framesPerSecond = [] { return 15; };
    const SViewDrag& GetDrag() const { return m_drag; }
    // The context menu at pt (client coordinates): "パース(クリック)" for a
    // click or the menu key, "パース(ドラッグ)" for a dragged rectangle; its
    // commands come back to OnViewCommand.
    void ShowContextMenu(const CPoint& pt, bool dragged);
    // The context menu while it is open, else null.
    QMenu* GetContextMenu() const { return m_pContextMenu; }
    // The focus rectangle of a rectangle drag as drawn over the last frame
    // (empty when none is shown).
    const CRect& GetFocusRect() const { return m_rcFocus; }
    // Frames of the scene drawn in the window so far (the focus rectangle
    // alone is drawn over the last frame and not counted).
    int GetSceneFrameCount() const { return m_nSceneFrames; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateScreenMetrics();
    // Invalidates the window: the scene is drawn again.
    void Repaint();
    // The focus rectangle follows the drag: drawn over the last frame.
    void TrackFocusRect();
    // Refreshes the views of the document (this one alone without one).
    void RefreshViews(LPARAM hint);
    void CancelDrag();
    static int WalkKeyBit(int key);

    std::unique_ptr<SPerspectiveScene> m_pScene;
    bool m_bPainting = false;
    bool m_bInitialized = false;
    int m_nNavigation = 0;
    SViewDrag m_drag;
    QPointer<QMenu> m_pContextMenu;
    // The focus rectangle: as drawn in the frame, and as wanted.
    CRect m_rcFocus;
    CRect m_rcFocusWanted;
    bool m_bFocusOnly = false;   // the next paint may only move the focus rectangle
    bool m_bSceneDirty = false;  // the next paint draws the scene
    bool m_bFrameValid = false;
    int m_nSceneFrames = 0;
    // The cursor in global coordinates, for the walker's mouse look.
    std::atomic<int> m_nCursorX{0};
    std::atomic<int> m_nCursorY{0};
    // Last: stopped first when the view goes.
    SWalkThrough m_walk;
};

// ---- shared by the perspective view and the section panes ----

// Opens the context menu of a view at pt (client coordinates) without
// waiting: the pop-up of ViewContextMenu, each item enabled and checked as
// state tells, a chosen item's command handed to execute (when still
// enabled) from the event loop after the menu has closed. The menu deletes
// itself when it closes.
QMenu* PopupViewContextMenu(QWidget& view, const CPoint& pt, bool dragged,
                            const std::function<SCommandState(UINT)>& state,
                            const std::function<void(UINT)>& execute);
// The image export's save dialog; a chosen path goes to exportTo.
void RunExportImageDialog(QWidget* parent, const std::function<bool(const CStringW&)>& exportTo);
// Exports to the path as the command does: a file name of no known image
// format is refused with a message, and an image that cannot be written is
// told and leaves no file behind. True when the file was written.
bool SaveExportedImage(const CStringW& path, const std::function<bool(const CStringW&)>& exportTo);
// The printer that print jobs, their previews and the printer set-up
// share, so that what one of them chooses holds for the next; the program
// sets it (null: every job has a printer of its own).
void SetSharedPrinter(QPrinter* printer);
// The printer set-up: paper, orientation and margins of the shared printer.
void RunPrintSetup(QWidget* parent);
// The print dialog (one page), then print onto the printer.
void RunPrintDialog(QWidget* parent, const std::function<bool(QPagedPaintDevice&)>& print);
// The print preview of one job: the scene rendered once however often the
// preview repaints.
void RunPrintPreview(QWidget* parent, SScenePrintJob& job);
// Hands a view command to a pane of the perspective frame (a perspective
// view or a section pane) when it is enabled there. False when the pane is
// neither or the command is no view command.
bool RouteViewCommand(QWidget* pane, UINT id);
// The state of a view command in a pane; false as RouteViewCommand.
bool GetPaneCommandState(const QWidget* pane, UINT id, SCommandState& state);

// A button released over a drag of a view: a rectangle drag ends on the
// right button (the context menu, repainting a dragged rectangle), a move or
// rotate drag on the others (the views refreshed with hint 2, or hint 1 for
// a click that never left the click zone).
void EndViewDrag(SViewDrag& drag, QWidget& view, const QMouseEvent& event, const std::function<void(LPARAM)>& refresh,
                 const std::function<void(const CPoint&, bool)>& contextMenu);
