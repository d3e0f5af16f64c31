/*
 * Implements the playfield's rectangles and path nodes along with the path and navigation helpers.
 * Rect and PathNode keep their settings in the shared gameData, which may hold another kind of
 * record, so each use casts it and falls back to a size of 1 or a fresh record. The clear calls
 * for paths and navigation each raise a counter.
 */
#include "engine/PlayfieldObjects.h"

#include "engine/IsoVecScratchPool.h"
#include "engine/Utils.h"
#include "engine/vo/LevelGameDataVO.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Returned by reference so that Nav::init can replace the pool; the pointer is empty until then.
std::unique_ptr<IsoVecScratchPool>& navScratchPool() {
    static std::unique_ptr<IsoVecScratchPool> s_NavScratchPool;
    return s_NavScratchPool;
}
} // namespace

Rect::Rect() : GameObj(CLASS_RECT) {
    gameData = std::make_shared<vo::RectGameDataVO>();
}

std::shared_ptr<vo::RectGameDataVO> Rect::rectGameData() {
    auto data = std::dynamic_pointer_cast<vo::RectGameDataVO>(gameData);
    if (!data) {
        data = std::make_shared<vo::RectGameDataVO>();
        gameData = data;
    }
    return data;
}

bool Rect::isPointInside(const IsoVec& p, const rt::Value& options) const {
    auto data = std::dynamic_pointer_cast<vo::RectGameDataVO>(gameData);
    const double width = data ? data->width : 1;
    const double height = data ? data->height : 1;
    auto opt = [&](const char* key) { return Utils::getObjectVal(options, key, 0).toNumber(); };
    // The extra 0.5 takes in the outer half of the edge cells. At x 5 with width 3 and no options,
    // 2.5 to 5.5 is inside, which covers cells 3, 4 and 5.
    const double m = opt("margin") + 0.5;
    const bool insideX = p.x <= pos.x + m + opt("x1Ofs") && p.x >= pos.x - (width - 1) - m + opt("x2Ofs");
    const bool insideY = p.y <= pos.y + m + opt("y1Ofs") && p.y >= pos.y - (height - 1) - m + opt("y2Ofs");
    return insideX && insideY;
}

std::vector<IsoVec> Rect::getPosGrid(const rt::Value&) const {
    auto data = std::dynamic_pointer_cast<vo::RectGameDataVO>(gameData);
    // Sizes from level data: bounded so a broken record cannot explode the grid.
    const auto cells = [](double size) {
        // Infinite and NaN sizes are caught first, as casting them to an integer is undefined. A
        // size of 2.9 gives 2 cells, and 0 gives 1.
        return std::isfinite(size) ? std::clamp(static_cast<int32_t>(size), 1, 256) : 1;
    };
    const int32_t w = cells(data ? data->width : 1), h = cells(data ? data->height : 1);
    std::vector<IsoVec> grid;
    grid.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t i = 0; i < w; ++i) {
        for (int32_t j = 0; j < h; ++j)
            grid.emplace_back(pos.col() - i, pos.row() - j, pos.zGrid());
    }
    return grid;
}

PathNode::PathNode() : GameObj(CLASS_PATHNODE) {
    gameData = std::make_shared<vo::PathGameDataVO>();
}

void PathNode::validatePathData() {
    auto data = std::dynamic_pointer_cast<vo::PathGameDataVO>(gameData);
    if (!data) {
        gameData = std::make_shared<vo::PathGameDataVO>();
        return;
    }
    data->pathID = std::max(data->pathID, -1);
    data->nodeIndex = std::max(data->nodeIndex, -1);
}

void Path::removeAllPaths() {
    ++s_RemoveCount;
}

// A second call destroys the earlier pool, so pointers taken from scratchPool before it must not
// be used again.
void Nav::init() {
    navScratchPool() = std::make_unique<IsoVecScratchPool>(32);
}

void Nav::clearCache() {
    ++s_ClearCount;
}

IsoVecScratchPool* Nav::scratchPool() {
    return navScratchPool().get();
}

} // namespace engine
