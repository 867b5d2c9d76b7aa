#pragma once

#include "model/node_children.h"
#include "model/node_data_ref.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

class NodeSlabs;
struct NodeSlab;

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
    // A node and the texts it was made with are one block, of whatever size, in the heap or in
    // the slab of the load that read it.
    static void operator delete(TreeNode *node, std::destroying_delete_t);

    // As shown in the tree: the cut node's caption starts with the cut marker.
    QString caption() const { return QString::fromUtf8(m_text, m_captionSize); }
    // The caption as the tree file holds it.
    std::string_view captionUtf8() const { return {m_text, m_captionSize}; }
    // 0 for a section (top-level node), 1 and deeper for subsections.
    int level() const { return m_level; }
    bool isSection() const { return m_level == 0; }
    // 0..4 (NodeIcon) for nodes the program made; a tree file may give any number.
    int icon() const { return m_icon; }

    bool hasData() const { return m_hasData; }
    // None when the node carries no data.
    std::optional<NodeDataRef> data() const;
    // The data reference as the tree file holds it; empty without data.
    std::string_view dataRefUtf8() const { return {m_text + m_captionSize, m_dataRefSize}; }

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
    friend class NodeSubtree;

    TreeNode(TreeNode *parent, int icon) : m_parent(parent), m_level(parent ? parent->m_level + 1 : -1), m_icon(icon) {}
    // A node below parent, not yet among its children, with its texts (UTF-8) right after it in
    // the same block: a million nodes are a million blocks, not two or three million, made in
    // the slabs given, or one by one in the heap.
    static TreeNode *make(TreeNode *parent, std::string_view caption, int icon,
                          std::optional<std::string_view> dataRef = {}, NodeSlabs *slabs = nullptr);
    TreeNode *appendChild(std::string_view caption, int icon, std::optional<std::string_view> dataRef = {});
    std::unique_ptr<TreeNode> takeChild(int row);
    void insertChild(int row, std::unique_ptr<TreeNode> node);
    void renumberFrom(int row);
    void updateLevels();
    void setData(const std::optional<NodeDataRef> &data);
    void setCaption(const QString &caption);
    void setText(std::string_view caption, std::string_view dataRef);

    // A million-node collection holds a million of these: the fields are kept to 64 bytes (see
    // the check in tree_node.cpp), and the texts stay in the file's UTF-8, half the room of a
    // string's UTF-16 for Cyrillic and no decoding to open.
    TreeNode *m_parent = nullptr; // the model's hidden root for sections
    NodeSlab *m_slab = nullptr;   // the slab the node is in; none for a node of its own in the heap
    NodeChildren m_children;
    const char *m_text = nullptr; // the caption, then the data reference
    std::uint32_t m_captionSize = 0;
    std::uint32_t m_dataRefSize = 0;
    int m_level = -1; // -1 for the hidden root
    int m_icon = 0;
    int m_row = 0;
    bool m_hasData = false;
    bool m_ownText = false; // m_text is a block of its own (a changed text), not the room after the node
};
