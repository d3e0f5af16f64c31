/*
 * Answers lookups over the playfield's tiles and gameplay objects by region, layer, cell, group,
 * name, tag or distance. Two routes feed them: getAllObjects filters the layer and object lists,
 * while getTilesAt goes through getCellTiles, which keeps an index per region and a cache per
 * cell. Those two stay right only as long as clearTileCache is called whenever a tile changes its
 * cells. The default for a missing region differs between methods: some take the current region,
 * others take all of them.
 */
#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {

int32_t playfieldQueryInt(const rt::Value& options, std::string_view key, int32_t fallback) {
    return Utils::getObjectVal(options, key, fallback).toInt32();
}

bool playfieldQueryBool(const rt::Value& options, std::string_view key) {
    return Utils::getObjectVal(options, key, false).toBoolean();
}

} // namespace

// Collects tiles first, layer by layer, then gameplay objects, each in list order. Without options
// the result is everything in the current region. The layer and storeItemId options narrow tiles
// only, while classType, region and visibility apply to both groups.
std::vector<GameObjPtr> Playfield::getAllObjects(const rt::Value& options) const {
    const bool visibleOnly = playfieldQueryBool(options, "visibleOnly");
    const int32_t classType = playfieldQueryInt(options, "classType", -1);
    const int32_t region = playfieldQueryInt(options, "region", curRegion);
    const bool allRegions = playfieldQueryBool(options, "allRegions");
    const int32_t layer = playfieldQueryInt(options, "layer", -1);
    // A range of -1 means no limit, and a range counts only together with pos; if either is
    // absent, the distance pass at the end is skipped.
    const double range = Utils::getObjectVal(options, "range", -1).toNumber();
    const auto pos = Utils::getObjectVal(options, "pos", rt::Value::null()).as<IsoVec>();
    const int32_t storeItemId = playfieldQueryInt(options, "storeItemId", -1);

    std::vector<GameObjPtr> result;
    // With all regions wanted and no filter set, the lists are copied whole after one reserve. A
    // new filter option has to be added to this condition too, or this shortcut would return
    // before the filter is applied.
    if (allRegions && !visibleOnly && classType == -1 && layer == -1 && storeItemId == -1 && (range == -1 || !pos)) {
        result.reserve(layerTiles[0]->size() + layerTiles[1]->size() + layerTiles[2]->size() + gameplayObjects.size());
        for (const auto& list : layerTiles)
            result.insert(result.end(), list->begin(), list->end());
        result.insert(result.end(), gameplayObjects.begin(), gameplayObjects.end());
        return result;
    }
    if (classType == -1 || classType == GameObj::CLASS_TILE) {
        for (int32_t index = 0; index < TOTAL_LAYERS; ++index) {
            if ((layer != -1 && layer != index) || (visibleOnly && !layerVisibility[static_cast<size_t>(index)]))
                continue;
            for (const TilePtr& tile : *layerTiles[static_cast<size_t>(index)]) {
                if (!allRegions && tile->region != region)
                    continue;
                if (storeItemId != -1 && tile->tileGameData()->storeItemId != storeItemId)
                    continue;
                result.push_back(tile);
            }
        }
    }
    // Gameplay objects are not split by layer, so their visibility follows that of the foreground
    // layer.
    if (!(visibleOnly && !layerVisibility[LAYER_FOREGROUND])) {
        for (const GameObjPtr& obj : gameplayObjects) {
            if ((!allRegions && obj->region != region) || (classType != -1 && obj->classType() != classType))
                continue;
            result.push_back(obj);
        }
    }
    // Squares are compared, which avoids a root, and heights must also lie within 0.5 of each
    // other. With range 3, a squared distance of 9 passes and 10 does not, and an object at z 1 is
    // dropped for a pos at z 0.
    if (range != -1 && pos) {
        std::vector<GameObjPtr> inRange;
        for (const GameObjPtr& obj : result) {
            if (IsoVec::distSqr(pos.get(), &obj->pos) > range * range || std::fabs(pos->z - obj->pos.z) > 0.5)
                continue;
            inRange.push_back(obj);
        }
        return inRange;
    }
    return result;
}

