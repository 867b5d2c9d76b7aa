#pragma once

#include <cstddef>

// A block of heap the nodes of one load are made in, one after another.
struct NodeSlab {
    std::size_t live; // the nodes in it, and one more while it is being filled
};

// Room for the nodes of one load, taken from the heap 64 KiB at a time: in a process with threads
// every allocation takes the heap's lock, and a million nodes took a million of them. A slab goes
// back to the heap when the last node made in it goes.
class NodeSlabs {
public:
    NodeSlabs() = default;
    ~NodeSlabs();
    NodeSlabs(const NodeSlabs &) = delete;
    NodeSlabs &operator=(const NodeSlabs &) = delete;

    // Room for a block of size bytes, aligned for a node, counted in its slab; nullptr for a block
    // too big to share a slab.
    void *take(std::size_t size, NodeSlab **slab);
    // A block of the slab is no longer used.
    static void release(NodeSlab *slab);

    static constexpr std::size_t kSlabBytes = 64 * 1024;

private:
    NodeSlab *m_current = nullptr;
    std::size_t m_used = 0;
};
