// Fuel, which refills with server time and pays for battles, challenge fuel,
// and the one-second and per-frame upkeep that watches them.

#include "game/player/Player.h"

#include "engine/defs/Macro.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/events/CustomEvent.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

double playerFuelServerTime() {
    return managers::TimeManager::getServerTime();
}

// Seconds per unit of challenge fuel; one second when no period is set.
double playerFuelChallengePeriod() {
    const int32_t minutes = PlayerServices::get().challengeFuelRegenPeriodMinutes();
    // A period of 5 minutes gives 300 seconds. The fallback also keeps getChallengeFuel() from
    // dividing by zero.
    return minutes <= 0 ? 1.0 : 60.0 * minutes;
}

} // namespace

// ---- fuel ---------------------------------------------------------------------------------

double Player::getMaxFuel() const {
    return Macro::getVal(Macro::GAME_VAR_CAP_FUEL, getShipUpgrade(), getFuelCapUpgrade());
}

double Player::getFuelReplenishRatePerSecond() const {
    return Macro::getVal(Macro::kFuelReplenishPerSecond, getFuelSpeedUpgrade(), 0);
}

// Fuel is not ticked up in storage: the record holds an amount and the time it was stamped, and
// the refill since then is worked out on each read. With 10 stored, a rate of 0.5 and 20 seconds
// gone, the result is 20, or the cap if that is lower.
double Player::getFuel() const {
    if (!m_PlayerSaveData)
        return 0;
    const double refilled =
        managers::TimeManager::timeSinceSTS(m_PlayerSaveData->getFuelSts()) * getFuelReplenishRatePerSecond();
    const double fuel = m_PlayerSaveData->getFuel() + refilled;
    const double cap = getMaxFuel();
    return fuel < cap ? fuel : cap;
}

int32_t Player::getFuelInt() const {
    return rt::num::toInt32(getFuel());
}

// Stores an absolute amount, with negatives raised to 0 and a positive cap applied. A cap of 0 or
// less does not clip the value.
void Player::setFuel(double value) {
    if (!m_PlayerSaveData)
        return;
    double fuel = value > 0 ? value : 0;
    const double cap = getMaxFuel();
    if (cap > 0 && fuel > cap)
        fuel = cap;
    if (fuel != m_PlayerSaveData->getFuel())
        m_PlayerSaveData->setFuel(fuel);
    // The stamp moves even when the amount is unchanged, because getFuel() adds the refill since
    // the stamp. If 10 stored plus 10 refilled were saved as 20 under the old stamp, the same 10
    // would be counted again and read as 30.
    m_PlayerSaveData->setFuelSts(rt::num::toUint32(playerFuelServerTime()));
}

int32_t Player::getFuelCapUpgrade() const {
    return m_PlayerSaveData ? static_cast<int32_t>(m_PlayerSaveData->getFuelUpgrade()) : 0;
}

int32_t Player::getFuelSpeedUpgrade() const {
    return m_PlayerSaveData ? static_cast<int32_t>(m_PlayerSaveData->getFuelSpeedUpgrade()) : 0;
}

void Player::setFuelCapUpgrade(int32_t level) {
    if (!m_PlayerSaveData)
        return;
    const int32_t stored = getFuelCapUpgrade();
    // A level below the stored one has no effect, and one above the maximum is cut to it. With 2
    // stored, a request for 1 gives 2 and returns below without an event.
    const int32_t raised = std::min(std::max(level, stored), kMaxFuelUpgradeLevel);
    if (raised == stored)
        return;
    m_PlayerSaveData->setFuelUpgrade(static_cast<uint32_t>(raised));
    CustomEvent event{std::string(kUpgradeCapChange), rt::Value(raised)};
    dispatchEvent(event);
}

