#pragma once

#include "engine/iso/IsoVec.h"
#include "engine/nav/NavCell.h"
#include "engine/nav/NavCellTable.h"
#include "engine/nav/NavIsoStrPairVO.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::nav {

// The open set of a search: entries leave by ascending f score, the newest
// first among equal scores, with an index of the cells it holds. An entry
// keeps its score once inserted. A binary heap ordered by (score, newest)
// gives the order of a list sorted on insertion without its linear walk.
class NavPriorityQueue {
public:
    NavPriorityQueue() = default;

    void insert(double fScore, const IsoVec& pos);
    // Empties the queue and keeps its storage for the next search.
    void clear();
    // Unlinks and returns the entry of the lowest f score; empty when none.
    std::optional<NavIsoStrPairVO> getBestFscore();
    int32_t length() const { return _length; }
    // Whether an entry of that node key ("x,y,z") is queued.
    bool contains(const std::string& key) const;
    bool containsCell(const NavCell& cell) const {
        const bool* queued = strDict.find(cell);
        return queued && *queued;
    }

private:
    struct HeapEntry {
        double fScore = 0;
        uint64_t order = 0;
        int32_t node = -1;
    };
    // True when a leaves after b.
    static bool leavesAfter(const HeapEntry& a, const HeapEntry& b) {
        if (a.fScore != b.fScore)
            return a.fScore > b.fScore;
        return a.order < b.order;
    }

    int32_t allocateNode(const IsoVec& pos);

    std::vector<HeapEntry> m_Heap;
    uint64_t m_Inserted = 0;
    // Whether a cell is queued (false once it has left).
    NavCellTable<bool> strDict;
    int32_t _length = 0;
    std::vector<NavIsoStrPairVO> m_Nodes;
    std::vector<int32_t> m_Free;
};

} // namespace engine::nav
