/*
 * Switches the playfield between regions and moves tiles or the player across them. setRegion
 * checks the request, marks the switch as running and calls onCompleteLoadRegionCacheSetRegion
 * directly, which loads the tiles, changes curRegion, refreshes camera and display and then
 * announces the change. changingRegions and targetRegion describe the switch while it runs, and
 * warpPlayerToPos reads them to avoid starting the same one twice. The warp methods store the
 * player's new position first, because the switch centers on it.
 */
#include "engine/objects/Moby.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/QuadTree.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kPlayfieldRegionsLog = "Playfield";

} // namespace

// Asking for the current region does nothing. An invalid region throws before any state is
// changed, so a failed call leaves the old region running.
void Playfield::setRegion(int32_t region) {
    rt::Log::info(kPlayfieldRegionsLog,
                  "Playfield.setRegion curRegion: " + std::to_string(curRegion) + " region: " + std::to_string(region));
    if (region == curRegion)
        return;
    if (!validRegion(region))
        throw rt::RangeError("Playfield.setRegion: region " + std::to_string(region));
    m_PlayfieldLoadStatsVO.m_NumTiles = static_cast<int32_t>(regionTiles[static_cast<size_t>(region)].size());
    unhitchCamera();
    cancelAutoPan();
    // Both are set before the services are called, so code that runs during the switch can tell
    // where it is heading.
    changingRegions = true;
    targetRegion = region;
    PlayfieldServices::get().lightsOut("", 1.0, 0.5);
    onCompleteLoadRegionCacheSetRegion(region, curRegion);
}

// The unnamed second parameter is not used; the region being left is read from curRegion, which
// still holds it at this point.
void Playfield::onCompleteLoadRegionCacheSetRegion(int32_t newRegion, int32_t) {
    PlayfieldServices& services = PlayfieldServices::get();
    rt::Log::info(kPlayfieldRegionsLog, "Playfield onCompleteLoadRegionCacheSetRegion");
    loadRegionTiles(newRegion);
    // prevRegion has to be taken before curRegion is overwritten. The steps below, such as the
    // animation loop and visitRegion, rely on the new value.
    prevRegion = curRegion;
    curRegion = newRegion;
    auto sortOption = rt::Object::create();
    sortOption->set("sort", true);
    igRender(rt::Value(sortOption));
    centerOnPlayerPos();
    setCameraBounds();
    reboundCamera();
    updateAllMobyTints();
    auto reload = rt::Object::create();
    reload->set("forceReload", true);
    // A listener may change the list: walk by index over its current length.
    for (size_t i = 0; i < gameplayObjects.size(); ++i) {
        // The shared pointer copy keeps the object alive through playAnim even if the list drops
        // it meanwhile.
        GameObjPtr o = gameplayObjects[i];
        if (auto* moby = dynamic_cast<Moby*>(o.get()); moby && o->region == curRegion)
            moby->playAnim("idle", rt::Value(reload));
    }
    services.applyPlayerDataToLevel();
    updateDisplayList();
    services.visitRegion(services.getCurLevel(), curRegion);
    // The switch is marked as finished before the change events go out, so a listener that warps
    // the player is compared with curRegion and not with an outdated target.
    changingRegions = false;
    targetRegion = -1;
    // The game's forced bounds update: bounds, the world background, rebound.
    setCameraBounds();
    services.redrawWorldBackground();
    reboundCamera();
    services.lightsIn(0.5);
    dispatchEventWith(EVENT_CHANGE_REGIONS);
    services.dispatchActiveRegionChange();
}

