#include "portfolio/ui/projectmanager.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "jobbook/project/projecttable.h"
#include "morv/prefecture.h"
#include "morv/ui/controls.h"
#include "morv/ui/dialogunits.h"
#include "platform/core/exceptions.h"
#include "platform/gfx/gdi.h"
#include "platform/os/uihook.h"
#include "portfolio/ui/optiondialog.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/ui/companycombo.h"

using namespace portfolio;

namespace {

constexpr DWORD kNoChoice = 0xFFFFFFFF;

QString Q(const CStringW& s) { return QString::fromStdU16String(std::u16string(s.GetString())); }

QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QColor HotLight() {
    const COLORREF c = GetSysColor(COLOR_HOTLIGHT);
    return Colour(c ? c : RGB(0, 102, 204));
}

}  // namespace

// The custom drawing of the list: plan-type colours in column 0, the
// orderer's prefecture at the right of column 2, a light red mark cell for
// projects without a check list.
class CProjectManager::Delegate : public QStyledItemDelegate {
public:
    Delegate(CProjectManager& owner) : QStyledItemDelegate(owner.m_pList), owner_(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto& rows = owner_.GetRows();
        const int row = index.row();
        const SProjectRow* r = row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(row)] : nullptr;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        if (r && !selected) {
            QColor back;
            if (index.column() == 0 && r->planType == 0) back = QColor(255, 255, 192);
            if (index.column() == 0 && r->planType == 1) back = QColor(192, 255, 255);
            if (index.column() == 7 && r->withoutCheckList) back = QColor(255, 192, 192);
            if (back.isValid()) painter->fillRect(option.rect, back);
        }
        QStyledItemDelegate::paint(painter, option, index);
        if (r && index.column() == 2 && r->orderer != nullptr) {
            const QString name = QString::fromStdU16String(SPrefectureList::GetName(static_cast<int>(r->orderer->m_PrefectureID)));
            if (name.isEmpty()) return;
            painter->save();
            painter->setFont(option.font);
            const QRect cell = option.rect.adjusted(2, 0, -3, 0);
            QRect text = painter->fontMetrics().boundingRect(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, name);
            text = text.intersected(cell);
            painter->fillRect(text, selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base));
            painter->setPen(selected ? Colour(GetSysColor(COLOR_HIGHLIGHTTEXT)) : HotLight());
            painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, name);
            painter->restore();
        }
    }

private:
    CProjectManager& owner_;
};

CProjectManager::CProjectManager() : CProjectManager(nullptr) {}

CProjectManager::CProjectManager(CDatabase* database, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), m_picker(database) {
    Build();
}

CProjectManager::~CProjectManager() = default;

