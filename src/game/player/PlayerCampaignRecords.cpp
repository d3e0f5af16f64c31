/*
 * Keeps several of the player's saved records: the last bred pairs, the checksum of the last news,
 * special events and promotions. The breeding history is a flat array in the stats save data, used
 * like a stack: setNewLastBredPetIds fills the next free pair, lastBredPairCampaign finds the
 * newest, and the pet getters and removeLastBredPair work on that one. Special events and
 * promotions are lists in m_PlayerSaveData, where the add methods hand back an existing record
 * before they create one. The last purchased promotion is held both in a member and in the save
 * data, so it has to be changed through its setter.
 */
#include "game/player/Player.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/PromotionSaveData.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace game {

namespace {

// The breeding history: five pairs of pet indices, first parent then second.
constexpr int32_t kPlayerCampaignBredPairs = 5;
// A pair counts as empty when its first cell holds this value; the second cell is not consulted
// for that.
constexpr int32_t kPlayerCampaignEmptyPetIndex = -1;

// The element names by their bit in the table of elements seen in breeding.
constexpr std::array<std::pair<int32_t, std::string_view>, 6> kPlayerCampaignElementNamesByBit = {{
    {1, "aquatic"},
    {2, "flame"},
    {4, "flora"},
    {8, "lightning"},
    {16, "snow"},
    {32, "terra"},
}};

// The first record of the array whose key matches, or null.
template <typename T, typename Key>
std::shared_ptr<T> playerCampaignFind(const engine::DDLArray& array, Key key) {
    // Despite its name, key is a test called with each record until one passes. Null entries are
    // skipped before it runs, so it may use its argument freely.
    for (int32_t i = 0; i < array.length(); ++i) {
        auto record = array.recordAt<T>(i);
        if (record && key(*record))
            return record;
    }
    return nullptr;
}

// A new element of one of the player's lists; another player's records are
// read-only views, so its new ones must never be sent either.
template <typename T>
std::shared_ptr<T> playerCampaignCreate(const std::shared_ptr<engine::DDLArray>& array,
                                        const engine::DDLObject& owner) {
    auto record = T::create(engine::DDLObject::kSaveObjectNameAutoGenerate, array);
    if (!owner.isReadWrite())
        record->setReadWrite(false);
    return record;
}

} // namespace

// ---- breeding history ----

void Player::setNewLastBredPetIds(int32_t firstPetIndex, int32_t secondPetIndex) {
    // Pair n takes cells 2n and 2n + 1. With pairs 0 and 1 filled, the new parents go to cells 4
    // and 5.
    engine::DDLArray& pairs = *statsSaveData()->m_LastBredPetsIds;
    // The last pair is the fallback when the four before it are taken, so it is not checked. If it
    // is filled as well, the newest pair is overwritten and the four older ones stay.
    int32_t pair = kPlayerCampaignBredPairs - 1;
    for (int32_t candidate = 0; candidate < kPlayerCampaignBredPairs - 1; ++candidate) {
        if (pairs.getAt(2 * candidate).toInt32() == kPlayerCampaignEmptyPetIndex) {
            pair = candidate;
            break;
        }
    }
    pairs.setAt(2 * pair, rt::Value(firstPetIndex));
    pairs.setAt(2 * pair + 1, rt::Value(secondPetIndex));
}

// Searches from the top down for the newest filled pair. The result is 0 both for a single stored
// pair and for an empty history, so callers must still check the cell for -1.
int32_t Player::lastBredPairCampaign() const {
    const engine::DDLArray& pairs = *statsSaveData()->m_LastBredPetsIds;
    for (int32_t pair = kPlayerCampaignBredPairs - 1; pair > 0; --pair) {
        if (pairs.getAt(2 * pair).toInt32() != kPlayerCampaignEmptyPetIndex)
            return pair;
    }
    return 0;
}

