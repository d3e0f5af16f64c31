// The session controller on its own: mode names and changes, the layer table,
// the delayed-call queue, the per-frame update and idle check, the life cycle
// and the reload's clean-up.

#include "engine/app/Globals.h"
#include "engine/defs/loot/Loot.h"
#include "engine/display/Display.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/MouseEvent.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "game/session/GameLoader.h"
#include "game/session/GameServices.h"
#include "gpu2d/display/Sprite.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Vector.h"
#include "support/FakeGameServices.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::Game;
using game::GameLoader;

// Fixture that runs one Game on a manual clock with fake services. Much of the state behind it is
// static (the mode, the deactivation time, the input and statistics managers), so it is reset
// around each test. The static calls act on the same instance that game points to: a call queued
// with Game::queueFunc is run by game->updateFuncQueue.
class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Config::instance().reset();
        rt::Log::reset();
        rt::Log::setConsoleOutput(false);
        rt::Application::reset();
        // The time is set before the managers and the game are created, so whatever they read at
        // the start is 1000 and not the real time.
        clock->setTime(1000);
        Game::reset();
        managers::InputManager::reset();
        managers::TimeManager::init();
        services = std::make_shared<vex::test::FakeGameServices>();
        game::GameServices::install(services);
        // The tests tell from the errorFlags of this static loader whether the game asked for a
        // new session.
        GameLoader::s_GameLoader = GameLoader::create(*frameSource);
        game = Game::create();
    }
    void TearDown() override {
        // The fixture's own reference goes first, so that it no longer keeps the game alive while
        // the managers are taken down.
        game.reset();
        Game::reset();
        GameLoader::reset();
        game::GameServices::install(nullptr);
        game::Player::reset();
        managers::StatsManager::reset();
        managers::InputManager::reset();
        managers::TimeManager::reset();
        managers::TransactionManager::reset();
        engine::Display::reset();
        engine::NativeDisplay::reset();
        rt::Application::reset();
        rt::Log::reset();
    }

    // Returns the names of the layers that are children of the display, in child order. A child
    // carries no layer name, so it is matched by pointer with the records in displayLayers. A
    // layer that has been taken off the display is missing from the result.
    std::vector<std::string> gpuLayers() const {
        std::vector<std::string> names;
        for (int i = 0; i < game->display->numChildren(); ++i)
            for (const auto& record : game->display->displayLayers)
                if (record.clip == game->display->getChildAt(i))
                    names.push_back(record.name);
        return names;
    }
    // Goes through the records and counts a layer as shown when its clip has the native display as
    // parent. The names are sorted, so unlike gpuLayers the result says nothing about the order of
    // the children.
    std::vector<std::string> nativeLayers() const {
        std::vector<std::string> names;
        for (const auto& record : game->m_NativeDisplay->displayLayers)
            if (record.clip && record.clip->parent() == game->m_NativeDisplay.get())
                names.push_back(record.name);
        std::sort(names.begin(), names.end());
        return names;
    }
    // The order of these calls is not the order the table expects: LightsOutLayer is added sixth
    // here but comes last in the expected lists.
    void addAllLayers() {
        game->display = engine::Display::create();
        for (const char* name : {"background", "battle", "dragZone", "playfield", "vignette", "LightsOutLayer",
                                 "playerLocationArrow", "spotlights", "ModalDialogLayer", "TutorialDialogLayer",
                                 "LoginFlowLayer", "campaignLayer", "challengeLayer"})
            game->display->addLayer(std::make_shared<gpu2d::display::Sprite>(), name);
        game->m_NativeDisplay = engine::NativeDisplay::create();
        for (const char* name : {"hud", "tutorial", "dialogs", "loadingUi", "debugHud", "debugPanel"})
            game->m_NativeDisplay->addLayer(rt::Sprite::create(), name);
    }
    // The statistics "session_quality" and "load_game_profile" known and
    // written to the log when sent; returns the log's lines.
    std::shared_ptr<std::vector<std::string>> traceStats() {
        std::vector<managers::StatsManager::EventPtr> definitions;
        int32_t id = 1;
        for (const char* name : {"session_quality", "load_game_profile"}) {
            auto event = std::make_shared<managers::vo::StatEventVO>();
            event->id = id++;
            event->name = name;
            event->stats = rt::VectorObject::create();
            definitions.push_back(event);
        }
        managers::StatsManager::loadFinalize(std::move(definitions), {});
        managers::StatsManager::debugTraceStats = true;
        auto lines = std::make_shared<std::vector<std::string>>();
        // The log keeps the sink after this function has returned, so the lambda holds the shared
        // pointer by value. A reference to a local would dangle at the next log line.
        rt::Log::setSink([lines](rt::LogLevel, std::string_view, std::string_view message) {
            lines->emplace_back(message);
        });
        return lines;
    }
    // Counts lines and not occurrences: a line that contains part twice still counts once.
    static size_t countWith(const std::vector<std::string>& lines, std::string_view part) {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    // Makes ms the time of the last input. The clock is left standing there too, so the caller has
    // to move it on before any idle time builds up.
    void idleSince(double ms) {
        clock->setTime(ms);
        managers::InputManager::resetLastEventTime();
    }

    // Declared first and therefore destroyed last, after the other members, which work with its
    // time.
    vex::test::ManualClock::Installed clock;
    std::shared_ptr<rt::EventDispatcher> frameSource = std::make_shared<rt::EventDispatcher>();
    std::shared_ptr<vex::test::FakeGameServices> services;
    std::shared_ptr<Game> game;
};

