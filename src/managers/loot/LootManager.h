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
class CampaignBattleTag;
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
namespace managers::vo {
class SpawnInfoVO;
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

    // ---- the dynamic battle drop (LootManagerDrops.cpp) ----
    // One extra random reward for a battle: an egg bred from two enemies, a
    // crystal, a talisman recipe, a talisman, an evolution rune, or nothing
    // (null). A null battle is a battle against a player (no recipe, no
    // talisman, the crystal levels of "...Pvp"). Draws: the kind first, then
    // the builder's own, all from engine::MathUtils::random.
    static constexpr int32_t kDynamicDropTypeNone = 0;
    static constexpr int32_t kDynamicDropTypeRune = 1;
    static constexpr int32_t kDynamicDropTypeEgg = 2;
    static constexpr int32_t kDynamicDropTypeCrystal = 3;
    static constexpr int32_t kDynamicDropTypeRecipe = 4;
    static constexpr int32_t kDynamicDropTypeTalisman = 5;
    using SpawnPtr = std::shared_ptr<vo::SpawnInfoVO>;
    using SpawnList = std::vector<SpawnPtr>;
    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;
    // The kind drawn goes to drawnKind when given (before its builder runs).
    static RewardPtr createDynamicBattleRewardTag(const engine::CampaignBattleTag* battle,
                                                  const SpawnList& spawns, double bonus,
                                                  int32_t* drawnKind = nullptr);
    // The same from creatures on the field (null entries skipped).
    static RewardPtr createDynamicBattleRewardTagFromMonsters(const engine::CampaignBattleTag* battle,
                                                              const MonsterList& monsters, double bonus,
                                                              int32_t* drawnKind = nullptr);
    static RewardPtr createBattleRecipeFromBattleTag(const engine::CampaignBattleTag* battle);
    static RewardPtr createBattleTalismanFromBattleTag(const engine::CampaignBattleTag* battle);
    // The battle's enemy spawn list (m_SpawnInfo), null entries left out.
    static SpawnList getBattleSpawns(const engine::CampaignBattleTag& battle);
    // "egg", "crystal", ...; "none" for 0.
    static std::string_view dynamicDropTypeName(int32_t kind);

    // The drop's steps, public for the tests and the tools.
    static int32_t getDynamicDropType(const engine::CampaignBattleTag* battle, double bonus);
    static double getEggDropChance();
    static double getCrystalDropChance(const engine::CampaignBattleTag* battle);
    static double getRecipeDropChance();
    static double getTalismanDropChance();
    static double getRuneDropType(const engine::CampaignBattleTag* battle, double bonus);
    static double getAverageRuneRarityOrder(const engine::CampaignBattleTag* battle);
    static double getAverageMonsterRarityOrder(const SpawnList& spawns);
    // The chance in percent of the recipe rarity at a position on the
    // planet of that order in a campaign of planetCount planets: from the
    // first planet to the middle one, then to the last; one planet (or two)
    // takes the middle planet's column instead of dividing by zero.
    static double getRecipeRarityChance(int32_t rarityPosition, int32_t planetOrder, int32_t planetCount);
    static RewardPtr createBattleEggFromSpawnInfo(const SpawnList& spawns);
    static RewardPtr createBattleRuneFromSpawnInfo(const engine::CampaignBattleTag* battle,
                                                   const SpawnList& spawns);
    static RewardPtr createBattleCrystalFromSpawnInfo(const engine::CampaignBattleTag* battle,
                                                      const SpawnList& spawns);
};

} // namespace managers
