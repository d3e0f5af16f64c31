// The main player's queues, gifts, own attacks, tournament, campaign, news
// and promotion records against the stand-in server on loopback: each is
// written through the player's own operations, saved on the timer, and read
// back the same by a client that starts afresh; then changed (entries freed
// and reused, records removed) and read back again.

#ifdef VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "game/player/vo/BattleLogRecordVO.h"
#include "generated/io2/MPTournamentSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PromotionSaveData.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "generated/io2/TournamentSaveData.h"
#include "managers/session/SessionServices.h"
#include "managers/ui/vo/ReferralRewardTag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::Player;
using managers::SaveDataManager;
using managers::TransactionManager;

// Text the save path must carry unchanged: quotes, a backslash, non-ASCII.
constexpr std::string_view kPlayerRestartStandinOddText = "Ann \"\u00dc\" \\ \U0001F600 {\"a\": 1}";

// The default services (battle records through the real "getBattleRecords"),
// with an egg loot id and the reward-gift list the load fills recorded.
class PlayerRestartStandinServices : public game::PlayerServices {
public:
    // One fixed loot id for every monster, so the egg row can expect 70 whichever monster it
    // queues.
    int32_t getBreedEggLootIdByMonsterId(int32_t) override { return 70; }
    // Flattens each gift to one line: id, source, giver, reward and sort key, parted by spaces.
    // The giver's name may hold spaces itself, so the checks find the id at the start of the line
    // and the sort key after the last space.
    void addRewardGiftToList(const std::string& uniqueId, int32_t giftSource,
                             const std::shared_ptr<engine::RewardTag>& reward, const std::string& giverName,
                             int64_t sortKey) override {
        // A missing reward is written as a dash, so the line keeps its shape. The value goes
        // through std::to_string, which prints 25 as 25.000000.
        m_GiftList.push_back(uniqueId + " " + std::to_string(giftSource) + " " + giverName + " " +
                             (reward ? reward->m_GameVar + " " + std::to_string(reward->m_Value) : "-") +
                             " " + std::to_string(sortKey));
    }
    // Grows with each gift passed on, whether by a load or by a gift just added. restart() empties
    // it so that the checks see the new load alone.
    std::vector<std::string> m_GiftList;
};

// A record written in the first session and read back in the second, where
// it is changed (entries freed or reused, records removed) and read back in
// the third.
struct PlayerRestartStandinRow {
    // Shown in the trace of a failing check, since the steps of all rows run from the same loop.
    std::string name;
    std::function<void(Player&)> write;
    std::function<void(Player&)> check;
    // Also runs in the session that did the writing, with no check before it, so it may build only
    // on what write has left behind.
    std::function<void(Player&)> change;
    std::function<void(Player&)> checkChanged;
};

