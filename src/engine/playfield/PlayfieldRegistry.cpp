/*
 * Adds, moves and removes tiles, gameplay objects and loot, and keeps the lookup structures in
 * step: LUID maps, region and layer lists, the quad trees, the collision grid and the tile cache.
 * Tile changes pass through the pair removeTileFromGrids and updateTileGrids, the first before a
 * tile's region or position changes and the second after. The collision grid answers whether a
 * cell is blocked, and an empty cell counts as blocked. Removal can be undoable, in which case the
 * object's cleanup is skipped so that it can be added again.
 */
#include "engine/defs/loot/LootTag.h"
#include "engine/objects/Moby.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/QuadTree.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view kPlayfieldRegistryLog = "Playfield";

// The collision grid's key holds columns and rows within the extent only:
// past it a cell would stand for another one (every 128 columns).
bool playfieldRegistryInGrid(const IsoVec& pos) {
    // The order matters: columns and rows are computed only once x and y are known to be finite
    // and within the extent.
    return std::isfinite(pos.x) && std::isfinite(pos.y) && std::abs(pos.x) <= IsoVec::kMaxExtent &&
           std::abs(pos.y) <= IsoVec::kMaxExtent && std::abs(pos.col()) <= IsoVec::kMaxExtent &&
           std::abs(pos.row()) <= IsoVec::kMaxExtent;
}

template <typename List, typename Item>
bool playfieldRegistryContains(const List& list, const Item& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A missing model or one without a parent is accepted, so hiding an object twice does no harm.
void playfieldRegistryDetach(const std::shared_ptr<gpu2d::display::Sprite>& model) {
    if (model && model->parent())
        model->removeFromParent(false);
}

} // namespace

// ---- registry ----------------------------------------------------------------------------------

void Playfield::addObject(const GameObjPtr& obj) {
    if (!obj)
        return;
    if (auto tile = std::dynamic_pointer_cast<Tile>(obj))
        addTile(tile, LAYER_FOREGROUND);
    else
        addGameplayObject(obj, -1);
    if (!dynamic_cast<Moby*>(obj.get()))
        refresh(rt::Value());
}

// An invalid layer or region throws before anything is registered. The region list is guarded
// against duplicates but the layer list is not, so adding a tile twice lists it twice in its
// layer.
void Playfield::addTile(const TilePtr& tile, int32_t layer) {
    if (!validLayer(layer) || !validRegion(tile->region))
        throw rt::RangeError("Playfield.addTile: layer " + std::to_string(layer) + " region " +
                             std::to_string(tile->region));
    // Only LUIDs above 0 are registered, and a later tile with the same LUID replaces the earlier
    // one in both maps.
    if (tile->luid() > 0) {
        tilesByLuid[tile->luid()] = tile;
        objectsByLuid[tile->luid()] = tile;
    }
    TileList& region = regionTiles[static_cast<size_t>(tile->region)];
    if (!playfieldRegistryContains(region, tile))
        region.push_back(tile);
    // The display list finds tiles by their models.
    tile->addToModelDictionary();
    if (tile->model())
        layerClips[static_cast<size_t>(layer)]->addChild(tile->model());
    layerTiles[static_cast<size_t>(layer)]->push_back(tile);
    tile->updateOffset();
    // The layer must be set before clearTileCache, which reads it to tell drag tiles from the
    // rest.
    tile->layer = layer;
    clearTileCache(tile->region, *tile);
    tile->onMove();
    updateTileGrids(tile, layer);
    if (const auto& tree = quadTrees[static_cast<size_t>(tile->region)]; tree && !tree->addTile(*tile))
        m_QuadTreeNeedsRegenerate = true;
    // The hook runs last, when the tile is already in the lists and grids and can be found by
    // queries.
    tile->onAddToPlayfield();
}

