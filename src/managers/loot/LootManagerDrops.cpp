// The dynamic battle drop: one extra random reward drawn before a campaign
// battle or a battle against another player.

#include "managers/loot/LootManager.h"

#include "engine/creatures/CombatManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/MathUtils.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/loot/LootServices.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "utils/RollTable.h"

#include <algorithm>
#include <cmath>

namespace managers {

namespace {

// Picks at most one extra reward for a battle: a kind is drawn first, then the builder for that
// kind makes its own draws and returns a new reward, or null. Chances and level ranges come from
// tuning tables read through game::Macro, often at a row found from the average rarity of the
// battle's runes or monsters. The builders lean on each other: a crystal takes its element from a
// rune build, and a talisman starts from a recipe build. Nothing here gives the reward to the
// player; the caller receives it. Since all of them share one random source, changing the order of
// the draws changes the outcome of a given random sequence.
constexpr std::string_view kLootDropsLog = "LootManager";
constexpr std::string_view kLootDropsCrystallizer = "crystallizer";
constexpr std::string_view kLootDropsCosmicForge = "cosmic forge";

// The order of a rarity id; an id the rarities do not know counts as the
// least rare (it comes from data), with one log line.
int32_t lootDropsRarityOrder(int32_t rarityId) {
    try {
        // A negative order is raised to 0 too, so averages and table rows built from it never go
        // below zero.
        return std::max(MonsterRarityManager::getRarityOrder(rt::Value(rarityId)), 0);
    } catch (const rt::Error&) {
        rt::Log::error(kLootDropsLog, "dynamic drop: unknown rarity " + std::to_string(rarityId));
        return 0;
    }
}

// A uniform position below count (count > 0).
size_t lootDropsPick(size_t count) {
    // With 4 entries a draw of 0.6 gives 2.4 and so position 2. The clamp below keeps the position
    // valid even if the product reaches count; count - 1 would wrap around for a count of 0, so
    // callers check for empty lists first.
    const auto index = static_cast<size_t>(engine::MathUtils::random() * static_cast<double>(count));
    return std::min(index, count - 1);
}

// The creature a spawn names or draws; a spawn the catalogue cannot fill
// (it comes from data) gives none, logged, and so no drop.
std::shared_ptr<engine::MonsterTag> lootDropsMonsterAt(const LootManager::SpawnList& spawns, size_t index) {
    try {
        // The position goes along with the spawn, so the index must be the one within the list
        // passed in. The result may differ between calls for a spawn that draws its creature.
        return MonsterManager::getMonsterTagFromSpawnInfo(*spawns[index], CreaturePlayer::current(),
                                                          static_cast<int32_t>(index));
    } catch (const rt::Error& failure) {
        rt::Log::error(kLootDropsLog, std::string("dynamic drop: ") + failure.what());
        return nullptr;
    }
}

// A row of a tuning table read as a whole number (rows past the table are 0).
int32_t lootDropsRow(double average) {
    // Rounding up means any fraction above a whole order already uses the next row: an average of
    // 1.33 reads row 2, exactly 1 reads row 1. Infinite, NaN and non-positive averages read row 0.
    const double row = std::ceil(average);
    return std::isfinite(row) && row > 0 ? rt::num::toInt32(row) : 0;
}

// Makes a fresh reward with only its type set; the builder fills in the fields that type needs. It
// is not the manager's reused reward, so later grants leave it alone.
LootManager::RewardPtr lootDropsReward(int32_t type) {
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = type;
    return reward;
}

} // namespace

LootManager::SpawnList LootManager::getBattleSpawns(const engine::CampaignBattleTag& battle) {
    SpawnList spawns;
    for (const auto& spawn :
         engine::TagListFields::records<vo::SpawnInfoVO>(battle.m_SpawnInfo, "m_SpawnInfo", kLootDropsLog)) {
        if (spawn)
            spawns.push_back(spawn);
    }
    return spawns;
}

std::string_view LootManager::dynamicDropTypeName(int32_t kind) {
    switch (kind) {
    case kDynamicDropTypeRune:
        return "rune";
    case kDynamicDropTypeEgg:
        return "egg";
    case kDynamicDropTypeCrystal:
        return "crystal";
    case kDynamicDropTypeRecipe:
        return "recipe";
    case kDynamicDropTypeTalisman:
        return "talisman";
    default:
        return "none";
    }
}

LootManager::RewardPtr LootManager::createDynamicBattleRewardTag(const engine::CampaignBattleTag* battle,
                                                                 const SpawnList& spawns, double bonus,
                                                                 int32_t* drawnKind) {
    // Null spawns are dropped before anything is drawn, so they neither take up a position in the
    // builders' uniform picks nor count as a parent for the egg.
    SpawnList list;
    for (const auto& spawn : spawns) {
        if (spawn)
            list.push_back(spawn);
    }
    // Set before the early return, so the caller's variable is defined even when the list is empty
    // and nothing is drawn.
    if (drawnKind)
        *drawnKind = kDynamicDropTypeNone;
    if (list.empty())
        return nullptr;
    // The kind is fixed here and not drawn again. If its builder then finds nothing suitable the
    // result is null while drawnKind still names the kind, so callers must test the pointer and
    // not the kind.
    const int32_t kind = getDynamicDropType(battle, bonus);
    if (drawnKind)
        *drawnKind = kind;
    switch (kind) {
    case kDynamicDropTypeRune:
        return createBattleRuneFromSpawnInfo(battle, list);
    case kDynamicDropTypeEgg:
        return createBattleEggFromSpawnInfo(list);
    case kDynamicDropTypeCrystal:
        return createBattleCrystalFromSpawnInfo(battle, list);
    case kDynamicDropTypeRecipe:
        return createBattleRecipeFromBattleTag(battle);
    case kDynamicDropTypeTalisman:
        return createBattleTalismanFromBattleTag(battle);
    default:
        return nullptr;
    }
}

LootManager::RewardPtr LootManager::createDynamicBattleRewardTagFromMonsters(
    const engine::CampaignBattleTag* battle, const MonsterList& monsters, double bonus, int32_t* drawnKind) {
    // Each creature is turned into a spawn record, so both entry points share the same draw and
    // builders.
    SpawnList spawns;
    for (const auto& monster : monsters) {
        if (monster)
            spawns.push_back(monster->createSpawnInfo());
    }
    return createDynamicBattleRewardTag(battle, spawns, bonus, drawnKind);
}

// ---- the kind ----

int32_t LootManager::getDynamicDropType(const engine::CampaignBattleTag* battle, double bonus) {
    // All five chances are worked out before the single draw. A building the player lacks gives 0
    // for its kind, which widens the "none" share and leaves the other kinds' chances as they are.
    const double egg = getEggDropChance();
    const double crystal = getCrystalDropChance(battle);
    const double rune = getRuneDropType(battle, bonus);
    const double recipe = getRecipeDropChance();
    const double talisman = getTalismanDropChance();
    // One draw is walked through consecutive ranges. With egg 0.1 and crystal 0.2, a draw of 0.25
    // fails the egg test, becomes 0.15 and lands on crystal. Each subtraction happens only after
    // the draw proved not smaller, so the remainder is never negative.
    double draw = engine::MathUtils::random();
    if (draw < egg)
        return kDynamicDropTypeEgg;
    draw -= egg;
    if (draw < crystal)
        return kDynamicDropTypeCrystal;
    draw -= crystal;
    if (draw < recipe)
        return kDynamicDropTypeRecipe;
    draw -= recipe;
    if (draw < talisman)
        return kDynamicDropTypeTalisman;
    draw -= talisman;
    // Rune is tested last, so if the chances add up to more than 1 it is the first to lose its
    // share. A rune chance of zero or less can never match.
    if (draw < rune)
        return kDynamicDropTypeRune;
    return kDynamicDropTypeNone;
}

double LootManager::getEggDropChance() {
    return game::Macro::getVal(game::Macro::kBattleDynamicLootEggChance, 0, 0);
}

double LootManager::getCrystalDropChance(const engine::CampaignBattleTag* battle) {
    // Without a usable building of this kind the table is not read at all and the chance is 0.
    if (!LootServices::get().hasUsableBuilding(kLootDropsCrystallizer))
        return 0;
    // The row follows the average rarity order of the battle's rune rewards, rounded up; a null
    // battle averages 0 and so reads row 0.
    return game::Macro::getVal(game::Macro::kBattleDynamicLootCrystalChance,
                               lootDropsRow(getAverageRuneRarityOrder(battle)), 0);
}

double LootManager::getRecipeDropChance() {
    if (!LootServices::get().hasUsableBuilding(kLootDropsCosmicForge))
        return 0;
    return game::Macro::getVal(game::Macro::kBattleDynamicLootRecipeChance, 0, 0);
}

double LootManager::getTalismanDropChance() {
    if (!LootServices::get().hasUsableBuilding(kLootDropsCosmicForge))
        return 0;
    return game::Macro::getVal(game::Macro::kBattleDynamicLootTalismanChance, 0, 0);
}

// Returns a chance, not a kind. It falls as the battle's runes get rarer and is not clamped: base
// 0.5, slope 0.1, average order 2 and bonus 0.05 give 0.5 - 0.2 + 0.05 = 0.35.
double LootManager::getRuneDropType(const engine::CampaignBattleTag* battle, double bonus) {
    const double base = game::Macro::getVal(game::Macro::kBattleDynamicLootRuneChance, 0, 0);
    const double slope = game::Macro::getVal(game::Macro::kBattleDynamicLootRuneChance, 0, 1);
    return base - slope * getAverageRuneRarityOrder(battle) + bonus;
}

double LootManager::getAverageRuneRarityOrder(const engine::CampaignBattleTag* battle) {
    if (!battle)
        return 0;
    const std::vector<double> ids = engine::TagListFields::numbers(battle->m_RuneRewards);
    if (ids.empty())
        return 0;
    double sum = 0;
    for (double id : ids) {
        // An id without a loot tag adds nothing to the sum but still counts in the divisor below:
        // orders 1 and 3 plus one unknown id average 4 / 3, about 1.33.
        if (const auto tag = getTagById(rt::num::toInt32(id)))
            sum += lootDropsRarityOrder(tag->m_ItemRarityId);
    }
    // Orders are whole and not negative, so a sum below 1 means that every order was 0.
    if (sum < 1)
        return 0;
    return sum / static_cast<double>(ids.size());
}

double LootManager::getAverageMonsterRarityOrder(const SpawnList& spawns) {
    double sum = 0;
    int32_t named = 0;
    for (size_t i = 0; i < spawns.size(); ++i) {
        if (!spawns[i])
            continue;
        // Unlike the rune average, a spawn that yields no creature is left out of the divisor as
        // well, so orders 2 and 4 plus one failed spawn average 3.
        if (const auto monster = lootDropsMonsterAt(spawns, i)) {
            sum += lootDropsRarityOrder(monster->rarityId);
            ++named;
        }
    }
    return named > 0 ? sum / named : 0;
}

// ---- the builders ----

LootManager::RewardPtr LootManager::createBattleEggFromSpawnInfo(const SpawnList& spawns) {
    if (spawns.empty())
        return nullptr;
    const size_t count = spawns.size();
    const size_t first = lootDropsPick(count);
    // For a draw below 1 the step lies between 1 and count - 1, so with two or more spawns the
    // second parent is a different entry. With 4 spawns, first 3 and step 2 give (3 + 2) % 4 = 1.
    // A single spawn is paired with itself, as (0 + 1) % 1 is 0.
    const size_t step = static_cast<size_t>(engine::MathUtils::random() * static_cast<double>(count - 1)) + 1;
    const auto& one = spawns[first];
    const auto& two = spawns[(first + step) % count];
    // Both parents need a monster id of their own; a -1 on either side ends the drop without
    // another pick.
    if (!one || !two || one->m_MonsterId == -1 || two->m_MonsterId == -1)
        return nullptr;
    // The levels are halved on clones, because the originals belong to the caller and may still be
    // used for the battle.
    auto parentOne = one->clone();
    auto parentTwo = two->clone();
    for (const auto& parent : {parentOne, parentTwo}) {
        // Whole-number halving with a floor of 1: level 7 becomes 3, and level 1 becomes 1 instead
        // of 0.
        parent->m_MinLevel = std::max(parent->m_MinLevel / 2, 1);
        parent->m_MaxLevel = std::max(parent->m_MaxLevel / 2, 1);
    }
    // The breeding level trails the player's by five and stays at least 1: level 12 breeds at 7,
    // level 3 at 1.
    const int32_t breedingLevel = std::max(LootServices::get().level() - 5, 1);
    std::shared_ptr<engine::MonsterTag> child;
    try {
        child = BreedingManager::getMonsterFromParents(parentOne, parentTwo, breedingLevel, nullptr);
    } catch (const rt::Error& failure) {
        // Parents no breedable monster fits: no egg.
        rt::Log::error(kLootDropsLog, std::string("dynamic drop: ") + failure.what());
    }
    if (!child)
        return nullptr;
    auto reward = lootDropsReward(engine::RewardTag::kRewardTypeEgg);
    auto spawn = std::make_shared<vo::SpawnInfoVO>();
    // The egg carries the child's id in a new spawn record, so the creature is already decided
    // when the reward is handed out.
    spawn->m_MonsterId = child->id;
    reward->m_SpawnInfoVO = spawn;
    return reward;
}

LootManager::RewardPtr LootManager::createBattleRuneFromSpawnInfo(const engine::CampaignBattleTag* battle,
                                                                  const SpawnList& spawns) {
    LootTagPtr tag;
    const std::vector<double> runes =
        battle ? engine::TagListFields::numbers(battle->m_RuneRewards) : std::vector<double>();
    if (!runes.empty()) {
        // The pick is uniform over list entries, so a rune id listed twice is twice as likely.
        tag = getTagById(rt::num::toInt32(runes[lootDropsPick(runes.size())]));
    } else {
        // Reached for a null battle and for a battle that lists no runes: the rune then follows
        // the element and rarity of a randomly picked enemy.
        if (spawns.empty())
            return nullptr;
        const size_t index = lootDropsPick(spawns.size());
        const auto monster = spawns[index] ? lootDropsMonsterAt(spawns, index) : nullptr;
        if (!monster)
            return nullptr;
        int32_t rarity = monster->rarityId;
        tag = getEvoRuneByElementAndRarity(monster->elementId, rarity);
        while (!tag) {
            const int32_t lessRare = MonsterRarityManager::getLessRareId(rarity);
            // Getting the same id back means there is no lower rarity left; without this test the
            // loop would never end for an element that has no rune.
            if (lessRare == rarity)
                break;
            rarity = lessRare;
            tag = getEvoRuneByElementAndRarity(monster->elementId, rarity);
        }
    }
    if (!tag)
        return nullptr;
    auto reward = lootDropsReward(engine::RewardTag::kRewardTypeLoot);
    reward->setId(tag->id);
    reward->setCount(1);
    return reward;
}

LootManager::RewardPtr LootManager::createBattleCrystalFromSpawnInfo(const engine::CampaignBattleTag* battle,
                                                                     const SpawnList& spawns) {
    if (spawns.empty())
        return nullptr;
    // A null battle has no rune list to average, so the enemies' own rarities choose the row, and
    // a separate level table is read.
    const double average = battle ? getAverageRuneRarityOrder(battle) : getAverageMonsterRarityOrder(spawns);
    const std::string_view key =
        battle ? game::Macro::kBattleDynamicLootCrystalLevel : game::Macro::kBattleDynamicLootCrystalLevelPvp;
    const int32_t row = lootDropsRow(average);
    // The columns of the row are exponent, highest level and lowest level, in that order.
    const double exponent = game::Macro::getVal(key, row, 0);
    const int32_t high = rt::num::toInt32(game::Macro::getVal(key, row, 1));
    const int32_t low = rt::num::toInt32(game::Macro::getVal(key, row, 2));
    const double spread = static_cast<double>(high) - low + 1;
    // The exponent bends the uniform draw: above 1 it favours low levels, below 1 high ones. With
    // low 10, high 20 and a draw of 0.5, the spread is 11; exponent 1 gives 10 + floor(5.5) = 15,
    // exponent 2 gives 10 + floor(2.75) = 12.
    const int32_t level =
        rt::num::toInt32(low + std::floor(spread * std::pow(engine::MathUtils::random(), exponent)));

    const size_t index = lootDropsPick(spawns.size());
    const auto monster = spawns[index] ? lootDropsMonsterAt(spawns, index) : nullptr;
    if (!monster)
        return nullptr;
    const int32_t order = lootDropsRarityOrder(monster->rarityId);
    // Scales one of the creature's stats to the drawn level, cuts it to a whole number and
    // converts it to a crystal value using that level and the rarity order.
    const auto stat = [&](int32_t which) {
        return engine::Monster::crystalValue(
            rt::num::toInt32(CombatManager::calculateStatAtLevel(monster->getStat(which), level)), level,
            order);
    };
    const int32_t attack = stat(0);
    const int32_t defense = stat(1);

    // Only the rune's element is used; the rune itself is not given. This is a separate pick, so
    // the element can come from another enemy or from the battle's rune list rather than from the
    // creature whose stats were taken. No rune means no crystal.
    const auto rune = createBattleRuneFromSpawnInfo(battle, spawns);
    const auto runeTag = rune ? getTagById(rune->getId()) : nullptr;
    if (!runeTag)
        return nullptr;
    auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
    crystal->setElementId(runeTag->m_ItemElementId);
    crystal->setAttack(attack);
    crystal->setDefense(defense);
    auto reward = lootDropsReward(engine::RewardTag::kRewardTypeCrystal);
    reward->m_CrystalData = crystal;
    return reward;
}

double LootManager::getRecipeRarityChance(int32_t rarityPosition, int32_t planetOrder, int32_t planetCount) {
    // The row is the rarity's position, and columns 0, 1 and 2 hold its chance on the first,
    // middle and last planet.
    const auto base = [rarityPosition](int32_t column) {
        return game::Macro::getVal(game::Macro::kBattleDynamicLootRecipeBase, rarityPosition, column);
    };
    const double p = planetOrder;
    // Planet orders count from 0, so 5 planets have their middle at 2 and 4 planets at 1. For such
    // orders p < mid can only hold when mid is at least 1, which keeps the division below valid.
    // With columns 60, 30 and 10 and 5 planets, planet 1 gets 60 + 0.5 * (30 - 60) = 45 and planet
    // 3 gets 30 + 0.5 * (10 - 30) = 20.
    const double mid = std::trunc((static_cast<double>(planetCount) - 1) * 0.5);
    if (p < mid)
        return base(0) + (p / mid) * (base(1) - base(0));
    const double span = static_cast<double>(planetCount) - 1 - mid;
    // A campaign of one planet has no second half to move along.
    if (span <= 0)
        return base(1);
    // A planet past the last (data out of step) gives no negative weight.
    return std::max(0.0, base(1) + ((p - mid) / span) * (base(2) - base(1)));
}

LootManager::RewardPtr LootManager::createBattleRecipeFromBattleTag(const engine::CampaignBattleTag* battle) {
    if (!battle)
        return nullptr;
    const auto planet = CampaignManager::getPlanetFromBattle(battle->id);
    if (!planet)
        return nullptr;
    const auto planetCount = static_cast<int32_t>(CampaignManager::planetTags().size());
    const std::vector<int32_t> rarities = MonsterRarityManager::getAllIdsInOrder();
    if (rarities.empty())
        return nullptr;
    utils::RollTable table;
    for (size_t k = 0; k < rarities.size(); ++k) {
        const auto position = static_cast<int32_t>(k);
        // The table holds positions in the rarity order rather than rarity ids, so the roll has to
        // be mapped back through rarities.
        table.addElem(position, 0, getRecipeRarityChance(position, planet->m_PlanetOrder, planetCount));
    }
    const int32_t picked = table.roll();
    // The range test covers a roll that picked nothing as well as any position outside the list,
    // before it is used as an index.
    if (picked < 0 || static_cast<size_t>(picked) >= rarities.size())
        return nullptr;
    const auto recipe = TalismanManager::getNewRandomRecipeTagByRarity(rarities[static_cast<size_t>(picked)]);
    if (!recipe)
        return nullptr;
    auto reward = lootDropsReward(engine::RewardTag::kRewardTypeRecipe);
    reward->setId(recipe->id);
    return reward;
}

LootManager::RewardPtr
LootManager::createBattleTalismanFromBattleTag(const engine::CampaignBattleTag* battle) {
    // The recipe reward is only a step on the way: its id decides the talisman. Talismans
    // therefore share the recipe's rarity odds and every case in which no recipe is found.
    const auto recipe = createBattleRecipeFromBattleTag(battle);
    if (!recipe)
        return nullptr;
    auto reward = lootDropsReward(engine::RewardTag::kRewardTypeTalisman);
    reward->m_TalismanData = TalismanManager::createTalismanDataFromRecipe(recipe->getId(), false);
    return reward;
}

} // namespace managers
