/*
 * Runs a battle fought by the player around one PlayerControlledSimulation, which the base class,
 * the input view and this class share. Style and difficulty are kept here and passed on to the
 * simulation. Two independent limits, one in battle ticks and one in server time, can end the
 * battle, and -1 switches either off. Setting a limit arms a single warning, which updateBattle
 * sends through the simulation's events.
 */
#include "game/battle/PlayerBattle.h"

#include "engine/creatures/Monster.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleViewInput.h"
#include "game/battle/PlayerControlledSimulation.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/session/TimeManager.h"

#include <cmath>
#include <string>

namespace game::battle {

namespace {

std::shared_ptr<PlayerControlledSimulation> newPlayerSimulation(const StartBattleOptionsVO* options) {
    return std::make_shared<PlayerControlledSimulation>(options ? options->m_BackgroundId : -1);
}

} // namespace

// Delegates so that the simulation exists before the base is built: Battle and the view must be
// given the same object.
PlayerBattle::PlayerBattle(const StartBattleOptionsVO* options)
    : PlayerBattle(newPlayerSimulation(options), options) {}

PlayerBattle::PlayerBattle(std::shared_ptr<PlayerControlledSimulation> simulation,
                           const StartBattleOptionsVO* options)
    : Battle(simulation, hasStage() ? std::make_shared<BattleViewInput>(simulation, options) : nullptr) {
    m_PlayerSimulation = std::static_pointer_cast<PlayerControlledSimulation>(m_Simulation);
    m_InputView = std::dynamic_pointer_cast<BattleViewInput>(view());
    // A virtual call inside a constructor stays in this class, so an override further down does
    // not run here.
    setBattleStyle(kBattleStyleNormal);
}

PlayerBattle::~PlayerBattle() = default;

void PlayerBattle::addPlayerParty(const Player& player, int32_t side, int32_t partyIndex) {
    addMonsters(player.createPartyAsMonsters(false, partyIndex), side);
}

void PlayerBattle::setBattleStyle(int32_t style) {
    m_BattleStyle = style;
    // Both flags are written on each change, so leaving a style also switches off what it had
    // switched on.
    m_PlayerSimulation->setPlayerAutoAttack(style == kBattleStyleAuto);
    m_PlayerSimulation->setPlayerPauseIfAttackersWaiting(style == kBattleStyleTotalControl);
    if (const auto& shown = view())
        shown->setSpeedOptionsAvailable(style != kBattleStyleNormal);
}

void PlayerBattle::setDifficulty(int32_t difficulty) {
    Debug::log("setting difficulty to: " + std::to_string(difficulty), 0);
    m_Difficulty = difficulty;
    m_PlayerSimulation->setEnemyDifficulty(difficulty);
}

void PlayerBattle::setClientTimeout(int32_t ticks) {
    m_ClientTimeout = ticks;
    m_ShowTimeLimitWarning = true;
}

void PlayerBattle::setServerTimeout(double seconds) {
    // Stored as a moment, not a duration: 120 seconds set at server time 1000.5 becomes 1120.
    m_ServerTimeout = std::trunc(seconds + managers::TimeManager::getServerTime());
    m_ShowTimeLimitWarning = true;
}

bool PlayerBattle::outOfTime() const {
    // The limit tick itself is already out of time: with 2700, tick 2699 still plays and tick 2700
    // ends the battle.
    if (m_ClientTimeout != -1 && m_PlayerSimulation->getBattleTime() >= m_ClientTimeout)
        return true;
    if (m_ServerTimeout == -1)
        return false;
    return managers::TimeManager::timeUntilSTS(m_ServerTimeout) <= 0;
}

bool PlayerBattle::almostOutOfTime() const {
    // With a limit of 2700 the warning is due from tick 1800; a limit of 900 or less makes it due
    // at once. The 64-bit subtraction cannot overflow for very low limits.
    if (m_ClientTimeout != -1 && static_cast<int64_t>(m_PlayerSimulation->getBattleTime()) >=
                                     int64_t{m_ClientTimeout} - kClientWarningTicks)
        return true;
    if (m_ServerTimeout == -1)
        return false;
    return managers::TimeManager::timeUntilSTS(m_ServerTimeout) <= kServerWarningSeconds;
}

const std::shared_ptr<BattleRecordData>& PlayerBattle::getRecord() const {
    return m_PlayerSimulation->getRecord();
}

uint32_t PlayerBattle::report(const Player& player) {
    return m_PlayerSimulation->report(player);
}

void PlayerBattle::updateBattle() {
    if (!m_PlayerSimulation->isBattleEnded() && outOfTime())
        m_PlayerSimulation->endBattle();
    Battle::updateBattle();
    if (m_ShowTimeLimitWarning && almostOutOfTime()) {
        // Disarmed before the dispatch, so a listener that leads back here cannot cause a second
        // warning.
        m_ShowTimeLimitWarning = false;
        BattleEvent warning(BattleEvent::kTimeLimitWarning);
        m_PlayerSimulation->dispatchEvent(warning);
    }
}

void PlayerBattle::restart() {
    Battle::restart();
    // Passes the kept style to the restarted simulation again. The server limit is a fixed moment,
    // so a restart does not extend it.
    setBattleStyle(m_BattleStyle);
    m_ShowTimeLimitWarning = m_ServerTimeout != -1 || m_ClientTimeout != -1;
}

} // namespace game::battle