// A region of -1 means the current one. Objects of another region are registered but neither drawn
// nor rendered until that region is shown.
void Playfield::addGameplayObject(const GameObjPtr& obj, int32_t region) {
    if (obj->luid() > 0)
        objectsByLuid[obj->luid()] = obj;
    // This hook runs before the region is assigned and the object is listed, the reverse of
    // addTile, so it must not rely on either.
    obj->onAddToPlayfield();
    obj->region = region == -1 ? curRegion : region;
    obj->addToModelDictionary();
    if (!playfieldRegistryContains(gameplayObjects, obj))
        gameplayObjects.push_back(obj);
    if (obj->region == curRegion) {
        if (checkGameplayObjectVisibility(*obj) && obj->model())
            foreground->addChild(obj->model());
        if (checkGameplayObjectVisibility(*obj))
            obj->igRender(1.0);
        else
            obj->setVisible(false);
    }
    // An object that comes back, for instance by an undo, is no longer a removed one and leaves
    // that list.
    auto removed = std::find(removedGameplayObjects.begin(), removedGameplayObjects.end(), obj);
    if (removed != removedGameplayObjects.end())
        removedGameplayObjects.erase(removed);
}

// Loot lives in its own list and always lands in the current region. It is not entered in
// gameplayObjects or the LUID maps, so getAllObjects does not return it. Without a tag it gets
// scale 1 and the event carries null.
void Playfield::addLoot(const std::shared_ptr<Loot>& loot) {
    if (!loot)
        return;
    loots.push_back(loot);
    loot->region = curRegion;
    loot->igRender(1.0);
    if (const auto& model = loot->model()) {
        const double scale = loot->tag ? loot->tag->scale : 1.0;
        model->setScaleX(scale);
        model->setScaleY(scale);
        lootLayer->addChild(model);
    }
    dispatchEventWith(EVENT_ADDED_LOOT, false, loot->tag ? rt::Value(loot->tag->id) : rt::Value::null());
}

// Enters the tile in the grids for its present region and position. Drag tiles stay out of the
// collision grid, so a tile being dragged blocks nothing.
void Playfield::updateTileGrids(const TilePtr& tile, int32_t layer) {
    clearTileCache(tile->region, *tile);
    if (layer != LAYER_DRAG)
        addObjToCollGrid(tile);
    addTileToSortGrid(tile, layer);
    addTileToRenderBuckets(tile);
    updateRenderBucketBounds(*tile);
}

// Call this while the tile still has its old region and position, since the cache is cleared for
// the cells it covers now.
void Playfield::removeTileFromGrids(const TilePtr& tile, int32_t layer) {
    clearTileCache(tile->region, *tile);
    removeObjFromCollGrid(tile);
    removeTileFromSortGrid(tile, layer);
    removeTileFromRenderBucket(tile);
}

// The new value is set first because addObjToCollGrid reads it: a tile going from COLL_TYPE_NONE
// to solid enters the grid here.
void Playfield::setTileCollision(const TilePtr& tile, int32_t coll) {
    tile->collision = coll;
    updateTileGrids(tile, LAYER_FOREGROUND);
}

// Removal uses the tile's old layer and happens before renderAt, so the cells it leaves are
// cleared; updateTilePosition then clears and fills the new ones. Sorting is on unless the options
// turn it off, which spares a grid rebuild per tile when many are moved.
void Playfield::moveTile(const TilePtr& tile, const IsoVec& newPos, int32_t layer, const rt::Value& options) {
    const bool sort = Utils::getObjectVal(options, "sort", true).toBoolean();
    removeTileFromGrids(tile, tile->layer);
    tile->renderAt(newPos.x, newPos.y, newPos.z, -1.0);
    tile->updateOffset();
    updateTilePosition(tile, layer, rt::Value());
    if (sort) {
        auto rebuild = rt::Object::create();
        rebuild->set("rebuildSortGrid", true);
        smartSort(layer, rt::Value(rebuild));
    }
}

