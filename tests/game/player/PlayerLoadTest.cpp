// Loading a player from its save record: the tables rebuilt, the repairs
// written back for the main player only, days and logins, the first-time
// set-up, the upgrade of old promotion data and the reward gifts' order.

#include "game/player/PlayerFixture.h"

#include "engine/iso/IsoVec.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/CrystalSaveData.h"
#include "generated/io2/EggSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/Position.h"
#include "generated/io2/RewardGiftSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using vex::test::PlayerFixture;

class PlayerLoadTest : public PlayerFixture {
protected:
    // No players and no records, for the next case of a table.
    static void freshRegistry() {
        game::Player::reset();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
    }

    // Creating a record with the array as its parent is enough to place it there, so nothing is
    // pushed. Ids may repeat or be invalid, which the repair cases rely on.
    static void addStoreItems(io2::PlayerSaveData& record, const std::vector<int32_t>& ids) {
        for (int32_t id : ids)
            io2::StoreItemSaveData::create(std::nullopt, record.m_StoreItems)->setStoreItemId(id);
    }

    // Reads the ids from the save record in array order, so a test sees both which entries a
    // repair removed and whether the rest kept their order.
    static std::vector<int32_t> storeItemIds(const io2::PlayerSaveData& record) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < record.m_StoreItems->length(); ++i)
            ids.push_back(record.m_StoreItems->recordAt<io2::StoreItemSaveData>(i)->getStoreItemId());
        return ids;
    }

    // The save records queued by the load.
    static std::vector<std::string> queuedSaves() {
        std::vector<std::string> saves;
        // A deleted record is queued as well, so its path also appears in this list.
        for (const auto& object : engine::DDLRegistry::dirtyObjects())
            saves.push_back(object->getFieldSpecification());
        return saves;
    }

    // Shared by all cases of a test, so a loop must set it back to zero before each load.
    int m_LoadedEvents = 0;
    void countLoadedEvents(game::Player& player) {
        player.addEventListener(game::Player::EVENT_PLAYER_DATA_LOADED,
                                [this](gpu2d::events::Event&) { ++m_LoadedEvents; });
    }
};

// The destroyed check comes before any other work: the load logs its refusal, but neither reads
// the saved data nor sends the loaded event.
TEST_F(PlayerLoadTest, ADestroyedPlayerIsNotLoaded) {
    auto player = makeMainPlayer();
    countLoadedEvents(*player);
    player->m_Destroyed = true;
    player->loadPlayerHandler();
    EXPECT_FALSE(player->m_PlayerDataLoaded);
    EXPECT_EQ(m_LoadedEvents, 0);
    EXPECT_EQ(logLinesWith("loadPlayerHandler called on destroyed player").size(), 1u);
    EXPECT_TRUE(logLinesWith("Player.loadSavedData").empty());
}

