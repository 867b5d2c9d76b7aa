#pragma once

#include "model/node_children.h"
#include "model/node_data_ref.h"

#include <QString>
#include <memory>
#include <optional>

// One node of the open collection's tree. Nodes are made, changed and destroyed only by the
// CollectionModel; a TreeNode* stays valid and keeps pointing at the same node from its creation
// until the model removes it (removeNode, or a reset by load/clear), whatever moves happen in
// between, so the widgets may key per-node objects (viewers) on it. The model announces every
// removal first: nodesAboutToBeDeleted for a deleted subtree, modelAboutToBeReset for all nodes.
class TreeNode {
public:
    ~TreeNode();
    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;

    // As shown in the tree: the cut node's caption starts with the cut marker.
    const QString &caption() const { return m_caption; }
    // 0 for a section (top-level node), 1 and deeper for subsections.
    int level() const { return m_level; }
    bool isSection() const { return m_level == 0; }
    // 0..4 (NodeIcon) for nodes the program made; a tree file may give any number.
    int icon() const { return m_icon; }

    bool hasData() const { return m_hasData; }
    // nullptr when the node carries no data.
    const NodeDataRef *data() const { return m_hasData ? &m_data : nullptr; }

    // nullptr for a section.
    TreeNode *parent() const { return m_parent && m_parent->m_level >= 0 ? m_parent : nullptr; }
    // Position among its siblings (sections: among the sections).
    int row() const { return m_row; }
    int childCount() const { return m_children.size(); }
    TreeNode *child(int row) const { return m_children[row]; }
    // True also for the node itself.
    bool isInSubtreeOf(const TreeNode *ancestor) const;

private:
    friend class CollectionModel;

    TreeNode(TreeNode *parent, QString caption, int icon);
    TreeNode *appendChild(QString caption, int icon);
    std::unique_ptr<TreeNode> takeChild(int row);
    void insertChild(int row, std::unique_ptr<TreeNode> node);
    void renumberFrom(int row);
    void updateLevels();
    void setData(std::optional<NodeDataRef> data);

    // A million-node collection holds a million of these: the fields are chosen so a node
    // fits a 96-byte heap block (see the check in tree_node.cpp).
    QString m_caption;
    NodeDataRef m_data; // empty while m_hasData is false
    TreeNode *m_parent = nullptr; // the model's hidden root for sections
    NodeChildren m_children;
    int m_level = -1; // -1 for the hidden root
    int m_icon = 0;
    int m_row = 0;
    bool m_hasData = false;
};