// A tile without a tag matches nothing, not even ITEM_TYPE_ANY. The named cases are categories
// worked out by the tag; other values must equal the tag's itemType exactly.
bool Playfield::checkTileType(const Tile& tile, int32_t itemType) {
    const auto& tag = tile.tag();
    if (!tag)
        return false;
    switch (itemType) {
    case TileTag::ITEM_TYPE_ANY:
        return true;
    case TileTag::ITEM_TYPE_NON_FLOOR_AND_WALL:
        return !tag->isFloorOrWall();
    case TileTag::ITEM_TYPE_FLOORS_AND_RAMPS:
        return tag->isFloorOrRamp();
    case TileTag::ITEM_TYPE_BUILDING_OR_DECOR:
        return tag->isBuildingOrDecor();
    default:
        return tag->itemType == itemType;
    }
}

// Tries the cell cache, then the region's cell index, and walks the region's tile list only to
// build a missing index. The result holds the non-drag tiles whose footprint covers the cell, at
// whatever height. It is never null: an invalid region gives an empty list. The level editor
// bypasses the cell cache but still uses the index, so it too depends on clearTileCache.
std::shared_ptr<const Playfield::TileList> Playfield::getCellTiles(const IsoVec& pos, int32_t region) {
    if (!validRegion(region))
        return std::make_shared<const TileList>();
    if (!levelEditor) {
        if (std::shared_ptr<TileList> cached = getTileCache(region, pos))
            return cached;
    }
    std::unique_ptr<TileCache>& index = m_CellIndex[static_cast<size_t>(region)];
    // clearTileCache resets this pointer, so the index is rebuilt from regionTiles by the next
    // request that gets this far. One walk over the region then serves all its cells until the
    // next change.
    if (!index) {
        index = std::make_unique<TileCache>();
        for (const TilePtr& tile : regionTiles[static_cast<size_t>(region)]) {
            if (tile->layer == LAYER_DRAG)
                continue;
            // One tile's cells are handled without another tile in between, so comparing with the
            // last entry of a cell's list is enough to catch a repeat.
            for (const IsoVec& cell : tile->getPosGridSimple()) {
                std::shared_ptr<TileList>& list = (*index)[tileCacheKey(cell.col(), cell.row())];
                if (!list)
                    list = std::make_shared<TileList>();
                // A tile is listed once per cell, in the region's order.
                if (list->empty() || list->back() != tile)
                    list->push_back(tile);
            }
        }
    }
    // A new list is made even when the index has no entry, so an empty cell yields an empty list
    // instead of null, and the index shares none of its own lists.
    auto candidates = std::make_shared<TileList>();
    if (const auto found = index->find(tileCacheKey(pos.col(), pos.row())); found != index->end())
        *candidates = *found->second;
    // Empty cells are remembered too: asking for one again (the path
    // finder's border cells) would walk every tile of the region.
    if (!levelEditor)
        updateTileCache(region, pos, candidates);
    return candidates;
}

// Narrows the cell's candidates by type and, unless ignoreZ is set, by grid height. No match and
// an invalid region both come back as null, never as an empty list, so check before iterating. The
// list is newly built, so a caller may remove tiles from the playfield while walking it, as
// removeTiles does.
std::shared_ptr<Playfield::TileList> Playfield::getTilesAt(const IsoVec& pos, int32_t itemType,
                                                           const rt::Value& options) {
    const bool hasOptions = !options.isNullish();
    const bool ignoreZ = hasOptions && playfieldQueryBool(options, "ignoreZ");
    const int32_t region = hasOptions ? playfieldQueryInt(options, "region", curRegion) : curRegion;
    if (!validRegion(region))
        return nullptr;
    const std::shared_ptr<const TileList> candidates = getCellTiles(pos, region);
    auto result = std::make_shared<TileList>();
    const int32_t z = pos.zGrid();
    for (const TilePtr& tile : *candidates) {
        if ((ignoreZ || tile->pos.zGrid() == z) && checkTileType(*tile, itemType))
            result->push_back(tile);
    }
    return result->empty() ? nullptr : result;
}

