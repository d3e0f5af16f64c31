// The battle egg and crystal queues, gift slots, star gems from gifts, the
// reward-gift inbox and referral gifts.

#include "game/player/PlayerVarsFixture.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/EggSaveData.h"
#include "generated/io2/PlayerGiftSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "managers/ui/vo/ReferralRewardTag.h"

#include <algorithm>

namespace {

using game::Player;

// Each test drives one loaded main player and compares three things: what its calls return, what
// they leave in the save data, and what reaches the outside. Calls into the services are logged in
// m_Calls and player events in m_Events. SetUp builds the player on tuned values, and the helpers
// below read or write the gift slots directly, so a test can choose times the player itself would
// not write. The logs grow through a test, so expected counts include earlier steps unless the log
// is cleared in between.
class PlayerQueuesTest : public vex::test::PlayerVarsFixture {
protected:
    void SetUp() override {
        PlayerVarsFixture::SetUp();
        // Upgrade level 0: 3 gift slots, level 1: 5. From level 1 the daily
        // star gems are 2 x 10, from level 10 3 x 10.
        tune({{"GiftUpgradeValues", {{3}, {5}}},
              {"GiftMaxStargemsPerDay", {{10}}},
              {"GiftStargemThresholdsByLevel", {{1, 2}, {10, 3}}}});
        // The values are tuned first, so the player is loaded with them already in place.
        m_Player = makeLoadedMainPlayer();
        // The gift tests rely on this id: a gift to player 42 is one to the player itself.
        m_Player->playerID = 42;
        // Only these events are recorded. Several tests compare the size of m_Events, so another
        // event in this list could change their counts.
        recordEvents(*m_Player,
                     {Player::kEventNewBattleEgg, Player::kEventGiveGift, Player::kEventRecievedGift});
        m_Services->m_EggLootId = 70;
    }
    void TearDown() override {
        // The player is released before the base fixture it was built on is torn down.
        m_Player.reset();
        PlayerVarsFixture::TearDown();
    }

