#include "managers/platform/PlayerSelectScreen.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/lang/Array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using managers::PlayerSelectScreen;
using managers::TransactionManager;

class PlayerSelectScreenTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        TransactionManager::init();
    }
    void select(uint32_t flags) {
        PlayerSelectScreen::selectPlayer(77, "DDDDDDDD-4444-4444-8444-444444444444", "dev", 5, "md5", flags,
                                         2, 3);
    }
};

TEST_F(PlayerSelectScreenTest, FlagsSetTheDeveloperSwitches) {
    struct Case {
        uint32_t flags;
        bool isDebugRuntime;
        bool isTraceEnabled;
        bool isSpoofing;
    };
    const std::vector<Case> cases = {
        {0, false, false, false}, {1, true, true, false},  {3, true, true, false},
        {2, false, true, false},  {4, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        select(c.flags);
        EXPECT_EQ(services->isDebugRuntime(), c.isDebugRuntime);
        EXPECT_EQ(services->getTraceEnable(), c.isTraceEnabled);
        EXPECT_EQ(game::Globals::isSpoofing(), c.isSpoofing);
    }
}

TEST_F(PlayerSelectScreenTest, SelectionTellsTheServerAndDropsPendingStarts) {
    game::Globals::phpSessID = "sess";
    game::Globals::setSessionKey("key");
    managers::PlatformManager::s_Uuids.emplace_back("AAAAAAAA-1111-4111-8111-111111111111");
    fake->reply(vex::test::kPlayerInfoUrl, rt::FakeHttpReply::ok("{}").delayed(3));
    managers::PlatformManager::setPlatformUuid();
    answerTransactionsWithGoodReplies();

    select(PlayerSelectScreen::kSelectPlayerFlagsNone);
    EXPECT_EQ(game::Globals::playerID, 77);
    EXPECT_EQ(game::Globals::playerName, "dev");
    EXPECT_EQ(game::Globals::getUuid(), std::optional<std::string>("DDDDDDDD-4444-4444-8444-444444444444"));
    EXPECT_EQ(game::Globals::s_GameCenterPlayerIdHashCrc, 5u);
    EXPECT_EQ(game::Globals::m_AbTestGroupId, 3);
    EXPECT_EQ(game::Globals::phpSessID, "sess");
    ASSERT_EQ(transactionRequests.size(), 1u);
    const auto entry = transactionRequests[0].batch->at(0).as<rt::Array>();
    EXPECT_EQ(entry->at(0), rt::Value("setPlayerID"));
    EXPECT_EQ(entry->at(1).as<rt::Array>()->at(0), rt::Value(77));

    runFrames(5);
    EXPECT_TRUE(PlayerSelectScreen::inited());
    // The session start was closed: its reply never arrived.
    EXPECT_TRUE(services->calls.empty());
}

TEST_F(PlayerSelectScreenTest, RefusedOutsideTheInternalProfile) {
    game::Globals::s_ProfileId = game::Globals::kProfileStore;
    select(PlayerSelectScreen::kSelectPlayerFlagsDebug);
    EXPECT_EQ(game::Globals::playerID, -1);
    EXPECT_FALSE(services->isDebugRuntime());
    EXPECT_TRUE(fake->requests().empty());
}

} // namespace
