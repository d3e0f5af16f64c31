// The dynamic battle drop over the bundled content with tuning of the
// test's own: the kind's intervals and the buildings they need, the egg's
// parents, the rune, the crystal's level and stats, the recipe chances.

#if VEX_HAVE_STANDIN

#include "managers/DataTableFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CombatManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/MathUtils.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>

namespace {

using engine::RewardTag;
using managers::LootManager;
using Rows = std::vector<std::vector<double>>;

// A player of level 12 whose usable buildings the test names.
class DropsTestPlayer : public managers::LootServices {
public:
    bool hasPlayer() override { return true; }
    int32_t level() override { return 12; }
    // Looked up on every call, so a test can swap m_Buildings between two draws without installing
    // the player again.
    bool hasUsableBuilding(std::string_view type) override {
        return m_Buildings.count(std::string(type)) > 0;
    }
    std::set<std::string> m_Buildings;
};

// Each test rolls drops with known chances and known random numbers. SetUp overwrites tuning rows
// in the loaded data, starts the managers over them, then installs a test player and a random
// source that reads m_Draws. Tests fill m_Draws just before a call, so its order must match the
// order in which the call draws.
class LootManagerDropsTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        // The chances are laid end to end on 0 to 1: egg up to 0.1, crystal to 0.15, recipe to
        // 0.2, talisman to 0.25, rune to 0.45. A kind whose building is missing takes no room and
        // the later ones move down, so without a forge the rune runs from 0.15 to 0.35.
        setTuning("battleDynamicLootEggChance", {{0.1}});
        setTuning("battleDynamicLootCrystalChance", {{0.05}});
        // Both 0 without a usable cosmic forge.
        setTuning("battleDynamicLootRecipeChance", {{0.05}});
        setTuning("battleDynamicLootTalismanChance", {{0.05}});
        setTuning("battleDynamicLootRuneChance", {{0.2, 0}});
        // The exponent comes first, then the highest and the lowest level.
        setTuning("battleDynamicLootCrystalLevel", {{2, 10, 5}});
        // Both levels of a row are equal, so the level is fixed whatever the draw: 3 in row 0, 7
        // in row 1.
        setTuning("battleDynamicLootCrystalLevelPvp", {{1, 3, 3}, {1, 7, 7}});
        // The chance on the first, the middle and the last planet.
        setTuning("battleDynamicLootRecipeBase", {{10, 20, 40}});
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        // The tuning and the loot manager start only after the edits above, which need the content
        // table loaded: setTuning fails when it finds no row of the name.
        game::Macro::init();
        LootManager::reset();
        LootManager::init();
        m_Player = std::make_shared<DropsTestPlayer>();
        // The service installed before is kept, and TearDown puts it back.
        m_Previous = managers::LootServices::install(m_Player);
        // In strict mode a draw past the script fails the test and yields 0, so a test also fixes
        // the greatest number of draws a call may make.
        engine::MathUtils::setRandomSource([this] {
            if (m_Draws.empty()) {
                if (!m_Strict)
                    return 0.5;
                ADD_FAILURE() << "a draw more than scripted";
                return 0.0;
            }
            const double draw = m_Draws.front();
            m_Draws.pop_front();
            return draw;
        });
    }
    void TearDown() override {
        // The source captures this fixture, so it has to go before the fixture does.
        engine::MathUtils::setRandomSource({});
        managers::LootServices::install(std::move(m_Previous));
        LootManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // Replaces a tuning table of the loaded data before the tuning starts.
    static void setTuning(std::string_view name, const Rows& rows) {
        const rt::Value list = managers::GlobalDataManager::getData(game::Macro::kDataKey);
        std::vector<rt::Value> items;
        // The list may be held as either container. If it is neither, items stays empty and the
        // helper ends in the failure below.
        if (const auto array = list.as<rt::Array>())
            items = array->items();
        else if (const auto vector = list.as<rt::VectorObject>())
            items = vector->items();
        for (const rt::Value& item : items) {
            const auto tag = item.as<game::MacroValVO>();
            if (!tag || tag->name != name)
                continue;
            // The value becomes an array of number vectors, one for each row given.
            auto values = rt::Array::create();
            for (const auto& row : rows)
                values->push(rt::Value(rt::Vector<double>::create(row)));
            // Changes the loaded object itself, so whatever reads the table afterwards sees the
            // new rows. Only the first entry of the name is replaced.
            tag->valArr = rt::Value(values);
            return;
        }
        FAIL() << "no tuning " << name;
    }

    // An id of -1 stands for a spawn that names no monster. Both level bounds are the same, which
    // leaves one possible level.
    static std::shared_ptr<managers::vo::SpawnInfoVO> spawn(int32_t monsterId, int32_t level = 10) {
        auto info = std::make_shared<managers::vo::SpawnInfoVO>();
        info->m_MonsterId = monsterId;
        info->m_MinLevel = level;
        info->m_MaxLevel = level;
        return info;
    }
    static std::shared_ptr<engine::CampaignBattleTag> battleWithRunes(const std::vector<int32_t>& runes) {
        auto battle = std::make_shared<engine::CampaignBattleTag>();
        battle->id = 11;
        battle->m_RuneRewards = rt::Value(rt::Vector<int32_t>::create(runes));
        return battle;
    }

    std::shared_ptr<DropsTestPlayer> m_Player;
    std::shared_ptr<managers::LootServices> m_Previous;
    std::deque<double> m_Draws;
    // Off: draws past the script (the breeding's rolls) are 0.5.
    bool m_Strict = true;
};

