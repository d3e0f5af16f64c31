#pragma once

#include "engine/defs/WorldDefsNeighbours.h"

#include <cstdint>
#include <functional>

namespace managers {

// Binds the definitions' narrow lookups to the real catalogues: the tuning
// values of engine::WorldDefsNeighbours to game::Macro, the tile and egg
// lookups of engine::RewardTagLookups to the tile catalogue and
// CampaignManager, the loot lookups (RewardTagLookups, TalismanRecipeIcons,
// CampaignLootLookups) to LootManager, the conditions of level swaps, patches, missions and tips
// to EventManager (EventBindings), the building lookup to BuildingManager, and the current level
// and level records to the game's lookups. Installed with the definitions' start-up steps; what the
// bindings do not answer keeps its default (docs/ARCHITECTURE.md lists them).
class CatalogueBindings {
public:
    CatalogueBindings() = delete;

    static void install();
    // Back to the defaults (tests).
    static void reset();

    // What only the game knows: the current level and the main player's level
    // records. The game sets them at start-up; unset, the defaults answer.
    struct GameLookups {
        std::function<int32_t()> curLevel;
        std::function<engine::WorldDefsNeighbours::LevelTable*()> levelTable;
    };
    static void setGameLookups(GameLookups lookups);
};

} // namespace managers
