/*
 * Checks how the process-wide Globals state is derived from rt::Config: server paths, asset hosts,
 * stage scales, version, profile and build lines. Most cases write settings first, then call
 * loadSettings or init, then compare the Globals fields, because the derived values are computed
 * in those calls and not when a setting changes. Pure helpers such as parseEnvironment are called
 * directly. Config and Globals are shared by the whole process, so the fixture resets both around
 * each case.
 */
#include "engine/app/BranchInfo.h"
#include "engine/app/BuildInfo.h"
#include "engine/app/Globals.h"
#include "engine/app/ProjectInfo.h"
#include "engine/util/Crc.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::Globals;

// Both resets run before and after a case, so neither a setting nor a derived field left by one
// test can reach the next. A test that changes other process-wide state, such as the log level,
// has to restore it itself.
class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Config::instance().reset();
        Globals::reset();
    }
    void TearDown() override {
        Globals::reset();
        rt::Config::instance().reset();
    }
};

TEST_F(GlobalsTest, DefaultServerIsTheLocalStandIn) {
    // The port has to be set before loadSettings, which builds the base URL from it; the other
    // expected paths then grow from that URL by appending the branch, "assets/xml/" and "levels/".
    rt::Config::instance().set("serverPort", 5555);
    Globals::loadSettings();
    EXPECT_EQ(Globals::kProdUrl, "http://127.0.0.1:5555/");
    EXPECT_EQ(Globals::s_EnvUrl, Globals::kProdUrl);
    EXPECT_EQ(Globals::s_Branch, "1442612695180");
    EXPECT_EQ(Globals::SERVER_ROOT_DEV_PATH, "http://127.0.0.1:5555/1442612695180/");
    EXPECT_EQ(Globals::SERVER_PATH, Globals::SERVER_ROOT_DEV_PATH);
    EXPECT_EQ(Globals::TRANSACTIONS_URL, Globals::SERVER_ROOT_DEV_PATH);
    EXPECT_EQ(Globals::XML_PATH, Globals::SERVER_ROOT_DEV_PATH + "assets/xml/");
    EXPECT_EQ(Globals::LEVELS_PATH, Globals::XML_PATH + "levels/");
    EXPECT_EQ(Globals::SERVER_DEV_CDNS, std::vector<std::string>{"http://127.0.0.1:5555/cdn/"});
    EXPECT_EQ(Globals::s_Environment, Globals::kEnvironmentProd);
}

TEST_F(GlobalsTest, PathsComeFromTheSettingsAndStayPut) {
    rt::Config::instance().set("serverUrl", "https://game.example.com");
    rt::Config::instance().set("serverBranch", "b7");
    rt::Config::instance().set("cdnUrl", "https://a.example.com/, https://b.example.com");
    Globals::loadSettings();
    EXPECT_EQ(Globals::SERVER_ROOT_PATH, "https://game.example.com/b7/");
    EXPECT_EQ(Globals::SERVER_DEV_CDNS,
              (std::vector<std::string>{"https://a.example.com/", "https://b.example.com/"}));
    // Paths are composed once, in loadSettings. Changing s_EnvUrl afterwards must not move
    // SERVER_ROOT_PATH, so the two can differ from here on.
    Globals::s_EnvUrl = "http://elsewhere/";
    EXPECT_EQ(Globals::SERVER_ROOT_PATH, "https://game.example.com/b7/");
}

