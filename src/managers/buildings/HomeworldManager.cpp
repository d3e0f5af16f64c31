/*
 * Grants purchased expansions and passes tiles through a queue into the playfield. Tiles enter the
 * queue in addTile, which loads them, and leave it in updateAddedTiles, which places each one and
 * then asks for a single re-sort. The queue and the inited flag share one process-wide state
 * object, so init and reset both drop whatever is queued. The two check steps only take entries
 * out of the owner's build table. Where a method uses its player argument, null stands for the
 * main player.
 */
#include "managers/buildings/HomeworldManager.h"

#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/InitManager.h"
#include "managers/session/StatsManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kHomeworldManagerLog = "HomeworldManager";

struct HomeworldManagerState {
    bool inited = false;
    std::vector<HomeworldManager::TilePtr> addedTiles;
};

// The state is a function-local static, built on the first call, so code that runs during static
// initialisation can use it too.
HomeworldManagerState& homeworldManagerState() {
    static HomeworldManagerState state;
    return state;
}

// The result can still be null when nobody is signed in, so each caller tests it before use.
HomeworldManager::PlayerPtr homeworldManagerPlayer(const HomeworldManager::PlayerPtr& player) {
    return player ? player : EconomyServices::get().mainPlayer();
}

// "fireStats" of the options; true when absent.
bool homeworldManagerFireStats(const rt::Value& params) {
    // Params that are not an object, null included, count as absent and leave the statistics on;
    // only an object whose own "fireStats" converts to false turns them off.
    const auto object = params.as<rt::Object>();
    if (!object || !object->hasOwnProperty("fireStats"))
        return true;
    return object->get("fireStats").toBoolean();
}

} // namespace

void HomeworldManager::registerStep() {
    InitManager::registerFunction(kStepName, &HomeworldManager::init, &HomeworldManager::inited);
}

// Running it again empties the queue, so tiles queued before start-up are not placed.
void HomeworldManager::init() {
    auto& state = homeworldManagerState();
    state.addedTiles.clear();
    state.inited = true;
}

bool HomeworldManager::inited() {
    return homeworldManagerState().inited;
}

void HomeworldManager::reset() {
    homeworldManagerState() = HomeworldManagerState{};
}

bool HomeworldManager::canPurchaseExpansion(const PlayerPtr& player, int32_t storeItemId) {
    const auto owner = homeworldManagerPlayer(player);
    return owner && storeItemId > 0 && EconomyServices::get().hasPlayfield() &&
           !owner->hasHomeworldExpansion(storeItemId);
}

bool HomeworldManager::purchaseExpansion(const PlayerPtr& player, int32_t storeItemId, const rt::Value& params) {
    auto& services = EconomyServices::get();
    // Checked before anything is recorded: without a playfield there are no tiles to unlock, and
    // the player would own an expansion that never opened.
    if (!services.hasPlayfield())
        return false;
    const auto owner = homeworldManagerPlayer(player);
    if (!owner)
        return false;
    const bool fireStats = homeworldManagerFireStats(params);
    // A repeated purchase returns false before any tile, event or statistic is touched, so an
    // expansion is counted once.
    if (owner->hasHomeworldExpansion(storeItemId)) {
        rt::Log::warning(kHomeworldManagerLog, "Tried to purchase homeworld expansion storeItem " +
                                                   std::to_string(storeItemId) + " but player already had it.");
        return false;
    }
    owner->setHomeworldExpansion(storeItemId);
    // The player refuses an expansion it cannot save (no free slot): nothing
    // opens then, and the caller learns it was not granted.
    if (!owner->hasHomeworldExpansion(storeItemId)) {
        rt::Log::error(kHomeworldManagerLog,
                       "Could not record homeworld expansion storeItem " + std::to_string(storeItemId));
        return false;
    }
    services.unlockTiles(storeItemId);
    // Sent after the record and the unlock, so a listener that queries the player already finds
    // the expansion owned.
    owner->dispatchEvent(kEventPurchaseExpansion, rt::Value(storeItemId));
    if (fireStats) {
        int32_t feeding = 0;
        for (const auto& tile : owner->buildTableTiles()) {
            // Only tiles with room for at least one beast count; the -1 is passed in place of a
            // specific level.
            if (tile && BuildingManager::getBeastCapacity(tile, -1) > 0)
                ++feeding;
        }
        auto stats = rt::Object::create();
        // Read after the new id was recorded, so the number includes this purchase: a player who
        // owned two expansions reports 3.
        stats->set("expansion_number", static_cast<int32_t>(owner->homeworldExpansions().size()));
        stats->set("feeding_buildings_built", feeding);
        stats->set("user_level", owner->level());
        StatsManager::event("homeworld_expansion", stats);
    }
    return true;
}

