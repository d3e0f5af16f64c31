/*
 * Checks that the startup steps of the settings and of Macro hold back until the data step exists,
 * then both finish within one timer tick. The test loads an empty table, starts the steps, and
 * registers the awaited data step last.
 */
#include "engine/app/Settings.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "managers/ManagerTestSupport.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/InitManager.h"
#include "rt/amf/ByteArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::InitManager;

class TuningStepsTest : public vex::test::ManagerTest {
protected:
    void TearDown() override {
        engine::Defs::current().reset();
        ManagerTest::TearDown();
    }
    void registerInstantStep(const std::string& name) {
        // Both lambdas share this flag, so the step counts as done once it has run, and the flag
        // outlives this call.
        auto isDone = std::make_shared<bool>(false);
        InitManager::registerStep(
            name, [isDone] { *isDone = true; }, [isDone] { return *isDone; }, std::vector<std::string>{});
    }
};

TEST_F(TuningStepsTest, SettingsAndMacroWaitForTheDataAndCompleteInOneTick) {
    engine::Defs::current().reset();
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(rt::Object::create()));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    game::Settings::registerStartupStep();
    game::Macro::registerStartupStep();
    registerInstantStep("ABTestManager");
    InitManager::start([] {});
    EXPECT_FALSE(game::Settings::inited());
    EXPECT_FALSE(game::Macro::inited());
    // Registered after start, so the two checks above see the steps still waiting.
    registerInstantStep("GlobalDataManager");
    clock->advance(InitManager::kTimerDelayMs);
    runFrames();
    EXPECT_TRUE(game::Settings::inited());
    EXPECT_TRUE(game::Macro::inited());
    EXPECT_TRUE(InitManager::allComplete());
}

} // namespace
