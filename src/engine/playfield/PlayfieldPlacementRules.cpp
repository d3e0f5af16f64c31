/*
 * Decides where a building may stand and finds a cell for it. calcValidBuildingPlacementIslands
 * fills the shared set m_ValidBuildingPlacementIslands, and validBuildingPlacement is limited to
 * that set while it exists; nearestValidBuildingPlacement searches around a screen point with the
 * same test. The set has to be dropped with resetValidBuildingPlacementIslands when it is no
 * longer needed, as canBuyTile does after counting it. Islands are held weakly and checked for
 * life before use, because tiles can go away while the set exists.
 */
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "rt/app/Clock.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>

namespace engine {

namespace {

// Holds the replacement clock, empty by default. As a static inside a function it is built on
// first use, whatever the start-up order of other files.
std::function<double()>& placementClock() {
    static std::function<double()> s_Clock;
    return s_Clock;
}

double placementNowMs() {
    return placementClock() ? placementClock()() : rt::clock().milliseconds();
}

// Built once and shared by the tile lookups here, so it must not be changed by those who receive
// it.
const rt::Value& placementIgnoreZ() {
    static const rt::Value s_IgnoreZ = [] {
        auto options = rt::Object::create();
        options->set("ignoreZ", true);
        return rt::Value(options);
    }();
    return s_IgnoreZ;
}


// An island counts only while its tile is alive and still on the playfield.
std::shared_ptr<Tile> placementLiveIsland(const std::weak_ptr<Tile>& weak) {
    std::shared_ptr<Tile> tile = weak.lock();
    return tile && !tile->deleted ? tile : nullptr;
}

// An island's col and row are its highest cell, and it extends towards lower numbers. The lower
// edge is excluded: with col 10 and 4 tiles, x must be above 6 and at most 10, which gives cells 7
// to 10.
bool placementCellOnIsland(const Tile& island, double x, double y) {
    return island.col() - island.xTiles() < x && x <= island.col() && island.row() - island.yTiles() < y &&
           y <= island.row();
}

} // namespace

// An empty function brings back the normal clock.
void Playfield::setPlacementClock(std::function<double()> clock) {
    placementClock() = std::move(clock);
}

// Tests the whole footprint, which extends from the given cell towards lower x and y: 2 by 3 tiles
// at (5, 5) cover x 4 to 5 and y 3 to 5. Tiles in the ignored list do not block.
bool Playfield::validBuildingPlacement(const TileTag& tag, const IsoVec& cell, const TileList* ignored) {
    // Starts with the ignored tiles and then collects those already accepted. A refused tile ends
    // the test at once, so meeting a tile again means it can be skipped.
    std::set<const Tile*> seen;
    if (ignored) {
        for (const TilePtr& tile : *ignored)
            seen.insert(tile.get());
    }
    for (int32_t i = 0; i < tag.xTiles; ++i) {
        for (int32_t j = 0; j < tag.yTiles; ++j) {
            const IsoVec c(cell.x - i, cell.y - j, cell.z);
            // No set means no restriction, whereas an empty set refuses each cell. The island
            // check is separate from the tile check below, which would let a cell without tiles
            // pass.
            if (m_ValidBuildingPlacementIslands) {
                bool onIsland = false;
                for (const auto& [key, weak] : *m_ValidBuildingPlacementIslands) {
                    if (auto island = placementLiveIsland(weak); island && placementCellOnIsland(*island, c.x, c.y)) {
                        onIsland = true;
                        break;
                    }
                }
                if (!onIsland)
                    return false;
            }
            const std::shared_ptr<TileList> tiles = getTilesAt(c, -1, placementIgnoreZ());
            if (!tiles)
                continue;
            for (const TilePtr& tile : *tiles) {
                if (!seen.insert(tile.get()).second)
                    continue;
                // The one kind of tile that may lie under a building is an unlocked floor, and
                // while a set exists that floor must belong to it.
                const bool floor = tile->tag() && tile->tag()->itemType == TileTag::ITEM_TYPE_FLOOR;
                const bool unlocked = tile->getPlayfieldMode() != Tile::kPlayfieldModeLocked;
                const bool inSet =
                    !m_ValidBuildingPlacementIslands || m_ValidBuildingPlacementIslands->count(tile.get()) > 0;
                if (!(floor && unlocked && inSet))
                    return false;
            }
        }
    }
    return true;
}

// Returns the cell under the screen point if it is valid, otherwise the first valid one found in
// growing square rings around it. The result is not guaranteed to be valid: when the search fails,
// a fallback cell is returned untested, so callers have to check.
std::shared_ptr<IsoVec> Playfield::nearestValidBuildingPlacement(const TileTag& tag, int32_t sx, int32_t sy) {
    const double t0 = placementNowMs();
    std::shared_ptr<Playfield> self = getInstance();
    const Playfield& view = self ? *self : *this;
    std::shared_ptr<IsoVec> start = view.screenToIso(sx, sy, true);
    if (validBuildingPlacement(tag, *start, nullptr))
        return start;
    const int32_t c0 = start->col();
    const int32_t r0 = start->row();
    auto tryCell = [&](int32_t dx, int32_t dy) -> std::shared_ptr<IsoVec> {
        auto candidate = std::make_shared<IsoVec>(c0 + dx, r0 + dy, start->z);
        return validBuildingPlacement(tag, *candidate, nullptr) ? candidate : nullptr;
    };
    // Time is looked at between rings, so a ring once begun is finished. The distance limit itself
    // is excluded: the last ring is one below it.
    for (int32_t r = 1; r < kNearestValidBuildingMaxDistToCheck &&
                        placementNowMs() - t0 < kNearestValidBuildingMaxTimeToCheckMs;
         ++r) {
        // Walks each side from its middle outwards, so nearer cells are tried first. For r = 2, i
        // = 0 gives the four cells straight ahead, such as (0, -2), i = 1 gives eight, such as
        // (-1, -2) and (1, -2), and the corners complete the 16 cells of the ring.
        for (int32_t i = 0; i < r; ++i) {
            const std::pair<int32_t, int32_t> first[4] = {{-i, -r}, {-i, r}, {-r, -i}, {r, -i}};
            for (const auto& [dx, dy] : first)
                if (auto found = tryCell(dx, dy))
                    return found;
            // For i = 0 the mirrored cells would be the same four again.
            if (i > 0) {
                const std::pair<int32_t, int32_t> second[4] = {{i, -r}, {i, r}, {-r, i}, {r, i}};
                for (const auto& [dx, dy] : second)
                    if (auto found = tryCell(dx, dy))
                        return found;
            }
        }
        const std::pair<int32_t, int32_t> corners[4] = {{r, -r}, {r, r}, {-r, -r}, {-r, r}};
        for (const auto& [dx, dy] : corners)
            if (auto found = tryCell(dx, dy))
                return found;
    }
    if (m_ValidBuildingPlacementIslands) {
        bool startOnIsland = false;
        // The fallback is the first valid island in the level's own order (the
        // set is keyed by address, which differs from run to run).
        std::shared_ptr<Tile> first;
        for (const TilePtr& island : getTiles(TileTag::ITEM_TYPE_FLOOR, LAYER_BACKGROUND, curRegion)) {
            const auto found = m_ValidBuildingPlacementIslands->find(island.get());
            if (found == m_ValidBuildingPlacementIslands->end() || !placementLiveIsland(found->second))
                continue;
            if (!first)
                first = island;
            if (placementCellOnIsland(*island, start->x, start->y))
                startOnIsland = true;
        }
        // Aims near the middle of the island: with col 10 and 5 tiles, 10 - 2.5 = 7.5 becomes 7.
        // If the start already lies on a valid island, the start is kept.
        if (!startOnIsland && first)
            return std::make_shared<IsoVec>(rt::num::toInt32(first->col() - first->xTiles() * 0.5),
                                            rt::num::toInt32(first->row() - first->yTiles() * 0.5), 0);
    }
    return start;
}

// Collects the player's living, unlocked islands and removes those already full for this type of
// building. Replaces any earlier set, and the new one stays in force until it is reset.
void Playfield::calcValidBuildingPlacementIslands(const TileTag& tag, const TilePtr& moving) {
    m_ValidBuildingPlacementIslands = std::make_unique<IslandSet>();
    std::map<const Tile*, int32_t> counts;
    for (const auto& [key, weak] : m_PlayerIslands) {
        auto island = placementLiveIsland(weak);
        if (!island || island->getPlayfieldMode() == Tile::kPlayfieldModeLocked)
            continue;
        (*m_ValidBuildingPlacementIslands)[key] = weak;
        counts[key] = 0;
    }
    // Stays at the maximum for buildings without a cap, so the last loop then removes nothing.
    int32_t limit = std::numeric_limits<int32_t>::max();
    PlayfieldServices& services = PlayfieldServices::get();
    if (tag.buildingID != 0) {
        if (auto record = services.getTag(tag.buildingID)) {
            std::string_view type;
            if (record->type == "habitat") {
                type = "habitat";
                limit = kMaxHabitatsPerIsland;
            } else if (record->type == "quantum lunar booster") {
                type = "quantum lunar booster";
                limit = kMaxQuantumsPerIsland;
            }
            if (!type.empty()) {
                if (auto buildings = services.getBuildingTiles(type)) {
                    for (const TilePtr& building : *buildings) {
                        // The building being moved is left out; otherwise an island filled by it
                        // would refuse to take it back.
                        if (!building || building == moving)
                            continue;
                        const std::shared_ptr<TileList> under = getTilesAt(building->pos, 0, placementIgnoreZ());
                        if (!under)
                            continue;
                        for (const TilePtr& t : *under) {
                            // Counts start at zero for the collected islands only, so other tiles
                            // found under a building are passed over.
                            if (auto found = counts.find(t.get()); found != counts.end())
                                ++found->second;
                        }
                    }
                }
            }
        }
    }
    for (const auto& [key, count] : counts) {
        // Reaching the limit is enough, as one more building is about to be added: with a limit of
        // 2, an island holding 2 is dropped and one holding 1 stays.
        if (count >= limit)
            m_ValidBuildingPlacementIslands->erase(key);
    }
}

// Takes the last tile of the lookup at the given tile's position as its island, then returns the
// first building of the type whose own lookup ends in the same tile. Null if there is no island or
// no such building.
Playfield::TilePtr Playfield::getBuildingOnIsland(const Tile& tile, std::string_view buildingType) {
    const std::shared_ptr<TileList> here = getTilesAt(tile.pos, 0, placementIgnoreZ());
    if (!here || here->empty())
        return nullptr;
    const TilePtr island = here->back();
    auto buildings = PlayfieldServices::get().getBuildingTiles(buildingType);
    if (!buildings)
        return nullptr;
    for (const TilePtr& building : *buildings) {
        if (!building)
            continue;
        const std::shared_ptr<TileList> under = getTilesAt(building->pos, 0, placementIgnoreZ());
        if (under && !under->empty() && under->back() == island)
            return building;
    }
    return nullptr;
}

// Borrows the shared set for the count and clears it again, so no set is in force afterwards. One
// remaining living island is enough for the OK status.
int32_t Playfield::canBuyTile(const TileTag& tag) {
    calcValidBuildingPlacementIslands(tag, nullptr);
    size_t left = 0;
    for (const auto& [key, weak] : *m_ValidBuildingPlacementIslands)
        left += placementLiveIsland(weak) ? 1 : 0;
    resetValidBuildingPlacementIslands();
    return left == 0 ? kPlayfieldCanBuyTileStatusMaxTilesPerIsland : kPlayfieldCanBuyTileStatusOk;
}

// Works on the current playfield instance if there is one, else on this object. Tiles in a mode
// other than locked keep it.
void Playfield::unlockTiles(int32_t storeItemId) {
    std::shared_ptr<Playfield> playfield = getInstance();
    Playfield& target = playfield ? *playfield : *this;
    auto options = rt::Object::create();
    options->set("classType", GameObj::CLASS_TILE);
    options->set("storeItemId", storeItemId);
    for (const GameObjPtr& obj : target.getAllObjects(rt::Value(options))) {
        auto* tile = dynamic_cast<Tile*>(obj.get());
        if (tile && tile->getPlayfieldMode() == Tile::kPlayfieldModeLocked)
            tile->setPlayfieldMode(Tile::kPlayfieldModeDefault);
    }
}

} // namespace engine
