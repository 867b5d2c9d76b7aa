/*
 * Hands out blocks by moving an offset through the current slab, whose header counts what still
 * uses it.
 */
#include "model/node_slabs.h"

#include <cstdlib>
#include <new>

NodeSlabs::~NodeSlabs()
{
    if (m_current)
        release(m_current);
}

void *NodeSlabs::take(std::size_t size, NodeSlab **slab)
{
    constexpr std::size_t kAlign = alignof(std::max_align_t) < 8 ? alignof(std::max_align_t) : 8;
    // Rounded up to the alignment: with 8, a size of 90 becomes 96.
    size = (size + kAlign - 1) / kAlign * kAlign;
    if (size > kSlabBytes / 8)
        return nullptr;
    if (!m_current || m_used + size > kSlabBytes) {
        if (m_current)
            release(m_current);
        m_current = static_cast<NodeSlab *>(std::malloc(kSlabBytes));
        if (!m_current)
            throw std::bad_alloc();
        // The allocator's own share keeps a slab being filled from being freed when its blocks are
        // all released.
        m_current->live = 1;
        m_used = (sizeof(NodeSlab) + kAlign - 1) / kAlign * kAlign;
    }
    void *block = reinterpret_cast<char *>(m_current) + m_used;
    m_used += size;
    ++m_current->live;
    *slab = m_current;
    return block;
}

void NodeSlabs::release(NodeSlab *slab)
{
    if (--slab->live == 0)
        std::free(slab);
}
