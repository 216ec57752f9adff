#include "kivlist/ui/treeview.h"

#include <QContextMenuEvent>
#include <QMenu>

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

}  // namespace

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
    item->setCheckState(0, node->IsChecked() ? Qt::Checked : Qt::Unchecked);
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
