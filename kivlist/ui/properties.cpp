#include "kivlist/ui/properties.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "kivlist/statement/listview.h"
#include "object/face.h"
#include "object/partstable.h"
#include "platform/core/qstring_conv.h"

namespace {

constexpr int kAny = 0x7fffffff;

// Dialog units to pixels of the pages' font.
QRect Dlu(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2); }

QTreeWidget* MakeList(QWidget* parent, int id, const QRect& rect)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("list%1").arg(id));
    list->setGeometry(rect);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformRowHeights(true);
    return list;
}

// Columns as (title, share of tenths or fourteenths, alignment).
struct Column {
    const char16_t* title;
    int share;
    Qt::Alignment align;
};

// The width a heading needs.
int HeadingWidth(QTreeWidget* list, const QString& title)
{
    QStyleOptionHeader option;
    option.initFrom(list->header());
    option.text = title;
    return list->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), list->header()).width();
}

void SetColumns(QTreeWidget* list, std::initializer_list<Column> columns, int whole)
{
    const int w = list->width() - 2 * list->frameWidth() - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const Column& c : columns)
        titles << QString::fromUtf16(c.title);
    list->setHeaderLabels(titles);
    // The shares, each at least as wide as its heading; the first column
    // gives up what the others need.
    std::vector<int> widths;
    for (const Column& c : columns)
        widths.push_back(w * c.share / whole);
    int i = 0;
    for (const Column& c : columns)
        list->headerItem()->setTextAlignment(i++, c.align);
    int rest = w;
    for (i = 1; i < static_cast<int>(widths.size()); ++i) {
        widths[i] = std::max(widths[i], HeadingWidth(list, titles[i]));
        rest -= widths[i];
    }
    if (!widths.empty())
        widths[0] = std::max(rest, HeadingWidth(list, titles[0]));
    for (i = 0; i < static_cast<int>(widths.size()); ++i)
        list->setColumnWidth(i, widths[i]);
}

// Buttons and check boxes as wide as their labels need (they grow to the
// right), and the page wide enough for them.
void FitButtonLabels(QWidget* page)
{
    int right = page->minimumWidth();
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->sizeHint().width() > button->width())
            button->resize(button->sizeHint().width(), button->height());
        right = std::max(right, button->geometry().right() + 1 + Dlu(7, 0, 0, 0).x());
    }
    page->setMinimumWidth(right);
}

// Rows reused, missing rows added, surplus rows deleted.
QTreeWidgetItem* Row(QTreeWidget* list, int index)
{
    while (list->topLevelItemCount() <= index)
        new QTreeWidgetItem(list);
    return list->topLevelItem(index);
}

void TrimRows(QTreeWidget* list, int count)
{
    while (list->topLevelItemCount() > count)
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
}

CStringW OrDash(int value, const CStringW& name) { return value == kAny ? CStringW(u"-") : name; }

}  // namespace

QPushButton* SheetOkButton(QWidget* page)
{
    for (QWidget* w = page; w; w = w->parentWidget())
        if (auto* sheet = dynamic_cast<CPropertySheet*>(w))
            if (auto* box = sheet->findChild<QDialogButtonBox*>())
                return box->button(QDialogButtonBox::Ok);
    return nullptr;
}

// ---- common page ----

CCommonPage::CCommonPage(QWidget* parent) : CPropertyPage(u"共通", parent)
{
    setMinimumSize(Dlu(0, 0, 200, 80).size());
    m_pShowDate = new CMorvCheckBox(QString::fromUtf16(u"日付を表示する。"), this);
    m_pShowDate->setGeometry(Dlu(14, 14, 150, 10));
    m_pShowAddress = new CMorvCheckBox(QString::fromUtf16(u"住所を表示する。"), this);
    m_pShowAddress->setGeometry(Dlu(14, 30, 150, 10));
    m_pLeftAlign = new CMorvCheckBox(QString::fromUtf16(u"左側によせる。"), this);
    m_pLeftAlign->setGeometry(Dlu(14, 46, 150, 10));
    FitButtonLabels(this);
}

