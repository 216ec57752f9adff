#include "portfolio/ui/optiondialog.h"

#include <cmath>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTreeWidget>

#include "morv/numbers.h"
#include "morv/prefecture.h"
#include "morv/ui/dialogunits.h"
#include "platform/os/uihook.h"
#include "portfolio/picker/companyfilter.h"
#include "portfolio/ui/projectmanager.h"
#include "staffdesk/company/companylist.h"

using namespace portfolio;

namespace {

// The largest span of days a date span holds.
constexpr double kMaxSpanDays = 3615897.0;

QString Q(const CStringW& s) { return QString::fromStdU16String(std::u16string(s.GetString())); }

QDateTime ToQt(const COleDateTime& d) {
    if (d.GetStatus() != COleDateTime::valid || d.GetYear() < 100) return QDateTime(QDate::currentDate(), QTime(0, 0));
    return QDateTime(QDate(d.GetYear(), d.GetMonth(), d.GetDay()), QTime(d.GetHour(), d.GetMinute(), d.GetSecond()));
}

COleDateTime FromQt(const QDateTime& d) {
    const QDate day = d.date();
    const QTime time = d.time();
    return COleDateTime(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second());
}

QDateTimeEdit* MakePicker(QWidget* parent, int id, const QRect& at) {
    auto* p = new QDateTimeEdit(parent);
    p->setObjectName(QString::number(id));
    p->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    p->setCalendarPopup(true);
    p->setMinimumDate(QDate(100, 1, 1));
    p->setMaximumDate(QDate(9999, 12, 31));
    p->setGeometry(at);
    return p;
}

}  // namespace

COptionDialog::COptionDialog(CProjectManager* parent) : QDialog(parent), m_pParent(parent) {
    Build();
    OnInitDialog();
}

