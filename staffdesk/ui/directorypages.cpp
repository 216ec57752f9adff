#include "staffdesk/ui/directorypages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "morv/kana.h"
#include "morv/prefecture.h"
#include "morv/ui/dialogunits.h"
#include "staffdesk/company/companylist.h"
#include "staffdesk/person/userlist.h"

namespace {

constexpr DWORD kNoID = 0x7FFFFFFF;
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kIndentRole = Qt::UserRole + 2;

QString Q(const CStringW& s) { return QString::fromStdU16String(std::u16string(s.GetString())); }
CStringW W(const QString& s) { return CStringW(s.toStdU16String().c_str()); }

// The pages' font; their layout is in its dialog units.
QFont PageFont() {
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSize(9);
    return f;
}

// The first column of a row starts one image width further per indent.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        if (index.column() == 0) o.rect.setLeft(o.rect.left() + 16 * index.data(kIndentRole).toInt());
        QStyledItemDelegate::paint(p, o, index);
    }
};

QTreeWidget* MakeList(QWidget* parent, const QStringList& headings) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);  // full-row selection
    list->setAllColumnsShowFocus(true);
    list->setIconSize(QSize(16, 16));
    list->setHeaderLabels(headings);
    list->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
    list->setItemDelegate(new IndentDelegate(list));
    return list;
}

void FitColumns(QTreeWidget* list) {
    for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
}

}  // namespace

QIcon DirectoryImage(int image) {
    if (image < 0 || image > 2) return QIcon();
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    if (image == 0) {  // office buildings
        p.setBrush(QColor(128, 128, 128));
        p.drawRect(1, 4, 6, 11);
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(8, 1, 6, 14);
        p.setPen(Qt::yellow);
        for (int y = 3; y < 14; y += 3) p.drawLine(10, y, 12, y);
    } else if (image == 1) {  // two figures
        for (int dx : {0, 6}) {
            p.setBrush(dx ? QColor(0, 128, 0) : QColor(0, 0, 255));
            p.drawEllipse(2 + dx, 2, 5, 5);
            p.drawRect(1 + dx, 8, 7, 7);
        }
    } else {  // a flag
        p.drawLine(3, 1, 3, 15);
        p.setBrush(Qt::red);
        p.drawRect(4, 2, 10, 6);
    }
    return QIcon(pm);
}

// ---- the search page ----------------------------------------------------------------------

CUserSearch::CUserSearch(CDatabase* database) : CPropertyPage(u"検索"), m_pDatabase(database) {
    setFont(PageFont());
    const DialogUnits du(font());
    setMinimumSize(du(0, 0, 282, 273).size());
    auto* group = new QGroupBox(QStringLiteral("検索内容"), this);
    group->setGeometry(du(7, 7, 268, 79));
    const char16_t* labels[4] = {u"会社名/氏名(&N):", u"電話/FAX/携帯番号(&T):", u"郵便番号/住所(&A):", u"会社番号(&I):"};
    for (int i = 0; i < 4; ++i) {
        m_pChecks[i] = new QCheckBox(QString::fromStdU16String(labels[i]), this);
        m_pChecks[i]->setGeometry(du(13, 19 + 16 * i, 81, 10));
        m_pEdits[i] = new QLineEdit(this);
        m_pEdits[i]->setGeometry(du(94, 18 + 16 * i, 175, 12));
        m_pEdits[i]->installEventFilter(this);
        connect(m_pEdits[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (m_bUpdating) return;
            UpdateData(TRUE);
            BOOL* switches[4] = {&m_data.name, &m_data.tel, &m_data.address, &m_data.number};
            *switches[i] = !text.isEmpty();
            UpdateData(FALSE);
        });
    }
    m_pSearch = new QPushButton(QStringLiteral("検索(&F)"), this);
    m_pSearch->setGeometry(du(225, 90, 50, 14));
    m_pSearch->setDefault(true);
    connect(m_pSearch, &QPushButton::clicked, this, [this] { SearchUsers(); });
    m_pList = MakeList(this, {QStringLiteral("名前"), QStringLiteral("住所"), QStringLiteral("電話番号"),
                              QStringLiteral("FAX番号"), QStringLiteral("e-メール"), QStringLiteral("会社番号")});
    m_pList->setGeometry(du(7, 108, 268, 158));
    for (int c : {2, 3, 4}) m_pList->headerItem()->setTextAlignment(c, Qt::AlignHCenter);
    for (int c = 0; c < 6; ++c) m_pList->setColumnWidth(c, 0);
    m_pList->installEventFilter(this);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OpenRow(m_pList->indexOfTopLevelItem(item)); });
}

