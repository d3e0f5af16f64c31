#pragma once

#include "engine/IsoVec.h"
#include "engine/nav/NavCell.h"
#include "engine/nav/NavIsoStrPairVO.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine::nav {

// The open set of a search: a singly linked list sorted by ascending f
// score, with an index of the cells it holds. Among equal scores the newest
// entry comes first. An entry keeps its place once inserted.
class NavPriorityQueue {
public:
    NavPriorityQueue() = default;

    void insert(double fScore, const IsoVec& pos);
    // Unlinks and returns the entry of the lowest f score; empty when none.
    std::optional<NavIsoStrPairVO> getBestFscore();
    int32_t length() const { return _length; }
    // Whether an entry of that node key ("x,y,z") is queued.
    bool contains(const std::string& key) const;
    bool containsCell(const NavCell& cell) const { return strDict.count(cell) != 0; }

private:
    struct NavPriorityQueueNode {
        NavIsoStrPairVO isoVecPair;
        int32_t next = -1;
        double fScore = 0;
    };

    int32_t allocateNode(double fScore, const IsoVec& pos, int32_t next);

    // Indices into m_Nodes; -1 is the end of the list.
    int32_t root = -1;
    std::unordered_set<NavCell, NavCellHash> strDict;
    int32_t _length = 0;
    std::vector<NavPriorityQueueNode> m_Nodes;
    std::vector<int32_t> m_Free;
};

} // namespace engine::nav
