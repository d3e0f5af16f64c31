/*
 * Checks how the advertisement, analytics and attribution clients are started from the settings.
 * Recording clients take the place of the real ones and write their calls into one shared journal,
 * which the tests compare with the expected text. The start sequence is run twice each time, so a
 * client that started again would show up as an extra call. Further tests cover the desktop build,
 * empty keys and the absence of key values from the log and the settings dump.
 */
#include "managers/platform/AppTrackerManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "rt/app/Config.h"
#include "rt/platform/FakeOutsideClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::AppTrackerManager;

// Made-up values of the right shapes.
constexpr const char* kAdAppId = "0a1b2c3d4e5f60718293a4b5";
// All six values differ, so a setting passed in the wrong place shows in the expected call text,
// and a search of the log can tell which one appeared.
constexpr const char* kAdAppSignature = "ffeeddccbbaa99887766554433221100ffeeddcc";
constexpr const char* kAnalyticsSecretKey = "1111222233334444555566667777888899990000";
constexpr const char* kAnalyticsGameKey = "abcdefabcdefabcdefabcdefabcdef12";
constexpr const char* kAttributionAppToken = "q1w2e3r4t5y6";
constexpr const char* kLaunchEventToken = "z9x8c7";

// Fixture that swaps in the recording clients and puts the previous ones back. It leaves the keys
// unset, so a test that wants started clients has to call setKeys() first.
class AppTrackerManagerTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // One journal for all three clients, because separate ones could not show the order
        // between them.
        journal = std::make_shared<rt::OutsideClientJournal>();
        previousAds =
            rt::AdvertisementClient::install(std::make_shared<rt::RecordingAdvertisementClient>(journal));
        previousAnalytics =
            rt::AnalyticsClient::install(std::make_shared<rt::RecordingAnalyticsClient>(journal));
        previousAttribution =
            rt::AttributionClient::install(std::make_shared<rt::RecordingAttributionClient>(journal));
        // Becomes part of the analytics call, where the device test expects it.
        game::Globals::s_BuildIdentifier = "4.5.6";
    }
    void TearDown() override {
        // Forgets which clients were started. They start once per process, so without this only
        // the first test would see any calls.
        AppTrackerManager::reset();
        rt::AdvertisementClient::install(previousAds);
        rt::AnalyticsClient::install(previousAnalytics);
        rt::AttributionClient::install(previousAttribution);
        ManagerTest::TearDown();
    }

    static void setKeys() {
        rt::Config& config = rt::Config::instance();
        config.set("adAppId", kAdAppId);
        config.set("adAppSignature", kAdAppSignature);
        config.set("analyticsSecretKey", kAnalyticsSecretKey);
        config.set("analyticsGameKey", kAnalyticsGameKey);
        config.set("attributionAppToken", kAttributionAppToken);
        config.set("attributionLaunchEventToken", kLaunchEventToken);
    }

    // What the game's creation does, twice: a second round changes nothing.
    static void startTwice() {
        // The tests expect the counts of a single round, for calls as well as for log lines.
        for (int round = 0; round < 2; ++round) {
            AppTrackerManager::initInterstitialAds();
            AppTrackerManager::initAnalytics();
            AppTrackerManager::initAttribution();
        }
    }

    std::shared_ptr<rt::OutsideClientJournal> journal;
    std::shared_ptr<rt::AdvertisementClient> previousAds;
    std::shared_ptr<rt::AnalyticsClient> previousAnalytics;
    std::shared_ptr<rt::AttributionClient> previousAttribution;
};

TEST_F(AppTrackerManagerTest, OnADeviceTheClientsStartInOrderWithTheSettingsOncePerProcess) {
    setKeys();
    game::Globals::s_DeviceType = game::Globals::kDeviceTypeAndroid;
    startTwice();
    // The whole list is compared, which fixes the order, the arguments and the absence of repeats.
    // Attribution makes two calls, its start and then the launch event.
    EXPECT_EQ(journal->calls,
              (std::vector<std::string>{std::string("ads init ") + kAdAppId + " " + kAdAppSignature,
                                        std::string("analytics init ") + kAnalyticsSecretKey + " " +
                                            kAnalyticsGameKey + " 4.5.6 null null",
                                        std::string("attribution init ") + kAttributionAppToken +
                                            " production null unbuffered",
                                        std::string("attribution track ") + kLaunchEventToken}));
}

TEST_F(AppTrackerManagerTest, ADesktopBuildSkipsAttribution) {
    setKeys();
    game::Globals::s_DeviceType = game::Globals::kDeviceTypePc;
    startTwice();
    ASSERT_EQ(journal->calls.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(journal->calls[0].rfind("ads init ", 0), 0u);
    EXPECT_EQ(journal->calls[1].rfind("analytics init ", 0), 0u);
}

TEST_F(AppTrackerManagerTest, EmptyKeysLeaveTheirClientsUnstartedWithOneLineEach) {
    game::Globals::s_DeviceType = game::Globals::kDeviceTypeiOS;
    startTwice();
    EXPECT_TRUE(journal->calls.empty());
    // Three clients give three lines although the sequence ran twice: a missing key is reported
    // once and not on each attempt.
    EXPECT_EQ(countLog("AppTrackerManager: "), 3);
}

TEST_F(AppTrackerManagerTest, NoKeyEverReachesTheLogOrTheSettingsDump) {
    // The Linux clients, which log that they started.
    rt::AdvertisementClient::install(nullptr);
    // Installing null brings in the platform's own clients in place of the recording ones.
    // TearDown still restores those from before the test.
    rt::AnalyticsClient::install(nullptr);
    rt::AttributionClient::install(nullptr);
    setKeys();
    game::Globals::s_DeviceType = game::Globals::kDeviceTypeiOS;
    startTwice();
    const std::string dump = rt::Config::instance().dump();
    // Shows that all three clients really started. Without it the key search below would also pass
    // if nothing had run.
    EXPECT_EQ(countLog("OutsideClients: "), 3) << allLog();
    for (const char* key : {kAdAppId, kAdAppSignature, kAnalyticsSecretKey, kAnalyticsGameKey,
                            kAttributionAppToken, kLaunchEventToken}) {
        EXPECT_FALSE(hasLog(key)) << key;
        // The dump is searched apart from the log, since it is a returned text and not a log line.
        EXPECT_EQ(dump.find(key), std::string::npos) << key;
    }
}

} // namespace