void HomeworldManager::setupHomeworld(const PlayerPtr&) {}

void HomeworldManager::checkHomeworldChanges(const PlayerPtr& player) {
    const auto owner = homeworldManagerPlayer(player);
    if (!owner)
        return;
    // A copy: removing entries must not shift the walk.
    std::vector<TilePtr> tiles = owner->buildTableTiles();
    for (const auto& tile : tiles) {
        // An entry survives if either test holds: it is marked as world-builder data, or its luid
        // is a build UID. Only entries that fail both are dropped.
        if (tile && !tile->m_InWorldBuilderData && !engine::GameObj::isBuildUID(tile->luid()))
            owner->removeTileFromBuildTable(tile);
    }
}

// Walks the level's tiles, not the build table, so removing saved entries does not disturb the
// loop.
void HomeworldManager::checkPlayfieldTable(const std::vector<TilePtr>& tiles, const PlayerPtr& player) {
    const auto owner = homeworldManagerPlayer(player);
    if (!owner)
        return;
    for (const auto& tile : tiles) {
        // Movable tiles and those whose tag forces the build table may keep a saved entry. For the
        // remaining fixed tiles the level's own copy wins, and a saved entry with the same luid is
        // removed.
        if (!tile || tile->isMovable() || (tile->tag() && tile->tag()->getForceBuildTable()))
            continue;
        if (const auto saved = owner->getTileFromBuildTable(tile->luid()))
            owner->removeTileFromBuildTable(saved);
    }
}

// Queues without placing: the tile stays off the playfield until updateAddedTiles runs. Null is
// refused here, which lets addTileCompleted dereference its tile unchecked.
void HomeworldManager::addTile(const TilePtr& tile) {
    if (!tile) {
        rt::Log::error(kHomeworldManagerLog, "HomeworldManager.addTile(): no tile");
        return;
    }
    // Setting the luid again records it in the level's luid bookkeeping.
    tile->setLuid(tile->luid());
    tile->load({}, 0);
    homeworldManagerState().addedTiles.push_back(tile);
}

void HomeworldManager::addTiles(const std::vector<TilePtr>& tiles) {
    for (const auto& tile : tiles)
        addTile(tile);
}

void HomeworldManager::clearAddedTiles() {
    homeworldManagerState().addedTiles.clear();
}

// Refers to the live queue, not a copy, so its contents change with the next add, clear or update.
const std::vector<HomeworldManager::TilePtr>& HomeworldManager::addedTiles() {
    return homeworldManagerState().addedTiles;
}

void HomeworldManager::updateAddedTiles() {
    // Taken out first: placing a tile may start another level load.
    std::vector<TilePtr> queued = std::move(homeworldManagerState().addedTiles);
    // A moved-from vector is valid but its contents are unspecified; the clear guarantees an empty
    // queue for tiles added during the placing below.
    homeworldManagerState().addedTiles.clear();
    for (const auto& tile : queued)
        addTileCompleted(tile);
    auto& services = EconomyServices::get();
    // One sort after the loop serves the whole batch: 40 queued tiles cause one request, not 40.
    // It is requested for an empty queue as well.
    auto options = rt::Object::create();
    options->set("includeBackground", true);
    options->set("rebuildSortGrid", true);
    services.queueSort(rt::Value(options));
    services.setDisplayListDirty();
}

// Renders the tile at the cell, height and rotation it already holds, then sets region 0 before
// handing it to the playfield, and finally updates its position on the same layer.
void HomeworldManager::addTileCompleted(const TilePtr& tile) {
    const int32_t col = tile->col();
    const int32_t row = tile->row();
    tile->renderAt(col, row, tile->pos.z, tile->rot());
    auto& services = EconomyServices::get();
    services.setTileRegion(tile, 0);
    services.addTile(tile, tile->layer);
    services.updateTilePosition(tile, tile->layer);
}

void HomeworldManager::findHomesForWaywardPets() {
    BuildingManager::findHomesForWaywardPets();
}

} // namespace managers
