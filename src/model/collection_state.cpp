#include "model/collection_state.h"

#include "model/collection_folder.h"

void CollectionState::setTreeFileName(const QString &name)
{
    tree_file_name = name.left(kTreeFileNameLimit);
}

QString CollectionState::treeFilePath() const
{
    return CollectionFolder::treeFilePath(current_collection_path, tree_file_name);
}