// Drops the newest pair, which makes the one below it the newest. On an empty history it writes -1
// over pair 0 again.
void Player::removeLastBredPair() {
    engine::DDLArray& pairs = *statsSaveData()->m_LastBredPetsIds;
    const int32_t pair = lastBredPairCampaign();
    pairs.setAt(2 * pair, rt::Value(kPlayerCampaignEmptyPetIndex));
    pairs.setAt(2 * pair + 1, rt::Value(kPlayerCampaignEmptyPetIndex));
}

// The index comes from this player's stats, but the pet is looked up in the main player. Null is
// returned when the history is empty or there is no main player.
Player::PetPtr Player::getLastBredFirstPetFromStack() const {
    const int32_t index = statsSaveData()->m_LastBredPetsIds->getAt(2 * lastBredPairCampaign()).toInt32();
    const PlayerPtr& main = player();
    return main && index != kPlayerCampaignEmptyPetIndex ? main->getPetByPetIndex(index) : nullptr;
}

Player::PetPtr Player::getLastBredSecondPetFromStack() const {
    // The second parent sits one cell after the first, so pair 2 is read from cell 5.
    const int32_t index = statsSaveData()->m_LastBredPetsIds->getAt(2 * lastBredPairCampaign() + 1).toInt32();
    const PlayerPtr& main = player();
    return main && index != kPlayerCampaignEmptyPetIndex ? main->getPetByPetIndex(index) : nullptr;
}

// ---- seen elements and news checksum ----

std::string Player::elementPositionInSeenBreedingListToName(int32_t bit) {
    // Only a single bit has a name. A combined value such as 3 matches no row and gives an empty
    // string.
    for (const auto& [value, name] : kPlayerCampaignElementNamesByBit) {
        if (value == bit)
            return std::string(name);
    }
    return {};
}

// Tells whether the element's bit is set in the mask. For an element with bit 8, mask 10 (8 + 2)
// gives true and mask 6 (4 + 2) gives false. An unknown element gives false.
bool Player::hasThisElementBeenSeenInThisData(int32_t elementId, int32_t mask) {
    const auto element = managers::ElementManager::getElement(rt::Value(elementId));
    const int32_t bit = element ? elementNameToPositionInSeenBreedingList(element->m_Name) : -1;
    // -1 would match any mask.
    return bit > 0 && (mask & bit) != 0;
}

void Player::setNewsCrc(uint32_t crc) {
    statsSaveData()->setLastNewsCrc(crc);
}

// Stays true for a given checksum until setNewsCrc stores that same value.
bool Player::isDifferentNews(uint32_t crc) const {
    return crc != statsSaveData()->getLastNewsCrc();
}

// ---- special events ----

const std::shared_ptr<engine::DDLArray>& Player::getSpecialEventSaveDatas() const {
    // Hands out the list the save data itself holds, not a copy, so changes made through it change
    // the player's records.
    return m_PlayerSaveData->m_SpecialEvents;
}

Player::SpecialEventPtr Player::getSpecialEventSaveData(int32_t eventId) const {
    return playerCampaignFind<io2::SpecialEventSaveData>(
        *m_PlayerSaveData->m_SpecialEvents,
        [eventId](const io2::SpecialEventSaveData& record) { return record.getEventId() == eventId; });
}

// May be called repeatedly for one event: the existing record is returned, so no second one with
// the same id is added.
Player::SpecialEventPtr Player::addSpecialEventSaveData(int32_t eventId) {
    if (auto existing = getSpecialEventSaveData(eventId))
        return existing;
    auto record =
        playerCampaignCreate<io2::SpecialEventSaveData>(m_PlayerSaveData->m_SpecialEvents, *m_PlayerSaveData);
    record->setEventId(eventId);
    return record;
}

void Player::removeSpecialEventSaveData(int32_t eventId) {
    const auto record = getSpecialEventSaveData(eventId);
    if (!record)
        return;
    engine::DDLArray& events = *m_PlayerSaveData->m_SpecialEvents;
    // Takes out only the first record with this id, the one the lookup returned.
    events.splice(events.indexOf(rt::Value(record)), 1);
    // The record is out of the list by now, and the local pointer keeps it alive for this call.
    record->destroy();
}

// ---- promotions ----