// ---- modes -----------------------------------------------------------------------------

TEST_F(GameControllerTest, ModeNames) {
    // 26 is a gap inside the range of known modes, so a number between two valid ones can still
    // have no name. Callers have to expect nullptr.
    EXPECT_EQ(Game::getGameModeString(26), nullptr);
    EXPECT_EQ(Game::getGameModeString(-1), nullptr);
    EXPECT_STREQ(Game::getGameModeString(35), "kGameModePreMap");
    EXPECT_STREQ(Game::getGameModeString(15), "GAME_MODE_PLAY");
    // The number in a name is not the mode: LOADING10 is 14. The name must be complete, so "PLAY"
    // without its prefix gives -1.
    EXPECT_EQ(Game::gameModeFromString("GAME_MODE_LOADING10"), 14);
    EXPECT_EQ(Game::gameModeFromString("PLAY"), -1);
    EXPECT_FALSE(Game::isLoadingMode(-1));
    // 14 still counts as loading, while 15 is GAME_MODE_PLAY and does not.
    EXPECT_TRUE(Game::isLoadingMode(14));
    EXPECT_FALSE(Game::isLoadingMode(15));
}

// The path is play, debug, map. When the map is entered the previous mode is still play, because
// debug is not recorded as one. Entering debug blocks input once, and leaving it must lift exactly
// that block, or the count would stay at 1.
TEST_F(GameControllerTest, DebugIsNeverThePreviousModeAndLeavingItUnblocksTheWorld) {
    Game::setGameMode(Game::GAME_MODE_PLAY);
    Game::setGameMode(Game::GAME_MODE_DEBUG);
    EXPECT_EQ(managers::InputManager::blockedInputCount(), 1);
    Game::setGameMode(Game::GAME_MODE_MAP);
    EXPECT_EQ(Game::previousMode(), Game::GAME_MODE_PLAY);
    EXPECT_EQ(managers::InputManager::blockedInputCount(), 0);
}

