#pragma once

#include "store/node_viewers.h"
#include "store/tree_edit_command.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class DocumentReports;
class Workspace;

// The delete of a node with its subtree. What goes with it comes back with it: the nodes, the
// viewers of its nodes as they are on screen (nothing of them is saved on the way out) and its
// data file, whose bytes are kept in memory until the collection closes.
class DeleteNodeCommand : public TreeEditCommand {
public:
    DeleteNodeCommand(TreeUndo &history, Workspace &workspace, const DocumentReports &reports, TreeNode *node);
    ~DeleteNodeCommand() override;

    const TreeNode *removedByRedo() const override { return m_node; }

protected:
    TreeNode *apply(bool first) override;
    TreeNode *revert() override;

private:
    Workspace &m_workspace;
    const DocumentReports &m_reports;
    TreeNode *m_node;
    TreePlace m_place;
    std::unique_ptr<TreeNode> m_subtree;
    NodeViewers::Kept m_viewers;
    QString m_file;
    std::optional<QByteArray> m_bytes;
    // The last undo wrote the data file back; until one does, the bytes stay what was taken.
    bool m_fileBack = true;
};
