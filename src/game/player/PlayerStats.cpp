/*
 * Keeps the player's running counters in the save data and announces many of their changes as
 * events. Scalar counters are single fields, while the tables are DDLArray lists indexed by rarity
 * order, element position or a mix of both. An increase method turns its argument into an index,
 * raises the entry through the shared helpers and may then dispatch an event on the main player;
 * the matching getter reads the same index back. The counter methods need the save data to be
 * loaded. Tutorial progress and the element pairs seen in breeding are stored here too.
 */
#include "game/player/Player.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/DDLArray.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerStatsLog = "Player";
// Six elements with an entry each in the element tables.
constexpr int32_t kPlayerStatsElementCount = 6;
// Runes have room for rarity orders 0 to 4 of each element.
constexpr int32_t kPlayerStatsRuneRarities = 5;
// Each offspring element has its own bit, so one table entry can hold a set of elements: aquatic
// and snow together give 1 | 16 = 17. The bits end up in the save data, so changing a value would
// alter the meaning of old entries.
constexpr std::array<std::pair<std::string_view, int32_t>, 6> kPlayerStatsElementBits = {
    {{"aquatic", 1}, {"flame", 2}, {"flora", 4}, {"lightning", 8}, {"snow", 16}, {"terra", 32}}};

// The rarity order of an id, name or record; -1 for one the catalogue does not know.
int32_t playerStatsRarityOrder(const rt::Value& rarity) {
    if (!managers::MonsterRarityManager::getRarity(rarity))
        return -1;
    return managers::MonsterRarityManager::getRarityOrder(rarity);
}

// The entry plus one (an entry never written reads 0).
void playerStatsIncrement(engine::DDLArray& table, int32_t index) {
    table.setAt(index, rt::Value(Player::incrementCounter(table.getAt(index).toInt32(), "statistics table")));
}

// The entry at index, or for -1 the sum of the table.
int32_t playerStatsSumOrEntry(const engine::DDLArray& table, int32_t index) {
    // -1 selects the sum, so the getters built on this must not be handed the -1 of an unknown
    // rarity: they would return the total of the whole table instead of 0.
    if (index != -1)
        return table.getAt(index).toInt32();
    // The sum goes through addToCounter because entries that fit an int32_t one by one can add up
    // to more; the total then stays at the limit.
    int32_t sum = 0;
    for (int32_t i = 0; i < table.length(); ++i)
        sum = Player::addToCounter(sum, table.getAt(i).toInt32(), "statistics table sum");
    return sum;
}

// The entry, or 0 for an index outside the table.
int32_t playerStatsEntryOrZero(const engine::DDLArray& table, int32_t index) {
    // Turns the -1 of an unknown rarity or element into a count of 0, and covers a table shorter
    // than the catalogue.
    return index >= 0 && index < table.length() ? table.getAt(index).toInt32() : 0;
}

} // namespace

io2::PlayerStatsSaveData* Player::statsSaveData() const {
    return m_PlayerSaveData ? m_PlayerSaveData->m_PlayerStatsSaveData.get() : nullptr;
}

// Counts are stored on this player but the event is sent from the main one, so listeners need to
// register there. Events without a subject to name carry -1 as payload. Without a main player
// nothing is sent.
void Player::dispatchOnMainPlayer(std::string_view type, const rt::Value& payload) {
    const PlayerPtr& main = player();
    if (!main)
        return;
    CustomEvent event{std::string(type), payload, false};
    main->dispatchEvent(event);
}

// ---- scalar counters ----

