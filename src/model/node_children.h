#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TreeNode;

// The children of a tree node, owned and in order. A row is an int, so the count and room are
// 32 bits: 16 bytes where a std::vector takes 24, which keeps a node inside a 96-byte heap block.
class NodeChildren {
public:
    NodeChildren() = default;
    ~NodeChildren();
    NodeChildren(const NodeChildren &) = delete;
    NodeChildren &operator=(const NodeChildren &) = delete;

    int size() const { return int(m_size); }
    bool empty() const { return m_size == 0; }
    TreeNode *operator[](int row) const { return m_items[row]; }

    void insert(int row, std::unique_ptr<TreeNode> node);
    void append(std::unique_ptr<TreeNode> node);
    std::unique_ptr<TreeNode> take(int row);
    // Takes count children, in order, into room of exactly that size; for an empty list only.
    void assign(TreeNode *const *nodes, int count);
    // Moves every child to the end of out, in order, and leaves this empty.
    void takeAll(std::vector<std::unique_ptr<TreeNode>> &out);

private:
    void grow();

    TreeNode **m_items = nullptr; // m_room slots, the first m_size owned
    std::uint32_t m_size = 0;
    std::uint32_t m_room = 0;
};
