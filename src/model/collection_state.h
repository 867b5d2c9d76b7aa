#pragma once

#include "model/data_kind.h"

#include <QSet>
#include <QString>

class TreeNode;

// The state of the open collection, owned by whoever shows it and handed to its CollectionModel.
struct CollectionState {
    static constexpr int kTreeFileNameLimit = 100;

    // Folder of the open collection, no trailing separator; empty when none is open.
    QString current_collection_path;
    // The same folder with its links resolved, taken when the collection opens (or is saved
    // elsewhere): nothing outside it is ever written or deleted. Both are set by setCollectionPath.
    QString resolved_collection_path;
    // Name of the tree file in the collection folder; set it through setTreeFileName().
    QString tree_file_name = QStringLiteral("SpisTree.txt");
    // The kind of the node whose data was set or shown last; None after a new node.
    DataKind current_data_kind = DataKind::None;
    // The tree differs from the tree file; set by every tree edit, cleared by whoever writes it.
    bool tree_changed = false;
    // The shown text was edited since it was last saved.
    bool data_changed = false;
    // The node waiting to be pasted; kept by the CollectionModel only.
    TreeNode *cut_node = nullptr;
    // Damaged files of the open collection that could not be copied aside: nothing writes over
    // them.
    QSet<QString> unkept_damaged_files;
    // The tree file of the open collection, resolved, when it was not read whole; empty otherwise.
    // A rewrite would lose what was not read, so the tree stays as read while this is its file.
    QString tree_file_not_read_whole;

    // The folder of the collection that opens, cleaned, and resolved once.
    void setCollectionPath(const QString &folder);
    // Cut to kTreeFileNameLimit characters.
    void setTreeFileName(const QString &name);
    // current_collection_path / tree_file_name.
    QString treeFilePath() const;
    // resolved_collection_path / tree_file_name.
    QString resolvedTreeFilePath() const;
    // No tree edit is made and the tree file is not written while it is the one not read whole.
    bool treeReadOnly() const;
};