// The tile leaves the quad tree before onMove and returns afterwards. If the tree does not take it
// back, the tree is flagged for regeneration. With an invalid region the tree steps are skipped.
void Playfield::updateTilePosition(const TilePtr& tile, int32_t layer, const rt::Value& options) {
    const bool noSort = Utils::getObjectVal(options, "noSort", false).toBoolean();
    QuadTree* tree = validRegion(tile->region) ? quadTrees[static_cast<size_t>(tile->region)].get() : nullptr;
    if (tree)
        tree->removeTile(*tile);
    tile->onMove();
    updateTileGrids(tile, layer);
    tile->updateOffset();
    if (tree && !tree->addTile(*tile))
        m_QuadTreeNeedsRegenerate = true;
    const auto& model = tile->model();
    // Only a visible tile on a valid layer has its model put back in order; reinsertTileModel
    // relies on both the model and the layer being checked here.
    if (model && !noSort && validLayer(layer) && isTileNodeVisible(*tile))
        reinsertTileModel(*tile, layer);
    updateViewBounds(*tile);
}

// Inserts the model before the first tile with a larger sortIndex, so it follows those with an
// equal one: among 3, 5, 5, 8 a tile with 5 goes in front of 8. Children that belong to no tile
// are passed over.
void Playfield::reinsertTileModel(const Tile& tile, int32_t layer) {
    const auto& model = tile.model();
    auto& clip = layerClips[static_cast<size_t>(layer)];
    // Taking the model out first keeps the tile from being compared with itself and keeps the
    // index valid for addChildAt.
    if (model->parent() == clip.get())
        clip->removeChild(model.get());
    const auto& owners = GameObj::modelToGameObj();
    for (int32_t i = 0; i < clip->numChildren(); ++i) {
        auto found = owners.find(clip->getChildAt(i).get());
        const Tile* other = found == owners.end() ? nullptr : dynamic_cast<const Tile*>(found->second);
        if (other && other->sortIndex > tile.sortIndex) {
            clip->addChildAt(model, i);
            return;
        }
    }
    clip->addChild(model);
}

// Removes the tile from the maps, the quad tree, its region list and the layers that hold it. The
// parameter is a reference, so pass a pointer held outside these lists; an element of one of them
// would be shifted or destroyed by the erasing. An undoable removal skips cleanup, so the tile can
// be added again.
void Playfield::removeTile(const TilePtr& tile, bool undoable) {
    if (tile->luid() > 0) {
        tilesByLuid.erase(tile->luid());
        objectsByLuid.erase(tile->luid());
    }
    if (validRegion(tile->region)) {
        if (const auto& tree = quadTrees[static_cast<size_t>(tile->region)])
            tree->removeTile(*tile);
        TileList& region = regionTiles[static_cast<size_t>(tile->region)];
        region.erase(std::remove(region.begin(), region.end(), tile), region.end());
        clearTileCache(tile->region, *tile);
    }
    for (int32_t layer = 0; layer < TOTAL_LAYERS; ++layer) {
        TileList& list = *layerTiles[static_cast<size_t>(layer)];
        for (auto it = list.begin(); it != list.end();) {
            if (*it != tile) {
                ++it;
                continue;
            }
            it = list.erase(it);
            removeTileFromGrids(tile, layer);
            const auto& model = tile->model();
            if (model && model->parent() == layerClips[static_cast<size_t>(layer)].get())
                model->removeFromParent(false);
            if (!undoable)
                tile->cleanup();
        }
    }
    actionTiles.erase(std::remove(actionTiles.begin(), actionTiles.end(), tile), actionTiles.end());
}

// Hides the object before dropping it from the list. Without undo it is cleaned up; with undo it
// is kept in removedGameplayObjects only if remember is set too.
void Playfield::removeGameplayObject(const GameObjPtr& obj, bool undoable, bool remember) {
    if (obj->luid() > 0)
        objectsByLuid.erase(obj->luid());
    hideGameplayObject(*obj, PlayfieldServices::get().getFrameNum());
    auto found = std::find(gameplayObjects.begin(), gameplayObjects.end(), obj);
    if (found != gameplayObjects.end())
        gameplayObjects.erase(found);
    if (!undoable)
        obj->cleanup();
    else if (remember)
        removedGameplayObjects.push_back(obj);
}

