#pragma once

#include <QTreeView>
#include <functional>

class CollectionModel;
class QMenu;
class TreeNode;

// The items of the tree's popup menu, in their order.
enum class TreeCommand { NewSection, NewSubsection, MoveUp, MoveDown, Cut, Copy, Paste, Delete };

// The tree view of the open collection in the left pane, with its popup menu. It tells the user
// through tell why a caption typed was not taken.
class CollectionTree : public QTreeView {
    Q_OBJECT
public:
    CollectionTree(CollectionModel &model, std::function<void(const QString &)> tell, QWidget *parent);

    QAction *menuItem(TreeCommand command) const;
    // The highlighted node, which every tree command acts on; none while no row is highlighted.
    TreeNode *selectedNode() const;
    void selectNode(const TreeNode *node);
    // Highlights the node and opens its caption for typing, all of it selected.
    void startRename(const TreeNode *node);
    // Ends a rename in progress as if the user had pressed Enter.
    void commitEditor();
    // A read-only tree offers none of its edits (nor undo, having none to undo).
    void setReadOnly(bool readOnly);
    // Something cut or copied, maybe in another collection, waits for a paste.
    void offerPaste(bool offered);

signals:
    // The current node moves from one node to another; none is nullptr.
    void currentNodeChanged(TreeNode *from, TreeNode *to);
    // An item of the popup menu was chosen.
    void commandRequested(TreeCommand command);

protected:
    void resizeEvent(QResizeEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void enableCutAndPaste();

    CollectionModel &m_model;
    QMenu *m_menu;
    bool m_readOnly = false;
    bool m_pasteOffered = false;
};
