#include "staffdesk/ui/companycombo.h"

#include <algorithm>
#include <cstring>

#include <QAbstractItemView>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "morv/prefecture.h"
#include "platform/gfx/gdi.h"
#include "staffdesk/company/companylist.h"

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kLightBlue = RGB(128, 128, 255);

// The colour of a chosen company's name: the system's hot-light colour.
COLORREF HotLightColour() {
    const COLORREF c = GetSysColor(COLOR_HOTLIGHT);
    return c ? c : RGB(0, 102, 204);
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The widget's font as a device-context font.
void MakeWidgetFont(CFont& font, const QWidget& widget) {
    LOGFONTW lf{};
    lf.lfHeight = -QFontInfo(widget.font()).pixelSize();
    lf.lfWeight = widget.font().bold() ? 700 : 400;
    lf.lfCharSet = 128;  // SHIFTJIS_CHARSET
    const std::u16string face = widget.font().family().toStdU16String();
    std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
    font.CreateFontIndirect(&lf);
}

void Text(CDC& dc, const CStringW& text, RECT rect, UINT align, COLORREF colour) {
    dc.SetTextColor(colour);
    dc.DrawText(text, &rect, align | DT_END_ELLIPSIS);
}

RECT Narrowed(LONG l, LONG t, LONG r, LONG b) { return RECT{l + 2, t, r - 2, b}; }

constexpr int kDataRole = Qt::UserRole;

}  // namespace

// ---- the chooser's list --------------------------------------------------------------------

class CCompanyComboBox::Port : public staffdesk::SChooserListPort {
public:
    explicit Port(CCompanyComboBox& box) : box_(box) {}

    int GetCount() const override { return box_.count(); }
    DWORD GetItemData(int index) const override { return box_.itemData(index, kDataRole).toUInt(); }
    int InsertString(int index, const CStringW& text) override {
        Keep keep(box_);
        box_.insertItem(index, QString::fromStdU16String(std::u16string(text.GetString())));
        return index;
    }
    int AddString(const CStringW& text) override {
        Keep keep(box_);
        box_.addItem(QString::fromStdU16String(std::u16string(text.GetString())));
        return box_.count() - 1;
    }
    void SetItemData(int index, DWORD data) override { box_.setItemData(index, QVariant(uint(data)), kDataRole); }
    void DeleteString(int index) override {
        Keep keep(box_);
        box_.removeItem(index);
    }
    int GetCurSel() const override { return box_.currentIndex(); }
    void SetCurSel(int index) override {
        Keep keep(box_, index);
        box_.setCurrentIndex(index);
    }
    void ResetContent() override {
        {
            Keep keep(box_);
            box_.clear();
        }
        // Emptying the list empties the edit field as well.
        if (box_.isEditable()) box_.lineEdit()->clear();
    }
    CStringW GetWindowText() const override {
        const QString t = box_.isEditable() ? box_.lineEdit()->text() : box_.currentText();
        return CStringW(t.toStdU16String().c_str());
    }
    void SetWindowText(const CStringW& text) override {
        if (!box_.isEditable()) return;
        const QString t = QString::fromStdU16String(std::u16string(text.GetString()));
        if (box_.lineEdit()->text() != t) box_.lineEdit()->setText(t);
    }
    void ClearSelectionKeepingEditText() override {
        Keep keep(box_, -1);
        box_.setCurrentIndex(-1);
    }

private:
    // Qt moves the current entry and rewrites the edit text when the list
    // changes; the Windows list keeps both. This puts them back.
    class Keep {
    public:
        explicit Keep(CCompanyComboBox& box, int wanted = -2)
            : box_(box), wanted_(wanted), before_(box.currentIndex()), filling_(box.m_bFilling) {
            box_.m_bFilling = true;
            if (box_.isEditable()) {
                text_ = box_.lineEdit()->text();
                cursor_ = box_.lineEdit()->cursorPosition();
                selStart_ = box_.lineEdit()->selectionStart();
                selLength_ = box_.lineEdit()->selectedText().size();
            }
        }
        ~Keep() {
            if (wanted_ == -2 && before_ == -1 && box_.currentIndex() != -1) box_.setCurrentIndex(-1);
            if (box_.isEditable()) {
                box_.lineEdit()->setText(text_);
                if (selStart_ >= 0)
                    box_.lineEdit()->setSelection(selStart_, selLength_);
                else
                    box_.lineEdit()->setCursorPosition(cursor_);
            }
            box_.m_bFilling = filling_;
        }