Player::PromotionPtr Player::getPromotionSaveData(int32_t id) const {
    return playerCampaignFind<io2::PromotionSaveData>(
        *m_PlayerSaveData->m_Promotions,
        [id](const io2::PromotionSaveData& record) { return record.getId() == id; });
}

Player::PromotionPtr Player::addPromotionSaveData(int32_t id) {
    if (auto existing = getPromotionSaveData(id))
        return existing;
    auto record =
        playerCampaignCreate<io2::PromotionSaveData>(m_PlayerSaveData->m_Promotions, *m_PlayerSaveData);
    record->setId(id);
    return record;
}

// Removes all records with this id, where the special event version stops after one.
void Player::removePromotionSaveData(int32_t id) {
    engine::DDLArray& promotions = *m_PlayerSaveData->m_Promotions;
    // The index moves on only when nothing was removed, because splice shifts the next record into
    // the current place. With ids 7, 7, 3 and 7 to remove, both are taken out at index 0; a plain
    // ++i would miss the second.
    for (int32_t i = 0; i < promotions.length();) {
        const auto record = promotions.recordAt<io2::PromotionSaveData>(i);
        if (record && record->getId() == id) {
            promotions.splice(i, 1);
            record->destroy();
        } else {
            ++i;
        }
    }
}

// Lists the promotions that were purchased or have expired. Null stands for none, so callers never
// get an empty list.
std::unique_ptr<std::vector<int32_t>> Player::getIneligiblePromotions() const {
    if (!m_PlayerSaveData)
        return nullptr;
    // Without the fraction, a promotion is not yet expired during its last second: with an expiry
    // of 100 and a time of 100.7, the test is 100 < 100.
    const double now = std::trunc(managers::TimeManager::getServerTime());
    std::unique_ptr<std::vector<int32_t>> ids;
    const engine::DDLArray& promotions = *m_PlayerSaveData->m_Promotions;
    for (int32_t i = 0; i < promotions.length(); ++i) {
        const auto record = promotions.recordAt<io2::PromotionSaveData>(i);
        if (!record || !(record->getPurchased() || record->getExpiredSts() < now))
            continue;
        if (!ids)
            ids = std::make_unique<std::vector<int32_t>>();
        ids->push_back(record->getId());
    }
    return ids;
}

// Both copies are written together because getLastPromotionPurchased and getLastPromotionLevel
// read the member, not the save data.
void Player::setLastPromotionPurchased(int32_t id) {
    m_LastPromotionPurchased = id;
    m_PlayerSaveData->setLastPromotionPurchased(id);
}

int32_t Player::getLastPromotionPurchased() const {
    return m_LastPromotionPurchased;
}

void Player::setLastPromotionPurchasedSts(uint32_t sts) {
    m_PlayerSaveData->setLastPromotionPurchasedSts(sts);
}

uint32_t Player::getLastPromotionPurchasedSts() const {
    return m_PlayerSaveData->getLastPromotionPurchasedSts();
}

// Starts from m_LastPromotionPurchased and raises it to the highest level among the expired
// promotions. Starting at 2, with expired levels 1 and 4, the result is 4; with no expired
// promotion it stays 2.
int32_t Player::getLastPromotionLevel() const {
    int32_t level = m_LastPromotionPurchased;
    PlayerServices& services = PlayerServices::get();
    const engine::DDLArray& promotions = *m_PlayerSaveData->m_Promotions;
    for (int32_t i = 0; i < promotions.length(); ++i) {
        const auto record = promotions.recordAt<io2::PromotionSaveData>(i);
        // Promotions still running, or ending at this very moment, are passed over. Whether one
        // was purchased plays no part here.
        if (!record || managers::TimeManager::timeSinceSTS(record->getExpiredSts()) <= 0)
            continue;
        // A promotion whose store item is gone has no level to offer.
        const rt::ObjectPtr item = services.getStoreItemById(record->getId());
        if (!item)
            continue;
        level = std::max(level, services.getPromotionLevel(item->get("m_Conditions")));
    }
    return level;
}

} // namespace game
