// The frame driver's recovery machine against a scripted server: flag order,
// one request at a time, the frame in which recovery ends, and the static
// entry points.

#include "managers/ManagerTestSupport.h"

#include "engine/app/LocalizationManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "game/session/GameLoader.h"
#include "game/session/GameServices.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Application.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Error.h"
#include "support/FakeGameServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Game;
using game::GameLoader;
using managers::PlatformManager;
using managers::TransactionManager;
using nlohmann::json;
using vex::test::kPlayerInfoUrl;
using vex::test::kTransactionsUrl;

// The stored userGuid record, the start reply and the resume reply all carry this one id, so a
// resumed session belongs to the same user as the started one.
constexpr const char* kUuid = "AAAAAAAA-1111-4111-8111-111111111111";

// In nlohmann::json an inner brace list with a single value, such as {41}, becomes a one-element
// array, so each per-player list here has exactly one entry. Without those braces the field would
// turn into a plain number or string.
json startReply() {
    json reply = {{"success", true},        {"time", 5000},      {"traceEnabled", false}, {"uuids", {kUuid}},
                  {"phpSessId", "php-1"},   {"playerId", 41},    {"uuid", kUuid},        {"sessionKey", "key-1"},
                  {"language", "en"},       {"playerIds", {41}}, {"playerNames", {"p"}},  {"isDebugs", {false}},
                  {"traceEnableds", {false}}, {"platformIdHashesCrc", {7}}, {"platformIdHashesMd5", {"m"}},
                  {"abTestIds", {3}},       {"abTestGroupIds", {4}}};
    return reply;
}

// Time and session key differ from the start reply (6000 after 5000, key-2 after key-1), as in a
// later answer for the same uuid.
json resumeReply(bool reloadRequired) {
    return {{"success", true},        {"time", 6000},          {"uuid", kUuid},
            {"reloadRequired", reloadRequired}, {"sessionKey", "key-2"}, {"lastViewTimeResult", 77}};
}

class GameLoaderTest : public vex::test::ManagerTest {
protected:
    // The order matters: the base fixture provides the storage and transport used below, and the
    // services, the stored user id and the start reply are in place before PlatformManager::init
    // and the frames that complete it.
    void SetUp() override {
        ManagerTest::SetUp();
        gameServices = std::make_shared<vex::test::FakeGameServices>();
        game::GameServices::install(gameServices);
        storage.write("userGuid", json({{"version", "3"}, {"uuids", {{{"uuid", kUuid}, {"spoof", false},
                                                                       {"environment", "prod"}}}}})
                                          .dump());
        // Good for one request only, so a later request to the same URL is answered by what the
        // test itself queues.
        fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::ok(startReply().dump()), rt::FakeHttpTransport::Repeat::Once);
        TransactionManager::init();
        PlatformManager::init();
        runFrames();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, where
        // resetting the empty loader pointer does no harm.
        ASSERT_TRUE(PlatformManager::inited()) << allLog();
        answerTransactionsWithGoodReplies();
        // Frames of the application deliver replies; the driver's frames are run by hand.
        loader = GameLoader::create(*frameSource);
        // The static entry points take no loader argument. Pointing the static at this instance
        // lets a test call them and read the result from loader.
        GameLoader::s_GameLoader = loader;
    }
    // Loader, game, player and services are reachable through statics that outlive a test, so each
    // is cleared here. The base fixture set up first and is therefore torn down last.
    void TearDown() override {
        loader.reset();
        GameLoader::reset();
        Game::reset();
        game::Player::reset();
        // Needed because AContextRestoreFailsTheFrame leaves its static flag set, which would make
        // update throw in a following test.
        engine::Gpu2DUtils::resetForTests();
        game::GameServices::install(nullptr);
        ManagerTest::TearDown();
    }

    // The session start in SetUp already used this URL, so the count does not begin at zero; tests
    // compare it with a value taken earlier.
    int sessionRequests() const {
        int count = 0;
        for (const rt::HttpRequest& request : fake->requests())
            count += request.url == kPlayerInfoUrl ? 1 : 0;
        return count;
    }
    // One request can carry several services, so the count goes by service name and not by
    // request.
    int transactionsNamed(const std::string& name) const {
        int count = 0;
        for (const auto& request : transactionRequests)
            for (const std::string& service : request.services())
                count += service == name ? 1 : 0;
        return count;
    }
    // Queues a single answer, so it has to be called once for each resume that should succeed.
    void answerResume(bool reloadRequired = false) {
        fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::ok(resumeReply(reloadRequired).dump()),
                    rt::FakeHttpTransport::Repeat::Once);
    }
    // A game whose mode has no per-frame work.
    std::shared_ptr<Game> quietGame() {
        // The mode is set before the loader receives the game, so no driver frame sees the game in
        // another mode.
        auto created = Game::create();
        Game::forceSetGameMode(Game::GAME_MODE_DIALOG);
        loader->setGame(created);
        return created;
    }

    // Stands in for the source of enterFrame events. Most tests call update directly, which leaves
    // them in control of when a driver frame happens relative to the replies.
    std::shared_ptr<rt::EventDispatcher> frameSource = std::make_shared<rt::EventDispatcher>();
    std::shared_ptr<vex::test::FakeGameServices> gameServices;
    std::shared_ptr<GameLoader> loader;
};