// Dispatches by type, then runs the steps common to all. Loot is cleaned up even when undoable is
// set.
void Playfield::removeObject(const GameObjPtr& obj, bool undoable, bool remember) {
    if (!obj)
        return;
    if (auto tile = std::dynamic_pointer_cast<Tile>(obj)) {
        removeTile(tile, undoable);
    } else if (auto loot = std::dynamic_pointer_cast<Loot>(obj)) {
        loot->cleanup();
        loots.erase(std::remove(loots.begin(), loots.end(), loot), loots.end());
    } else {
        removeGameplayObject(obj, undoable, remember);
    }
    // For a tile this is a second pass after removeTile, and entries already gone are simply not
    // found.
    removeObjFromCollGrid(obj);
    obj->onRemoveFromPlayfield();
}

// Takes the object off the display but leaves it in gameplayObjects, so showGameplayObject can
// bring it back.
void Playfield::hideGameplayObject(GameObj& obj, int32_t frameNum) {
    obj.triggerUnloadAnimFrameNum = static_cast<uint32_t>(frameNum);
    obj.wasOnScreen = false;
    playfieldRegistryDetach(obj.model());
}

void Playfield::showGameplayObject(GameObj& obj) {
    if (checkGameplayObjectVisibility(obj) && obj.model())
        foreground->addChild(obj.model());
}

Playfield::TilePtr Playfield::getTileByLuid(int32_t luid) const {
    auto found = tilesByLuid.find(luid);
    return found == tilesByLuid.end() ? nullptr : found->second;
}

GameObjPtr Playfield::getObjectByLuid(int32_t luid) const {
    auto found = objectsByLuid.find(luid);
    return found == objectsByLuid.end() ? nullptr : found->second;
}

// Compares LUIDs, not instances: a different tile object with the same registered LUID also counts
// as active.
bool Playfield::isActiveTile(const Tile& tile) const {
    auto found = tilesByLuid.find(tile.luid());
    return found != tilesByLuid.end() && found->second->luid() == tile.luid();
}

// ---- collision grid ----------------------------------------------------------------------------

void Playfield::initCollGrids() {
    for (CollGrid& grid : m_CollGrids)
        grid.clear();
}

// Enters the object under each cell it covers. Rects take part only with the action "collision",
// tiles only with a collision type other than none, and Mobys not at all.
void Playfield::addObjToCollGrid(const GameObjPtr& obj) {
    if (auto* rect = dynamic_cast<Rect*>(obj.get())) {
        if (rect->rectGameData()->action != "collision")
            return;
    }
    if (dynamic_cast<Tile*>(obj.get()) && obj->collision == GameObj::COLL_TYPE_NONE)
        return;
    if (dynamic_cast<Moby*>(obj.get()) || !validRegion(obj->region))
        return;
    CollGrid& grid = m_CollGrids[static_cast<size_t>(obj->region)];
    // The cells are stored on the object, so removeObjFromCollGrid finds the same ones again even
    // after the object has moved.
    obj->collPosGrid = obj->getPosGrid(rt::Value());
    for (const IsoVec& cell : obj->collPosGrid) {
        if (!playfieldRegistryInGrid(cell))
            continue;
        ObjList& list = grid[cell.node2dKey()];
        if (!playfieldRegistryContains(list, obj))
            list.push_back(obj);
    }
}

// Works from the cells stored when the object was added. A list that becomes empty stays in the
// grid and reads the same as a cell that was never filled.
void Playfield::removeObjFromCollGrid(const GameObjPtr& obj) {
    if (dynamic_cast<Tile*>(obj.get()) && obj->collision == GameObj::COLL_TYPE_NONE)
        return;
    if (!validRegion(obj->region))
        return;
    CollGrid& grid = m_CollGrids[static_cast<size_t>(obj->region)];
    for (const IsoVec& cell : obj->collPosGrid) {
        auto found = grid.find(cell.node2dKey());
        if (found == grid.end())
            continue;
        auto it = std::find(found->second.begin(), found->second.end(), obj);
        if (it != found->second.end())
            found->second.erase(it);
    }
}

