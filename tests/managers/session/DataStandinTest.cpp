// The data start-up steps against the stand-in server on loopback: the data
// file and the daily news come over HTTP from the content-delivery folder
// that the content compiler builds from the bundled content, the session
// start may name a replacement data file, and a data file the server lacks
// ends in the retry alert.

#ifdef VEX_HAVE_STANDIN

#include "managers/assets/loader/SnoVO.h"
#include "managers/ManagerTestSupport.h"
#include "managers/StandinClientTest.h"

#include "contentc/CdnBuilder.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "contentc/Stash.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/app/Settings.h"
#include "engine/defs/Defs.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/PatchTagVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/LoadManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/assets/UIManager.h"
#include "managers/assets/loader/SnoVO.h"
#include "managers/events/EventBindings.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/loot/LootManager.h"
#include "managers/platform/DeviceCapabilitiesManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/DailyNewsServices.h"
#include "managers/session/DataStartupSteps.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include "support/FakeEventPlayer.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::GlobalDataManager;
using managers::InitManager;
using managers::LocalizationManager;
using nlohmann::json;

// Relative to the delivery folder. The same text names the file on disk, the path in the server
// log and the path in a scripted rule, so all three have to agree.
constexpr const char* kDataFile = "assets/xml/globaldataios.sno";
// The content build does not supply this file; the tests that need it put it there themselves.
constexpr const char* kPatchFile = "assets/xml/globalDataPatch.sno";

// Records like its base, and hands the data file location and the asset
// ticks on to the real managers, as the game's own services do.
class ForwardingServices : public vex::test::RecordingSessionServices {
public:
    // The qualified call runs the real service, which the recording base leaves out. Without it
    // the name would be noted but the data manager would not learn of the replacement file.
    void setGlobalDataFile(std::string_view name) override {
        RecordingSessionServices::setGlobalDataFile(name);
        SessionServices::setGlobalDataFile(name);
    }
    // Loads advance on these ticks, so a start-up that only recorded them would wait for its files
    // until the time limit.
    void updateAssets(double elapsedMs, uint32_t flags) override {
        RecordingSessionServices::updateAssets(elapsedMs, flags);
        SessionServices::updateAssets(elapsedMs, flags);
    }
};

// Plays a whole client against a real local server. A test first calls startServer, then prepares
// patches or scripted answers, then calls startClient and ticks until start-up ends; a second
// startClient stands for the next process.
class DataStandinTest : public vex::test::StandinClientTest {
protected:
    // The recorder is created once for each test, not for each client start, so its calls and
    // alerts add up over both starts of a test.
    void SetUp() override {
        StandinClientTest::SetUp();
        resetManagers();
        services = std::make_shared<ForwardingServices>();
        managers::SessionServices::install(services);
        // An application folder without the data file: it can only come from the server.
        rt::Config::instance().set("contentDir", package.path().string());
    }

    // The managers let go of their state before the base takes down what they worked with.
    void TearDown() override {
        resetManagers();
        StandinClientTest::TearDown();
    }

    // Clears the static state that would tell a second start from a fresh process. The storage
    // folder, the server and the installed session services are left as they are, which is what
    // lets the cache tests start twice.
    static void resetManagers() {
        InitManager::reset();
        managers::PlatformManager::reset();
        managers::TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        managers::AssetManager::reset();
        managers::SnoAssetManager::reset();
        GlobalDataManager::reset();
        engine::vo::FilenameTagVO::reset();
        LocalizationManager::reset();
        managers::DeviceCapabilitiesManager::reset();
        managers::UIManager::reset();
        managers::DailyNewsServices::install(nullptr);
        game::Globals::reset();
    }

    // Compiles the bundled content into the server's content-delivery folder
    // and starts the server on it.
    void startServer() {
        // The classes must be known before the content is compiled into typed objects.
        contentc::registerContentClasses();
        const std::filesystem::path content =
            vex::test::testDataFolder().parent_path().parent_path() / "content";
        ASSERT_NO_THROW(contentc::CdnBuilder::build(content, cdn.path()));
        ASSERT_TRUE(std::filesystem::exists(cdn.path() / kDataFile));
        standin::ServerOptions options;
        options.cdnDir = cdn.path();
        ASSERT_NO_FATAL_FAILURE(startStandin(std::move(options)));
        rt::setHttpTransport(curl);
        // The address is known only once the server runs, so the setting comes after the start.
        // Without it the client would ask some other place for its files.
        rt::Config::instance().set("cdnUrl", server->baseUrl() + "cdn/");
    }