// Picks one tile, or null if there is none. The useCollGrid route checks neither itemType nor
// height, and getCollGridObjects throws for an invalid region where getTilesAt returns null.
Playfield::TilePtr Playfield::getTileAt(const IsoVec& pos, int32_t itemType, const rt::Value& options) {
    TileList candidates;
    if (playfieldQueryBool(options, "useCollGrid")) {
        for (const GameObjPtr& obj : getCollGridObjects(pos, playfieldQueryInt(options, "region", curRegion))) {
            if (auto tile = std::dynamic_pointer_cast<Tile>(obj))
                candidates.push_back(tile);
        }
    } else if (auto tiles = getTilesAt(pos, itemType, options)) {
        candidates = *tiles;
    }
    if (candidates.empty())
        return nullptr;
    // Where a floor and a ramp share the cell, the ramp wins whatever their order; without a ramp
    // the first candidate is taken.
    if (itemType == TileTag::ITEM_TYPE_FLOORS_AND_RAMPS) {
        for (const TilePtr& tile : candidates) {
            if (tile->tag() && tile->tag()->isRamp())
                return tile;
        }
    }
    return candidates.front();
}

// For itemType and region, -1 is a wildcard. The layer has none: one that fails validLayer gives
// an empty list. Once an itemType is asked for, untagged tiles drop out.
Playfield::TileList Playfield::getTiles(int32_t itemType, int32_t layer, int32_t region) const {
    TileList result;
    if (!validLayer(layer))
        return result;
    for (const TilePtr& tile : *layerTiles[static_cast<size_t>(layer)]) {
        if (itemType != -1 && !(tile->tag() && tile->tag()->itemType == itemType))
            continue;
        if (region != -1 && tile->region != region)
            continue;
        result.push_back(tile);
    }
    return result;
}

// Compares the tile's own position only, not other cells of its footprint, and looks through all
// regions of the layer.
bool Playfield::tileExists(int32_t col, int32_t row, int32_t itemType, int32_t layer) const {
    if (!validLayer(layer))
        return false;
    for (const TilePtr& tile : *layerTiles[static_cast<size_t>(layer)]) {
        if (tile->pos.row() == row && tile->pos.col() == col &&
            (itemType == -1 || (tile->tag() && tile->tag()->itemType == itemType)))
            return true;
    }
    return false;
}

// Measures between whole cells, not exact points. The rounded-up box test is implied by the circle
// test and merely rejects early. With dist 1.5 a diagonal neighbour passes, as 1 + 1 = 2 is at
// most 2.25, while a cell two columns away passes the box (2 >= 2) but fails the circle (4 >
// 2.25).
bool Playfield::checkDistance(const IsoVec& pos1, const IsoVec& pos2, double dist) {
    const double r = std::ceil(dist);
    const double dc = std::abs(pos1.col() - pos2.col());
    const double dr = std::abs(pos1.row() - pos2.row());
    return r >= dc && r >= dr && dr * dr + dc * dc <= dist * dist;
}

// Counts the first tile step as 0.55 and each further one as 1, keeping the sign: 1 gives 0.55, 3
// gives 2.55 and -3 gives -2.55. Both branches give 0.55 at 1, so there is no jump between them.
double Playfield::getAdjacentTileDelta(double val) {
    if (std::fabs(val) <= 1)
        return val * 0.55;
    return (std::fabs(val) - 1 + 0.55) * (val < 0 ? -1 : 1);
}

// Asks the LUID map first. Objects are entered there only with a LUID above 0, so the slower scan
// over all regions can still find one that is in the lists but not in the map.
GameObjPtr Playfield::getObjByLUID(int32_t luid) const {
    if (auto obj = getObjectByLuid(luid))
        return obj;
    rt::Value options = rt::Object::create();
    options.asObject()->set("allRegions", true);
    for (const GameObjPtr& obj : getAllObjects(options)) {
        if (obj->luid() == luid)
            return obj;
    }
    return nullptr;
}

