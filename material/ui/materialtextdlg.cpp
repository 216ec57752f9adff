#include "material/ui/materialtextdlg.h"

#include <QKeyEvent>

#include "material/element/material.h"
#include "material/view/view.h"
#include "morv/appstate.h"
#include "platform/gfx/dc.h"

CMaterialTextDlg::CMaterialTextDlg(SView* view, SMaterial* element, DWORD textID)
    : CInPlaceEditor(view, 60, 20), edit_(new QLineEdit(this)), textID_(textID), element_(element) {
    edit_->setFrame(true);
    WatchControl(edit_);
    QObject::connect(edit_, &QLineEdit::textChanged, this, [this] { OnUpdate(); });
    OnInitDialog();
}

CMaterialTextDlg::~CMaterialTextDlg() = default;

void CMaterialTextDlg::OnInitDialog() {
    initialising_ = 1;
    if (element_) {
        backup_.reset(static_cast<SMaterial*>(element_->GetRuntimeClass()->CreateObject()));
        if (backup_) *backup_ = *element_;
        edit_->setText(QString::fromStdU16String(std::u16string(element_->GetText(textID_).GetString())));
    }
    LOGFONTW lf{};
    if (SView::GetFont().GetLogFont(&lf) > 0) edit_->setFont(platform::gfx::MakeFont(lf));
    if (CAppStateManager::getInstance().IsViewMode()) edit_->setReadOnly(true);
    Place();
    ShowAndFocus(edit_);
    initialising_ = 0;
}

void CMaterialTextDlg::Place() {
    if (!element_ || !View()) return;
    const CRect r = element_->GetTextRect(textID_, *View());
    const QPoint c = ClientToScreen(View(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // Measured as the view measures its texts, with one blank more.
    CDC ic;
    ic.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
    CFont* old = ic.SelectObject(&SView::GetFont());
    const std::u16string text = edit_->text().toStdU16String() + u" ";
    const CSize size = ic.GetTextExtent(CStringW(text.c_str()));
    ic.SelectObject(old);
    const int dx = size.cx / 2 + 4, dy = size.cy / 2 + 2;
    setGeometry(c.x() - dx, c.y() - dy, 2 * dx, 2 * dy);
    edit_->setGeometry(0, 0, 2 * dx, 2 * dy);
}

void CMaterialTextDlg::OnUpdate() {
    if (initialising_ || IsClosed() || !element_) return;
    element_->SetText(textID_, CStringW(edit_->text().toStdU16String().c_str()));
    Place();
    InvalidateView();
}

void CMaterialTextDlg::Close() {
    if (cancelled_ == 1 && element_ && backup_) {
        *element_ = *backup_;
        InvalidateView();
    }
    backup_.reset();
    UpdateDocument();
}

void CMaterialTextDlg::OnOK() {
    cancelled_ = 0;
    EndDialog();
    Finish();
    MoveText(true);
}

void CMaterialTextDlg::OnCancel() {
    cancelled_ = 1;
    EndDialog();
    Finish();
}

void CMaterialTextDlg::MoveText(bool next) {
    if (!element_ || !View()) return;
    const SArray<DWORD> ids = element_->GetIDs(View()->GetViewType(), SMaterial::kText);
    const int n = static_cast<int>(ids.GetSize());
    const int i = ids.Find(textID_);
    // Without texts, or without this one among them, there is nowhere to go.
    if (n == 0 || i < 0) return;
    const int k = next ? (i + 1) % n : (i + n - 1) % n;
    element_->SelectText(ids[k], *View());
}

bool CMaterialTextDlg::ControlEvent(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool previous = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            // The new editor takes the focus: this one closes keeping the changes.
            MoveText(!previous);
            Finish();
            return true;
        }
    }
    return CInPlaceEditor::ControlEvent(event);
}