TEST_F(PlayerLoadTest, TablesAreRebuiltAndOnlyTheMainPlayerWritesRepairsBack) {
    for (const bool isMain : {true, false}) {
        SCOPED_TRACE(isMain ? "main player" : "other player");
        freshRegistry();
        auto player = isMain ? makeMainPlayer() : makeOtherPlayer(77);
        countLoadedEvents(*player);
        io2::PlayerSaveData& record = *player->m_PlayerSaveData;
        // An id of -1 marks an empty slot. It keeps its place in the party table but is not
        // counted, so three slots give a party length of 2.
        for (const auto& [slot, id] : {std::pair{0, 3}, {1, -1}, {2, 7}})
            record.m_Party->setAt(slot, rt::Value(id));
        // Zero means no expansion in that slot; zeros are dropped and the order kept, so 0, 12, 0,
        // 15 becomes 12, 15.
        for (const auto& [slot, id] : {std::pair{0, 0}, {1, 12}, {2, 0}, {3, 15}})
            record.m_ExpansionStoreItemIds->setAt(slot, rt::Value(id));
        // Ids of zero or below are invalid. The two zeros stand side by side because removing the
        // first moves the second into its position, where a loop that simply went on would miss
        // it.
        addStoreItems(record, {5, 0, 0, -1, 8});
        // Style 2 needs the total control button, which is off here, so the main player's load
        // puts it back to 0.
        record.setBattleStyle(2);
        record.setLastPlayTime(999000);
        record.m_PlanetPos->setX(3);
        io2::EggSaveData::create(std::nullopt, record.m_BattleEggQueue);
        io2::CrystalSaveData::create(std::nullopt, record.m_BattleCrystalQueue);
        // Without this the main player's load would run the first-time set-up and replace the
        // planet position of 3 set above.
        record.setFirstTimePlayer(false);
        // Empties the queue of the writes made while preparing the record, so that queuedSaves
        // shows only what the load itself changed.
        engine::DDLRegistry::collectDirtyEnvelopes();
        m_LoadedEvents = 0;

        player->loadPlayerHandler();

        EXPECT_TRUE(player->m_PlayerDataLoaded);
        EXPECT_EQ(m_LoadedEvents, 1);
        EXPECT_EQ(player->m_PartyPetIds[0][0], 3);
        EXPECT_EQ(player->m_PartyPetIds[0][1], -1);
        EXPECT_EQ(player->m_PartyPetIds[0][2], 7);
        EXPECT_EQ(record.getPartyLength(), 2);
        EXPECT_EQ(player->homeworldExpansions, (std::vector<int32_t>{12, 15}));
        EXPECT_EQ(player->m_BattleEggQueue.size(), 1u);
        EXPECT_EQ(player->m_BattleCrystalQueue.size(), 1u);
        EXPECT_EQ(player->planetPos->x, 3);
        EXPECT_EQ(player->m_LastLoggedInTime, 999000);
        EXPECT_EQ(player->homeLevelID, game::Player::kDefaultHomeLevelId);
        const auto saves = queuedSaves();
        if (isMain) {
            // Both consecutive zero ids go; the removed records are deleted.
            EXPECT_EQ(storeItemIds(record), (std::vector<int32_t>{5, 8}));
            EXPECT_EQ(record.getBattleStyle(), 0);
            EXPECT_EQ(record.getFuelSts(), 1000000u);
            // One queued save for each removed store item: the two zeros and the -1.
            EXPECT_EQ(std::count_if(saves.begin(), saves.end(),
                                    [](const std::string& path) {
                                        return path.find("/storeItems/") != std::string::npos;
                                    }),
                      3);
        } else {
            // Another player's tables are rebuilt in the same way, but the record must stay
            // exactly as it came: no repair, no fuel time, no login counted and nothing queued to
            // be saved.
            EXPECT_EQ(storeItemIds(record), (std::vector<int32_t>{5, 0, 0, -1, 8}));
            EXPECT_EQ(record.getBattleStyle(), 2);
            EXPECT_EQ(record.getFuelSts(), 0u);
            EXPECT_EQ(record.m_PlayerStatsSaveData->getTotalLogins(), 0);
            EXPECT_TRUE(saves.empty());
        }
    }
}

// The present time is 1000000 seconds. Half a day adds nothing, and 1.5 days adds a day played and
// extends the streak to 5. After 3 days the day still counts but the streak starts again at 1, and
// a last session that lies in the future changes neither. The login is counted in each case.
TEST_F(PlayerLoadTest, DaysAndLoginsCountFromTheLastSession) {
    struct Case {
        double daysAgo;
        int32_t daysPlayed;
        int32_t consecutive;
    };
    // Starting from 10 days played, 4 of them in a row.
    const Case cases[] = {{0.5, 10, 4}, {1.5, 11, 5}, {3, 11, 1}, {-2, 10, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysAgo);
        freshRegistry();
        auto player = makeMainPlayer();
        auto& stats = *player->m_PlayerSaveData->m_PlayerStatsSaveData;
        stats.setDaysPlayed(10);
        stats.setConsecutiveDaysPlayed(4);
        stats.setTotalLogins(1);
        game::Globals::m_LastActiveTime = 1000000 - c.daysAgo * 86400;
        player->loadPlayerHandler();
        EXPECT_EQ(stats.getDaysPlayed(), c.daysPlayed);
        EXPECT_EQ(stats.getConsecutiveDaysPlayed(), c.consecutive);
        EXPECT_EQ(stats.getTotalLogins(), 2);
    }
    // This value is static and outlives the test, so it is left as NaN to keep the last case's
    // time out of later tests.
    game::Globals::m_LastActiveTime = std::numeric_limits<double>::quiet_NaN();
}

