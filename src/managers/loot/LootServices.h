#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {
class Pet;
}

namespace managers {

// What the loot service asks of the current player: the game variables a
// fill reward tops up, the level that prices lunar, the pet an egg search
// leaves out, and the pet an egg hatches into. The player model installs
// its own at start-up (game::installGameServices); the default is a game
// without a player (everything 0, no pet; hatching logs and gives nothing).
class LootServices {
public:
    static LootServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<LootServices> install(std::shared_ptr<LootServices> services);

    virtual ~LootServices();

    virtual bool hasPlayer() { return false; }
    virtual int32_t level() { return 0; }
    virtual int32_t getMaxCurrency() { return 0; }
    virtual int32_t currency() { return 0; }
    virtual double getMaxFuel() { return 0; }
    virtual int32_t getFuelInt() { return 0; }
    virtual int32_t getMaxDust() { return 0; }
    virtual int32_t getDust() { return 0; }
    // The monster id of the player's only pet; -1 unless it owns exactly one.
    virtual int32_t soleMonsterId() { return -1; }
    // A new pet of the player (`newPetById`); null when there is no player.
    virtual std::shared_ptr<engine::Pet> newPetById(int32_t monsterId, int32_t level,
                                                    std::string_view source);
    // Whether the player has a building of the type ("crystallizer", ...)
    // that is not busy with its construction.
    virtual bool hasUsableBuilding(std::string_view) { return false; }
};

} // namespace managers
