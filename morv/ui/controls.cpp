#include "morv/ui/controls.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "morv/window.h"
#include "platform/core/qstring_conv.h"

using platform::ui::WidgetWindow;

namespace {

QString BalloonText(const char16_t* title, const char16_t* text) {
    const QString t = ToQString(title), body = ToQString(text);
    return t.isEmpty() ? body : QStringLiteral("<b>%1</b><br>%2").arg(t.toHtmlEscaped(), body.toHtmlEscaped());
}

}  // namespace

// ------------------------------------------------------------- check box --

CMorvCheckBox::CMorvCheckBox(QWidget* parent) : CMorvCheckBox(QString(), parent) {}

CMorvCheckBox::CMorvCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), WindowedWidget(this) {
    // Only the user's clicks mark the box changed.
    connect(this, &QAbstractButton::clicked, this, [this] { m_nModify = 1; });
}

void CMorvCheckBox::SetCheck(int state) {
    if (state == BST_INDETERMINATE) setTristate(true);
    setCheckState(state == BST_CHECKED ? Qt::Checked : state == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
    m_nModify = 0;
}

int CMorvCheckBox::GetCheck() const {
    switch (checkState()) {
    case Qt::Checked: return BST_CHECKED;
    case Qt::PartiallyChecked: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
    }
}

// ------------------------------------------------------------- combo box --

CMorvComboBox::CMorvComboBox(int imeFlag, QWidget* parent)
    : QComboBox(parent), WindowedWidget(this), m_nImeFlag(imeFlag), m_guard(this, true) {
    // Selection change, accepted and cancelled: changed when another item
    // than the remembered one is now selected.
    connect(this, &QComboBox::activated, this, [this](int) { OnSelectionDone(); });
    AttachInnerEdit();
}

void CMorvComboBox::Remember() {
    m_strText = GetText();
    m_nSelection = currentIndex();
}

void CMorvComboBox::OnSelectionDone() {
    if (currentIndex() != m_nSelection) m_nModify = 1;
}

int CMorvComboBox::SetCurSel(int index) {
    int result = index;
    if (index != currentIndex()) {
        if (index < -1 || index >= count()) {
            result = CB_ERR;
        } else {
            setCurrentIndex(index);
        }
    }
    Remember();
    m_nModify = 0;
    return result;
}

bool CMorvComboBox::SetText(const char16_t* text) {
    const bool changed = UpdateComboBoxTextW(GetSafeHwnd(), text);
    Remember();
    m_nModify = 0;
    return changed;
}

CStringW CMorvComboBox::GetText() const {
    CStringW text;
    GetComboBoxTextW(const_cast<CMorvComboBox*>(this)->GetSafeHwnd(), text);
    return text;
}

void CMorvComboBox::SetModify(int flag) {
    if (flag) {
        m_nModify = flag;
        return;
    }
    Remember();
    m_nModify = 0;
}

COLORREF CMorvComboBox::SetTextColor(COLORREF color) {
    const COLORREF old = m_crText;
    if (color == old) return old;
    m_crText = color;
    QPalette pal = palette();
    if (color == 0xFFFFFFFFu) {
        pal.setColor(QPalette::Text, QPalette().color(QPalette::Text));
        pal.setColor(QPalette::ButtonText, QPalette().color(QPalette::ButtonText));
    } else {
        const QColor c(GetRValue(color), GetGValue(color), GetBValue(color));
        pal.setColor(QPalette::Text, c);
        pal.setColor(QPalette::ButtonText, c);
    }
    setPalette(pal);
    update();
    return old;
}

void CMorvComboBox::SetViewMode(int mode) {
    m_nViewMode = mode;
    m_guard.SetViewMode(mode);
    AttachInnerEdit();
    if (m_nComboType == 2 && m_pInnerEdit) {
        m_pInnerEdit->SetViewMode(mode);
        m_pInnerEdit->Edit()->setReadOnly(mode != 0);
    }
}

void CMorvComboBox::AttachInnerEdit() {
    // The box's type follows whether it has an edit field now; a field that
    // was given up (and is deleted later) is no longer ours.
    m_nComboType = isEditable() ? 2 : 3;
    if (m_nComboType != 2 || !lineEdit()) {
        m_pInnerEdit = nullptr;
        return;
    }
    if (m_pInnerEdit && m_pInnerEdit->Edit() == lineEdit()) return;
    m_pInnerEdit = new CInnerEdit(lineEdit());
    m_pInnerEdit->SetViewMode(m_nViewMode);
    lineEdit()->setReadOnly(m_nViewMode != 0);
    // Typing marks the box changed.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_nModify = 1; });
}

bool CMorvComboBox::event(QEvent* e) {
    // The edit field appears when the box is made editable.
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished || e->type() == QEvent::ChildRemoved) {
        const bool result = QComboBox::event(e);
        AttachInnerEdit();
        return result;
    }
    return QComboBox::event(e);
}

int CMorvComboBox::DroppedWidthForItems() const {
    if (count() == 0) return 0;
    const QFontMetrics fm(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return widest + fm.averageCharWidth() + 2 * edge + scroll;
}

void CMorvComboBox::showPopup() {
    if (m_nViewMode) return;
    if (const int width = DroppedWidthForItems()) view()->setMinimumWidth(width);
    QComboBox::showPopup();
}

void CMorvComboBox::showEvent(QShowEvent* e) {
    QComboBox::showEvent(e);
    if (lineEdit()) lineEdit()->selectAll();
    if (m_nImeFlag) m_ime.Close(lineEdit() ? static_cast<QWidget*>(lineEdit()) : this);
}

void CMorvComboBox::hideEvent(QHideEvent* e) {
    QComboBox::hideEvent(e);
    if (m_nImeFlag) m_ime.Restore(lineEdit() ? static_cast<QWidget*>(lineEdit()) : this);
}

int CMorvComboBox::ShowBalloonTip(const char16_t* title, const char16_t* text, int) {
    QWidget* field = lineEdit() ? static_cast<QWidget*>(lineEdit()) : this;
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), BalloonText(title, text), field);
    return TRUE;
}

