/*
 * Finds, adds, counts and removes the player's saved records for store items, talismans, recipes,
 * skill points and evolution items, and switches the battle style and tip flags. Lookups scan a
 * save array for the first record with a given id; the add methods look first where ids must not
 * repeat, then create the record in the array, copy the owner's read-only state and fill in the
 * fields. Talismans live in two places, the saved array and the m_Talismans list of loaded ones,
 * and the delete methods keep both in step. Lookups and adds use m_PlayerSaveData without a null
 * test, so it must be set before they run. Some methods work on the main player from
 * Player::player() rather than on this one.
 */
#include "game/player/Player.h"

#include "engine/creatures/TalismanManager.h"
#include "engine/defs/Macro.h"
#include "engine/defs/TagListFields.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/MathUtils.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/EvoItemSaveData.h"
#include "generated/io2/ItemRecipeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "generated/io2/SkillPointSaveData.h"
#include "generated/io2/StoreItemSaveData.h"
#include "generated/io2/TalismanSaveData.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <functional>

namespace game {

namespace {

// Statuses of a skill point record (the achievements' states).
constexpr std::string_view kPlayerCollectionsLog = "Player";
// The counters below compare a record's state with these three values. A new skill point record
// starts at 0, which none of the counters accepts.
constexpr int32_t kPlayerCollectionsSkillFirstSeen = 2;
constexpr int32_t kPlayerCollectionsSkillComplete = 4;
constexpr int32_t kPlayerCollectionsSkillCollected = 5;
// A store condition on the player's level.
constexpr std::string_view kPlayerCollectionsLevelCondition = "player level";

// The first record of the array that the test accepts, or null.
template <typename T>
std::shared_ptr<T> playerCollectionsFind(const engine::DDLArray& array,
                                         const std::function<bool(const T&)>& test) {
    // The scan runs in array order, so with duplicate ids the earliest record wins and the later
    // ones stay hidden.
    for (int32_t i = 0; i < array.length(); ++i) {
        auto record = array.recordAt<T>(i);
        // An entry that is not a T comes back null and is skipped, so the test may take a
        // reference.
        if (record && test(*record))
            return record;
    }
    return nullptr;
}

// A new record of another player stays read-only like the rest of its
// records: it must never be sent (a new element is queued for saving as it
// is made, and the save skips what is read-only by then).
template <typename T>
std::shared_ptr<T> playerCollectionsFollowOwner(std::shared_ptr<T> record, const engine::DDLObject& owner) {
    // Only the read-only state is copied. A record made for a writable owner keeps the mode it was
    // created with.
    if (!owner.isReadWrite())
        record->setReadWrite(false);
    return record;
}

// Removes the record from the array and destroys it; nothing when it is not there.
void playerCollectionsRemove(engine::DDLArray& array, const std::shared_ptr<engine::DDLObject>& record) {
    // Callers pass a lookup result straight in, so a null record simply means there is nothing to
    // delete.
    if (!record)
        return;
    // A record that belongs to another array is left alone entirely: it is neither removed nor
    // destroyed.
    const int32_t position = array.indexOf(rt::Value(record));
    if (position < 0)
        return;
    // The record leaves the array before it is destroyed, so the array does not hold a destroyed
    // element. The caller's shared pointer keeps it alive between the two steps.
    array.splice(position, 1);
    record->destroy();
}

// The elements of a list-valued field ("m_Conditions"...), empty when it holds none.
// An Array or a typed vector (the store's own lists are vectors).
std::vector<rt::Value> playerCollectionsItems(const rt::Value& list) {
    return engine::TagListFields::values(list);
}

// Whether a list of conditions holds one on exactly that player level.
bool playerCollectionsHasLevelCondition(const rt::Value& conditions, int32_t level) {
    for (const rt::Value& condition : playerCollectionsItems(conditions)) {
        // Entries that are not objects have no fields to read and are passed over.
        if (!condition.isObject())
            continue;
        const rt::ObjectPtr object = condition.asObject();
        // The level must be equal, not merely reached: a condition with m_Count 10 matches level
        // 10 but not 11.
        if (object->get("m_Type").toString() == kPlayerCollectionsLevelCondition &&
            object->get("m_Count").toNumber() == level)
            return true;
    }
    return false;
}

// The main player's status of a skill point: its record's state, or 0.
int32_t playerCollectionsSkillStatus(int32_t skillPointId) {
    // The static player() is asked, so the answer is the main player's even when the caller is
    // counting another player's records.
    const Player::PlayerPtr& main = Player::player();
    const auto record = main ? main->getSkillPointProgress(skillPointId) : nullptr;
    // With no main player or no record the status is 0, the same as for a freshly added record.
    return record ? record->getState() : 0;
}

} // namespace

// ---- store items ----

std::shared_ptr<io2::StoreItemSaveData> Player::getStoreItemData(int32_t storeItemId) const {
    // Null when the player has no record for this item; addStoreItemData relies on that to decide
    // whether to create one.
    return playerCollectionsFind<io2::StoreItemSaveData>(*m_PlayerSaveData->m_StoreItems,
                                                         [storeItemId](const io2::StoreItemSaveData& record) {
                                                             return record.getStoreItemId() == storeItemId;
                                                         });
}

std::shared_ptr<io2::StoreItemSaveData> Player::addStoreItemData(int32_t storeItemId) {
    // Adding twice is harmless to progress: the existing record is returned with its state
    // untouched.
    if (auto existing = getStoreItemData(storeItemId))
        return existing;
    auto record = playerCollectionsFollowOwner(
        io2::StoreItemSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                       m_PlayerSaveData->m_StoreItems),
        *m_PlayerSaveData);
    record->setStoreItemId(storeItemId);
    record->setState(0);
    return record;
}

