#include "kivview/ui/panes.h"

#include <QApplication>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "jobbook/project/buildingdata.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/projectdata.h"
#include "kivview/document/projectdoc.h"
#include "kivview/scene/facecolor.h"
#include "kivview/ui/app.h"
#include "kivview/ui/perspectiveview.h"
#include "material/lists/list.h"
#include "object/partstable.h"
#include "platform/core/qstring_conv.h"

namespace {

// Under a wait cursor for the time of a views' update.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

const SFloor* Floors(const CProjectDoc& doc, DWORD building)
{
    SBuildingData* data = doc.GetBuilding(building);
    return data && data->GetInputData() ? &data->GetInputData()->GetList().m_Floor : nullptr;
}

void SetImage(QTreeWidgetItem* item, int image) { item->setData(0, CProjectPane::kImageRole, image); }

}  // namespace

// ---- project pane ----

CProjectPane::CProjectPane(QWidget* parent) : CPaneBayDialog(kDialogId, QString::fromUtf16(u"プロジェクト"), parent) {}

BOOL CProjectPane::OnInitDialog()
{
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    m_pTree = new QTreeWidget(Body());
    m_pTree->setHeaderHidden(true);
    layout->addWidget(m_pTree);
    // Double clicks, Enter and the context menu.
    m_pTree->setExpandsOnDoubleClick(false);
    connect(m_pTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnItemDoubleClicked(item); });
    m_pTree->installEventFilter(this);
    m_pTree->viewport()->installEventFilter(this);
    return TRUE;
}

