// The session's battles on the bundled content, against the stand-in server:
// a fresh player gets the first starter pet, starts campaign battles, is
// refused and refunded, loses, leaves, and watches a replay.
#include "player/PlayerStandinFixture.h"

#ifdef VEX_HAVE_STANDIN

#include "engine/CampaignBattleTag.h"
#include "engine/CampaignPlanetTag.h"
#include "engine/RewardTag.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/Macro.h"
#include "game/PlayerServices.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleTutorial.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/TimeActiveSimulation.h"
#include "managers/CampaignManager.h"
#include "managers/InputManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::Game;

// Records what the battle end asks of the dialogs and tutorials.
class BattleRecordingServices : public game::GameServices {
public:
    bool showThirdBattleTutorial() override { return m_ThirdTutorial; }
    void showTutorialDialog(int32_t id) override { m_Tips.push_back(id); }
    // Answers at once instead of waiting for a click: onClose runs inside this call, so a test
    // finds the battle closed as soon as beginEndBattle() returns.
    void endBattleDialog(ReturnCallback onClose, game::battle::Battle&, const game::battle::EndBattleItemsVO&,
                         const std::shared_ptr<engine::CampaignPlanetTag>&,
                         const std::shared_ptr<engine::CampaignBattleTag>& battleTag) override {
        ++m_EndDialogs;
        // Kept even when null, since a null tag is what a lost battle is expected to pass.
        m_DialogBattleTag = battleTag;
        onClose(battleEndChoice());
    }

    bool m_ThirdTutorial = false;
    std::vector<int32_t> m_Tips;
    int m_EndDialogs = 0;
    std::shared_ptr<engine::CampaignBattleTag> m_DialogBattleTag;
};

// Starts a client that has a starter pet and fuel, and a game in play mode on planet 1. Each test
// begins from that state and reaches its battles through start().
class GameBattleTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal failure in the base SetUp() ends that function alone, so it has to be checked
        // here before the client is used.
        if (HasFatalFailure())
            return;
        // Cleared here and again in TearDown(), so a choice left in the configuration can't carry
        // over from one test to another.
        rt::Config::instance().unset("battleEndChoice");
        game::battle::Battle::init();
        services = std::make_shared<BattleRecordingServices>();
        previous = game::GameServices::install(services);
        player = startClient();
        ASSERT_TRUE(player);
        // The default first-pet choice.
        game::PlayerServices::get().selectFirstPetDialog();
        ASSERT_FALSE(player->pets().empty());
        ASSERT_TRUE(player->partyCanBattle(Game::kPartyIdDefault));
        // Enough for the tests that start several battles in a row; the crystallizer test pays for
        // six.
        player->adjustGameVar("fuel", 100, "test", rt::Value::null());
        gameInstance = Game::create();
        Game::setGameMode(Game::GAME_MODE_PLAY);
        planet = managers::CampaignManager::getCampaignPlanetTagById(1);
        ASSERT_TRUE(planet);
    }
    void TearDown() override {
        // SetUp() can stop before the game exists. When it does exist, its battle is closed before
        // the instance and the static Game state are dropped.
        if (gameInstance) {
            gameInstance->cleanupEndBattle();
            gameInstance.reset();
        }
        Game::reset();
        managers::InputManager::reset();
        game::GameServices::install(previous);
        rt::Config::instance().unset("battleEndChoice");
        player.reset();
        PlayerRestartFixture::TearDown();
    }

    std::shared_ptr<engine::CampaignBattleTag> battleTag(int32_t id) {
        return managers::CampaignManager::getBattleTagById(id);
    }
    // What the pre-battle dialog does before it starts a battle.
    bool start(int32_t battleId, bool prepare = true) {
        const auto tag = battleTag(battleId);
        EXPECT_TRUE(tag) << battleId;
        // Without this step there are no prepared monsters, which is how a test gets a refused
        // start.
        if (prepare)
            gameInstance->createMonstersWithBattleTagBeforeBattle(tag);
        // The cost is paid before the start is tried, so when the start is refused the fuel has to
        // be given back by startBattleWithBattleTag().
        EXPECT_TRUE(player->payBattleCosts(planet->getBattleFuelCost()));
        return gameInstance->startBattleWithBattleTag(planet, tag);
    }
    int32_t fuel() const { return player->getGameVar("fuel"); }

    std::shared_ptr<BattleRecordingServices> services;
    std::shared_ptr<game::GameServices> previous;
    game::Player::PlayerPtr player;
    std::shared_ptr<Game> gameInstance;
    std::shared_ptr<engine::CampaignPlanetTag> planet;
};