TEST_F(GlobalsTest, AssetUrlsAndContentHosts) {
    rt::Config::instance().set("cdnUrl", "https://a.example.com/,https://b.example.com/");
    Globals::loadSettings();
    const std::string url = Globals::getAssetUrl("ui/a.png");
    // The host is chosen by the checksum of the full relative path, "assets/" prefix included,
    // modulo the two hosts. One asset therefore maps to one host on each call. Hashing "ui/a.png"
    // without the prefix could select the other host.
    const std::string base = Globals::SERVER_DEV_CDNS[engine::Crc::crc("assets/ui/a.png") % 2];
    EXPECT_EQ(url, base + "assets/ui/a.png");
    // The prefix is added only where it is absent, so both spellings give one URL.
    EXPECT_EQ(Globals::getAssetUrl("assets/ui/a.png"), url);
    // XML files come from the server root and not from a content host.
    EXPECT_EQ(Globals::getCdn("assets/xml/defs.xml"), Globals::SERVER_ROOT_DEV_PATH);
    EXPECT_TRUE(Globals::fromCdn(url));
    EXPECT_FALSE(Globals::fromCdn("https://c.example.com/x"));
    try {
        Globals::getAssetUrl("https://x/a.png");
        FAIL() << "an absolute URL must be refused";
    } catch (const rt::Error& error) {
        EXPECT_EQ(error.message(), "Error - pass relative URL here");
    }
    // The refusal is not limited to the start of the path: a relative path with "http" in the
    // middle throws as well.
    EXPECT_THROW(Globals::getAssetUrl("ui/http/a.png"), rt::Error);
}

TEST_F(GlobalsTest, EnvironmentNames) {
    EXPECT_EQ(Globals::parseEnvironment("prod"), 1u);
    EXPECT_EQ(Globals::parseEnvironment("qa"), 2u);
    // Matching is case-sensitive, and an unmatched name gives 0. In the other direction an
    // unlisted number such as 7 reads "devel".
    EXPECT_EQ(Globals::parseEnvironment("QA"), 0u);
    EXPECT_EQ(Globals::environmentToString(1), "prod");
    EXPECT_EQ(Globals::environmentToString(2), "qa");
    EXPECT_EQ(Globals::environmentToString(7), "devel");
}

TEST_F(GlobalsTest, StageScales) {
    struct Case {
        double width, height, global, playfield;
    };
    // The global scale fits the smaller of the two ratios to 1024x768. For 2048x768 the ratios are
    // 2 and 1, so the scale stays 1. The playfield scale is separate: a global scale of 2 goes
    // with 1.75. All expected values are exact in binary, so plain equality works.
    for (const Case& c : {Case{1024, 768, 1, 1}, Case{2048, 1536, 2, 1.75}, Case{2048, 768, 1, 1}}) {
        Globals::setGlobalStageScale(c.width, c.height);
        EXPECT_EQ(Globals::s_GlobalScale, c.global);
        EXPECT_EQ(Globals::s_PlayfieldScale, c.playfield);
    }
    // Without arguments the size is taken from nativeStage, which holds a plain pointer here. The
    // local keeps ownership and must outlive the call.
    const auto stage = rt::NativeStage::create(2048, 1536);
    Globals::nativeStage = stage.get();
    Globals::setGlobalStageScale();
    EXPECT_EQ(Globals::s_GlobalScale, 2);
    EXPECT_EQ(Globals::s_PlayfieldScale, 1.75);
}

TEST_F(GlobalsTest, InitReadsProfileVersionAndDevice) {
    rt::Config::instance().set("appVersion", "1.5.12");
    rt::Config::instance().set("applicationId", "com.vexmoor.z5.yxePlaytest");
    Globals::init();
    EXPECT_EQ(Globals::s_BuildIdentifier, "1.5.12");
    // The minor version is the last of the three parts, so "1.5.12" gives 12 and not 5.
    EXPECT_EQ(Globals::s_MinorVersion, 12);
    EXPECT_EQ(Globals::s_ProfileId, Globals::kProfilePlaytest);
    EXPECT_EQ(Globals::s_Environment, Globals::kEnvironmentProd);
    EXPECT_FALSE(Globals::s_Manufacturer.empty());
    EXPECT_FALSE(Globals::m_PlayerVersion.empty());

    EXPECT_EQ(Globals::profileForApplicationId("com.vexmoor.internal.z5.yxe"), Globals::kProfileInternal);
    EXPECT_EQ(Globals::profileForApplicationId("com.vexmoor.release.z5.yxe"), Globals::kProfileStore);
    // An application id that matches no known pattern falls back to the internal profile.
    EXPECT_EQ(Globals::profileForApplicationId("com.other.app"), Globals::kProfileInternal);
    EXPECT_EQ(Globals::deviceModelFromOs("iPhone OS 9.3 iPad4,1"), "iPad4,1");
    // With no model after the OS version, the first word is the answer instead.
    EXPECT_EQ(Globals::deviceModelFromOs("iPhone OS 9.3"), "iPhone");
    EXPECT_EQ(Globals::playerVersionFromText("IOS 20,0,0,204"), (std::vector<double>{20, 0, 0, 204}));
}

