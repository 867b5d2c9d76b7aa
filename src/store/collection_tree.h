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
    TreeNode *selectedNode() const;
    void selectNode(const TreeNode *node);
    // Ends a rename in progress as if the user had pressed Enter.
    void commitEditor();

    // Called when the selection moves from one node to another; none is nullptr.
    std::function<void(TreeNode *from, TreeNode *to)> selectionChanging;
    // The popup menu's handler, by tag.
    std::function<void(int tag)> editTree;

private:
    QMenu *m_menu;
};

// Makes the tree view when it does not exist yet and stores it in tree_view.
CollectionTree *EnsureTreeView();
CollectionTree *collectionTree();
