/*
 * Moves a prepared subtree into the tree and out again, handing ownership back and forth: the tree
 * holds the nodes while the paste stands, m_kept while it is undone. Viewers and file bytes are
 * collected by revert() and spent by apply(), so the two must alternate. On the first apply() both
 * collections are empty.
 */
#include "store/paste_nodes_command.h"

#include "model/document/tree_edits.h"
#include "model/tree_node.h"
#include "store/data_file_keeper.h"
#include "store/workspace.h"

#include <utility>

// m_node is declared before m_kept, so the raw pointer is read before the move empties nodes. With
// three children in the target the row is 3, the last place.
PasteNodesCommand::PasteNodesCommand(TreeUndo &history, Workspace &workspace, const DocumentReports &reports,
                                     TreeNode *target, std::unique_ptr<TreeNode> nodes)
    : TreeEditCommand(history),
      m_workspace(workspace),
      m_reports(reports),
      m_place{target, target->childCount()},
      m_node(nodes.get()),
      m_kept(std::move(nodes))
{
}

PasteNodesCommand::~PasteNodesCommand()
{
    // Viewers are left here only while the paste stands undone.
    for (const QPointer<QWidget> &v : std::as_const(m_viewers)) {
        if (v)
            v->deleteLater();
    }
}

TreeNode *PasteNodesCommand::apply(bool)
{
    edits().insertNode(m_place.parent, m_place.row, std::move(m_kept));
    m_workspace.viewers().putBack(std::exchange(m_viewers, {}));
    for (const KeptFile &f : std::exchange(m_files, {}))
        DataFileKeeper::putBack(m_workspace.document(), m_reports, f.path, f.bytes);
    m_workspace.document().setDataPending(!m_workspace.viewers().unsavedNodes().isEmpty());
    return m_node;
}

TreeNode *PasteNodesCommand::revert()
{
    // Every file of the nodes came with them or was saved for them since: none is another's.
    std::vector<const TreeNode *> pending{m_node};
    while (!pending.empty()) {
        const TreeNode *n = pending.back();
        pending.pop_back();
        for (int i = 0; i < n->childCount(); ++i)
            pending.push_back(n->child(i));
        if (!n->hasData())
            continue;
        const QString path = m_workspace.document().dataFilePath(n, CollectionDocument::FileUse::Change);
        // A file that take() returns nothing for is not remembered, so a redo writes nothing back
        // for it.
        if (std::optional<QByteArray> bytes = DataFileKeeper::take(m_workspace.document(), path))
            m_files.push_back({path, std::move(bytes)});
    }
    m_viewers = m_workspace.viewers().takeSubtree(m_node);
    m_kept = edits().detachNode(m_node);
    m_workspace.document().setDataPending(!m_workspace.viewers().unsavedNodes().isEmpty());
    return m_place.parent;
}
