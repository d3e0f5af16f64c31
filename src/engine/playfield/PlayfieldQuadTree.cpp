/*
 * Builds one quad tree per region when needed and answers from it whether a tile is visible. Tiles
 * remember their node and the tree's generation, which isTileNodeVisible compares before it trusts
 * the node.
 */
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/QuadTree.h"
#include "engine/tiles/Tile.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <algorithm>

namespace engine {

void Playfield::generateQuadTree() {
    // An existing tree is kept; regenerateQuadTree empties the slot first to force a new one.
    auto& slot = quadTrees[static_cast<size_t>(curRegion)];
    if (slot)
        return;
    const TileList& tiles = regionTiles[static_cast<size_t>(curRegion)];
    double minX = 9999999.9, minY = 9999999.9, maxX = -9999999.9, maxY = -9999999.9;
    double sumX = 0, sumY = 0;
    for (const TilePtr& tile : tiles) {
        tile->updateOffset();
        double left, top, width, height;
        QuadTree::treeRect(*tile, left, top, width, height);
        maxX = std::max(maxX, left + width);
        minX = std::min(minX, left);
        maxY = std::max(maxY, top + height);
        minY = std::min(minY, top);
        sumX += left + width / 2;
        sumY += top + height / 2;
    }
    // Without tiles the root is centred on the origin, so tiles added later are filed.
    double cx = 0, cy = 0, extent = 8192;
    if (!tiles.empty()) {
        const double count = static_cast<double>(tiles.size());
        // The centre is the mean of the tile centres, not the middle of the bounds. The extent is
        // the longer side but at least 8192: a 10000 by 3000 spread gives 10000.
        cx = rt::num::round(sumX / count);
        cy = rt::num::round(sumY / count);
        extent = std::max(8192.0, rt::num::round(std::max(maxX - minX, maxY - minY)));
    }
    auto tree = std::make_unique<QuadTree>(curRegion, cx, cy, extent);
    for (const TilePtr& tile : tiles)
        tree->addTile(*tile);
    slot = std::move(tree);
}

void Playfield::regenerateQuadTree() {
    m_QuadTreeNeedsRegenerate = false;
    quadTrees[static_cast<size_t>(curRegion)].reset();
    generateQuadTree();
}

void Playfield::dumpQuadTree() {
    const auto& tree = quadTrees[static_cast<size_t>(curRegion)];
    if (!tree)
        throw rt::Error("Playfield.dumpQuadTree: region " + std::to_string(curRegion) + " has no quad tree");
    tree->dump();
}

bool Playfield::isTileNodeVisible(const Tile& tile) const {
    const QuadTree* tree = validRegion(tile.region) ? quadTrees[static_cast<size_t>(tile.region)].get() : nullptr;
    // After a rebuild the node pointer may belong to the destroyed tree, so the generation must
    // match before it is followed.
    if (tree && tile.parentQuadTreeNode && tile.parentQuadTreeGeneration == tree->generation)
        return quadTreeNodeIds.getIndex(static_cast<int32_t>(tile.parentQuadTreeNode->index()));
    // A tile the tree could not file gets the screen test instead.
    return isObjectOnScreen(tile, 2.0);
}

// The margin is given in tiles and converted to screen units separately for width and height.
bool Playfield::isObjectOnScreen(const GameObj& obj, double tiles) const {
    return isObjectOnScreenWithMargin(obj, rt::num::toInt32(Iso::widthOnScreen(tiles)),
                                      rt::num::toInt32(Iso::heightOnScreen(tiles)));
}

} // namespace engine
