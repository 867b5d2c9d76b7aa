/*
 * Keeps the children as raw pointers in an array managed by hand: unique_ptrs are released into it
 * and made again on the way out. Rows are not checked, so callers must pass valid ones.
 */
#include "model/node_children.h"

#include "model/tree_node.h"

#include <QtGlobal>
#include <algorithm>

NodeChildren::~NodeChildren()
{
    for (std::uint32_t i = 0; i < m_size; ++i)
        delete m_items[i];
    delete[] m_items;
}

void NodeChildren::insert(int row, std::unique_ptr<TreeNode> node)
{
    if (m_size == m_room)
        grow();
    // Moves from the back because the ranges overlap: inserting at 1 into a, b, c shifts c, then
    // b.
    std::move_backward(m_items + row, m_items + m_size, m_items + m_size + 1);
    m_items[row] = node.release();
    ++m_size;
}

void NodeChildren::append(std::unique_ptr<TreeNode> node) { insert(size(), std::move(node)); }

std::unique_ptr<TreeNode> NodeChildren::take(int row)
{
    std::unique_ptr<TreeNode> node(m_items[row]);
    std::move(m_items + row + 1, m_items + m_size, m_items + row);
    --m_size;
    return node;
}

void NodeChildren::grow()
{
    // Room grows 1, 2, 4, 8, so an only child takes one slot.
    const std::uint32_t room = m_room ? m_room * 2 : 1;
    auto *items = new TreeNode *[room];
    std::copy_n(m_items, m_size, items);
    delete[] m_items;
    m_items = items;
    m_room = room;
}

void NodeChildren::assign(TreeNode *const *nodes, int count)
{
    Q_ASSERT(m_size == 0);
    if (count == 0)
        return;
    delete[] m_items;
    m_items = new TreeNode *[size_t(count)];
    std::copy_n(nodes, count, m_items);
    m_size = m_room = std::uint32_t(count);
}

void NodeChildren::takeAll(std::vector<std::unique_ptr<TreeNode>> &out)
{
    for (std::uint32_t i = 0; i < m_size; ++i)
        out.emplace_back(m_items[i]);
    // The array is kept for reuse; a zero size stops the destructor deleting nodes that out now
    // owns.
    m_size = 0;
}
