#include "model/tree_node.h"

#include <vector>

// glibc hands out heap blocks of 16-byte steps with 8 bytes of its own: 88 bytes take 96.
static_assert(sizeof(void *) != 8 || sizeof(TreeNode) <= 88, "a tree node outgrows its 96-byte heap block");

TreeNode::TreeNode(TreeNode *parent, QString caption, int icon)
    : m_caption(std::move(caption)), m_parent(parent), m_level(parent ? parent->m_level + 1 : -1), m_icon(icon)
{
}

// A tree read from a file may be a chain hundreds of thousands deep; destroying it by
// recursion would run out of stack. The last node made goes first: freed in file order, the
// nodes left glibc's free lists so that the next big open took a third longer.
TreeNode::~TreeNode()
{
    std::vector<std::unique_ptr<TreeNode>> pending;
    m_children.takeAll(pending);
    while (!pending.empty()) {
        std::unique_ptr<TreeNode> node = std::move(pending.back());
        pending.pop_back();
        node->m_children.takeAll(pending);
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
    node->m_row = m_children.size();
    TreeNode *made = node.get();
    m_children.append(std::move(node));
    return made;
}

std::unique_ptr<TreeNode> TreeNode::takeChild(int row)
{
    std::unique_ptr<TreeNode> node = m_children.take(row);
    renumberFrom(row);
    node->m_parent = nullptr;
    return node;
}

void TreeNode::insertChild(int row, std::unique_ptr<TreeNode> node)
{
    node->m_parent = this;
    m_children.insert(row, std::move(node));
    renumberFrom(row);
    if (m_children[row]->m_level != m_level + 1)
        m_children[row]->updateLevels();
}

void TreeNode::renumberFrom(int row)
{
    for (int i = row; i < m_children.size(); ++i)
        m_children[i]->m_row = i;
}

// After a move under another parent: the node and its subtree take their new levels.
void TreeNode::updateLevels()
{
    std::vector<TreeNode *> pending{this};
    while (!pending.empty()) {
        TreeNode *node = pending.back();
        pending.pop_back();
        node->m_level = node->m_parent->m_level + 1;
        for (int i = 0; i < node->m_children.size(); ++i)
            pending.push_back(node->m_children[i]);
    }
}

void TreeNode::setData(std::optional<NodeDataRef> data)
{
    m_hasData = data.has_value();
    m_data = data ? std::move(*data) : NodeDataRef();
}
