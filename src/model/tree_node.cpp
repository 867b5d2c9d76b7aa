#include "model/tree_node.h"

TreeNode::TreeNode(TreeNode *parent, QString caption, int icon)
    : m_caption(std::move(caption)), m_parent(parent), m_level(parent ? parent->m_level + 1 : -1), m_icon(icon)
{
}

// A tree read from a file may be a chain hundreds of thousands deep; destroying it by
// recursion would run out of stack.
TreeNode::~TreeNode()
{
    std::vector<std::unique_ptr<TreeNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<TreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

bool TreeNode::isInSubtreeOf(const TreeNode *ancestor) const
{
    for (const TreeNode *n = this; n; n = n->m_parent) {
        if (n == ancestor)
            return true;
    }
    return false;
}

TreeNode *TreeNode::appendChild(QString caption, int icon)
{
    auto node = std::unique_ptr<TreeNode>(new TreeNode(this, std::move(caption), icon));
    node->m_row = int(m_children.size());
    m_children.push_back(std::move(node));
    return m_children.back().get();
}

std::unique_ptr<TreeNode> TreeNode::takeChild(int row)
{
    std::unique_ptr<TreeNode> node = std::move(m_children[size_t(row)]);
    m_children.erase(m_children.begin() + row);
    renumberFrom(row);
    node->m_parent = nullptr;
    return node;
}

void TreeNode::insertChild(int row, std::unique_ptr<TreeNode> node)
{
    node->m_parent = this;
    m_children.insert(m_children.begin() + row, std::move(node));
    renumberFrom(row);
    if (m_children[size_t(row)]->m_level != m_level + 1)
        m_children[size_t(row)]->updateLevels();
}

void TreeNode::renumberFrom(int row)
{
    for (size_t i = size_t(row); i < m_children.size(); ++i)
        m_children[i]->m_row = int(i);
}

// After a move under another parent: the node and its subtree take their new levels.
void TreeNode::updateLevels()
{
    std::vector<TreeNode *> pending{this};
    while (!pending.empty()) {
        TreeNode *node = pending.back();
        pending.pop_back();
        node->m_level = node->m_parent->m_level + 1;
        for (auto &child : node->m_children)
            pending.push_back(child.get());
    }
}
