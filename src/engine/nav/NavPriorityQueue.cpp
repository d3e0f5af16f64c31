#include "engine/nav/NavPriorityQueue.h"

#include <utility>

namespace engine::nav {

int32_t NavPriorityQueue::allocateNode(double fScore, const IsoVec& pos, int32_t next) {
    int32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<int32_t>(m_Nodes.size());
        m_Nodes.emplace_back();
    }
    NavPriorityQueueNode& node = m_Nodes[static_cast<size_t>(index)];
    node.fScore = fScore;
    node.isoVecPair = NavIsoStrPairVO(&pos, std::string());
    node.next = next;
    strDict.insert(NavCell::of(pos));
    return index;
}

void NavPriorityQueue::insert(double fScore, const IsoVec& pos) {
    ++_length;
    if (root == -1 || fScore <= m_Nodes[static_cast<size_t>(root)].fScore) {
        const int32_t node = allocateNode(fScore, pos, root);
        root = node;
        return;
    }
    int32_t previous = root;
    int32_t at = m_Nodes[static_cast<size_t>(root)].next;
    while (at != -1 && m_Nodes[static_cast<size_t>(at)].fScore < fScore) {
        previous = at;
        at = m_Nodes[static_cast<size_t>(at)].next;
    }
    const int32_t node = allocateNode(fScore, pos, at);
    m_Nodes[static_cast<size_t>(previous)].next = node;
}

std::optional<NavIsoStrPairVO> NavPriorityQueue::getBestFscore() {
    if (root == -1)
        return std::nullopt;
    --_length;
    NavPriorityQueueNode& first = m_Nodes[static_cast<size_t>(root)];
    const int32_t index = root;
    root = first.next;
    strDict.erase(NavCell::of(first.isoVecPair.isoVec()));
    m_Free.push_back(index);
    return std::move(first.isoVecPair);
}

bool NavPriorityQueue::contains(const std::string& key) const {
    auto pos = IsoVec::nodeStrToPos(key);
    return containsCell(NavCell::of(*pos));
}

} // namespace engine::nav