// Returns the store items this player has a record for and that carry a condition on exactly this
// level, in record order. For example, an item whose tiers ask for levels 5 and 12 is returned for
// 12 but not for 8.
std::vector<rt::ObjectPtr> Player::getStoreItemsByLevel(int32_t level) const {
    std::vector<rt::ObjectPtr> matches;
    const engine::DDLArray& records = *m_PlayerSaveData->m_StoreItems;
    for (int32_t i = 0; i < records.length(); ++i) {
        const auto record = records.recordAt<io2::StoreItemSaveData>(i);
        if (!record)
            continue;
        // The record only holds the id; the conditions sit on the item's definition. A record
        // whose id has no definition is skipped.
        const rt::ObjectPtr item = PlayerServices::get().getStoreItemById(record->getStoreItemId());
        if (!item)
            continue;
        // The item's own conditions are tried first, and the tiers are read only when those do not
        // match.
        bool matched = playerCollectionsHasLevelCondition(item->get("m_Conditions"), level);
        if (!matched) {
            for (const rt::Value& group : playerCollectionsItems(item->get("m_TieredConditions"))) {
                if (group.isObject() &&
                    playerCollectionsHasLevelCondition(group.asObject()->get("m_Conditions"), level)) {
                    matched = true;
                    // One matching tier is enough, and stopping here leaves the push below to add
                    // the item once per record.
                    break;
                }
            }
        }
        if (matched)
            matches.push_back(item);
    }
    return matches;
}

int32_t Player::getUnlockedAndUnseenStoreItems() const {
    // Without any store item record the answer is 0 and the service is not asked. Otherwise the
    // count comes wholly from the service, which is given nothing about this player.
    if (m_PlayerSaveData->m_StoreItems->length() == 0)
        return 0;
    return PlayerServices::get().getMainStoreItemsUnlockedAndUnseenCount();
}

// ---- talismans ----

std::vector<std::shared_ptr<tracked::TalismanDataVO>>& Player::getTalismansList() {
    return m_Talismans;
}

// Searches the loaded talismans, not the saved records, so a record that no listed talisman wraps
// is not found here. The first match wins.
std::shared_ptr<tracked::TalismanDataVO> Player::getTalismanByIndex(int32_t index) const {
    for (const auto& talisman : m_Talismans) {
        if (talisman && talisman->getIndex() == index)
            return talisman;
    }
    return nullptr;
}

// Hands out the next free index and moves the saved counter on. The counter holds the index to
// give next, with -1 meaning none was given yet: the first call returns 0 and stores 1, the second
// returns 1 and stores 2.
int32_t Player::getNextTalismanIndex() {
    const int32_t next = m_PlayerSaveData->getMaxTalismanIndex();
    if (next == -1) {
        m_PlayerSaveData->setMaxTalismanIndex(1);
        return 0;
    }
    // Handing out the last index would leave the counter on it, and the
    // next talisman would share it.
    const int32_t after = incrementCounter(next, "maxTalismanIndex");
    // An unchanged counter means it has reached its limit. The caller gets -1 and the stored
    // counter stays as it was.
    if (after == next)
        return -1;
    m_PlayerSaveData->setMaxTalismanIndex(after);
    return next;
}

