#include "store/collection_store.h"

#include "controls/show_file_error.h"
#include "model/collection_model.h"

CollectionModel &collection_model()
{
    static CollectionModel *model = new CollectionModel(CollectionState::instance());
    return *model;
}

CollectionState &collection_state() { return CollectionState::instance(); }

bool WriteTreeFile()
{
    CollectionState &state = collection_state();
    if (state.current_collection_path.isEmpty())
        return true;
    const CollectionModel::SaveResult result = collection_model().saveFile(state.treeFilePath());
    if (!result.ok()) {
        ShowFileError(result.fileError);
        return false;
    }
    if (result.written)
        state.tree_changed = false;
    return true;
}

bool WriteTreeFileIfChanged()
{
    return collection_state().tree_changed ? WriteTreeFile() : true;
}
