/*
 * Runs the data start-up steps through InitManager, with a packaged table and a scripted news
 * reply as their sources. A "Platform" step with a flag controlled by the test holds the start
 * back, so the state can be compared before and after the flag is set. The steps have to be
 * registered before InitManager::start.
 */
#include "managers/session/DataStartupSteps.h"

#include "managers/DataFileFixture.h"

#include "managers/session/InitManager.h"
#include "managers/session/SessionServices.h"
#include "rt/lang/Dictionary.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::vo::FilenameTagVO;
using managers::GlobalDataManager;
using managers::InitManager;

class DataStartupStepsTest : public vex::test::DataFileTest {
protected:
    void tick() {
        // The clock moves by a full timer delay first, so that the start-up timer is due when the
        // frames run.
        clock->advance(InitManager::kTimerDelayMs);
        runFrames();
    }
};

TEST_F(DataStartupStepsTest, TheDataStepsRunAfterTheSessionStartAndVersionTheLoader) {
    // The start-up tick delivers loads through the real services.
    managers::SessionServices::install(nullptr);
    auto lookup = rt::Dictionary::create();
    lookup->insert(rt::Value("ui/icon.png"), rt::Value(1500000));
    auto table = rt::Object::create();
    table->set(FilenameTagVO::kDataKeyVersionLookup, lookup);
    writePackage("xml/globaldataios.sno", vex::test::makeSno(rt::Value(table)));
    fake->reply(std::string(vex::test::kDataCdn) + "fancyDailyNews/fancyDailyNews.json",
                rt::FakeHttpReply::ok(R"({"panels": [{"e": "Welcome"}]})"));

    // The lambda holds its own share of the flag, so the registered step can still ask it after
    // this test returns.
    auto isSessionStarted = std::make_shared<bool>(false);
    InitManager::registerFunction(
        "Platform", [] {}, [isSessionStarted] { return *isSessionStarted; });
    managers::DataStartupSteps::registerSteps();
    bool isComplete = false;
    InitManager::start([&] { isComplete = true; });
    for (int count = 0; count < 5; ++count)
        tick();
    EXPECT_TRUE(managers::SnoAssetManager::inited());
    EXPECT_FALSE(hasLog("loading globalData")) << "the session start may still name a patch";

    *isSessionStarted = true;
    // The limit of 20 ticks makes a stuck step fail the assertion below instead of looping
    // forever.
    for (int count = 0; count < 20 && !isComplete; ++count)
        tick();
    ASSERT_TRUE(isComplete);
    EXPECT_TRUE(GlobalDataManager::inited());
    EXPECT_TRUE(FilenameTagVO::inited());
    EXPECT_TRUE(managers::SoundManager::inited());
    EXPECT_TRUE(GlobalDataManager::dailyNewsInited());
    EXPECT_FALSE(GlobalDataManager::dailyNewsFailed());
    // The number from the lookup goes between name and extension: ui/icon.png with 1500000 becomes
    // ui/icon_1500000.png.
    EXPECT_EQ(managers::AssetManager::getFileUrl("ui/icon.png"),
              std::string(vex::test::kDataCdn) + "assets/ui/icon_1500000.png");
}

} // namespace
