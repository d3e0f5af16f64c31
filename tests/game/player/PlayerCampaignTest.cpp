/*
 * Checks how a player's save keeps campaign results, breeding history, seen elements, the news
 * checksum, special events and promotions. The tests that need a player build the main one on the
 * shared fixture, change it through its methods, then read the getters and the saved arrays
 * beneath them. SetUp registers two analytics events and turns tracing on, so a sent event can be
 * counted as a log line. The battle and breeding arrays have a fixed length with -1 in free slots,
 * and they are compared whole, so slot order and leftover values matter.
 */
#include "game/player/PlayerStatsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/records/DDLArray.h"
#include "generated/io2/CampaignPlanetProgressSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/PromotionSaveData.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatVO.h"
#include "rt/lang/Error.h"

#include <memory>
#include <string>
#include <vector>

namespace vex::test {
namespace {

using game::Player;

// The player fixture with the element catalogue and the two campaign
// analytics events declared and traced.
class PlayerCampaignTest : public PlayerStatsFixture {
protected:
    void SetUp() override {
        PlayerStatsFixture::SetUp();
        std::vector<managers::StatsManager::EventPtr> definitions;
        int32_t id = 1;
        // Ids follow the order of this list, so campaignPlanetProgress gets 1 and
        // campaignBattleStart gets 2.
        for (const auto& [name, keys] : std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"campaignPlanetProgress", {"funnel", "planetId"}},
                 {"campaignBattleStart", {"battleId", "starRating"}}}) {
            auto event = std::make_shared<managers::vo::StatEventVO>();
            event->id = id++;
            event->name = name;
            for (const std::string& key : keys) {
                auto stat = std::make_shared<managers::vo::StatVO>();
                stat->name = key;
                stat->type = key == "funnel" ? "string" : "int big";
                event->stats->push(rt::Value(stat));
            }
            definitions.push_back(event);
        }
        managers::StatsManager::loadFinalize(std::move(definitions), {});
        // statCount reads the log, so without tracing it would have no lines to count.
        managers::StatsManager::debugTraceStats = true;
    }
    void TearDown() override {
        // The manager's state is static and would carry these definitions into the next test. It
        // is reset before the base fixture is taken down, the reverse of the order in SetUp.
        managers::StatsManager::reset();
        PlayerStatsFixture::TearDown();
    }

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
    // Counts the traced sends of one event. The opening bracket closes the name in the search
    // text, so a longer event name with the same beginning is not counted.
    std::size_t statCount(std::string_view event) const {
        return logLinesWith("STAT EVENT: " + std::string(event) + " (").size();
    }
    std::vector<std::string> statErrorsCampaign() const { return logLinesWith("StatsManager: "); }
    // Copies the array into plain integers. The result is a snapshot, which later writes to the
    // record do not change.
    static std::vector<int32_t> entries(const engine::DDLArray& array) {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < array.length(); ++i)
            values.push_back(array.getAt(i).toInt32());
        return values;
    }
};

TEST_F(PlayerCampaignTest, FirstResultOpensThePlanetAndAnOverwriteSendsNothing) {
    auto player = makeMainPlayer();
    // A battle without a result reads as -1, which keeps it apart from a battle that was played
    // and rated 0.
    EXPECT_EQ(player->getCampaignProgressStarRating(planet(5), battle(50)), -1);
    player->setCampaignProgress(planet(5), battle(50), 3);
    EXPECT_EQ(statCount("campaignPlanetProgress"), 1u);
    EXPECT_EQ(statCount("campaignBattleStart"), 1u);
    auto record = player->getPlanetProgressSaveData(5);
    ASSERT_TRUE(record);
    // A planet record has ten battle slots. The first result takes slot 0 and the other nine stay
    // at -1.
    EXPECT_EQ(entries(*record->m_BattleIds), (std::vector<int32_t>{50, -1, -1, -1, -1, -1, -1, -1, -1, -1}));

    // A worse result replaces the better one, silently.
    player->setCampaignProgress(planet(5), battle(50), 1);
    EXPECT_EQ(statCount("campaignPlanetProgress"), 1u);
    EXPECT_EQ(statCount("campaignBattleStart"), 1u);
    EXPECT_EQ(player->getCampaignProgressStarRating(planet(5), battle(50)), 1);
    EXPECT_EQ(player->getCampaignProgressStarRating(planet(5), battle(51)), -1);
    // A null planet record is accepted and reads like a battle without a result.
    EXPECT_EQ(player->getCampaignProgressSaveDataStarRating(nullptr, 50), -1);
    EXPECT_EQ(statErrorsCampaign(), std::vector<std::string>{});
}

