/*
 * Checks the counters a player keeps about runes, breeding, crystals, hatches, fusions and
 * tutorial spending. The tests load the small catalogues first, then make a player, call its
 * counting methods and compare the getters, the raw save tables and the dispatched events. Several
 * tests also add up or scan a whole table, since a wrong index would otherwise raise a
 * neighbouring entry unnoticed. Refused input must leave both the tables and the event counts
 * unchanged.
 */
#include "game/player/PlayerStatsFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"

namespace {

using vex::test::PlayerStatsFixture;

class PlayerStatsTest : public PlayerStatsFixture {
protected:
    // Builds the least a loot item needs to count as a rune. Passing another invenType gives an
    // item that differs in its kind alone, which tests that check by itself.
    static std::shared_ptr<engine::LootTag> rune(int32_t rarityId, int32_t elementId,
                                                 std::string invenType = "rune") {
        auto loot = std::make_shared<engine::LootTag>();
        loot->type = "inventory";
        loot->invenType = std::move(invenType);
        loot->m_ItemRarityId = rarityId;
        loot->m_ItemElementId = elementId;
        return loot;
    }
    static int32_t entry(const engine::DDLArray& table, int32_t index) {
        return table.getAt(index).toInt32();
    }
};

// The table holds five rarity entries per element, so the index is the element position times 5
// plus the rarity order. Six rarities exist, which leaves the sixth, legendary, without an entry.
TEST_F(PlayerStatsTest, RunesCountByRarityAndElementAndOnlyRunesWithAnEntryCount) {
    loadCatalogues();
    auto player = makeMainPlayer();
    auto events = countEvents(*player, game::Player::kEventGainedBattleRune);
    const engine::DDLArray& runes = *player->m_PlayerSaveData->m_PlayerStatsSaveData->m_TotalRunesFromBattle;

    // A rare rune (order 2) of the third element (position 2).
    player->increaseSeenBattleRune(rune(kRare, kFlora));
    // Flora is at position 2 and rare has order 2, so the index is 2 * 5 + 2 = 12.
    EXPECT_EQ(entry(runes, 12), 1);
    EXPECT_EQ(player->getSeenBattleRuneCountByLootItem(rune(kRare, kFlora)), 1);
    EXPECT_EQ(events->count, 1);
    // EventCount starts with id 0, so the -1 shows that the value was copied from a dispatched
    // CustomEvent.
    EXPECT_EQ(events->id, -1);

    // Not counted, no event: another inventory item, unknown rarity or
    // element, a wild-card rune (no entry), and a legendary rune, whose
    // order 5 would land on the next element's common entry.
    player->increaseSeenBattleRune(rune(kRare, kFlora, "potion"));
    player->increaseSeenBattleRune(rune(99, kFlora));
    player->increaseSeenBattleRune(rune(kRare, 77));
    player->increaseSeenBattleRune(rune(kRare, 408));
    player->increaseSeenBattleRune(rune(kLegendary, kAquatic));
    player->increaseSeenBattleRune(rune(kLegendary, kTerra));
    EXPECT_EQ(events->count, 1);
    // Legendary aquatic would compute 0 * 5 + 5 = 5, the entry for common flame (1 * 5 + 0).
    EXPECT_EQ(entry(runes, 5), 0);
    // A sum of 1 over the whole table proves that the six refused runes were not counted under any
    // other index.
    int32_t total = 0;
    for (int32_t i = 0; i < runes.length(); ++i)
        total += entry(runes, i);
    EXPECT_EQ(total, 1);
    // Six runes were refused, but only three of the refusals write a log line.
    EXPECT_EQ(logLinesWith("Rune not counted").size(), 3u);
    // The getter has to refuse the same pairs as the counter, or it would return the count of
    // common flame runes here. A null item reads as 0.
    EXPECT_EQ(player->getSeenBattleRuneCountByRarityAndElement(kLegendary, kAquatic), 0);
    EXPECT_EQ(player->getSeenBattleRuneCountByLootItem(nullptr), 0);
}

// The pair index is the lower position times 6 plus the higher one, so the order of the parents
// does not matter. Each entry is a bit mask of the offspring elements seen from that pair.
TEST_F(PlayerStatsTest, ElementBitsArePerUnorderedParentPairAndNeverAllBits) {
    loadCatalogues();
    auto player = makeMainPlayer();
    // The result is a bit value, not an index: flora at position 2 gives 1 << 2 = 4. Names are
    // matched by exact case.
    EXPECT_EQ(game::Player::elementNameToPositionInSeenBreedingList("flora"), 4);
    EXPECT_EQ(game::Player::elementNameToPositionInSeenBreedingList("Flora"), -1);
    EXPECT_EQ(game::Player::getElementsPositionInSeenBreedingList(kFlame, kAquatic), 1);
    EXPECT_EQ(game::Player::getElementsPositionInSeenBreedingList(kAquatic, kFlame), 1);
    // Flame is at position 1 and snow at 4, so the index is 1 * 6 + 4 = 10. Terra with itself
    // gives 5 * 6 + 5 = 35, the highest index.
    EXPECT_EQ(game::Player::getElementsPositionInSeenBreedingList(kFlame, kSnow), 10);
    EXPECT_EQ(game::Player::getElementsPositionInSeenBreedingList(kTerra, kTerra), 35);
    // The wild card sits at position 6: no entry rather than one past the table.
    EXPECT_EQ(game::Player::getElementsPositionInSeenBreedingList(408, kAquatic), -1);
    EXPECT_EQ(game::Player::getElementsPositionInSeenBreedingList(77, kAquatic), -1);

    player->markElementAsSeenInBreeding(kFlora, kFlame, kAquatic);
    // Repeats the call above with the parents swapped, which must set the same bit in the same
    // entry. Snow then adds 1 << 4 = 16.
    player->markElementAsSeenInBreeding(kFlora, kAquatic, kFlame);
    player->markElementAsSeenInBreeding(kSnow, kAquatic, kFlame);
    EXPECT_EQ(player->getElementsSeenInBreeding(kAquatic, kFlame), 4 | 16);
    EXPECT_EQ(player->getElementsSeenInBreeding(kFlame, kAquatic), 4 | 16);

    // An offspring element without a bit leaves the entry as it was.
    player->markElementAsSeenInBreeding(408, kAquatic, kFlame);
    EXPECT_EQ(player->getElementsSeenInBreeding(kFlame, kAquatic), 4 | 16);
    EXPECT_EQ(logLinesWith("without a bit").size(), 1u);
    // A parent without an entry records nothing and reads 0.
    player->markElementAsSeenInBreeding(kFlora, 408, kAquatic);
    EXPECT_EQ(player->getElementsSeenInBreeding(408, kAquatic), 0);
    // Only index 1, aquatic with flame, may be set, with 4 + 16 = 20. The scan also shows that the
    // refused calls wrote nothing elsewhere.
    const engine::DDLArray& learned = *player->m_PlayerSaveData->m_LearnedElementsFromBreeding;
    for (int32_t i = 0; i < learned.length(); ++i)
        EXPECT_EQ(entry(learned, i), i == 1 ? 20 : 0) << i;
}

// These tables are indexed by rarity order from 0, and -1 asks a getter for the sum of all
// entries. Monster 10 has rarity id 3, so its crystals are counted under index 2.
TEST_F(PlayerStatsTest, RarityTablesCountAndSumWithUnsetEntriesReadingZero) {
    loadCatalogues({makeMonster(10, kRare, kFlame), makeMonster(11, 2, kFlora)});
    auto player = makeMainPlayer();
    EXPECT_EQ(player->getTotalCrystalsUsed(-1), 0);
    EXPECT_EQ(player->getTotalCrystalsCreated(-1), 0);

    auto used = countEvents(*player, game::Player::kEventFuseCrystalToBeast);
    auto pet = std::make_shared<engine::Pet>(managers::MonsterManager::getTagByID(10), 1, rt::Value::null());
    player->increaseFuseCrystalCount(pet);
    player->increaseFuseCrystalCount(pet);
    EXPECT_EQ(player->getTotalCrystalsUsed(2), 2);
    EXPECT_EQ(player->getTotalCrystalsUsed(-1), 2);
    EXPECT_EQ(used->count, 2);

    // The count goes to the rarity order given, even with a null first argument.
    player->increaseCreateCrystalCount(nullptr, 4);
    player->increaseTotalCrystalsFromMaxBeast(0);
    player->addToTotalPetsReachedMaxLevel(5);
    player->increaseBreedCountByRarity(3);
    player->increaseBreedCountByRarity(1);
    EXPECT_EQ(player->getTotalCrystalsCreated(4), 1);
    EXPECT_EQ(player->getTotalMaxLevelBeastCrystallized(-1), 1);
    EXPECT_EQ(player->getTotalPetsReachedMaxLevel(5), 1);
    // Entries 3 and 1 hold one breeding each, so the sum is 2.
    EXPECT_EQ(player->getBreedCountByRarity(-1), 2);

    // Hatches: by the definition's rarity, raising the highest rarity hatched only upward.
    auto hatched = countEvents(*player, game::Player::EVENT_HATCH_PET);
    // The rare monster (order 2) hatches before the uncommon one (order 1), so the second hatch
    // would lower the highest rarity if it were simply overwritten.
    player->increaseIncubationCount(managers::MonsterManager::getTagByID(10));
    player->increaseIncubationCount(managers::MonsterManager::getTagByID(11));
    EXPECT_EQ(player->getHatchCountByRarity("rare"), 1);
    EXPECT_EQ(player->getHatchCountByRarity("uncommon"), 1);
    EXPECT_EQ(player->getHatchCountByRarity("mythic"), 0);
    EXPECT_EQ(player->getTotalHatchCount(), 2);
    EXPECT_EQ(player->getHighestRarityHatched(), 2);
    player->updateHighestRarityHatched(1);
    EXPECT_EQ(player->getHighestRarityHatched(), 2);
    EXPECT_EQ(hatched->count, 2);
    EXPECT_EQ(hatched->id, 11);

    // Breeding by the egg's element; the wild card has no place in the total.
    auto egg = std::make_shared<managers::vo::EggDataVO>();
    egg->setMonsterId(10);
    // The egg holds only a monster id; the element flame comes from the definition of monster 10,
    // so the catalogue must contain it.
    player->increaseBreedCount(egg);
    EXPECT_EQ(player->getBreedCountByElement("flame"), 1);
    EXPECT_EQ(player->getBreedCountByElement("wildcard"), 0);
    EXPECT_EQ(player->getBreedCountByElement("mud"), 0);
    EXPECT_EQ(player->getTotalBreedCount(), 1);
}

TEST_F(PlayerStatsTest, AnotherPlayersCountersAnnounceOnTheMainPlayerAndAreNeverSaved) {
    loadCatalogues();
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    auto mainFuses = countEvents(*main, game::Player::kEventFuseBeastsTogether);
    auto otherFuses = countEvents(*other, game::Player::kEventFuseBeastsTogether);
    auto mainWins = countEvents(*main, game::Player::kEventWinPvpBattle);
    // Taken after both players exist, so that records queued while making them do not count as
    // writes by the other player.
    const size_t dirty = engine::DDLRegistry::dirtyObjects().size();

    // The numbers change on the other player alone, while the events go to the main player's
    // listeners.
    other->increaseFusionCount();
    other->increasePvpWinsCount();
    other->addLunarJackedToTotal(12.5);
    EXPECT_EQ(other->getTotalFuses(), 1);
    EXPECT_EQ(other->getTotalPvpBattlesWon(), 1);
    EXPECT_EQ(other->getTotalLunarJacked(), 12.5);
    EXPECT_EQ(main->getTotalFuses(), 0);
    EXPECT_EQ(mainFuses->count, 1);
    EXPECT_EQ(mainWins->count, 1);
    EXPECT_EQ(otherFuses->count, 0);
    EXPECT_EQ(engine::DDLRegistry::dirtyObjects().size(), dirty);
}

TEST_F(PlayerStatsTest, DailyBonusTutorialAndTipFlags) {
    loadCatalogues();
    auto player = makeMainPlayer();
    player->increaseDailyBonusCount();
    EXPECT_EQ(player->m_PlayerSaveData->getTotalDailyBonusGiven(), 1);
    EXPECT_EQ(player->m_PlayerSaveData->getLastDailyBonusGiven(), 1000000);

    // Sets the highest and the lowest of 32 bits, a value above the int32_t range, to show that
    // the unsigned value survives storage.
    player->setTutorialDialogs(0x80000001u);
    EXPECT_EQ(player->getTutorialDialogs(), 0x80000001u);

    player->setAdvanceTipsFlag(5);
    // The second call replaces the first value; combining the bits would give 5 | 2 = 7.
    player->setAdvanceTipsFlag(2);
    EXPECT_EQ(player->m_PlayerSaveData->m_PlayerStatsSaveData->getAdvanceTipsFlag(), 2u);

    // Star gems spent are tallied only until tutorial 64 completes, then given back.
    player->m_PlayerSaveData->setCurrency2(100);
    player->m_PlayerSaveData->m_PlayerStatsSaveData->setTotalCurrency2Spent(50);
    // The 30 is tallied while tutorial 64 is still open, and the later 40 is ignored. Returning
    // adds the tally to the balance, 100 + 30 = 130, sets the earned total to that balance and
    // clears both the spent total and the tally.
    player->addTutorialStargems(30);
    m_Services->m_CompleteTutorials = {64};
    player->addTutorialStargems(40);
    EXPECT_EQ(player->m_PlayerSaveData->getTutorialStargems(), 30);
    player->returnTutorialStargems();
    EXPECT_EQ(player->getCurrency2(), 130);
    EXPECT_EQ(player->m_PlayerSaveData->getTutorialStargems(), 0);
    EXPECT_EQ(player->m_PlayerSaveData->m_PlayerStatsSaveData->getTotalCurrency2Earned(), 130);
    EXPECT_EQ(player->m_PlayerSaveData->m_PlayerStatsSaveData->getTotalCurrency2Spent(), 0);
    // With nothing tallied the totals still restart from the balance.
    player->m_PlayerSaveData->m_PlayerStatsSaveData->setTotalCurrency2Spent(9);
    player->returnTutorialStargems();
    EXPECT_EQ(player->getCurrency2(), 130);
    EXPECT_EQ(player->m_PlayerSaveData->m_PlayerStatsSaveData->getTotalCurrency2Spent(), 0);
}

} // namespace