// Both flags go up together but are worked off in turn: the first update sends only the session
// request, its answer clears the session flag, and the login check waits for the next update.
TEST_F(GameLoaderTest, ForceReloadAsksForPlayerDataOnlyTheFrameAfterTheSessionAnswer) {
    answerResume();
    loader->forceReload();
    EXPECT_EQ(loader->errorFlags(), GameLoader::kFlagsNeedSessionData | GameLoader::kFlagsNeedPlayerData);
    const int before = sessionRequests();
    loader->update();
    EXPECT_EQ(gameServices->m_Calls.front(), "showLoadingScreen false");
    EXPECT_EQ(gameServices->count("checkValidLogin"), 0u);
    // These frames deliver the reply without running the driver, which is why checkValidLogin is
    // still at zero afterwards although the session flag is gone.
    runFrames(2);
    EXPECT_EQ(sessionRequests(), before + 1);
    EXPECT_EQ(loader->errorFlags(), GameLoader::kFlagsNeedPlayerData);
    EXPECT_EQ(gameServices->count("checkValidLogin"), 0u);
    loader->update();
    EXPECT_EQ(gameServices->count("checkValidLogin"), 1u);
    EXPECT_EQ(gameServices->count("tutorialOnStartReload"), 1u);
    runFrames(2);
    EXPECT_EQ(transactionsNamed("io2LoadMain"), 1);
}

TEST_F(GameLoaderTest, ModalFirstThenTheNoOpOnlyAfterOk) {
    GameLoader::transactionErrorWithModal("lost_connection_title", "lost_connection_info");
    loader->update();
    // The second update shows that an alert already up is neither raised again nor bypassed: there
    // is still one alert and no no-op has been sent.
    loader->update();
    runFrames(2);
    ASSERT_EQ(gameServices->m_Alerts.size(), 1u);
    EXPECT_EQ(transactionsNamed("reticulateSplines"), 0);
    // A second message while the alert is up is dropped.
    loader->setUserModal("server_maintenance_desc");
    EXPECT_EQ(loader->userModalMessage(), managers::LocalizationManager::msg("lost_connection_info"));

    gameServices->pressAlert();
    // Pressing the alert clears only the modal flag. The transaction flag stays until the no-op
    // sent by the next update has been answered.
    EXPECT_EQ(loader->errorFlags(), GameLoader::kFlagsTransactionManager);
    loader->update();
    runFrames(2);
    EXPECT_EQ(transactionsNamed("reticulateSplines"), 1);
    EXPECT_EQ(loader->errorFlags(), 0u);
    EXPECT_EQ(gameServices->m_Alerts.size(), 0u);
}

