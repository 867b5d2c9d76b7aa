#pragma once

#include <QTreeView>

class QMenu;
class TreeNode;

// The tree view of the open collection in the left pane, with its popup menu.
class CollectionTree : public QTreeView {
    Q_OBJECT
public:
    explicit CollectionTree(QWidget *parent);

    // The popup item of a tag (0 new section .. 6 delete).
    QAction *menuItem(int tag) const;
    // The highlighted node, which every tree command acts on; none while no row is highlighted.
    TreeNode *selectedNode() const;
    void selectNode(const TreeNode *node);
    // Ends a rename in progress as if the user had pressed Enter.
    void commitEditor();

    // Called when the selection moves from one node to another; none is nullptr.
    std::function<void(TreeNode *from, TreeNode *to)> selectionChanging;
    // The popup menu's handler, by tag.
    std::function<void(int tag)> editTree;

protected:
    void resizeEvent(QResizeEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    QMenu *m_menu;
};

// Makes the tree view when it does not exist yet and stores it in tree_view.
CollectionTree *EnsureTreeView();
CollectionTree *collectionTree();
