/*
 * Gives the rest of the program one model and one state for the whole run, and writes the tree
 * file from them. ResetStore empties both in place, so references handed out earlier stay valid.
 */
#include "store/collection_store.h"

#include "controls/show_file_error.h"
#include "model/collection_model.h"
#include "platform/dialogs.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/damaged_file.h"
#include "store/node_viewers.h"
#include "store/store_state.h"

#include <QDir>

CollectionModel &collection_model()
{
    // Created on first use and not deleted, so no destructor runs for it while the program shuts
    // down.
    static CollectionModel *model = new CollectionModel(CollectionState::instance());
    return *model;
}

CollectionState &collection_state() { return CollectionState::instance(); }

void ResetStore()
{
    // The hook is removed before the model is cleared, so that it is not called for nodes that are
    // going away.
    if (CollectionTree *tree = collectionTree())
        tree->selectionChanging = nullptr;
    collection_model().clear();
    NodeViewers::instance().releaseAll();
    CollectionState::instance() = CollectionState();
    tree_view = nullptr;
    current_plain_viewer = nullptr;
    current_rich_viewer = nullptr;
    current_image_pane = nullptr;
    start_folder.clear();
    opened_by_dialog = false;
}

bool WriteTreeFile()
{
    CollectionState &state = collection_state();
    // With no open collection there is nothing to write, which counts as success.
    if (state.current_collection_path.isEmpty())
        return true;
    if (!MayWriteOver(state.treeFilePath())) {
        dialogs().message(tx(Txt::damaged_copy_failed) + QDir::toNativeSeparators(state.treeFilePath()));
        return false;
    }
    const CollectionModel::SaveResult result = collection_model().saveFile(state.treeFilePath());
    if (!result.ok()) {
        ShowFileError(result.fileError, state.treeFilePath());
        return false;
    }
    // A save can succeed without writing; tree_changed then stays as it was.
    if (result.written)
        state.tree_changed = false;
    return true;
}

bool WriteTreeFileIfChanged()
{
    return collection_state().tree_changed ? WriteTreeFile() : true;
}

void CommitTreeEditor()
{
    if (CollectionTree *tree = collectionTree())
        tree->commitEditor();
}
