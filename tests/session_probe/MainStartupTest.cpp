// The start-up sequence and its step table: the steps each kind of run
// registers, their order and dependencies, and the sequence from the first
// stage to the game handed to the frame driver, on instant steps.

#include "art/ArtTestSupport.h"
#include "managers/ManagerTestSupport.h"

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/display/NativeDisplay.h"
#include "game/player/Player.h"
#include "game/session/ClientRun.h"
#include "game/session/Debug.h"
#include "game/session/Game.h"
#include "game/session/GameLoader.h"
#include "game/session/GameServices.h"
#include "game/session/Main.h"
#include "managers/session/InitManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "support/FakeGameServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using game::Main;
using game::StartupStep;

// Keeps the registration order, so callers can compare whole lists or look at the last entry.
std::vector<std::string> names(const std::vector<StartupStep>& steps) {
    std::vector<std::string> found;
    for (const StartupStep& step : steps)
        found.push_back(step.name);
    return found;
}

// The two arguments each add one step at the end of a common table of 46: the second adds
// DummyPlayerTags, the first WaitForLoadingScreen. With both set, the count is 48.
TEST(MainStartupSteps, CountsByKindOfRun) {
    EXPECT_EQ(Main::startupSteps(false, false).size(), 46u);
    EXPECT_EQ(Main::startupSteps(false, true).size(), 47u);
    EXPECT_EQ(Main::startupSteps(true, true).size(), 48u);
    EXPECT_EQ(names(Main::startupSteps(false, true)).back(), "DummyPlayerTags");
    EXPECT_EQ(names(Main::startupSteps(true, false)).back(), "WaitForLoadingScreen");
}

// Registration order is not completion order. MonsterManager, for example, is registered ten
// places before SpecialEventsManager, which it depends on, so the order and the dependencies are
// checked separately.
TEST(MainStartupSteps, OrderAndDependencies) {
    const auto steps = Main::startupSteps(true, true);
    const std::vector<std::string> expected = {
        "AssetManager", "SaveDataManager", "GlobalDataManager", "SnoAssetManager", "Platform", "Debug", "Nav",
        "DeviceCapabilitiesManager", "UIManager", "TransactionManager", "PvpManager", "ABTestManager", "Settings",
        "Macro", "FeaturedManager", "MonsterRarityManager", "ElementManager", "ModelManager", "LocalizationManager",
        "DailyNewsManager", "EffectTags", "MonsterManager", "TutorialManager", "TileTags", "SoundManager",
        "LootManager", "LevelTags", "CampaignManager", "ChallengeManager", "MPTournamentManager",
        "PlayerTitleManager", "SpecialEventsManager", "ReferralManager", "SkillPointManager", "TalismanManager",
        "StatsManager", "InitialScale", "FilenameTagVO", "AllianceManager", "GlobalChatManager", "BreedingManager",
        "BuildingManager", "StoreManager", "TipsManager", "DailyBonusManager", "HomeworldManager",
        "DummyPlayerTags", "WaitForLoadingScreen"};
    EXPECT_EQ(names(steps), expected);

    // The map points into steps, which therefore must not be changed or go away while the map is
    // in use. A name looked up below has to be in the table, because operator[] gives a null
    // pointer for an absent key.
    std::map<std::string, const StartupStep*> byName;
    for (const StartupStep& step : steps)
        byName[step.name] = &step;
    EXPECT_EQ(byName["MonsterManager"]->dependencies,
              (std::vector<std::string>{"LocalizationManager", "GlobalDataManager", "SpecialEventsManager"}));
    EXPECT_EQ(byName["BuildingManager"]->dependencies,
              (std::vector<std::string>{"TileTags", "LootManager", "GlobalDataManager", "ABTestManager", "Macro",
                                        "UIManager"}));
    EXPECT_FALSE(byName["PvpManager"]->isStandIn);
    EXPECT_FALSE(byName["MPTournamentManager"]->isStandIn);
    EXPECT_FALSE(byName["BuildingManager"]->isStandIn);
    EXPECT_FALSE(byName["AllianceManager"]->isStandIn);
    EXPECT_FALSE(byName["GlobalChatManager"]->isStandIn);
    EXPECT_FALSE(byName["ReferralManager"]->isStandIn);
    EXPECT_FALSE(byName["StoreManager"]->isStandIn);
    EXPECT_FALSE(byName["DailyBonusManager"]->isStandIn);
    EXPECT_FALSE(byName["LevelTags"]->isStandIn);
    EXPECT_FALSE(byName["LootManager"]->isStandIn);
    EXPECT_FALSE(byName["SkillPointManager"]->isStandIn);
    EXPECT_FALSE(byName["TutorialManager"]->isStandIn);
    EXPECT_FALSE(byName["FeaturedManager"]->isStandIn);

    // Every dependency is registered, and an order exists that meets them all.
    std::set<std::string> complete;
    // Each pass completes the steps whose dependencies are met. As long as an order exists, a pass
    // finishes at least one more step, so as many passes as steps are enough. With a cycle, its
    // members never become ready and the set stays smaller than the table.
    for (size_t pass = 0; pass < steps.size() && complete.size() < steps.size(); ++pass) {
        for (const StartupStep& step : steps) {
            bool ready = true;
            for (const std::string& dependency : step.dependencies) {
                // Reports a misspelt or unregistered dependency by name; the size check after the
                // loop would only show that something is stuck.
                EXPECT_TRUE(byName.count(dependency)) << step.name << " <- " << dependency;
                ready = ready && complete.count(dependency);
            }
            if (ready)
                complete.insert(step.name);
        }
    }
    EXPECT_EQ(complete.size(), steps.size());
    for (const StartupStep& step : steps)
        EXPECT_TRUE(step.init && step.inited) << step.name;
}