TEST_F(PlayerLoadTest, ACarriedHabitatFillIsAppliedOnceWhenBothValuesAreSet) {
    struct Case {
        int32_t timestamp;
        double percent;
        bool applied;
    };
    // Minus one means not set, and either value alone is left untouched. Applying the fill sets
    // both back to -1, which keeps the next load from applying it again.
    for (const Case& c : {Case{-1, 40, false}, Case{900000, -1, false}, Case{900000, 40, true}}) {
        freshRegistry();
        auto player = makeMainPlayer();
        io2::PlayerSaveData& record = *player->m_PlayerSaveData;
        record.setHabitatTimestamp(c.timestamp);
        record.setHabitatPercent(c.percent);
        player->loadPlayerHandler();
        EXPECT_EQ(record.getHabitatTimestamp(), c.applied ? -1 : c.timestamp);
        EXPECT_EQ(record.getHabitatPercent(), c.applied ? -1.0 : c.percent);
    }
}

TEST_F(PlayerLoadTest, TheFirstLoadOfTheOwnNewPlayerSetsItUpOnce) {
    auto player = makeMainPlayer();
    io2::PlayerSaveData& record = *player->m_PlayerSaveData;
    ASSERT_TRUE(player->getFirstTimePlayer());
    player->loadPlayerHandler();
    EXPECT_TRUE(player->m_FirstSession);
    EXPECT_FALSE(player->getFirstTimePlayer());
    EXPECT_EQ((std::vector<double>{record.m_PlanetPos->getX(), record.m_PlanetPos->getY(),
                                   record.m_PlanetPos->getZ()}),
              (std::vector<double>{-7, -5, 0}));
    EXPECT_EQ(player->planetPos->x, -7);

    // The first load cleared the first-time flag, so calling the set-up again must do nothing: the
    // moved position of 12 stays and m_FirstSession is not raised again.
    record.m_PlanetPos->setX(12);
    player->m_FirstSession = false;
    player->initFirstTimePlayerData();
    EXPECT_FALSE(player->m_FirstSession);
    EXPECT_EQ(record.m_PlanetPos->getX(), 12);

    // Another player's record keeps its flag.
    auto other = makeOtherPlayer(77);
    // The flag belongs to the other player's own client, so loading that record here must neither
    // clear it nor start a first session.
    other->loadPlayerHandler();
    EXPECT_TRUE(other->getFirstTimePlayer());
    EXPECT_FALSE(other->m_FirstSession);
}

TEST_F(PlayerLoadTest, RejectedTalismansAreDestroyedOneByOne) {
    auto player = makeMainPlayer();
    const auto& talismans = player->m_PlayerSaveData->m_Talismans;
    // Two consecutive records without a recipe: the second moves into the
    // freed position and must be examined too.
    for (int32_t index : {4, 5}) {
        auto saved = io2::TalismanSaveData::create(std::nullopt, talismans);
        saved->setIndex(index);
        saved->setRecipeId(0);
    }
    // Taken before the load, because afterwards the array is empty and the record's deleted flag
    // could not be checked through it.
    auto first = talismans->recordAt<io2::TalismanSaveData>(0);
    player->loadPlayerHandler();
    EXPECT_EQ(talismans->length(), 0);
    EXPECT_TRUE(player->m_Talismans.empty());
    EXPECT_TRUE(first->getIsDeleted());
    EXPECT_EQ(logLinesWith("IO2 error: talisman").size(), 2u);

    auto other = makeOtherPlayer(77);
    io2::TalismanSaveData::create(std::nullopt, other->m_PlayerSaveData->m_Talismans)->setRecipeId(0);
    other->loadPlayerHandler();
    // The same bad talisman stays in another player's record, since only the main player's load
    // may remove records.
    EXPECT_EQ(other->m_PlayerSaveData->m_Talismans->length(), 1);
}