TEST_F(LootManagerDropsTest, TheKindFollowsTheIntervalsOfItsChances) {
    struct Case {
        std::set<std::string> buildings;
        double bonus;
        double draw;
        int32_t kind;
    };
    // No cosmic forge: recipe and talisman chances are 0.
    const std::set<std::string> all{"crystallizer"};
    // With a crystallizer the rune's interval is 0.15 to 0.35, so 0.16 hits it and 0.4 misses.
    // Without one it slides down to 0.1 to 0.3: 0.12 becomes a rune and 0.31 nothing. A bonus of
    // 0.1 stretches 0.15 to 0.35 into 0.15 to 0.45, so 0.4 now hits and 0.46 still misses.
    const Case cases[] = {
        {all, 0, 0.05, LootManager::kDynamicDropTypeEgg},
        {all, 0, 0.12, LootManager::kDynamicDropTypeCrystal},
        {all, 0, 0.16, LootManager::kDynamicDropTypeRune},
        {all, 0, 0.4, LootManager::kDynamicDropTypeNone},
        // Without a usable crystallizer the crystal's interval is gone.
        {{}, 0, 0.12, LootManager::kDynamicDropTypeRune},
        {{}, 0, 0.31, LootManager::kDynamicDropTypeNone},
        // A bonus widens only the rune's interval.
        {all, 0.1, 0.05, LootManager::kDynamicDropTypeEgg},
        {all, 0.1, 0.12, LootManager::kDynamicDropTypeCrystal},
        {all, 0.1, 0.4, LootManager::kDynamicDropTypeRune},
        {all, 0.1, 0.46, LootManager::kDynamicDropTypeNone},
    };
    for (const Case& c : cases) {
        m_Player->m_Buildings = c.buildings;
        // One number is scripted for each case, so choosing the kind may draw only once.
        m_Draws = {c.draw};
        EXPECT_EQ(LootManager::getDynamicDropType(nullptr, c.bonus), c.kind)
            << c.draw << " bonus " << c.bonus;
    }
}

TEST_F(LootManagerDropsTest, RecipesAndTalismansNeedAUsableCosmicForge) {
    struct Case {
        std::set<std::string> buildings;
        double draw;
        int32_t kind;
    };
    // With both buildings the recipe lies at 0.15 to 0.2, the talisman at 0.2 to 0.25 and the rune
    // from 0.25 on. Without the forge the rune starts at 0.15, which turns the same draw of 0.17
    // from a recipe into a rune.
    const Case cases[] = {
        {{"crystallizer", "cosmic forge"}, 0.17, LootManager::kDynamicDropTypeRecipe},
        {{"crystallizer", "cosmic forge"}, 0.22, LootManager::kDynamicDropTypeTalisman},
        {{"crystallizer", "cosmic forge"}, 0.26, LootManager::kDynamicDropTypeRune},
        {{"crystallizer"}, 0.17, LootManager::kDynamicDropTypeRune},
        {{}, 0.12, LootManager::kDynamicDropTypeRune},
    };
    for (const Case& c : cases) {
        m_Player->m_Buildings = c.buildings;
        m_Draws = {c.draw};
        EXPECT_EQ(LootManager::getDynamicDropType(nullptr, 0), c.kind) << c.draw;
    }
    // The last case left the player without buildings, so both chances read 0 although the tuning
    // says 0.05.
    EXPECT_EQ(LootManager::getRecipeDropChance(), 0);
    EXPECT_EQ(LootManager::getTalismanDropChance(), 0);
}