QTreeWidgetItem* CProjectPane::FindBuildingItem(DWORD id) const
{
    if (!m_pTree || m_pTree->topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem* project = m_pTree->topLevelItem(0);
    for (int i = 0; i < project->childCount(); ++i)
        if (project->child(i)->data(0, kIdRole).toUInt() == id)
            return project->child(i);
    return nullptr;
}

QTreeWidgetItem* CProjectPane::FindFloorItem(DWORD building, DWORD floor) const
{
    QTreeWidgetItem* item = FindBuildingItem(building);
    if (!item)
        return nullptr;
    for (QTreeWidgetItemIterator it(item); *it; ++it) {
        if (*it != item && (*it)->data(0, kKindRole).toInt() == kBuildingItem)
            break;
        if ((*it)->data(0, kKindRole).toInt() == kFloorItem && (*it)->data(0, kIdRole).toUInt() == floor)
            return *it;
    }
    return nullptr;
}

void CProjectPane::UpdateTree(bool expand)
{
    if (!m_pTree)
        return;
    SProjectData* project = g_pDocument ? g_pDocument->GetProject() : nullptr;
    if (!project) {
        m_pTree->clear();
        return;
    }
    QTreeWidgetItem* root = m_pTree->topLevelItem(0);
    if (!root) {
        root = new QTreeWidgetItem(m_pTree);
        root->setData(0, kKindRole, kProjectItem);
        SetImage(root, 0);
    }
    root->setText(0, ToQString(project->Name));
    for (int b = 0; b < project->GetBuildingSize(); ++b) {
        SBuildingData* building = (*project)[b];
        QTreeWidgetItem* item = FindBuildingItem(building->BuildingID);
        if (!item) {
            item = new QTreeWidgetItem(root);
            item->setData(0, kKindRole, kBuildingItem);
            item->setData(0, kIdRole, static_cast<uint>(building->BuildingID));
        }
        item->setText(0, ToQString(building->Name));
        const bool shown = g_pDocument->IsBuildingShown(building->BuildingID);
        SetImage(item, shown ? 2 : 3);
        const SFloor* floors = Floors(*g_pDocument, building->BuildingID);
        SBuildingBuffer* buffer = g_pDocument->FindBuffer(building->BuildingID);
        if (!shown || !floors)
            continue;
        SArray<DWORD> ids;
        floors->GetIDs(ids, 4);
        for (int f = 0; f < ids.GetSize(); ++f) {
            const DWORD id = ids[f];
            const int type = floors->GetType(id);
            const int image = 4 + 2 * (type < 0 ? 0 : type > 2 ? 2 : type) + (buffer && buffer->IsFloorHidden(id) ? 1 : 0);
            QTreeWidgetItem* floor = FindFloorItem(building->BuildingID, id);
            if (!floor) {
                QTreeWidgetItem* parent = FindFloorItem(building->BuildingID, floors->Parent(id));
                floor = new QTreeWidgetItem(parent ? parent : item);
                floor->setData(0, kKindRole, kFloorItem);
                floor->setData(0, kIdRole, static_cast<uint>(id));
            }
            floor->setText(0, ToQString(floors->GetName(id)));
            SetImage(floor, image);
        }
    }
    if (expand)
        root->setExpanded(true);
}

namespace {

// The building item above the item (itself when it is one); null on the
// project item.
QTreeWidgetItem* BuildingOf(QTreeWidgetItem* item)
{
    while (item && item->data(0, CProjectPane::kKindRole).toInt() != CProjectPane::kBuildingItem)
        item = item->parent();
    return item;
}

}  // namespace

bool CProjectPane::OnItemDoubleClicked(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    m_pTree->setCurrentItem(item);
    return item->data(0, kImageRole).toInt() % 2 ? OnShow() : OnHide();
}

QMenu* CProjectPane::CreateItemMenu(QTreeWidgetItem* item)
{
    QTreeWidgetItem* building = BuildingOf(item);
    if (!g_pDocument || !building)
        return nullptr;
    m_pTree->setCurrentItem(item);
    const bool floor = item->data(0, kKindRole).toInt() == kFloorItem;
    // Shown: a shown building, or a floor that is not hidden.
    const bool shown = floor ? item->data(0, kImageRole).toInt() % 2 == 0
                             : g_pDocument->IsBuildingShown(building->data(0, kIdRole).toUInt());
    auto* menu = new QMenu(this);
    struct Item {
        UINT id;
        const char16_t* text;
        bool (CProjectPane::*handler)();
        bool enabled, checked;
    } items[] = {{kShow, u"表示", &CProjectPane::OnShow, true, shown},
                 {kHide, u"非表示", &CProjectPane::OnHide, true, !shown},
                 {kHideOthers, u"このフロア以外非表示", &CProjectPane::OnHideOthers, floor, false}};
    for (const Item& i : items) {
        QAction* action = menu->addAction(QString::fromUtf16(i.text));
        action->setData(i.id);
        action->setEnabled(i.enabled);
        action->setCheckable(i.id != kHideOthers);
        action->setChecked(i.checked);
        connect(action, &QAction::triggered, this, [this, handler = i.handler] { (this->*handler)(); });
    }
    menu->setDefaultAction(menu->actions().first());
    return menu;
}

bool CProjectPane::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_pTree)
        return CPaneBayDialog::eventFilter(watched, event);
    if (watched == m_pTree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_pTree->currentItem()) {
            OnShow();
            return true;
        }
    } else if ((watched == m_pTree || watched == m_pTree->viewport()) && event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        QTreeWidgetItem* item = nullptr;
        QPoint at;
        if (request->reason() == QContextMenuEvent::Keyboard) {
            item = m_pTree->currentItem();
            if (item)
                at = m_pTree->viewport()->mapToGlobal(m_pTree->visualItemRect(item).topLeft());
        } else {
            const QPoint pos = m_pTree->viewport()->mapFromGlobal(request->globalPos());
            item = m_pTree->itemAt(pos);
            at = request->globalPos();
        }
        if (QMenu* menu = item ? CreateItemMenu(item) : nullptr) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(at);
        }
        return true;
    }
    return CPaneBayDialog::eventFilter(watched, event);
}

bool CProjectPane::OnShow()
{
    QTreeWidgetItem* item = m_pTree ? m_pTree->currentItem() : nullptr;
    QTreeWidgetItem* building = BuildingOf(item);
    if (!g_pDocument || !building)
        return false;
    const DWORD id = building->data(0, kIdRole).toUInt();
    if (item == building) {
        if (!g_pDocument->IsBuildingShown(id) && g_pDocument->ShowBuilding(id)) {
            g_pDocument->UpdateAllViews(CProjectDoc::kHintShown);
            building->setExpanded(true);
        }
        if (m_onShown)
            m_onShown();
        return true;
    }
    SBuildingBuffer* buffer = g_pDocument->FindBuffer(id);
    if (!buffer)
        return false;
    const DWORD floor = item->data(0, kIdRole).toUInt();
    const INT_PTR at = buffer->m_aHiddenFloors.Find(floor);
    if (at != 0x7fffffff)
        buffer->m_aHiddenFloors.RemoveAt(at);
    g_pDocument->UpdateAllViews(CProjectDoc::kHintAttributes);
    return true;
}