// The mode is first set at 1000 and the clock then moves to 1500. Setting the same mode again must
// send no event and leave both times alone; a refreshed input time would read 1500. Only the real
// change to the map sends the event and moves the last input time.
TEST_F(GameControllerTest, SettingTheSameModeChangesNothing) {
    Game::setGameMode(Game::GAME_MODE_PLAY);
    int events = 0;
    game->addEventListener(std::string(Game::EVENT_GAME_MODE_CHANGED), [&](gpu2d::events::Event&) { ++events; });
    clock->advance(500);
    const int32_t changedAt = Game::modeChangeTime();
    Game::setGameMode(Game::GAME_MODE_PLAY);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Game::modeChangeTime(), changedAt);
    EXPECT_EQ(managers::InputManager::getLastEventTime(), 1000u);
    Game::setGameMode(Game::GAME_MODE_MAP);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(managers::InputManager::getLastEventTime(), 1500u);
}

// The level is kept as a floating-point number and cut, not rounded, so 244.9 gives 244. After
// Game::reset the static getter answers -1, although the fixture still holds the old game.
TEST_F(GameControllerTest, CurrentLevelIsTruncated) {
    game->curLevel = 244.9;
    EXPECT_EQ(Game::getCurLevel(), 244);
    Game::reset();
    EXPECT_EQ(Game::getCurLevel(), -1);
}

// ---- layers ----------------------------------------------------------------------------

struct LayerRow {
    int32_t mode;
    // Compared in child order, as gpuLayers returns it, so a wrong stacking fails too.
    std::vector<std::string> gpu;
    // Must be written in alphabetical order, because nativeLayers sorts its names.
    std::vector<std::string> native;
};

TEST_F(GameControllerTest, LayerTable) {
    const std::vector<std::string> allNative = {"debugHud", "debugPanel", "dialogs", "hud", "loadingUi", "tutorial"};
    // The dialog and overlay layers that stay visible behind no other layer. withFront appends
    // them to a mode's own layers, so {"battle"} becomes battle followed by these five, ending
    // with LightsOutLayer.
    const std::vector<std::string> front = {"ModalDialogLayer", "spotlights", "TutorialDialogLayer", "LoginFlowLayer",
                                            "LightsOutLayer"};
    const auto withFront = [&](std::vector<std::string> layers) {
        layers.insert(layers.end(), front.begin(), front.end());
        return layers;
    };
    // All thirteen layers, in the order they have when a mode hides none of them.
    const std::vector<std::string> untouched = {"background", "battle", "dragZone", "playfield", "vignette",
                                                "playerLocationArrow", "campaignLayer", "challengeLayer",
                                                "ModalDialogLayer", "spotlights", "TutorialDialogLayer",
                                                "LoginFlowLayer", "LightsOutLayer"};
    const std::vector<LayerRow> rows = {
        {Game::GAME_MODE_LOADING1, withFront({}), {"loadingUi"}},
        {Game::GAME_MODE_MAP, withFront({"campaignLayer"}), {"dialogs", "loadingUi", "tutorial"}},
        {Game::kGameModePreMap, withFront({"campaignLayer"}), {"dialogs", "loadingUi", "tutorial"}},
        {Game::GAME_MODE_CHALLENGE_MAP, withFront({"challengeLayer"}), {"dialogs", "loadingUi", "tutorial"}},
        {Game::GAME_MODE_BATTLE, withFront({"battle"}), {"dialogs", "loadingUi", "tutorial"}},
        {Game::GAME_MODE_DEBUG, {}, allNative},
        {Game::GAME_MODE_LEVEL_EDITOR, withFront({"playfield"}), allNative},
        {Game::GAME_MODE_END_OF_BATTLE, untouched, allNative},
        {Game::GAME_MODE_PRE_BATTLE, untouched, allNative},
        {Game::GAME_MODE_PLAY,
         withFront({"background", "dragZone", "playfield", "vignette", "playerLocationArrow"}),
         {"debugHud", "dialogs", "hud", "loadingUi", "tutorial"}},
    };
    addAllLayers();
    for (const LayerRow& row : rows) {
        // Going through another mode and showing everything first makes the rows independent.
        // Otherwise a layer hidden by the row before could pass for one that this mode hides.
        Game::forceSetGameMode(Game::GAME_MODE_PICKER_PANEL);
        game->display->showAllLayers();
        game->m_NativeDisplay->showAllLayers();
        Game::forceSetGameMode(row.mode);
        EXPECT_EQ(gpuLayers(), row.gpu) << Game::getGameModeString(row.mode);
        EXPECT_EQ(nativeLayers(), row.native) << Game::getGameModeString(row.mode);
    }
}