    private:
        CCompanyComboBox& box_;
        int wanted_;
        int before_;
        bool filling_;
        QString text_;
        int cursor_ = 0, selStart_ = -1, selLength_ = 0;
    };

    CCompanyComboBox& box_;
};

// ---- drawing of the entries ---------------------------------------------------------------

class CCompanyComboBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(CCompanyComboBox& box) : QStyledItemDelegate(&box), box_(box) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(box_.m_nItemWidth, box_.m_nItemHeight);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        UINT state = 0;
        if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
        painter->save();
        CDC dc;
        dc.AttachPainter(painter, painter->device()->width(), painter->device()->height());
        const QRect r = option.rect;
        box_.DrawItem(dc, RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, index.row(), state);
        dc.DetachPainter();
        painter->restore();
    }

private:
    CCompanyComboBox& box_;
};

// ---- the box -------------------------------------------------------------------------------

CCompanyComboBox::CCompanyComboBox(QWidget* parent, DWORD style)
    : QComboBox(parent), m_port(std::make_unique<Port>(*this)), m_chooser(*m_port), m_style(style) {
    const int type = GetComboType();
    setEditable(type == 1 || type == 2);
    if (isEditable()) {
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        lineEdit()->installEventFilter(this);
        m_pEditGuard = new platform::ui::ViewModeGuard(lineEdit(), false);
    }
    m_pBoxGuard = new platform::ui::ViewModeGuard(this, true);
    setItemDelegate(new Delegate(*this));
    Measure();
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { OnActivated(index); });
}

CCompanyComboBox::~CCompanyComboBox() = default;

void CCompanyComboBox::Measure() {
    const QSize text = QFontMetrics(font()).size(0, QStringLiteral("TEXT"));
    m_nItemWidth = std::max(10 * text.width(), contentsRect().width());
    m_nItemHeight = text.height() * ((m_style & CBS_OWNERDRAWVARIABLE) ? 2 : 1);
}

void CCompanyComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    Measure();
}

bool CCompanyComboBox::event(QEvent* event) {
    if (event->type() == QEvent::FontChange) Measure();
    return QComboBox::event(event);
}

void CCompanyComboBox::SetViewMode(int mode) {
    m_nViewMode = mode;
    m_pBoxGuard->SetViewMode(mode);
    if (GetComboType() == 2 && m_pEditGuard) {
        m_pEditGuard->SetViewMode(mode);
        lineEdit()->setReadOnly(mode != 0);
        lineEdit()->setCursor(mode ? Qt::ArrowCursor : Qt::IBeamCursor);
    }
}

int CCompanyComboBox::SetCurSel(int index) {
    const int r = m_chooser.SetCurSel(index);
    UpdateEditColour();
    return r;
}

bool CCompanyComboBox::SetCompanyID(DWORD companyID) {
    const bool r = m_chooser.SetCompanyID(companyID);
    UpdateEditColour();
    return r;
}

void CCompanyComboBox::showPopup() {
    if (m_nViewMode) return;
    if (GetComboType() == 2) m_chooser.UpdateDropDown();
    QComboBox::showPopup();
}

void CCompanyComboBox::OnActivated(int) {
    if (m_bFilling) return;
    m_chooser.OnSelEndOk();
    UpdateEditColour();
}