// Raises the refill speed level and sets when it runs out. As with the cap, a lower level does not
// replace a higher one; the drop back to 0 happens in updateRechargables().
void Player::setFuelSpeedUpgrade(int32_t level, int32_t durationSeconds) {
    if (!m_PlayerSaveData)
        return;
    const int32_t stored = getFuelSpeedUpgrade();
    const int32_t raised = std::min(std::max(level, stored), kMaxFuelUpgradeLevel);
    if (raised != stored) {
        m_PlayerSaveData->setFuelSpeedUpgrade(static_cast<uint32_t>(raised));
        CustomEvent event{std::string(kUpgradeSpeedChange), rt::Value(raised)};
        dispatchEvent(event);
    }
    // Written even when the level stays the same, so a repeated call replaces the end time: 600
    // seconds at server time 1000 ends at 1600. A duration of 0 stores 0, which
    // updateRechargables() takes as no expiry.
    const uint32_t endTime =
        durationSeconds != 0 ? rt::num::toUint32(durationSeconds + playerFuelServerTime()) : 0;
    m_PlayerSaveData->setFuelSpeedUpgradeSts(endTime);
}

// Game variables other than fuel have no upgrade here and report level 0.
int32_t Player::getGameVarCapUpgrade(int32_t gameVar) const {
    return gameVar == kGameVarFuel ? getFuelCapUpgrade() : 0;
}

int32_t Player::getGameVarSpeedUpgrade(int32_t gameVar) const {
    return gameVar == kGameVarFuel ? getFuelSpeedUpgrade() : 0;
}

// ---- challenge fuel -----------------------------------------------------------------------

double Player::getChallengeFuelMax() const {
    return PlayerServices::get().challengeFuelMax();
}

double Player::getChallengeFuel() const {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_ChallengeSaveData)
        return 0;
    const auto& challenge = *m_PlayerSaveData->m_ChallengeSaveData;
    // Whole and part periods both count: with a 300 second period, 900 seconds gone and 2 stored,
    // the result is 5. The stored part may be negative after spending, so the sum is needed to
    // know the real amount.
    double fuel =
        managers::TimeManager::timeSinceSTS(challenge.getChallengeFuelSts()) / playerFuelChallengePeriod() +
        challenge.getChallengeFuel();
    const double cap = getChallengeFuelMax();
    if (fuel > cap)
        fuel = cap;
    return fuel < 0 ? 0 : fuel;
}

int32_t Player::getChallengeFuelInt() const {
    return rt::num::toInt32(getChallengeFuel());
}

// Spending from a full store restarts the refill now; from a partly filled
// one the refill keeps running from its old stamp.
void Player::consumeChallengeFuel(double amount) {
    if (amount <= 0 || !m_PlayerSaveData || !m_PlayerSaveData->m_ChallengeSaveData)
        return;
    auto& challenge = *m_PlayerSaveData->m_ChallengeSaveData;
    const double cap = getChallengeFuelMax();
    // At a full store the time already gone may be worth more than the cap. Left in place, it
    // would hide the spending: with a cap of 10, 10 stored and 8 periods gone, taking 1 would
    // leave 9 + 8, which still reads as 10.
    if (rt::num::toInt32(cap) == getChallengeFuel()) {
        challenge.setChallengeFuel(cap);
        challenge.setChallengeFuelSts(rt::num::toUint32(playerFuelServerTime()));
    }
    // Taken from the stored part alone, which can go below zero while the total stays right. With
    // 3 stored and 4 refilled, spending 5 stores -2, and getChallengeFuel() reads 2. The amount is
    // not checked against what is available, so that is up to the caller.
    challenge.setChallengeFuel(challenge.getChallengeFuel() - amount);
}

void Player::addChallengeFuel(double amount) {
    if (amount <= 0 || !m_PlayerSaveData || !m_PlayerSaveData->m_ChallengeSaveData)
        return;
    auto& challenge = *m_PlayerSaveData->m_ChallengeSaveData;
    // The stamp is left alone, so the running refill is kept. The stored amount may pass the cap,
    // and getChallengeFuel() clips it on reading: 9 plus 5 stores 14 but reads 10 under a cap of
    // 10.
    challenge.setChallengeFuel(challenge.getChallengeFuel() + amount);
}