    // A client process starting: fresh managers and settings, the storage
    // folder of the one before.
    void startClient() {
        // The reset comes first because it also clears the globals: settings loaded or a build
        // identifier set before it would be lost.
        resetManagers();
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        managers::TimeManager::init();
        managers::TransactionManager::init();
        // Has to be cleared before the start, or the true left by an earlier client would end the
        // next wait at once.
        isComplete = false;
        // The platform step is registered by hand ahead of the data steps, since it is not one of
        // the steps that registerSteps adds here.
        InitManager::registerFunction("Platform", &managers::PlatformManager::init,
                                      &managers::PlatformManager::inited);
        managers::DataStartupSteps::registerSteps();
        InitManager::start([this] { isComplete = true; });
    }

    // Runs start-up ticks until `isDone` (at most 10 s of real time).
    bool tickUntil(const std::function<bool()>& isDone) {
        // Two clocks are at work: the transfers take real time, so the limit is measured in real
        // time, while the start-up timer runs on the fake clock that the loop advances.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!isDone()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // One timer period for each pass lets every frame run the next start-up check. The
            // short wait after the frame gives the transfer time to move on and keeps the loop
            // from spinning.
            clock->advance(InitManager::kTimerDelayMs);
            rt::Application::instance().runFrame();
            curl->wait(5);
        }
        return true;
    }

    // Tells the running server which patch address to name at the session start, so it belongs
    // after startServer and before startClient. An ASSERT leaves only this helper, hence the
    // fatal-failure check around each call.
    void setPatchUrl(const std::string& patchUrl) {
        auto result =
            hooks().Post("/__standin/patch", json{{"patchUrl", patchUrl}}.dump(), "application/json");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
    }

    // How often the server was asked for a file of the delivery folder.
    int fileRequests(const std::string& path) {
        // Counts the entries since the last clearServerLog. Scripted answers are logged too, so a
        // refused request counts like a served one.
        int count = 0;
        for (const json& entry : serverLog()) {
            if (entry["service"] == "cdn" && entry["params"]["path"] == path)
                ++count;
        }
        return count;
    }

    // The session start names the replacement; it alone is downloaded, once,
    // and the next process reads it from the disk cache.
    void checkPatchIsFetchedOnceThenReadFromTheCache(bool isUnderCdn) {
        ASSERT_NO_FATAL_FAILURE(startServer());
        std::filesystem::copy_file(cdn.path() / kDataFile, cdn.path() / kPatchFile);
        // The two spellings lead to one file: the full address contains the assets folder, while
        // the short form is relative to it, so "xml/globalDataPatch.sno" is fetched as
        // "assets/xml/globalDataPatch.sno".
        const std::string patchUrl =
            isUnderCdn ? server->baseUrl() + "cdn/" + kPatchFile : std::string("xml/globalDataPatch.sno");
        ASSERT_NO_FATAL_FAILURE(setPatchUrl(patchUrl));

        startClient();
        ASSERT_TRUE(tickUntil([this] { return isComplete; })) << allLog();
        EXPECT_EQ(services->count("setGlobalDataFile " + patchUrl), 1);
        EXPECT_EQ(GlobalDataManager::globalDataAssetPath(), patchUrl);
        EXPECT_EQ(LocalizationManager::msg("lost_connection_title"), "Lost Connection!");
        EXPECT_EQ(fileRequests(kPatchFile), 1);
        // The ordinary data file must not be fetched at all, neither before nor beside the
        // replacement.
        EXPECT_EQ(fileRequests(kDataFile), 0);
        // The cache path is the same for both spellings, which is how the next start finds the
        // file either way.
        EXPECT_TRUE(std::filesystem::exists(storage.path() / "cache/xml/globalDataPatch.sno"));

        // From here the counts concern the second process alone. The storage folder is kept, so
        // zero requests for both files mean that the data came from the cache.
        clearServerLog();
        startClient();
        ASSERT_TRUE(tickUntil([this] { return isComplete; })) << allLog();
        EXPECT_TRUE(GlobalDataManager::inited());
        EXPECT_EQ(GlobalDataManager::globalDataAssetPath(), patchUrl);
        EXPECT_EQ(LocalizationManager::msg("lost_connection_title"), "Lost Connection!");
        EXPECT_EQ(fileRequests(kPatchFile), 0);
        EXPECT_EQ(fileRequests(kDataFile), 0);
    }

    // The server lacks the data file (404 for a file it does not have, or
    // scripted): the player is told, and the button, pressed once the file
    // is there, completes start-up.
    void checkMissingDataFileIsRetriedFromTheAlert(bool isScripted) {
        ASSERT_NO_FATAL_FAILURE(startServer());
        // The file is moved aside within the same folder, so it can be put back unchanged later.
        // The scripted variant leaves it in place and has the server refuse it instead.
        const std::filesystem::path dataFile = cdn.path() / kDataFile;
        const std::filesystem::path aside = cdn.path() / "aside.sno";
        if (isScripted)
            script({{"path", kDataFile}, {"action", "http"}, {"status", 404}});
        else
            std::filesystem::rename(dataFile, aside);

        startClient();
        ASSERT_TRUE(tickUntil([this] { return !services->alerts.empty(); })) << allLog();
        EXPECT_EQ(services->alerts.back().message, GlobalDataManager::kDataFileFailedTag);
        EXPECT_FALSE(GlobalDataManager::inited());
        // One request and one alert: the client does not try again by itself.
        EXPECT_EQ(fileRequests(kDataFile), 1);
        // Nothing more happens until the button is pressed.
        for (int tick = 0; tick < 20; ++tick) {
            // The ticks here do not wait for the network; they only show that passing time neither
            // completes start-up nor raises a second alert.
            clock->advance(InitManager::kTimerDelayMs);
            rt::Application::instance().runFrame();
        }
        EXPECT_FALSE(isComplete);
        EXPECT_EQ(services->alerts.size(), 1u);

        if (!isScripted)
            std::filesystem::rename(aside, dataFile);
        // Stands for the player pressing the button. The file must be back by now, or, when
        // scripted, the refusal used up by the first request, for the retry to succeed.
        services->pressLastAlert();
        ASSERT_TRUE(tickUntil([this] { return isComplete; })) << allLog();
        EXPECT_TRUE(GlobalDataManager::inited());
        // The log was not cleared, so this is the failed request plus the retry.
        EXPECT_EQ(fileRequests(kDataFile), 2);
        EXPECT_EQ(services->alerts.size(), 1u);
        EXPECT_EQ(LocalizationManager::msg("lost_connection_title"), "Lost Connection!");
    }

    std::shared_ptr<ForwardingServices> services;
    // Stays empty and serves as the application folder, so no packaged data file can hide a failed
    // download.
    vex::test::TempDir package;
    // The compiled delivery folder that the server reads. Tests change files in it while the
    // server runs.
    vex::test::TempDir cdn;
    // Set by the callback of InitManager::start, which captures the fixture.
    bool isComplete = false;
};

