#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class QuadTree;
class Tile;
} // namespace engine

namespace engine::vo {

// One square of a quad tree, in tree space (screen pixels at scale 1): the
// tiles filed here (those whose rectangle no child holds strictly inside)
// by layer, and up to four children by quadrant.
class QuadTreeNodeVO {
public:
    static constexpr int32_t LOWER_LEFT = 0;
    static constexpr int32_t LOWER_RIGHT = 1;
    static constexpr int32_t UPPER_LEFT = 2;
    static constexpr int32_t UPPER_RIGHT = 3;
    static constexpr int32_t RIGHT_BIT = 1;
    static constexpr int32_t UPPER_BIT = 2;
    static constexpr double MIN_NEXT_EXTENT = 4;

    QuadTreeNodeVO(QuadTree* parent, double x, double y, double extent, int32_t generation);
    ~QuadTreeNodeVO();
    QuadTreeNodeVO(const QuadTreeNodeVO&) = delete;
    QuadTreeNodeVO& operator=(const QuadTreeNodeVO&) = delete;

    uint32_t index() const { return _index; }
    // Files a tile by its tree rectangle; false when the node does not hold it strictly inside.
    bool add(Tile& datum, double x, double y, double width, double height);
    bool remove(Tile& tile, double x, double y, double width, double height);
    // Rectangles in the order minX, maxX, minY, maxY.
    std::vector<Tile*> find(double minX, double maxX, double minY, double maxY, int32_t layer) const;
    std::vector<const QuadTreeNodeVO*> debugFind(double minX, double maxX, double minY, double maxY) const;
    void dump() const;
    bool contains(double minX, double maxX, double minY, double maxY) const;
    bool overlaps(double minX, double maxX, double minY, double maxY) const;
    // Hands the node's index back to the tree.
    void cleanup();

    int32_t generation;
    int32_t numChildren = 0;
    std::array<std::unique_ptr<QuadTreeNodeVO>, 4> childNodes;
    std::vector<Tile*> foregroundData;
    std::vector<Tile*> backgroundData;
    QuadTree* parent;
    double x, y, extent;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double nextExtent = 0;

private:
    void calcExtents();
    int32_t quadrant(double x, double y) const;
    // Null when the tree has no free index left.
    std::unique_ptr<QuadTreeNodeVO> allocateChildNode(int32_t quadrant);
    void findInternal(std::vector<Tile*>& out, double minX, double maxX, double minY, double maxY,
                      int32_t layer) const;
    void debugFindInternal(std::vector<const QuadTreeNodeVO*>& out, double minX, double maxX, double minY,
                           double maxY) const;

    uint32_t _index = 0;
    bool m_HasIndex = false;
};

} // namespace engine::vo
