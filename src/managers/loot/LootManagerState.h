/*
 * Gathers the loot tags, collections, tables, unclaimed rewards and their handlers in one
 * LootState record, which code reaches by reference through state(). Containers start empty and
 * flags false.
 */
#pragma once

// The loot manager's static state, shared by its three source files only.

#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/RolledLootVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "managers/loot/LootManager.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::vo {
class LootTablePrius;
}

namespace managers::loot_detail {

// Holds a callback together with its id and a bit mask of reward types; the default mask of 0 has
// no type bit set.
struct HandlerRecord {
    int32_t m_Id = 0;
    uint32_t m_RewardTagTypeMask = 0;
    LootManager::Handler m_Function;
};

struct LootState {
    std::vector<LootManager::LootTagPtr> lootTags;
    std::vector<LootManager::CollectionPtr> lootCollectionTags;
    std::vector<LootManager::TablePtr> s_LootTables;
    std::unordered_map<int32_t, LootManager::LootTagPtr> m_LootHash;
    // Kept beside the map because an empty m_LootHash alone can't tell "not built yet" from "built
    // without tags".
    bool hashBuilt = false;
    bool _inited = false;
    bool onGameLoadCompleteCalled = false;
    LootManager::RewardPtr s_RewardTagTemp;
    std::vector<std::shared_ptr<game::vo::UnclaimedRewardVO>> s_UnclaimedRewards;
    std::vector<HandlerRecord> s_UnclaimedRewardHandlers;
    game::vo::UnclaimedRewardVO s_UnclaimedRewardVOTemp;
    int32_t s_Id = 0;
    std::vector<std::vector<engine::vo::RolledLootVO>> queuedLoot;
};

LootState& state();

} // namespace managers::loot_detail
