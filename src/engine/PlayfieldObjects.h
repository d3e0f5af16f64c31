#pragma once

#include "engine/GameObj.h"

#include <memory>
#include <vector>

// The small kinds of playfield object: loot pickups, the level editor's
// rectangles and path nodes, the path registry and the path finder's cache.
namespace engine {

class LootTag;
namespace vo {
class RectGameDataVO;
}

class Loot : public GameObj {
public:
    Loot() : GameObj(CLASS_LOOT) {}
    std::shared_ptr<LootTag> tag;
};

// The position is the high corner; the rectangle reaches width - 1 and
// height - 1 towards lower columns and rows.
class Rect : public GameObj {
public:
    Rect();

    // The game data as a rectangle record; a fresh one when it holds another kind.
    std::shared_ptr<vo::RectGameDataVO> rectGameData();
    // Options "margin", "x1Ofs", "x2Ofs", "y1Ofs", "y2Ofs" (all 0).
    bool isPointInside(const IsoVec& p, const rt::Value& options = rt::Value()) const;
    // Every cell of the rectangle.
    std::vector<IsoVec> getPosGrid(const rt::Value& options) const override;
};

class PathNode : public GameObj {
public:
    PathNode();
    // Keeps the node's path id and index whole numbers of at least -1.
    void validatePathData();
};

class Path {
public:
    Path() = delete;
    // Forgets every path of the level.
    static void removeAllPaths();
    static int32_t removeCount() { return s_RemoveCount; }

private:
    static inline int32_t s_RemoveCount = 0;
};

class IsoVecScratchPool;

class Nav {
public:
    Nav() = delete;
    // Creates the path finder's scratch pool of 32 vectors.
    static void init();
    // Drops the path finder's cached data.
    static void clearCache();
    static IsoVecScratchPool* scratchPool();
    static int32_t clearCount() { return s_ClearCount; }

private:
    static inline int32_t s_ClearCount = 0;
};

} // namespace engine
