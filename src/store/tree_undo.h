#pragma once

#include "model/data_kind.h"

#include <QObject>
#include <QString>

class QAction;
class QUndoStack;
class DocumentReports;
class TreeEditCommand;
class TreeNode;
class Workspace;

// The tree edits of the open collection as commands on the document's undo stack, and the steps
// back and forth through them on screen. A deleted node, and the data file that went with it,
// are kept in memory until the collection is closed, so that undo brings both back. The history
// is emptied whenever the model is reset (another collection, the collection list).
class TreeUndo : public QObject {
    Q_OBJECT
public:
    TreeUndo(Workspace &workspace, const DocumentReports &reports, QObject *parent = nullptr);
    ~TreeUndo() override;

    const QUndoStack &stack() const;
    // Undo and redo of the menu and of the tree's keys, enabled while there is a step to take.
    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }
    void undo();
    void redo();

    // The edits, refused as the model refuses them (nullptr or false), and then not recorded.
    TreeNode *addSection();
    TreeNode *addSubsection(TreeNode *parent);
    bool moveUp(TreeNode *node);
    bool moveDown(TreeNode *node);
    // A node dragged to row of newParent, as CollectionModel::mayMoveTo counts it.
    bool moveTo(TreeNode *node, TreeNode *newParent, int row);
    bool rename(TreeNode *node, const QString &caption);
    // The paste of the cut node onto target; a paste that moves nothing only ends the cut.
    void paste(TreeNode *target);
    // Deletes the node with its subtree; its data file goes too, when the collection may change it.
    void deleteNode(TreeNode *node);
    bool setNodeData(TreeNode *node, DataKind kind);

    // For the steps: leave the highlighted node (when it lies in removed's subtree, which is
    // about to go with its viewers, its data is not saved first), and highlight the node a step
    // touched once the stack stands at its new place.
    void leaveNode(const TreeNode *removed);
    void highlightAfterStep(TreeNode *node);

private:
    void push(TreeEditCommand *command);

    Workspace &m_workspace;
    const DocumentReports &m_reports;
    QAction *m_undoAction;
    QAction *m_redoAction;
    TreeNode *m_toHighlight = nullptr;
};