BOOL CCommonPage::OnInitDialog()
{
    m_pShowDate->SetCheck(m_bShowDate ? BST_CHECKED : BST_UNCHECKED);
    m_pShowAddress->SetCheck(m_bShowAddress ? BST_CHECKED : BST_UNCHECKED);
    m_pLeftAlign->SetCheck(m_bLeftAlign ? BST_CHECKED : BST_UNCHECKED);
    // The statements only show the cover options: the boxes are greyed out.
    for (CMorvCheckBox* control : {m_pShowDate, m_pShowAddress, m_pLeftAlign})
        control->setEnabled(false);
    return TRUE;
}

BOOL CCommonPage::OnSetActive()
{
    if (QPushButton* ok = SheetOkButton(this))
        ok->setEnabled(false);
    return CPropertyPage::OnSetActive();
}

// ---- extraction settings page ----

CExtractOption::CExtractOption(const SEstimationData* data, QWidget* parent)
    : CPropertyPage(u"抽出設定", parent),
      m_pData(data),
      m_ExtractData(data ? data->m_MoldReport.m_ExtractData : SMoldReportExtractData())
{
    setMinimumSize(Dlu(0, 0, 351, 217).size());
    (new QLabel(QString::fromUtf16(u"項目名称："), this))->setGeometry(Dlu(7, 7, 117, 12));
    m_pItems = MakeList(this, kItemListId, Dlu(7, 19, 117, 173));
    (new QLabel(QString::fromUtf16(u"抽出条件："), this))->setGeometry(Dlu(127, 7, 82, 12));
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(QStringLiteral("combo%1").arg(kConditionComboId));
    m_pCombo->setGeometry(Dlu(243, 7, 48, 14));
    m_pConditions = MakeList(this, kConditionListId, Dlu(127, 19, 164, 173));
    m_pDefault = new QPushButton(QString::fromUtf16(u"デフォルト設定"), this);
    m_pDefault->setGeometry(Dlu(294, 7, 50, 14));
    m_pImport = new QPushButton(QString::fromUtf16(u"インポート"), this);
    m_pImport->setGeometry(Dlu(294, 30, 50, 14));
    m_pExport = new QPushButton(QString::fromUtf16(u"エクスポート"), this);
    m_pExport->setGeometry(Dlu(294, 46, 50, 14));
    m_pAllStatements = new CMorvCheckBox(QString::fromUtf16(u"すべての計算書に反映させる"), this);
    m_pAllStatements->setGeometry(Dlu(7, 200, 101, 10));
    FitButtonLabels(this);

    connect(m_pItems, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_bFilling)
            ShowConditions();
    });
    OnInitDialog();
}

QPushButton* CExtractOption::GetButton(int id) const
{
    switch (id) {
    case kDefaultId:
        return m_pDefault;
    case kImportId:
        return m_pImport;
    case kExportId:
        return m_pExport;
    default:
        return nullptr;
    }
}

BOOL CExtractOption::OnInitDialog()
{
    m_pItems->setToolTip(QString::fromUtf16(u"抽出リストの条件は下に行くほど優先されます。\n"
                                            u"カッコ: 表紙上で括弧書きされ合計に含まれません。\n"
                                            u"除外: 抽出した数量を強制的に合計から除外します。"));
    m_pConditions->setToolTip(QString::fromUtf16(u"抽出条件は選択中の項目の抽出条件を表示します。"));
    SetColumns(m_pItems,
               {{u"名  称", 8, Qt::AlignLeft}, {u"カッコ", 3, Qt::AlignHCenter}, {u"除外", 3, Qt::AlignHCenter}}, 14);
    SetColumns(m_pConditions,
               {{u"部位別", 3, Qt::AlignLeft},
                {u"種  別", 3, Qt::AlignHCenter},
                {u"形状", 2, Qt::AlignHCenter},
                {u"面", 2, Qt::AlignHCenter}},
               10);
    ShowItems();
    ShowConditions();
    m_bModified = false;
    DisableEditing();
    return TRUE;
}