int32_t Player::addToCounter(int32_t value, int64_t amount, std::string_view name) {
    // The sum is taken in 64 bits so that passing the 32-bit limit can be seen instead of
    // overflowing. 2147483647 + 1 gives 2147483648, which fails the range check and is returned as
    // 2147483647.
    const int64_t sum = int64_t{value} + amount;
    if (sum >= std::numeric_limits<int32_t>::min() && sum <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(sum);
    // The set lives as long as the program and is keyed by name, so a counter stuck at its limit
    // is logged once rather than on each call.
    static std::set<std::string, std::less<>> s_LoggedCounters;
    if (s_LoggedCounters.insert(std::string(name)).second)
        rt::Log::info(kPlayerStatsLog, "IO2 error: counter " + std::string(name) + " is at its limit (" +
                                           std::to_string(value) + "); it stays there");
    return sum > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

// Counts first and announces after, so a listener that reads the total sees the new value. The
// other counters here that send an event keep this order.
void Player::increaseFusionCount() {
    io2::PlayerStatsSaveData& stats = *statsSaveData();
    stats.setTotalFuses(incrementCounter(stats.getTotalFuses(), "totalFuses"));
    dispatchOnMainPlayer(kEventFuseBeastsTogether, rt::Value(-1));
}

int32_t Player::getTotalFuses() const {
    return statsSaveData()->getTotalFuses();
}

void Player::increasePvpWinsCount() {
    io2::PlayerStatsSaveData& stats = *statsSaveData();
    stats.setTotalPvpBattlesWon(incrementCounter(stats.getTotalPvpBattlesWon(), "totalPvpBattlesWon"));
    dispatchOnMainPlayer(kEventWinPvpBattle, rt::Value(-1));
}

// Overwrites the total without an event, unlike increasePvpWinsCount.
void Player::setPvpWinsCount(int32_t count) {
    statsSaveData()->setTotalPvpBattlesWon(count);
}

int32_t Player::getTotalPvpBattlesWon() const {
    return statsSaveData()->getTotalPvpBattlesWon();
}

void Player::increasePvpLoseCount() {
    io2::PlayerStatsSaveData& stats = *statsSaveData();
    stats.setTotalPvpBattlesLost(incrementCounter(stats.getTotalPvpBattlesLost(), "totalPvpBattlesLost"));
    dispatchOnMainPlayer(kEventLosePvpBattle, rt::Value(-1));
}

int32_t Player::getTotalPvpBattlesLost() const {
    return statsSaveData()->getTotalPvpBattlesLost();
}

void Player::increaseChallengeWinsCount() {
    io2::PlayerStatsSaveData& stats = *statsSaveData();
    stats.setTotalChallengeWins(incrementCounter(stats.getTotalChallengeWins(), "totalChallengeWins"));
    dispatchOnMainPlayer(kEventWinAllianceChallenge, rt::Value(-1));
}

int32_t Player::getTotalChallengeBattlesWon() const {
    return statsSaveData()->getTotalChallengeWins();
}

// ---- tables by rarity ----

void Player::increaseCreateCrystalCount(const std::shared_ptr<tracked::CrystalDataVO>& crystal,
                                        int32_t rarityOrder) {
    playerStatsIncrement(*statsSaveData()->m_TotalCrystalsCreated, rarityOrder);
    dispatchOnMainPlayer(kEventCreateCrystalFromBeast, rt::Value(crystal));
}

// Pass -1 for the sum over the rarities; the other getters that use playerStatsSumOrEntry accept
// it too.
int32_t Player::getTotalCrystalsCreated(int32_t rarityOrder) const {
    return playerStatsSumOrEntry(*statsSaveData()->m_TotalCrystalsCreated, rarityOrder);
}

void Player::increaseFuseCrystalCount(const PetPtr& pet) {
    playerStatsIncrement(*statsSaveData()->m_TotalCrystalsUsed,
                         playerStatsRarityOrder(rt::Value(pet->tag()->rarityId)));
    // The pet is not a script object: listeners find it by its index.
    dispatchOnMainPlayer(kEventFuseCrystalToBeast, rt::Value(pet->getIndex()));
}

int32_t Player::getTotalCrystalsUsed(int32_t rarityOrder) const {
    return playerStatsSumOrEntry(*statsSaveData()->m_TotalCrystalsUsed, rarityOrder);
}

void Player::increaseTotalCrystalsFromMaxBeast(int32_t rarityOrder) {
    playerStatsIncrement(*statsSaveData()->m_TotalCrystalsFromMaxBeast, rarityOrder);
}

int32_t Player::getTotalMaxLevelBeastCrystallized(int32_t rarityOrder) const {
    return playerStatsSumOrEntry(*statsSaveData()->m_TotalCrystalsFromMaxBeast, rarityOrder);
}

void Player::addToTotalPetsReachedMaxLevel(int32_t rarityOrder) {
    playerStatsIncrement(*statsSaveData()->m_TotalPetsThatReachedMax, rarityOrder);
}

int32_t Player::getTotalPetsReachedMaxLevel(int32_t rarityOrder) const {
    return playerStatsSumOrEntry(*statsSaveData()->m_TotalPetsThatReachedMax, rarityOrder);
}

// The rarity order feeds two records: the hatch table, and the highest rarity hatched, which is
// kept outside the statistics record. Both are written before the event.
void Player::increaseIncubationCount(const std::shared_ptr<engine::MonsterTag>& definition) {
    const int32_t order = playerStatsRarityOrder(rt::Value(definition->rarityId));
    playerStatsIncrement(*statsSaveData()->m_TotalHatchByRarity, order);
    updateHighestRarityHatched(order);
    dispatchOnMainPlayer(EVENT_HATCH_PET, rt::Value(definition));
}

int32_t Player::getHatchCountByRarity(std::string_view rarityName) const {
    const int32_t order = playerStatsRarityOrder(rt::Value(rarityName));
    return order < 0 ? 0 : statsSaveData()->m_TotalHatchByRarity->getAt(order).toInt32();
}

int32_t Player::getTotalHatchCount() const {
    // Walks the catalogue's rarities instead of the table's length, so entries that belong to no
    // catalogue rarity are left out.
    const engine::DDLArray& table = *statsSaveData()->m_TotalHatchByRarity;
    int32_t sum = 0;
    // A rarity outside the six orders has no entry.
    for (int32_t id : managers::MonsterRarityManager::getAllIds())
        sum += playerStatsEntryOrZero(table, playerStatsRarityOrder(rt::Value(id)));
    return sum;
}

// This can only raise the record: with 3 stored, a hatch of order 2 changes nothing.
void Player::updateHighestRarityHatched(int32_t rarityOrder) {
    if (m_PlayerSaveData && rarityOrder > m_PlayerSaveData->getHighestRarityHatched())
        m_PlayerSaveData->setHighestRarityHatched(rarityOrder);
}

int32_t Player::getHighestRarityHatched() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getHighestRarityHatched() : 0;
}

// ---- tables by element ----

void Player::increaseBreedCount(const std::shared_ptr<managers::vo::EggDataVO>& egg) {
    // The egg names a monster, not an element, so the element comes from the monster's tag and its
    // position is the table index.
    const auto definition = managers::MonsterManager::getTagByID(egg->getMonsterId());
    const int32_t position =
        definition ? managers::ElementManager::getPositionOfElement(rt::Value(definition->elementId)) : -1;
    playerStatsIncrement(*statsSaveData()->m_TotalBreedByElement, position);
    dispatchOnMainPlayer(kEventFinishBreeding, rt::Value(egg));
}

int32_t Player::getBreedCountByElement(std::string_view elementName) const {
    const int32_t position = managers::ElementManager::getPositionOfElement(rt::Value(elementName));
    return playerStatsEntryOrZero(*statsSaveData()->m_TotalBreedByElement, position);
}

int32_t Player::getTotalBreedCount() const {
    const engine::DDLArray& table = *statsSaveData()->m_TotalBreedByElement;
    int32_t sum = 0;
    for (int32_t id : managers::ElementManager::getAllIds(false))
        sum = addToCounter(
            sum, playerStatsEntryOrZero(table, managers::ElementManager::getPositionOfElement(rt::Value(id))),
            "statistics table sum");
    return sum;
}

// Fills a different table from increaseBreedCount and sends no event. Neither method calls the
// other, so a caller has to use both for a breeding to appear in both tables.
void Player::increaseBreedCountByRarity(int32_t rarityOrder) {
    playerStatsIncrement(*statsSaveData()->m_TotalBreedByRarity, rarityOrder);
}

int32_t Player::getBreedCountByRarity(int32_t rarityOrder) const {
    return playerStatsSumOrEntry(*statsSaveData()->m_TotalBreedByRarity, rarityOrder);
}

// ---- runes won in battle ----

namespace {

// The entry of a rune of that rarity and element: -1 for an unknown rarity
// or element, -2 for one without an entry: a legendary rune (order 5 would
// land on the next element's first entry) or an element past the sixth.
int32_t playerStatsRuneEntry(int32_t rarityId, int32_t elementId) {
    const int32_t position = managers::ElementManager::getPositionOfElement(rt::Value(elementId));
    const int32_t order = playerStatsRarityOrder(rt::Value(rarityId));
    if (position < 0 || order < 0)
        return -1;
    // Order 5 at position 0 would give 5, the same entry as order 0 at position 1.
    if (order >= kPlayerStatsRuneRarities || position >= kPlayerStatsElementCount)
        return -2;
    // Five rarity entries follow one another for each element: order 2 at position 3 is 2 + 5 * 3
    // = 17. The largest entry is 4 + 5 * 5 = 29, so the table needs 30 entries.
    return order + kPlayerStatsRuneRarities * position;
}

} // namespace

// Counts the loot only when it is an inventory item of type rune; null and other loot are ignored,
// so callers need not filter.
void Player::increaseSeenBattleRune(const std::shared_ptr<engine::LootTag>& loot) {
    if (!loot || loot->type != engine::LootTag::LOOT_TAG_TYPE_INVENTORY || loot->invenType != "rune")
        return;
    const int32_t entry = playerStatsRuneEntry(loot->m_ItemRarityId, loot->m_ItemElementId);
    // Only -2 is logged: the rarity and element are known there but have no place in the table. An
    // unknown one is dropped silently below.
    if (entry == -2)
        rt::Log::info(kPlayerStatsLog, "Rune not counted: no entry for rarity " +
                                           std::to_string(loot->m_ItemRarityId) + " and element " +
                                           std::to_string(loot->m_ItemElementId));
    if (entry < 0)
        return;
    playerStatsIncrement(*statsSaveData()->m_TotalRunesFromBattle, entry);
    dispatchOnMainPlayer(kEventGainedBattleRune, rt::Value(-1));
}

int32_t Player::getSeenBattleRuneCountByRarityAndElement(int32_t rarityId, int32_t elementId) const {
    const int32_t entry = playerStatsRuneEntry(rarityId, elementId);
    return entry < 0 ? 0 : statsSaveData()->m_TotalRunesFromBattle->getAt(entry).toInt32();
}

// Looks at the rarity and element alone: unlike increaseSeenBattleRune it does not test that the
// loot is a rune.
int32_t Player::getSeenBattleRuneCountByLootItem(const std::shared_ptr<engine::LootTag>& loot) const {
    return loot ? getSeenBattleRuneCountByRarityAndElement(loot->m_ItemRarityId, loot->m_ItemElementId) : 0;
}

// ---- lunar jacked, daily bonus ----

void Player::addLunarJackedToTotal(double amount) {
    m_PlayerSaveData->setTotalLunarJacked(m_PlayerSaveData->getTotalLunarJacked() + amount);
    dispatchOnMainPlayer(kEventLunarJacked, rt::Value(-1));
}

double Player::getTotalLunarJacked() const {
    return m_PlayerSaveData->getTotalLunarJacked();
}

// Resets without an event, so listeners to kEventLunarJacked hear of additions and not of this.
void Player::nukeTotalLunarJacked() {
    m_PlayerSaveData->setTotalLunarJacked(0);
}

// Moves the count and the time of the last bonus together, whereas setLastDailyBonusGiven changes
// the time alone.
void Player::increaseDailyBonusCount() {
    m_PlayerSaveData->setTotalDailyBonusGiven(
        incrementCounter(m_PlayerSaveData->getTotalDailyBonusGiven(), "totalDailyBonusGiven"));
    m_PlayerSaveData->setLastDailyBonusGiven(static_cast<int32_t>(managers::TimeManager::getServerTime()));
}

void Player::setLastDailyBonusGiven(int32_t time) {
    m_PlayerSaveData->setLastDailyBonusGiven(time);
}

// ---- tutorial ----

void Player::setTutorialIndex(int32_t index) {
    m_PlayerSaveData->setTutorialIndex(index);
}

int32_t Player::getTutorialIndex() const {
    return m_PlayerSaveData->getTutorialIndex();
}

void Player::setTutorialId(int32_t id) {
    m_PlayerSaveData->setTutorialId(id);
}

int32_t Player::getTutorialId() const {
    return m_PlayerSaveData->getTutorialId();
}

void Player::setTutorialLastId(int32_t id) {
    m_PlayerSaveData->setTutorialLastId(id);
}

int32_t Player::getTutorialLastId() const {
    return m_PlayerSaveData->getTutorialLastId();
}

// The mask is stored as int32_t, and the two casts keep all 32 bits: 0x80000000 is saved as
// -2147483648 and getTutorialDialogs returns 0x80000000 again.
void Player::setTutorialDialogs(uint32_t dialogs) {
    m_PlayerSaveData->setTutorialDialogs(static_cast<int32_t>(dialogs));
}

uint32_t Player::getTutorialDialogs() const {
    return static_cast<uint32_t>(m_PlayerSaveData->getTutorialDialogs());
}

// Refunds the star gems tallied by addTutorialStargems and starts the totals afresh. With a
// balance of 20 and a tally of 5, the player ends with 25 gems, 25 earned and 0 spent.
void Player::returnTutorialStargems() {
    const int32_t tally = m_PlayerSaveData->getTutorialStargems();
    adjustGameVar(GAME_VAR_CURRENCY2, tally, "tutorial", rt::Value::null());
    m_PlayerSaveData->setTutorialStargems(0);
    // Must follow the refund: adjustGameVar changes the balance and, for the main player, also
    // adds to the earned total, which this line then replaces.
    setTotalCurrency2Earned(getCurrency2());
    setTotalCurrency2Spent(0);
}

// Replaces the whole mask; to add a flag the caller must pass the old ones as well.
void Player::setAdvanceTipsFlag(uint32_t flags) {
    statsSaveData()->setAdvanceTipsFlag(flags);
}

// ---- elements seen in breeding ----

int32_t Player::elementNameToPositionInSeenBreedingList(std::string_view elementName) {
    // The result is a bit value and not an index: flora gives 4. Names are compared exactly, and
    // an unknown one gives -1.
    for (const auto& [name, bit] : kPlayerStatsElementBits) {
        if (name == elementName)
            return bit;
    }
    return -1;
}

int32_t Player::getElementsPositionInSeenBreedingList(int32_t elementIdOne, int32_t elementIdTwo) {
    const int32_t one = managers::ElementManager::getPositionOfElement(rt::Value(elementIdOne));
    const int32_t two = managers::ElementManager::getPositionOfElement(rt::Value(elementIdTwo));
    // Only the six elements have entries: a later position would index past the table.
    if (one < 0 || two < 0 || one >= kPlayerStatsElementCount || two >= kPlayerStatsElementCount)
        return -1;
    // The lower position picks the row, so the order of the parents does not matter: positions 4
    // and 1 give 6 * 1 + 4 = 10 both ways round. The highest entry is 6 * 5 + 5 = 35.
    return kPlayerStatsElementCount * std::min(one, two) + std::max(one, two);
}

// Returns the offspring elements seen for this pair as a bit mask; 0 means none yet, or a pair
// without an entry.
int32_t Player::getElementsSeenInBreeding(int32_t elementIdOne, int32_t elementIdTwo) const {
    const int32_t entry = getElementsPositionInSeenBreedingList(elementIdOne, elementIdTwo);
    return entry < 0 ? 0 : m_PlayerSaveData->m_LearnedElementsFromBreeding->getAt(entry).toInt32();
}

// Adds the offspring's bit to the entry of the parent pair. Both lookups are done before the table
// is touched, so an unknown id leaves it unchanged.
void Player::markElementAsSeenInBreeding(int32_t offspringElementId, int32_t parentElementIdOne,
                                         int32_t parentElementIdTwo) {
    const int32_t entry = getElementsPositionInSeenBreedingList(parentElementIdOne, parentElementIdTwo);
    if (entry < 0)
        return;
    const auto element = managers::ElementManager::getElement(rt::Value(offspringElementId));
    const int32_t bit = element ? elementNameToPositionInSeenBreedingList(element->m_Name) : -1;
    // -1 would set every bit of the entry.
    if (bit < 0) {
        rt::Log::info(kPlayerStatsLog,
                      "Breeding offspring element without a bit: " + std::to_string(offspringElementId));
        return;
    }
    engine::DDLArray& table = *m_PlayerSaveData->m_LearnedElementsFromBreeding;
    // OR keeps the elements seen before: an entry of 4 marked with aquatic becomes 5, and marking
    // it again changes nothing.
    table.setAt(entry, rt::Value(table.getAt(entry).toInt32() | bit));
}

} // namespace game
