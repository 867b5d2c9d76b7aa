#include "store/tree_editor.h"

#include "controls/notice_window.h"
#include "model/collection_folder.h"
#include "platform/dialogs.h"
#include "store/collection_tree.h"
#include "store/node_transfer.h"
#include "store/node_viewer_factory.h"
#include "store/tree_undo.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QFileInfo>
#include <vector>

namespace {

int countBelow(const TreeNode *node)
{
    // A list of nodes still to visit, not recursion: a tree may be as deep as the model allows.
    int count = 0;
    std::vector<const TreeNode *> pending{node};
    while (!pending.empty()) {
        const TreeNode *n = pending.back();
        pending.pop_back();
        count += n->childCount();
        for (int i = 0; i < n->childCount(); ++i)
            pending.push_back(n->child(i));
    }
    return count;
}

// The Russian forms of a counted noun: 1, 21, 101 ... take "подраздел", 2-4, 22-24 ...
// "подраздела", the rest, the teens among them, "подразделов".
Txt subtreeQuestion(int count)
{
    const int tens = count % 100;
    const int ones = count % 10;
    if (ones == 1 && tens != 11)
        return Txt::ask_delete_subtree_one;
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        return Txt::ask_delete_subtree_few;
    return Txt::ask_delete_subtree_many;
}

} // namespace

TreeEditor::TreeEditor(Workspace &workspace, TreeUndo &undo, DocumentReports &reports, Dialogs &dialogs,
                       NoticeWindow &notice)
    : m_workspace(workspace),
      m_undo(undo),
      m_dialogs(dialogs),
      m_notice(notice),
      m_transfer(std::make_unique<NodeTransfer>(workspace, undo, reports, dialogs, notice))
{
}

TreeEditor::~TreeEditor() = default;

bool TreeEditor::confirmDelete(TreeNode *node)
{
    Dialogs &dialogs = m_dialogs;
    // What goes is said; a node with nothing in it and nothing below goes at once, and undo
    // brings back whatever went by mistake.
    if (const int below = countBelow(node))
        return dialogs.confirm(tx(subtreeQuestion(below)).arg(below));
    if (!node->hasData())
        return true;
    const QString path = m_workspace.document().dataFilePath(node);
    // A file that exists is asked about even when empty (an image node saved without pictures):
    // the question costs a click, a silent delete of a file the user can see would not be undone.
    if (path.isEmpty() || !(QFileInfo::exists(path) || CollectionFolder::isLink(path))) {
        // Never saved: only what was typed since is data to lose.
        return !m_workspace.viewers().unsavedNodes().contains(node) || dialogs.confirm(tx(Txt::ask_delete_with_data));
    }
    // A link, or a file where the collection's folder does not reach, goes with the node only.
    if (m_workspace.document().dataFilePath(node, CollectionDocument::FileUse::Change).isEmpty())
        return dialogs.confirm(tx(Txt::ask_delete_node));
    return dialogs.confirm(tx(Txt::ask_delete_with_data));
}

void TreeEditor::run(TreeCommand command)
{
    CollectionTree *tree = m_workspace.tree();
    // A delete would ask about a data file before the model refused the edit.
    if (!tree || m_workspace.document().treeReadOnly())
        return;
    TreeUndo &undo = m_undo;
    TreeNode *node = tree->selectedNode();
    switch (command) {
    // A new node is named at once: its placeholder caption stands selected for typing.
    case TreeCommand::NewSection:
        if (TreeNode *added = undo.addSection())
            tree->startRename(added);
        break;
    case TreeCommand::NewSubsection:
        if (TreeNode *added = node ? undo.addSubsection(node) : nullptr) {
            tree->expand(m_workspace.model().indexFromNode(node));
            tree->startRename(added);
        }
        break;
    case TreeCommand::MoveUp:
        undo.moveUp(node);
        break;
    case TreeCommand::MoveDown:
        undo.moveDown(node);
        break;
    case TreeCommand::Cut:
        m_transfer->cut(node);
        break;
    case TreeCommand::Copy:
        m_transfer->copy(node);
        break;
    case TreeCommand::Paste:
        if (node && (m_workspace.model().cutNode() || m_transfer->resumeCutHere())) {
            const CollectionModel::PasteResult outcome = m_workspace.model().pasteOutcome(node);
            undo.paste(node);
            showPasteRefusal(outcome);
        } else {
            // A copy, or nodes cut in another collection.
            m_transfer->paste(node);
        }
        break;
    case TreeCommand::Delete:
        // Its data file goes with it, kept for undo until the collection closes.
        if (node && confirmDelete(node))
            undo.deleteNode(node);
        break;
    }
}

void TreeEditor::showPasteRefusal(CollectionModel::PasteResult result)
{
    switch (result) {
    case CollectionModel::PasteResult::IntoOwnSubtree:
        m_notice.showNotice(tx(Txt::paste_into_own_subtree), tx(Txt::warning_title), true, QString(), false);
        break;
    case CollectionModel::PasteResult::TooDeep:
        m_notice.showNotice(tx(Txt::paste_too_deep).arg(CollectionModel::kDepthLimit),
                                        tx(Txt::warning_title), true, QString(), false);
        break;
    default:
        break;
    }
}

void TreeEditor::setNodeData(DataKind kind)
{
    CollectionTree *tree = m_workspace.tree();
    if (!tree)
        return;
    TreeNode *node = tree->selectedNode();
    if (!node || node->level() < 1 || node->childCount() > 0 || node->hasData() || kind == DataKind::None)
        return;
    if (!m_undo.setNodeData(node, kind))
        return;
    QWidget *viewer = m_workspace.viewerFactory().createViewer(node, kind);
    if (kind != DataKind::Images)
        m_workspace.viewerFactory().applyConfiguredFont(viewer, kind);
    viewer->show();
    m_workspace.announceShown(m_workspace.shownViewer());
    // The node carries data now: the kind can no longer be set on it.
    m_workspace.offerKindChoice(false);
}