// The plain case without a patch: each of the two files is asked for exactly once and no alert
// appears.
TEST_F(DataStandinTest, StartUpReadsTheDataFileAndTheNewsFromTheServer) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    startClient();
    ASSERT_TRUE(tickUntil([this] { return isComplete; })) << allLog();

    EXPECT_TRUE(managers::PlatformManager::inited());
    EXPECT_TRUE(GlobalDataManager::inited());
    EXPECT_EQ(GlobalDataManager::globalDataAssetPath(), GlobalDataManager::kBaseAssetFile);
    EXPECT_EQ(fileRequests(kDataFile), 1);
    EXPECT_EQ(fileRequests("fancyDailyNews/fancyDailyNews.json"), 1);
    EXPECT_TRUE(services->alerts.empty()) << testing::PrintToString(services->calls);

    // The compiled texts, the version table and the news.
    EXPECT_EQ(LocalizationManager::msg("lost_connection_title"), "Lost Connection!");
    // The version comes from the compiled table and goes between name and extension, so
    // "ui/news_banner.png" becomes "ui/news_banner_1500000.png" under the assets folder.
    EXPECT_EQ(managers::AssetManager::getFileUrl("ui/news_banner.png"),
              server->baseUrl() + "cdn/assets/ui/news_banner_1500000.png");
    ASSERT_TRUE(GlobalDataManager::dailyNewsInited());
    EXPECT_FALSE(GlobalDataManager::dailyNewsFailed());
    EXPECT_EQ(LocalizationManager::msg("daily_news_tag_1"),
              "Server maintenance is planned for the weekend. Your creatures will wait for you.");
    // Without banners the pages are delivered during the call, so the local list may be captured
    // by reference and read right after it.
    std::vector<std::string> pages;
    GlobalDataManager::requestDailyNewsPanels(
        GlobalDataManager::kWordsPerPanel, GlobalDataManager::kWithoutBanners,
        [&pages](const GlobalDataManager::NewsPanels& panels) { pages.resize(panels.size()); });
    EXPECT_EQ(pages.size(), 2u);
}