void Player::initializeChallengeFuel(double stamp) {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_ChallengeSaveData)
        return;
    auto& challenge = *m_PlayerSaveData->m_ChallengeSaveData;
    // Only a stamp newer than the stored one fills the store, so calling again with the same stamp
    // gives nothing more. Written as a negation so that a NaN stamp is turned away as well.
    if (!(stamp > challenge.getChallengeFuelSts()))
        return;
    challenge.setChallengeFuel(getChallengeFuelMax());
    challenge.setChallengeFuelSts(rt::num::toUint32(stamp));
}

double Player::getChallengeFuelRegenTimeRemaining(double target) const {
    const double cap = getChallengeFuelMax();
    // NaN, or a target above the cap, means the time to a full store.
    const double goal = std::isnan(target) || target > cap ? cap : target;
    const double stored = m_PlayerSaveData && m_PlayerSaveData->m_ChallengeSaveData
                              ? m_PlayerSaveData->m_ChallengeSaveData->getChallengeFuel()
                              : 0;
    return playerFuelChallengePeriod() * std::max(0.0, goal - stored);
}

// ---- upkeep -------------------------------------------------------------------------------

void Player::updateRechargables() {
    if (!m_PlayerSaveData)
        return;
    // An end time of 0 marks a speed upgrade without expiry, or none at all, and is left alone.
    const uint32_t speedUpgradeEnd = m_PlayerSaveData->getFuelSpeedUpgradeSts();
    if (speedUpgradeEnd != 0 && managers::TimeManager::timeUntilSTS(speedUpgradeEnd) <= 0) {
        // Keep what refilled at the faster rate before the rate drops.
        setFuel(getFuel());
        // Written straight to the record, since setFuelSpeedUpgrade() would keep the higher level.
        // Clearing the end time as well makes this branch run once per expiry.
        m_PlayerSaveData->setFuelSpeedUpgrade(0);
        m_PlayerSaveData->setFuelSpeedUpgradeSts(0);
    }
    updateLastPlayTime();
}

void Player::updateLastPlayTime() {
    if (!m_PlayerSaveData)
        return;
    constexpr double kPlayerFuelLastPlayRefreshSeconds = 60;
    // Limits the writes below to about one a minute, however often the upkeep runs. The monster
    // power is refreshed on the same beat.
    if (managers::TimeManager::timeSinceSTS(m_PlayerSaveData->getLastPlayTime()) <=
        kPlayerFuelLastPlayRefreshSeconds)
        return;
    m_PlayerSaveData->setLastPlayTime(rt::num::toInt32(playerFuelServerTime()));
    m_PlayerSaveData->setTopMonsterPower(getAllianceChallengePower());
}

void Player::updateRechargablesDisplay() {
    const int32_t fuel = rt::num::toInt32(getFuel());
    const int32_t cap = rt::num::toInt32(getMaxFuel());
    // Compares whole units, so a refill from 12.2 to 12.4 stays silent and reaching 13 sends the
    // event. A change of the cap alone sends it too, still with the fuel as its value.
    if (fuel == m_OldFuelValue && cap == m_OldMaxFuelValue)
        return;
    m_OldFuelValue = fuel;
    m_OldMaxFuelValue = cap;
    CustomEvent event{std::string(kEventFuelChange), rt::Value(fuel)};
    dispatchEvent(event);
}

void Player::update() {
    if (!m_PlayerDataLoaded)
        return;
    updateRechargablesDisplay();
    // Warns when the fuel left no longer covers another battle at the last price. Paying 30 out of
    // 50 leaves 20 and warns on the next update; paying 30 out of 100 leaves 70, and the warning
    // waits until fuel falls under 30.
    if (getFuel() < m_LastBattleCost) {
        // Cleared first: the warning comes once per paid battle.
        m_LastBattleCost = 0;
        if (const PlayerPtr& main = player()) {
            CustomEvent event{std::string(kEventOutOfFuel), rt::Value(-1)};
            main->dispatchEvent(event);
        }
    }
}

