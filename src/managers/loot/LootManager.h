#pragma once

#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class LootCollectionTag;
class LootTag;
class Monster;
class Pet;
class RewardTag;
namespace vo {
class LootTableVO;
struct RolledLootVO;
} // namespace vo
} // namespace engine
namespace game::tracked {
class CrystalDataVO;
}
namespace game::vo {
struct UnclaimedRewardVO;
}

namespace managers {

class CreaturePlayer;

// The game's loot: every loot item, collection and table restored from the
// data file, the lookups over them, the table roll, and the one road every
// reward takes: a reward is offered to the handlers registered for its kind
// (the current player's three), and one that none claims waits in the
// unclaimed queue. Static; reset() empties it (tests).
//
// Every draw comes from engine::MathUtils::random. The reward a roll or a
// grant works on and the record a handler is offered are the manager's own
// and reused by the next grant: a handler that keeps anything keeps a copy.
class LootManager {
public:
    using LootTagPtr = std::shared_ptr<engine::LootTag>;
    using TablePtr = std::shared_ptr<engine::vo::LootTableVO>;
    using CollectionPtr = std::shared_ptr<engine::LootCollectionTag>;
    using RewardPtr = std::shared_ptr<engine::RewardTag>;
    using RewardVector = std::vector<RewardPtr>;
    using Handler = std::function<bool(const game::vo::UnclaimedRewardVO&)>;

    static constexpr int32_t kWildCardCrystalLootId = 65;
    static constexpr int32_t kLootIdLunarSingle = 504;
    static constexpr int32_t kLootIdLunarMultiple = 365;

    LootManager() = delete;

    // ---- life cycle (LootManager.cpp) ----
    // Its rows of the alias table.
    static void registerClassAliases();
    // Loads and localises the catalogue, empties the unclaimed machinery and
    // makes the reused reward.
    static void init();
    static bool inited();
    static void loadLocal();
    static void loadFinalize();
    static void localizeTags();
    static void onGameLoadComplete();
    static bool onGameLoadCompleteCalled();
    // Everything back to before init (tests).
    static void reset();

    // ---- lookups (LootManager.cpp): null, -1 or empty when nothing matches ----
    static LootTagPtr getTagById(int32_t id);
    static LootTagPtr getTagByName(std::string_view name);
    // By id when the key is numeric (numeric text too), else by name.
    static LootTagPtr getLootTag(const rt::Value& key);
    // The catalogue's own table, by the same rule.
    static TablePtr getLootTable(const rt::Value& key);
    static TablePtr getTableById(int32_t id);
    static TablePtr getTableByName(std::string_view name);
    static std::vector<std::string> getAllLootNames();
    static std::vector<std::string> getAllTableNames();
    // Every inventory item of that kind; every inventory item for "".
    static std::vector<LootTagPtr> getAllInventoryItems(std::string_view invenType);
    static std::vector<LootTagPtr> getAllEvoRunesItems();
    // Falls back to ever less rare rarities of the element.
    static LootTagPtr getEvoRuneByElementAndRarity(int32_t element, int32_t rarity);
    static LootTagPtr getRecipeLootByRarity(int32_t rarity);
    static LootTagPtr getTalismanLootByRarity(int32_t rarity);
    static LootTagPtr getWildCardCrystalTag();
    static LootTagPtr getCrystalForCrystalData(const game::tracked::CrystalDataVO& crystal);
    // -1 matches any rarity or element. The search starts at a drawn position
    // and leaves out the monster of the player's only pet.
    static int32_t getEggIdByRarityAndElement(int32_t rarity, int32_t element);
    static int32_t getEggIdByMonsterId(int32_t monsterId);
    // Logs an error when the egg is missing or not the breeding one.
    static LootTagPtr getBreedEggByMonsterId(int32_t monsterId);
    // 0 when no monster fits.
    static int32_t rollEggMonsterID(const engine::LootTag& egg);
    static CollectionPtr getCollectionTagByID(int32_t id);
    static CollectionPtr getCollectionTagByLootID(int32_t lootId);
    static CollectionPtr getCollectionByEnvironment(std::string_view environment);
    static LootTagPtr rollLootTagFromCollection(int32_t collectionId);
    static std::shared_ptr<engine::Monster> getMonsterFromEnvironment(std::string_view environment);
    static std::string getCollectionRewardToolTip(int32_t collectionId);

    // ---- the table roll (LootManagerRoll.cpp) ----
    // Fills reward with the table's result; false (reward untouched) when
    // nothing was picked. Options: "tableMultiplier", and for the roll table
    // "countMultiplier" and "rarityMultiplier".
    static bool rollRandomRewardFromTable(engine::RewardTag& reward, const engine::vo::LootTableVO& table,
                                          const rt::Value& options = rt::Value::null());

    // ---- rewards (LootManagerRewards.cpp) ----
    static void giveLoot(const engine::LootTag& tag, int32_t count, std::string_view source,
                         const rt::ObjectPtr& sourceInfo = nullptr);
    static void giveReward(const RewardPtr& reward, std::string_view source,
                           const rt::ObjectPtr& sourceInfo = nullptr);
    static void giveRewards(const RewardVector& rewards, std::string_view source,
                            const rt::ObjectPtr& sourceInfo = nullptr);
    static void expandRewards(RewardVector& rewards, const CreaturePlayer* player);
    // Option "source" (none); the position is not used.
    static void spawnLootRewards(const RewardVector& rewards, const rt::Value& options);
    // Ids from 1, never reused.
    static int32_t registerUnclaimedRewardHandler(uint32_t mask, Handler handler);
    static void unregisterUnclaimedRewardHandler(int32_t id);
    static void evaluateUnclaimedRewards();
    static const std::vector<std::shared_ptr<game::vo::UnclaimedRewardVO>>& unclaimedRewards();
    static std::shared_ptr<engine::Pet> hatchEgg(const engine::LootTag& egg);
    static int32_t getFillAmount(std::string_view gameVar, double fraction);
    static int32_t gameVarToStarGems(std::string_view gameVar, int32_t amount);
    static int32_t getCurrency2Value(const engine::RewardTag& reward);
    // The reused reward of rolls and grants (null before init).
    static const RewardPtr& rewardTagTemp();
    // Kept for the rolled results' callers; nothing fills it yet.
    static std::vector<std::vector<engine::vo::RolledLootVO>>& queuedLoot();
};

} // namespace managers
