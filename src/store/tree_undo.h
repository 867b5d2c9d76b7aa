#pragma once

#include "model/node_data_ref.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <optional>

class TreeNode;
class TreeUndoCommand;
class Workspace;

// Undo and redo of the tree edits of the open collection. A deleted node, and the data file that
// went with it, are kept in memory until the collection is closed, so that undo brings both back.
// The stack is emptied whenever the model is reset (another collection, the collection list).
class TreeUndo : public QObject {
    Q_OBJECT
public:
    explicit TreeUndo(Workspace &workspace, QObject *parent = nullptr);

    QUndoStack &stack() { return m_stack; }
    // Leave the highlighted node first (its pending data is saved as on any change of node),
    // then step back or forward, and highlight the node the step touched.
    void undo();
    void redo();

    void recordAdd(TreeNode *node);
    // Where a node was before a move (its parent, nullptr for a section, and row); the move
    // has been made.
    void recordMove(TreeNode *node, TreeNode *oldParent, int oldRow);
    void recordRename(TreeNode *node, const QString &before, const QString &after);
    // Deletes the node, keeping for undo its subtree, the viewers of its nodes as they are on
    // screen (nothing of them is saved on the way out) and the data file that went with it
    // (removed by the caller, its bytes given here).
    void deleteNode(TreeNode *node, const QString &dataFile, const std::optional<QByteArray> &bytes);
    // After SET_DATA: the icon the node had before it.
    void recordSetData(TreeNode *node, int oldIcon);

private:
    TreeUndoCommand *push(std::function<TreeNode *()> redo, std::function<TreeNode *()> undo);
    // Leaves the highlighted node; when it lies in removed's subtree, which is about to go with
    // its viewers, its data is not saved first.
    void leaveNode(const TreeNode *removed = nullptr);
    void highlight(TreeNode *node);

    Workspace &m_workspace;
    QUndoStack m_stack;
};
