#include "store/tree_editor.h"

#include "controls/notice_window.h"
#include "model/collection_folder.h"
#include "platform/dialogs.h"
#include "store/collection_tree.h"
#include "store/node_viewer_factory.h"
#include "store/tree_undo.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QFileInfo>

bool TreeEditor::confirmDelete(TreeNode *node)
{
    Dialogs &dialogs = m_dialogs;
    if (!node->hasData())
        return dialogs.confirm(tx(Txt::ask_delete_node));
    const QString path = m_workspace.document().dataFilePath(node);
    // A file that exists is asked about even when empty (an image node saved without pictures):
    // the question costs a click, a silent delete of a file the user can see would not be undone.
    if (path.isEmpty() || !(QFileInfo::exists(path) || CollectionFolder::isLink(path)))
        return true;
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
    case TreeCommand::NewSection:
        undo.addSection();
        break;
    case TreeCommand::NewSubsection:
        if (node && undo.addSubsection(node))
            tree->expand(m_workspace.model().indexFromNode(node));
        break;
    case TreeCommand::MoveUp:
        undo.moveUp(node);
        break;
    case TreeCommand::MoveDown:
        undo.moveDown(node);
        break;
    case TreeCommand::Cut:
        if (node)
            m_workspace.document().cut(node);
        break;
    case TreeCommand::Paste:
        if (node && m_workspace.model().cutNode()) {
            const CollectionModel::PasteResult outcome = m_workspace.model().pasteOutcome(node);
            undo.paste(node);
            showPasteRefusal(outcome);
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
