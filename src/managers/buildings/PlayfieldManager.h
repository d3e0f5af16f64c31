#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObj;
}

namespace managers {

class EconomyPlayer;

// The saved states of level objects (gates, switches, action tiles): one
// entry per (luid, level) in the player's game-object state table, written
// when an object changes and applied again when its level loads.
class PlayfieldManager {
public:
    static void init();
    static bool inited();
    static void reset();

    // Writes the object's state and sub-state for the current level.
    static void saveGameObjState(const engine::GameObj& obj);
    // 0 when there is no entry.
    static int32_t getGameObjState(int32_t luid, int32_t level);
    static int32_t getGameObjSubState(int32_t luid, int32_t level);
    static bool hasGameObjStateData(int32_t luid, int32_t level);
    // Sets the saved states on the loaded level's action tiles (player null:
    // the main player; filter null: every region).
    static void applyPlayerDataToLevel(std::shared_ptr<EconomyPlayer> player, const rt::Value& filter);
};

} // namespace managers