bool CCompanyComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (isEditable() && watched == lineEdit() && event->type() == QEvent::KeyRelease && GetComboType() == 2) {
        const bool dropped = view() && view()->isVisible();
        if (m_chooser.OnKeyUp(dropped)) update();
        UpdateEditColour();
    }
    return QComboBox::eventFilter(watched, event);
}

void CCompanyComboBox::UpdateEditColour() {
    if (!isEditable()) {
        update();
        return;
    }
    QPalette p = lineEdit()->palette();
    p.setColor(QPalette::Text, GetCompanyID() != staffdesk::SCompanyChooser::kNoChoice
                                   ? ToQColor(HotLightColour())
                                   : palette().color(QPalette::Text));
    lineEdit()->setPalette(p);
}

void CCompanyComboBox::paintEvent(QPaintEvent* event) {
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // A drop-down list box draws its chosen entry in the one-line layout.
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    painter.save();
    CDC dc;
    dc.AttachPainter(&painter, width(), height());
    DrawItem(dc, RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, currentIndex(),
             ODS_COMBOBOXEDIT | (hasFocus() ? ODS_FOCUS : 0));
    dc.DetachPainter();
    painter.restore();
}

void CCompanyComboBox::DrawItem(CDC& dc, const RECT& rc, int index, UINT state) const {
    if (index == -1) return;
    dc.SetBkMode(TRANSPARENT);
    COLORREF back, text;
    const bool editPart = (state & ODS_COMBOBOXEDIT) != 0;
    if (editPart) {
        back = GetSysColor((state & ODS_FOCUS) ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        text = GetSysColor((state & ODS_FOCUS) ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    } else if (state & ODS_SELECTED) {
        back = GetSysColor(COLOR_HIGHLIGHT);
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
        text = GetSysColor((state & ODS_FOCUS) ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        back = GetSysColor((index % 2) ? COLOR_BTNFACE : COLOR_WINDOW);
    }
    CBrush brush(back);
    dc.FillRect(&rc, &brush);

    // The entry is drawn in the box's own font, as the list hands it over.
    CFont font;
    MakeWidgetFont(font, *this);
    CFont* old = dc.SelectObject(&font);
    const DWORD data = index < count() ? itemData(index, kDataRole).toUInt() : 0;
    const SCompanyList* company = m_chooser.GetCompanyList(data);
    const LONG L = rc.left, R = rc.right, T = rc.top, B = rc.bottom, M = (T + B) / 2;
    const bool variable = (m_style & CBS_OWNERDRAWVARIABLE) != 0;
    if (company && !editPart && variable) {
        const LONG X1 = (L + 2 * R) / 3, X2 = (2 * L + R) / 3;
        const CStringW prefecture = SPrefectureList::GetName(static_cast<int>(company->m_PrefectureID));
        Text(dc, company->GetCompanyName(1), Narrowed(L, T, X1, M), DT_LEFT, text);
        Text(dc, company->m_Branch, Narrowed(X1, T, R, M), DT_LEFT, text);
        Text(dc, company->m_PostNo, Narrowed(L, M, X2, B), DT_CENTER, kGrey);
        Text(dc, prefecture, Narrowed(X2, M, X1, B), DT_RIGHT, kLightBlue);
        Text(dc, company->m_Address, Narrowed(X1, M, R, B), DT_LEFT, kGrey);
    } else if (company) {
        const LONG H = B - T;
        Text(dc, company->GetSymbolName(true), RECT{L + 2, T, R - 3 * H, B}, DT_LEFT, text);
        Text(dc, SPrefectureList::GetName(static_cast<int>(company->m_PrefectureID)), RECT{R - 3 * H, T, R - 2, B},
             DT_RIGHT, kLightBlue);
    } else {
        int item = -1;
        if (m_chooser.FindItem(item, index)) {
            const RECT r{L, T, R, (!editPart && variable) ? M : B};
            Text(dc, m_chooser.GetItem(item)->name, r, DT_LEFT, text);
        }
    }
    dc.SelectObject(old);
}