// ---- delayed calls ---------------------------------------------------------------------

TEST_F(GameControllerTest, ADelayOfZeroWaitsForTheClock) {
    // A call is due only once the clock has passed its time, so a delay of 0 does not run within
    // the same millisecond. After 1 ms it runs and leaves the queue, which the third update
    // proves.
    int calls = 0;
    Game::queueFunc([&](const std::vector<rt::Value>&) { ++calls; }, {}, 0);
    game->updateFuncQueue();
    EXPECT_EQ(calls, 0);
    clock->advance(1);
    game->updateFuncQueue();
    EXPECT_EQ(calls, 1);
    game->updateFuncQueue();
    EXPECT_EQ(calls, 1);
}

TEST_F(GameControllerTest, ARequiredModeCallWaitsForItsMode) {
    Game::forceSetGameMode(Game::GAME_MODE_LOADING3);
    auto options = rt::Object::create();
    // 15 is GAME_MODE_PLAY, while the game is still in a loading mode.
    options->set("requiredMode", 15);
    std::vector<rt::Value> seen;
    Game::queueFunc([&](const std::vector<rt::Value>& params) { seen = params; }, {rt::Value(7)}, 0.5,
                    rt::Value(options));
    // The delay is long over by now, so only the mode can still hold the call back. It has to stay
    // in the queue and keep its parameters until the mode fits.
    clock->advance(60000);
    game->updateFuncQueue();
    EXPECT_TRUE(seen.empty());
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    game->updateFuncQueue();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].toInt32(), 7);
}

// A call may add to the queue while the queue is being run, so the pass has to cope with growth.
// The delay of -1 makes "second" due at once, and it runs in the same pass. "quiet" was queued
// first but waits for the dialog without holding up the calls behind it.
TEST_F(GameControllerTest, ACallQueuedByACallRunsInThatPassAndNoModalsWaitsForDialogs) {
    std::vector<std::string> order;
    auto noModals = rt::Object::create();
    noModals->set("noModals", true);
    Game::queueFunc([&](const std::vector<rt::Value>&) { order.push_back("quiet"); }, {}, 0, rt::Value(noModals));
    Game::queueFunc(
        [&](const std::vector<rt::Value>&) {
            order.push_back("first");
            Game::queueFunc([&](const std::vector<rt::Value>&) { order.push_back("second"); }, {}, -1);
        },
        {}, 0);
    services->m_HasModalDialog = true;
    clock->advance(1);
    game->updateFuncQueue();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // The clock does not move between the two passes, so it is the closed dialog alone that
    // releases "quiet".
    services->m_HasModalDialog = false;
    game->updateFuncQueue();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "quiet"}));
    EXPECT_TRUE(game->funcQueueForTests().empty());
}

// ---- the update ------------------------------------------------------------------------

TEST_F(GameControllerTest, UpdateOrderDelayedCallsThenTutorialsThenTheModeStep) {
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    // The delayed call writes into the same list as the fake services, so one list shows the order
    // across both.
    Game::queueFunc([&](const std::vector<rt::Value>&) { services->m_Calls.push_back("delayed"); }, {}, -1);
    // Cleared after the mode switch, so that calls made by the switch itself do not appear in the
    // expected order.
    services->m_Calls.clear();
    clock->advance(33);
    game->update();
    EXPECT_EQ(services->m_Calls, (std::vector<std::string>{"delayed", "tutorialUpdate", "buildingUpdate"}));
}