TEST_F(GameBattleTest, CampaignStartsThePreparedBattle) {
    const int32_t before = fuel();
    ASSERT_TRUE(start(11));
    EXPECT_EQ(fuel(), before - planet->getBattleFuelCost());
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PRE_BATTLE);
    const auto scene = gameInstance->playerBattle();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getDifficulty(), game::Macro::getCampaignDifficulty(battleTag(11)->m_BattleIndex));
    // The battle must use the line-up made by the preparation, not one put together anew at the
    // start.
    EXPECT_EQ(gameInstance->m_BattleMonsters, *gameInstance->m_PveBattleMonsters);
    // A second start is refused and keeps the running battle's context; its fuel comes back.
    const int32_t running = fuel();
    EXPECT_FALSE(start(11));
    EXPECT_EQ(fuel(), running);
    EXPECT_EQ(gameInstance->m_CurrentBattleTag, battleTag(11));
}

TEST_F(GameBattleTest, RefusedStartRefundsAndForgetsItsContext) {
    const int32_t before = fuel();
    // Passing false skips the monster preparation, so the start is refused after the fuel was
    // paid.
    EXPECT_FALSE(start(11, false));
    EXPECT_EQ(fuel(), before);
    // The planet and battle tags must not outlast a refused start, or the game would look as if a
    // battle were set up.
    EXPECT_FALSE(gameInstance->m_CurrentCampaignTag);
    EXPECT_FALSE(gameInstance->m_CurrentBattleTag);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
}

TEST_F(GameBattleTest, TutorialSceneOnlyForIndexFour) {
    // On for both cases, so the battle index alone decides which scene is built.
    services->m_ThirdTutorial = true;
    // The fixed line-up of battle 11 at the tutorial indexes.
    const auto tag = battleTag(11);
    // The tag is the catalogue's own object and is changed in place below, so its index is
    // remembered and put back at the end.
    const int32_t index = tag->m_BattleIndex;
    struct Case {
        int32_t index;
        bool tutorial;
    };
    for (const Case& c : {Case{3, false}, Case{4, true}}) {
        tag->m_BattleIndex = c.index;
        ASSERT_TRUE(start(11));
        // The cast gives null for a scene of another class: expected for index 3 and not for index
        // 4.
        EXPECT_EQ(std::dynamic_pointer_cast<game::battle::BattleTutorialThree>(gameInstance->m_Battle) != nullptr,
                  c.tutorial)
            << c.index;
        // Leaves the battle before the next round, since a start is refused while one is running.
        gameInstance->endBattle(Game::kReturnTypeExit);
    }
    tag->m_BattleIndex = index;
}

TEST_F(GameBattleTest, LostBattleShowsNoBattleTagAndLeavingDropsTheRolledReward) {
    ASSERT_TRUE(start(11));
    // Set by hand so that there is a reward to lose, whatever the battle itself would have rolled.
    gameInstance->m_RandomRewardForBattle = std::make_shared<engine::RewardTag>();
    const auto scene = gameInstance->playerBattle();
    scene->update();
    // Stopping the simulation by hand after a single update leaves it without a victory, which is
    // the loss this test needs.
    scene->simulation().endBattle();
    ASSERT_FALSE(scene->isVictory());
    gameInstance->beginEndBattle();
    EXPECT_EQ(services->m_EndDialogs, 1);
    // The dialog did open, but with a null battle tag because the battle was lost.
    EXPECT_FALSE(services->m_DialogBattleTag);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
    EXPECT_FALSE(gameInstance->m_Battle);
    EXPECT_FALSE(gameInstance->m_RandomRewardForBattle);
}