// Returns the closest tile that passes the filters, or null. Without a list it searches the
// current region. Entries that are not tiles are skipped, so a mixed object list may be passed.
Playfield::TilePtr Playfield::getNearestTileToPos(const std::shared_ptr<TileTag>& tag, const IsoVec& pos,
                                                  const rt::Value& options, const std::vector<GameObjPtr>* tiles) {
    const int32_t itemType = playfieldQueryInt(options, "itemType", -1);
    const bool ignoreTag = playfieldQueryBool(options, "ignoreTag");
    const bool onlyWalkable = playfieldQueryBool(options, "onlyWalkable");
    const bool ignoreIdentical = playfieldQueryBool(options, "ignoreIdentical");
    std::vector<GameObjPtr> all;
    if (!tiles) {
        all = getAllObjects(rt::Value());
        tiles = &all;
    }
    TilePtr best;
    double bestDist = 9999999999.0;
    for (const GameObjPtr& obj : *tiles) {
        auto tile = std::dynamic_pointer_cast<Tile>(obj);
        if (!tile)
            continue;
        const bool tagMatch = tile->tag() && tag && tile->tag()->equals(tag);
        bool pass;
        // With an itemType, a tile passes by type or, unless ignoreTag is set, by an equal tag.
        // Without one, the tag alone decides, and ignoreTag then lets every tile through.
        if (itemType != -1)
            pass = (tile->tag() && tile->tag()->itemType == itemType) || (!ignoreTag && tagMatch);
        else
            pass = ignoreTag || tagMatch;
        if (!pass || (onlyWalkable && !isTileWalkable(tile->pos)) || (ignoreIdentical && tile->pos.equals(pos)))
            continue;
        const double d = IsoVec::distSqr(&pos, &tile->pos);
        // The strict comparison keeps the earlier tile when two are equally far away.
        if (d < bestDist) {
            bestDist = d;
            best = tile;
        }
    }
    return best;
}

// Picks a random tile of the current region, then moves to the nearest walkable tile of itemType
// 0. If there is none, the picked tile's own position is returned, so the answer is not guaranteed
// to be walkable. A region without tiles gives (0, 0, 0).
std::shared_ptr<IsoVec> Playfield::getRandomOpenPos() {
    rt::Value tileOptions = rt::Object::create();
    tileOptions.asObject()->set("classType", GameObj::CLASS_TILE);
    const std::vector<GameObjPtr> tiles = getAllObjects(tileOptions);
    if (tiles.empty())
        return std::make_shared<IsoVec>(0, 0, 0);
    const GameObjPtr& picked = tiles[static_cast<size_t>(
        MathUtils::randInRange(0, static_cast<double>(tiles.size()) - 1, true))];
    rt::Value options = rt::Object::create();
    options.asObject()->set("itemType", 0);
    options.asObject()->set("ignoreTag", true);
    options.asObject()->set("onlyWalkable", true);
    const TilePtr floor = getNearestTileToPos(nullptr, picked->pos, options);
    // A copy, so callers never move a tile by changing the answer.
    return (floor ? floor->pos : picked->pos).clone();
}

// Filters the given objects down to teleport tiles. closePos has an effect only together with
// inCurRegion: then one tile is kept per tileLink, the one nearest to closePos.
Playfield::TileList Playfield::getTeleportTiles(const std::vector<GameObjPtr>& gameObjects, bool inCurRegion,
                                                const IsoVec* closePos) const {
    TileList result;
    for (const GameObjPtr& obj : gameObjects) {
        auto tile = std::dynamic_pointer_cast<Tile>(obj);
        if (!tile || tile->tileGameData()->action != Tile::ACTION_TELEPORT)
            continue;
        if (inCurRegion && tile->region != curRegion)
            continue;
        if (inCurRegion && closePos) {
            auto held = std::find_if(result.begin(), result.end(), [&](const TilePtr& other) {
                return other->tileGameData()->tileLink == tile->tileGameData()->tileLink;
            });
            // The nearer tile takes over the slot of the one already held, so the order of links
            // stays that of their first appearance. With squared distances 9 and then 4 for the
            // same link, the second tile replaces the first.
            if (held != result.end()) {
                if (IsoVec::distSqr(closePos, &tile->pos) < IsoVec::distSqr(closePos, &(*held)->pos))
                    *held = tile;
                continue;
            }
        }
        result.push_back(tile);
    }
    return result;
}