// Runs a table of records through write, check, change and checkChanged, with a save and a fresh
// client between the sessions. startFirstSession makes the player and the battles the rows need,
// runStep applies one step of every row to the current player, and restart replaces that player
// with one loaded from the server. What a later step must know, such as a generated gift id, is
// kept in the members, because the table is built anew for each step.
class PlayerRestartStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        services = std::make_shared<PlayerRestartStandinServices>();
        // Installed before any client starts, so that the first load already goes through it. The
        // services that were in place are kept for TearDown.
        previousServices = game::PlayerServices::install(services);
    }

    void TearDown() override {
        // The player goes first, then the client, and the earlier services come back last, so the
        // teardown still runs with the services the player was using.
        player.reset();
        PlayerRestartFixture::TearDown();
        game::PlayerServices::install(std::move(previousServices));
    }

    // The battle ids getOffensiveRecords answers, in its order.
    std::vector<int32_t> offensiveRecordIds(Player& player) {
        std::vector<int32_t> ids;
        bool done = false;
        player.getOffensiveRecords([&](const std::vector<Player::BattleLogRecordPtr>& records) {
            for (const auto& record : records)
                ids.push_back(record->m_Id);
            // Set after the loop, so the wait cannot end on a half-filled list.
            done = true;
        });
        EXPECT_TRUE(exchangeUntil([&done] { return done; })) << allLog();
        return ids;
    }

    // The campaign calls of the rows need no more than the ids, so the tags are left at their
    // defaults otherwise.
    static engine::CampaignPlanetTag planet(int32_t id) {
        engine::CampaignPlanetTag tag;
        tag.id = id;
        return tag;
    }
    static engine::CampaignBattleTag battle(int32_t id) {
        engine::CampaignBattleTag tag;
        tag.id = id;
        return tag;
    }

    // Looks a gift up by its id, since its index can change when others are removed. Returns null
    // if there is none, which the reward gift row uses to prove a removal.
    static std::shared_ptr<io2::RewardGiftSaveData> rewardGift(const Player& player, const std::string& id) {
        const engine::DDLArray& gifts = *player.m_PlayerSaveData->m_RewardGifts;
        for (int32_t i = 0; i < gifts.length(); ++i) {
            auto gift = gifts.recordAt<io2::RewardGiftSaveData>(i);
            if (gift && gift->getUniqueId() == id)
                return gift;
        }
        return nullptr;
    }

    // The first session: the new player and its one pet; the server holds three battles.
    void startFirstSession() {
        player = startClient();
        ASSERT_TRUE(player && player->m_PlayerDataLoaded);
        auto pet = player->newPetById(21, 1, rt::Value::null(), "", rt::Value::null());
        ASSERT_TRUE(pet);
        // The tournament row puts this pet into a party and expects the same index after the
        // restart.
        petIndex = pet->getIndex();
        // The second argument rises with the battle id. The own attacks row expects the ids in the
        // opposite order, from the highest down.
        ASSERT_NO_FATAL_FAILURE(insertBattle(501, 1000, 5));
        ASSERT_NO_FATAL_FAILURE(insertBattle(502, 2000, 5));
        ASSERT_NO_FATAL_FAILURE(insertBattle(503, 3000, 5));
    }

    // Saved on the timer, then a client that starts afresh.
    void restart() {
        // Emptied before the new load. Lines from the old session would otherwise count twice, or
        // make a removed gift look as if it were still loaded.
        services->m_GiftList.clear();
        // The save has to be finished before the client is reset, because the next client knows
        // only what the server has stored.
        ASSERT_NO_FATAL_FAILURE(saveOnTimer());
        resetClient();
        player = startClient();
        ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    }

    // The member pointer selects which of the four functions to run. A fatal check inside one ends
    // that function only, so the remaining rows still run and report.
    void runStep(std::function<void(Player&)> PlayerRestartStandinRow::*step, std::string_view label) {
        // rows() builds new lambdas on each call, so nothing can be carried from one step to the
        // next inside them.
        for (const PlayerRestartStandinRow& row : rows()) {
            SCOPED_TRACE(std::string(label) + ": " + row.name);
            (row.*step)(*player);
        }
    }

    // All rows work on the same player, so a row must not disturb the records of another. Two of
    // them share the reward-gift list and therefore pick out their own gifts, one by id and the
    // other by source and giver.
    std::vector<PlayerRestartStandinRow> rows() {
        using Party = std::array<int32_t, Player::kMaxPetsInParty>;
        return {
            {"battle egg", [](Player& p) { p.addEggToBattleEggQueue(21); },
             [](Player& p) {
                 const auto egg = p.getFirstEggData();
                 ASSERT_TRUE(egg);
                 EXPECT_EQ(egg->getMonsterId(), 21);
                 EXPECT_EQ(egg->getLootId(), 70);
             },
             [](Player& p) {
                 // Must be fetched before the next egg is added. The shown egg is the last
                 // occupied one, so afterwards this call would return monster 22 and the wrong egg
                 // would be freed.
                 const auto first = p.getFirstEggData();
                 p.addEggToBattleEggQueue(22);
                 p.removeEggFromBattleEggQueue(first);
                 p.addEggToBattleEggQueue(23); // into the freed entry
             },
             [](Player& p) {
                 // The queue went from [21] to [21, 22], then [free, 22], then [23, 22]. Two
                 // entries show that 23 reused the gap, and the shown egg is still the last one,
                 // 22.
                 ASSERT_EQ(p.m_BattleEggQueue.size(), 2u);
                 EXPECT_EQ(p.m_BattleEggQueue[0]->getMonsterId(), 23);
                 EXPECT_EQ(p.getFirstEggData()->getMonsterId(), 22);
             }},
            {"battle crystal",
             [](Player& p) {
                 game::tracked::CrystalDataVO crystal;
                 crystal.setElementId(4);
                 crystal.setAttack(2);
                 crystal.setDefense(3);
                 p.addCrystalToBattleQueue(crystal);
             },
             [](Player& p) {
                 const auto crystal = p.getFirstCrystalData();
                 ASSERT_TRUE(crystal);
                 EXPECT_EQ(crystal->getElementId(), 4);
                 EXPECT_EQ(crystal->getAttack(), 2);
                 EXPECT_EQ(crystal->getDefense(), 3);
             },
             [](Player& p) { p.removeCrystalFromBattleEggQueue(p.getFirstCrystalData()); },
             [](Player& p) {
                 EXPECT_FALSE(p.hasBattleCrystal());
                 // The freed entry is saved and loaded as well: the queue keeps its length of 1
                 // but has no crystal to show.
                 EXPECT_EQ(p.m_BattleCrystalQueue.size(), 1u);
             }},
            {"reward gift",
             [this](Player& p) {
                 engine::RewardTag reward;
                 reward.m_Type = engine::RewardTag::kRewardTypeGameVar;
                 reward.m_GameVar = "currency";
                 reward.m_Value = 25;
                 auto info = rt::Object::create();
                 info->set("giverName", std::string(kPlayerRestartStandinOddText));
                 info->set("otherPlayerId", 17);
                 // A time of the test's own makes the sort key predictable in the check step.
                 info->set("timeAdded", 1234567);
                 info->set("subsortOrder", 2);
                 p.addRewardGift(3, reward, rt::Value(info));
                 const auto& gifts = *p.m_PlayerSaveData->m_RewardGifts;
                 // The id is generated when the gift is added, and the new gift is the last in the
                 // list, so it is read from there and kept for the later steps.
                 giftId = gifts.recordAt<io2::RewardGiftSaveData>(gifts.length() - 1)->getUniqueId();
             },
             [this](Player& p) {
                 // The sort key is the negated time times 100 plus the subsort order: -1234567 *
                 // 100 + 2 = -123456698. Newer gifts therefore get smaller keys.
                 const std::string line = giftId + " 3 " + std::string(kPlayerRestartStandinOddText) +
                                          " currency " + std::to_string(25.0) + " -123456698";
                 EXPECT_EQ(std::count(services->m_GiftList.begin(), services->m_GiftList.end(), line), 1);
                 const auto gift = rewardGift(p, giftId);
                 ASSERT_TRUE(gift);
                 EXPECT_EQ(gift->getOtherPlayerId(), 17);
             },
             [this](Player& p) { p.removeRewardGift(giftId); },
             [this](Player& p) {
                 EXPECT_FALSE(rewardGift(p, giftId));
                 // The load must not pass the removed gift on either. The match is on the start of
                 // the line, where the id stands.
                 EXPECT_EQ(
                     std::count_if(services->m_GiftList.begin(), services->m_GiftList.end(),
                                   [this](const std::string& line) { return line.starts_with(giftId); }),
                     0);
             }},
            {"referral gifts",
             [](Player& p) {
                 p.setReferringPlayerId(55);
                 managers::vo::ReferralRewardTag tag;
                 // Three different variables, so that the order of the rewards can be recognised
                 // after the load.
                 for (const char* name : {"currency", "currency2", "food"}) {
                     auto reward = std::make_shared<engine::RewardTag>();
                     reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
                     reward->m_GameVar = name;
                     reward->m_Value = 3;
                     tag.m_Rewards.push_back(reward);
                 }
                 p.addReferredReward(tag);
             },
             [this](Player& p) {
                 EXPECT_EQ(p.getReferringPlayerId(), 55);
                 // Given in one second: the subsort order alone orders them.
                 std::vector<std::string> referral;
                 for (const std::string& line : services->m_GiftList) {
                     // Source 4 together with the giver picks out these gifts. The other gift in
                     // the list has source 3 and a different giver.
                     if (line.find(" 4 referral_gift_giver ") != std::string::npos)
                         referral.push_back(line);
                 }
                 ASSERT_EQ(referral.size(), 3u);
                 const auto sortKey = [](const std::string& line) {
                     // Starts at the last space, because the giver and reward before it vary in
                     // length. stoll skips the leading space.
                     return std::stoll(line.substr(line.rfind(' ')));
                 };
                 // Equal times cancel out, so the keys differ by the subsort orders 0, 1 and 2
                 // alone.
                 EXPECT_EQ(sortKey(referral[1]) - sortKey(referral[0]), 1);
                 EXPECT_EQ(sortKey(referral[2]) - sortKey(referral[0]), 2);
                 EXPECT_NE(referral[2].find(" food "), std::string::npos);
             },
             [](Player& p) { p.setReferralWindowClosed(); },
             [this](Player& p) {
                 // Closing the window overwrites the referring id 55, since both are kept in the
                 // same value. The three gifts already given stay.
                 EXPECT_EQ(p.getReferringPlayerId(), Player::kReferringPlayerIdWindowClosed);
                 EXPECT_EQ(std::count_if(services->m_GiftList.begin(), services->m_GiftList.end(),
                                         [](const std::string& line) {
                                             return line.find(" 4 referral_gift_giver ") != std::string::npos;
                                         }),
                           3);
             }},
            {"gift slots",
             [](Player& p) {
                 ASSERT_TRUE(p.canGiveGift(17));
                 p.addGivenGiftToPlayer(17);
                 p.addReceivedStargemsFromGiftsCount(5);
             },
             [](Player& p) {
                 EXPECT_TRUE(p.hasSentGiftToPlayer(17));
                 EXPECT_FALSE(p.canGiveGift(17));
                 EXPECT_EQ(p.getTotalGiftsGiven(), 1);
                 EXPECT_EQ(p.m_PlayerSaveData->getMaxStargemsFromGiftsPerDay(), 5);
             },
             [](Player& p) {
                 // Frees the slot of 17 before 18 is given one. The star gems add up over the
                 // restart: 5 + 2 = 7.
                 p.removeGivenGiftToPlayer(17);
                 p.addGivenGiftToPlayer(18);
                 p.addReceivedStargemsFromGiftsCount(2);
             },
             [](Player& p) {
                 EXPECT_FALSE(p.hasSentGiftToPlayer(17));
                 EXPECT_TRUE(p.hasSentGiftToPlayer(18));
                 // Only 18 still holds a slot, but the total counts gifts ever given and does not
                 // drop when a slot is freed.
                 EXPECT_EQ(p.getTotalGiftsGiven(), 2);
                 EXPECT_EQ(p.m_PlayerSaveData->getMaxStargemsFromGiftsPerDay(), 7);
             }},
            {"own attacks",
             [](Player& p) {
                 p.addOffensiveRecord(501);
                 p.addOffensiveRecord(502);
                 // Marks one of the two attacks only, so the check can tell a kept mark from one
                 // set on everything.
                 p.markReplayRevenge(501);
             },
             [this](Player& p) {
                 EXPECT_TRUE(p.isReplayRevenged(501));
                 EXPECT_FALSE(p.isReplayRevenged(502));
                 EXPECT_EQ(offensiveRecordIds(p), (std::vector<int32_t>{502, 501}));
             },
             [](Player& p) {
                 p.addOffensiveRecord(503);
                 // Clears the revenge mark of 501 but not the attack itself: 501 is still expected
                 // among the offensive records afterwards.
                 p.clearReplay(501);
                 p.markReplayRevenge(502); // into the freed entry
             },
             [this](Player& p) {
                 EXPECT_FALSE(p.isReplayRevenged(501));
                 EXPECT_TRUE(p.isReplayRevenged(502));
                 EXPECT_EQ(offensiveRecordIds(p), (std::vector<int32_t>{503, 502, 501}));
             }},
            {"tournament",
             [this](Player& p) {
                 p.addTournamentData(7)->setNormalIndex(3);
                 // Puts the pet into party position 2 of event 9. This also brings the event's
                 // record into being, which the next line uses without a null check, so the two
                 // cannot change places.
                 p.setTournamentParty(2, petIndex, 9);
                 p.getMPTournamentData(9)->setMedals(11);
             },
             [this](Player& p) {
                 const auto record = p.getTournamentData(7);
                 ASSERT_TRUE(record);
                 EXPECT_EQ(record->getNormalIndex(), 3);
                 const auto event = p.getMPTournamentData(9);
                 ASSERT_TRUE(event);
                 EXPECT_EQ(event->getMedals(), 11);
                 // Unused positions read as -1, so the pet must come back at index 2 and nowhere
                 // else.
                 EXPECT_EQ(p.getTournamentPartyIds(9), (Party{-1, -1, petIndex, -1, -1, -1}));
             },
             [](Player& p) {
                 p.getTournamentData(7)->setHardIndex(4);
                 // Removes the event records only. Tournament 7 is changed in the same step and
                 // must survive.
                 p.nukeMPTournamentData();
             },
             [](Player& p) {
                 ASSERT_TRUE(p.getTournamentData(7));
                 EXPECT_EQ(p.getTournamentData(7)->getHardIndex(), 4);
                 EXPECT_FALSE(p.getMPTournamentData(9));
                 // Asking for the party of an event that has no record gives an empty party, not a
                 // failure.
                 EXPECT_EQ(p.getTournamentPartyIds(9), (Party{-1, -1, -1, -1, -1, -1}));
             }},
            {"campaign",
             [](Player& p) {
                 // The rating is a set of bits, one for each star: 7 is three stars and 1 is one,
                 // so planet 3 has 3 + 1 = 4.
                 p.setCampaignProgress(planet(3), battle(31), 7);
                 p.setCampaignProgress(planet(3), battle(32), 1);
             },
             [](Player& p) {
                 EXPECT_EQ(p.getCampaignProgressStarRating(planet(3), battle(31)), 7);
                 EXPECT_EQ(p.getStarRating(planet(3)), 4);
                 EXPECT_EQ(p.getTotalCampaignBattlesWon(), 2);
             },
             [](Player& p) {
                 // A lower rating replaces the higher one: battle 31 drops from three stars to
                 // one, so planet 3 falls to 1 + 1 = 2. Winning 31 again is not counted as another
                 // battle, so with 41 the total is 3, not 4.
                 p.setCampaignProgress(planet(3), battle(31), 1);
                 p.setCampaignProgress(planet(4), battle(41), 3);
             },
             [](Player& p) {
                 EXPECT_EQ(p.getStarRating(planet(3)), 2);
                 EXPECT_EQ(p.getStarRating(planet(4)), 2);
                 EXPECT_EQ(p.getTotalCampaignBattlesWon(), 3);
             }},
            {"news checksum", // above 2^31, as checksums often are
             [](Player& p) { p.setNewsCrc(0xDEADBEEFu); },
             [](Player& p) { EXPECT_FALSE(p.isDifferentNews(0xDEADBEEFu)); },
             [](Player& p) { p.setNewsCrc(0x9E3779B9u); },
             [](Player& p) { EXPECT_FALSE(p.isDifferentNews(0x9E3779B9u)); }},
            {"special event and promotions",
             [](Player& p) {
                 // The returned record is the player's own, so setting its fields is enough for
                 // them to be saved.
                 const auto event = p.addSpecialEventSaveData(4);
                 event->setEventValue(2.5);
                 event->setData(std::string(kPlayerRestartStandinOddText));
                 // A purchased promotion becomes ineligible, which is why the check expects 30 in
                 // that list and not 31.
                 p.addPromotionSaveData(30)->setPurchased(true);
                 // Past 2^31 seconds: still eligible, if the value is kept unsigned.
                 p.addPromotionSaveData(31)->setExpiredSts(4000000000u);
                 p.setLastPromotionPurchased(30);
                 p.setLastPromotionPurchasedSts(1000000);
             },
             [](Player& p) {
                 const auto event = p.getSpecialEventSaveData(4);
                 ASSERT_TRUE(event);
                 EXPECT_EQ(event->getEventValue(), 2.5);
                 EXPECT_EQ(event->getData(), kPlayerRestartStandinOddText);
                 ASSERT_TRUE(p.getPromotionSaveData(31));
                 EXPECT_EQ(p.getPromotionSaveData(31)->getExpiredSts(), 4000000000u);
                 const auto ineligible = p.getIneligiblePromotions();
                 ASSERT_TRUE(ineligible);
                 EXPECT_EQ(*ineligible, (std::vector<int32_t>{30}));
                 EXPECT_EQ(p.getLastPromotionPurchased(), 30);
                 EXPECT_EQ(p.getLastPromotionPurchasedSts(), 1000000u);
             },
             [](Player& p) {
                 p.removeSpecialEventSaveData(4);
                 p.removePromotionSaveData(30);
                 p.setLastPromotionPurchased(31);
             },
             [](Player& p) {
                 EXPECT_FALSE(p.getSpecialEventSaveData(4));
                 // Removed outright, unlike a freed egg or crystal, which leaves an entry behind.
                 EXPECT_EQ(p.getSpecialEventSaveDatas()->length(), 0);
                 EXPECT_FALSE(p.getPromotionSaveData(30));
                 EXPECT_TRUE(p.getPromotionSaveData(31));
                 // With no ineligible promotion left the answer is a null pointer, not an empty
                 // list, so callers have to test it before use.
                 EXPECT_EQ(p.getIneligiblePromotions(), nullptr);
                 EXPECT_EQ(p.getLastPromotionPurchased(), 31);
             }},
        };
    }

    std::shared_ptr<PlayerRestartStandinServices> services;
    std::shared_ptr<game::PlayerServices> previousServices;
    Player::PlayerPtr player;
    int32_t petIndex = -1;
    // Set by the write step of the reward gift row and used by all its later steps, also after a
    // restart.
    std::string giftId;
};