// A step without dependencies is printed as its bare name; otherwise an arrow and a
// comma-separated list follow. The line index is the position in the registration order.
TEST(MainStartupSteps, DumpLines) {
    const auto lines = game::ClientRun::startupStepLines(false, false);
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines[0], "AssetManager");
    EXPECT_EQ(lines[2], "GlobalDataManager <- Platform");
    EXPECT_EQ(lines[10], "PvpManager <- TransactionManager, GlobalDataManager");
}

TEST(MainStartupSteps, Languages) {
    EXPECT_EQ(Main::languageIndex("pt"), 6);
    EXPECT_EQ(Main::languageIndex("ja"), 0);
    EXPECT_EQ(Main::languageIndex("fr"), 1);
}

// Runs the real sequence in Main on replaced steps. doMain0 starts it, runUntilInitComplete turns
// the frames, and the fake services record the calls and hold alerts or the login until the test
// releases them.
class MainSequenceTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("hud_test"), "hud_test"));
        services = std::make_shared<vex::test::FakeGameServices>();
        game::GameServices::install(services);
        // Every step completes at once; the save records are real (the player needs them).
        Main::s_StepFilter = [this](StartupStep& step) {
            // Recorded before the early return, so SaveDataManager is counted too and the total
            // can be compared with the size of the step table.
            registered.push_back(step.name);
            if (step.name == "SaveDataManager")
                return;
            step.init = [] {};
            step.inited = [] { return true; };
        };
    }
    void TearDown() override {
        main.reset();
        // The filter is static and captures this fixture, so it must be gone before the fixture is
        // destroyed.
        Main::s_StepFilter = nullptr;
        game::Game::reset();
        game::GameLoader::reset();
        game::Player::reset();
        managers::InitManager::reset();
        engine::NativeDisplay::reset();
        art::ArtLibrary::reset();
        game::GameServices::install(nullptr);
        game::Debug::reset();
        ManagerTest::TearDown();
    }
    // Stops as soon as there is a game or a login is being held, and gives up after 20 turns of 50
    // ms. It does not fail by itself, so callers assert which of the two happened.
    void runUntilInitComplete() {
        for (int i = 0; i < 20 && !main->game() && !services->m_PendingLogin; ++i) {
            clock->advance(50);
            runFrames();
        }
    }

    std::shared_ptr<vex::test::FakeGameServices> services;
    // Created with the fixture, before SetUp has installed the services and the filter; the
    // sequence starts only when a test calls doMain0.
    std::shared_ptr<Main> main = std::make_shared<Main>();
    std::vector<std::string> registered;
};