// Unlike getAllObjects, a missing region here means all regions, so allRegions has to be set
// explicitly in the query.
std::vector<std::shared_ptr<Rect>> Playfield::getAllRects(const rt::Value& options) const {
    const std::string action = Utils::getObjectVal(options, "action", "").toString();
    const int32_t region = playfieldQueryInt(options, "region", -1);
    rt::Value query = rt::Object::create();
    query.asObject()->set("classType", GameObj::CLASS_RECT);
    if (region == -1)
        query.asObject()->set("allRegions", true);
    else
        query.asObject()->set("region", region);
    std::vector<std::shared_ptr<Rect>> result;
    for (const GameObjPtr& obj : getAllObjects(query)) {
        auto rect = std::dynamic_pointer_cast<Rect>(obj);
        if (!rect || (region != -1 && rect->region != region))
            continue;
        auto data = std::dynamic_pointer_cast<vo::RectGameDataVO>(rect->gameData);
        // An empty action matches all rects, and a rect whose game data is not a RectGameDataVO
        // passes whatever action was asked for.
        if (!action.empty() && data && data->action != action)
            continue;
        result.push_back(rect);
    }
    return result;
}

// Defaults to the current region, where getAllRects defaults to all. The hit test is left to the
// rect, so overlapping rects are all returned.
std::vector<std::shared_ptr<Rect>> Playfield::getRectsByPos(const IsoVec& pos, const rt::Value& options) const {
    const int32_t region = playfieldQueryInt(options, "region", curRegion);
    std::vector<std::shared_ptr<Rect>> result;
    for (const GameObjPtr& obj : gameplayObjects) {
        auto rect = std::dynamic_pointer_cast<Rect>(obj);
        if (rect && rect->region == region && rect->isPointInside(pos))
            result.push_back(rect);
    }
    return result;
}

// Searches all regions, unlike sizeOfGroup. An empty name returns nothing, and objects whose group
// is not a string are passed over.
std::vector<GameObjPtr> Playfield::getGroup(std::string_view groupStr) const {
    std::vector<GameObjPtr> result;
    if (groupStr.empty())
        return result;
    rt::Value options = rt::Object::create();
    options.asObject()->set("allRegions", true);
    for (const GameObjPtr& obj : getAllObjects(options)) {
        if (obj->group.isString() && obj->group.toString() == groupStr)
            result.push_back(obj);
    }
    return result;
}

// Works on the current region and the height of pos, because no options are passed on. The layer
// is tested on each tile, yet removeTile then takes the tile out of whichever layers list it.
void Playfield::removeTiles(const IsoVec& pos, int32_t itemType, int32_t layer, bool undoable) {
    auto tiles = getTilesAt(pos, itemType, rt::Value());
    if (!tiles)
        return;
    for (const TilePtr& tile : *tiles) {
        if (tile->layer == layer)
            removeTile(tile, undoable);
    }
}

void Playfield::removeWallTile(const IsoVec& pos) {
    removeTiles(pos, TileTag::ITEM_TYPE_LWALL, LAYER_FOREGROUND, false);
    removeTiles(pos, TileTag::ITEM_TYPE_RWALL, LAYER_FOREGROUND, false);
}

// Ranks by the tile's depth value, not by its z; on equal depth the first tile found stays.
Playfield::TilePtr Playfield::getHighestTileAt(const IsoVec& pos, int32_t itemType, const rt::Value& options) {
    auto tiles = getTilesAt(pos, itemType, options);
    if (!tiles)
        return nullptr;
    TilePtr best;
    for (const TilePtr& tile : *tiles) {
        if (!best || tile->depth > best->depth)
            best = tile;
    }
    return best;
}

