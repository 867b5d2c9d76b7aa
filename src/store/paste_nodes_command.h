#pragma once

#include "store/node_viewers.h"
#include "store/tree_edit_command.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class DocumentReports;
class Workspace;

// Nodes made anew as the last child of a target: a copy pasted, or nodes cut in another
// collection. Their data files were copied in for them, so an undo takes the files away with the
// nodes, keeping the bytes in memory for a redo.
class PasteNodesCommand : public TreeEditCommand {
public:
    PasteNodesCommand(TreeUndo &history, Workspace &workspace, const DocumentReports &reports, TreeNode *target,
                      std::unique_ptr<TreeNode> nodes);
    ~PasteNodesCommand() override;

    TreeNode *node() const { return m_node; }

protected:
    TreeNode *apply(bool first) override;
    TreeNode *revert() override;

private:
    struct KeptFile {
        QString path;
        std::optional<QByteArray> bytes;
    };

    Workspace &m_workspace;
    const DocumentReports &m_reports;
    TreePlace m_place;
    TreeNode *m_node;
    std::unique_ptr<TreeNode> m_kept;
    NodeViewers::Kept m_viewers;
    std::vector<KeptFile> m_files;
};