void CUserSearch::UpdateData(BOOL save) {
    BOOL* switches[4] = {&m_data.name, &m_data.tel, &m_data.address, &m_data.number};
    CStringW* texts[4] = {&m_data.nameText, &m_data.telText, &m_data.addressText, &m_data.numberText};
    m_bUpdating = true;
    for (int i = 0; i < 4; ++i) {
        if (save) {
            *switches[i] = m_pChecks[i]->isChecked();
            *texts[i] = W(m_pEdits[i]->text());
        } else {
            m_pChecks[i]->setChecked(*switches[i]);
            if (m_pEdits[i]->text() != Q(*texts[i])) m_pEdits[i]->setText(Q(*texts[i]));
        }
    }
    m_bUpdating = false;
}

void CUserSearch::Normalise(int field) {
    UpdateData(TRUE);
    CStringW* texts[4] = {&m_data.nameText, &m_data.telText, &m_data.addressText, &m_data.numberText};
    CStringW& t = *texts[field];
    if (field == 0 || field == 2) {
        MultiToSingle(t, WIDTH_LATIN | WIDTH_DIGIT | WIDTH_SYMBOL);
        SingleToMulti(t, WIDTH_KATAKANA);
    } else {
        MultiToSingle(t, WIDTH_ALL);
    }
    UpdateData(FALSE);
}

bool CUserSearch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SearchUsers();
            // The key goes on as usual; a one-line field adds no line.
            return watched != m_pList;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != m_pEdits[i]) continue;
        if (event->type() == QEvent::FocusOut) Normalise(i);
        // Names and addresses are typed through the input method, numbers not.
        if (event->type() == QEvent::FocusIn) {
            if (i == 0 || i == 2)
                platform::ui::InputMethodSwitch::Open(m_pEdits[i]);
            else
                m_numberInput[i].Close(m_pEdits[i]);
        }
    }
    return CPropertyPage::eventFilter(watched, event);
}

void CUserSearch::SearchUsers() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateData(TRUE);
    if (!m_data.Any()) {
        QApplication::restoreOverrideCursor();
        return;
    }
    m_pList->setUpdatesEnabled(false);
    m_pList->clear();
    {
        staffdesk::SDirectoryEntries found;
        staffdesk::SearchDirectory(m_pDatabase, m_data, found);
        for (CObject* o : found.order) {
            auto* row = new QTreeWidgetItem(m_pList);
            if (o->IsKindOf(RUNTIME_CLASS(SCompanyList))) {
                const auto* c = static_cast<const SCompanyList*>(o);
                CStringW address;
                address.Format(u"%s %s", SPrefectureList::GetName(static_cast<int>(c->m_PrefectureID)),
                               c->m_Address.GetString());
                row->setText(0, Q(c->m_CompanyName));
                row->setIcon(0, DirectoryImage(0));
                row->setData(0, kImageRole, 0);
                row->setText(1, Q(address));
                row->setText(2, Q(c->m_Tel));
                row->setText(3, Q(c->m_Fax));
                row->setText(5, Q(c->GetCompanyNumber()));
                row->setData(0, kDataRole, uint(c->m_CompanyID));
            } else {
                const auto* p = static_cast<const SUserList*>(o);
                row->setText(0, Q(p->m_Name));
                row->setIcon(0, DirectoryImage(1));
                row->setData(0, kImageRole, 1);
                row->setText(2, Q(p->m_MobilePhone));
                row->setText(4, Q(p->m_Email));
                row->setData(0, kDataRole, uint(p->m_UserID));
            }
            for (int c : {2, 3, 4}) row->setTextAlignment(c, Qt::AlignHCenter);
        }
    }
    FitColumns(m_pList);
    m_pList->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void CUserSearch::OpenRow(int row) {
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    if (!item) return;
    const DWORD id = item->data(0, kDataRole).toUInt();
    const int image = item->data(0, kImageRole).toInt();
    CStaffDeskSheet* sheet = CStaffDeskSheet::GetSingle();
    DirectoryOpenProc open = sheet && sheet->GetOpenProc() ? sheet->GetOpenProc() : ShowStaffDeskDialog;
    if (image == 0)
        open(m_pDatabase, this, id, kNoID);
    else if (image == 1)
        open(m_pDatabase, this, kNoID, id);
}

// ---- the information page -------------------------------------------------------------------