namespace {

// The position as if it stood at height 0 (the screen point it is drawn at).
IsoVec playfieldQueryFlattened(const IsoVec& pos, bool flattenZ) {
    IsoVec flat(pos.x, pos.y, pos.z);
    // Both axes drop by the height while z is carried over unchanged: (5, 4, 2) becomes (3, 2, 2).
    if (flattenZ) {
        flat.x -= pos.z;
        flat.y -= pos.z;
    }
    return flat;
}

bool playfieldQuerySameCell(const IsoVec& a, const IsoVec& b) {
    return a.row() == b.row() && a.col() == b.col() && a.zGrid() == b.zGrid();
}

rt::Value playfieldQueryOptions(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
    rt::Value options = rt::Object::create();
    for (const auto& [key, value] : entries)
        options.asObject()->set(key, value);
    return options;
}

} // namespace

// Scans the region without the cell cache and compares each tile's own position, so a large tile
// is found only at that cell, where getTilesAt finds it under its whole footprint. No match gives
// an empty list, not null.
Playfield::TileList Playfield::getTilesByPos(const IsoVec& pos, const rt::Value& options) const {
    const bool flattenZ = playfieldQueryBool(options, "flattenZ");
    const int32_t region = playfieldQueryInt(options, "region", curRegion);
    const IsoVec cell = playfieldQueryFlattened(pos, flattenZ);
    TileList result;
    // The region asked for, not only the current one: "region" must be able
    // to name another.
    for (const GameObjPtr& obj : getAllObjects(playfieldQueryOptions({{"region", region}}))) {
        auto tile = std::dynamic_pointer_cast<Tile>(obj);
        if (tile && tile->region == region && playfieldQuerySameCell(playfieldQueryFlattened(tile->pos, flattenZ), cell))
            result.push_back(tile);
    }
    return result;
}

// Returns tiles and gameplay objects whose own position lies in the same cell and at the same grid
// height. ignoreFloors drops only tiles tagged ITEM_TYPE_FLOOR; untagged tiles stay in.
std::vector<GameObjPtr> Playfield::getObjectsAt(const IsoVec& pos, const rt::Value& options) const {
    const int32_t region = playfieldQueryInt(options, "region", curRegion);
    const bool ignoreFloors = playfieldQueryBool(options, "ignoreFloors");
    std::vector<GameObjPtr> result;
    for (const GameObjPtr& obj : getAllObjects(playfieldQueryOptions({{"region", region}}))) {
        if (ignoreFloors) {
            auto* tile = dynamic_cast<Tile*>(obj.get());
            if (tile && tile->tag() && tile->tag()->itemType == TileTag::ITEM_TYPE_FLOOR)
                continue;
        }
        if (playfieldQuerySameCell(obj->pos, pos))
            result.push_back(obj);
    }
    return result;
}

// Looks at the foreground layer only, but in all regions.
Playfield::TileList Playfield::getTilesByTileAction(std::string_view action) const {
    TileList result;
    for (const TilePtr& tile : *layerTiles[LAYER_FOREGROUND]) {
        if (tile->tileGameData()->action == action)
            result.push_back(tile);
    }
    return result;
}

// Finds the current region's outermost tile along one axis. An axis other than TILE_SEARCH_X
// counts as y, and a dir other than TILE_SEARCH_POS counts as negative.
Playfield::TilePtr Playfield::getFarthestTile(std::string_view axis, std::string_view dir) const {
    const bool alongX = axis == TILE_SEARCH_X;
    const bool positive = dir == TILE_SEARCH_POS;
    // Larger is better: the negative directions negate their score.
    auto score = [&](const Tile& tile) {
        // Height shifts the score. In the positive direction a z below 0 counts against the tile:
        // x 10 at z -2 scores 8. In the negative direction a z above 0 counts for it: x 2 at z 3
        // scores 1 and beats x 0 at z 0, which scores 0.
        const double along = alongX ? tile.pos.x : tile.pos.y;
        return positive ? along + std::min(0.0, tile.pos.z) : -(along - std::max(0.0, tile.pos.z));
    };
    TilePtr best;
    double bestScore = 0;
    for (int32_t layer : {LAYER_FOREGROUND, LAYER_BACKGROUND}) {
        for (const TilePtr& tile : getTiles(-1, layer, curRegion)) {
            const double value = score(*tile);
            // The null test accepts the first tile whatever its score, since scores can be below
            // the starting 0. Ties stay with the earlier tile, so foreground wins over background.
            if (!best || value > bestScore) {
                best = tile;
                bestScore = value;
            }
        }
    }
    return best;
}

