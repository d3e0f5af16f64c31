// Giving rewards: the handlers, the unclaimed queue, expansion of tables and
// eggs, hatching, and the sizes and prices of rewards.
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Utils.h"
#include "managers/loot/LootManagerState.h"
#include "managers/loot/LootServices.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace managers {

namespace {

using loot_detail::state;

// Turns loot items and rewards into one record that is offered to registered handlers, and queues
// what none of them claims so that it can be offered again later. All paths share the state
// returned by state(), above all one reused reward that grants and table rolls overwrite, so
// whatever must outlive the next grant is cloned. Initialisation has to create that reward first;
// until then item grants and table rewards are logged and dropped. Expansion works apart from this
// path: it replaces tables and eggs in a caller's list by concrete results without giving them.
constexpr std::string_view kLootRewardsLog = "LootManager";
constexpr int32_t kLootRewardsInvalidLocation = -1;

// Offers the record to the handlers in registration order; true once one claims it.
bool lootRewardsOffer(const game::vo::UnclaimedRewardVO& record) {
    const auto& handlers = state().s_UnclaimedRewardHandlers;
    // The reward type doubles as a bit to test against each handler's mask. A record without a
    // reward has kind 0, which matches no mask, so it stays unclaimed.
    const uint32_t kind = record.m_RewardTag ? static_cast<uint32_t>(record.m_RewardTag->m_Type) : 0;
    // By position: a handler may register or remove handlers while it runs.
    for (size_t i = 0; i < handlers.size(); ++i) {
        if ((handlers[i].m_RewardTagTypeMask & kind) == 0)
            continue;
        // The function is copied before the call: if the handler registers or removes handlers,
        // the list may move or destroy the stored one while it is still running.
        const LootManager::Handler function = handlers[i].m_Function;
        if (function && function(record))
            return true;
    }
    return false;
}

// Null when the reward has no spawn record or one of another class, so callers must check the
// result.
vo::SpawnInfoVO* lootRewardsSpawnInfo(const engine::RewardTag& reward) {
    return dynamic_cast<vo::SpawnInfoVO*>(reward.m_SpawnInfoVO.get());
}

} // namespace

void LootManager::giveLoot(const engine::LootTag& tag, int32_t count, std::string_view source,
                           const rt::ObjectPtr& sourceInfo) {
    auto& s = state();
    if (!s.s_RewardTagTemp) {
        rt::Log::info(kLootRewardsLog,
                      "giveLoot(" + std::to_string(tag.id) + ") before the loot service started");
        return;
    }
    // Only the fields the chosen kind needs are written below and the rest stay as they were, so a
    // reader must go by m_Type.
    engine::RewardTag& reward = *s.s_RewardTagTemp;
    if (tag.type == engine::LootTag::LOOT_TAG_TYPE_RESORCE) {
        reward.m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward.m_GameVar = tag.gameVar;
        // For a resource the count is the amount added to the game variable, stored as the value
        // and not as an item count.
        reward.setValue(count);
    } else if (tag.type == engine::LootTag::LOOT_TAG_TYPE_INVENTORY && tag.invenType == "egg") {
        reward.m_Type = engine::RewardTag::kRewardTypeEgg;
        reward.setId(tag.id);
        reward.setCount(count);
        auto* spawn = lootRewardsSpawnInfo(reward);
        // An existing spawn record is reused and overwritten; a new one is made only when there is
        // none of the right class.
        if (!spawn) {
            reward.m_SpawnInfoVO = std::make_shared<vo::SpawnInfoVO>();
            spawn = lootRewardsSpawnInfo(reward);
        }
        // The egg is described by element and rarity instead of by a named creature, so which
        // monster it holds is still open at this point.
        spawn->m_SpawnType = vo::SpawnInfoVO::kSpawnTypeElemental;
        spawn->m_ElementId = tag.eggElementId;
        spawn->m_RarityId = tag.eggRarityTypeId;
        spawn->m_MinLevel = 1;
        spawn->m_MaxLevel = 1;
        spawn->m_Crystals = 0;
        spawn->m_Echelon = 0;
    } else if (tag.type == engine::LootTag::LOOT_TAG_TYPE_INVENTORY) {
        reward.m_Type = engine::RewardTag::kRewardTypeLoot;
        reward.setId(tag.id);
        reward.setCount(count);
    } else {
        // Any other item type ends here: it is neither offered nor queued.
        return;
    }
    giveReward(s.s_RewardTagTemp, source, sourceInfo);
}

