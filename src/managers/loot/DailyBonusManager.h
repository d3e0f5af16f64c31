#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class RewardTag;
}

namespace managers {

namespace vo {
class DailyBonusItemVO;
class DailyBonusVO;
} // namespace vo

// The daily bonus: a cycle of days from the data file, each naming a bonus
// item with level bands of candidate rewards. The reward of a chest follows
// from the count of bonuses collected alone (the day is the count modulo the
// cycle, the draw a generator seeded with the count), so every screen that
// shows it agrees. Static; reset() empties it (tests). The player (level,
// crystallizer) is EventPlayer::current().
class DailyBonusManager {
public:
    using RewardPtr = std::shared_ptr<engine::RewardTag>;
    using BonusPtr = std::shared_ptr<vo::DailyBonusVO>;
    using ItemPtr = std::shared_ptr<vo::DailyBonusItemVO>;

    static constexpr std::string_view BONUS_TYPE_GAMEVAR = "game var";
    static constexpr std::string_view BONUS_TYPE_ITEM = "item";
    static constexpr std::string_view kDefaultDailyGiftString = "lunar";
    static constexpr std::string_view kCrystalGiftString = "crystals";
    static constexpr std::string_view kDataKeyDailyBonuses = "DailyBonusManager.dailyBonuses";
    static constexpr std::string_view kDataKeyDailyBonusItems = "DailyBonusManager.m_DailyBonusItems";

    DailyBonusManager() = delete;

    // Its rows of the alias table.
    static void registerClassAliases();
    // Loads both lists from the data file; synchronous.
    static void init();
    static bool inited();
    static void reset();

    // The reward of the chest that the collected count opens; the first
    // argument is not consulted. Null when nothing is found (logged).
    static RewardPtr getDailyBonusReward(int32_t lastDailyBonusGiven, int32_t totalDailyBonusGiven);
    static RewardPtr getRewardFromLevel(const vo::DailyBonusVO& bonus, int32_t level, int32_t count);
    // First match in list order; null when none.
    static BonusPtr getDailyBonusByDay(int32_t day);
    static BonusPtr getDailyBonusByName(std::string_view itemName);
    static ItemPtr getDailyBonusItem(int32_t id);
    // The player's collected count modulo the cycle, from 1; 0 without a cycle.
    static int32_t getDailyBonusDay(int32_t collectedCount);
    // The cycle's length (0 without one).
    static int32_t cycleLength();

private:
    static void loadLocal();
};

} // namespace managers