// Follows the image list of the interface and checks two ways of delivery for each name, the
// server and the stash. An image listed in the data but absent from the assets fails here instead
// of in a running game.
TEST_F(DataStandinTest, EveryInterfaceImageIsServedAndInTheStash) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    const std::filesystem::path content = vex::test::testDataFolder().parent_path().parent_path() / "content";
    // The stash the content target builds from the asset root.
    vex::test::TempDir stashFolder;
    ASSERT_NO_THROW(contentc::Stash::write(content / "assets", stashFolder.path()));
    const auto toc =
        contentc::Stash::readToc(contentc::FileIo::readBytes(stashFolder.path() / contentc::Stash::kTocFile));

    // Reads the source JSON rather than the compiled table, so the list is checked as it was
    // written.
    std::ifstream uiSource(content / "data" / "ui.json");
    const json ui = json::parse(uiSource);
    int images = 0;
    for (const json& asset : ui[managers::UIManager::kDataKeyImageAssetList]["items"]) {
        for (const json& file : asset["m_Filenames"]["items"]) {
            const std::string name = file["_filename"].get<std::string>();
            // Counted before the branch for animation libraries, so those are part of the total
            // below.
            ++images;
            // Animation libraries reach the package and the CDN folder compiled
            // from content/reel/<name> by the content target, not from the asset root.
            if (name.starts_with("reel/")) {
                // Cuts the 5 characters of "reel/" and a 4-character extension, 9 in all:
                // "reel/burst.abc" has 14 characters, so 5 remain from position 5, giving "burst".
                EXPECT_TRUE(std::filesystem::is_regular_file(
                    content / "reel" / name.substr(5, name.size() - 9) / "library.json"))
                    << name;
                continue;
            }
            // Where the loader asks for it: under the asset root.
            const auto served = hooks().Get("/cdn/assets/" + name);
            ASSERT_TRUE(served) << name;
            EXPECT_EQ(served->status, 200) << name;
            EXPECT_TRUE(toc.contains(name)) << name;
        }
    }
    // A fixed total makes an image that is added or dropped show up, and it keeps the loops from
    // passing on an empty list.
    EXPECT_EQ(images, 43) << "the chest has four pictures, the pet shadow three, the home world seven icons, "
                             "the ready marker and the collection burst two movies each, a tournament player two alliance icons, "
                             "the battle's aiming two arrows and two target icons, the placement three buttons";
}

TEST_F(DataStandinTest, RelativePatchIsFetchedOnceThenReadFromTheCache) {
    checkPatchIsFetchedOnceThenReadFromTheCache(false);
}

TEST_F(DataStandinTest, PatchUnderTheContentBaseIsFetchedOnceThenReadFromTheCache) {
    checkPatchIsFetchedOnceThenReadFromTheCache(true);
}

TEST_F(DataStandinTest, DataFileTheServerLacksShowsTheAlertAndRetryCompletesStartUp) {
    checkMissingDataFileIsRetriedFromTheAlert(false);
}

TEST_F(DataStandinTest, DataFileRefusedByScriptShowsTheAlertAndRetryCompletesStartUp) {
    checkMissingDataFileIsRetriedFromTheAlert(true);
}

// A patch answered with something else than the file (a network's sign-in
// page) gives way to the packaged file, and is asked for again next time
// rather than read back from the disk cache.
TEST_F(DataStandinTest, PatchThatDoesNotDecodeIsFetchedAgainByTheNextStart) {
    // The patch on the server is good; only the answer is scripted. The next start can therefore
    // succeed without any change to the file.
    ASSERT_NO_FATAL_FAILURE(startServer());
    std::filesystem::copy_file(cdn.path() / kDataFile, cdn.path() / kPatchFile);
    ASSERT_NO_FATAL_FAILURE(setPatchUrl("xml/globalDataPatch.sno"));
    script({{"path", kPatchFile}, {"action", "empty"}, {"body", "<html>Sign in to continue</html>"}});
    startClient();
    ASSERT_TRUE(tickUntil([this] { return isComplete; })) << allLog();
    EXPECT_TRUE(GlobalDataManager::inited());
    EXPECT_EQ(fileRequests(kPatchFile), 1);
    // The fallback also comes from the server in this test, because the application folder is
    // empty.
    EXPECT_EQ(fileRequests(kDataFile), 1);
    // The bad answer must not stay on disk, or the next start would read it from there and ask for
    // nothing.
    EXPECT_FALSE(std::filesystem::exists(storage.path() / "cache/xml/globalDataPatch.sno"));

    clearServerLog();
    startClient();
    ASSERT_TRUE(tickUntil([this] { return isComplete; })) << allLog();
    // A new request shows that the first start left no trace, and the file now appears in the
    // cache because this time it decoded.
    EXPECT_EQ(fileRequests(kPatchFile), 1);
    EXPECT_EQ(fileRequests(kDataFile), 0);
    EXPECT_TRUE(std::filesystem::exists(storage.path() / "cache/xml/globalDataPatch.sno"));
}

