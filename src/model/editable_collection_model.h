#pragma once

#include "model/collection_model.h"

// A tree of one's own, outside any document (a tool's, a test's), whose edits anyone may call; a
// caption typed in a view renames the node directly, and a node dropped in a view moves at once.
class EditableCollectionModel : public CollectionModel {
public:
    explicit EditableCollectionModel(QObject *parent = nullptr) : CollectionModel(parent)
    {
        setCaptionEditor([this](TreeNode *node, const QString &caption) { return rename(node, caption); });
        setMoveEditor([this](TreeNode *node, TreeNode *newParent, int row) {
            if (!mayMoveTo(node, newParent, row))
                return false;
            moveTo(node, newParent, rowAfterMove(node, newParent, row));
            return true;
        });
    }

    using CollectionModel::load;
    using CollectionModel::loadFile;
    using CollectionModel::clear;
    using CollectionModel::addSection;
    using CollectionModel::addSubsection;
    using CollectionModel::moveUp;
    using CollectionModel::moveDown;
    using CollectionModel::cut;
    using CollectionModel::paste;
    using CollectionModel::removeNode;
    using CollectionModel::detachNode;
    using CollectionModel::insertNode;
    using CollectionModel::moveTo;
    using CollectionModel::restoreNodeData;
    using CollectionModel::rename;
    using CollectionModel::setNodeData;
    using CollectionModel::setDataFileName;
};
