#include "material/ui/inplaceeditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "material/kit/texteditor.h"
#include "material/ui/materialtextdlg.h"
#include "material/ui/spanlistdlg.h"
#include "material/view/spanlabels.h"
#include "material/view/view.h"
#include "morv/ui/document.h"

namespace {
thread_local HWND t_owner = nullptr;

void OpenTextEditor(const SView& view, SMaterial* element, DWORD textID) {
    if (element) new CMaterialTextDlg(const_cast<SView*>(&view), element, textID);
}

void OpenSpanListEditor(const SView& view, SMaterial& span, DWORD textID) {
    new CSpanListDlg(const_cast<SView*>(&view), &span, textID);
}
}  // namespace

void SetInPlaceEditorOwner(HWND owner) { t_owner = owner; }
HWND GetInPlaceEditorOwner() { return t_owner; }

bool DestroyInPlaceEditor(HWND editor) {
    auto* w = dynamic_cast<platform::ui::WidgetWindow*>(platform::os::WindowFromHandle(editor));
    auto* e = w ? dynamic_cast<CInPlaceEditor*>(w->Widget()) : nullptr;
    if (!e) return false;
    e->hide();
    e->deleteLater();
    return true;
}

void InstallInPlaceEditors() {
    kit::SetTextEditorHook(&OpenTextEditor);
    SetSpanPicker(&OpenSpanListEditor);
}

CInPlaceEditor::CInPlaceEditor(SView* view, int width, int height)
    : QWidget(ViewWidget(view), Qt::Tool | Qt::FramelessWindowHint), window_(this), view_(view) {
    resize(width, height);
}

CInPlaceEditor::~CInPlaceEditor() = default;

QWidget* CInPlaceEditor::ViewWidget(const SView* view) {
    if (!view || !view->GetView()) return nullptr;
    auto* w = dynamic_cast<platform::ui::WidgetWindow*>(platform::os::WindowFromHandle(view->GetView()->GetSafeHwnd()));
    return w ? w->Widget() : nullptr;
}

QPoint CInPlaceEditor::ClientToScreen(const SView* view, QPoint p) {
    if (QWidget* w = ViewWidget(view)) return w->mapToGlobal(p);
    return p;
}

void CInPlaceEditor::EndDialog() { hide(); }

void CInPlaceEditor::Finish() {
    if (closed_) return;
    closed_ = true;
    Close();
    const HWND owner = t_owner;
    if (owner && IsWindow(owner)) {
        PostMessageW(owner, kEditorClosedMessage, 0, reinterpret_cast<LPARAM>(GetSafeHwnd()));
    } else {
        // Nobody would destroy the window: it goes by itself.
        hide();
        deleteLater();
    }
}

void CInPlaceEditor::InvalidateView() const {
    if (QWidget* w = ViewWidget(view_)) w->update();
}

void CInPlaceEditor::UpdateDocument() const {
    CView* v = view_ && view_->GetView() ? dynamic_cast<CView*>(view_->GetView()) : nullptr;
    CDocument* doc = v ? v->GetDocument() : nullptr;
    if (!doc) return;
    if (auto* s = dynamic_cast<SDocument*>(doc))
        s->UpdateAllViews(nullptr, 0, nullptr);
    else
        doc->UpdateAllViews(nullptr, 0, nullptr);
}

void CInPlaceEditor::ShowAndFocus(QWidget* control) {
    show();
    raise();
    activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

void CInPlaceEditor::WatchControl(QWidget* control) {
    control_ = control;
    control->installEventFilter(this);
}

bool CInPlaceEditor::ControlEvent(QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        OnKillFocus();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: OnOK(); return true;
        case Qt::Key_Escape: OnCancel(); return true;
        default: return false;
    }
}

bool CInPlaceEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ && !closed_ && ControlEvent(event)) return true;
    return QWidget::eventFilter(watched, event);
}