// Clears the background containers, then loads each tile of the region. Passing -1 means the
// current region; other invalid values throw, but only after the containers have been trimmed.
void Playfield::loadRegionTiles(int32_t region) {
    // The start index leaves older children in place beyond 10000: with 12000 children removal
    // starts at 2000, with 300 it starts at 0.
    background->removeChildren(std::max(0, background->numChildren() - 10000), -1, false);
    m_BackgroundBitmap->removeChildren(std::max(0, m_BackgroundBitmap->numChildren() - 10000), -1, false);
    if (region == -1)
        region = curRegion;
    if (!validRegion(region))
        throw rt::RangeError("Playfield.loadRegionTiles: region " + std::to_string(region));
    // The list is copied, so a tile that changes the region's list while loading cannot invalidate
    // the loop.
    const TileList tiles = regionTiles[static_cast<size_t>(region)];
    m_PlayfieldLoadStatsVO.m_NumTiles = static_cast<int32_t>(tiles.size());
    int32_t layers = 0;
    for (const TilePtr& tile : tiles) {
        tile->load();
        layers += tile->layer;
    }
    m_PlayfieldLoadStatsVO.m_NumForegroundTiles = layers;
}

// Takes the tile out of the old region's structures and enters it in the new one's. The removal
// must come before tile->region changes, because the grid helpers use that field to choose the
// region they work on. Passing the tile's present region is allowed and moves it to the end of the
// list.
void Playfield::setTileRegion(const TilePtr& tile, int32_t region) {
    if (!validRegion(region))
        throw rt::RangeError("Playfield.setTileRegion: region " + std::to_string(region));
    // The old region's grids forget the tile first, so no stale cell stays blocked there.
    if (validRegion(tile->region)) {
        if (const auto& tree = quadTrees[static_cast<size_t>(tile->region)])
            tree->removeTile(*tile);
        removeTileFromGrids(tile, LAYER_FOREGROUND);
        TileList& old = regionTiles[static_cast<size_t>(tile->region)];
        auto found = std::find(old.begin(), old.end(), tile);
        if (found != old.end())
            old.erase(found);
    }
    tile->region = region;
    updateTileGrids(tile, LAYER_FOREGROUND);
    regionTiles[static_cast<size_t>(region)].push_back(tile);
    tile->updateOffset();
    // A false result from addTile does not undo the move; it only flags the tree for regeneration.
    // A region without a tree needs neither.
    if (const auto& tree = quadTrees[static_cast<size_t>(region)]; tree && !tree->addTile(*tile))
        m_QuadTreeNeedsRegenerate = true;
}

// An unknown LUID is logged and ignored, and without a player position nothing happens.
void Playfield::warpPlayerToLUID(int32_t luid) {
    const GameObjPtr target = getObjByLUID(luid);
    if (!target) {
        rt::Log::info(kPlayfieldRegionsLog, "Warp failed because LUID " + std::to_string(luid) + " was not found.");
        return;
    }
    PlayfieldServices& services = PlayfieldServices::get();
    if (!services.playerPlanetPos())
        return;
    // The position is stored before setRegion, whose completion step centers the view on the
    // player.
    services.setPlayerPlanetPos(target->pos.x, target->pos.y, target->pos.z);
    if (target->region == services.playerPlanetRegion()) {
        centerOnPlayerPos();
        return;
    }
    services.setPlayerPlanetRegion(target->region);
    setRegion(target->region);
}

// A negative rot keeps the player's rotation. A negative region changes the position only and
// returns without recentering the camera.
void Playfield::warpPlayerToPos(const IsoVec& pos, int32_t rot, int32_t region) {
    PlayfieldServices& services = PlayfieldServices::get();
    if (!services.playerPlanetPos())
        return;
    services.setPlayerPlanetPos(pos.x, pos.y, pos.z);
    if (rot >= 0)
        services.setPlayerPlanetRot(rot);
    if (region < 0)
        return;
    services.setPlayerPlanetRegion(region);
    // During a switch curRegion may still be the old region, so the target is compared instead.
    // While region 2 is being loaded, a warp to 2 starts nothing new, but a warp to 3 does.
    if (changingRegions ? region != targetRegion : region != curRegion)
        setRegion(region);
}

} // namespace engine
