#include "model/tree_node.h"

#include "model/node_slabs.h"

#include <algorithm>
#include <new>
#include <vector>

// With a caption of 30 bytes a node takes 96 bytes of a slab.
static_assert(sizeof(void *) != 8 || sizeof(TreeNode) <= 64, "a tree node outgrows 64 bytes");

TreeNode *TreeNode::make(TreeNode *parent, std::string_view caption, int icon, std::optional<std::string_view> dataRef,
                         NodeSlabs *slabs)
{
    const std::string_view ref = dataRef.value_or(std::string_view());
    const size_t size = sizeof(TreeNode) + caption.size() + ref.size();
    NodeSlab *slab = nullptr;
    void *block = slabs ? slabs->take(size, &slab) : nullptr;
    if (!block)
        block = ::operator new(size);
    auto *node = new (block) TreeNode(parent, icon);
    node->m_slab = slab;
    char *text = static_cast<char *>(block) + sizeof(TreeNode);
    std::copy(ref.begin(), ref.end(), std::copy(caption.begin(), caption.end(), text));
    node->m_text = text;
    node->m_captionSize = std::uint32_t(caption.size());
    node->m_dataRefSize = std::uint32_t(ref.size());
    node->m_hasData = dataRef.has_value();
    return node;
}

void TreeNode::operator delete(TreeNode *node, std::destroying_delete_t)
{
    NodeSlab *slab = node->m_slab;
    node->~TreeNode();
    if (slab)
        NodeSlabs::release(slab);
    else
        ::operator delete(static_cast<void *>(node));
}

// A tree read from a file may be a chain hundreds of thousands deep; destroying it by
// recursion would run out of stack. The last node made goes first: freed in file order, the
// nodes left glibc's free lists so that the next big open took a third longer.
TreeNode::~TreeNode()
{
    if (m_ownText)
        delete[] m_text;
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

std::optional<NodeDataRef> TreeNode::data() const
{
    if (!m_hasData)
        return std::nullopt;
    const std::string_view ref = dataRefUtf8();
    return NodeDataRef{QString::fromUtf8(ref.data(), qsizetype(ref.size()))};
}

TreeNode *TreeNode::appendChild(std::string_view caption, int icon, std::optional<std::string_view> dataRef)
{
    auto node = std::unique_ptr<TreeNode>(make(this, caption, icon, dataRef));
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

void TreeNode::setData(const std::optional<NodeDataRef> &data)
{
    m_hasData = data.has_value();
    const QByteArray ref = m_hasData ? data->data_ref.toUtf8() : QByteArray();
    setText(captionUtf8(), {ref.constData(), size_t(ref.size())});
}

void TreeNode::setCaption(const QString &caption)
{
    const QByteArray bytes = caption.toUtf8();
    setText({bytes.constData(), size_t(bytes.size())}, dataRefUtf8());
}

// Both may be views into the present text: it goes only once the new one is made.
void TreeNode::setText(std::string_view caption, std::string_view dataRef)
{
    char *text = new char[std::max<size_t>(1, caption.size() + dataRef.size())];
    std::copy(dataRef.begin(), dataRef.end(), std::copy(caption.begin(), caption.end(), text));
    if (m_ownText)
        delete[] m_text;
    m_text = text;
    m_ownText = true;
    m_captionSize = std::uint32_t(caption.size());
    m_dataRefSize = std::uint32_t(dataRef.size());
}
