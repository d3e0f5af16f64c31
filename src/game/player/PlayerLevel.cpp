// The player's level and experience: the experience curve, gains that cross
// level boundaries, and what each level gained pays and shows.

#include "game/player/Player.h"

#include "engine/defs/Macro.h"
#include "engine/events/CustomEvent.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerLevelLog = "Player";
constexpr int32_t kPlayerLevelPvpTutorialDialog = 283;

} // namespace

// ---- the curve ----------------------------------------------------------------------------

int32_t Player::calcXpForLevel(int32_t level) {
    return Macro::getPlayerLevelXpThreshold(level);
}

// Experience needed to go from level - 1 to level, so callers pass the level being reached. Level
// 1 and below cost 0, and a level past the cap gives kXpDeltaPastMaxLevel without reading the
// curve. If level 4 starts at 100 and level 5 at 250, passing 5 gives 150.
int32_t Player::calcXpDeltaForLevel(int32_t level) {
    if (level < 2)
        return 0;
    if (level > kMaxPlayerLevel)
        return kXpDeltaPastMaxLevel;
    // One operand is a double, so the subtraction itself cannot overflow int32_t.
    return rt::num::toInt32(static_cast<double>(calcXpForLevel(level)) - calcXpForLevel(level - 1));
}

// The width of the current level, equal to calcXpDeltaForLevel(level + 1) below the cap. At the
// cap it is 0, because level + 1 would read past the last level; a caller that divides by it must
// handle that.
int32_t Player::calcXpForCurrentLevel() const {
    const int32_t level = getLevel();
    if (level == kMaxPlayerLevel)
        return 0;
    return rt::num::toInt32(static_cast<double>(calcXpForLevel(level + 1)) - calcXpForLevel(level));
}

// ---- accessors ----------------------------------------------------------------------------

int32_t Player::getLevel() const {
    // Another player's record is not repaired at load, so its level is kept
    // in range here: the readers add one to it.
    return m_PlayerSaveData ? std::clamp(m_PlayerSaveData->getLevel(), 1, kMaxPlayerLevel) : m_Level;
}

// Only the upper bound is applied here; getLevel() applies the lower one when it reads the record.
// m_Level is what getLevel() returns while there is no save record.
void Player::setLevel(int32_t value) {
    m_Level = std::min(value, kMaxPlayerLevel);
    if (m_PlayerSaveData)
        m_PlayerSaveData->setLevel(m_Level);
}

int32_t Player::getXpTowardNextLevel() const {
    return m_PlayerSaveData ? m_PlayerSaveData->getXpTowardNextLevel() : 0;
}

// The record holds only the progress inside the level, so the total is rebuilt from the curve:
// level start 250 plus progress 50 gives 300.
int32_t Player::getXp() const {
    return rt::num::toInt32(static_cast<double>(calcXpForLevel(getLevel())) + getXpTowardNextLevel());
}

int32_t Player::getXPToGoBeforeLevelingUp() const {
    return rt::num::toInt32(static_cast<double>(calcXpDeltaForLevel(getLevel() + 1)) -
                            getXpTowardNextLevel());
}

int32_t Player::incXP(int32_t amount, std::string_view source, const rt::Value& data) {
    return adjustGameVar(GAME_VAR_XP, amount, source, data);
}

double Player::getXpMultipler() const {
    return perkAtMost(1.0, 2.0);
}

// ---- gains --------------------------------------------------------------------------------

void Player::setXp(int32_t total) {
    // A total is turned into progress by taking off the start of the current level: with a start
    // of 250, 300 becomes 50. A total below the start is refused, so this never lowers the level.
    const double start = calcXpForLevel(getLevel());
    if (total - start < 0) {
        rt::Log::info(kPlayerLevelLog, "Cannot set xp below current player level");
        return;
    }
    setXpTowardNextLevel(rt::num::toInt32(total - start));
}