void CExtractOption::ShowItems()
{
    m_bFilling = true;
    m_pItems->setUpdatesEnabled(false);
    const int count = static_cast<int>(m_ExtractData.GetSize());
    for (int i = 0; i < count; ++i) {
        const SMoldReportExtractItem& item = m_ExtractData[i];
        QTreeWidgetItem* row = Row(m_pItems, i);
        row->setText(0, ToQString(item.GetName()));
        row->setText(1, item.IsBracket() ? QString::fromUtf16(u"○") : QString());
        row->setText(2, item.IsExcluded() ? QString::fromUtf16(u"○") : QString());
        row->setTextAlignment(1, Qt::AlignHCenter);
        row->setTextAlignment(2, Qt::AlignHCenter);
    }
    TrimRows(m_pItems, count);
    m_pItems->setUpdatesEnabled(true);
    m_bFilling = false;
}

void CExtractOption::ShowConditions()
{
    const QList<QTreeWidgetItem*> selected = m_pItems->selectedItems();
    const int a = selected.isEmpty() ? -1 : m_pItems->indexOfTopLevelItem(selected.first());
    if (a > 0 && a < static_cast<int>(m_ExtractData.GetSize())) {
        m_pConditions->setEnabled(true);
        m_pConditions->setUpdatesEnabled(false);
        const SMoldReportExtractItem& item = m_ExtractData[a];
        const int count = static_cast<int>(item.GetSize());
        for (int i = 0; i < count; ++i) {
            const int parts = item.GetParts(i), cast = item.GetCast(i), form = item.GetForm(i), face = item.GetFace(i);
            QTreeWidgetItem* row = Row(m_pConditions, i);
            const CStringW partName = m_pData && parts >= 0 && parts < 128 ? m_pData->m_Parts[parts] : CStringW();
            row->setText(0, ToQString(OrDash(parts, partName)));
            row->setText(1, ToQString(OrDash(cast, SCastList::GetName(cast))));
            row->setText(2, ToQString(OrDash(form, SFaceData::GetFormName(form))));
            row->setText(3, ToQString(OrDash(face, SFaceData::GetTypeName(face))));
            for (int c = 1; c < 4; ++c)
                row->setTextAlignment(c, Qt::AlignHCenter);
        }
        TrimRows(m_pConditions, count);
        m_pConditions->setUpdatesEnabled(true);
    } else {
        m_pConditions->clear();
        m_pConditions->setEnabled(false);
    }
}

void CExtractOption::DisableEditing()
{
    m_pCombo->setEnabled(false);
    m_pConditions->setEnabled(false);
    m_pAllStatements->setEnabled(false);
    m_pDefault->setEnabled(false);
    m_pImport->setEnabled(false);
    m_pExport->setEnabled(false);
    m_pItems->viewport()->installEventFilter(this);
    m_pConditions->viewport()->installEventFilter(this);
}

bool CExtractOption::eventFilter(QObject* watched, QEvent* event)
{
    const bool onItems = watched == m_pItems->viewport();
    const bool onConditions = watched == m_pConditions->viewport();
    if (onItems || onConditions) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::RightButton)
                return true;
            if (button == Qt::LeftButton && (type == QEvent::MouseButtonDblClick || onConditions))
                return true;
        }
    }
    return CPropertyPage::eventFilter(watched, event);
}

// ---- sheets ----

namespace {

void PresetCommon(CCommonPage& page, CEstimationListView* view)
{
    if (view) {
        page.m_bShowDate = view->IsShowDate();
        page.m_bShowAddress = view->IsShowAddress();
    }
    page.OnInitDialog();
}

}  // namespace

CMoldProperty::CMoldProperty(CEstimationListView* view, const SEstimationData* data, QWidget* parent)
    : CPropertySheet(u"型枠計算書プロパティ", parent), m_pageExtract(data)
{
    PresetCommon(m_pageCommon, view);
    AddPage(&m_pageCommon);
    AddPage(&m_pageExtract);
    m_pageCommon.OnSetActive();
}

CConcreteProperty::CConcreteProperty(CEstimationListView* view, QWidget* parent)
    : CPropertySheet(u"コンクリート計算書プロパティ", parent)
{
    PresetCommon(m_pageCommon, view);
    AddPage(&m_pageCommon);
    m_pageCommon.OnSetActive();
}