// An invalid region throws, while a position outside the grid or an unused cell gives a shared
// empty list. The result refers into the grid itself, so do not add or remove grid objects while
// walking it.
const Playfield::ObjList& Playfield::getCollGridObjects(const IsoVec& pos, int32_t region) const {
    static const ObjList s_NoCollGridObjects;
    if (!validRegion(region))
        throw rt::RangeError("Playfield.getCollGridObjects: region " + std::to_string(region));
    if (!playfieldRegistryInGrid(pos))
        return s_NoCollGridObjects;
    const CollGrid& grid = m_CollGrids[static_cast<size_t>(region)];
    auto found = grid.find(pos.node2dKey());
    return found == grid.end() ? s_NoCollGridObjects : found->second;
}

// Returns true for a blocked position. A missing or negative region option stands for the current
// region.
bool Playfield::checkCollGridInternal(const IsoVec& pos, const rt::Value& options) {
    // The hot path (path finding, creature steps) passes no options.
    if (options.isNullish())
        return checkCollGridIn(pos, curRegion, false);
    int32_t region = Utils::getObjectVal(options, "region", -1).toInt32();
    if (region < 0)
        region = curRegion;
    return checkCollGridIn(pos, region, Utils::getObjectVal(options, "traceColl", false).toBoolean());
}

bool Playfield::checkCollGridIn(const IsoVec& pos, int32_t region, bool traceColl) {
    // Outside the level: never walkable.
    if (!playfieldRegistryInGrid(pos)) {
        if (traceColl)
            rt::Log::info(kPlayfieldRegistryLog, "Outside the collision grid.");
        return true;
    }
    // An empty list means there is no ground. Tiles with COLL_TYPE_NONE never enter the grid, so a
    // cell holding nothing else is blocked as well.
    const ObjList& list = getCollGridObjects(pos, region);
    if (list.empty()) {
        if (traceColl)
            rt::Log::info(kPlayfieldRegistryLog, "No walkable tiles found.");
        return true;
    }
    // One solid tile or one rect around the rounded position is enough to block. Other tiles do
    // not, and their presence is what makes the cell walkable.
    for (const GameObjPtr& o : list) {
        if (auto* tile = dynamic_cast<Tile*>(o.get())) {
            if (tile->collision == GameObj::COLL_TYPE_SOLID) {
                if (traceColl)
                    rt::Log::info(kPlayfieldRegistryLog, "Coll tile at (" + rt::Value(o->pos.x).toString() + "," +
                                                             rt::Value(o->pos.y).toString() + ") with name: " +
                                                             (tile->tag() ? tile->tag()->name : std::string()) + ".");
                return true;
            }
        } else if (auto* rect = dynamic_cast<Rect*>(o.get())) {
            static IsoVec s_CheckCollGridInternalTemp;
            s_CheckCollGridInternalTemp.roundFrom(pos, 0);
            if (rect->isPointInside(s_CheckCollGridInternalTemp)) {
                if (traceColl)
                    rt::Log::info(kPlayfieldRegistryLog, "Rectangle collision.");
                return true;
            }
        }
    }
    return false;
}

// The result of checkCollGrid is dropped; it is called for the reason it logs.
void Playfield::traceCollision(const IsoVec& pos) {
    rt::Value options = rt::Object::create();
    options.asObject()->set("traceColl", true);
    if (isTileWalkable(pos, options))
        rt::Log::info(kPlayfieldRegistryLog, "No collision");
    else
        checkCollGrid(pos, options);
}

// Floors and walls do not count as occupying a cell. Only the current region and the height of pos
// are looked at.
bool Playfield::isTileOccupied(const IsoVec& pos) {
    auto tiles = getTilesAt(pos, -1, rt::Value());
    if (!tiles)
        return false;
    for (const TilePtr& tile : *tiles) {
        if (tile->tag() && !tile->tag()->isFloorOrWall())
            return true;
    }
    return false;
}

