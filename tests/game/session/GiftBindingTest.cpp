// The gift managers bound to the main player: its own slots, counters,
// variables and special-event records, and the player's dialog road.
#include "game/session/GiftBindings.h"

#include "game/player/PlayerVarsFixture.h"

#include "game/player/Player.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/GiftServices.h"
#include "managers/loot/vo/GiftVO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using game::Player;
using managers::GiftManager;
using managers::GiftServices;

// The fixture binds one loaded main player to the gift managers for each test, so a change made
// through GiftServices can be read back on m_Player.
class GiftBindingTest : public vex::test::PlayerVarsFixture {
protected:
    void SetUp() override {
        PlayerVarsFixture::SetUp();
        tune({{"GiftUpgradeValues", {{3, 2}}},
              {"GiftMaxStargemsPerDay", {{10}}},
              {"GiftStargemThresholdsByLevel", {{1, 2}}}});
        m_Player = makeLoadedMainPlayer();
        game::installGiftBindings();
    }
    void TearDown() override {
        // The null install comes first, so the gift services let go of their bindings before the
        // player behind them is released and the base fixture is torn down.
        GiftServices::install(nullptr);
        m_Player.reset();
        PlayerVarsFixture::TearDown();
    }
    bool called(const std::string& call) const {
        // Matches the whole recorded string, call name and arguments together, so the right dialog
        // opened with other texts counts as not called.
        return std::find(m_Services->m_Calls.begin(), m_Services->m_Calls.end(), call) !=
               m_Services->m_Calls.end();
    }

    Player::PlayerPtr m_Player;
};

TEST_F(GiftBindingTest, GivingBeforeTheOwnIdIsKnownOpensTheLimitDialog) {
    m_Player->playerID = -1;
    EXPECT_FALSE(GiftManager::queueGiveGiftToPlayer(10, 17, GiftManager::kFriendSourceFlagAlliance));
    EXPECT_TRUE(called("infoDialog give_gift_limit_reached_title|give_gift_limit_reached_info"));
    EXPECT_FALSE(m_Player->hasSentGiftToPlayer(17));
}

TEST_F(GiftBindingTest, TheManagersChangeThePlayersOwnState) {
    m_Player->playerID = 42;
    GiftServices& services = GiftServices::get();
    EXPECT_EQ(services.playerId(), 42);
    EXPECT_TRUE(services.canGiveGift(-1));
    services.addGivenGiftToPlayer(17);
    EXPECT_TRUE(m_Player->hasSentGiftToPlayer(17));
    EXPECT_EQ(services.giftsToReceiveCount(), 2);

    managers::vo::GiftVO lunar;
    lunar.m_GiftType = managers::vo::GiftVO::kGiftTypeLunar;
    lunar.m_GiftValue = 300;
    // The balance is read beforehand and only the difference is checked, so the test does not
    // depend on what the loaded player starts with.
    const int32_t before = m_Player->currency();
    GiftManager::unboxGift(lunar);
    EXPECT_EQ(m_Player->currency(), before + 300);

    // A gift grants at most the catalogue's largest (2): ten of them reach the day's 10 x 2.
    managers::vo::GiftVO gems;
    gems.m_GiftType = managers::vo::GiftVO::kGiftTypeStargem;
    gems.m_GiftValue = 20;
    // Nine gifts count 2 each and make 18, below the day's 20; the tenth makes 20. Were the full
    // value of 20 counted, the first gift alone would reach the limit, so the false result after
    // nine also proves the cap.
    for (int gift = 0; gift < 9; ++gift)
        GiftManager::unboxGift(gems);
    EXPECT_FALSE(services.hasReceivedMaxStargemsFromGifts());
    GiftManager::unboxGift(gems);
    EXPECT_TRUE(services.hasReceivedMaxStargemsFromGifts());

    const auto record = services.addSpecialEventSaveData(5);
    // Must stop the test here: with a null record the lookup below could return null as well and
    // still compare equal.
    ASSERT_TRUE(record);
    EXPECT_EQ(services.getSpecialEventSaveData(5), record);
    EXPECT_EQ(services.specialEventSaveDatas().size(), 1u);
    services.removeSpecialEventSaveData(5);
    EXPECT_FALSE(services.getSpecialEventSaveData(5));
    EXPECT_EQ(services.eventDispatcher(), m_Player);
}

} // namespace