double Player::calcPartyPetValue(int32_t partyId) const {
    if (partyId < 0 || partyId >= kPartyIdCOUNT)
        return 0;
    double value = 0;
    PlayerServices& services = PlayerServices::get();
    for (int32_t slot = 0; slot < kMaxPetsInParty; ++slot) {
        // Empty slots add nothing to the sum.
        if (const PetPtr pet = getPetFromPartySlot(slot, partyId))
            value += services.calcPetValue(*pet);
    }
    return value;
}

// ---- costs and battle fuel ----------------------------------------------------------------

std::vector<std::shared_ptr<engine::vo::CostVO>>
Player::getPerkAdjustedCosts(const std::vector<std::shared_ptr<engine::vo::CostVO>>& costs) const {
    using engine::vo::CostVO;
    // Builds new cost objects, because the caller's list shares its own and a perk discount must
    // not change them. Null entries are dropped, so positions in the result may not match those in
    // the input.
    std::vector<std::shared_ptr<CostVO>> adjusted;
    adjusted.reserve(costs.size());
    for (const std::shared_ptr<CostVO>& cost : costs) {
        if (!cost)
            continue;
        // The constructor arguments are placeholders, overwritten field by field below. A field
        // added to CostVO has to be copied here as well or it is lost.
        auto copy = std::make_shared<CostVO>(0, 0, -1);
        copy->m_Type = cost->m_Type;
        copy->itemID = cost->itemID;
        copy->glowBugIndex = cost->glowBugIndex;
        copy->monsterID = cost->monsterID;
        copy->monsterLevel = cost->monsterLevel;
        copy->setValue(cost->value());
        // Only fuel costs are reduced, and not below zero: with a reduction of 3, a cost of 10
        // becomes 7 and a cost of 2 becomes 0.
        if (copy->m_Type == CostVO::kCostTypeFuel)
            copy->setValue(std::max(0.0, copy->value() - getStarmapFuelCostReduction()));
        adjusted.push_back(std::move(copy));
    }
    return adjusted;
}

int32_t Player::getFuelCampaignCost() const {
    return PlayerServices::get().campaignBattleFuelCost();
}

int32_t Player::getPvpSearchCost() const {
    return rt::num::toInt32(Macro::getVal(Macro::kBattleSearchFuelCost, getShipUpgrade(), 0));
}

int32_t Player::getPvpBattleCost() const {
    return rt::num::toInt32(Macro::getVal(Macro::kBattleFuelCost, getShipUpgrade(), 0));
}

bool Player::canPvpBattle() const {
    // Search and battle are paid in separate steps, but both must be covered up front. With costs
    // of 5 and 20, a player holding 24 is refused, rather than paying for a search whose battle is
    // out of reach.
    return canPayFuel(getPvpSearchCost() + getPvpBattleCost());
}

bool Player::canPayFuel(int32_t cost) const {
    return hasEnoughGameVar(GAME_VAR_FUEL, cost);
}

// Charges the whole cost or nothing; on false no fuel has been taken.
bool Player::payFuel(int32_t cost, std::string_view source) {
    if (!hasEnoughGameVar(GAME_VAR_FUEL, cost))
        return false;
    adjustGameVar(GAME_VAR_FUEL, -cost, source, rt::Value::null());
    return true;
}

bool Player::paySearchBattle(int32_t cost) {
    return payFuel(cost, "search battle");
}

bool Player::payBattleCosts(int32_t cost) {
    // Set before the payment and kept even if it fails, as update() compares the fuel against it
    // for the out-of-fuel warning.
    m_LastBattleCost = cost;
    return payFuel(cost, "enter battle");
}

void Player::refundBattleCosts(int32_t cost) {
    adjustGameVar(GAME_VAR_FUEL, cost, "enter battle refund", rt::Value::null());
}

} // namespace game