TEST_F(GameControllerTest, ProgressCreepsToTheCapAndTwoUpdatesInOneMillisecondKeepTheRates) {
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    // 200 frames of 33 ms are 6.6 seconds, enough for the progress to reach its cap of 175 and
    // stay there.
    for (int i = 0; i < 200; ++i) {
        clock->advance(33);
        game->update();
    }
    EXPECT_EQ(game->getLoadingProgress(), 175);
    // A negative step must not lower the progress, and a step of 1000 from the start is cut at the
    // same cap.
    game->incLoadingProgress(-5);
    EXPECT_EQ(game->getLoadingProgress(), 175);
    game->resetLoadingProgress();
    game->incLoadingProgress(1000);
    EXPECT_EQ(game->getLoadingProgress(), 175);

    // 1000 / 33 is about 30.3, kept as 30. The next update comes without a clock step, so its
    // elapsed time is 0 and no rate can be computed from it; the former rates have to remain.
    EXPECT_EQ(game->m_FrameRate, 30);
    game->update();
    EXPECT_EQ(game->m_TimeElapsed, 0);
    EXPECT_EQ(game->m_FrameRate, 30);
    EXPECT_EQ(game->m_AverageFrameRate, 30);
}

// The counter is raised before it is tested against multiples of 18000: 17999 becomes 18000 and
// sends, 35999 becomes 36000 and sends, while 36000 becomes 36001 and sends nothing.
TEST_F(GameControllerTest, SessionQualityGoesOutEvery18000thFrameOnly) {
    const auto lines = traceStats();
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    struct FrameCase {
        uint32_t before;
        size_t sent;
    };
    // The frame counter before one update, and how many statistics that update sends.
    for (const FrameCase c : {FrameCase{17997, 0}, FrameCase{17998, 0}, FrameCase{17999, 1}, FrameCase{35999, 1},
                              FrameCase{36000, 0}}) {
        // Emptied per case, so the count covers this one update only.
        lines->clear();
        game->m_FrameNum = c.before;
        clock->advance(33);
        game->update();
        EXPECT_EQ(countWith(*lines, "STAT EVENT: session_quality"), c.sent) << c.before + 1;
    }
}

TEST_F(GameControllerTest, IdleAfterMoreThanFiveMinutesOnly) {
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    idleSince(10000);
    // The limit itself does not count as idle: exactly 300000 ms after the last input no flag is
    // set, one millisecond later both are.
    game->checkForIdle(10000 + 300000);
    EXPECT_EQ(GameLoader::s_GameLoader->errorFlags(), 0u);
    game->checkForIdle(10000 + 300001);
    EXPECT_EQ(GameLoader::s_GameLoader->errorFlags(),
              GameLoader::kFlagsUserModal | GameLoader::kFlagsNeedSessionData);
}

TEST_F(GameControllerTest, AnEarlySwitchToTheMapSkipsTheRestOfPlay) {
    class SwitchingServices : public vex::test::FakeGameServices {
    public:
        // Changes the mode from inside the play step, so update has to notice that the mode it
        // started with is gone.
        void buildingUpdate(int32_t) override { Game::setGameMode(Game::GAME_MODE_MAP); }
    };
    // Replaces the fixture's services. The member services still points to the former fake, which
    // no longer gets any calls in this test.
    game::GameServices::install(std::make_shared<SwitchingServices>());
    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    idleSince(0);
    // 400000 ms without input is over the 300000 ms idle limit, yet the switch to the map must
    // leave the loader without error flags.
    clock->setTime(400000);
    game->update();
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_MAP);
    EXPECT_EQ(GameLoader::s_GameLoader->errorFlags(), 0u);
}

// ---- life cycle ------------------------------------------------------------------------

struct AwayCase {
    int32_t mode;
    bool suspended;
    // Milliseconds between deactivation and activation.
    uint32_t awayMs;
    // Whether the return has to ask for a new session, seen as a nonzero errorFlags.
    bool reestablishes;
};

