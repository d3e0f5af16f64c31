#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Tile;
}

namespace managers {

class EconomyPlayer;

// The player's home world: expansions bought from the store (their locked
// tiles open), and the tiles the player placed, which live in the player's
// build table rather than in the level file. A level load clears the queue,
// repairs the build table against the level's fixed tiles, queues the
// build-table tiles and places them when the playfield has loaded. All
// static; the playfield and player through EconomyServices.
class HomeworldManager {
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using PlayerPtr = std::shared_ptr<EconomyPlayer>;

    static constexpr std::string_view kStepName = "HomeworldManager";
    static constexpr std::string_view kEventPurchaseExpansion = "EVENT_PURCHASE_EXPANSION";

    // The start-up row "HomeworldManager" (no dependencies).
    static void registerStep();
    static void init();
    static bool inited();
    // Back to uninitialised with an empty queue (tests).
    static void reset();

    // Whether purchaseExpansion would grant the id now: a playfield exists
    // and the player does not own it. The store asks before it takes money.
    static bool canPurchaseExpansion(const PlayerPtr& player, int32_t storeItemId);
    // Grants the expansion: records it, unlocks its tiles, tells the player's
    // listeners and (unless params has "fireStats" false) counts it.
    static bool purchaseExpansion(const PlayerPtr& player, int32_t storeItemId, const rt::Value& params);

    // The level-load steps, in the loader's order.
    static void setupHomeworld(const PlayerPtr& player);
    static void checkHomeworldChanges(const PlayerPtr& player);
    static void checkPlayfieldTable(const std::vector<TilePtr>& tiles, const PlayerPtr& player);
    static void addTile(const TilePtr& tile);
    static void addTiles(const std::vector<TilePtr>& tiles);
    static void clearAddedTiles();
    static void updateAddedTiles();
    // The queued tiles (tests).
    static const std::vector<TilePtr>& addedTiles();

    // The wayward-pet repair after a level load: BuildingManager's
    // findHomesForWaywardPets (every homeless creature of the main player
    // into the first habitat or cryo building that takes it).
    static void findHomesForWaywardPets();

private:
    static void addTileCompleted(const TilePtr& tile);
};

} // namespace managers