std::shared_ptr<io2::TalismanSaveData> Player::addNewTalismanData() {
    // The limit is tested before the record is created, because creating it already places it in
    // the saved array and it would then carry the index -1.
    if (m_PlayerSaveData->getMaxTalismanIndex() == std::numeric_limits<int32_t>::max()) {
        rt::Log::error(kPlayerCollectionsLog, "Player: no talisman index left to hand out");
        return nullptr;
    }
    auto record = playerCollectionsFollowOwner(
        io2::TalismanSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                      m_PlayerSaveData->m_Talismans),
        *m_PlayerSaveData);
    // Taking the index also advances the saved counter, so each call uses one up even if the
    // record is deleted later.
    record->setIndex(getNextTalismanIndex());
    return record;
}

void Player::addTalismanData(const std::shared_ptr<tracked::TalismanDataVO>& talisman) {
    // Compares pointers, not indexes: the same object is not listed twice, but two objects with
    // one index can both be listed.
    if (!talisman || std::find(m_Talismans.begin(), m_Talismans.end(), talisman) != m_Talismans.end())
        return;
    // Only the list of loaded talismans grows here. The saved record comes from
    // addNewTalismanData.
    m_Talismans.push_back(talisman);
    managers::TalismanManager::updateTalismanList();
}

// The record is looked for in this player's own saved list: it is where the
// talisman's record lives, also when another player is changed.
void Player::deleteTalismanDataByData(const std::shared_ptr<tracked::TalismanDataVO>& talisman) {
    if (!talisman)
        return;
    auto listed = std::find(m_Talismans.begin(), m_Talismans.end(), talisman);
    if (listed != m_Talismans.end())
        m_Talismans.erase(listed);
    // The saved record goes even when the talisman was not in the list, so both places are cleared
    // independently.
    playerCollectionsRemove(*m_PlayerSaveData->m_Talismans, talisman->getSaveData());
    managers::TalismanManager::updateTalismanList();
}

void Player::deleteTalismanDataByIndex(int32_t index) {
    engine::DDLArray& records = *m_PlayerSaveData->m_Talismans;
    // A saved record of that index that no listed talisman wraps: the loader
    // rejected it. It alone goes; a loaded talisman sharing the index stays.
    const auto rejected =
        playerCollectionsFind<io2::TalismanSaveData>(records, [&](const io2::TalismanSaveData& record) {
            // Records are matched to talismans by address, since the index alone cannot tell a
            // rejected record from a loaded one that shares it.
            return record.getIndex() == index &&
                   std::none_of(m_Talismans.begin(), m_Talismans.end(), [&](const auto& talisman) {
                       return talisman && talisman->getSaveData().get() == &record;
                   });
        });
    if (rejected) {
        playerCollectionsRemove(records, rejected);
        // One call removes a single rejected record and leaves the loaded talismans of that index
        // for a further call. The list of loaded talismans did not change, so the manager is not
        // told.
        return;
    }
    // Every listed talisman of that index; the one that moves into a freed
    // position is examined too.
    bool removed = false;
    // The position advances only past entries that stay. With indexes 7, 7, 3 and a request for 7,
    // position 0 is erased twice, then 3 is kept and the loop ends.
    for (size_t position = 0; position < m_Talismans.size();) {
        // A copy of the shared pointer, not a reference: the erase below would leave a reference
        // pointing at another entry, and getSaveData is still needed after it.
        const auto talisman = m_Talismans[position];
        if (!talisman || talisman->getIndex() != index) {
            ++position;
            continue;
        }
        m_Talismans.erase(m_Talismans.begin() + static_cast<std::ptrdiff_t>(position));
        playerCollectionsRemove(records, talisman->getSaveData());
        removed = true;
    }
    // The manager is told once, after the loop, and only if something was removed.
    if (removed)
        managers::TalismanManager::updateTalismanList();
}

// ---- item recipes ----

std::shared_ptr<io2::ItemRecipeSaveData> Player::getItemRecipeProgress(int32_t recipeId) const {
    return playerCollectionsFind<io2::ItemRecipeSaveData>(
        *m_PlayerSaveData->m_ItemRecipes,
        [recipeId](const io2::ItemRecipeSaveData& record) { return record.getRecipeId() == recipeId; });
}

void Player::addItemRecipeProgress(int32_t recipeId) {
    // An existing record keeps its state; adding again does not set it back to 1.
    if (getItemRecipeProgress(recipeId))
        return;
    auto record = playerCollectionsFollowOwner(
        io2::ItemRecipeSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                        m_PlayerSaveData->m_ItemRecipes),
        *m_PlayerSaveData);
    record->setRecipeId(recipeId);
    record->setState(1);
}