TEST_F(GameBattleTest, CrystallizerTipOnTheThirdLossFromOrderSixteen) {
    struct Case {
        int32_t order;
        std::vector<int32_t> tips;
        int32_t losses;
    };
    const int32_t order = planet->m_PlanetOrder;
    // Three losses at order 15 give no tip; at order 16 they give exactly one. The loss counter
    // must stand at 0 afterwards in both cases.
    for (const Case& c : {Case{15, {}, 0}, Case{16, {Game::kCrystallizerTip}, 0}}) {
        planet->m_PlanetOrder = c.order;
        services->m_Tips.clear();
        gameInstance->m_ConsecutiveLoss = 0;
        for (int loss = 0; loss < 3; ++loss) {
            // Each loss needs a battle of its own. beginEndBattle() closes it through the dialog's
            // immediate answer, so the next start is accepted.
            ASSERT_TRUE(start(11));
            gameInstance->sceneBattle()->simulation().endBattle();
            gameInstance->beginEndBattle();
        }
        EXPECT_EQ(services->m_Tips, c.tips) << c.order;
        EXPECT_EQ(gameInstance->m_ConsecutiveLoss, c.losses) << c.order;
    }
    planet->m_PlanetOrder = order;
}

TEST_F(GameBattleTest, ReplayEndsOnceThroughExit) {
    ASSERT_TRUE(start(11));
    const auto scene = gameInstance->playerBattle();
    // The frame limit turns a battle that never ends into a failed assertion instead of a test
    // that hangs.
    for (int frame = 0; frame < 20000 && !scene->simulation().isBattleEnded(); ++frame)
        scene->update();
    ASSERT_TRUE(scene->simulation().isBattleEnded());
    const int32_t ticks = scene->simulation().getBattleTime();
    // The record goes to text and back before it is replayed, so the replay runs from the stored
    // form and not from the objects of the live battle.
    const auto text = game::battle::BattleRecordData::toString(*scene->getRecord());
    gameInstance->endBattle(Game::kReturnTypeExit);

    // Counts the calls of the replay's end callback, which must come once and not again from later
    // updates.
    int ends = 0;
    ASSERT_TRUE(gameInstance->startBattleReplay(game::battle::BattleRecordData::toRecord(text), [&] { ++ends; },
                                                nullptr));
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PRE_BATTLE);
    // Played at four ticks a frame, 33 ms of the test's clock each; the scene stays 2000 ms after the end.
    gameInstance->sceneBattle()->simulation().setBattleSpeed(4);
    // Real time, unlike the test clock advanced below. It stops the loop if the replay never
    // closes, and the checks after it then fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (gameInstance->m_Battle && std::chrono::steady_clock::now() < deadline) {
        clock->advance(33);
        gameInstance->update();
        // The network and the loads it feeds move on between frames.
        rt::Application::instance().runFrame();
        curl->wait(1);
    }
    std::string state;
    // There is a scene left to describe if the loop ran into its deadline; otherwise the text
    // stays empty.
    if (const auto replay = gameInstance->sceneBattle())
        state = " loaded " + std::to_string(replay->isLoaded()) + " at tick " +
                std::to_string(replay->simulation().getBattleTime()) + " ended " +
                std::to_string(replay->simulation().isBattleEnded());
    EXPECT_EQ(ends, 1) << "a battle of " << ticks << " ticks;" << state;
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
    // A record of another version is refused.
    auto old = game::battle::BattleRecordData::toRecord(text);
    // Everything else in the record is the one just replayed, so the refusal can come from the
    // version alone.
    old->m_BattleVersion = 4;
    EXPECT_FALSE(gameInstance->startBattleReplay(old, nullptr, nullptr));
}

} // namespace

#endif
