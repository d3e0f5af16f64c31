// The battle scene without display: the third-star time, the star bits,
// the end-of-battle wait, the time limits and their warning, and the replay
// scene. Beasts come from the fixture content of tests/data/battle.
#if VEX_HAVE_STANDIN

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleReplay.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/battle/TimeActiveSimulation.h"
#include "managers/assets/ModelManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/FakeBattleServices.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game::battle;

class BattleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Log::setLevel(rt::LogLevel::Error);
        // A battle starts once every model is in: none of another test's may wait.
        managers::ModelManager::reset();
        // 901, 902 and 903 become uncommon, rare and elite (rarity orders 1, 2, 3).
        const auto source = vex::test::testDataFolder() / "battle";
        std::ifstream in(source / "data" / "battle.json");
        nlohmann::json table = nlohmann::json::parse(in);
        for (auto& tag : table["MonsterManager.tagsArray"]["items"]) {
            const int id = tag["id"].get<int>();
            if (id >= 901 && id <= 903)
                tag["rarityId"] = id - 899;
        }
        m_Dir.write("data/battle.json", table.dump());
        managers::bindEngineServices();
        vex::test::loadContentTable(m_Dir.path());
        managers::LocalizationManager::init();
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps()) {
            for (const std::string_view name :
                 {"Macro", "MonsterRarityManager", "ElementManager", "MonsterManager"}) {
                if (step.name == name)
                    step.init();
            }
        }
        Battle::init();
        setThirdStarSeconds(60, 0);
    }

    void TearDown() override {
        for (const auto& battle : m_Battles)
            battle->destroy();
        m_Battles.clear();
        engine::Defs::current().reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        rt::Log::setLevel(rt::LogLevel::Info);
    }

    static void setThirdStarSeconds(double base, double perOrder) {
        auto tag = std::make_shared<game::MacroValVO>();
        tag->id = 9048;
        tag->name = std::string(game::Macro::kBattleThirdStarTimeSeconds);
        auto rows = rt::Array::create();
        rows->push(rt::Value(rt::Vector<double>::create({base, perOrder})));
        tag->valArr = rt::Value(rows);
        game::Macro::onTagEntered(tag);
    }

    static std::shared_ptr<engine::Monster> monster(int32_t tagId, int32_t level = 25) {
        auto data = rt::Object::create();
        data->set("tagId", rt::Value(tagId));
        data->set("level", rt::Value(level));
        auto options = rt::Object::create();
        options->set("noAnims", rt::Value(true));
        return engine::Monster::objectConstructor(rt::Value(data), rt::Value(options));
    }

    // Strong player beasts against one weak enemy: a quick victory, the
    // player's side attacking by itself.
    std::shared_ptr<PlayerBattle> newBattle(int32_t playerLevel = 25, int32_t enemyLevel = 1) {
        auto battle = std::make_shared<PlayerBattle>(nullptr);
        battle->setBattleStyle(PlayerBattle::kBattleStyleAuto);
        battle->simulation().setSeed(7);
        battle->addMonsters({monster(904, playerLevel), monster(904, playerLevel)}, Battle::kSidePlayer);
        battle->addMonsters({monster(904, enemyLevel)}, Battle::kSideEnemy);
        m_Battles.push_back(battle);
        return battle;
    }

    static void runToEnd(Battle& battle) {
        for (int frame = 0; frame < 20000 && !battle.simulation().isBattleEnded(); ++frame)
            battle.update();
    }

    vex::test::TempDir m_Dir;
    vex::test::BattleServicesScope m_Services;
    std::vector<std::shared_ptr<Battle>> m_Battles;
};

