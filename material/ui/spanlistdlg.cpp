#include "material/ui/spanlistdlg.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "material/element/material.h"
#include "material/lists/list.h"
#include "material/view/spanlabels.h"
#include "material/view/view.h"

namespace {
// 200 x 12 dialog units of a 9-point font.
constexpr int kWidth = 300;
constexpr int kHeight = 20;
}  // namespace

CSpanListDlg::CSpanListDlg(SView* view, SMaterial* span, DWORD textID)
    : CInPlaceEditor(view, kWidth, kHeight),
      span_(span),
      labels_(dynamic_cast<SSpanLabels*>(span)),
      textID_(textID),
      combo_(new QComboBox(this)) {
    combo_->setGeometry(0, 0, kWidth, kHeight);
    WatchControl(combo_);
    QObject::connect(combo_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnCloseUp(); });
    OnInitDialog();
}

CSpanListDlg::~CSpanListDlg() = default;

void CSpanListDlg::OnInitDialog() {
    state_ = kOpen;
    if (span_ && View()) {
        const CRect r = span_->GetTextRect(textID_, *View());
        const QPoint c = ClientToScreen(View(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        move(c.x() - width() / 2, c.y() - height() / 2);
    }
    if (const SList* list = span_ ? span_->List() : nullptr) {
        list->m_Span.GetListIDs(listIDs_);
        for (INT_PTR i = 0; i < listIDs_.GetSize(); ++i)
            combo_->addItem(QString::fromStdU16String(std::u16string(list->m_Span[listIDs_[i]].GetString())));
    }
    combo_->setCurrentIndex(-1);
    if (labels_) {
        const int k = listIDs_.Find(labels_->GetSpanID(textID_));
        if (k >= 0) combo_->setCurrentIndex(k);
    }
    ShowAndFocus(combo_);
}

void CSpanListDlg::Close() {
    if (state_ == kCancelled) return;
    const int k = combo_->currentIndex();
    if (k >= 0 && k < listIDs_.GetSize() && labels_) labels_->SetSpanID(textID_, listIDs_[k]);
    UpdateDocument();
}

void CSpanListDlg::OnOK() {
    state_ = kOK;
    EndDialog();
    Finish();
}

void CSpanListDlg::OnCancel() {
    state_ = kCancelled;
    EndDialog();
    Finish();
}

void CSpanListDlg::OnCloseUp() {
    EndDialog();
    Finish();
}

bool CSpanListDlg::ControlEvent(QEvent* event) {
    if (event->type() == QEvent::FocusOut && combo_->view() && combo_->view()->isVisible()) return false;
    return CInPlaceEditor::ControlEvent(event);
}