// -------------------------------------------------------------- edit box --

CMorvEditBox::CMorvEditBox(int imeFlag, QWidget* parent)
    : QLineEdit(parent), WindowedWidget(this), m_nImeFlag(imeFlag), m_guard(this, false) {
    if (imeFlag) platform::ui::WatchInputMethod();
    Window().SetHandler([this](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message == EM_SETMODIFY) setModified(wParam != 0);
        return 0;
    });
}

CMorvEditBox::~CMorvEditBox() { delete m_pSpin.data(); }

bool CMorvEditBox::SetText(const char16_t* text) {
    const bool changed = UpdateWindowTextW(GetSafeHwnd(), text);
    if (!changed) {
        // Setting the same text again empties the undo buffer; keep the caret.
        const int pos = cursorPosition();
        const bool blocked = blockSignals(true);
        setText(QLineEdit::text());
        setCursorPosition(pos);
        blockSignals(blocked);
    }
    setModified(false);
    return changed;
}

CStringW CMorvEditBox::GetText() const { return FromQString(text()); }

void CMorvEditBox::SetViewMode(int mode) {
    m_nViewMode = mode;
    m_guard.SetViewMode(mode);
    setReadOnly(mode != 0);
}

bool CMorvEditBox::CreateSpin() {
    if (m_pSpin) return true;
    if (!parentWidget()) return false;
    m_pSpin = new CSpin(this, parentWidget());
    m_pSpin->SetDlgCtrlID(MORV_SPIN_ID);
    m_pSpin->Align();
    if (isVisible()) m_pSpin->show();
    return true;
}

BOOL CMorvEditBox::SetSpinRange(int lower, int upper) {
    if (!CreateSpin()) return FALSE;
    m_pSpin->SetRange32(lower, upper);
    return TRUE;
}

BOOL CMorvEditBox::SetSpinRange(int lower, int upper, int step) {
    if (!SetSpinRange(lower, upper)) return FALSE;
    m_pSpin->SetAccelStep(step);
    return TRUE;
}

void CMorvEditBox::OnSpinDelta() {
    PostMessageW(GetSafeHwnd(), EM_SETMODIFY, TRUE, 0);
    if (HWND parent = WidgetWindow::HandleOf(parentWidget()))
        PostMessageW(parent, WM_COMMAND, static_cast<WPARAM>(MAKELONG(static_cast<WORD>(GetDlgCtrlID()), EN_UPDATE)),
                     reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

int CMorvEditBox::ShowBalloonTip(const char16_t* title, const char16_t* text, int) {
    if (!isVisible()) return 0;
    QToolTip::showText(mapToGlobal(QPoint(0, height())), BalloonText(title, text), this);
    return TRUE;
}

void CMorvEditBox::showEvent(QShowEvent* e) {
    QLineEdit::showEvent(e);
    if (m_pSpin) {
        m_pSpin->Align();
        m_pSpin->show();
        m_pSpin->update();
    }
    selectAll();
    if (m_nImeFlag) {
        // A reading still being composed (for instance the keys that opened
        // this box in place) goes into the box, at most 50 characters.
        const QString reading = platform::ui::PendingReading().left(50);
        if (!reading.isEmpty()) {
            insert(reading);
            platform::ui::ClearPendingReading();
        }
        m_ime.Close(this);
    }
}

void CMorvEditBox::hideEvent(QHideEvent* e) {
    QLineEdit::hideEvent(e);
    if (m_pSpin) m_pSpin->hide();
    if (m_nImeFlag) m_ime.Restore(this);
}

CMorvEditBox::CSpin::CSpin(CMorvEditBox* buddy, QWidget* parent) : QWidget(parent), WindowedWidget(this), buddy_(buddy) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CMorvEditBox::CSpin::SetRange32(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
}

void CMorvEditBox::CSpin::GetRange32(int& lower, int& upper) const {
    lower = lower_;
    upper = upper_;
}

int CMorvEditBox::CSpin::GetPos32() const {
    bool ok = false;
    const int pos = buddy_->text().trimmed().toInt(&ok);
    const int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    return ok ? std::clamp(pos, lo, hi) : lower_;
}

void CMorvEditBox::CSpin::Step(int delta) {
    if (!buddy_->isEnabled() || buddy_->GetViewMode()) return;
    // A range given upside down turns the arrows round.
    const int direction = upper_ < lower_ ? -delta : delta;
    const int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    const int64_t next = std::clamp<int64_t>(static_cast<int64_t>(GetPos32()) + int64_t{direction} * step_, lo, hi);
    buddy_->OnSpinDelta();
    buddy_->setText(QString::number(next));
}

void CMorvEditBox::CSpin::Align() {
    const int width = std::max(16, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (!shrunk_ && buddy_->width() > 2 * width) {
        // The buddy gives up the room the control takes at its right edge.
        buddy_->resize(buddy_->width() - width, buddy_->height());
        shrunk_ = true;
    }
    const QRect r = buddy_->geometry();
    setGeometry(r.right() + 1, r.top(), width, r.height());
}
