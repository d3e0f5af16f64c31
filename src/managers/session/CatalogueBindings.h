#pragma once

namespace managers {

// Binds the definitions' narrow lookups to the real catalogues: the tuning
// values of engine::WorldDefsNeighbours to game::Macro, the tile and egg
// lookups of engine::RewardTagLookups to the tile catalogue and
// CampaignManager, the loot lookups (RewardTagLookups, TalismanRecipeIcons,
// CampaignLootLookups) to LootManager, the conditions of level swaps, patches, missions and tips
// to EventManager (EventBindings). Installed with the definitions' start-up steps; what the
// bindings do not answer keeps its default (docs/ARCHITECTURE.md lists them).
class CatalogueBindings {
public:
    CatalogueBindings() = delete;

    static void install();
    // Back to the defaults (tests).
    static void reset();
};

} // namespace managers
