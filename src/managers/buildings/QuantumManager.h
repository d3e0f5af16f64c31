#pragma once

#include "engine/creatures/Pet.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {
class Tile;
}

namespace managers {

// The quantum lunar booster: a finished booster raises the lunar of every
// creature housed on its island by its passive perk; while its boost job
// runs (overdrive) by the passive perk times the level's charge multiplier.
// Answers from the building catalogue and the job records; stores nothing.
class QuantumManager {
public:
    using TilePtr = std::shared_ptr<engine::Tile>;
    using PetPtr = std::shared_ptr<engine::Pet>;

    static void init();
    static bool inited();
    static void reset();

    // Level negative: the booster's current level. 0 without a tile or a
    // perk at that level.
    static double getPassivePerk(const TilePtr& tile, int32_t level);
    static double getOverdrivePerk(const TilePtr& tile);
    static bool inOverdrive(const TilePtr& tile);
    static bool isInOverdrive(const PetPtr& pet);
    static bool isInPassive(const PetPtr& pet);
    // The booster on the island of the creature's home; null when it has no
    // home or the island no booster.
    static TilePtr getQuantum(const PetPtr& pet);
    // The boost price (first cost of the level's charge); 0 without one.
    static int32_t getCost(const TilePtr& tile);

    // The creature's boost multiplier for its lunar rate, as the pets read it.
    static std::optional<double> boostMultiplier(int32_t petIndex);

    // The pets' view, installed at start-up.
    class PetServices : public engine::PetQuantumServices {
    public:
        std::optional<double> passiveBoostMultiplier(const engine::Pet& pet) override;
    };

private:
    static TilePtr quantumOfPetIndex(int32_t petIndex);
    static bool underConstruction(const TilePtr& booster);
};

} // namespace managers