// Tries pos itself first, then candidates farther out, and returns the first unblocked one as a
// new vector or null. A negative region means the current one, and a searchSize of 0 tries
// nothing.
std::shared_ptr<IsoVec> Playfield::findSafeCollisionPos(const IsoVec& pos, int32_t region, int32_t searchSize) {
    auto result = pos.clone();
    if (region < 0)
        region = curRegion;
    for (int32_t b = 0; b < searchSize; ++b) {
        const int32_t side = 2 * b + 1;
        for (int32_t e = 0; e < side; ++e) {
            if (e != 0 && e != side - 1)
                continue;
            for (int32_t i = 0; i < side; ++i) {
                // The offsets run from +b to -b. With b = 1 the candidates are x + 1 and then x -
                // 1, each with y + 1, y and y - 1. The height of pos is kept.
                result->x = pos.x + b - e;
                result->y = pos.y + b - i;
                if (!checkCollGridIn(*result, region, false))
                    return result;
            }
        }
    }
    return nullptr;
}

// Converts to whole numbers and clamps in place, rows to 0..6 and columns to 0..4: {7.9, -2}
// becomes {6, 0}.
void Playfield::validateRowCol(std::array<double, 2>& rowCol) {
    rowCol[0] = std::max(std::min(rt::num::toInt32(rowCol[0]), 6), 0);
    rowCol[1] = std::max(std::min(rt::num::toInt32(rowCol[1]), 4), 0);
}

// ---- regions and the tile cache ----------------------------------------------------------------

std::vector<int32_t> Playfield::getRegions() const {
    std::vector<int32_t> regions;
    // A region counts by having an entry in regionsInUse; the stored value is not consulted, here
    // or in the next two methods.
    for (const auto& [region, used] : regionsInUse)
        regions.push_back(region);
    return regions;
}

bool Playfield::regionExists(int32_t region) const {
    return regionsInUse.count(region) > 0;
}

// Gives 0 both when no region is in use and when 0 is the highest, so use regionExists to tell
// them apart.
int32_t Playfield::lastRegion() const {
    int32_t last = 0;
    for (const auto& [region, used] : regionsInUse)
        last = std::max(last, region);
    return last;
}

// Null means the cell is not cached, either never asked for or cleared since. A cell known to be
// empty gives an empty list instead.
std::shared_ptr<Playfield::TileList> Playfield::getTileCache(int32_t region, const IsoVec& pos) const {
    if (!validRegion(region) || !m_TileCacheArray[static_cast<size_t>(region)])
        return nullptr;
    const TileCache& cache = *m_TileCacheArray[static_cast<size_t>(region)];
    auto found = cache.find(tileCacheKey(pos.col(), pos.row()));
    return found == cache.end() ? nullptr : found->second;
}

void Playfield::updateTileCache(int32_t region, const IsoVec& pos, const std::shared_ptr<TileList>& tiles) {
    if (!validRegion(region))
        return;
    auto& cache = m_TileCacheArray[static_cast<size_t>(region)];
    if (!cache)
        cache = std::make_unique<TileCache>();
    std::shared_ptr<TileList>& entry = (*cache)[tileCacheKey(pos.col(), pos.row())];
    // Only a missing or cleared entry is filled, so the first list stored stays until
    // clearTileCache sets it to null.
    if (!entry)
        entry = tiles;
}

// Drops the region's whole cell index, but in the cell cache only the cells the tile covers now. A
// moving tile therefore needs one call before the move and one after it, or the cells it left
// would still list it.
void Playfield::clearTileCache(int32_t region, const Tile& tile) {
    if (validRegion(region))
        m_CellIndex[static_cast<size_t>(region)].reset();
    if (tile.layer == LAYER_DRAG || !validRegion(region) || !m_TileCacheArray[static_cast<size_t>(region)])
        return;
    TileCache& cache = *m_TileCacheArray[static_cast<size_t>(region)];
    for (const IsoVec& cell : tile.getPosGrid(rt::Value())) {
        auto found = cache.find(tileCacheKey(cell.col(), cell.row()));
        // Setting the entry to null is enough to make getCellTiles look again, and callers still
        // holding the old list keep it alive.
        if (found != cache.end())
            found->second = nullptr;
    }
}

} // namespace engine