bool CProjectPane::OnHide()
{
    QTreeWidgetItem* item = m_pTree ? m_pTree->currentItem() : nullptr;
    QTreeWidgetItem* building = BuildingOf(item);
    if (!g_pDocument || !building)
        return false;
    const DWORD id = building->data(0, kIdRole).toUInt();
    if (item == building) {
        if (!g_pDocument->IsBuildingShown(id) || !g_pDocument->HideBuilding(id))
            return false;
        g_pDocument->UpdateAllViews(CProjectDoc::kHintShown);
        return true;
    }
    SBuildingBuffer* buffer = g_pDocument->FindBuffer(id);
    if (!buffer)
        return false;
    const DWORD floor = item->data(0, kIdRole).toUInt();
    if (!buffer->IsFloorHidden(floor))
        buffer->m_aHiddenFloors.Add(floor);
    g_pDocument->UpdateAllViews(CProjectDoc::kHintAttributes);
    return true;
}

bool CProjectPane::OnHideOthers()
{
    QTreeWidgetItem* item = m_pTree ? m_pTree->currentItem() : nullptr;
    if (!g_pDocument || !item || item->data(0, kKindRole).toInt() != kFloorItem)
        return false;
    const DWORD id = BuildingOf(item)->data(0, kIdRole).toUInt();
    SBuildingBuffer* buffer = g_pDocument->FindBuffer(id);
    const SFloor* floors = Floors(*g_pDocument, id);
    if (!buffer || !floors)
        return false;
    SArray<DWORD> ids;
    floors->GetIDs(ids, 4);
    buffer->m_aHiddenFloors.RemoveAll();
    const DWORD keep = item->data(0, kIdRole).toUInt();
    for (int f = 0; f < ids.GetSize(); ++f)
        if (ids[f] != keep)
            buffer->m_aHiddenFloors.Add(ids[f]);
    g_pDocument->UpdateAllViews(CProjectDoc::kHintAttributes);
    return true;
}

// ---- filter pane ----

CFilterPane::CFilterPane(QWidget* parent) : CPaneBayDialog(kDialogId, QString::fromUtf16(u"フィルタ"), parent) {}

BOOL CFilterPane::OnInitDialog()
{
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    m_pTabs = new QTabWidget(Body());
    layout->addWidget(m_pTabs);
    m_pLegend = new QTableWidget(0, 2, m_pTabs);
    m_pLegend->setHorizontalHeaderLabels({QString::fromUtf16(u"名称"), QString::fromUtf16(u"色")});
    m_pLegend->setColumnWidth(0, 150);
    m_pLegend->setColumnWidth(1, 120);
    m_pLegend->verticalHeader()->hide();
    m_pLegend->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pLegend->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pLegend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One column "部位名称" with each part's box before its name.
    m_pFilter = new QTreeWidget(m_pTabs);
    m_pFilter->setColumnCount(1);
    m_pFilter->setHeaderLabels({QString::fromUtf16(u"部位名称")});
    m_pFilter->header()->setStretchLastSection(false);
    m_pFilter->setColumnWidth(0, kFilterColumnWidth);
    m_pFilter->setRootIsDecorated(false);
    m_pFilter->setIndentation(0);
    m_pFilter->setUniformRowHeights(true);
    m_pFilter->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pTabs->addTab(m_pLegend, QString::fromUtf16(u"色分けの凡例"));
    m_pTabs->addTab(m_pFilter, QString::fromUtf16(u"部位フィルタ"));
    m_pQtTimer = new QTimer(this);
    m_pQtTimer->setSingleShot(true);
    connect(m_pQtTimer, &QTimer::timeout, this, [this] { OnTimer(); });
    connect(m_pLegend, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_bUpdating)
            return;
        for (int r = 0; r < m_pLegend->rowCount(); ++r)
            OnLegendSelection(r, m_pLegend->item(r, 0) && m_pLegend->item(r, 0)->isSelected());
    });
    // Clicks on the boxes and the context menu of the part list.
    m_pFilter->viewport()->installEventFilter(this);
    m_pFilter->installEventFilter(this);
    m_bUpdating = false;
    return TRUE;
}

int CFilterPane::LegendRowCount(const CProjectDoc& document, int mode)
{
    switch (mode) {
    case 1:
        return 17;
    case 2:
        return kivcolor::kKindsLegend;
    case 3:
        return 3;
    case 4:
        return static_cast<int>(document.m_aSpans.GetSize());
    default:
        return 0;
    }
}