void COptionDialog::Build() {
    setObjectName(QStringLiteral("134"));
    setWindowTitle(QStringLiteral("Project Manager"));
    QFont font(QStringLiteral("Meiryo UI"));
    font.setPointSize(10);
    setFont(font);
    const DialogUnits du(this->font());
    setFixedSize(du(0, 0, 330, 213).size());

    m_pOrderer = new QCheckBox(QStringLiteral("会社名で抽出する"), this);
    m_pOrderer->setObjectName(QString::number(IDC_ORDERER));
    m_pOrderer->setGeometry(du(6, 4, 100, 11));
    // The category tabs over the kana tabs over the company list, inside 6, 16, 170, 174.
    m_pCategory = new QTabBar(this);
    m_pCategory->setObjectName(QString::number(IDC_CATEGORY));
    m_pCategory->setExpanding(false);
    for (int i = 0; i < kCategoryCount; ++i) m_pCategory->addTab(QString::fromStdU16String(CategoryLabel(i)));
    m_pCategory->setGeometry(du(6, 16, 170, 14));
    m_pKana = new QTabBar(this);
    m_pKana->setObjectName(QString::number(IDC_KANA));
    m_pKana->setExpanding(false);
    m_pKana->setUsesScrollButtons(true);
    for (int i = 0; i < kKanaRowCount; ++i) m_pKana->addTab(QString::fromStdU16String(KanaRowLabel(i)));
    m_pKana->setGeometry(du(6, 30, 170, 14));
    m_pCompanies = new QTreeWidget(this);
    m_pCompanies->setObjectName(QString::number(IDC_COMPANIES));
    m_pCompanies->setGeometry(du(6, 44, 170, 146));
    m_pCompanies->setRootIsDecorated(false);
    m_pCompanies->setUniformRowHeights(true);
    m_pCompanies->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pCompanies->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pCompanies->setAllColumnsShowFocus(true);
    m_pCompanies->setHeaderLabels({QStringLiteral("会社名"), QStringLiteral("支店名"), QStringLiteral("都道府県")});
    m_pCompanies->setColumnWidth(0, 180);
    m_pCompanies->setColumnWidth(1, 80);
    m_pCompanies->setColumnWidth(2, 70);
    m_pCompanies->headerItem()->setTextAlignment(2, Qt::AlignCenter);

    m_pPrefecture = new QCheckBox(QStringLiteral("都道府県"), this);
    m_pPrefecture->setObjectName(QString::number(IDC_PREFECTURE));
    m_pPrefecture->setGeometry(du(180, 4, 46, 11));
    m_pPrefectures = new QListWidget(this);
    m_pPrefectures->setObjectName(QString::number(IDC_PREFECTURES));
    m_pPrefectures->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pPrefectures->setGeometry(du(180, 16, 46, 174));

    auto* group = new QGroupBox(QStringLiteral("作成日による抽出"), this);
    group->setGeometry(du(230, 6, 94, 70));
    const char16_t* labels[3] = {u"作成日を指定しない", u"過去", u"期間"};
    const int ids[3] = {IDC_NODATE, IDC_PASTDAYS, IDC_PERIOD};
    const QRect places[3] = {du(236, 18, 82, 10), du(236, 32, 28, 10), du(236, 46, 28, 10)};
    auto* radios = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_pDate[i] = new QRadioButton(QString::fromStdU16String(labels[i]), this);
        m_pDate[i]->setObjectName(QString::number(ids[i]));
        m_pDate[i]->setGeometry(places[i]);
        radios->addButton(m_pDate[i], i);
    }
    m_pDays = new QLineEdit(this);
    m_pDays->setObjectName(QString::number(IDC_DAYS));
    m_pDays->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pDays));
    m_pDays->setGeometry(du(264, 30, 27, 12));
    (new QLabel(QStringLiteral("日間"), this))->setGeometry(du(293, 32, 27, 8));
    m_pStart = MakePicker(this, IDC_START, du(264, 44, 56, 12));
    (new QLabel(QStringLiteral("～"), this))->setGeometry(du(255, 60, 9, 8));
    m_pEnd = MakePicker(this, IDC_END, du(264, 58, 56, 12));

    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setObjectName(QString::number(IDOK));
    m_pOk->setGeometry(du(225, 193, 49, 14));
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    cancel->setGeometry(du(276, 193, 48, 14));

    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(m_pOrderer, &QCheckBox::clicked, this, [this](bool on) { EnableOrderer(on); });
    connect(m_pPrefecture, &QCheckBox::clicked, this, [this](bool on) { m_pPrefectures->setEnabled(on); });
    for (int i = 0; i < 3; ++i) connect(m_pDate[i], &QRadioButton::clicked, this, [this, i] { EnableDates(i); });
    connect(m_pCategory, &QTabBar::currentChanged, this, [this] { FillCompanyList(); });
    connect(m_pKana, &QTabBar::currentChanged, this, [this] { FillCompanyList(); });
}

void COptionDialog::OnInitDialog() {
    const SPickerOptions& o = m_pParent->Options();
    m_bOrderer = o.EnableOrdererName;
    m_pOrderer->setChecked(m_bOrderer);
    FillCompanyList();

    m_pPrefecture->setChecked(o.EnablePrefecture);
    m_pPrefectures->setEnabled(o.EnablePrefecture);
    for (int i = 0; i < SPrefectureList::PrefectureCount; ++i) {
        auto* item = new QListWidgetItem(QString::fromStdU16String(SPrefectureList::GetName(i)), m_pPrefectures);
        item->setSelected(o.PrefectureIDs.Find(static_cast<DWORD>(i)) != 0x7FFFFFFF);
    }

    const int type = o.DateType >= 0 && o.DateType <= 2 ? o.DateType : 0;
    for (int i = 0; i < 3; ++i) m_pDate[i]->setChecked(o.DateType == i);
    EnableDates(type);
    CStringW days;
    days.Format(u"%.0f", o.BeforeDate.GetTotalDays());
    m_pDays->setText(Q(days));

    m_StartDate = o.StartDate;
    m_EndDate = o.EndDate;
    m_pStart->setDateTime(ToQt(m_StartDate));
    m_pEnd->setDateTime(ToQt(m_EndDate));
    EnableOrderer(m_bOrderer);
}