// After "OK" on the lost-connection alert the driver tries the queue again by
// itself; the loading screen says it is reconnecting until the no-op is
// answered, and not while the alert is still up.
TEST_F(GameLoaderTest, TheQueueRetryAfterTheLostConnectionAlertSaysItIsReconnectingUntilAnswered) {
    GameLoader::transactionErrorWithModal("lost_connection_title", "lost_connection_info");
    loader->update();
    ASSERT_EQ(gameServices->m_AlertMessages.size(), 1u);
    EXPECT_EQ(gameServices->m_AlertMessages.front(), managers::LocalizationManager::msg("lost_connection_info"));
    EXPECT_EQ(gameServices->count("showReconnecting true"), 0u);
    EXPECT_FALSE(loader->showsReconnecting());

    gameServices->pressAlert();
    loader->update();
    // A further frame with the no-op still unanswered; the count of one below depends on it to
    // show that the message is not repeated.
    loader->update();
    EXPECT_TRUE(loader->transactionManagerPending());
    EXPECT_TRUE(loader->showsReconnecting());
    EXPECT_EQ(gameServices->count("showReconnecting true"), 1u) << "said once, not every frame";
    EXPECT_EQ(gameServices->count("showReconnecting false"), 0u);

    runFrames(2);
    ASSERT_EQ(loader->errorFlags(), 0u) << allLog();
    // The answer has already cleared the flag, but the driver takes the reconnecting message down
    // in a frame of its own, so the checks come after this update.
    loader->update();
    EXPECT_FALSE(loader->lastFrameError());
    EXPECT_FALSE(loader->showsReconnecting());
    EXPECT_EQ(gameServices->count("showReconnecting false"), 1u);
    // A driver with nothing to recover leaves the session start's line alone.
    loader->update();
    EXPECT_EQ(gameServices->count("showReconnecting false"), 1u);
}

TEST_F(GameLoaderTest, APurgeSendsTheNoOpAgainThatFrame) {
    // Without a responder the no-op stays unanswered, so the driver is still waiting for it when
    // the queue is purged.
    fake->setResponder(nullptr);
    loader->setTransactionManagerError();
    loader->update();
    EXPECT_TRUE(loader->transactionManagerPending());
    TransactionManager::purgeAll();
    // Taken after the purge, so only requests sent by the second update can raise the count. A
    // driver that still believed its first no-op was under way would send nothing here.
    const int before = static_cast<int>(fake->requests().size());
    loader->update();
    EXPECT_TRUE(loader->transactionManagerPending());
    EXPECT_GT(static_cast<int>(fake->requests().size()), before);
}

TEST_F(GameLoaderTest, ReloadRequiredSetsPlayerDataWithoutAskingTheGame) {
    auto game = quietGame();
    game->m_BattlePlayer.reset();
    gameServices->m_NeedToWaitForLogin = false;
    answerResume(true);
    // This call asks for session data alone, so the player data flag found at the end comes from
    // reloadRequired in the reply.
    loader->reestablishSession();
    loader->update();
    runFrames(2);
    EXPECT_EQ(loader->errorFlags(), GameLoader::kFlagsNeedPlayerData);
}

// Without a player there is nothing to reload, so the call leaves the player data flag down
// despite its name.
TEST_F(GameLoaderTest, SessionWithModalAndNoPlayerSetsOnlyModalAndSession) {
    GameLoader::reestablishSessionAndReloadWithModal("t", "m");
    EXPECT_EQ(loader->errorFlags(), GameLoader::kFlagsUserModal | GameLoader::kFlagsNeedSessionData);
}