// In battle the limit is 10000 ms, and reaching it is enough: 9999 resumes. In play even 600000 ms
// resumes as long as the game was not suspended, but a suspended game needs a new session after a
// single millisecond.
TEST_F(GameControllerTest, ActivationResumesOrReestablishes) {
    const AwayCase cases[] = {
        {Game::GAME_MODE_BATTLE, false, 9999, false},
        {Game::GAME_MODE_BATTLE, false, 10000, true},
        {Game::GAME_MODE_PLAY, false, 600000, false},
        {Game::GAME_MODE_PLAY, true, 1, true},
    };
    rt::Event event("activate");
    for (const AwayCase& c : cases) {
        // A fresh loader per row, because flags set by an earlier row would otherwise still be
        // there and make a resumed row look reestablished.
        GameLoader::s_GameLoader = GameLoader::create(*frameSource);
        Game::forceSetGameMode(c.mode);
        clock->setTime(100000);
        // Written directly instead of sending a deactivation first. The handler measures the
        // absence from this time and must set it back to 0.
        Game::s_DeactivateTime = 100000;
        game->m_IsSuspended = c.suspended;
        clock->advance(c.awayMs);
        game->onActivateHandler(event);
        EXPECT_EQ(GameLoader::s_GameLoader->errorFlags() != 0, c.reestablishes) << c.mode << " " << c.awayMs;
        EXPECT_EQ(Game::s_DeactivateTime, 0u);
        EXPECT_TRUE(Game::IsActive());
    }
    // Four rows give four calls, so the tutorial is told both after a resume and after a request
    // for a new session.
    EXPECT_EQ(services->count("tutorialOnGameLoadComplete"), 4u);
}

TEST_F(GameControllerTest, ALongSuspensionSendsTheProfileBeforeTheNewSession) {
    const auto lines = traceStats();
    auto options = rt::Object::create();
    options->set("mainPlayer", true);
    options->set("loadBlobData", false);
    game::Player::setPlayer(game::Player::create(rt::Value(options)));
    rt::Event event("activate");
    // Both absences need a new session because the game was suspended. The profile goes out only
    // above 180000 ms, so the first value, exactly on the limit, must send none.
    for (const uint32_t away : {180000u, 180001u}) {
        lines->clear();
        GameLoader::s_GameLoader = GameLoader::create(*frameSource);
        Game::forceSetGameMode(Game::GAME_MODE_PLAY);
        clock->setTime(100000);
        Game::s_DeactivateTime = 100000;
        game->m_IsSuspended = true;
        clock->advance(away);
        game->onActivateHandler(event);
        EXPECT_NE(GameLoader::s_GameLoader->errorFlags(), 0u) << away;
        EXPECT_EQ(countWith(*lines, "STAT EVENT: load_game_profile"), away > 180000 ? 1u : 0u) << away;
    }
}

