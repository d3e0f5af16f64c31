// A reported chat message against the stand-in server on loopback, through
// the real transaction queue: each report is answered, and the server keeps
// one report per player and message however often it is sent.

#ifdef VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"

#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Player;
using managers::TransactionManager;

using PlayerSocialStandinTest = vex::test::PlayerStandinFixture;

TEST_F(PlayerSocialStandinTest, AReportIsStoredOnce) {
    std::vector<bool> answers;
    const auto onReply = [&answers](const rt::ArrayPtr& reply) {
        answers.push_back(reply && reply->length() > 1 && reply->at(1).toBoolean());
    };
    main->reportGlobalChatMessage(77, onReply);
    main->reportGlobalChatMessage(77, onReply);
    ASSERT_TRUE(pumpUntil([&answers] {
        TransactionManager::flush();
        return answers.size() == 2;
    })) << allLog();
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_FALSE(main->canReportGlobalChatMessage(77));
    const std::string playerId = rt::num::toString(game::Globals::playerID);
    EXPECT_EQ(column("SELECT message_id FROM chat_reports WHERE player_id = " + playerId),
              std::vector<std::string>{"77"});
}

} // namespace

#endif