// The game's frame number tells which updates reached it: 1 after the quiet frame, still 1 while
// the alert and the resume are pending, and 2 in the first update that finds no flag left.
TEST_F(GameLoaderTest, TheFrameTheLastFlagClearsResetsIdleAndUpdatesTheGame) {
    auto game = quietGame();
    loader->update();
    EXPECT_EQ(game->getFrameNum(), 1);
    GameLoader::reestablishSessionWithModal("t", "m");
    loader->update();
    EXPECT_EQ(game->getFrameNum(), 1);
    gameServices->pressAlert();
    answerResume();
    loader->update();
    runFrames(2);
    EXPECT_EQ(loader->errorFlags(), 0u);
    // Moves the clock 5000 ms past the reply, so a last event time equal to now can only have been
    // set by the update that follows.
    clock->advance(5000);
    EXPECT_EQ(game->getFrameNum(), 1);
    loader->update();
    EXPECT_FALSE(loader->lastFrameError());
    EXPECT_EQ(game->getFrameNum(), 2);
    EXPECT_EQ(managers::InputManager::getLastEventTime(), static_cast<uint32_t>(clock->milliseconds()));
}

TEST_F(GameLoaderTest, NothingRunsInTheBackgroundOrAfterIdleForever) {
    auto game = quietGame();
    engine::Gpu2DUtils::setInBackground(true);
    loader->forceReload();
    loader->update();
    EXPECT_EQ(game->getFrameNum(), 0);
    EXPECT_FALSE(loader->sessionDataPending());
    // The reload flags raised above are still waiting, so from here on idleForever is the only
    // thing that keeps the driver from sending the request.
    engine::Gpu2DUtils::setInBackground(false);
    loader->idleForever();
    loader->update();
    // Goes through the event as well as the direct call, so a listener still attached to the frame
    // source must do nothing either.
    frameSource->dispatchEvent(*rt::Event::create("enterFrame"));
    EXPECT_FALSE(loader->sessionDataPending());
    EXPECT_EQ(game->getFrameNum(), 0);
}

// Seven sends give six gaps. They double from 1000 to 16000 ms, and the sixth is 30000 rather than
// 32000, which shows the upper limit.
TEST_F(GameLoaderTest, FailedResumesGoOutWithTheBackOff) {
    // The refusal has to hold for all seven attempts, so it is not limited to one use.
    fake->reply(kPlayerInfoUrl, rt::FakeHttpReply::refused());
    loader->reestablishSession();
    std::vector<double> sent;
    int seen = sessionRequests();
    // The gaps add up to 61000 ms, while 3000 turns of 100 ms allow 300000, so the bound only ends
    // a run in which the resumes stop coming.
    for (int frame = 0; frame < 3000 && sent.size() < 7; ++frame) {
        loader->update();
        runFrames();
        if (sessionRequests() > seen) {
            seen = sessionRequests();
            sent.push_back(clock->milliseconds());
        }
        clock->advance(100);
    }
    ASSERT_EQ(sent.size(), 7u) << allLog();
    const std::vector<double> expected = {1000, 2000, 4000, 8000, 16000, 30000};
    // The clock moves in steps of 100 ms, so a send is noticed up to a step late; the tolerance of
    // 200 covers that at both ends of a gap.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(sent[i + 1] - sent[i], expected[i], 200) << i;
    EXPECT_EQ(loader->errorFlags(), GameLoader::kFlagsNeedSessionData);
}

TEST_F(GameLoaderTest, StaticEntryPointsBeforeTheDriverAreReferenceErrors) {
    // The fixture still holds its loader, but the static entry points look only at the static
    // pointer, which is now empty.
    GameLoader::reset();
    EXPECT_THROW(GameLoader::staticForceReload(), rt::ReferenceError);
    EXPECT_THROW(GameLoader::forceReloadWithModal("t", "m"), rt::ReferenceError);
    EXPECT_THROW(Game::setGameMode(Game::GAME_MODE_PLAY), rt::ReferenceError);
}

// The error has to leave update itself and not be turned into a recovery flag.
TEST_F(GameLoaderTest, AContextRestoreFailsTheFrame) {
    engine::Gpu2DUtils::setNeedsContextRestore(true);
    EXPECT_THROW(loader->update(), rt::Error);
}

} // namespace
