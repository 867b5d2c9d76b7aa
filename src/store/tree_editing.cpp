#include "store/tree_editing.h"

#include "app/tform1.h"
#include "controls/butg.h"
#include "controls/tform11.h"
#include "model/collection_folder.h"
#include "model/collection_model.h"
#include "platform/dialogs.h"
#include "store/collection_store.h"
#include "store/collection_tree.h"
#include "store/node_data.h"
#include "store/node_viewers.h"
#include "store/tscrool.h"
#include "store/store_state.h"
#include "texts/texts.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Asks what the delete of a node needs and removes its data file on Yes. False to stop.
bool confirmDelete(TreeNode *node)
{
    if (!node->hasData())
        return dialogs().confirm(tx(Txt::ask_delete_node));
    const QString path = CollectionFolder::dataFilePath(collection_state().current_collection_path,
                                                        node->data()->data_ref);
    // A file that exists is asked about even when empty (an image node saved without pictures):
    // the question costs a click, a silent delete of a file the user can see would not be undone.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    if (!dialogs().confirm(tx(Txt::ask_delete_with_data)))
        return false;
    QFile::remove(path);
    return true;
}

void deleteNode(CollectionTree *tree, TreeNode *node)
{
    if (!confirmDelete(node))
        return;
    CollectionState &s = collection_state();
    // The node's own viewer goes with it: nothing of it may be saved on the way out.
    const TreeNode *selected = tree->selectedNode();
    if (selected && selected->isInSubtreeOf(node)) {
        s.data_changed = false;
        tree->setCurrentIndex(QModelIndex());
    }
    collection_model().removeNode(node);
    s.tree_changed = true;
}

} // namespace

void EditTree(int tag)
{
    CollectionTree *tree = collectionTree();
    if (!tree)
        return;
    CollectionModel &model = collection_model();
    TreeNode *node = tree->selectedNode();
    switch (tag) {
    case 0:
        model.addSection();
        collection_state().current_data_kind.clear();
        break;
    case 1:
        if (node && model.addSubsection(node)) {
            collection_state().current_data_kind.clear();
            tree->expand(model.indexFromNode(node));
        }
        break;
    case 2:
        if (node)
            model.moveUp(node);
        break;
    case 3:
        if (node)
            model.moveDown(node);
        break;
    case 4:
        if (node)
            model.cut(node);
        break;
    case 5:
        if (node && model.paste(node) == CollectionModel::PasteResult::IntoOwnSubtree)
            notice_window->ShowNotice(tx(Txt::paste_into_own_subtree), tx(Txt::warning_title), 1, QString(), 0);
        break;
    case 6:
        if (node)
            deleteNode(tree, node);
        break;
    default:
        break;
    }
}

void SetNodeData()
{
    CollectionTree *tree = collectionTree();
    if (!tree)
        return;
    TreeNode *node = tree->selectedNode();
    const DataKind kind = DataKind(data_kind_box->currentIndex());
    if (!node || node->level() < 1 || node->childCount() > 0 || node->hasData() || kind == DataKind::None)
        return;
    CollectionState &s = collection_state();
    if (!collection_model().setNodeData(node, kind))
        return;
    s.tree_changed = true;
    if (kind == DataKind::Images) {
        CreateImagePane(node)->show();
        main_window->findt->hide();
    } else {
        QWidget *viewer = kind == DataKind::PlainText ? static_cast<QWidget *>(CreatePlainViewer(node))
                                                      : static_cast<QWidget *>(CreateRichViewer(node));
        ApplyConfiguredFont(viewer, kind);
        viewer->show();
        main_window->findt->show();
    }
    s.current_data_kind = DataKindCode(kind);
    SwitchKindButtons(ShownViewer());
    // The node carries data now: the kind can no longer be set on it.
    main_window->set_data->setEnabled(false);
    main_window->set_data->ShowDisabled(true);
    data_kind_box->setEnabled(false);
}