TEST_F(MainSequenceTest, InstantStepsReachTheGameInOrder) {
    main->doMain0();
    // All steps are registered before doMain0 returns. This first-time run has 47, the common 46
    // plus one of the two optional steps; the returning player further down gets 46.
    EXPECT_EQ(registered.size(), 48u - 1u);
    runUntilInitComplete();
    ASSERT_TRUE(main->game());
    EXPECT_EQ(main->stages(),
              (std::vector<std::string>{"doMain0", "doMain1", "initComplete", "addGame", "setGame"}));
    // The driver has to hold the very game that Main created, not a second one.
    EXPECT_EQ(game::GameLoader::s_GameLoader->game(), main->game());
    EXPECT_TRUE(game::Globals::s_FirstTimePlayer);
    EXPECT_EQ(services->count("battleInit"), 1u);
    // The first-time loading screen, then the ordinary one.
    EXPECT_EQ(services->m_Calls.front(), "showLoadingScreen true");
    EXPECT_EQ(services->count("showLoadingScreen false"), 1u);
}

TEST_F(MainSequenceTest, FreeSpaceFailingTwiceShowsTwoAlerts) {
    // With these two records in storage the run counts as a returning player's, which the last two
    // checks of this test confirm.
    storage.write("userGuid", "{}");
    storage.write("previousPlayInfo", "{\"previousAppVersion\":\"1.2.3\"}");
    // The name is built from the test clock cut to whole units. Nothing advances that clock during
    // this test, so each attempt meets the same path until the folder is removed.
    const auto blocker = storage.path() / ("dummy" + std::to_string(static_cast<int64_t>(clock->wallTime())));
    // A folder with something in it where the scratch file would go: the write fails.
    std::filesystem::create_directories(blocker / "keep");
    main->doMain0();
    ASSERT_EQ(services->m_Alerts.size(), 1u);
    EXPECT_EQ(main->stages().back(), "testSpace");
    // Pressing the alert retries at once. The folder is still there, so the second attempt fails
    // and a new alert replaces the pressed one, which keeps the count at one.
    services->pressAlert();
    ASSERT_EQ(services->m_Alerts.size(), 1u);
    std::filesystem::remove_all(blocker);
    // The third attempt finds the path free, so the sequence goes on to doMain1. That makes three
    // testSpace stages for two alerts.
    services->pressAlert();
    EXPECT_TRUE(services->m_Alerts.empty());
    EXPECT_EQ(main->stages(), (std::vector<std::string>{"doMain0", "testSpace", "testSpace", "testSpace", "doMain1"}));
    EXPECT_FALSE(game::Globals::s_FirstTimePlayer);
    EXPECT_EQ(registered.size(), 46u);
}

TEST_F(MainSequenceTest, HomeUnderAttackWaitsWithTheDialogUntilLogin) {
    // Holding the login stops the sequence before the game is created, which is also what ends
    // runUntilInitComplete here.
    services->m_HoldLogin = true;
    main->doMain0();
    runUntilInitComplete();
    ASSERT_TRUE(services->m_PendingLogin);
    services->attackUntil(123);
    EXPECT_TRUE(main->isWaitingDialogShown());
    // A second report while the dialog is open only moves its end time to 124; opening another
    // dialog would raise the count to two.
    services->attackUntil(124);
    EXPECT_EQ(services->count("gettingAttackedDialog"), 1u);
    EXPECT_EQ(services->count("updateEndTime 124"), 1u);
    // The rest of the sequence runs inside this call: the game exists and the dialog is closed
    // without another frame.
    services->allowLogin();
    EXPECT_TRUE(main->game());
    EXPECT_FALSE(main->isWaitingDialogShown());
    EXPECT_EQ(services->count("closeWaitingDialog"), 1u);
}

} // namespace
