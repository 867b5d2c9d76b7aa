#pragma once

#include "model/data_kind.h"
#include "model/node_data_ref.h"
#include "store/tree_edit_command.h"

#include <QByteArray>
#include <QString>
#include <optional>

class DocumentReports;
class Workspace;

// SET_DATA: a childless subsection without data gets a kind. Undone, the data saved since goes
// with the kind (its viewer and its file), and a redo brings both back.
class SetDataKindCommand : public TreeEditCommand {
public:
    SetDataKindCommand(TreeUndo &history, Workspace &workspace, const DocumentReports &reports, TreeNode *node, DataKind kind);

protected:
    TreeNode *apply(bool first) override;
    TreeNode *revert() override;

private:
    Workspace &m_workspace;
    const DocumentReports &m_reports;
    TreeNode *m_node;
    DataKind m_kind;
    int m_oldIcon;
    int m_newIcon = 0;
    std::optional<NodeDataRef> m_data;
    QString m_file;
    std::optional<QByteArray> m_bytes;
};
