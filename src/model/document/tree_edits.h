#pragma once

#include "model/collection_model.h"

#include <memory>
#include <optional>

// The edits of a document's tree. Only the document makes one, and it hands it to each command
// pushed onto its undo stack (DocumentCommand), so the commands' redo() and undo() are the only
// writers of the tree besides the document itself.
class TreeEdits {
public:
    TreeEdits(const TreeEdits &) = delete;
    TreeEdits &operator=(const TreeEdits &) = delete;

    const CollectionModel &model() const { return m_model; }

    TreeNode *addSection() { return m_model.addSection(); }
    TreeNode *addSubsection(TreeNode *parent) { return m_model.addSubsection(parent); }
    CollectionModel::PasteResult paste(TreeNode *target) { return m_model.paste(target); }
    std::unique_ptr<TreeNode> detachNode(TreeNode *node) { return m_model.detachNode(node); }
    void insertNode(TreeNode *parent, int row, std::unique_ptr<TreeNode> node)
    {
        m_model.insertNode(parent, row, std::move(node));
    }
    void moveTo(TreeNode *node, TreeNode *newParent, int row) { m_model.moveTo(node, newParent, row); }
    void restoreNodeData(TreeNode *node, const std::optional<NodeDataRef> &data, int icon)
    {
        m_model.restoreNodeData(node, data, icon);
    }
    bool rename(TreeNode *node, const QString &caption) { return m_model.rename(node, caption); }
    bool setNodeData(TreeNode *node, DataKind kind) { return m_model.setNodeData(node, kind); }

private:
    friend class CollectionDocument;
    explicit TreeEdits(CollectionModel &model) : m_model(model) {}

    CollectionModel &m_model;
};