TEST_F(LootManagerDropsTest, EggParentsAreTwoDifferentSpawnsAndNoneNamesNoEgg) {
    // Spawns 1 and 3 name no monster: the pair at 2 and 0 breeds, 1 and 3 does not.
    const LootManager::SpawnList four{spawn(21), spawn(-1), spawn(484), spawn(-1)};
    // Breeding makes rolls of its own after the two parent draws, and their number is not part of
    // this test.
    m_Strict = false;
    struct Case {
        double first;
        double step;
        bool egg;
    };
    // The first draw picks a parent, the second how far to step on among the other three, wrapping
    // round. 0.6 of 4 is index 2, and 0.5 of 3 steps two on to index 0: both name monsters. 0.3
    // gives 1 and then 3, neither of which does. 0.1 and 0.99 give 0 and 3, so one parent without
    // a monster is enough to yield no egg.
    for (const Case& c : {Case{0.6, 0.5, true}, Case{0.3, 0.5, false}, Case{0.1, 0.99, false}}) {
        m_Draws = {c.first, c.step};
        const auto reward = LootManager::createBattleEggFromSpawnInfo(four);
        ASSERT_EQ(reward != nullptr, c.egg) << c.first;
        if (!reward)
            continue;
        EXPECT_EQ(reward->m_Type, RewardTag::kRewardTypeEgg);
        const auto contents = std::dynamic_pointer_cast<managers::vo::SpawnInfoVO>(reward->m_SpawnInfoVO);
        ASSERT_TRUE(contents);
        // Which monster hatches is left to the breeding; it only has to be one the manager knows.
        EXPECT_TRUE(managers::MonsterManager::getTagByID(contents->m_MonsterId));
        // The parents are of level 10, so a 0 here shows that their level is not carried over to
        // the egg.
        EXPECT_EQ(contents->m_MinLevel, 0) << "the egg's spawn is otherwise at its defaults";
    }
    // One spawn is both parents: it breeds when it names a monster.
    m_Draws = {0.7, 0.7};
    EXPECT_TRUE(LootManager::createBattleEggFromSpawnInfo({spawn(21)}));
    m_Draws = {0.7, 0.7};
    EXPECT_FALSE(LootManager::createBattleEggFromSpawnInfo({spawn(-1)}));
}

TEST_F(LootManagerDropsTest, TheRuneComesFromTheBattlesListElseFromTheCreature) {
    const auto battle = battleWithRunes({600, 606, 612});
    // 0.5 of three runes is index 1, hence 606. The spawn plays no part while the battle has a
    // list.
    m_Draws = {0.5};
    auto rune = LootManager::createBattleRuneFromSpawnInfo(battle.get(), {spawn(21)});
    ASSERT_TRUE(rune);
    EXPECT_EQ(rune->m_Type, RewardTag::kRewardTypeLoot);
    EXPECT_EQ(rune->getId(), 606);
    EXPECT_EQ(rune->getCount(), 1);
    // Monster 202 is flora (2) and uncommon (2): the flora rune of rarity 2.
    m_Draws = {0.6};
    // Without a battle the draw picks among the spawns: 0.6 of two is index 1, monster 202.
    rune = LootManager::createBattleRuneFromSpawnInfo(nullptr, {spawn(21), spawn(202)});
    ASSERT_TRUE(rune);
    EXPECT_EQ(rune->getId(), 607);
    m_Draws = {0.1};
    // A creature that names no monster has neither element nor rarity to find a rune by, so there
    // is no reward.
    EXPECT_FALSE(LootManager::createBattleRuneFromSpawnInfo(nullptr, {spawn(-1)}));
}