void Player::deleteItemRecipeProgress(int32_t recipeId) {
    // When the recipe has no record the lookup gives null and the helper does nothing.
    playerCollectionsRemove(*m_PlayerSaveData->m_ItemRecipes, getItemRecipeProgress(recipeId));
}

// ---- skill points ----

std::shared_ptr<io2::SkillPointSaveData> Player::getSkillPointProgress(int32_t skillPointId) const {
    return playerCollectionsFind<io2::SkillPointSaveData>(
        *m_PlayerSaveData->m_SkillPoints, [skillPointId](const io2::SkillPointSaveData& record) {
            return record.getSkillPointId() == skillPointId;
        });
}

// Does nothing when a record exists, so progress already made is not reset to 0.
void Player::addSkillPointProgress(int32_t skillPointId) {
    if (getSkillPointProgress(skillPointId))
        return;
    auto record = playerCollectionsFollowOwner(
        io2::SkillPointSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                        m_PlayerSaveData->m_SkillPoints),
        *m_PlayerSaveData);
    record->setSkillPointId(skillPointId);
    record->setState(0);
}

void Player::deleteSkillPointProgress(int32_t skillPointId) {
    playerCollectionsRemove(*m_PlayerSaveData->m_SkillPoints, getSkillPointProgress(skillPointId));
}

void Player::nukeSkillPointProgress() {
    // Clears the main player's skill points, whichever player's code calls it.
    const PlayerPtr& main = player();
    if (!main || !main->m_PlayerSaveData)
        return;
    engine::DDLArray& records = *main->m_PlayerSaveData->m_SkillPoints;
    // Each pop shortens the array before the cast is tested, so the loop ends even if an entry is
    // not a DDLObject.
    while (records.length() > 0) {
        if (auto record = records.pop().as<engine::DDLObject>())
            record->destroy();
    }
}

namespace {

// This player's skill point records whose main-player status passes the test.
int32_t playerCollectionsCountSkills(const engine::DDLArray& records,
                                     const std::function<bool(int32_t)>& test) {
    // The ids come from the given records but the states from the main player. If the records hold
    // ids 3, 8 and 9 and the main player has states 4 and 2 for the first two and no record of 9,
    // a test for 4 counts one, and a test for 2 or 4 counts two. Each id costs a scan of the main
    // player's records.
    int32_t count = 0;
    for (int32_t i = 0; i < records.length(); ++i) {
        const auto record = records.recordAt<io2::SkillPointSaveData>(i);
        if (record && test(playerCollectionsSkillStatus(record->getSkillPointId())))
            ++count;
    }
    return count;
}

} // namespace

// Counts states 4 and 5, so an achievement stays in this total once it moves from complete to
// collected.
int32_t Player::getCompletedAndCollectedAchievementsCount() const {
    return playerCollectionsCountSkills(*m_PlayerSaveData->m_SkillPoints, [](int32_t status) {
        return status == kPlayerCollectionsSkillComplete || status == kPlayerCollectionsSkillCollected;
    });
}

// Counts state 4 alone; an achievement drops out of this number when its state becomes 5.
int32_t Player::getCompleteAchievementsCount() const {
    return playerCollectionsCountSkills(*m_PlayerSaveData->m_SkillPoints, [](int32_t status) {
        return status == kPlayerCollectionsSkillComplete;
    });
}

int32_t Player::getRecentlyUnlockedAchievements() const {
    return playerCollectionsCountSkills(*m_PlayerSaveData->m_SkillPoints, [](int32_t status) {
        return status == kPlayerCollectionsSkillFirstSeen;
    });
}

// Equals getRecentlyUnlockedAchievements plus getCompleteAchievementsCount, since a status cannot
// be 2 and 4 at once. State 5 is left out.
int32_t Player::getUnlockedAndCompleteAchievements() const {
    return playerCollectionsCountSkills(*m_PlayerSaveData->m_SkillPoints, [](int32_t status) {
        return status == kPlayerCollectionsSkillFirstSeen || status == kPlayerCollectionsSkillComplete;
    });
}

// ---- battle style ----

int32_t Player::getBattleStyle() const {
    return m_PlayerSaveData->getBattleStyle();
}

void Player::setBattleStyle(int32_t style) {
    // Setting the current style again writes nothing and sends no event.
    if (style == getBattleStyle())
        return;
    m_PlayerSaveData->setBattleStyle(style);
    // The event carries -1 instead of the new style, and updateAutoBattleToggle sends the same
    // event. A listener has to read the player to learn what changed; the style is stored first,
    // so it reads the new one.
    CustomEvent event{std::string(kEventAutoBattleToggled), rt::Value(-1), false};
    dispatchEvent(event);
}

