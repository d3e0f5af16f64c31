// The buildings with running jobs: the per-frame tick that completes the
// self-completing jobs once a second and refreshes building information
// every five, idleness, working jobs across the home world and the
// building's animation.

#include "managers/buildings/BuildingManager.h"

#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/EconomyServices.h"

#include <algorithm>

namespace managers {

namespace {

constexpr int32_t kBuildingManagerDisplayPeriodMs = 5000;
constexpr int32_t kBuildingManagerTilePeriodMs = 1000;
constexpr int32_t kBuildingManagerGameModePlay = 15;

} // namespace

// Entries hold their tile weakly, so a destroyed tile leaves a dead entry until this runs.
void BuildingManager::pruneActiveTiles() {
    std::erase_if(state().activeTiles, [](const ActiveTile& entry) { return entry.tile.expired(); });
}

// Hands out strong pointers in a separate list, so a caller's loop stays valid when finishing jobs
// change the counts.
std::vector<BuildingManager::TilePtr> BuildingManager::activeTiles() {
    pruneActiveTiles();
    std::vector<TilePtr> tiles;
    tiles.reserve(state().activeTiles.size());
    for (const auto& entry : state().activeTiles) {
        if (auto tile = entry.tile.lock())
            tiles.push_back(std::move(tile));
    }
    return tiles;
}

// Reads without pruning, hence the expired test: a new tile can sit at a dead tile's address and
// must not inherit its count.
int32_t BuildingManager::activeCount(const TilePtr& tile) {
    for (const auto& entry : state().activeTiles) {
        if (entry.key == tile.get() && !entry.tile.expired())
            return entry.count;
    }
    return 0;
}

void BuildingManager::incUpdateTile(const TilePtr& tile) {
    if (!tile)
        return;
    // Pruning has to come before the search, which compares raw addresses; a dead entry at a
    // reused address would otherwise be raised instead of a new one starting at 1.
    pruneActiveTiles();
    auto& tiles = state().activeTiles;
    const auto found =
        std::find_if(tiles.begin(), tiles.end(), [&](const ActiveTile& entry) { return entry.key == tile.get(); });
    if (found != tiles.end())
        ++found->count;
    else
        tiles.push_back(ActiveTile{tile, tile.get(), 1});
}

// Undoes one incUpdateTile. A count of 2 drops to 1 and the tile stays listed; the next call
// reaches 0 and erases it. A tile that is not listed is ignored.
void BuildingManager::decActiveTile(const TilePtr& tile) {
    if (!tile)
        return;
    pruneActiveTiles();
    auto& tiles = state().activeTiles;
    const auto found =
        std::find_if(tiles.begin(), tiles.end(), [&](const ActiveTile& entry) { return entry.key == tile.get(); });
    if (found == tiles.end())
        return;
    if (--found->count <= 0)
        tiles.erase(found);
}

void BuildingManager::clearUpdateTiles() {
    state().activeTiles.clear();
}

bool BuildingManager::isBuildingIdle(const TilePtr& tile) {
    return activeCount(tile) == 0;
}

// Each timer keeps its remainder when it fires: 10 ms left and a 16 ms frame give -6, which
// becomes 4994 for the display timer. A timer fires at most once per call, so the backlog of a
// long frame is worked off over the following calls.
void BuildingManager::update(int32_t elapsedMs) {
    State& s = state();
    s.displayTimerTicks -= elapsedMs;
    if (s.displayTimerTicks < 0) {
        s.displayTimerTicks += kBuildingManagerDisplayPeriodMs;
        updateBuildingInfos();
    }
    s.tileTimerTicks -= elapsedMs;
    if (s.tileTimerTicks < 0) {
        s.tileTimerTicks += kBuildingManagerTilePeriodMs;
        checkTileUpdates();
    }
}

void BuildingManager::updateBuildingInfos() {
    for (const auto& tile : activeTiles())
        updateBuildingInfo(tile);
}

// With a game present, jobs complete only in play mode; with no game the check still runs.
void BuildingManager::checkTileUpdates() {
    EconomyServices& services = EconomyServices::get();
    if (services.hasGame() && services.gameMode() != kBuildingManagerGameModePlay)
        return;
    const double t = now();
    std::erase_if(state().animations, [](const auto& entry) { return entry.second.tile.expired(); });
    for (const auto& tile : activeTiles()) {
        bool completed = false;
        for (uint32_t type : kAppointmentTypesAutoComplete) {
            JobList* jobs = getAppointmentDatasForType(tile, type);
            for (size_t i = 0; jobs && i < jobs->size(); ++i) {
                const JobPtr job = (*jobs)[i];
                if (job && job->isFinished(t)) {
                    completeAppointment(tile, static_cast<uint32_t>(job->getType()), job->getSlot());
                    completed = true;
                }
            }
        }
        if (!completed)
            updateBuildingAnimation(tile);
    }
}

// The result is nullopt, not an empty list, when no active tile yields one. Lists are joined tile
// by tile, so an order by finish time holds within a tile but not across the result.
std::optional<BuildingManager::JobList> BuildingManager::getAppointmentsByType(uint32_t type) {
    std::optional<JobList> result;
    for (const auto& tile : activeTiles()) {
        const auto jobs = getAppointmentDatas(tile, type, kAppointmentSlotWorking, kAppointmentSortFinishTime, true);
        if (!jobs)
            continue;
        if (!result)
            result = *jobs;
        else
            result->insert(result->end(), jobs->begin(), jobs->end());
    }
    return result;
}

// The first working job found decides, in the order construction, upgrade, default. An upgrade
// asks for the next level's construction art, so a level 2 building shows level 3. Without a data
// record the level is 0.
void BuildingManager::updateBuildingAnimation(const TilePtr& tile) {
    if (!tile || !tile->getBuildingTag())
        return;
    const auto record = buildingDataOf(tile);
    const int32_t level = record ? record->upgrade() : 0;
    std::pair<int32_t, int32_t> chosen{level, kBuildingAnimationIdle};
    if (hasAppointment(tile, kAppointmentTypeConstruction, kAppointmentSlotWorking))
        chosen = {level, kBuildingAnimationConstruction};
    else if (hasAppointment(tile, kAppointmentTypeUpgrade, kAppointmentSlotWorking))
        chosen = {level + 1, kBuildingAnimationConstruction};
    else if (hasAppointment(tile, kAppointmentTypeDefault, kAppointmentSlotWorking))
        chosen = {level, kBuildingAnimationWorking};
    else if (tile->getBuildingTag()->type == kBuildingTypeCommTower &&
             EconomyServices::get().isInAllianceChallenge())
        chosen = {level, kBuildingAnimationWorking};
    // The tile switches its art only when the choice changes: the check runs
    // every second, and a tile without art for the level says so each time.
    auto& entry = state().animations[tile.get()];
    // A new record, or one left by a dead tile at the same address, does not lock to this tile, so
    // the choice is passed on.
    const auto known = entry.tile.lock();
    if (known == tile && entry.chosen == chosen)
        return;
    entry.tile = tile;
    entry.chosen = chosen;
    tile->gotoBuildingAnimation(chosen.first, chosen.second);
}

// Uses find so that asking adds no record; {-1, -1} means nothing was recorded for this tile.
std::pair<int32_t, int32_t> BuildingManager::lastBuildingAnimation(const TilePtr& tile) {
    const auto& animations = state().animations;
    const auto it = animations.find(tile.get());
    if (it == animations.end() || it->second.tile.lock() != tile)
        return {-1, -1};
    return it->second.chosen;
}

// The tick visits only tiles with a count, so a comm tower without a job gets its challenge
// animation through this call.
void BuildingManager::onAllianceRefreshComplete() {
    const auto player = EconomyServices::get().mainPlayer();
    if (!player)
        return;
    for (const auto& tile : player->getBuildingTiles(kBuildingTypeCommTower)) {
        updateBuildingAnimation(tile);
        updateBuildingInfo(tile);
        updateBuildingOverlays(tile);
    }
}

} // namespace managers