// A patch of the server's data file whose conditions hold gives its loot
// once: at the first application of the session's patches, not again.
TEST_F(DataStandinTest, AServerPatchWhoseConditionsHoldGivesItsLootOncePerSession) {
    ASSERT_NO_FATAL_FAILURE(startServer());
    // The table is built again in memory so that a patch can be added to it before it is encoded.
    // The delivery folder holds it only in encoded form.
    const rt::ObjectPtr table = contentc::DataCompiler::buildTable(
        vex::test::testDataFolder().parent_path().parent_path() / "content");
    auto patch = std::make_shared<game::vo::PatchTagVO>();
    patch->id = 90;
    patch->name = "server_currency_gift";
    auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
    auto level = std::make_shared<managers::vo::GameConditionVO>();
    // The condition asks for player level 1, and the fake player further down is given exactly
    // that level, so it holds.
    level->m_Type = managers::EventManager::kConditionPlayerLevel;
    level->m_Count = 1;
    conditions->push(rt::Value(level));
    patch->conditions = rt::Value(conditions);
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
    reward->m_GameVar = "currency";
    reward->setValue(25);
    auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
    rewards->push(rt::Value(reward));
    auto action = rt::Object::create();
    action->set("type", "give loot");
    action->set("rewards", rt::Value(rewards));
    auto actions = rt::Array::create();
    actions->push(rt::Value(action));
    patch->actions = rt::Value(actions);
    // The list taken from the table is the table's own, so the push below changes what is encoded.
    const auto patches = table->get("Settings.patchTags").as<rt::VectorObject>();
    ASSERT_TRUE(patches);
    patches->push(rt::Value(patch));
    // Encoded with the compiler's own scrambling setting, so the client can decode it like the
    // regular data file.
    contentc::FileIo::writeBytes(
        cdn.path() / kPatchFile,
        contentc::DataCompiler::encode(rt::Value(table), contentc::DataCompiler::scrambling()));
    ASSERT_NO_FATAL_FAILURE(setPatchUrl("xml/globalDataPatch.sno"));
    startClient();
    ASSERT_TRUE(tickUntil([this] { return isComplete; })) << allLog();
    // Without the changed table the rest would prove nothing, so the test stops here if the patch
    // was not used.
    ASSERT_EQ(GlobalDataManager::globalDataAssetPath(), "xml/globalDataPatch.sno");

    // The fake player has to be in place before the patches are applied, since the level condition
    // is judged against it. The previous player is kept so that it can be put back at the end.
    auto player = std::make_shared<vex::test::FakeEventPlayer>();
    player->m_Level = 1;
    const auto previousPlayer = managers::EventPlayer::install(player);
    managers::EventBindings::install();
    game::Settings::init();
    std::vector<std::string> offers;
    // Notes each offer as source, variable and value, and returns true. The handler refers to the
    // local list, so it must not outlive this test.
    managers::LootManager::registerUnclaimedRewardHandler(
        0xFFFFFFFF, [&offers](const game::vo::UnclaimedRewardVO& offer) {
            offers.push_back(offer.m_Source + " " + offer.m_RewardTag->m_GameVar + " " +
                             std::to_string(offer.m_RewardTag->getValue()));
            return true;
        });
    // Applied twice on purpose: the condition holds both times, yet only the first call may give
    // the loot. A second gift would add another "patch currency 25" to the list.
    game::Settings::applyPatches();
    game::Settings::applyPatches();
    EXPECT_EQ(offers, std::vector<std::string>{"patch currency 25"});
    // These managers are not covered by the fixture's reset, so they are cleared by hand. After
    // the handler is registered only an EXPECT can fail, and it does not leave the test, so this
    // part is still reached.
    managers::LootManager::reset();
    managers::EventBindings::reset();
    managers::EventManager::reset();
    managers::EventPlayer::install(previousPlayer);
    engine::Defs::current().reset();
}

} // namespace

#endif
