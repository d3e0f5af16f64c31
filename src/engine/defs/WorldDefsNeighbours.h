#pragma once

#include "engine/records/LevelDataVO.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace managers::vo {
class StoreTabVO;
}

namespace engine {

// The main player's record of one level, as the level catalogue reads and
// changes it: where the player has been, what is unlocked, which swap applies.
// The player's own record, so the catalogue changes what is saved.
using LevelTagProgress = game::tracked::LevelDataVO;

// What the tile, level, campaign and store definitions ask of the game around
// them (events, the main player, tuning values, the building and store
// catalogues). Until those parts are installed the defaults answer as a game
// with no player, no events and no store would.
class WorldDefsNeighbours {
public:
    using LevelTable = std::vector<std::shared_ptr<LevelTagProgress>>;

    virtual ~WorldDefsNeighbours() = default;

    static WorldDefsNeighbours& current();
    // Replaces the neighbours (null restores the defaults).
    static void install(std::shared_ptr<WorldDefsNeighbours> neighbours);

    // ---- events ----
    // Whether every condition of the list holds; an empty or null list holds.
    virtual bool checkConditionsComplete(const rt::Value& conditions);
    virtual void resetConditions(const rt::Value& conditions);

    // ---- the game and its main player ----
    // The current level's id; -1 while there is no game.
    virtual int32_t getCurLevel() { return -1; }
    // The main player's level records in order; null without a main player.
    virtual LevelTable* levelTable() { return nullptr; }

    // ---- tuning values and other catalogues ----
    // The named tuning value (row 0, column 0).
    virtual double tuningValue(std::string_view name);
    virtual bool hasBuildingTag(int32_t buildingId);
    virtual std::shared_ptr<managers::vo::StoreTabVO> getStoreTabByID(int32_t tabId);
    // The store knows the item and shows it (its conditions hold, or it shows while locked).
    virtual bool isStoreItemShown(int32_t itemId);
    virtual bool isUnlockedAndUnseen(int32_t itemId);
};

} // namespace engine
