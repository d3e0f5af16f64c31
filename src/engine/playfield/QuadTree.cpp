/*
 * Files tiles by rectangle in a tree of square nodes and finds those of one layer that overlap a
 * given rectangle. QuadTree converts screen values to tree space and hands the work to its nodes,
 * which recurse. A filed tile carries its node and the tree's generation, so removal goes straight
 * to that node and pointers from older trees can be told apart. Nodes draw on a limited stock of
 * indices held by the tree; when it runs out, tiles stay in larger nodes.
 */
#include "engine/playfield/QuadTree.h"

#include "engine/iso/Iso.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "rt/app/Log.h"

namespace engine {

namespace {

constexpr std::string_view kQuadTreeLog = "QuadTree";

std::string quadTreeTileLine(std::string_view kind, const Tile& tile) {
    return std::string(kind) + (tile.tag() ? tile.tag()->name : std::string()) + " luid: " +
           std::to_string(tile.luid()) + " " + tile.pos.toString();
}

} // namespace

// ---- tree --------------------------------------------------------------------------------------

QuadTree::QuadTree(int32_t regionValue, double x, double y, double extent)
    : generation(++s_GenerationIncrement), region(regionValue), nodeAllocator(MAX_CHILDREN) {
    // Built in the body because the node's constructor calls back for an index, so nodeAllocator
    // has to exist by then. The root uses up one index itself.
    root = std::make_unique<vo::QuadTreeNodeVO>(this, x, y, extent, generation);
}

// Multiplies by the inverse scale so that filed rectangles do not depend on the current scale.
// With an inverse of 2, x 100, offset -20 and width 40 give left 160 and width 80.
void QuadTree::treeRect(const Tile& tile, double& left, double& top, double& width, double& height) {
    const double inv = Iso::getInvScale();
    left = inv * (tile.x + tile.offsetX());
    top = inv * (tile.y + tile.offsetY());
    width = inv * tile.width();
    height = inv * tile.height();
}

// The old node may already be destroyed, so only the generation is compared and the pointer is
// never followed. Generation 0 marks an unfiled tile, as the constructor counts up before use and
// the first tree gets 1.
void QuadTree::clearStaleNode(Tile& tile) const {
    if (tile.parentQuadTreeNode && tile.parentQuadTreeGeneration != generation) {
        tile.parentQuadTreeNode = nullptr;
        tile.parentQuadTreeGeneration = 0;
    }
}

// A tile already filed is left where it is, even if it has moved: remove it first to file it anew.
// False means that its rectangle does not lie strictly inside the root.
bool QuadTree::addTile(Tile& tile) {
    clearStaleNode(tile);
    if (tile.parentQuadTreeNode)
        return true;
    double left, top, width, height;
    treeRect(tile, left, top, width, height);
    return root->add(tile, left, top, width, height);
}

bool QuadTree::removeTile(Tile& tile) {
    clearStaleNode(tile);
    if (!tile.parentQuadTreeNode)
        return false;
    double left, top, width, height;
    treeRect(tile, left, top, width, height);
    // Starts at the holding node, not at the root. That node looks the tile up by pointer, so it
    // is found even if it has moved since it was added.
    return tile.parentQuadTreeNode->remove(tile, left, top, width, height);
}

std::vector<Tile*> QuadTree::find(double minX, double minY, double maxX, double maxY, int32_t layer) const {
    const double inv = Iso::getInvScale();
    // The nodes take both x values first, then both y values, unlike this method's own parameters.
    return root->find(inv * minX, inv * maxX, inv * minY, inv * maxY, layer);
}

std::vector<const vo::QuadTreeNodeVO*> QuadTree::debugFind(double minX, double minY, double maxX,
                                                           double maxY) const {
    return root->debugFind(minX, maxX, minY, maxY);
}

void QuadTree::dump() const {
    root->dump();
}

namespace vo {

// ---- nodes -------------------------------------------------------------------------------------

QuadTreeNodeVO::QuadTreeNodeVO(QuadTree* parentTree, double xValue, double yValue, double extentValue,
                               int32_t generationValue)
    : generation(generationValue), parent(parentTree), x(xValue), y(yValue), extent(extentValue) {
    calcExtents();
    // A negative index means the stock is used up; _index is then 0 but must not be given back,
    // which m_HasIndex guards.
    const int32_t index = parent->allocateIndex();
    m_HasIndex = index >= 0;
    _index = m_HasIndex ? static_cast<uint32_t>(index) : 0;
}

QuadTreeNodeVO::~QuadTreeNodeVO() = default;

// The extent is half a side: centre 0 and extent 512 span -512 to 512, and a child gets 256.
void QuadTreeNodeVO::calcExtents() {
    minX = x - extent;
    maxX = x + extent;
    minY = y - extent;
    maxY = y + extent;
    nextExtent = extent * 0.5;
}

// Strict on all four sides, so a rectangle that touches the border is not contained.
bool QuadTreeNodeVO::contains(double x0, double x1, double y0, double y1) const {
    return minX < x0 && maxX > x1 && y0 > minY && y1 < maxY;
}

bool QuadTreeNodeVO::overlaps(double x0, double x1, double y0, double y1) const {
    return MathUtils::minf(maxX, x1) > MathUtils::maxf(minX, x0) && MathUtils::maxf(minY, y0) < MathUtils::minf(maxY, y1);
}

// Judged by the rectangle's minimum corner alone; whether the rest fits is left to the child's
// contains. UPPER_BIT stands for the larger y, and a corner exactly on the centre line gets no
// bit.
int32_t QuadTreeNodeVO::quadrant(double px, double py) const {
    return (x < px ? RIGHT_BIT : 0) | (y < py ? UPPER_BIT : 0);
}

std::unique_ptr<QuadTreeNodeVO> QuadTreeNodeVO::allocateChildNode(int32_t q) {
    // Midway between centre and edge: from centre 0 and edge 512 the child sits at 256 and spans 0
    // to 512.
    const double cx = (x + ((q & RIGHT_BIT) ? maxX : minX)) / 2;
    const double cy = (y + ((q & UPPER_BIT) ? maxY : minY)) / 2;
    auto child = std::make_unique<QuadTreeNodeVO>(parent, cx, cy, nextExtent, generation);
    // Past the last free index no node is made: the tile stays in this one.
    if (!child->m_HasIndex)
        child.reset();
    return child;
}

// Puts the tile in the deepest node that holds it whole. In a node with centre 0 and extent 512, a
// span of 100 to 150 can go down to the right, while -10 to 40 crosses the centre line and stays
// here.
bool QuadTreeNodeVO::add(Tile& datum, double px, double py, double width, double height) {
    if (!contains(px, px + width, py, py + height))
        return false;
    if (nextExtent > MIN_NEXT_EXTENT && width < nextExtent && height < nextExtent) {
        const int32_t q = quadrant(px, py);
        auto& child = childNodes[static_cast<size_t>(q)];
        if (!child)
            child = allocateChildNode(q);
        // A new child can still turn the tile away; it then remains with a count of 0, and
        // searches skip it.
        if (child && child->add(datum, px, py, width, height)) {
            ++numChildren;
            return true;
        }
    }
    ++numChildren;
    (datum.layer == 1 ? foregroundData : backgroundData).push_back(&datum);
    datum.parentQuadTreeNode = this;
    datum.parentQuadTreeGeneration = generation;
    return true;
}

bool QuadTreeNodeVO::remove(Tile& tile, double px, double py, double width, double height) {
    // The list is picked by the tile's current layer, so a filed tile must not change between
    // layer 1 and another layer before it is removed.
    auto& list = tile.layer == 1 ? foregroundData : backgroundData;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it != &tile)
            continue;
        tile.parentQuadTreeNode = nullptr;
        tile.parentQuadTreeGeneration = 0;
        list.erase(it);
        --numChildren;
        return true;
    }
    // Not held here, so follow the quadrant that add would have chosen.
    if (contains(px, px + width, py, py + height) && width < nextExtent && height < nextExtent) {
        auto& child = childNodes[static_cast<size_t>(quadrant(px, py))];
        if (child && child->remove(tile, px, py, width, height)) {
            if (child->numChildren == 0) {
                // The destructor does not return the index, so this has to come before the reset.
                child->cleanup();
                child.reset();
            }
            --numChildren;
            return true;
        }
    }
    return false;
}