// Covers the current region and returns null when there is no player position or no matching tile.
Playfield::TilePtr Playfield::getNearestTileToPlayer(const std::shared_ptr<TileTag>& tag) const {
    const std::shared_ptr<IsoVec> playerPos = PlayfieldServices::get().playerPlanetPos();
    if (!playerPos)
        return nullptr;
    TilePtr best;
    double bestDist = 9999999999.0;
    for (const GameObjPtr& obj : getAllObjects(rt::Value())) {
        auto tile = std::dynamic_pointer_cast<Tile>(obj);
        // Tags are compared by pointer here, not with equals as in getNearestTileToPos, so an
        // equal but separate tag object does not match. A null tag selects untagged tiles.
        if (!tile || tile->tag() != tag)
            continue;
        const double d = IsoVec::distSqr(playerPos.get(), &tile->pos);
        if (d < bestDist) {
            bestDist = d;
            best = tile;
        }
    }
    return best;
}

// Covers the current region only, and skips objects whose name is not a string.
std::vector<GameObjPtr> Playfield::getObjectsByName(std::string_view nameStr) const {
    std::vector<GameObjPtr> result;
    for (const GameObjPtr& obj : getAllObjects(rt::Value())) {
        if (obj->name.isString() && obj->name.toString() == nameStr)
            result.push_back(obj);
    }
    return result;
}

// Counts in the current region only, so the number can be smaller than the size of getGroup's list
// for the same name.
int32_t Playfield::sizeOfGroup(std::string_view groupStr) const {
    int32_t count = 0;
    for (const GameObjPtr& obj : getAllObjects(rt::Value())) {
        if (obj->group.isString() && obj->group.toString() == groupStr)
            ++count;
    }
    return count;
}

// getGroup hands back its own list of shared pointers, so a trigger may add or remove objects
// without upsetting this loop. An object removed by an earlier trigger is still triggered in its
// turn.
void Playfield::triggerGroup(std::string_view groupName) {
    for (const GameObjPtr& obj : getGroup(groupName))
        obj->trigger();
}

std::vector<GameObjPtr> Playfield::getSelectedObjects() const {
    std::vector<GameObjPtr> result;
    for (const GameObjPtr& obj : getAllObjects(rt::Value())) {
        if (obj->selected)
            result.push_back(obj);
    }
    return result;
}

// Reads gameplayObjects directly and defaults to all regions, where a plain getAllObjects call
// would stay in the current one.
std::vector<GameObjPtr> Playfield::getAllMobys(const rt::Value& options) const {
    const int32_t region = playfieldQueryInt(options, "region", -1);
    std::vector<GameObjPtr> result;
    for (const GameObjPtr& obj : gameplayObjects) {
        if (dynamic_cast<Moby*>(obj.get()) && (region == -1 || obj->region == region))
            result.push_back(obj);
    }
    return result;
}

// onlyPets replaces the Monster test by a Pet test instead of adding to it. A missing region means
// all regions.
std::vector<GameObjPtr> Playfield::getAllMonsters(const rt::Value& options) const {
    const int32_t region = playfieldQueryInt(options, "region", -1);
    const bool onlyPets = playfieldQueryBool(options, "onlyPets");
    std::vector<GameObjPtr> result;
    for (const GameObjPtr& obj : gameplayObjects) {
        const bool kind = onlyPets ? dynamic_cast<Pet*>(obj.get()) != nullptr : dynamic_cast<Monster*>(obj.get()) != nullptr;
        if (kind && (region == -1 || obj->region == region))
            result.push_back(obj);
    }
    return result;
}

} // namespace engine