void CProjectManager::Build() {
    setObjectName(QStringLiteral("129"));
    setWindowTitle(QStringLiteral("ProjectManager"));
    setSizeGripEnabled(true);
    QFont font(QStringLiteral("Meiryo UI"));
    font.setPointSize(10);
    setFont(font);
    const DialogUnits du(this->font());

    m_pName = new CMorvEditBox(0, this);
    m_pName->setObjectName(QString::number(IDC_NAME));
    m_pName->setGeometry(du(4, 4, 184, 12));
    m_pCompany = new CCompanyComboBox(this, CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE);
    m_pCompany->setObjectName(QString::number(IDC_COMPANY));
    m_pCompany->setGeometry(du(192, 4, 184, 12));
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QString::number(IDC_LIST));
    m_pList->setGeometry(du(4, 20, 372, 182));
    m_pList->setRootIsDecorated(false);
    m_pList->setItemsExpandable(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->setSortingEnabled(false);
    m_pList->setItemDelegate(new Delegate(*this));
    m_pList->header()->setSectionsClickable(true);
    m_pList->header()->setSectionsMovable(false);
    m_pOption = new QPushButton(QStringLiteral("オプション(&P)"), this);
    m_pOption->setObjectName(QString::number(IDC_OPTION));
    m_pOption->setGeometry(du(230, 206, 46, 14));
    m_pOpen = new QPushButton(QStringLiteral("開く(&O)"), this);
    m_pOpen->setObjectName(QString::number(IDC_OPEN));
    m_pOpen->setGeometry(du(280, 206, 46, 14));
    m_pOpen->setDefault(true);
    m_pCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    m_pCancel->setObjectName(QString::number(IDCANCEL));
    m_pCancel->setGeometry(du(330, 206, 46, 14));

    const QSize client = du(0, 0, 380, 224).size();
    resize(client);
    CRect at[SPickerLayout::ControlCount];
    QWidget* controls[SPickerLayout::ControlCount] = {m_pList, m_pName, m_pCompany, m_pOption, m_pOpen, m_pCancel};
    for (int i = 0; i < SPickerLayout::ControlCount; ++i) {
        const QRect g = controls[i]->geometry();
        at[i] = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    }
    m_layout.Record(CSize(client.width(), client.height()), at);

    m_pName->installEventFilter(this);
    if (m_pCompany->lineEdit()) m_pCompany->lineEdit()->installEventFilter(this);
    m_pList->installEventFilter(this);
    connect(m_pOpen, &QPushButton::clicked, this, [this] { OnOpenProject(m_pOpen); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pOption, &QPushButton::clicked, this, [this] { OnOption(); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnOpenProject(m_pList); });
    connect(m_pList->header(), &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
    connect(m_pCompany, qOverload<int>(&QComboBox::activated), this, [this] { OnSelEndOkCompanyList(); });
}

INT_PTR CProjectManager::DoModal() {
    if (m_picker.GetDatabase() == nullptr) return kDatabaseFailed;
    if (!OnInitDialog()) return kDatabaseFailed;
    if (m_bRestoreWindow) {
        // The frame is not known before the window shows: showEvent corrects the size.
        const CRect& w = m_picker.m_settings.Window;
        move(w.left, w.top);
        resize(w.Width(), w.Height());
    }
    m_bReady = true;
    const int result = exec();
    m_bReady = false;
    return result;
}

bool CProjectManager::OnInitDialog() {
    LoadRegister();
    const SPickerSettings& s = m_picker.m_settings;
    m_bRestoreWindow = IsUsableWindowRect(s.Window);

    m_pList->setColumnCount(kColumnCount);
    QStringList headings;
    for (int c = 0; c < kColumnCount; ++c) headings << QString::fromStdU16String(ColumnHeading(c));
    m_pList->setHeaderLabels(headings);
    for (int c = 0; c < kColumnCount; ++c) {
        m_pList->setColumnWidth(c, s.Widths[c]);
        m_pList->headerItem()->setTextAlignment(c, ColumnAlignment(c) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_picker.m_sort = SProjectPicker::kInitialSort;
    if (s.Options.EnableProjectName) m_pName->SetText(s.Options.ProjectName.GetString());
    m_pName->setPlaceholderText(QStringLiteral("名前を入力してEnterを押す。"));

    try {
        m_picker.LoadCaches();
    } catch (CDBException& e) {
        e.ReportError();
        return false;
    }
    m_pCompany->SetCacheData(m_picker.GetCompanies());
    if (m_pCompany->lineEdit()) m_pCompany->lineEdit()->setPlaceholderText(QStringLiteral("会社名(仮名も可)を入力してEnterを押す。"));
    const SPArray<SCompanyList>& companies = m_picker.GetCompanies();
    for (INT_PTR i = 0; i < companies.GetSize(); ++i) {
        const SCompanyList* c = companies[i];
        if (c->IsMoldEstimationWorkEnabled() || c->IsGeneralEstimationWorkEnabled())
            m_pCompany->AddCompany(c->GetSymbolName(true).GetString(), c->m_CompanyID);
    }
    if (s.Options.EnableOrdererName && s.Options.OrdererIDs.GetSize() > 0) m_pCompany->SetCompanyID(s.Options.OrdererIDs[0]);
    return UpdateListView();
}

DWORD CProjectManager::GetSelectProjectID() const {
    const auto& rows = m_picker.GetRows();
    for (int i = 0; i < m_pList->topLevelItemCount() && i < static_cast<int>(rows.size()); ++i)
        if (m_pList->topLevelItem(i)->isSelected()) return rows[static_cast<size_t>(i)].projectID;
    return kNoProject;
}

bool CProjectManager::UpdateListView() {
    std::vector<SProjectRow> rows;
    try {
        rows = m_picker.ReadRows();
    } catch (CDBException& e) {
        e.ReportError();
        return false;
    }
    // The projects selected now keep their selection wherever they land.
    std::vector<DWORD> selected;
    const auto& old = m_picker.GetRows();
    for (int i = 0; i < m_pList->topLevelItemCount() && i < static_cast<int>(old.size()); ++i)
        if (m_pList->topLevelItem(i)->isSelected()) selected.push_back(old[static_cast<size_t>(i)].projectID);

    m_pList->setUpdatesEnabled(false);
    const QSignalBlocker block(m_pList);
    for (size_t i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* item = static_cast<int>(i) < m_pList->topLevelItemCount() ? m_pList->topLevelItem(static_cast<int>(i))
                                                                                     : new QTreeWidgetItem(m_pList);
        for (int c = 0; c < kColumnCount; ++c) {
            item->setText(c, Q(rows[i].texts[c]));
            item->setTextAlignment(c, ColumnAlignment(c) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    while (m_pList->topLevelItemCount() > static_cast<int>(rows.size()))
        delete m_pList->takeTopLevelItem(m_pList->topLevelItemCount() - 1);
    m_picker.SetRows(std::move(rows));

    m_pList->clearSelection();
    int index = -1;
    if (FindProject(index, GetProjectID())) {
        QTreeWidgetItem* item = m_pList->topLevelItem(index);
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
    } else {
        for (DWORD id : selected)
            if (FindProject(index, id)) {
                QTreeWidgetItem* item = m_pList->topLevelItem(index);
                m_pList->setCurrentItem(item);
                item->setSelected(true);
            }
    }
    m_pList->setUpdatesEnabled(true);
    m_pList->viewport()->update();
    return true;
}

void CProjectManager::SaveRegister() {
    SPickerSettings& s = m_picker.m_settings;
    for (int c = 0; c < kColumnCount; ++c) s.Widths[c] = m_pList->columnWidth(c);
    s.SaveSetting();
}

void CProjectManager::OnOpenProject(QWidget* focus) {
    SPickerOptions& o = Options();
    if (focus != nullptr && focus == m_pName) {
        o.ProjectName = m_pName->GetText();
        o.EnableProjectName = !o.ProjectName.IsEmpty();
        UpdateListView();
        m_pList->setFocus();
        return;
    }
    if (focus != nullptr && (focus == m_pCompany || m_pCompany->isAncestorOf(focus))) {
        const DWORD id = m_pCompany->GetCompanyID();
        const QString text = m_pCompany->lineEdit() ? m_pCompany->lineEdit()->text() : m_pCompany->currentText();
        if (id == kNoChoice && !text.isEmpty()) {
            m_pCompany->showPopup();
            return;
        }
        if (id != kNoChoice) {
            // A chosen company filters as a final choice in the list does.
            o.OrdererIDs.RemoveAll();
            o.OrdererIDs.Add(id);
            o.EnableOrdererName = TRUE;
        } else {
            o.EnableOrdererName = FALSE;
        }
        UpdateListView();
        m_pList->setFocus();
        return;
    }
    const DWORD id = GetSelectProjectID();
    if (id == kNoProject) return;  // the remembered project stays
    m_picker.m_settings.ProjectID = id;
    SaveRegister();
    SaveOptionRegister();
    done(IDOK);
}

void CProjectManager::OnOption() {
    COptionDialog options(this);
    if (options.DoModal() != IDOK) return;
    if (!UpdateListView()) {
        done(static_cast<int>(kDatabaseFailed));
        return;
    }
    const SPickerOptions& o = Options();
    if (o.EnableProjectName && !o.ProjectName.IsEmpty()) m_pName->SetText(o.ProjectName.GetString());
    if (o.EnableOrdererName && o.OrdererIDs.GetSize() > 0) m_pCompany->SetCompanyID(o.OrdererIDs[0]);
}

void CProjectManager::OnColumnClick(int column) {
    m_picker.SortByColumn(column);
    UpdateListView();
}

void CProjectManager::OnDeleteProject() {
    const DWORD id = GetSelectProjectID();
    if (id == kNoProject) return;
    if (AfxMessageBox(u"データを削除すると元に戻す事は出来ません!!\n削除しますか?", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    bool removed = false;
    try {
        removed = SProjectTable::RemoveData(m_picker.GetDatabase(), id);
    } catch (CDBException& e) {
        e.ReportError();
        return;
    }
    if (removed) UpdateListView();
}

void CProjectManager::OnSelEndOkCompanyList() {
    const DWORD id = m_pCompany->GetCompanyID();
    if (id == kNoChoice) return;
    SPickerOptions& o = Options();
    o.OrdererIDs.RemoveAll();
    o.OrdererIDs.Add(id);
    o.EnableOrdererName = TRUE;
    UpdateListView();
}

void CProjectManager::OnKillFocusProjectName() {
    const SPickerOptions& o = Options();
    m_pName->SetText(o.EnableProjectName ? o.ProjectName.GetString() : u"");
}

void CProjectManager::ShowFirstOrderer() {
    const SPickerOptions& o = Options();
    m_pCompany->SetCompanyID(o.EnableOrdererName && o.OrdererIDs.GetSize() > 0 ? o.OrdererIDs[0] : kNoChoice);
}

void CProjectManager::OnKillFocusCompanyList() { ShowFirstOrderer(); }

void CProjectManager::OnCancel() {
    SaveRegister();
    SaveOptionRegister();
    done(IDCANCEL);
}

void CProjectManager::reject() {
    if (m_bReady) OnCancel();
    else QDialog::reject();
}

void CProjectManager::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOpenProject(QApplication::focusWidget());
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CProjectManager::eventFilter(QObject* watched, QEvent* event) {
    const bool inCompany = m_pCompany->lineEdit() && watched == m_pCompany->lineEdit();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_pName) OnOpenProject(m_pName);
            else if (inCompany) OnOpenProject(m_pCompany->lineEdit());
            else if (watched == m_pList) OnOpenProject(m_pList);
            else return QDialog::eventFilter(watched, event);
            return true;
        }
        if (watched == m_pList && key->key() == Qt::Key_Delete) {
            OnDeleteProject();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == m_pName) OnKillFocusProjectName();
            else if (inCompany) OnKillFocusCompanyList();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CProjectManager::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bShown) return;
    m_bShown = true;
    // The window rectangle includes the frame: keep the frame at least 480 x 360.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(kMinWindowWidth - frame.width(), kMinWindowHeight - frame.height());
    if (m_bRestoreWindow && !frame.isNull()) {
        const CRect& w = m_picker.m_settings.Window;
        resize(w.Width() - frame.width(), w.Height() - frame.height());
    }
    PlaceControls();
    RecordWindowRect();
}

void CProjectManager::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceControls();
    if (m_bShown) RecordWindowRect();
}

void CProjectManager::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (m_bShown) RecordWindowRect();
}

void CProjectManager::PlaceControls() {
    CRect at[SPickerLayout::ControlCount];
    m_layout.Place(CSize(width(), height()), at);
    QWidget* controls[SPickerLayout::ControlCount] = {m_pList, m_pName, m_pCompany, m_pOption, m_pOpen, m_pCancel};
    for (int i = 0; i < SPickerLayout::ControlCount; ++i)
        controls[i]->setGeometry(at[i].left, at[i].top, at[i].Width(), at[i].Height());
}

void CProjectManager::RecordWindowRect() {
    const QRect f = frameGeometry();
    m_picker.m_settings.Window = CRect(f.x(), f.y(), f.x() + f.width(), f.y() + f.height());
}