void QuadTreeNodeVO::cleanup() {
    if (m_HasIndex)
        parent->deallocateIndex(_index);
    m_HasIndex = false;
}

std::vector<Tile*> QuadTreeNodeVO::find(double x0, double x1, double y0, double y1, int32_t layer) const {
    std::vector<Tile*> out;
    findInternal(out, x0, x1, y0, y1, layer);
    return out;
}

void QuadTreeNodeVO::findInternal(std::vector<Tile*>& out, double x0, double x1, double y0, double y1,
                                  int32_t layer) const {
    if (numChildren == 0 || !overlaps(x0, x1, y0, y1))
        return;
    // Nodes are compared in tree space but tiles in screen space, so the query is scaled back for
    // the tile test.
    const double scale = Iso::getScale();
    for (Tile* tile : layer == 1 ? foregroundData : backgroundData) {
        // backgroundData mixes all layers other than 1, hence the check on the exact layer.
        if (tile->layer == layer && tile->overlaps(scale * x0, scale * x1, scale * y0, scale * y1))
            out.push_back(tile);
    }
    for (const auto& child : childNodes) {
        if (child && child->numChildren != 0)
            child->findInternal(out, x0, x1, y0, y1, layer);
    }
}

std::vector<const QuadTreeNodeVO*> QuadTreeNodeVO::debugFind(double x0, double x1, double y0, double y1) const {
    std::vector<const QuadTreeNodeVO*> out;
    debugFindInternal(out, x0, x1, y0, y1);
    return out;
}

void QuadTreeNodeVO::debugFindInternal(std::vector<const QuadTreeNodeVO*>& out, double x0, double x1, double y0,
                                       double y1) const {
    if (numChildren == 0 || !overlaps(x0, x1, y0, y1))
        return;
    // A node is listed ahead of its children, whether or not it holds tiles itself.
    out.push_back(this);
    for (const auto& child : childNodes) {
        if (child && child->numChildren != 0)
            child->debugFindInternal(out, x0, x1, y0, y1);
    }
}

// Logs this node's tiles, foreground first, and then descends into children with a count above 0.
void QuadTreeNodeVO::dump() const {
    for (const Tile* tile : foregroundData)
        rt::Log::info(kQuadTreeLog, quadTreeTileLine("foreground tile: ", *tile));
    for (const Tile* tile : backgroundData)
        rt::Log::info(kQuadTreeLog, quadTreeTileLine("background tile: ", *tile));
    for (const auto& child : childNodes) {
        if (child && child->numChildren != 0)
            child->dump();
    }
}

} // namespace vo

} // namespace engine
