// The campaign battles that the second and third tutorials run on: for every
// starter, battle 2 brings an enemy the starter is strong against (the
// tutorial's arrow points at it), and battle 4 at least two enemy targets
// (its script switches between two).

#include "managers/DataTableFixture.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/TagListFields.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/util/Rand.h"
#include "managers/combat/CampaignManager.h"
#include "support/BundledContent.h"
#include "managers/CampaignFakes.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "support/FakeCreaturePlayer.h"

#include <gtest/gtest.h>

namespace {

// Runs campaign battles from the bundled content against a player who owns one starter and looks
// at the enemies they produce. SetUp fills the global definitions and managers from the content
// table. One test then compares elements and target counts in two fixed battles, while the other
// walks each planet open to a player without wins. Both repeat their draws with several seeds,
// since the enemy lists are built with a random generator.
class TutorialBattlesContentTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // The definitions are global, so they are emptied before the content goes in and again in
        // TearDown; otherwise one test's table could still be seen by the next.
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        game::Macro::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        // The campaign comes last because its battles are turned into monsters with elements, so
        // elements and monsters are set up ahead of it.
        managers::CampaignManager::init();
    }
    void TearDown() override {
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    // The battle of the first planet (386) with that index.
    static std::shared_ptr<engine::CampaignBattleTag> firstPlanetBattle(int32_t index) {
        const auto planet = managers::CampaignManager::getCampaignPlanetTagById(386);
        if (!planet)
            return nullptr;
        // The list yields its ids as doubles, hence the cast before each lookup.
        for (const double id : engine::TagListFields::numbers(planet->m_BattleIds)) {
            const auto tag = managers::CampaignManager::getBattleTagById(static_cast<int32_t>(id));
            // An id without a tag is passed over instead of ending the search. The match is on the
            // battle's own index, not on its place in the list, so reordering the ids changes
            // nothing.
            if (tag && tag->m_BattleIndex == index)
                return tag;
        }
        // The caller has to check for null, which stands both for a missing planet and for an
        // index that no battle carries.
        return nullptr;
    }
};

TEST_F(TutorialBattlesContentTest, BattleTwoHasAnEnemyEachStarterBeatsAndBattleFourTwoTargets) {
    const auto two = firstPlanetBattle(2);
    const auto four = firstPlanetBattle(4);
    // Both tags are dereferenced below, so a missing one has to end the test here and not merely
    // be noted.
    ASSERT_TRUE(two && four);
    for (const int32_t starter : engine::MonsterTag::STARTER_PET_IDS) {
        const auto tag = managers::MonsterManager::getTagById(starter);
        ASSERT_TRUE(tag) << starter;
        const vex::test::FakeCreaturePlayer player(
            {std::make_shared<engine::Pet>(tag, 1, rt::Value::null())});
        // Five fixed seeds keep one lucky draw from passing the test, and a failure can be
        // repeated from the seed it prints.
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            engine::Rand rand(seed);
            int beaten = 0;
            for (const auto& monster :
                 managers::CampaignManager::createMonstersFromBattleTag(*two, &player, &rand, false)) {
                // The starter's element is the first argument and the enemy's the second. A
                // multiplier of exactly 1 does not count as beaten, and null entries are dropped
                // before the dereference.
                if (monster && managers::ElementManager::getElementMultiplier(tag->getElementId(),
                                                                              monster->getElementId()) > 1)
                    ++beaten;
            }
            EXPECT_GE(beaten, 1) << "starter " << starter << " seed " << seed;
            // A second generator with the same seed makes battle four's draw independent of how
            // many numbers battle two used up.
            engine::Rand again(seed);
            int enemies = 0;
            int beatenInFour = 0;
            for (const auto& monster :
                 managers::CampaignManager::createMonstersFromBattleTag(*four, &player, &again, false)) {
                // An empty place is no target: a list of three entries with two nulls gives
                // enemies = 1 and fails the check for two.
                if (!monster)
                    continue;
                ++enemies;
                if (managers::ElementManager::getElementMultiplier(tag->getElementId(),
                                                                   monster->getElementId()) > 1)
                    ++beatenInFour;
            }
            EXPECT_GE(enemies, 2) << "starter " << starter;
            // Two targets alone are not enough; at least one of them must also be of an element
            // the starter beats.
            EXPECT_GE(beatenInFour, 1) << "starter " << starter;
        }
    }
}

TEST_F(TutorialBattlesContentTest, EveryPlanetOfferedToANewPlayerStartsWithTheStarterAlone) {
    // Nothing won yet: the planets a new player may open.
    vex::test::FakeCampaignPlayer newcomer;
    std::vector<std::shared_ptr<engine::CampaignPlanetTag>> offered;
    for (const auto& planet : managers::CampaignManager::planetTags()) {
        // A null planet is dereferenced by the next checks, so it ends the test, while a planet
        // without battles is only reported and the walk goes on.
        ASSERT_TRUE(planet);
        // A planet without battles would open as new and offer nothing to fight.
        EXPECT_FALSE(engine::TagListFields::numbers(planet->m_BattleIds).empty()) << "planet " << planet->id;
        if (managers::CampaignManager::isUnlocked(newcomer, *planet))
            offered.push_back(planet);
    }
    // With nothing offered the loops below would run zero times and the test would pass without
    // having looked at a battle.
    ASSERT_FALSE(offered.empty());
    for (const auto& planet : offered) {
        // Every battle of the planet, with each starter as the player's one creature.
        for (const double id : engine::TagListFields::numbers(planet->m_BattleIds)) {
            const auto battleId = static_cast<int32_t>(id);
            const auto battle = managers::CampaignManager::getBattleTagById(battleId);
            // A planet that lists an id no battle has fails here with that id in the message.
            ASSERT_TRUE(battle) << battleId;
            for (const int32_t starter : engine::MonsterTag::STARTER_PET_IDS) {
                const vex::test::FakeCreaturePlayer player(
                    {std::make_shared<engine::Pet>(managers::MonsterManager::getTagById(starter), 1, rt::Value::null())});
                for (uint32_t seed = 1; seed <= 3; ++seed) {
                    engine::Rand rand(seed);
                    // Declared outside the macro so that the list can be read after it. If the
                    // call throws, the list stays empty and the count below is compared with 0.
                    managers::CampaignManager::MonsterList enemies;
                    EXPECT_NO_THROW(enemies = managers::CampaignManager::createMonstersFromBattleTag(*battle, &player,
                                                                                                     &rand, false))
                        << "planet " << planet->id << " battle " << battleId << " starter " << starter;
                    size_t standing = 0;
                    for (const auto& monster : enemies)
                        standing += monster ? 1 : 0;
                    // Each spawn record must put one monster on the field. With three records and
                    // a list of three entries, one of them null, standing is 2 and the comparison
                    // fails.
                    EXPECT_EQ(standing, engine::TagListFields::records<managers::vo::SpawnInfoVO>(battle->m_SpawnInfo,
                                                                                                   "m_SpawnInfo", "test")
                                            .size())
                        << "planet " << planet->id << " battle " << battleId << " starter " << starter;
                }
            }
        }
    }
}

} // namespace