TEST_F(GlobalsTest, DebugIdentitiesExistOnlyInTheInternalProfile) {
    rt::Config::instance().set("debugPhpSessId", "12345678901");
    Globals::s_ProfileId = Globals::kProfileStore;
    // The level is process-wide and the fixture does not reset it, so it is saved here and put
    // back once the refused calls are done.
    const rt::LogLevel previous = rt::Log::level();
    rt::Log::setLevel(rt::LogLevel::Error);
    EXPECT_EQ(Globals::DEBUG_PHP_SESS_ID(), "");
    EXPECT_FALSE(Globals::setSpoofing(true));
    EXPECT_FALSE(Globals::setDebugPlayerID(9));
    rt::Log::setLevel(previous);
    EXPECT_FALSE(Globals::isSpoofing());
    // Refused setters leave the state untouched; -1 is the value while no debug player is set.
    EXPECT_EQ(Globals::debugPlayerID(), -1);

    // The profile is checked when the value is asked for: the setting that read as empty above is
    // now returned without being loaded again.
    Globals::s_ProfileId = Globals::kProfileInternal;
    EXPECT_EQ(Globals::DEBUG_PHP_SESS_ID(), "12345678901");
    EXPECT_TRUE(rt::Config::instance().isSecret("debugPhpSessId"));
    EXPECT_TRUE(Globals::setDebugPlayerID(9));
    EXPECT_EQ(Globals::debugPlayerID(), 9);
}

TEST_F(GlobalsTest, UuidKeepsItsChecksum) {
    // An empty optional, not an empty string, stands for a UUID that has not been set.
    EXPECT_FALSE(Globals::getUuid().has_value());
    Globals::setUuid("ABC");
    EXPECT_EQ(Globals::getUuid(), "ABC");
    EXPECT_EQ(Globals::getUuidCrc(), engine::Crc::crc("ABC"));
    Globals::setSessionKey("k");
    EXPECT_EQ(Globals::getSessionKey(), "k");
}

TEST_F(GlobalsTest, BuildLinesComeFromTheSettings) {
    rt::Config::instance().set("appVersion", "2.1.0");
    rt::Config::instance().set("serverBranch", "b9");
    rt::Config::instance().set("lastChangelistLine", "Change 1778457 on 2015/09/18 by build");
    Globals::init();
    EXPECT_EQ(Globals::buildInfoLines(), (std::vector<std::string>{
                                             "Change 1778457 on 2015/09/18 by build",
                                             "Version: 2.1.0",
                                             "Branch: hotfix",
                                             "ServerBranch: b9",
                                             "EnvUrl: " + Globals::kProdUrl,
                                         }));
    // The number is cut out of the "Change ... on ..." line given above.
    EXPECT_EQ(game::BuildInfo::lastChangelist, "1778457");
    EXPECT_EQ(game::BranchInfo::BRANCH_DIR, "hotfix/");
    EXPECT_EQ(game::ProjectInfo::PROJECT_P4DEPOT, "//z5/");
    rt::Config::instance().set("projectId", 99);
    // The setting changed after init and the new number shows, so PROJECT_HASH reads it at call
    // time, unlike the paths that loadSettings fixes.
    EXPECT_EQ(game::ProjectInfo::PROJECT_HASH(), 99u);
}

} // namespace
