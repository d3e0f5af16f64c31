/*
 * Picks the reward of a daily bonus chest from two data lists, the days of the cycle and the items
 * they name. The count of collected bonuses gives the day, the day its item, the player's level a
 * band of that item, and the count again seeds the draw within the band. init has to run first:
 * until then both lists are empty and the lookups answer null or 0. The lists, the inited flag and
 * the logged faults share one static state.
 */
#include "managers/loot/DailyBonusManager.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/util/Rand.h"
#include "managers/events/EventPlayer.h"
#include "managers/loot/vo/DailyBonusVO.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kDailyBonusLog = "DailyBonusManager";
constexpr std::string_view kDailyBonusCrystallizer = "crystallizer";

struct DailyBonusState {
    bool s_Inited = false;
    std::vector<DailyBonusManager::BonusPtr> s_DailyBonuses;
    std::vector<DailyBonusManager::ItemPtr> m_DailyBonusItems;
    // The faults already logged.
    std::vector<std::string> m_Logged;
};

// Built on the first call, so use during static start-up does not depend on the order in which
// files are initialised.
DailyBonusState& dailyBonusState() {
    static DailyBonusState s_State;
    return s_State;
}

// Accepts a typed vector or a plain array; any other value gives an empty list. An element of
// another type stays in the result as a null pointer, which keeps the positions intact, so users
// must check each record.
template <typename T> std::vector<std::shared_ptr<T>> dailyBonusRecords(const rt::Value& list) {
    std::vector<std::shared_ptr<T>> records;
    if (const auto vector = list.as<rt::VectorObject>())
        for (const auto& value : vector->items())
            records.push_back(value.as<T>());
    else if (const auto array = list.as<rt::Array>())
        for (const auto& value : array->items())
            records.push_back(value.as<T>());
    return records;
}

// The numbers of a Vector.<int> (or of a list of numbers); nothing else counts.
std::vector<int32_t> dailyBonusInts(const rt::Value& list) {
    if (const auto ints = list.as<rt::VectorInt>())
        return ints->items();
    std::vector<int32_t> result;
    std::vector<rt::Value> values;
    if (const auto vector = list.as<rt::Vector<rt::Value>>())
        values = vector->items();
    else if (const auto array = list.as<rt::Array>())
        values = array->items();
    // A non-number becomes 0 instead of being skipped, so index i still means the same band in the
    // minimum, maximum and reward lists.
    for (const auto& value : values)
        result.push_back(value.isNumber() ? rt::num::toInt32(value.toNumber()) : 0);
    return result;
}

// A missing record is logged once per kind of fault.
void dailyBonusLogOnce(const std::string& message) {
    // The whole text is the key: a missing day 3 and a missing day 4 are logged separately, each
    // once until the next load or reset.
    auto& logged = dailyBonusState().m_Logged;
    if (std::find(logged.begin(), logged.end(), message) != logged.end())
        return;
    logged.push_back(message);
    rt::Log::info(kDailyBonusLog, message);
}

} // namespace

void DailyBonusManager::registerClassAliases() {
    // The rows of the program-wide alias table name the three record classes.
}

void DailyBonusManager::init() {
    loadLocal();
    dailyBonusState().s_Inited = true;
}

bool DailyBonusManager::inited() {
    return dailyBonusState().s_Inited;
}

void DailyBonusManager::reset() {
    dailyBonusState() = DailyBonusState{};
}

void DailyBonusManager::loadLocal() {
    auto& s = dailyBonusState();
    // Forgotten on each load, so faults that remain in the new data are logged again.
    s.m_Logged.clear();
    s.s_DailyBonuses = dailyBonusRecords<vo::DailyBonusVO>(GlobalDataManager::getData(kDataKeyDailyBonuses));
    s.m_DailyBonusItems =
        dailyBonusRecords<vo::DailyBonusItemVO>(GlobalDataManager::getData(kDataKeyDailyBonusItems));
}

int32_t DailyBonusManager::cycleLength() {
    return static_cast<int32_t>(dailyBonusState().s_DailyBonuses.size());
}

DailyBonusManager::BonusPtr DailyBonusManager::getDailyBonusByDay(int32_t day) {
    for (const auto& bonus : dailyBonusState().s_DailyBonuses)
        if (bonus && bonus->day == day)
            return bonus;
    return nullptr;
}

