#pragma once

#include "managers/buildings/BuildingManager.h"

#include <memory>
#include <vector>

namespace engine {
class Tile;
}

namespace game::hud {

// The crystal storage the crystal picker draws from: the finished storage
// jobs of the current player's first crystallizer.
class TalismanCrystalStorage {
public:
    TalismanCrystalStorage() = delete;

    // Null when the player has no crystallizer (or there is no player).
    static std::shared_ptr<engine::Tile> firstCrystallizer();
    // The finished storage jobs in storage order; none without the tile.
    static managers::BuildingManager::JobList storedJobs(const std::shared_ptr<engine::Tile>& crystallizer);
};

} // namespace game::hud