TEST_F(LootManagerDropsTest, TheCrystalsLevelFavoursLowLevelsAndSetsItsStats) {
    const auto tag = managers::MonsterManager::getTagByID(21);
    ASSERT_TRUE(tag);
    // Common runes only: row 0, levels 5 to 10, exponent 2.
    const auto battle = battleWithRunes({606});
    // The exponent pulls the level down: 0.5 squared is 0.25, a quarter of the way from 5 to 10,
    // which gives level 6 and not the middle. 0.99 squared is still about 0.98 and reaches 10. The
    // zeros after it leave the remaining choices at their first entry.
    for (const auto& [draw, level] : std::vector<std::pair<double, int32_t>>{{0, 5}, {0.5, 6}, {0.99, 10}}) {
        m_Draws = {draw, 0.0, 0.0};
        const auto reward = LootManager::createBattleCrystalFromSpawnInfo(battle.get(), {spawn(21)});
        ASSERT_TRUE(reward) << draw;
        // Together with strict mode this pins the count: the crystal takes exactly three draws.
        EXPECT_TRUE(m_Draws.empty());
        EXPECT_EQ(reward->m_Type, RewardTag::kRewardTypeCrystal);
        const auto crystal = std::dynamic_pointer_cast<game::tracked::CrystalDataVO>(reward->m_CrystalData);
        ASSERT_TRUE(crystal);
        // Recomputes the stat from the monster's own tag: its value at the drawn level, made an
        // integer first, then turned into a crystal value. The last argument is 0 for this common
        // case and 1 for the uncommon one below.
        const auto expected = [&](int32_t stat) {
            return engine::Monster::crystalValue(
                rt::num::toInt32(managers::CombatManager::calculateStatAtLevel(tag->getStat(stat), level)),
                level, 0);
        };
        EXPECT_EQ(crystal->getAttack(), expected(0)) << draw;
        EXPECT_EQ(crystal->getDefense(), expected(1)) << draw;
        EXPECT_EQ(crystal->getElementId(), 2) << "the drawn rune's element";
    }
    // Against a player: the "Pvp" rows by the creatures' rarity (uncommon: row 1, level 7).
    const auto uncommon = managers::MonsterManager::getTagByID(202);
    ASSERT_TRUE(uncommon);
    // The first number cannot matter here, as row 1 holds level 7 at both ends.
    m_Draws = {0.3, 0.0, 0.0};
    const auto reward = LootManager::createBattleCrystalFromSpawnInfo(nullptr, {spawn(202)});
    ASSERT_TRUE(reward);
    const auto crystal = std::dynamic_pointer_cast<game::tracked::CrystalDataVO>(reward->m_CrystalData);
    ASSERT_TRUE(crystal);
    EXPECT_EQ(
        crystal->getAttack(),
        engine::Monster::crystalValue(
            rt::num::toInt32(managers::CombatManager::calculateStatAtLevel(uncommon->getStat(0), 7)), 7, 1));
    EXPECT_EQ(crystal->getElementId(), 2);
}

TEST_F(LootManagerDropsTest, RecipeChancesMoveFromTheFirstPlanetToTheMiddleToTheLast) {
    // Five planets have their middle at order 2. Order 1 is halfway from 10 to 20, so 15, and
    // order 3 is halfway from 20 to 40, so 30.
    const double five[] = {10, 15, 20, 30, 40};
    for (int32_t order = 0; order < 5; ++order)
        EXPECT_DOUBLE_EQ(LootManager::getRecipeRarityChance(0, order, 5), five[order]) << order;
    // One planet: the middle planet's column, not 0 / 0.
    EXPECT_DOUBLE_EQ(LootManager::getRecipeRarityChance(0, 0, 1), 20);
    // With two planets the second is the last one and gets the last column.
    EXPECT_DOUBLE_EQ(LootManager::getRecipeRarityChance(0, 1, 2), 40);
}

TEST_F(LootManagerDropsTest, APlayerBattleNeverDropsARecipeOrTalisman) {
    // A battle against a player has no battle tag, which is passed as null.
    EXPECT_FALSE(LootManager::createBattleRecipeFromBattleTag(nullptr));
    EXPECT_FALSE(LootManager::createBattleTalismanFromBattleTag(nullptr));
    // The kind drawn is a recipe, the drop none.
    m_Player->m_Buildings = {"cosmic forge"};
    // With a forge but no crystallizer the recipe follows the egg directly, at 0.1 to 0.15.
    m_Draws = {0.12};
    // Starts at a value that is none of the expected kinds, so the checks show that the call wrote
    // it.
    int32_t kind = -1;
    // The null spawn in the list is passed over and the drop goes on with the other one.
    EXPECT_FALSE(LootManager::createDynamicBattleRewardTag(nullptr, {nullptr, spawn(21)}, 0, &kind));
    EXPECT_EQ(kind, LootManager::kDynamicDropTypeRecipe);
    // The kind was the only draw; nothing more is rolled for a recipe that cannot be made.
    EXPECT_TRUE(m_Draws.empty());
    // No usable spawn: no draw at all.
    EXPECT_FALSE(LootManager::createDynamicBattleRewardTag(nullptr, {nullptr}, 0, &kind));
    EXPECT_EQ(kind, LootManager::kDynamicDropTypeNone);
}

} // namespace

#endif