// The second restart matters as much as the first: it shows that records which came from a load,
// and not from this session, can be changed, reused and removed for good.
TEST_F(PlayerRestartStandinTest, PlayerRecordsSurviveRestarts) {
    ASSERT_NO_FATAL_FAILURE(startFirstSession());
    runStep(&PlayerRestartStandinRow::write, "write");
    ASSERT_NO_FATAL_FAILURE(restart());
    runStep(&PlayerRestartStandinRow::check, "check");
    runStep(&PlayerRestartStandinRow::change, "change");
    ASSERT_NO_FATAL_FAILURE(restart());
    runStep(&PlayerRestartStandinRow::checkChanged, "check changed");
}

// Records made this session and already saved once take later changes too.
TEST_F(PlayerRestartStandinTest, ChangesAfterASaveInTheSameSessionSurviveARestart) {
    ASSERT_NO_FATAL_FAILURE(startFirstSession());
    runStep(&PlayerRestartStandinRow::write, "write");
    // Saves without a restart, so the change step works on objects that were created here and that
    // the server already holds.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    runStep(&PlayerRestartStandinRow::change, "change");
    ASSERT_NO_FATAL_FAILURE(restart());
    runStep(&PlayerRestartStandinRow::checkChanged, "check changed");
}

// A save whose reply is lost is sent again: the records it made or removed
// are stored once.
TEST_F(PlayerRestartStandinTest, ASaveSentAgainAfterALostReplyStoresTheChangesOnce) {
    ASSERT_NO_FATAL_FAILURE(startFirstSession());
    runStep(&PlayerRestartStandinRow::write, "write");
    ASSERT_NO_FATAL_FAILURE(restart());
    runStep(&PlayerRestartStandinRow::change, "change");
    // Drops the saves made so far, so that the count below covers only the save with the lost
    // reply and its repeat.
    clearServerLog();
    // The server carries out the next save but drops its reply, so the client cannot know that the
    // changes are already stored.
    script({{"service", "io2Save"}, {"action", "drop"}, {"process", true}});
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    // The client waits out a cooldown after an error. The test clock is moved past it, otherwise
    // the flush would not send the save again.
    clock->advance(TransactionManager::kErrorCooldownMilliseconds);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    std::vector<nlohmann::json> saves;
    for (const nlohmann::json& entry : serverLog()) {
        if (entry["service"] == "io2Save")
            saves.push_back(entry["params"]);
    }
    // Exactly two: the save whose reply was lost and one repeat.
    ASSERT_EQ(saves.size(), 2u);
    // The repeat carries the same parameters as the first, not a newly built set of changes.
    EXPECT_EQ(saves[0], saves[1]);
    ASSERT_NO_FATAL_FAILURE(restart());
    // Records stored twice would show up here, for example as a third entry in the egg queue,
    // where two are expected.
    runStep(&PlayerRestartStandinRow::checkChanged, "check changed");
}

} // namespace

#endif