CStringW CFilterPane::LegendRowText(const CProjectDoc& document, int mode, int row)
{
    static const char16_t* const kCast[] = {u"型枠あり", u"型枠なし", u"型枠控除"};
    switch (mode) {
    case 1:
        return SBaseParts::GetName(row + 2);
    case 2:
        return SCastList::GetName(row);
    case 3:
        return kCast[row];
    case 4:
        return document.m_aSpans[row].m_strName;
    default:
        return CStringW();
    }
}

COLORREF CFilterPane::LegendRowColor(const CProjectDoc& document, const COLORREF* kindColors, int mode, int row)
{
    static const COLORREF kCast[] = {kivcolor::kFormwork, kivcolor::kNoFormwork, kivcolor::kSubtracted};
    switch (mode) {
    case 1:
        return SFaceColoring::PartsColor(row + 2);
    case 2:
        return kindColors ? kindColors[row] : DefaultKindColors()[row];
    case 3:
        return kCast[row];
    case 4:
        return row < document.m_aSpanColors.GetSize() ? document.m_aSpanColors[row] : kivcolor::kWhite;
    default:
        return 0;
    }
}

int* CFilterPane::LegendFlag(CProjectDoc& document, int mode, int row)
{
    switch (mode) {
    case 1:
        return &document.m_abPartsLegend[row + 2];
    case 2:
        return &document.m_abKindsLegend[row];
    case 3:
        return &document.m_abCastLegend[row];
    case 4:
        return row < document.m_abSpansLegend.GetSize() ? &document.m_abSpansLegend[row] : nullptr;
    default:
        return nullptr;
    }
}

void CFilterPane::Refresh(CPerspectiveView* view)
{
    if (!m_pLegend)
        return;
    m_bUpdating = true;
    CProjectDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc) {
        m_pLegend->setRowCount(0);
        m_pFilter->clear();
        m_bUpdating = false;
        return;
    }
    const SPerspectiveScene& scene = view->GetScene();
    const int mode = scene.m_nColorMode;
    const int rows = LegendRowCount(*doc, mode);
    m_pLegend->setRowCount(rows);
    m_pLegend->clearSelection();
    for (int r = 0; r < rows; ++r) {
        auto* name = new QTableWidgetItem(ToQString(LegendRowText(*doc, mode, r)));
        auto* colour = new QTableWidgetItem;
        const COLORREF c = LegendRowColor(*doc, scene.GetOptions().aKindColors, mode, r);
        colour->setBackground(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        m_pLegend->setItem(r, 0, name);
        m_pLegend->setItem(r, 1, colour);
        const int* flag = LegendFlag(*doc, mode, r);
        if (flag && *flag)
            m_pLegend->selectRow(r);
    }
    const int parts = static_cast<int>(doc->m_aPartNames.GetSize());
    while (m_pFilter->topLevelItemCount() > parts)
        delete m_pFilter->takeTopLevelItem(m_pFilter->topLevelItemCount() - 1);
    for (int p = 0; p < parts; ++p) {
        QTreeWidgetItem* item =
            p < m_pFilter->topLevelItemCount() ? m_pFilter->topLevelItem(p) : new QTreeWidgetItem(m_pFilter);
        item->setText(0, ToQString(doc->m_aPartNames[p]));
        const int state = p < SPerspectiveScene::kParts ? scene.m_aPartState[p] : 2;
        item->setData(0, Qt::UserRole, state);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(0, state == 0 ? Qt::Unchecked : state == 1 ? Qt::PartiallyChecked : Qt::Checked);
    }
    m_bUpdating = false;
}

void CFilterPane::RestartTimer()
{
    if (m_pTimer)
        m_pTimer->Restart(kDelay);
    else if (m_pQtTimer)
        m_pQtTimer->start(kDelay);
}

void CFilterPane::OnLegendSelection(int row, bool selected)
{
    if (m_bUpdating)
        return;
    CPerspectiveView* view = ActiveView();
    if (view && view->GetDocument()) {
        int* flag = LegendFlag(*view->GetDocument(), view->GetScene().m_nColorMode, row);
        if (flag && *flag != (selected ? 1 : 0)) {
            *flag = selected ? 1 : 0;
            m_bChanged = true;
        }
    }
    RestartTimer();
}

void CFilterPane::OnFilterClick(int row)
{
    CPerspectiveView* view = ActiveView();
    if (m_bUpdating || !view || row < 0 || row >= SPerspectiveScene::kParts)
        return;
    int& state = view->GetScene().m_aPartState[row];
    state = (state + 1) % 3;
    m_bChanged = true;
    RestartTimer();
    Refresh(view);
}