CStaffDesk::CStaffDesk(CDatabase* database) : CPropertyPage(u"ユーザー情報"), m_info(database) {
    setFont(PageFont());
    const DialogUnits du(font());
    setMinimumSize(du(0, 0, 282, 273).size());
    m_pList = MakeList(this, {QString(), QString()});
    m_pList->setGeometry(du(7, 7, 268, 259));
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OpenPerson(m_pList->indexOfTopLevelItem(item)); });
    auto* copy = new QAction(m_pList);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, [this] { CopyValue(); });
    m_pList->addAction(copy);
}

bool CStaffDesk::FillInfoList(DWORD companyID, DWORD personID) {
    const std::vector<staffdesk::SInfoRow> rows = m_info.Fill(companyID, personID);
    m_pList->setUpdatesEnabled(false);
    m_pList->clear();
    const QColor window = m_pList->palette().color(QPalette::Base);
    for (const auto& r : rows) {
        auto* item = new QTreeWidgetItem(m_pList);
        item->setText(0, Q(r.label));
        item->setText(1, Q(r.value));
        if (r.image >= 0) item->setIcon(0, DirectoryImage(r.image));
        item->setData(0, kDataRole, uint(r.data));
        item->setData(0, kIndentRole, r.indent);
        const QColor back = r.IsHeading() ? QColor(240, 240, 240) : window;
        item->setBackground(0, back);
        item->setBackground(1, back);
    }
    m_pList->setColumnWidth(0, 120);
    m_pList->resizeColumnToContents(1);
    m_pList->setUpdatesEnabled(true);
    return true;
}

void CStaffDesk::OpenPerson(int row) {
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    if (!item) return;
    const DWORD id = item->data(0, kDataRole).toUInt();
    if (id != kNoID) ShowStaffDeskDialog(m_info.GetDatabase(), this, kNoID, id);
}

void CStaffDesk::CopyValue() {
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* first = selected.front();
    for (QTreeWidgetItem* i : selected)
        if (m_pList->indexOfTopLevelItem(i) < m_pList->indexOfTopLevelItem(first)) first = i;
    QApplication::clipboard()->setText(first->text(1));
}

// ---- the sheet and the entry points -----------------------------------------------------------

namespace {
QPointer<CStaffDeskSheet>& Single() {
    static QPointer<CStaffDeskSheet> sheet;
    return sheet;
}
}  // namespace

CStaffDeskSheet::CStaffDeskSheet() : CMorvPropertySheet(u"ユーザー情報") {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // A modeless sheet has no OK, Cancel or Apply.
    for (QDialogButtonBox* box : findChildren<QDialogButtonBox*>()) box->hide();
    for (QPushButton* b : findChildren<QPushButton*>()) b->hide();
}

CStaffDeskSheet::~CStaffDeskSheet() = default;

CStaffDeskSheet* CStaffDeskSheet::GetSingle() { return Single().data(); }

CStaffDeskSheet* CStaffDeskSheet::Prepare(QWidget* parent, const std::function<void(CStaffDeskSheet&)>& addPage,
                                          bool& made) {
    made = false;
    // Without a running widget application no window can be made.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    CStaffDeskSheet* sheet = Single().data();
    if (!sheet) {
        sheet = new CStaffDeskSheet();
        made = true;
    }
    addPage(*sheet);
    if (made) {
        if (parent) sheet->setParent(parent->window(), Qt::Dialog);
        sheet->show();
        Single() = sheet;
    }
    return sheet;
}

extern "C" int ShowStaffDeskDialog(CDatabase* database, QWidget* parent, DWORD companyID, DWORD personID) {
    bool made = false;
    CStaffDeskSheet* sheet = CStaffDeskSheet::Prepare(
        parent,
        [&](CStaffDeskSheet& s) {
            if (!s.m_pInfo) {
                s.m_pInfo = new CStaffDesk(database);
                s.AddPage(s.m_pInfo);
            }
        },
        made);
    if (!sheet) return 0;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i) == sheet->m_pInfo) sheet->SetActivePage(i);
    sheet->m_pInfo->FillInfoList(companyID, personID);
    return 1;
}

extern "C" int ShowUserSearchDialog(CDatabase* database, QWidget* parent, DirectoryOpenProc open) {
    bool made = false;
    CStaffDeskSheet* sheet = CStaffDeskSheet::Prepare(
        parent,
        [&](CStaffDeskSheet& s) {
            if (!s.m_pSearch) {
                s.m_pSearch = new CUserSearch(database);
                s.AddPage(s.m_pSearch);
            }
        },
        made);
    if (!sheet) return 0;
    sheet->m_pOpen = open ? open : ShowStaffDeskDialog;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i) == sheet->m_pSearch) sheet->SetActivePage(i);
    return 1;
}