void Player::toggleBattleStyle() {
    // The remainder wraps the last style round to 0.
    int32_t next = (getBattleStyle() + 1) % kBattleStyleCOUNT;
    if (next == kBattleStyleTotalControl) {
        // Total control unlocks at a level of the main player.
        const PlayerPtr& main = player();
        // The level is compared with at-or-above, and having no main player counts as locked.
        const bool unlocked = main && main->level() >= Macro::getVal("totalControlUnlockLevel", 0, 0);
        // A locked style is stepped over, again with the wrap, so repeated toggling still moves
        // through the other styles.
        if (!unlocked)
            next = (next + 1) % kBattleStyleCOUNT;
    }
    setBattleStyle(next);
}

bool Player::getAutoBattleToggle() const {
    return m_PlayerSaveData->getHasAutoBattleToggled();
}

void Player::updateAutoBattleToggle(bool flag) {
    // The old value must be read before the write, or the comparison below would find no change.
    const bool old = getAutoBattleToggle();
    m_PlayerSaveData->setHasAutoBattleToggled(flag);
    // The flag is written on each call, but the event goes out only on a real change.
    if (flag != old) {
        CustomEvent event{std::string(kEventAutoBattleToggled), rt::Value(-1), false};
        dispatchEvent(event);
    }
}

// ---- advance tips ----

bool Player::hasSeenAdvanceTip(uint32_t tipBits) {
    // Asking also marks the tip as seen. With flags 1 and tipBits 4 the first call returns false
    // and stores 5, and the next call returns true. The flags belong to the main player.
    const PlayerPtr& main = player();
    io2::PlayerStatsSaveData* stats = main ? main->statsSaveData() : nullptr;
    // Without stats nothing can be remembered, so the tip counts as unseen on each call.
    if (!stats)
        return false;
    // With several bits in the mask, one that is already set is enough to count as seen, and the
    // remaining bits are then not stored.
    if ((stats->getAdvanceTipsFlag() & tipBits) != 0)
        return true;
    stats->setAdvanceTipsFlag(stats->getAdvanceTipsFlag() | tipBits);
    return false;
}

// ---- evolution items ----

std::shared_ptr<io2::EvoItemSaveData> Player::getEvoItem(int32_t itemId, bool create) {
    auto record = playerCollectionsFind<io2::EvoItemSaveData>(
        *m_PlayerSaveData->m_EvoItems,
        [itemId](const io2::EvoItemSaveData& item) { return item.getId() == itemId; });
    // With create false a missing item gives null and the save stays unchanged.
    if (record || !create)
        return record;
    record = playerCollectionsFollowOwner(
        io2::EvoItemSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate,
                                     m_PlayerSaveData->m_EvoItems),
        *m_PlayerSaveData);
    record->setId(itemId);
    record->setCount(0);
    return record;
}

int32_t Player::getEvoItemCount(int32_t itemId) {
    // Passing false keeps a mere read from adding an empty record; a missing item counts as 0.
    const auto record = getEvoItem(itemId, false);
    return record ? record->getCount() : 0;
}

namespace {

// The payload of the evolution item events.
rt::Value playerCollectionsEvoPayload(int32_t itemId, int32_t amount) {
    auto payload = rt::Object::create();
    payload->set("id", rt::Value(itemId));
    payload->set("changeCount", rt::Value(amount));
    return rt::Value(payload);
}

} // namespace

void Player::incEvoItemCount(int32_t itemId, int32_t amount) {
    // With create true the result is either the found record or a new one at 0, which is why it is
    // used without a null test.
    const auto record = getEvoItem(itemId, true);
    record->setCount(addToCounter(record->getCount(), amount, "evo item count"));
    CustomEvent event{std::string(EVENT_ADDED_EVO_ITEM), playerCollectionsEvoPayload(itemId, amount), false};
    dispatchEvent(event);
}

void Player::decEvoItemCount(int32_t itemId, int32_t amount) {
    const auto record = getEvoItem(itemId, true);
    // The count stops at 0: taking 5 from 2 leaves 0, while the event still reports the 5 asked
    // for. The amount is sent as passed in, and the event's name tells the direction.
    record->setCount(engine::MathUtils::maxi(0, record->getCount() - amount));
    CustomEvent event{std::string(EVENT_SUBTRACTED_EVO_ITEM), playerCollectionsEvoPayload(itemId, amount),
                      false};
    // Sent after the count is stored, so a listener that calls getEvoItemCount sees the new value.
    dispatchEvent(event);
}

} // namespace game
