/*
 * Keeps the collection folder both as given and with its links resolved, and joins either with the
 * tree file name on each call.
 */
#include "model/collection_state.h"

#include "model/collection_folder.h"

#include <QDir>

void CollectionState::setCollectionPath(const QString &folder)
{
    current_collection_path = QDir::cleanPath(folder);
    resolved_collection_path = CollectionFolder::resolvedFolder(current_collection_path);
}

void CollectionState::setTreeFileName(const QString &name)
{
    tree_file_name = name.left(kTreeFileNameLimit);
}

QString CollectionState::treeFilePath() const
{
    return CollectionFolder::treeFilePath(current_collection_path, tree_file_name);
}

QString CollectionState::resolvedTreeFilePath() const
{
    return resolved_collection_path.isEmpty() ? QString()
                                              : CollectionFolder::treeFilePath(resolved_collection_path, tree_file_name);
}

bool CollectionState::treeReadOnly() const
{
    // The empty test comes first because with no folder resolved both sides would be empty and
    // compare equal.
    return !tree_file_not_read_whole.isEmpty() && resolvedTreeFilePath() == tree_file_not_read_whole;
}
