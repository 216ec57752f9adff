// The page tree of a statement frame: one top-level item per page tree of
// the statement view, a check box on every node. Every node starts checked;
// a group shows checked while any of its children is. Toggling a check mark
// changes the marks of the page nodes (a group's mark goes to every page
// under it) and then tells the frame, which sends update hint 1 so that the
// summaries follow the marks while the tree stays as it is. Selecting an
// item makes its page current.
#pragma once

#include <functional>

#include <QList>
#include <QPixmap>
#include <QTreeWidget>

#include "platform/core/cstring.h"

class CEstimationListView;
class SPageMap;
class SPageMaps;

class CEstimationListTreeView : public QTreeWidget {
public:
    // Item data: the image and the selected image of the item.
    enum : int { kImageRole = Qt::UserRole + 2, kSelectedImageRole };
    enum : int { kGroupImage = 2, kOpenGroupImage = 3, kPageImage = 4, kUncheckedImage = 5, kImageCount = 6 };

    // The tree's image list (16 x 16 pixels each).
    static const QList<QPixmap>& GetImageList();

    // The text of a node: the statement view's page name, else the frame's.
    using Namer = std::function<CStringW(SPageMap* node, int treeIndex)>;

    explicit CEstimationListTreeView(QWidget* parent = nullptr);

    // Refills the items from the view's page trees and expands each root.
    void Fill(CEstimationListView& view, const Namer& namer);
    // The node of an item, the item of a node.
    static SPageMap* NodeOf(const QTreeWidgetItem* item);
    QTreeWidgetItem* ItemOf(const SPageMap* node) const;
    // Sets the mark of a node (and of every page under a group) as a click
    // on its check box does, and tells the frame.
    void SetChecked(SPageMap* node, bool checked);

    void SetCheckHandler(std::function<void()> handler) { m_onCheck = std::move(handler); }
    void SetSelectHandler(std::function<void(SPageMap*)> handler) { m_onSelect = std::move(handler); }
    // The handler of the context menu's "プロパティ" and whether it is on.
    void SetPropertyHandler(std::function<bool()> enabled, std::function<void()> run)
    {
        m_propertyEnabled = std::move(enabled);
        m_onProperty = std::move(run);
    }
    bool IsPropertyEnabled() const { return m_propertyEnabled && m_propertyEnabled(); }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, SPageMap* node, int treeIndex, const Namer& namer);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    // The items' marks and images from the nodes.
    void SyncMarks(QTreeWidgetItem* item);

    bool m_bFilling = false;
    std::function<void()> m_onCheck;
    std::function<void(SPageMap*)> m_onSelect;
    std::function<bool()> m_propertyEnabled;
    std::function<void()> m_onProperty;
};