// Takes the new progress, not a gain: the difference from the stored progress is the gain, and
// only that is multiplied. With 40 stored, value 100 and a multiplier of 2, the gain is 120 and
// the amount 160; a boundary of 100 then gives one level and leaves 60.
void Player::setXpTowardNextLevel(int32_t value) {
    if (!m_PlayerSaveData)
        return;
    const int32_t current = getXpTowardNextLevel();
    const int32_t gain =
        rt::num::toInt32(rt::num::round((static_cast<double>(value) - current) * getXpMultipler()));
    // At the cap progress is held at 0, and the return comes before EVENT_XP_CHANGE is dispatched.
    if (getLevel() >= kMaxPlayerLevel) {
        setLevel(kMaxPlayerLevel);
        m_PlayerSaveData->setXpTowardNextLevel(0);
        return;
    }
    int32_t boundary = calcXpDeltaForLevel(getLevel() + 1);
    double amount = static_cast<double>(current) + gain;
    while (amount >= boundary && getLevel() < kMaxPlayerLevel) {
        // A curve that needs nothing (or less) for a level would carry any
        // gain straight to the last level.
        if (boundary <= 0) {
            rt::Log::error(kPlayerLevelLog, "Player.setXpTowardNextLevel(): level " +
                                                std::to_string(getLevel() + 1) + " needs " +
                                                std::to_string(boundary) + " xp; no level gained");
            break;
        }
        incLevel(gain);
        // incLevel() has already raised the level, so this is the cost of the following one. The
        // boundary just crossed must still be subtracted before it is replaced.
        const int32_t next = calcXpDeltaForLevel(getLevel() + 1);
        amount -= boundary;
        boundary = next;
    }
    const int32_t stored = rt::num::toInt32(amount);
    m_PlayerSaveData->setXpTowardNextLevel(stored);
    CustomEvent event{std::string(EVENT_XP_CHANGE), rt::Value(stored)};
    dispatchEvent(event);
}

// Raises the level by exactly one; gain is only reported, not added to the experience. The
// statistics are collected before setLevel() and the payout, so they show the level being left and
// the balance without the new coins.
void Player::incLevel(double gain) {
    const double xpGain = gain < 0 ? 0 : gain;
    const int32_t coins = Macro::currencyPayoutPerLevelUp(1);
    const double now = managers::TimeManager::getServerTime();
    // With no earlier level-up time the interval starts now, which reports 0 days instead of a
    // count from time zero.
    if (levelUpSTS <= 0)
        levelUpSTS = now;

    const PlayerPtr& main = player();
    auto params = rt::Object::create();
    params->set("user_level", rt::Value(getLevel()));
    // Whole days only: 200000 seconds since the last level-up give 2. levelUpSTS is overwritten
    // further down, so it has to be read first.
    params->set("days_prev_level", rt::Value(std::floor((now - levelUpSTS) / 86400)));
    params->set("coin_gain", rt::Value(coins));
    params->set("coin_sbal", rt::Value(main ? main->currency() : 0));
    params->set("xp_gain_amount", rt::Value(xpGain));
    params->set("xp_sbal", rt::Value(getXp() - xpGain));
    params->set("fuel_sbal", rt::Value(main ? main->getFuel() : 0.0));
    params->set("habitat_earn_rate", rt::Value(main ? main->getHabitatEarnRate() : 0));
    managers::StatsManager::event("level_up_player", params);

    setLevel(getLevel() + 1);
    levelUpSTS = now;
    adjustGameVar(GAME_VAR_CURRENCY, coins, "player level up", rt::Value::null());

    PlayerServices& services = PlayerServices::get();
    if (services.canPvpAtLevel(getLevel())) {
        services.showTutorialDialog(kPlayerLevelPvpTutorialDialog);
        services.setTutorialDialogViewed(kPlayerLevelPvpTutorialDialog);
    }
    // The main player dispatches both events, while the level in the second is read from this
    // object. Without a main player neither is sent.
    if (const PlayerPtr& mainNow = player()) {
        CustomEvent levelChange{std::string(EVENT_PLAYER_LEVEL_CHANGE), rt::Value(-1)};
        mainNow->dispatchEvent(levelChange);
        auto data = rt::Object::create();
        data->set("id", rt::Value(getLevel()));
        data->set("level", rt::Value(getLevel()));
        CustomEvent leveledUp{std::string(EVENT_LEVELED_UP), rt::Value(data)};
        mainNow->dispatchEvent(leveledUp);
    }
    // The new level may raise the cap.
    setFuel(getMaxFuel());
    if (services.gameExists()) {
        services.showPlayerLevelUpSplash();
        if (services.hasStoreItemsAtLevel(getLevel()))
            services.levelUpDialog();
    }
    managers::SoundManager::play("level_up", 0, rt::Value::null());
}

} // namespace game
