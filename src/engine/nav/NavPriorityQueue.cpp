/*
 * Orders small heap entries that refer to pooled nodes by index, which stays valid when the pool
 * grows. Inserting takes a pool slot and flags the cell as queued; removing the best entry clears
 * that flag and recycles the slot. Clearing resets heap, pool and flags together, since stale
 * indices would point at missing nodes.
 */
#include "engine/nav/NavPriorityQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::nav {

int32_t NavPriorityQueue::allocateNode(const IsoVec& pos) {
    int32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<int32_t>(m_Nodes.size());
        m_Nodes.emplace_back();
    }
    m_Nodes[static_cast<size_t>(index)] = NavIsoStrPairVO(&pos, std::string());
    strDict[NavCell::of(pos)] = true;
    return index;
}

void NavPriorityQueue::insert(double fScore, const IsoVec& pos) {
    ++_length;
    // A score that is not a number sorts last instead of breaking the order.
    const double key = std::isnan(fScore) ? std::numeric_limits<double>::infinity() : fScore;
    // Scores 5, 3, 3 inserted in turn get orders 0, 1, 2 and leave as 2, 1, 0.
    m_Heap.push_back(HeapEntry{key, m_Inserted++, allocateNode(pos)});
    std::push_heap(m_Heap.begin(), m_Heap.end(), &NavPriorityQueue::leavesAfter);
}

void NavPriorityQueue::clear() {
    m_Heap.clear();
    m_Inserted = 0;
    strDict.clear();
    _length = 0;
    m_Nodes.clear();
    m_Free.clear();
}

std::optional<NavIsoStrPairVO> NavPriorityQueue::getBestFscore() {
    if (m_Heap.empty())
        return std::nullopt;
    --_length;
    std::pop_heap(m_Heap.begin(), m_Heap.end(), &NavPriorityQueue::leavesAfter);
    const int32_t index = m_Heap.back().node;
    m_Heap.pop_back();
    NavIsoStrPairVO& first = m_Nodes[static_cast<size_t>(index)];
    // Read the cell before the node is moved out; the flag is per cell, not a count.
    strDict[NavCell::of(first.isoVec())] = false;
    m_Free.push_back(index);
    return std::move(first);
}

bool NavPriorityQueue::contains(const std::string& key) const {
    auto pos = IsoVec::nodeStrToPos(key);
    return containsCell(NavCell::of(*pos));
}

} // namespace engine::nav
