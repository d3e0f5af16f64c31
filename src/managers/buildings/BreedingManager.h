#pragma once

#include "utils/RollTable.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class MonsterTag;
class Pet;
class Tile;
} // namespace engine
namespace pugi {
class xml_node;
}
namespace managers::vo {
class BreedRuleVO;
class EggDataVO;
class MonsterRarityTagVO;
class SpawnInfoVO;
} // namespace managers::vo

namespace managers {

// The rules of breeding: the child's rarity and element tables, the monster
// drawn from them, breeding times, filling an egg and hatching it. Rarity
// and element draws use the unseeded source (MathUtils::random), the
// monster pick the default seeded generator; results do not repeat.
class BreedingManager {
public:
    static constexpr std::string_view kStepName = "BreedingManager";
    static constexpr std::string_view kDataKey = "BreedingManager.allBreedRules";
    static constexpr int32_t DEFAULT_RARITY = -1;
    static constexpr std::string_view DEFAULT_RARITY_STRING = "legendary";
    // The highest creature level.
    static constexpr int32_t kMaxCreatureLevel = 25;

    using SpawnPtr = std::shared_ptr<vo::SpawnInfoVO>;
    using TagPtr = std::shared_ptr<engine::MonsterTag>;
    using RarityPtr = std::shared_ptr<vo::MonsterRarityTagVO>;
    // Rarity ids and their weights, in the rarity catalogue's id order.
    using Weights = std::vector<std::pair<int32_t, double>>;

    static void registerClassAliases();
    // The start-up row "BreedingManager".
    static void registerStep();
    static void init();
    static bool inited();
    static void reset();
    // The rules as the XML form gives them (rules with id 0 and outcomes
    // without a monster are dropped); also stored under kDataKey.
    static void parseXML(const pugi::xml_node& xml);
    static const std::vector<std::shared_ptr<vo::BreedRuleVO>>& allBreedRules();

    static RarityPtr getHighestBreedRarityAtPlayerLevel(int32_t playerLevel);
    static int32_t getLowestPlayerLevelToBreedRarity(const RarityPtr& rarity);

    // The child's rarity weights after the parents' shares and the caps of
    // the player level (the log lines of capping included).
    static Weights getChildRarityWeights(const TagPtr& parentOne, const TagPtr& parentTwo, int32_t levelOne,
                                         int32_t levelTwo, int32_t playerLevel);
    static utils::RollTable getChildRarityRollTableByTag(const TagPtr& parentOne, const TagPtr& parentTwo,
                                                         int32_t levelOne, int32_t levelTwo, int32_t playerLevel);
    static utils::RollTable getChildRarityRollTableBySpawnInfo(const SpawnPtr& parentOne, const SpawnPtr& parentTwo,
                                                               int32_t playerLevel);
    static utils::RollTable getChildElementRollTable(const TagPtr& parentOne, const TagPtr& parentTwo);
    // The monster definitions neither table can produce.
    static std::vector<TagPtr> getMonstersInRollTables(const utils::RollTable& rarityTable,
                                                       const utils::RollTable& elementTable);
    static double getBreedingTimeSeconds(const TagPtr& parentOne, const TagPtr& parentTwo,
                                         const std::shared_ptr<engine::Tile>& tile);
    // Rolls the child and writes its monster and egg item into egg; throws
    // rt::Error (and leaves egg as it was) when no breedable monster fits.
    static vo::EggDataVO& makeEgg(vo::EggDataVO& egg, const SpawnPtr& parentOne, const SpawnPtr& parentTwo,
                                  const std::vector<int32_t>* variants = nullptr);
    static TagPtr getMonsterFromParents(const SpawnPtr& parentOne, const SpawnPtr& parentTwo, int32_t playerLevel,
                                        const std::vector<int32_t>* variants = nullptr);
    // A new level-1 pet of the egg's monster, with the rare-skin draw; null
    // when the monster is unknown or there is no player.
    static std::shared_ptr<engine::Pet> hatchEgg(const vo::EggDataVO& egg);

private:
    static RarityPtr steppedRarity(RarityPtr rarity, int32_t level, std::shared_ptr<rt::Object>& weights);
};

} // namespace managers
