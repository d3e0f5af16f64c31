// The bundled alliance-challenge definitions, read as the alliance service
// reads them, and a map generated and defended over them.
#if VEX_HAVE_STANDIN

#include "managers/DataTableFixture.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/util/Rand.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/challenge/ChallengeBattleTag.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/combat/CampaignManager.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <set>

using managers::AllianceManager;

// Starts the managers over the bundled content and checks what the alliance service makes of it.
// SetUp clears the shared definitions, loads the content table, then initialises the managers,
// with the alliance service last; TearDown clears the same shared state. One test looks at the
// planet and battle tags, the other generates a whole map and asks each planet for its defenders
// twice.
class ChallengeContentTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // Definitions and the alliance service are shared between tests, so both are emptied
        // before the bundled table is loaded.
        engine::Defs::current().reset();
        AllianceManager::reset();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        game::Macro::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        managers::CampaignManager::init();
        AllianceManager::init();
    }
    void TearDown() override {
        AllianceManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }
};

TEST_F(ChallengeContentTest, PlanetsAreNamedAndTheUniqueImagesLeaveOutRepeatsAndMissingArt) {
    ASSERT_TRUE(AllianceManager::inited());
    const auto tags = AllianceManager::getChallengePlanetTags();
    ASSERT_GE(tags.size(), 4u);
    EXPECT_EQ(AllianceManager::getChallengePlanetTag(1)->m_LocName, "Mossreach") << "localised";
    std::set<std::string> files;
    for (const auto& tag : AllianceManager::getChallengePlanetTagsWithUniqueImages()) {
        EXPECT_FALSE(tag->getFilename().empty()) << tag->id;
        EXPECT_TRUE(files.insert(tag->getFilename()).second) << tag->getFilename();
    }
    // Strictly fewer files than tags: the content must hold at least one repeated or missing
    // image, or the filter would go untested.
    EXPECT_LT(files.size(), tags.size());
    // -1 leaves a criterion open, so this asks for every battle tag.
    EXPECT_FALSE(AllianceManager::getChallengeBattleTags(-1, -1, -1).empty());
}

TEST_F(ChallengeContentTest, DefendersComeBackTheSameAfterTheyWereCleared) {
    auto state = std::make_shared<managers::vo::ChallengeStateVO>();
    state->m_ChallengeId = 777;
    state->m_PlayerCount = 17;
    state->m_Tier = 2;
    // A map needs at least one state per planet and tolerates spare ones, so 40 leaves room above
    // the drawn count.
    for (int32_t id = 0; id < 40; ++id) {
        auto planet = std::make_shared<managers::vo::ChallengePlanetStateVO>();
        planet->m_Id = id;
        state->m_ChallengePlanetStates.push_back(planet);
    }
    managers::ChallengeMap map(state);
    engine::Rand rand(777, managers::ChallengeMapGenerator::kSpin);
    ASSERT_TRUE(map.generateFromRandom(rand));
    for (const auto& planet : map.getPlanets()) {
        // Writes each monster as "id@level" and an empty slot as "-", so the two lists are
        // compared by content and not by pointer.
        const auto describe = [](const managers::ChallengePlanet::MonsterList& monsters) {
            std::vector<std::string> lines;
            for (const auto& monster : monsters)
                lines.push_back(monster ? std::to_string(monster->tag()->id) + "@" +
                                              std::to_string(monster->level())
                                        : "-");
            return lines;
        };
        const auto first = describe(planet->getBattleMonsters());
        const int32_t tag = planet->m_BattleTag->id;
        // At least one slot must be filled. An empty list fails here too, as 0 dashes equals a
        // size of 0.
        EXPECT_NE(std::count(first.begin(), first.end(), "-"), static_cast<long>(first.size()))
            << planet->getId();
        // After the clearing, getBattleMonsters has to build the defenders again, with the same
        // battle tag.
        planet->clearNeutralMonsters();
        EXPECT_EQ(describe(planet->getBattleMonsters()), first) << planet->getId();
        EXPECT_EQ(planet->m_BattleTag->id, tag);
    }
}

#endif