TEST_F(BattleSceneTest, ThirdStarTimeFollowsTheMeanRarityOrder) {
    ASSERT_EQ(managers::MonsterRarityManager::getRarityOrder(rt::Value(2)), 1);
    ASSERT_EQ(managers::MonsterRarityManager::getRarityOrder(rt::Value(4)), 3);
    setThirdStarSeconds(60, 10);
    const Battle::MonsterList enemies{monster(901), nullptr, monster(902), monster(903)};
    EXPECT_EQ(Battle::thirdStarTimeFromMonsters(&enemies), 80000);
    setThirdStarSeconds(45.5, 10);
    EXPECT_EQ(Battle::thirdStarTimeFromMonsters(nullptr), 46000);
    const Battle::MonsterList empty{nullptr, nullptr};
    EXPECT_EQ(Battle::thirdStarTimeFromMonsters(&empty), 46000);
}

TEST_F(BattleSceneTest, ThirdStarIsEarnedUpToTheLimitInclusive) {
    EXPECT_LE(TimeActiveSimulation::ticksToMilliseconds(1801), 60000);
    EXPECT_GT(TimeActiveSimulation::ticksToMilliseconds(1802), 60000);
    struct Case {
        int32_t slack;
        uint32_t rating;
        int32_t stars;
    };
    for (const Case& c : {Case{0, 5u, 2}, Case{-1, 1u, 1}}) {
        auto battle = newBattle();
        runToEnd(*battle);
        ASSERT_TRUE(battle->isVictory());
        const int32_t victoryMs = battle->getVictoryTimeInMilliseconds();
        ASSERT_GT(victoryMs, 0);
        battle->setThreeStarTime(victoryMs + c.slack);
        battle->calculateStarRating();
        EXPECT_EQ(battle->getStarRating(), c.rating) << c.slack;
        EXPECT_EQ(battle->getStarCount(), c.stars);
    }
}

TEST_F(BattleSceneTest, FinishesAtTheFirstPollPastTheWait) {
    vex::test::ManualClock::Installed clock;
    auto battle = newBattle();
    EXPECT_FALSE(battle->isFinished());
    runToEnd(*battle);
    ASSERT_TRUE(battle->simulation().isBattleEnded());
    EXPECT_FALSE(battle->isFinished()); // starts the wait
    clock->advance(Battle::kFinishTimerMs);
    EXPECT_FALSE(battle->isFinished());
    clock->advance(1);
    EXPECT_TRUE(battle->isFinished());

    auto tapped = newBattle();
    runToEnd(*tapped);
    tapped->setBattleEnded();
    EXPECT_TRUE(tapped->isFinished());
}

TEST_F(BattleSceneTest, TickLimitWarnsOnceAndEndsTheBattle) {
    // Equal beasts at full level: the battle outlasts the limit.
    auto battle = std::make_shared<PlayerBattle>(nullptr);
    m_Battles.push_back(battle);
    battle->simulation().setSeed(7);
    battle->addMonsters({monster(904)}, Battle::kSidePlayer);
    battle->addMonsters({monster(904)}, Battle::kSideEnemy);
    // Under the warning margin: the warning comes with the first step.
    battle->setClientTimeout(30);
    int warnings = 0;
    int32_t warnedAt = -1;
    battle->simulation().addEventListener(BattleEvent::kTimeLimitWarning, [&](gpu2d::events::Event&) {
        ++warnings;
        warnedAt = battle->simulation().getBattleTime();
    });
    runToEnd(*battle);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(warnedAt, 1);
    // Ended by the frame that began at the limit, before its step.
    EXPECT_EQ(battle->simulation().getBattleTime(), 30);

    auto unlimited = newBattle();
    EXPECT_FALSE(unlimited->almostOutOfTime());
    unlimited->restart();
    EXPECT_FALSE(unlimited->almostOutOfTime());
}