TEST_F(PlayerCampaignTest, StarsAndVictoriesCountOnlyPositiveRatings) {
    auto player = makeMainPlayer();
    EXPECT_EQ(player->getStarRating(planet(1)), 0);
    EXPECT_EQ(player->getTotalStarRating(), 0);
    EXPECT_EQ(player->getTotalCampaignBattlesWon(), 0);
    // A rating is a set of star bits, not a number of stars: 7 is worth three stars, 3 two, 1 one
    // and 0 none, so planet 1 comes to 6.
    player->setCampaignProgress(planet(1), battle(10), 7);
    player->setCampaignProgress(planet(1), battle(11), 3);
    player->setCampaignProgress(planet(1), battle(12), 1);
    player->setCampaignProgress(planet(1), battle(13), 0);
    // As a signed value this is -1, so it adds no stars and no victory although all its bits are
    // set. Planet 2 gets its single star from battle 21, whose rating 2 has one bit.
    player->setCampaignProgress(planet(2), battle(20), static_cast<uint32_t>(-1));
    player->setCampaignProgress(planet(2), battle(21), 2);
    EXPECT_EQ(player->getStarRating(planet(1)), 6);
    EXPECT_EQ(player->getStarRating(planet(2)), 1);
    EXPECT_EQ(player->getTotalStarRating(), 7);
    // The battles won are 10, 11, 12 and 21; ratings 0 and -1 do not count as victories.
    EXPECT_EQ(player->getTotalCampaignBattlesWon(), 4);

    // This clears the ratings but leaves the battle ids in their slots, so a replayed battle finds
    // its old slot again.
    player->nukeCampaignProgress();
    EXPECT_EQ(player->getTotalStarRating(), 0);
    EXPECT_EQ(player->getTotalCampaignBattlesWon(), 0);
    // The battle keeps its entry.
    player->setCampaignProgress(planet(1), battle(12), 4);
    EXPECT_EQ(entries(*player->getPlanetProgressSaveData(1)->m_BattleIds)[2], 12);
    // Rating 4 has one bit set, so a total of 1 also shows that the ratings of the other battles
    // stayed cleared.
    EXPECT_EQ(player->getTotalStarRating(), 1);
}

TEST_F(PlayerCampaignTest, AnEleventhBattleOnAPlanetIsRefusedAndWritesNothing) {
    auto player = makeMainPlayer();
    // Ten battles fill all the slots of the planet record.
    for (int32_t id = 100; id < 110; ++id)
        player->setCampaignProgress(planet(8), battle(id), 1);
    const auto before = entries(*player->getPlanetProgressSaveData(8)->m_BattleStarRankings);
    try {
        // Rating 7 differs from the stored 1s, so a write into any slot before the error would
        // show in the comparison below.
        player->setCampaignProgress(planet(8), battle(110), 7);
        FAIL() << "no error";
    } catch (const rt::Error& error) {
        EXPECT_EQ(std::string(error.what()), "Ran out of battle indices in progress for 8");
    }
    EXPECT_EQ(entries(*player->getPlanetProgressSaveData(8)->m_BattleStarRankings), before);
    // The refused battle sends no start event either; the ten counted here belong to battles 100
    // to 109.
    EXPECT_EQ(statCount("campaignBattleStart"), 10u);
}

TEST_F(PlayerCampaignTest, BreedingHistoryKeepsFivePairsAndPopsTheLast) {
    loadCatalogues({makeMonster(10, kRare, kFlame)});
    auto player = makeMainPlayer();
    // Just these four indices have a pet. The history stores pet indices, so a pair naming others
    // can be saved but finds no pet.
    for (int32_t index : {3, 7, 9, 11}) {
        auto record = io2::PetSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                               player->m_PlayerSaveData->m_Pets);
        record->setTagId(10);
        record->setLevel(1);
        record->setIndex(index);
        player->m_Pets.push_back(std::make_shared<engine::Pet>(record, 42, rt::Value::null()));
    }
    // A reference to the live array, so each later check sees the current history. Its ten entries
    // are five pairs laid out flat, with the first and second pet side by side.
    const engine::DDLArray& pairs = *player->m_PlayerSaveData->m_PlayerStatsSaveData->m_LastBredPetsIds;

    // An empty history stays empty and yields no pets.
    player->removeLastBredPair();
    EXPECT_EQ(entries(pairs), std::vector<int32_t>(10, -1));
    EXPECT_FALSE(player->getLastBredFirstPetFromStack());

    player->setNewLastBredPetIds(3, 7);
    EXPECT_EQ(entries(pairs), (std::vector<int32_t>{3, 7, -1, -1, -1, -1, -1, -1, -1, -1}));
    ASSERT_TRUE(player->getLastBredFirstPetFromStack());
    EXPECT_EQ(player->getLastBredFirstPetFromStack()->getIndex(), 3);
    EXPECT_EQ(player->getLastBredSecondPetFromStack()->getIndex(), 7);

    player->setNewLastBredPetIds(1, 2);
    player->setNewLastBredPetIds(9, 11);
    player->setNewLastBredPetIds(5, 6);
    // This fifth pair fills the history. The next call overwrites it in place, so 20 and 21 are
    // lost while the four older pairs stay where they are.
    player->setNewLastBredPetIds(20, 21);
    player->setNewLastBredPetIds(22, 23);
    EXPECT_EQ(entries(pairs), (std::vector<int32_t>{3, 7, 1, 2, 9, 11, 5, 6, 22, 23}));
    player->removeLastBredPair();
    EXPECT_EQ(entries(pairs), (std::vector<int32_t>{3, 7, 1, 2, 9, 11, 5, 6, -1, -1}));
    // Pair 3 holds indices no pet has.
    EXPECT_FALSE(player->getLastBredFirstPetFromStack());
    // Dropping the pair 5 and 6 makes 9 and 11 the last pair, and the getters read the last pair
    // without removing it.
    player->removeLastBredPair();
    EXPECT_EQ(player->getLastBredFirstPetFromStack()->getIndex(), 9);
    EXPECT_EQ(player->getLastBredSecondPetFromStack()->getIndex(), 11);
}

