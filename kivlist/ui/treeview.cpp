#include "kivlist/ui/treeview.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "kivlist/statement/listview.h"
#include "kivlist/statement/pagemap.h"
#include "platform/core/qstring_conv.h"

namespace {

constexpr int kNodeRole = Qt::UserRole + 1;

void MarkAll(SPageMap* node, bool checked)
{
    if (auto* group = dynamic_cast<SPageMaps*>(node)) {
        for (int i = 0; i < group->GetSize(); ++i)
            MarkAll(group->GetAt(i), checked);
    } else if (node) {
        node->SetChecked(checked);
    }
}

// One image of the list: a folder (closed or open), a page, or a page
// struck out; 0 and 1 are empty.
QPixmap MakeImage(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (index) {
    case CEstimationListTreeView::kGroupImage:
        p.setPen(QColor(128, 96, 0));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 3, 5, 2);
        p.drawRect(1, 4, 13, 9);
        break;
    case CEstimationListTreeView::kOpenGroupImage:
        p.setPen(QColor(128, 96, 0));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 3, 5, 2);
        p.drawRect(1, 4, 11, 9);
        p.setBrush(QColor(255, 230, 140));
        p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(4, 7), QPoint(15, 7), QPoint(12, 13)}));
        break;
    case CEstimationListTreeView::kPageImage:
    case CEstimationListTreeView::kUncheckedImage: {
        const bool unchecked = index == CEstimationListTreeView::kUncheckedImage;
        p.setPen(unchecked ? QColor(160, 160, 160) : QColor(64, 64, 64));
        p.setBrush(unchecked ? QColor(230, 230, 230) : Qt::white);
        p.drawRect(3, 1, 10, 13);
        for (int y = 4; y <= 11; y += 2)
            p.drawLine(5, y, 11, y);
        if (unchecked) {
            p.setPen(QPen(QColor(200, 0, 0), 2));
            p.drawLine(3, 2, 13, 14);
        }
        break;
    }
    default:
        break;
    }
    return pixmap;
}

}  // namespace

const QList<QPixmap>& CEstimationListTreeView::GetImageList()
{
    static const QList<QPixmap> images = [] {
        QList<QPixmap> list;
        for (int i = 0; i < kImageCount; ++i)
            list.append(MakeImage(i));
        return list;
    }();
    return images;
}

CEstimationListTreeView::CEstimationListTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemChanged, this, &CEstimationListTreeView::OnItemChanged);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (!m_bFilling && item && m_onSelect)
            m_onSelect(NodeOf(item));
    });
}

SPageMap* CEstimationListTreeView::NodeOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<SPageMap*>(item->data(0, kNodeRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* CEstimationListTreeView::ItemOf(const SPageMap* node) const
{
    return node ? reinterpret_cast<QTreeWidgetItem*>(node->m_hItem) : nullptr;
}

QTreeWidgetItem* CEstimationListTreeView::AddNode(QTreeWidgetItem* parent, SPageMap* node, int treeIndex,
                                                 const Namer& namer)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, ToQString(namer(node, treeIndex)));
    item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(node)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    node->m_hItem = reinterpret_cast<HTREEITEM>(item);
    if (auto* group = dynamic_cast<SPageMaps*>(node))
        for (int i = 0; i < group->GetSize(); ++i)
            AddNode(item, group->GetAt(i), treeIndex, namer);
    return item;
}

void CEstimationListTreeView::Fill(CEstimationListView& view, const Namer& namer)
{
    m_bFilling = true;
    setUpdatesEnabled(false);
    clear();
    for (int i = 0; i < view.GetPageMapsCount(); ++i) {
        QTreeWidgetItem* root = AddNode(nullptr, view.GetPageMaps(i), i, namer);
        SyncMarks(root);
    }
    for (int i = view.GetPageMapsCount() - 1; i >= 0; --i)
        if (QTreeWidgetItem* root = topLevelItem(i))
            root->setExpanded(true);
    setUpdatesEnabled(true);
    m_bFilling = false;
}

void CEstimationListTreeView::SyncMarks(QTreeWidgetItem* item)
{
    SPageMap* node = NodeOf(item);
    if (!node)
        return;
    const bool wasFilling = m_bFilling;
    m_bFilling = true;
    const bool checked = node->IsChecked();
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    const bool group = dynamic_cast<SPageMaps*>(node) != nullptr;
    const int image = !checked ? kUncheckedImage : group ? kGroupImage : kPageImage;
    const int selected = !checked ? kUncheckedImage : group ? kOpenGroupImage : kPageImage;
    if (item->data(0, kImageRole).toInt() != image || !item->data(0, kImageRole).isValid()) {
        QIcon icon(GetImageList()[image]);
        icon.addPixmap(GetImageList()[selected], QIcon::Selected);
        item->setIcon(0, icon);
        item->setData(0, kImageRole, image);
        item->setData(0, kSelectedImageRole, selected);
    }
    for (int i = 0; i < item->childCount(); ++i)
        SyncMarks(item->child(i));
    m_bFilling = wasFilling;
}

void CEstimationListTreeView::SetChecked(SPageMap* node, bool checked)
{
    if (!node)
        return;
    MarkAll(node, checked);
    // The marks of the whole tree: groups above follow their children.
    if (QTreeWidgetItem* item = ItemOf(node)) {
        QTreeWidgetItem* top = item;
        while (top->parent())
            top = top->parent();
        SyncMarks(top);
    }
    if (m_onCheck)
        m_onCheck();
}

void CEstimationListTreeView::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_bFilling || column != 0)
        return;
    SPageMap* node = NodeOf(item);
    if (!node)
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    if (checked == node->IsChecked())
        return;
    SetChecked(node, checked);
}

void CEstimationListTreeView::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    QAction* property = menu.addAction(QString::fromUtf16(u"プロパティ"));
    property->setData(32791u);
    property->setEnabled(IsPropertyEnabled());
    if (menu.exec(e->globalPos()) == property && m_onProperty)
        m_onProperty();
}
