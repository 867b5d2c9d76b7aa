#include "store/tree_editor.h"

#include "controls/notice_window.h"
#include "model/collection_folder.h"
#include "platform/dialogs.h"
#include "store/collection_tree.h"
#include "store/node_viewer_factory.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QFile>
#include <QFileInfo>

bool TreeEditor::confirmDelete(TreeNode *node)
{
    Dialogs &dialogs = m_workspace.dialogs();
    if (!node->hasData())
        return dialogs.confirm(tx(Txt::ask_delete_node));
    const QString path = m_workspace.dataFilePath(node);
    // A file that exists is asked about even when empty (an image node saved without pictures):
    // the question costs a click, a silent delete of a file the user can see would not be undone.
    if (path.isEmpty() || !(QFileInfo::exists(path) || CollectionFolder::isLink(path)))
        return true;
    // A link, or a file where the collection's folder does not reach, goes with the node only.
    const QString removable = m_workspace.dataFilePath(node, Workspace::FileUse::Change);
    if (removable.isEmpty())
        return dialogs.confirm(tx(Txt::ask_delete_node));
    if (!dialogs.confirm(tx(Txt::ask_delete_with_data)))
        return false;
    QFile::remove(removable);
    return true;
}

void TreeEditor::deleteNode(TreeNode *node)
{
    if (!confirmDelete(node))
        return;
    CollectionState &s = m_workspace.state();
    // The node's own viewer goes with it: nothing of it may be saved on the way out.
    CollectionTree *tree = m_workspace.tree();
    const TreeNode *selected = tree->selectedNode();
    if (selected && selected->isInSubtreeOf(node)) {
        s.data_changed = false;
        tree->setCurrentIndex(QModelIndex());
    }
    m_workspace.model().removeNode(node);
    s.tree_changed = true;
}

void TreeEditor::run(TreeCommand command)
{
    CollectionTree *tree = m_workspace.tree();
    if (!tree)
        return;
    CollectionModel &model = m_workspace.model();
    TreeNode *node = tree->selectedNode();
    switch (command) {
    case TreeCommand::NewSection:
        model.addSection();
        break;
    case TreeCommand::NewSubsection:
        if (node && model.addSubsection(node))
            tree->expand(model.indexFromNode(node));
        break;
    case TreeCommand::MoveUp:
        if (node)
            model.moveUp(node);
        break;
    case TreeCommand::MoveDown:
        if (node)
            model.moveDown(node);
        break;
    case TreeCommand::Cut:
        if (node)
            model.cut(node);
        break;
    case TreeCommand::Paste:
        if (!node)
            break;
        switch (model.paste(node)) {
        case CollectionModel::PasteResult::IntoOwnSubtree:
            m_workspace.notice().showNotice(tx(Txt::paste_into_own_subtree), tx(Txt::warning_title), true, QString(), false);
            break;
        case CollectionModel::PasteResult::TooDeep:
            m_workspace.notice().showNotice(tx(Txt::paste_too_deep).arg(CollectionModel::kDepthLimit),
                                            tx(Txt::warning_title), true, QString(), false);
            break;
        default:
            break;
        }
        break;
    case TreeCommand::Delete:
        if (node)
            deleteNode(node);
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
    if (!m_workspace.model().setNodeData(node, kind))
        return;
    m_workspace.state().tree_changed = true;
    QWidget *viewer = m_workspace.viewerFactory().createViewer(node, kind);
    if (kind != DataKind::Images)
        m_workspace.viewerFactory().applyConfiguredFont(viewer, kind);
    viewer->show();
    m_workspace.announceShown(m_workspace.shownViewer());
    // The node carries data now: the kind can no longer be set on it.
    m_workspace.offerKindChoice(false);
}
