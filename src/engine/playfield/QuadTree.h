#pragma once

#include "engine/playfield/vo/QuadTreeNodeVO.h"
#include "engine/util/BitSet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Tile;

// The screen rectangles of one region's tiles, for the view query of the
// display list. Tiles point back at the node that holds them; a tree's
// generation tells those pointers from ones left by an older tree.
class QuadTree {
public:
    static constexpr int32_t MAX_CHILDREN = 1280;

    QuadTree(int32_t region, double x, double y, double extent);
    // Back to generation 0 (tests).
    static void reset() { s_GenerationIncrement = 0; }

    // True when the tile is (or already was) filed.
    bool addTile(Tile& tile);
    // False when the tile was not in this tree.
    bool removeTile(Tile& tile);
    // Screen rectangle in the order minX, minY, maxX, maxY.
    std::vector<Tile*> find(double minX, double minY, double maxX, double maxY, int32_t layer) const;
    // The rectangle goes to the root unscaled.
    std::vector<const vo::QuadTreeNodeVO*> debugFind(double minX, double minY, double maxX, double maxY) const;
    void dump() const;
    // -1 when every index is taken.
    int32_t allocateIndex() { return nodeAllocator.allocate(); }
    void deallocateIndex(uint32_t index) { nodeAllocator.setIndex(static_cast<int32_t>(index), false); }
    // The tile's rectangle in tree space (screen pixels at scale 1).
    static void treeRect(const Tile& tile, double& left, double& top, double& width, double& height);

    int32_t generation;
    int32_t region;
    BitSet nodeAllocator;
    std::unique_ptr<vo::QuadTreeNodeVO> root;

private:
    void clearStaleNode(Tile& tile) const;
    static inline int32_t s_GenerationIncrement = 0;
};

} // namespace engine