bool CFilterPane::IsOnStateBox(int row, const QPoint& pos) const
{
    QTreeWidgetItem* item = m_pFilter ? m_pFilter->topLevelItem(row) : nullptr;
    if (!item)
        return false;
    QStyleOptionViewItem option;
    option.initFrom(m_pFilter->viewport());
    option.rect = m_pFilter->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text(0);
    const QRect box = m_pFilter->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, m_pFilter);
    // The box's whole cell: from the row's left edge to just past the box.
    const QRect cell(option.rect.left(), option.rect.top(), box.right() + 3 - option.rect.left(), option.rect.height());
    return cell.contains(pos);
}

void CFilterPane::OnFilterListClick(const QPoint& pos)
{
    QTreeWidgetItem* item = m_pFilter ? m_pFilter->itemAt(pos) : nullptr;
    if (!item)
        return;
    const int row = m_pFilter->indexOfTopLevelItem(item);
    if (IsOnStateBox(row, pos))
        OnFilterClick(row);
}

QMenu* CFilterPane::CreateFilterMenu()
{
    auto* menu = new QMenu(this);
    const QList<QTreeWidgetItem*> selected = m_pFilter ? m_pFilter->selectedItems() : QList<QTreeWidgetItem*>();
    CPerspectiveView* view = ActiveView();
    for (auto [text, state] : {std::pair{u"表示", 2}, std::pair{u"非表示", 0}, std::pair{u"半透明", 1}}) {
        QAction* action = menu->addAction(QString::fromUtf16(text));
        action->setData(state == 2 ? kStateShown : state == 0 ? kStateHidden : kStateTranslucent);
        action->setEnabled(!selected.isEmpty());
        action->setCheckable(true);
        bool some = false;
        for (QTreeWidgetItem* item : selected) {
            const int row = m_pFilter->indexOfTopLevelItem(item);
            if (view && row < SPerspectiveScene::kParts && view->GetScene().m_aPartState[row] == state)
                some = true;
        }
        action->setChecked(some);
        connect(action, &QAction::triggered, this, [this, state = state] { SetSelectedState(state); });
    }
    return menu;
}

QPoint CFilterPane::FilterMenuPoint(bool keyboard, const QPoint& mouse) const
{
    if (!keyboard || !m_pFilter)
        return mouse;
    for (int row = 0; row < m_pFilter->topLevelItemCount(); ++row)
        if (m_pFilter->topLevelItem(row)->isSelected())
            return m_pFilter->viewport()->mapToGlobal(
                m_pFilter->visualItemRect(m_pFilter->topLevelItem(row)).topLeft());
    return m_pFilter->viewport()->mapToGlobal(QPoint(0, 0));
}

bool CFilterPane::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pFilter && watched == m_pFilter->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            OnFilterListClick(mouse->position().toPoint());
    } else if (m_pFilter && (watched == m_pFilter || watched == m_pFilter->viewport()) &&
               event->type() == QEvent::ContextMenu) {
        // Only the part filter's tab has a menu.
        auto* request = static_cast<QContextMenuEvent*>(event);
        if (m_pTabs->currentWidget() == m_pFilter) {
            QMenu* menu = CreateFilterMenu();
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(FilterMenuPoint(request->reason() == QContextMenuEvent::Keyboard, request->globalPos()));
        }
        return true;
    }
    return CPaneBayDialog::eventFilter(watched, event);
}

void CFilterPane::SetSelectedState(int state)
{
    CPerspectiveView* view = ActiveView();
    if (!view || !m_pFilter)
        return;
    bool changed = false;
    for (QTreeWidgetItem* item : m_pFilter->selectedItems()) {
        const int row = m_pFilter->indexOfTopLevelItem(item);
        if (row < SPerspectiveScene::kParts && view->GetScene().m_aPartState[row] != state) {
            view->GetScene().m_aPartState[row] = state;
            changed = true;
        }
    }
    if (changed && view->GetDocument()) {
        WaitCursor wait;
        view->GetDocument()->UpdateAllViews(CProjectDoc::kHintAttributes);
    }
}

void CFilterPane::OnTimer()
{
    if (!m_bChanged)
        return;
    if (g_pDocument) {
        WaitCursor wait;
        g_pDocument->UpdateAllViews(CProjectDoc::kHintAttributes);
    }
    m_bChanged = false;
}