INT_PTR COptionDialog::DoModal() { return exec(); }

void COptionDialog::EnableOrderer(bool on) {
    m_bOrderer = on;
    m_pCompanies->setEnabled(on);
    m_pCategory->setEnabled(on);
    m_pKana->setEnabled(on);
}

void COptionDialog::EnableDates(int type) {
    m_pDays->setEnabled(type == 1);
    m_pStart->setEnabled(type == 2);
    m_pEnd->setEnabled(type == 2);
}

void COptionDialog::FillCompanyList() {
    const SPickerOptions& o = m_pParent->Options();
    const std::vector<const SCompanyList*> shown =
        OfferedCompanies(m_pParent->GetCompanies(), m_pCategory->currentIndex(), m_pKana->currentIndex());
    m_pCompanies->setUpdatesEnabled(false);
    const QSignalBlocker block(m_pCompanies);
    int n = 0;
    for (const SCompanyList* c : shown) {
        QTreeWidgetItem* item = n < m_pCompanies->topLevelItemCount() ? m_pCompanies->topLevelItem(n)
                                                                      : new QTreeWidgetItem(m_pCompanies);
        item->setText(0, Q(c->GetCompanyName(1)));
        item->setText(1, Q(c->m_Branch));
        item->setText(2, QString::fromStdU16String(SPrefectureList::GetName(static_cast<int>(c->m_PrefectureID))));
        item->setTextAlignment(2, Qt::AlignCenter);
        item->setData(0, Qt::UserRole, static_cast<uint>(c->m_CompanyID));
        const bool chosen = o.OrdererIDs.Find(c->m_CompanyID) != 0x7FFFFFFF;
        item->setSelected(chosen);
        if (chosen) m_pCompanies->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        ++n;
    }
    while (m_pCompanies->topLevelItemCount() > n) delete m_pCompanies->takeTopLevelItem(m_pCompanies->topLevelItemCount() - 1);
    m_pCompanies->setUpdatesEnabled(true);
}

void COptionDialog::OnOK() {
    m_StartDate = FromQt(m_pStart->dateTime());
    m_EndDate = FromQt(m_pEnd->dateTime());
    SPickerOptions& o = m_pParent->Options();

    o.EnableOrdererName = m_bOrderer;
    if (m_pOrderer->isChecked()) {
        o.OrdererIDs.RemoveAll();
        for (int i = 0; i < m_pCompanies->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = m_pCompanies->topLevelItem(i);
            if (item->isSelected()) o.OrdererIDs.Add(static_cast<DWORD>(item->data(0, Qt::UserRole).toUInt()));
        }
    }
    o.EnablePrefecture = m_pPrefecture->isChecked();
    if (o.EnablePrefecture) {
        o.PrefectureIDs.RemoveAll();
        for (int i = 0; i < m_pPrefectures->count(); ++i)
            if (m_pPrefectures->item(i)->isSelected()) o.PrefectureIDs.Add(static_cast<DWORD>(i));
    }
    if (m_pDate[1]->isChecked()) {
        o.DateType = SPickerOptions::PastDays;
        const double days = AtoF(m_pDays->text().toStdU16String().c_str());
        o.BeforeDate = COleDateTimeSpan(days);
        if (!(std::fabs(days) <= kMaxSpanDays)) o.BeforeDate.SetStatus(COleDateTimeSpan::invalid);
    } else if (m_pDate[2]->isChecked()) {
        o.DateType = SPickerOptions::Period;
        o.StartDate = m_StartDate;
        o.EndDate = m_EndDate;
    } else {
        o.DateType = SPickerOptions::NoDate;
    }
    done(IDOK);
}
