#include "store/tree_editor.h"

#include "controls/notice_window.h"
#include "model/collection_folder.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "store/collection_tree.h"
#include "store/node_viewer_factory.h"
#include "store/tree_undo.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QFile>
#include <QFileInfo>

bool TreeEditor::confirmDelete(TreeNode *node, QString *removed, std::optional<QByteArray> *bytes)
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
    // Kept for undo until the collection closes.
    QByteArray kept;
    if (readFileWhole(removable, &kept) == 0)
        *bytes = kept;
    if (QFile::remove(removable))
        *removed = removable;
    return true;
}

void TreeEditor::deleteNode(TreeNode *node)
{
    QString removed;
    std::optional<QByteArray> bytes;
    if (!confirmDelete(node, &removed, &bytes))
        return;
    m_workspace.treeUndo().deleteNode(node, removed, bytes);
    m_workspace.state().tree_changed = true;
}

void TreeEditor::run(TreeCommand command)
{
    CollectionTree *tree = m_workspace.tree();
    // A delete would remove the data file before the model refused the edit.
    if (!tree || m_workspace.state().treeReadOnly())
        return;
    CollectionModel &model = m_workspace.model();
    TreeUndo &undo = m_workspace.treeUndo();
    TreeNode *node = tree->selectedNode();
    switch (command) {
    case TreeCommand::NewSection:
        if (TreeNode *added = model.addSection())
            undo.recordAdd(added);
        break;
    case TreeCommand::NewSubsection:
        if (TreeNode *added = node ? model.addSubsection(node) : nullptr) {
            undo.recordAdd(added);
            tree->expand(model.indexFromNode(node));
        }
        break;
    case TreeCommand::MoveUp:
    case TreeCommand::MoveDown:
        if (node) {
            TreeNode *parent = node->parent();
            const int row = node->row();
            if (command == TreeCommand::MoveUp ? model.moveUp(node) : model.moveDown(node))
                undo.recordMove(node, parent, row);
        }
        break;
    case TreeCommand::Cut:
        if (node)
            model.cut(node);
        break;
    case TreeCommand::Paste:
        if (!node)
            break;
        if (TreeNode *cut = model.cutNode()) {
            TreeNode *parent = cut->parent();
            const int row = cut->row();
            const CollectionModel::PasteResult result = model.paste(node);
            if (result == CollectionModel::PasteResult::Moved && (cut->parent() != parent || cut->row() != row))
                undo.recordMove(cut, parent, row);
            showPasteRefusal(result);
        }
        break;
    case TreeCommand::Delete:
        if (node)
            deleteNode(node);
        break;
    }
}

void TreeEditor::showPasteRefusal(CollectionModel::PasteResult result)
{
    switch (result) {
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
}

void TreeEditor::setNodeData(DataKind kind)
{
    CollectionTree *tree = m_workspace.tree();
    if (!tree)
        return;
    TreeNode *node = tree->selectedNode();
    if (!node || node->level() < 1 || node->childCount() > 0 || node->hasData() || kind == DataKind::None)
        return;
    const int oldIcon = node->icon();
    if (!m_workspace.model().setNodeData(node, kind))
        return;
    m_workspace.treeUndo().recordSetData(node, oldIcon);
    m_workspace.state().tree_changed = true;
    QWidget *viewer = m_workspace.viewerFactory().createViewer(node, kind);
    if (kind != DataKind::Images)
        m_workspace.viewerFactory().applyConfiguredFont(viewer, kind);
    viewer->show();
    m_workspace.announceShown(m_workspace.shownViewer());
    // The node carries data now: the kind can no longer be set on it.
    m_workspace.offerKindChoice(false);
}