TEST_F(BattleSceneTest, EachStyleDecidesWhoOrdersThePlayersSide) {
    struct Case {
        int32_t style;
        bool paused;
        bool victory;
    };
    // Normal: the player's side waits for orders that nobody gives; auto:
    // it fights by itself; total control: the battle stops for orders.
    for (const Case& c : {Case{PlayerBattle::kBattleStyleNormal, false, false},
                          Case{PlayerBattle::kBattleStyleAuto, false, true},
                          Case{PlayerBattle::kBattleStyleTotalControl, true, false}}) {
        auto battle = newBattle();
        battle->setBattleStyle(c.style);
        EXPECT_EQ(battle->getBattleStyle(), c.style);
        for (int frame = 0; frame < 600 && !battle->simulation().isBattleEnded(); ++frame)
            battle->update();
        EXPECT_EQ(battle->simulation().isBattlePaused(), c.paused) << c.style;
        EXPECT_EQ(battle->isVictory(), c.victory) << c.style;
        if (c.victory) {
            ASSERT_NE(battle->getRecord(), nullptr);
            EXPECT_FALSE(battle->getRecord()->moves().empty());
        }
    }
}

TEST_F(BattleSceneTest, AServerLimitPast2038EndsTheBattleAtItsTime) {
    // Seconds since 1970 beyond 2^31: a 32-bit limit would lie in the past.
    const double now = 2147483647.0 + 1000;
    ASSERT_TRUE(managers::TimeManager::setServerTime(now));
    auto battle = std::make_shared<PlayerBattle>(nullptr);
    m_Battles.push_back(battle);
    battle->addMonsters({monster(904)}, Battle::kSidePlayer);
    battle->addMonsters({monster(904)}, Battle::kSideEnemy);
    battle->setServerTimeout(120);
    EXPECT_DOUBLE_EQ(battle->getServerTimeout(), now + 120);
    for (int frame = 0; frame < 30; ++frame)
        battle->update();
    EXPECT_FALSE(battle->simulation().isBattleEnded());
    EXPECT_FALSE(battle->almostOutOfTime());
    ASSERT_TRUE(managers::TimeManager::setServerTime(now + 120));
    battle->update();
    EXPECT_TRUE(battle->simulation().isBattleEnded());
    managers::TimeManager::reset();
}

TEST_F(BattleSceneTest, ReplayPlaysTheRecordedOutcome) {
    auto battle = newBattle();
    runToEnd(*battle);
    ASSERT_TRUE(battle->isVictory());
    const std::string text = BattleRecordData::toString(*battle->getRecord());
    auto record = BattleRecordData::toRecord(text);
    ASSERT_NE(record, nullptr);
    std::string reason;
    auto replay = BattleReplay::create(record, nullptr, reason);
    ASSERT_NE(replay, nullptr) << reason;
    m_Battles.push_back(replay);
    runToEnd(*replay);
    EXPECT_TRUE(replay->isVictory());
    EXPECT_EQ(replay->simulation().getBattleTime(), battle->simulation().getBattleTime());
    // Nothing more is stepped once the replay has ended.
    const int32_t ended = replay->simulation().getBattleTime();
    replay->update();
    EXPECT_EQ(replay->simulation().getBattleTime(), ended);

    auto broken = BattleRecordData::toRecord("not a record");
    EXPECT_EQ(BattleReplay::create(broken, nullptr, reason), nullptr);
}

TEST_F(BattleSceneTest, AMirrorPartyPlacesSixAtMostAndLogsTheRest) {
    Battle::MonsterList pets;
    for (int count = 0; count < 7; ++count)
        pets.push_back(monster(904, 10));
    pets.insert(pets.begin() + 2, nullptr);
    const Battle::MonsterList mirror = Battle::createMonstersFromPets(pets);
    ASSERT_EQ(mirror.size(), 6u);
    for (const auto& beast : mirror) {
        ASSERT_TRUE(beast) << "every place is filled";
        EXPECT_GE(beast->level(), 9);
        EXPECT_LE(beast->level(), 11);
    }
    EXPECT_EQ(std::count(mirror.begin(), mirror.end(), nullptr), 0);
}

} // namespace

#endif