TEST_F(PlayerCampaignTest, SeenElementBitsAndNewsChecksum) {
    loadCatalogues();
    // The second argument is a bit mask. Flora matches 5 (binary 101) but not 3 (binary 011), so
    // its bit is the one worth 4.
    EXPECT_TRUE(Player::hasThisElementBeenSeenInThisData(kFlora, 5));
    EXPECT_FALSE(Player::hasThisElementBeenSeenInThisData(kFlora, 3));
    // Elements without a bit (the wild card, unknown ids) match no mask.
    EXPECT_FALSE(Player::hasThisElementBeenSeenInThisData(408, -1));
    EXPECT_FALSE(Player::hasThisElementBeenSeenInThisData(999, -1));
    EXPECT_EQ(Player::elementPositionInSeenBreedingListToName(32), "terra");
    EXPECT_EQ(Player::elementPositionInSeenBreedingListToName(3), "");

    auto player = makeMainPlayer();
    // The checksum uses the top bit of 32, so it has to survive storage without a change of value.
    // The other value tested differs in the lowest bit alone.
    player->setNewsCrc(0xdeadbeef);
    EXPECT_FALSE(player->isDifferentNews(0xdeadbeef));
    EXPECT_TRUE(player->isDifferentNews(0xdeadbeee));
}

TEST_F(PlayerCampaignTest, SpecialEventRecordsAreFoundCreatedOnceAndRemoved) {
    auto player = makeMainPlayer();
    auto first = player->addSpecialEventSaveData(4);
    // Adding an id that already has a record returns that same record, and the length stays 1.
    EXPECT_EQ(player->addSpecialEventSaveData(4), first);
    EXPECT_EQ(player->getSpecialEventSaveDatas()->length(), 1);
    // Removing an id without a record changes nothing.
    player->removeSpecialEventSaveData(5);
    EXPECT_EQ(player->getSpecialEventSaveDatas()->length(), 1);
    player->removeSpecialEventSaveData(4);
    EXPECT_EQ(player->getSpecialEventSaveDatas()->length(), 0);
    EXPECT_FALSE(player->getSpecialEventSaveData(4));
}

TEST_F(PlayerCampaignTest, PromotionsEndingThisSecondAreStillEligible) {
    auto player = makeMainPlayer();
    // With nothing to report the result is a null pointer, not an empty list, so callers must test
    // it before use.
    EXPECT_EQ(player->getIneligiblePromotions(), nullptr);
    auto ending = player->addPromotionSaveData(30);
    ending->setExpiredSts(1000000);
    player->addPromotionSaveData(31)->setExpiredSts(2000000);
    EXPECT_EQ(player->addPromotionSaveData(30), ending);
    EXPECT_EQ(player->getIneligiblePromotions(), nullptr);

    player->addPromotionSaveData(32)->setPurchased(true);
    // One second past its expiry of 1000000, promotion 30 becomes ineligible. Promotion 31 runs
    // until 2000000 and stays out of the list.
    managers::TimeManager::setServerTime(1000001);
    auto ineligible = player->getIneligiblePromotions();
    ASSERT_TRUE(ineligible);
    EXPECT_EQ(*ineligible, (std::vector<int32_t>{30, 32}));

    player->removePromotionSaveData(30);
    EXPECT_FALSE(player->getPromotionSaveData(30));
    EXPECT_EQ(player->m_PlayerSaveData->m_Promotions->length(), 2);
}

TEST_F(PlayerCampaignTest, LastPromotionLevelRisesOnlyWithEndedPromotionsOfKnownItems) {
    auto player = makeMainPlayer();
    player->setLastPromotionPurchased(2);
    player->setLastPromotionPurchasedSts(999);
    EXPECT_EQ(player->m_PlayerSaveData->getLastPromotionPurchased(), 2);
    EXPECT_EQ(player->getLastPromotionPurchasedSts(), 999u);
    m_Services->m_PromotionLevel = 5;
    // Promotion 40 is still running, so the service's level 5 is not taken over and the stored 2
    // stands.
    player->addPromotionSaveData(40)->setExpiredSts(2000000);
    EXPECT_EQ(player->getLastPromotionLevel(), 2);

    // Ended, but its store item is unknown: no level.
    player->addPromotionSaveData(41)->setExpiredSts(999000);
    EXPECT_EQ(player->getLastPromotionLevel(), 2);
    // An empty item object is enough: the level depends on the item being found, after which the
    // ended promotion 41 raises it from 2 to 5.
    m_Services->m_StoreItems.emplace_back(41, rt::Object::create());
    EXPECT_EQ(player->getLastPromotionLevel(), 5);
}

} // namespace
} // namespace vex::test