void LootManager::giveReward(const RewardPtr& reward, std::string_view source,
                             const rt::ObjectPtr& sourceInfo) {
    auto& s = state();
    if (!reward)
        return;
    // What the handlers see may differ from what was passed in: a loot table is replaced by its
    // rolled result, and the table itself is never offered.
    RewardPtr offered = reward;
    if (reward->m_Type == engine::RewardTag::kRewardTypeLootTable) {
        const int32_t id = reward->getId();
        const auto table = getLootTable(rt::Value(id));
        // The tests run in this order because the roll needs both the reused reward and the table.
        // A roll that picks nothing also ends here, and nothing is queued.
        if (!s.s_RewardTagTemp || !table || !rollRandomRewardFromTable(*s.s_RewardTagTemp, *table)) {
            rt::Log::info(kLootRewardsLog, "Invalid loot table specified: " + std::to_string(id));
            return;
        }
        // A roll can succeed and still yield the failed kind; that result is dropped before any
        // handler sees it.
        if (s.s_RewardTagTemp->m_Type == engine::RewardTag::kRewardTypeFailedReward) {
            rt::Log::info(kLootRewardsLog, "failed to roll for value on loot table: " + std::to_string(id));
            return;
        }
        offered = s.s_RewardTagTemp;
    }
    game::vo::UnclaimedRewardVO& record = s.s_UnclaimedRewardVOTemp;
    record.m_RewardTag = offered;
    record.m_Location = kLootRewardsInvalidLocation;
    record.m_Source = std::string(source);
    record.m_SourceInfo = sourceInfo;
    if (lootRewardsOffer(record))
        return;
    // The reused reward is overwritten by the next grant: the queue keeps a copy.
    if (offered == s.s_RewardTagTemp)
        record.m_RewardTag = offered->clone();
    // The record is reused as well, so the queue gets its own copy of it.
    s.s_UnclaimedRewards.push_back(std::make_shared<game::vo::UnclaimedRewardVO>(record));
}

void LootManager::giveRewards(const RewardVector& rewards, std::string_view source,
                              const rt::ObjectPtr& sourceInfo) {
    for (const auto& reward : rewards)
        giveReward(reward, source, sourceInfo);
}

void LootManager::expandRewards(RewardVector& rewards, const CreaturePlayer* player) {
    auto& s = state();
    // Entries are replaced in place, so the list keeps its length and order. Each entry takes a
    // single step: an egg rolled from a table is not resolved further in the same pass.
    for (auto& reward : rewards) {
        if (!reward)
            continue;
        if (reward->m_Type == engine::RewardTag::kRewardTypeLootTable) {
            const auto table = getLootTable(rt::Value(reward->getId()));
            // The clone is needed because the next table in the list rolls into the same reused
            // reward. A failed roll leaves the table entry standing.
            if (s.s_RewardTagTemp && table && rollRandomRewardFromTable(*s.s_RewardTagTemp, *table))
                reward = s.s_RewardTagTemp->clone();
        } else if (reward->m_Type == engine::RewardTag::kRewardTypeEgg) {
            const auto* spawn = lootRewardsSpawnInfo(*reward);
            if (!spawn)
                continue;
            MonsterManager::RecordPtr monster;
            try {
                monster = MonsterManager::getMonsterTagFromSpawnInfo(*spawn, player, 0, nullptr, nullptr);
            } catch (const std::exception& error) {
                // No creature fits the spawn: the egg stays as it was.
                rt::Log::info(kLootRewardsLog, std::string("expandRewards: ") + error.what());
            }
            if (!monster)
                continue;
            // The caller's reward may be shared with other lists or with its definition, so the
            // chosen creature is written to a copy.
            auto copy = reward->clone();
            // The copy's own spawn record, of its class whatever the clone made.
            auto copySpawn = spawn->clone();
            // Switching to the specific type with a monster id pins the creature that was just
            // drawn.
            copySpawn->m_SpawnType = vo::SpawnInfoVO::kSpawnTypeSpecific;
            copySpawn->m_MonsterId = monster->id;
            copy->m_SpawnInfoVO = copySpawn;
            reward = std::move(copy);
        }
    }
}

