// A/B-test assignment against the stand-in server on loopback: the test and
// group the client joins are stored for its player and come back in the next
// session start; clearing takes the player out again.

#ifdef VEX_HAVE_STANDIN

#include "managers/ManagerTestSupport.h"
#include "managers/StandinClientTest.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "managers/assets/LoadManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/ABTestGroupVO.h"
#include "managers/session/vo/ABTestTagVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using managers::ABTestManager;
using managers::PlatformManager;
using managers::TransactionManager;

class ABTestStandinTest : public vex::test::StandinClientTest {
protected:
    void SetUp() override {
        StandinClientTest::SetUp();
        // The recording services take the place of the session's other collaborators, so they go
        // in before the first session starts.
        managers::SessionServices::install(std::make_shared<vex::test::RecordingSessionServices>());
        ASSERT_NO_FATAL_FAILURE(startStandin());
        rt::setHttpTransport(curl);
        game::Globals::loadSettings();
        game::Globals::s_BuildIdentifier = "1.0.0";
        managers::TimeManager::init();
        TransactionManager::init();
        // The first session comes last because it needs the server, the transport and the managers
        // set up above.
        ASSERT_NO_FATAL_FAILURE(startSession());
    }

    void TearDown() override {
        // The random source and the managers are process-wide, so they are put back for the tests
        // that follow.
        engine::MathUtils::setRandomSource(nullptr);
        ABTestManager::reset();
        PlatformManager::reset();
        TransactionManager::reset();
        managers::TimeManager::reset();
        managers::LoadManager::reset();
        game::Globals::reset();
        StandinClientTest::TearDown();
    }

    // Starts a new session for the same client. Resetting the manager makes inited() false again,
    // so the wait covers this start and not the one before. Both ids are set to -1 so that
    // whatever is read afterwards was filled in by the server's answer.
    void startSession() {
        PlatformManager::reset();
        game::Globals::m_AbTestId = -1;
        game::Globals::m_AbTestGroupId = -1;
        PlatformManager::init();
        ASSERT_TRUE(pumpUntil([] { return PlatformManager::inited(); })) << allLog();
    }

    // Sends what is queued and waits for the batch's answer.
    void sendQueued() {
        bool answered = false;
        // This call is queued behind the joins and clears to give the batch a callback; its answer
        // shows that the server has dealt with them.
        TransactionManager::queue("reticulateSplines", [&answered](const rt::ArrayPtr&) { answered = true; });
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([&answered] { return answered; })) << allLog();
    }
};

TEST_F(ABTestStandinTest, TheJoinedGroupComesBackInTheNextSessionUntilCleared) {
    // A new player belongs to no test, and the 0 has replaced the -1 set by startSession().
    EXPECT_EQ(game::Globals::m_AbTestId, 0);
    auto test = std::make_shared<managers::vo::ABTestTagVO>();
    test->id = 6;
    test->name = "prices";
    // The clock is not pinned here, so the window is made wide enough to be open whenever the test
    // runs.
    test->startTimestamp = 1;
    test->endTimestamp = 4000000000;
    test->percentOfPlayerBase = 100;
    for (int32_t groupId : {1, 2}) {
        auto group = std::make_shared<managers::vo::ABTestGroupVO>();
        group->id = groupId;
        test->groups->push(rt::Value(group));
    }
    ABTestManager::loadFinalize({test}, {});
    // The share of 100 % takes any draw, and with two equal groups 0.75 falls in the upper half,
    // which is group 2.
    engine::MathUtils::setRandomSource([] { return 0.75; });
    ABTestManager::doABTestAssignment();
    ASSERT_NO_FATAL_FAILURE(sendQueued());

    // The new start wipes the ids held by the client, so the 6 and 2 below can have come back from
    // the server alone.
    ASSERT_NO_FATAL_FAILURE(startSession());
    EXPECT_EQ(game::Globals::m_AbTestId, 6);
    EXPECT_EQ(game::Globals::m_AbTestGroupId, 2);

    // The test is no longer defined: the player leaves it.
    ABTestManager::loadFinalize({}, {});
    // With no tests loaded, 6 is an unknown id: the player is cleared and there is nothing else to
    // join, which the next session reports as 0 and 0.
    ABTestManager::doABTestAssignment();
    ASSERT_NO_FATAL_FAILURE(sendQueued());
    ASSERT_NO_FATAL_FAILURE(startSession());
    EXPECT_EQ(game::Globals::m_AbTestId, 0);
    EXPECT_EQ(game::Globals::m_AbTestGroupId, 0);
}

} // namespace

#endif