TEST_F(PlayerLoadTest, APetThatCannotBeBuiltIsLoggedAndSkipped) {
    auto player = makeMainPlayer();
    auto pet = io2::PetSaveData::create(std::nullopt, player->m_PlayerSaveData->m_Pets);
    // No pet can be built from this tag id. The load logs the position, leaves the pet out and
    // still runs to its end, so one bad record does not block the player.
    pet->setTagId(999999);
    pet->setIndex(0);
    player->loadPlayerHandler();
    EXPECT_TRUE(player->m_Pets.empty());
    EXPECT_EQ(logLinesWith("IO2 error: pet at position 0 could not be loaded").size(), 1u);
    EXPECT_TRUE(player->m_PlayerDataLoaded);
}

TEST_F(PlayerLoadTest, TotalControlStaysWhenTheLevelAllowsIt) {
    // The counterpart of the repair in the table test: with the button shown, style 2 is valid and
    // the load keeps it.
    m_Services->m_ShowTotalControlButton = true;
    auto player = makeMainPlayer();
    player->m_PlayerSaveData->setBattleStyle(2);
    player->loadPlayerHandler();
    EXPECT_EQ(player->m_PlayerSaveData->getBattleStyle(), 2);
}

TEST_F(PlayerLoadTest, RewardGiftsKeepTheirWholeSortKey) {
    auto player = makeMainPlayer();
    auto gift = io2::RewardGiftSaveData::create(std::nullopt, player->m_PlayerSaveData->m_RewardGifts);
    gift->setUniqueId("g1");
    gift->setGiftSource(3);
    gift->setGiverName("Ann");
    gift->setTimeAdded(1700000000);
    gift->setSubsortOrder(2);
    int received = 0;
    player->addEventListener(game::Player::kEventRecievedGift, [&](gpu2d::events::Event&) { ++received; });
    player->populateRewardGifts();
    // The key is the negated time times 100 plus the subsort order: -170000000000 + 2 =
    // -169999999998. Later gifts get lower keys, and the subsort order separates gifts added in
    // the same second. The value does not fit in 32 bits, so cutting it anywhere on the way would
    // break the order.
    EXPECT_NE(std::find(m_Services->m_Calls.begin(), m_Services->m_Calls.end(),
                        "addRewardGiftToList g1 3 Ann -169999999998"),
              m_Services->m_Calls.end());
    EXPECT_EQ(received, 1);
}

TEST_F(PlayerLoadTest, ThePreviousLevelIsReturnedToOnlyWhenItIsKnown) {
    auto player = makeMainPlayer();
    // No previous level has been stored yet, so there is nothing to return to.
    EXPECT_FALSE(player->loadPrevLevel());
    m_Services->m_CurrentLevelId = 777;
    player->setPrevLevelData();
    EXPECT_EQ(player->prevPlanetID, 777);
    // Differs from the stored 777, so the checks below show that a failed return changes neither
    // the current planet nor the remembered one.
    player->planetID = 5;
    // No level 777 is defined.
    EXPECT_FALSE(player->loadPrevLevel());
    EXPECT_EQ(player->planetID, 5);
    EXPECT_EQ(player->prevPlanetID, 777);
}

TEST_F(PlayerLoadTest, OldPromotionDataCountsItsPurchase) {
    struct Case {
        rt::Value purchased;
        int32_t purchaseCount;
    };
    for (const Case& c : {Case{rt::Value(true), 0}, Case{rt::Value(false), 1}, Case{rt::Value(), 1}}) {
        auto data = rt::Object::create();
        // An undefined value leaves the key out altogether, which stands for data that never had
        // it. The upgrade must neither add nor remove the key, as the last check in the loop
        // shows.
        if (!c.purchased.isUndefined())
            data->set("purchased", c.purchased);
        game::Player::updatePromotionSaveDataFrom1To2(*data);
        EXPECT_EQ(data->get("purchaseCount"), rt::Value(c.purchaseCount));
        EXPECT_EQ(data->get("version"), rt::Value("2"));
        EXPECT_EQ(data->hasOwnProperty("purchased"), !c.purchased.isUndefined());
    }
    // The log is not cleared between cases, so it holds one line for each of the three upgrades.
    EXPECT_EQ(logLinesWith("PromotionSaveData 1->2 updated").size(), 3u);
}

} // namespace