void LootManager::spawnLootRewards(const RewardVector& rewards, const rt::Value& options) {
    const rt::Value source = engine::Utils::getObjectVal(options, "source", rt::Value::null());
    const std::string text = source.isNullish() ? std::string() : source.toString();
    for (const auto& reward : rewards)
        giveReward(reward, text, nullptr);
}

int32_t LootManager::registerUnclaimedRewardHandler(uint32_t mask, Handler handler) {
    auto& s = state();
    const int32_t id = ++s.s_Id;
    s.s_UnclaimedRewardHandlers.push_back({id, mask, std::move(handler)});
    return id;
}

void LootManager::unregisterUnclaimedRewardHandler(int32_t id) {
    auto& handlers = state().s_UnclaimedRewardHandlers;
    // An id that is unknown or already removed is ignored.
    const auto found =
        std::find_if(handlers.begin(), handlers.end(),
                     [id](const loot_detail::HandlerRecord& record) { return record.m_Id == id; });
    if (found != handlers.end())
        handlers.erase(found);
}

void LootManager::evaluateUnclaimedRewards() {
    auto& queue = state().s_UnclaimedRewards;
    size_t i = 0;
    while (i < queue.size()) {
        // Holding a shared pointer keeps the record alive while handlers run, even if the queue
        // changes meanwhile.
        const auto record = queue[i];
        // After an erase the next record slides into position i, so i moves on only after a
        // refusal. With A, B, C and B claimed, i stays 1 and C is offered next. The size is read
        // again each round, so rewards queued by a handler are reached in the same pass.
        if (lootRewardsOffer(*record))
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

const std::vector<std::shared_ptr<game::vo::UnclaimedRewardVO>>& LootManager::unclaimedRewards() {
    return state().s_UnclaimedRewards;
}

std::shared_ptr<engine::Pet> LootManager::hatchEgg(const engine::LootTag& egg) {
    const int32_t id = rollEggMonsterID(egg);
    // A roll of 0 means that no monster fits the egg, so no pet is made.
    if (id < 1)
        return nullptr;
    return LootServices::get().newPetById(id, 1, "egg");
}

int32_t LootManager::getFillAmount(std::string_view gameVar, double fraction) {
    auto& player = LootServices::get();
    double most = 0;
    double room = 0;
    if (gameVar == "currency") {
        most = player.getMaxCurrency();
        room = most - player.currency();
    } else if (gameVar == "fuel") {
        most = player.getMaxFuel();
        room = std::trunc(most - player.getFuelInt());
    } else if (gameVar == "dust") {
        most = player.getMaxDust();
        room = most - player.getDust();
    } else {
        return 0;
    }
    // The share is taken of the maximum, not of the free room, and then capped by that room: a
    // maximum of 1000, a fraction of 0.25 and 900 already held give min(250, 100) = 100.
    return rt::num::toInt32(std::min(std::floor(most * fraction), room));
}

int32_t LootManager::gameVarToStarGems(std::string_view gameVar, int32_t amount) {
    // Of the three prices, only this one depends on the player's level; an unknown variable name
    // costs 0.
    if (gameVar == "currency")
        return game::Macro::lunarToStarGems(amount, LootServices::get().level());
    if (gameVar == "fuel")
        return game::Macro::fuelToStarGems(amount);
    if (gameVar == "dust")
        return game::Macro::dustToStarGems(amount);
    return 0;
}

int32_t LootManager::getCurrency2Value(const engine::RewardTag& reward) {
    // Both the type and the variable name must match, because m_GameVar alone does not show that
    // the reward is a game variable.
    if (reward.m_Type == engine::RewardTag::kRewardTypeGameVar && reward.m_GameVar == "currency2")
        return reward.getValue();
    return 0;
}

const LootManager::RewardPtr& LootManager::rewardTagTemp() {
    return state().s_RewardTagTemp;
}

std::vector<std::vector<engine::vo::RolledLootVO>>& LootManager::queuedLoot() {
    return state().queuedLoot;
}

} // namespace managers
