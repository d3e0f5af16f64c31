#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Tile;
}

namespace engine::vo {

// The sort grid of one layer of one region: a bin of tiles per cell key
// (node2dKey), each bin in ascending depth, and the bounds of the cells
// entered, from which the smart sort starts and where it stops.
class SortGridVO {
public:
    using TileList = std::vector<std::shared_ptr<Tile>>;

    int32_t m_MinCol = 127;
    int32_t m_MinRow = 127;
    // The tiles in their last smart-sort order; null until the first sort.
    std::shared_ptr<TileList> m_SortedTiles;
    std::vector<std::unique_ptr<TileList>> m_SortBins;
    double m_BottomMostY = 0;

    // The bin at key, or null (beyond the table or never allocated).
    TileList* getTileVector(uint32_t key) const {
        return key < m_SortBins.size() ? m_SortBins[key].get() : nullptr;
    }
    // A new empty bin at key, replacing any bin there.
    TileList& allocateTileVector(uint32_t key) {
        if (key >= m_SortBins.size())
            m_SortBins.resize(static_cast<size_t>(key) + 1);
        m_SortBins[key] = std::make_unique<TileList>();
        return *m_SortBins[key];
    }
};

} // namespace engine::vo