DailyBonusManager::BonusPtr DailyBonusManager::getDailyBonusByName(std::string_view itemName) {
    for (const auto& bonus : dailyBonusState().s_DailyBonuses)
        if (bonus && bonus->m_ItemName == itemName)
            return bonus;
    return nullptr;
}

DailyBonusManager::ItemPtr DailyBonusManager::getDailyBonusItem(int32_t id) {
    for (const auto& item : dailyBonusState().m_DailyBonusItems)
        if (item && item->id == id)
            return item;
    return nullptr;
}

int32_t DailyBonusManager::getDailyBonusDay(int32_t collectedCount) {
    const int32_t length = cycleLength();
    if (length == 0)
        return 0;
    // The C++ remainder takes the sign of the dividend, hence the correction. In a cycle of 7, a
    // count of 9 gives 2 and so day 3; a count of -1 gives -1, then 6, and so day 7.
    const int32_t position = collectedCount % length;
    return (position < 0 ? position + length : position) + 1;
}

DailyBonusManager::RewardPtr DailyBonusManager::getDailyBonusReward(int32_t, int32_t totalDailyBonusGiven) {
    const int32_t length = cycleLength();
    if (length == 0) {
        dailyBonusLogOnce("no daily bonus cycle: no reward");
        return nullptr;
    }
    // The lookup uses the position from 0, one less than getDailyBonusDay returns: in a cycle of
    // 7, a count of 9 looks for a record whose day is 2.
    int32_t day = totalDailyBonusGiven % length;
    if (day < 0)
        day += length;
    auto bonus = getDailyBonusByDay(day);
    if (!bonus) {
        dailyBonusLogOnce("no daily bonus for day " + std::to_string(day) + ": no reward");
        return nullptr;
    }
    EventPlayer* player = EventPlayer::current();
    // Without a player the crystals day is replaced too. The swap changes the item alone; the
    // level and the count used for the draw stay the same.
    if (bonus->m_ItemName == kCrystalGiftString &&
        (!player || !player->getBuildingTiles(kDailyBonusCrystallizer))) {
        // Without a "lunar" day the crystals day is kept rather than given up.
        if (auto lunar = getDailyBonusByName(kDefaultDailyGiftString))
            bonus = std::move(lunar);
        else
            dailyBonusLogOnce("no \"lunar\" day to replace the \"crystals\" day: the crystals day is kept");
    }
    // Without a player the level is 0, so just a band that includes 0 can match.
    return getRewardFromLevel(*bonus, player ? player->level() : 0, totalDailyBonusGiven);
}

DailyBonusManager::RewardPtr DailyBonusManager::getRewardFromLevel(const vo::DailyBonusVO& bonus,
                                                                   int32_t level, int32_t count) {
    const auto item = getDailyBonusItem(bonus.m_ItemId);
    if (!item) {
        dailyBonusLogOnce("daily bonus item " + std::to_string(bonus.m_ItemId) + " not found: no reward");
        return nullptr;
    }
    const auto bands = dailyBonusRecords<vo::DailyBonusItemRewardsVO>(item->m_Rewards);
    const auto mins = dailyBonusInts(item->m_MinLevels);
    const auto maxes = dailyBonusInts(item->m_MaxLevels);
    // Stops at the shortest of the three lists, so a band that lacks a limit is not considered.
    // Both limits are inclusive and the first match wins: with bands 1 to 9 and 10 to 20, level 10
    // takes the second.
    for (size_t i = 0; i < bands.size() && i < mins.size() && i < maxes.size(); ++i) {
        if (mins[i] > level || maxes[i] < level)
            continue;
        if (!bands[i])
            return nullptr;
        const auto rewards = dailyBonusRecords<engine::RewardTag>(bands[i]->m_RewardsPerLevel);
        // Seeding with the count, not the time, makes the same count and list draw the same reward
        // again. Adding or reordering candidates changes what a count yields.
        engine::Rand rand(static_cast<uint32_t>(count), engine::Rand::kRandSeedInitializeSpin);
        // An empty band asks for the range 0 to -1; the check below turns any index outside the
        // list into null.
        const int32_t k = rand.randInRangeInt(0, static_cast<int32_t>(rewards.size()) - 1);
        if (k < 0 || static_cast<size_t>(k) >= rewards.size())
            return nullptr;
        return rewards[static_cast<size_t>(k)];
    }
    // A level that no band covers gets no reward.
    return nullptr;
}

} // namespace managers
