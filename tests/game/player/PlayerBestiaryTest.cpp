/*
 * Checks how a player's seen and owned monsters are packed into encounter records and read back.
 * The tests mark monsters by id and stage, then look both at the raw arrays (a key per slot, with
 * a seen bit and an owned bit at the same slot number) and at the answers of the player's queries.
 * The later tests follow the events sent when a monster is owned and the journal counts, which
 * need the catalogue loaded before progress is asked for.
 */
#include "game/player/PlayerStatsFixture.h"

#include "engine/records/DDLArray.h"
#include "game/player/vo/JournalProgressVO.h"
#include "generated/io2/EncounterSaveData.h"
#include "generated/io2/PlayerSaveData.h"

namespace {

using vex::test::PlayerStatsFixture;

class PlayerBestiaryTest : public PlayerStatsFixture {
protected:
    // Reads the save data behind the queries, so a key in the wrong slot shows even where the
    // queries agree with each other.
    static std::shared_ptr<io2::EncounterSaveData> page(const game::Player& player, int32_t index) {
        return player.m_PlayerSaveData->m_Monsters->recordAt<io2::EncounterSaveData>(index);
    }
    static int32_t pages(const game::Player& player) { return player.m_PlayerSaveData->m_Monsters->length(); }
};

TEST_F(PlayerBestiaryTest, SeenThenOwnedUsesOneSlotWithBothBits) {
    auto player = makeMainPlayer();
    player->setMonsterEncounterDataSeen(37, 2);
    ASSERT_EQ(pages(*player), 1);
    // Id 37 is 0x25 in the low bits and stage 2 sets bit 30, which gives 0x40000025.
    EXPECT_EQ(page(*player, 0)->m_Ids->getAt(0).toUint32(), 0x40000025u);
    EXPECT_TRUE(player->hasSeenMonsterByIdAndEvolution(37, 2));
    EXPECT_FALSE(player->hasOwnedMonsterByIdAndEvolution(37, 2));
    EXPECT_TRUE(player->hasSeenMonsterId(37));
    EXPECT_FALSE(player->hasOwnedMonsterById(37));

    // Owning 37 at stage 2 must find its existing slot 0. The new key of 40 takes slot 1, and slot
    // 2 stays 0, the mark of a free slot.
    player->setMonsterEncounterDataOwned(37, 2);
    player->setMonsterEncounterDataOwned(40, 1);
    const auto& ids = *page(*player, 0)->m_Ids;
    EXPECT_EQ(ids.getAt(1).toInt32(), io2::EncounterSaveData::makeEncounterKey(40, 1));
    EXPECT_EQ(ids.getAt(2).toInt32(), 0);
    // Slots 0 and 1 give 1 + 2 = 3. Monster 40 was not marked as seen before, so owning has to set
    // the seen bit too.
    EXPECT_EQ(page(*player, 0)->m_SeenBits->getAt(0).toInt32(), 3);
    EXPECT_EQ(page(*player, 0)->m_OwnedBits->getAt(0).toInt32(), 3);
    // Owned at stage 1 only: owned by id, not at stage 0.
    EXPECT_TRUE(player->hasOwnedMonsterById(40));
    EXPECT_TRUE(player->hasOwnedMonsterByIdAndEvolution(40, 1));
    EXPECT_FALSE(player->hasOwnedMonsterByIdAndEvolution(40, 0));
    EXPECT_FALSE(player->hasSeenMonsterId(41));
}

TEST_F(PlayerBestiaryTest, The129thKeyOpensASecondRecord) {
    auto player = makeMainPlayer();
    for (int32_t id = 1; id <= 128; ++id)
        player->setMonsterEncounterDataSeen(id, 0);
    ASSERT_EQ(pages(*player), 1);
    // The bits sit 32 to a word: 128 keys fill four words, and word 3 covers slots 96 to 127.
    EXPECT_EQ(page(*player, 0)->m_SeenBits->getAt(3).toUint32(), 0xFFFFFFFFu);
    player->setMonsterEncounterDataOwned(129, 0);
    ASSERT_EQ(pages(*player), 2);
    EXPECT_EQ(page(*player, 1)->m_Ids->getAt(0).toInt32(), 129);
    EXPECT_EQ(page(*player, 1)->m_OwnedBits->getAt(0).toInt32(), 1);
    EXPECT_TRUE(player->hasOwnedMonsterById(129));
    EXPECT_TRUE(player->hasSeenMonsterByIdAndEvolution(128, 0));

    player->resetMonsterEncounterData();
    EXPECT_EQ(pages(*player), 0);
    EXPECT_FALSE(player->hasSeenMonsterId(1));
}

// Key 0 reads as a free slot: recorded, its bits would pass to the next key stored there.
TEST_F(PlayerBestiaryTest, KeyZeroIsLoggedAndNeverRecorded) {
    auto player = makeMainPlayer();
    player->setMonsterEncounterDataOwned(0, 0);
    // Key 5 must land in slot 0. Had the call before it left an owned bit there, monster 5 would
    // now read as owned.
    player->setMonsterEncounterDataSeen(5, 0);
    EXPECT_EQ(page(*player, 0)->m_Ids->getAt(0).toInt32(), 5);
    EXPECT_FALSE(player->hasOwnedMonsterByIdAndEvolution(5, 0));
    EXPECT_FALSE(player->hasOwnedMonsterById(0));
    EXPECT_FALSE(player->hasSeenMonsterByIdAndEvolution(0, 0));
    EXPECT_EQ(logLinesWith("Encounter key 0").size(), 1u);
    // Monster 0 at a later stage has a key of its own.
    player->setMonsterEncounterDataOwned(0, 1);
    EXPECT_TRUE(player->hasOwnedMonsterById(0));
}

TEST_F(PlayerBestiaryTest, OwningAnnouncesOnTheMainPlayerAndEvolutionsTwice) {
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    auto progress = countEvents(*main, game::Player::kEventAddedJournalOwnedProgress);
    auto evolved = countEvents(*main, game::Player::kEventEvolveBeast);
    main->setMonsterEncounterDataOwned(3, 0);
    EXPECT_EQ(progress->count, 1);
    EXPECT_EQ(evolved->count, 0);
    // The other player's catch is announced on the main player but recorded on the other one
    // alone. Stage 2 raises both events, stage 0 just the first.
    other->setMonsterEncounterDataOwned(3, 2);
    EXPECT_EQ(progress->count, 2);
    EXPECT_EQ(evolved->count, 1);
    EXPECT_FALSE(main->hasOwnedMonsterByIdAndEvolution(3, 2));
}

TEST_F(PlayerBestiaryTest, JournalProgressCountsOwnedEntriesOfTheSelection) {
    loadCatalogues({makeMonster(10, kRare, kFlame, 3), makeMonster(11, kRare, kFlora, 2),
                    makeMonster(12, 1, kFlame, 1)});
    auto player = makeMainPlayer();
    player->setMonsterEncounterDataOwned(10, 1);
    player->setMonsterEncounterDataOwned(10, 2);
    player->setMonsterEncounterDataSeen(11, 0);
    player->setMonsterEncounterDataOwned(12, 0);

    struct Case {
        std::string_view rarity;
        std::string_view element;
        bool perEvolution;
        int32_t owned;
        int32_t total;
    };
    // Without perEvolution a monster counts once however many of its stages are owned; with it
    // each stage counts. Rare and flame together select monster 10, owned at stages 1 and 2 of its
    // three, hence 2 of 3. Monster 11 is merely seen, so it adds to totals and not to the owned
    // count.
    const Case cases[] = {
        {"", "", false, 2, 3},         {"", "", true, 3, 6},       {"rare", "", false, 1, 2},
        {"rare", "flame", true, 2, 3}, {"", "flame", false, 2, 2}, {"legendary", "", false, 0, 0},
        {"", "flora", true, 0, 2},
    };
    for (const Case& c : cases) {
        const game::vo::JournalProgressVO progress =
            player->getBeastJournalProgress(c.rarity, c.element, c.perEvolution);
        EXPECT_EQ(progress.m_CountedProgress, c.owned)
            << c.rarity << "/" << c.element << "/" << c.perEvolution;
        EXPECT_EQ(progress.m_TotalCount, c.total) << c.rarity << "/" << c.element << "/" << c.perEvolution;
    }
}

} // namespace
