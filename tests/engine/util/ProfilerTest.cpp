/*
 * Checks Profiler's per-type instance counts and the event it sends for a level load. Both the
 * counts and the stats sender are shared by the whole process, so the fixture resets Profiler
 * around each test and the last test puts the former sender back itself.
 */
#include "engine/util/Profiler.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

namespace {

using engine::Profiler;

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override { Profiler::reset(); }
    void TearDown() override { Profiler::reset(); }
};

TEST_F(ProfilerTest, CountsInstancesByType) {
    EXPECT_EQ(Profiler::addInstanceCountByType("GameObj"), 1);
    EXPECT_EQ(Profiler::addInstanceCountByType("GameObj"), 2);
    EXPECT_EQ(Profiler::addInstanceCountByType("GameObj"), 3);
    Profiler::removeInstanceCountByType("GameObj");
    EXPECT_EQ(Profiler::getInstanceCountByType("GameObj"), 2);
    EXPECT_EQ(Profiler::getInstanceCountByType("Other"), 0);
    Profiler::clearInstanceCountByType("GameObj");
    EXPECT_EQ(Profiler::getInstanceCountByType("GameObj"), 0);
    EXPECT_EQ(Profiler::addInstanceCountByType("GameObj"), 1);
}

// A removal with no matching add leaves no debt: the count stays at 0 instead of going to -1, so
// the next add returns 1.
TEST_F(ProfilerTest, UnbalancedRemovalStaysAtZero) {
    Profiler::removeInstanceCountByType("Ghost");
    EXPECT_EQ(Profiler::getInstanceCountByType("Ghost"), 0);
    EXPECT_EQ(Profiler::addInstanceCountByType("Ghost"), 1);
}

TEST_F(ProfilerTest, LevelLoadStatSendsTheMemoryEvent) {
    std::string name;
    rt::ObjectPtr parameters;
    // The lambda writes to locals by reference, so the previous sender must be back before this
    // test returns.
    const auto previous =
        Profiler::setStatsSender([&](const std::string& eventName, const rt::ObjectPtr& values) {
            name = eventName;
            parameters = values;
        });
    Profiler::levelLoadStat(244);
    Profiler::setStatsSender(previous);
    EXPECT_EQ(name, "profiling_mem_load0");
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->get("planet_ID").toInt32(), 244);
    EXPECT_GT(parameters->get("memory").toNumber(), 0);
    EXPECT_TRUE(parameters->get("playTime").isNumber());
}

} // namespace