    io2::PlayerGiftSaveData& gifts() { return *m_Player->m_PlayerSaveData->m_GiftSaveData; }
    // Reads the first three slots only, the number open at upgrade level 0. At level 1 two more
    // are open that do not show up here.
    std::vector<int32_t> slots() {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < 3; ++i)
            values.push_back(gifts().m_GivenGiftPlayerId->getAt(i).toInt32());
        return values;
    }
    // Fills a slot without addGivenGiftToPlayer, so no event is sent and the gift counter does not
    // move. Player id and time lie in two parallel arrays and must use the same index.
    void give(int32_t slot, int32_t playerId, int32_t time) {
        gifts().m_GivenGiftPlayerId->setAt(slot, rt::Value(playerId));
        gifts().m_GivenGiftTimeStamp->setAt(slot, rt::Value(time));
    }
    int32_t countCalls(std::string_view prefix) const {
        // rfind with position 0 can match only at the start of the call, so arguments logged after
        // the name do not matter.
        return static_cast<int32_t>(
            std::count_if(m_Services->m_Calls.begin(), m_Services->m_Calls.end(),
                          [prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }
    static std::shared_ptr<engine::RewardTag> gameVarReward(double value) {
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "currency";
        reward->m_Value = value;
        return reward;
    }

    Player::PlayerPtr m_Player;
};

// ---- eggs and crystals -----------------------------------------------------------------

TEST_F(PlayerQueuesTest, EggsReuseTheFirstFreeEntryAndShowTheLastOccupied) {
    // The returned entries are kept so that some can be freed by identity later, and the survivor
    // recognised.
    std::vector<std::shared_ptr<managers::vo::EggDataVO>> added;
    for (int32_t monster : {1, 2, 3, 4})
        added.push_back(m_Player->addEggToBattleEggQueue(monster));
    EXPECT_EQ(added[0]->getLootId(), 70);
    EXPECT_EQ(m_Events.size(), 4u);
    EXPECT_EQ(m_Events.front(), std::string(Player::kEventNewBattleEgg) + " -1");
    // Freeing keeps the entry in the queue as a gap. Indexes of the other eggs do not shift.
    m_Player->removeEggFromBattleEggQueue(added[0]);
    m_Player->removeEggFromBattleEggQueue(added[2]);
    EXPECT_EQ(countCalls("checkCargo"), 2);

    // [free, 2, free, 4]: 4 is shown, the next egg lands at 0.
    EXPECT_EQ(m_Player->getFirstEggData(), added[3]);
    auto next = m_Player->addEggToBattleEggQueue(9);
    EXPECT_EQ(next, m_Player->m_BattleEggQueue[0]);
    EXPECT_EQ(next->getSaveData()->getMonsterId(), 9);
    // The egg went into a gap, so neither the queue nor its saved list has grown past the first
    // four.
    EXPECT_EQ(m_Player->m_BattleEggQueue.size(), 4u);
    EXPECT_EQ(m_Player->m_PlayerSaveData->m_BattleEggQueue->length(), 4);

    // Full: a new record and a new entry.
    m_Player->addEggToBattleEggQueue(10);
    // Monster 10 has just taken index 2, the last gap. Monster 11 finds none, so both lists grow
    // from four to five.
    auto grown = m_Player->addEggToBattleEggQueue(11);
    ASSERT_EQ(m_Player->m_BattleEggQueue.size(), 5u);
    EXPECT_EQ(m_Player->m_BattleEggQueue[4], grown);
    ASSERT_EQ(m_Player->m_PlayerSaveData->m_BattleEggQueue->length(), 5);
    // Compares the record itself, not its values: the entry must write to the very record that the
    // saved list holds.
    EXPECT_EQ(m_Player->m_PlayerSaveData->m_BattleEggQueue->recordAt<io2::EggSaveData>(4),
              grown->getSaveData());
    EXPECT_EQ(grown->getSaveData()->getMonsterId(), 11);
}

// A queue can have entries and still hold no egg, so the first half leaves one freed entry behind
// and expects the same answers as for no egg at all.
TEST_F(PlayerQueuesTest, CheckingTheEggQueueOpensTheDialogThatFreesTheEgg) {
    m_Player->addEggToBattleEggQueue(3);
    m_Player->removeEggFromBattleEggQueue(m_Player->m_BattleEggQueue[0]);
    m_Services->m_Calls.clear();
    EXPECT_FALSE(m_Player->hasBattleEgg());
    EXPECT_FALSE(m_Player->checkBattleEggQueue());
    EXPECT_TRUE(m_Services->m_Calls.empty());

    auto egg = m_Player->addEggToBattleEggQueue(5);
    m_Services->m_HasIncubator = false;
    // Adding the egg may log calls too. The exact list compared below must start empty.
    m_Services->m_Calls.clear();
    // Gives the same answer as the call with a window but logs nothing: the list below holds one
    // dialog, from the second call.
    EXPECT_TRUE(m_Player->checkBattleEggQueueWithoutWindow());
    EXPECT_TRUE(m_Player->checkBattleEggQueue());
    // The order counts as well: the egg dialog comes first, then the incubator question, and its
    // answer of false leads to tutorial dialog 505.
    EXPECT_EQ(m_Services->m_Calls,
              (std::vector<std::string>{"newBattleEggDialog wild battle victory", "hasIncubatorForEgg",
                                        "showTutorialDialog 505", "setTutorialDialogViewed 505"}));
    ASSERT_TRUE(m_Services->m_EggDialogOnClose);
    // The services only keep the callback, so the test closes the dialog by hand. The egg stays
    // queued until then.
    m_Services->m_EggDialogOnClose();
    // An entry is free when its ids are -1. The entry object itself lives on and can be reused.
    EXPECT_EQ(egg->getMonsterId(), -1);
    EXPECT_EQ(egg->getLootId(), -1);
    EXPECT_FALSE(m_Player->hasBattleEgg());
}

TEST_F(PlayerQueuesTest, CrystalQueueKeepsItsOwnCopies) {
    game::tracked::CrystalDataVO crystal;
    crystal.setElementId(4);
    crystal.setAttack(2);
    crystal.setDefense(3);
    // Held by a shared pointer so that it can be compared by identity with the entry the queue
    // returns.
    auto argument = std::make_shared<game::tracked::CrystalDataVO>();
    argument->copy(crystal);

    EXPECT_FALSE(m_Player->checkBattleCrystalQueue());
    auto entry = m_Player->addCrystalToBattleQueue(*argument);
    EXPECT_NE(entry, argument);
    EXPECT_TRUE(m_Player->isCrystalInQueue(entry));
    // The argument has the same element, attack and defense as the entry and is still not found,
    // so the lookup goes by object and not by values.
    EXPECT_FALSE(m_Player->isCrystalInQueue(argument));
    EXPECT_EQ(entry->getSaveData()->getElementId(), 4);
    EXPECT_EQ(entry->getAttack(), 2);
    EXPECT_EQ(entry->getDefense(), 3);

    auto second = m_Player->addCrystalToBattleQueue(*argument);
    EXPECT_EQ(m_Player->m_PlayerSaveData->m_BattleCrystalQueue->length(), 2);
    // As with the eggs, the last occupied entry is the one shown: index 1 here, not index 0.
    EXPECT_EQ(m_Player->getFirstCrystalData(), second);
    m_Player->removeCrystalFromBattleEggQueue(entry);
    // The freed entry at index 0 is filled again and returned as the same object.
    EXPECT_EQ(m_Player->addCrystalToBattleQueue(*argument), entry);
    EXPECT_TRUE(m_Player->checkBattleCrystalQueue());
    // The check on the empty queue opened no dialog, so two checks give one call.
    EXPECT_EQ(countCalls("newCrystalDialog"), 1);
}

// ---- gifts given -----------------------------------------------------------------------

TEST_F(PlayerQueuesTest, GiftSlotsRefuseTheSameAndOwnPlayer) {
    // Slot 0 is taken at the fixture's current time, so its age is zero and the daily reset leaves
    // it alone.
    give(0, 17, 1000000);
    EXPECT_FALSE(m_Player->canGiveGift(17));
    EXPECT_FALSE(m_Player->canGiveGift(42));
    EXPECT_TRUE(m_Player->canGiveGift(5));
    m_Player->addGivenGiftToPlayer(5);
    EXPECT_EQ(slots(), (std::vector<int32_t>{17, 5, 0}));
    EXPECT_EQ(gifts().m_GivenGiftTimeStamp->getAt(1).toInt32(), 1000000);
    // The counter knows only gifts made through addGivenGiftToPlayer, so the one written into slot
    // 0 by hand is missing. The gifts left come from the slots instead: 3 open minus 2 used is 1.
    EXPECT_EQ(m_Player->getTotalGiftsGiven(), 1);
    EXPECT_EQ(m_Player->getTotalGiftsLeftToGive(), 1);
    EXPECT_TRUE(m_Player->hasSentGiftToPlayer(5));

    // Full: nothing changes, no event.
    m_Player->addGivenGiftToPlayer(6);
    // Drops the events of the gifts to 5 and 6, so whatever is recorded next can only come from
    // the refused gift to 7.
    m_Events.clear();
    m_Player->addGivenGiftToPlayer(7);
    EXPECT_EQ(slots(), (std::vector<int32_t>{17, 5, 6}));
    EXPECT_TRUE(m_Events.empty());
    EXPECT_FALSE(m_Player->canGiveGift(8));

    // One more upgrade level shows two more slots.
    gifts().setGiftUpgradeLevel(1);
    // Level 1 opens five slots and three are used, so the player refused a moment ago can now get
    // a gift.
    EXPECT_TRUE(m_Player->canGiveGift(8));
    // Clears id and time in place. Player 6 stays at index 2 and does not move up.
    m_Player->removeGivenGiftToPlayer(5);
    EXPECT_EQ(slots(), (std::vector<int32_t>{17, 0, 6}));
    EXPECT_EQ(gifts().m_GivenGiftTimeStamp->getAt(1).toInt32(), 0);
}

TEST_F(PlayerQueuesTest, DailyResetClearsSlotsAndStarGemsOnlyAfter72000Seconds) {
    struct Case {
        int32_t givenAt;
        bool cleared;
    };
    // The clock stands at 1000000. An age of exactly 72000 seconds still keeps the slots, and
    // 72001 clears them.
    for (const Case& row : {Case{1000000 - 72000, false}, Case{1000000 - 72001, true}}) {
        SCOPED_TRACE(row.givenAt);
        m_Player->wipeSavedGivenGifts();
        // All three slots are filled, so canGiveGift can answer true only if the reset has emptied
        // them.
        give(0, 17, row.givenAt);
        give(1, 18, row.givenAt);
        give(2, 19, row.givenAt);
        m_Player->addReceivedStargemsFromGiftsCount(7);
        // Asking is what runs the reset, so the slots and the star gem count must be read after
        // this call.
        EXPECT_EQ(m_Player->canGiveGift(5), row.cleared);
        EXPECT_EQ(slots(),
                  row.cleared ? (std::vector<int32_t>{0, 0, 0}) : (std::vector<int32_t>{17, 18, 19}));
        EXPECT_EQ(m_Player->m_PlayerSaveData->getMaxStargemsFromGiftsPerDay(), row.cleared ? 0 : 7);
    }
}

TEST_F(PlayerQueuesTest, StarGemLimitFollowsTheMainPlayersLevel) {
    m_Player->m_PlayerSaveData->setLevel(5);
    // At level 5 the limit is 2 x 10 = 20, so 19 is still below it and one more reaches it.
    // Reaching the limit already counts as the maximum.
    m_Player->addReceivedStargemsFromGiftsCount(19);
    EXPECT_FALSE(m_Player->hasReceivedMaxStargemsFromGifts());
    m_Player->addReceivedStargemsFromGiftsCount(1);
    EXPECT_TRUE(m_Player->hasReceivedMaxStargemsFromGifts());
    m_Player->m_PlayerSaveData->setLevel(10);
    // The count is still 20, but level 10 raises the limit to 3 x 10 = 30.
    EXPECT_FALSE(m_Player->hasReceivedMaxStargemsFromGifts());
}

// ---- gifts received and reward gifts ---------------------------------------------------

TEST_F(PlayerQueuesTest, UnboxingStopsAtZero) {
    m_Player->m_GiftCount = 1;
    m_Services->m_HasDailyBonusGift = true;
    m_Services->m_RewardGiftCount = 2;
    // Adds up three sources: 1 counted gift, 1 daily bonus gift and 2 reward gifts.
    EXPECT_EQ(m_Player->getGiftsReceievedCount(), 4);
    m_Player->unboxOneGift();
    m_Player->unboxOneGift();
    EXPECT_EQ(m_Player->m_GiftCount, 0);
    // The second unboxing found no gift and left the count at 0, yet it sent its event like the
    // first.
    EXPECT_EQ(m_Events.size(), 2u);
}

TEST_F(PlayerQueuesTest, RewardGiftsAreSavedAndRemovedById) {
    auto info = rt::Object::create();
    info->set("giverName", std::string("Ada"));
    // With this flag off the gift is only saved: it is not passed to the reward-gift list and
    // sends no event.
    info->set("populateGifts", false);
    m_Player->addRewardGift(0, *gameVarReward(25), rt::Value(info));
    EXPECT_EQ(countCalls("addRewardGiftToList"), 0);
    EXPECT_TRUE(m_Events.empty());
    auto& list = *m_Player->m_PlayerSaveData->m_RewardGifts;
    ASSERT_EQ(list.length(), 1);
    auto gift = list.recordAt<io2::RewardGiftSaveData>(0);
    EXPECT_EQ(gift->getGiverName(), "Ada");
    // The info object names neither a time nor another player, so the current time and -1 are
    // filled in.
    EXPECT_EQ(gift->getTimeAdded(), 1000000);
    EXPECT_EQ(gift->getOtherPlayerId(), -1);
    EXPECT_FALSE(gift->getUniqueId().empty());

    // An unknown id removes nothing and stays silent, so the single event below belongs to the
    // real removal.
    m_Player->removeRewardGift("no such gift");
    EXPECT_TRUE(m_Events.empty());
    m_Player->removeRewardGift(gift->getUniqueId());
    EXPECT_EQ(list.length(), 0);
    EXPECT_EQ(m_Events.size(), 1u);
}

TEST_F(PlayerQueuesTest, ReferralGiftsShareTheirTimeAndFillTheListOnce) {
    managers::vo::ReferralRewardTag tag;
    tag.m_Rewards = {gameVarReward(1), gameVarReward(2), gameVarReward(3)};
    m_Player->addReferringReward(tag, 77);
    auto& list = *m_Player->m_PlayerSaveData->m_RewardGifts;
    ASSERT_EQ(list.length(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        auto gift = list.recordAt<io2::RewardGiftSaveData>(i);
        // Since the time is shared, the position in the tag is saved as the subsort order to keep
        // the rewards apart.
        EXPECT_EQ(gift->getSubsortOrder(), i);
        EXPECT_EQ(gift->getTimeAdded(), 1000000);
        EXPECT_EQ(gift->getGiftSource(), 5);
        EXPECT_EQ(gift->getOtherPlayerId(), 77);
        EXPECT_EQ(gift->getGiverName(), "referral_gift_giver");
    }
    EXPECT_EQ(countCalls("addRewardGiftToList"), 3);
    // One event covers the whole tag, although each reward was passed to the list on its own.
    EXPECT_EQ(m_Events, (std::vector<std::string>{std::string(Player::kEventRecievedGift) + " 0"}));

    m_Player->setReferringPlayerId(31);
    // A tag without rewards adds no gift but still sends the event.
    m_Player->addReferredReward(managers::vo::ReferralRewardTag{});
    EXPECT_EQ(list.length(), 3);
    EXPECT_EQ(m_Events.size(), 2u);
}

// The window states are kept in the place of the referring player's id, so getWasReferred must
// tell them from a real id. Setting id 8 afterwards replaces the closed state.
TEST_F(PlayerQueuesTest, ReferralWindowStatesAreNotReferrals) {
    m_Player->setReferralWindowOpen();
    EXPECT_TRUE(m_Player->getReferralWindowOpen());
    EXPECT_FALSE(m_Player->getWasReferred());
    m_Player->setReferralWindowClosed();
    EXPECT_FALSE(m_Player->getReferralWindowOpen());
    EXPECT_FALSE(m_Player->getWasReferred());
    m_Player->setReferringPlayerId(8);
    EXPECT_TRUE(m_Player->getWasReferred());
}

} // namespace