TEST_F(GameControllerTest, ReloadingSaveDataLetsTheMainPlayerGo) {
    auto options = rt::Object::create();
    options->set("mainPlayer", true);
    options->set("loadBlobData", false);
    auto old = game::Player::create(rt::Value(options));
    game::Player::setPlayer(old);
    // Makes sure the player is listed beforehand; without this, the check for its absence below
    // would prove nothing.
    ASSERT_NE(std::find(game::Player::allInstances().begin(), game::Player::allInstances().end(), old),
              game::Player::allInstances().end());
    // Lets detailed messages through, so that the line looked for below is not filtered out before
    // it reaches the sink.
    rt::Log::setLevel(rt::LogLevel::Debug);
    std::vector<std::string> lines;
    rt::Log::setSink([&](rt::LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
    game::Player::reloadSaveData();
    EXPECT_EQ(countWith(lines, "Reload save data"), 1u);
    EXPECT_EQ(std::find(game::Player::allInstances().begin(), game::Player::allInstances().end(), old),
              game::Player::allInstances().end());
    // The local pointer old keeps the object alive after the list has let go of it, so its cleared
    // fields can still be read.
    EXPECT_FALSE(old->m_PlayerSaveData);
    EXPECT_FALSE(old->m_PlayerDataLoaded);
    // The sink refers to the local lines, so it must be removed before the test returns; anything
    // logged during TearDown would write to a destroyed vector.
    rt::Log::setSink(nullptr);
}

TEST_F(GameControllerTest, AReloadDrainsTheBattleAndGoesHome) {
    // The fields get values first, so that what is found after the reload comes from the clean-up
    // and not from a fresh object.
    game->m_BattleId = 12;
    game->m_PvpBattleType = 3;
    game->m_BattleParams = rt::Value(1);
    game->m_CurrentSinglePlayerChallenge = rt::Value(2);
    game->onPlayerDataReload();
    EXPECT_EQ(game->m_BattleId, -1);
    EXPECT_EQ(game->m_PvpBattleType, 0);
    EXPECT_TRUE(game->m_BattleMonsters.empty());
    EXPECT_TRUE(game->m_BattleParams.isNull());
    EXPECT_TRUE(game->m_CurrentSinglePlayerChallenge.isNull());
    // After the clean-up the game is in the load mode with level 244, and the dialogs are closed
    // and the battle log loaded once each.
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_LOAD);
    EXPECT_EQ(Game::getCurLevel(), 244);
    EXPECT_EQ(services->count("closeAllDialogs"), 1u);
    EXPECT_EQ(services->count("loadBattleLog"), 1u);
}

// ---- world input -----------------------------------------------------------------------

class RecordingLoot : public engine::Loot {
public:
    // Replaces the real collecting with a count, so a test can tell whether a click reached the
    // loot and how often.
    void collect() override { ++collected; }
    int collected = 0;
};

// Builds the native event and wraps it in the engine event that inputHandler takes. Only the alt
// key can be chosen; the other two modifiers stay off.
engine::MouseEvent worldEvent(const char* type, bool altKey = false) {
    auto native = std::make_shared<rt::MouseEvent>(type);
    native->setModifiers(false, altKey, false);
    return engine::MouseEvent(native);
}

TEST_F(GameControllerTest, LootClicksInPlayOnlyAndClickTargetsAlways) {
    auto loot = std::make_shared<RecordingLoot>();
    // The object under the pointer is set directly, so the test needs no display and no positions.
    managers::InputManager::playfieldTarget = loot;
    auto click = worldEvent(engine::MouseEvent::CLICK);
    // On the map the loot is not collected, but clickTarget still becomes the loot's model:
    // remembering the target does not depend on the mode.
    Game::forceSetGameMode(Game::GAME_MODE_MAP);
    EXPECT_EQ(game->handleLootPickups(click), 0);
    game->inputHandler(click);
    EXPECT_EQ(loot->collected, 0);
    EXPECT_EQ(game->clickTarget, loot->model());

    Game::forceSetGameMode(Game::GAME_MODE_PLAY);
    auto press = worldEvent(engine::MouseEvent::MOUSE_DOWN);
    // Cleared because the click on the map has set it. Only then does the null below show that a
    // press, unlike a click, records no target.
    game->clickTarget = nullptr;
    game->inputHandler(press);
    EXPECT_EQ(loot->collected, 0);
    EXPECT_EQ(game->clickTarget, nullptr);
    // The same click event as on the map now collects, so the mode makes the difference.
    game->inputHandler(click);
    EXPECT_EQ(loot->collected, 1);
    EXPECT_EQ(game->handleAttackingMonster(click), 0);

    // An alt-click with nothing under the finger is a plain click.
    managers::InputManager::playfieldTarget = nullptr;
    auto altClick = worldEvent(engine::MouseEvent::CLICK, true);
    game->inputHandler(altClick);
    EXPECT_EQ(game->clickTarget, nullptr);
    EXPECT_EQ(game->handleTileClicks(altClick), 0);
}

} // namespace
