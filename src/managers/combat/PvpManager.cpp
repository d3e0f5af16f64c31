/*
 * Holds a login back while another player may still be viewing the home, works out medal and lunar
 * amounts, and sends battle results to the server. The login check is a loop: evaluate either ends
 * it with success or arms a timer whose tick asks the server again, and the reply comes back to
 * evaluate. For challenge and tournament battles a token links the "initBattle" request to its
 * reply, so a result that is ready before its battle id can wait in s_PendingInits and leave from
 * onInitBattle. All of this state is static, so a new login check replaces the callbacks of the
 * previous one.
 */
#include "managers/combat/PvpManager.h"

#include "engine/defs/Macro.h"
#include "engine/util/MathUtils.h"
#include "managers/session/InitManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Timer.h"
#include "rt/events/TimerEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace managers {

namespace {

// The value sits at index 1 of the reply. A missing reply gives 0, the value that stands for an
// unknown view time.
int32_t replyTime(const rt::ArrayPtr& reply) {
    return reply ? reply->at(1).toInt32() : 0;
}

} // namespace

// ---- start-up step ---------------------------------------------------------------------------

void PvpManager::init() {
    TransactionManager::queue(kGetLastViewTime, TransactionManager::Callback(&PvpManager::onLastViewTime));
    // An error reply drops the request with its batch; the new session asks again.
    InitManager::setReask(kStepName, [] {
        TransactionManager::queueWithOverride(kGetLastViewTime,
                                              TransactionManager::Callback(&PvpManager::onLastViewTime));
        // Sends the batch now; init itself only queues and leaves the sending to a later flush.
        TransactionManager::flush();
    });
}

void PvpManager::registerStep() {
    InitManager::registerFunction(kStepName, &PvpManager::init, &PvpManager::inited, "TransactionManager",
                                  "GlobalDataManager");
}

void PvpManager::onLastViewTime(const rt::ArrayPtr& reply) {
    // A stored 0 does not stop the step from counting as inited; it only makes checkValidLogin ask
    // the server.
    s_LastViewTime = replyTime(reply);
    m_Inited = true;
}

void PvpManager::reset() {
    m_Inited = false;
    s_LastViewTime = 0;
    s_LoginCallbackSuccess = nullptr;
    s_LoginCallbackWaiting = nullptr;
    // The timer is stopped before its pointer is dropped, so no tick from the old state starts
    // another ask.
    if (s_LoginTimer)
        s_LoginTimer->stop();
    s_LoginTimer.reset();
    s_PendingInits.clear();
    s_NextInitToken = 1;
    s_LastRefereedInit = 0;
    resetOpponents();
    resetLog();
}

// ---- view time and login ---------------------------------------------------------------------

bool PvpManager::needToWaitForLogin(int32_t lastViewTime) {
    // Added as doubles, so a view time near the int32_t limit cannot overflow. A view at 1000 is
    // valid from 1150: at 1149 one second is left and the player waits, at 1150 none is.
    const double validFrom = static_cast<double>(lastViewTime) + kPvpBattleTime;
    return rt::num::toInt32(TimeManager::timeUntilSTS(validFrom)) > 0;
}

// The success callback doubles as the mark of a running check: onAskReply and the timer do nothing
// without it. A known view time serves the first evaluation only, since later rounds come from the
// timer and use the server's fresh reply.
void PvpManager::checkValidLogin(SuccessCallback success, WaitingCallback waiting) {
    s_LoginCallbackSuccess = std::move(success);
    s_LoginCallbackWaiting = std::move(waiting);
    if (s_LastViewTime != 0)
        evaluate(s_LastViewTime);
    else
        askLastViewTime();
}

void PvpManager::clearValidLogin() {
    if (s_LoginTimer)
        s_LoginTimer->stop();
    s_LoginCallbackSuccess = nullptr;
    s_LoginCallbackWaiting = nullptr;
    // Forgetting the time makes the next check ask the server instead of judging by an old view.
    s_LastViewTime = 0;
}

void PvpManager::askLastViewTime() {
    TransactionManager::queue(kGetLastViewTime, TransactionManager::Callback(&PvpManager::onAskReply));
    TransactionManager::flush();
    // An ask whose batch is dropped (an error reply that renews the session)
    // is never answered: without a new ask the player would wait for ever.
    armLoginRecheck(kLoginRecheckMs);
}

void PvpManager::onAskReply(const rt::ArrayPtr& reply) {
    // A cleared check has nobody left to tell.
    if (!s_LoginCallbackSuccess)
        return;
    // The answer has come, so the fallback re-check is disarmed; evaluate arms a new one if the
    // player must still wait.
    if (s_LoginTimer)
        s_LoginTimer->stop();
    evaluate(replyTime(reply));
}

void PvpManager::armLoginRecheck(int64_t delayMs) {
    // One pending re-check at a time.
    if (s_LoginTimer)
        s_LoginTimer->stop();
    auto timer = rt::Timer::create(static_cast<double>(delayMs), 1);
    // The timer owns its listener, so capturing a shared pointer here would make a cycle that
    // keeps the timer alive.
    std::weak_ptr<rt::Timer> weakTimer = timer;
    timer->addEventListener(rt::TimerEvent::kTimer, [weakTimer](rt::Event&) {
        // Held while the ask below replaces it.
        const auto fired = weakTimer.lock();
        if (fired)
            fired->removeAllEventListeners();
        if (s_LoginCallbackSuccess)
            askLastViewTime();
    });
    s_LoginTimer = std::move(timer);
    s_LoginTimer->start();
}

// Ends the check or schedules its next round. With a view at 1000 and server time 1146, 4 seconds
// remain: waiting receives 1150 and the re-check comes after 4000 ms. With 60 seconds left it
// comes after 10000 ms, so a renewed view is noticed early.
void PvpManager::evaluate(int32_t lastViewTime) {
    const int32_t validFrom = rt::num::toInt32(static_cast<double>(lastViewTime) + kPvpBattleTime);
    const int32_t remaining = std::max(0, rt::num::toInt32(TimeManager::timeUntilSTS(validFrom)));
    if (remaining < 1) {
        // Cleared before the call, so a success that starts a new check keeps it.
        SuccessCallback success = std::move(s_LoginCallbackSuccess);
        clearValidLogin();
        if (success)
            success();
        return;
    }
    if (s_LoginCallbackWaiting) {
        // A copy: the callback may replace the stored one.
        WaitingCallback waiting = s_LoginCallbackWaiting;
        waiting(validFrom);
    }
    // In 64 bits: a view time far ahead must not overflow the delay.
    armLoginRecheck(std::min<int64_t>(kLoginRecheckMs, static_cast<int64_t>(remaining) * 1000));
}

// ---- formulas --------------------------------------------------------------------------------

namespace {

// A gap of this many medals makes the odds ten to one.
constexpr double kEloDenominator = 150;
// The upper bound of the medals one battle can move, before any star scaling.
constexpr double kKValue = 48.0;

double pvpMacro(std::string_view name, int32_t column) {
    return game::Macro::getVal(name, 0, column);
}

} // namespace

// Equal medals give 0.5; an opponent 150 ahead leaves 1 / (1 + 10), about 0.09. The difference is
// taken in 64 bits so that extreme medal counts cannot overflow.
double PvpManager::getWinChance(int32_t medals, int32_t opponentMedals) {
    const double difference = static_cast<double>(int64_t{opponentMedals} - medals);
    return 1.0 / (1.0 + std::pow(10.0, difference / kEloDenominator));
}

double PvpManager::getRankChange(int32_t medals, int32_t opponentMedals, bool won) {
    // Adding 0.5 before floor rounds to the nearest whole number. Equal medals give 24 or -24;
    // against an opponent 150 ahead a win gives 44 and a loss -4.
    return std::floor(((won ? 1.0 : 0.0) - getWinChance(medals, opponentMedals)) * kKValue + 0.5);
}

// Only gains are scaled: a change of 44 becomes 22, 33 or 44 for one, two or three stars and 0 for
// none. A loss passes through whole, whatever the stars.
int32_t PvpManager::rankChangeWithStars(int32_t change, int32_t stars) {
    if (change <= 0)
        return change;
    static constexpr double kStarFactor[] = {0, 0.5, 0.75, 1};
    // Keeps the index inside the four-entry table.
    if (stars < 0 || stars > 3)
        return 0;
    return rt::num::toInt32(change * kStarFactor[stars]);
}

// Scales opponentPower by column 0 and by the power ratio raised to column 1, then clamps between
// column 2's share of opponentPower and opponentPower itself. If the columns were 0.1, 1 and 0.05,
// power 100 against 200 would give 0.1 * 200 * 2 = 40, inside the range 10 to 200.
int32_t PvpManager::getPowerBonusLunar(double power, double opponentPower) {
    constexpr std::string_view key = "pvpLunarBonusFromPower";
    const double x = rt::num::toInt32(pvpMacro(key, 0) * opponentPower *
                                      std::pow(opponentPower / power, pvpMacro(key, 1)));
    return rt::num::toInt32(engine::MathUtils::clamp(x, pvpMacro(key, 2) * opponentPower, opponentPower));
}

// ---- refereed battles ------------------------------------------------------------------------

void PvpManager::initBattle(int32_t attackerId, int32_t defenderId, int32_t battleType,
                            BattleIdCallback callback) {
    auto request = rt::Object::create();
    request->set("attackerId", rt::Value(attackerId));
    request->set("defenderId", rt::Value(defenderId));
    if (battleType != kBattleTypePvp)
        request->set("battleType", rt::Value(battleType));
    // The battle id is not known yet, so the token is what lets the reply find its own pending
    // entry.
    const int32_t token = s_NextInitToken++;
    if (battleType == kBattleTypeChallenge || battleType == kBattleTypeTournament) {
        // Only these two types can have a result held. For the others onInitBattle finds no entry
        // and stops after the callback.
        s_PendingInits[token] = PendingInit{};
        s_LastRefereedInit = token;
    }
    TransactionManager::queue(
        kInitBattle,
        TransactionManager::Callback([token, callback = std::move(callback)](const rt::ArrayPtr& reply) {
            onInitBattle(token, callback, reply);
        }),
        rt::Value(request));
}

void PvpManager::onInitBattle(int32_t token, const BattleIdCallback& callback, const rt::ArrayPtr& reply) {
    const int32_t battleId = reply ? reply->at(1).toInt32() : 0;
    // Runs while the entry is still pending, and the lookup comes after it, so no iterator is held
    // across code that may change the map.
    if (callback && battleId > 0)
        callback(battleId);
    const auto pending = s_PendingInits.find(token);
    if (pending == s_PendingInits.end())
        return;
    // Taken out first, because erasing the entry destroys its pointer.
    rt::ObjectPtr held = std::move(pending->second.heldReport);
    s_PendingInits.erase(pending);
    // A newer request may have taken this mark meanwhile; clearing it then would stop that
    // battle's result from being held.
    if (s_LastRefereedInit == token)
        s_LastRefereedInit = 0;
    if (held) {
        // Overwrites the -1 the report was built with. A reply of 57 sends 57; a missing reply or
        // an id of 0 sends -1.
        held->set("battleId", rt::Value(battleId > 0 ? battleId : -1));
        TransactionManager::queue(kFinalizeBattle, nullptr, rt::Value(held));
    }
}

namespace {

// Without a record the key is left out of the report altogether.
void setRecordString(const rt::ObjectPtr& report, const std::optional<std::string>& recordString) {
    if (recordString)
        report->set("recordString", rt::Value(*recordString));
}

} // namespace

// Holds the report only if its id is -1, the latest refereed request is unanswered and nothing is
// held for it yet. A second report does not replace the first but is queued at once with its -1.
void PvpManager::reportOrHold(const rt::ObjectPtr& report, int32_t battleId) {
    if (battleId == -1 && s_LastRefereedInit != 0) {
        const auto pending = s_PendingInits.find(s_LastRefereedInit);
        if (pending != s_PendingInits.end() && !pending->second.heldReport) {
            pending->second.heldReport = report;
            return;
        }
    }
    TransactionManager::queue(kFinalizeBattle, nullptr, rt::Value(report));
}

// Splits the loot, counting it against the habitats first and the ship for the rest. With 300 of
// 1000 lunar in the habitats, taking 200 gives shipStolen 0 and habitatPercent 0.1; taking 450
// gives shipStolen 150 and habitatPercent 0. This report is queued directly, even with a battle id
// of -1.
void PvpManager::handleEndBattle(const Defender& defender, const BattleResult& result, int32_t battleId) {
    const int32_t taken = result.lunarStolen;
    const int32_t fromHabitats = std::min(taken, defender.habitatLunar);
    const int32_t shipStolen = rt::num::toInt32(static_cast<double>(taken) - fromHabitats);
    // Stays 0 when the ship lost lunar, since the habitats were emptied before that.
    double habitatPercent = 0;
    if (shipStolen <= 0) {
        // An empty capacity has no share to report.
        habitatPercent =
            defender.habitatLunarMax > 0
                ? static_cast<double>(defender.habitatLunar - fromHabitats) / defender.habitatLunarMax
                : 0;
    }
    auto report = rt::Object::create();
    report->set("defenderId", rt::Value(defender.playerId));
    report->set("battleId", rt::Value(battleId));
    report->set("starRating", rt::Value(static_cast<double>(result.starRating)));
    report->set("lunarStolen", rt::Value(result.lunarStolen));
    report->set("lunarPercent", rt::Value(result.lunarPercent));
    report->set("shipStolen", rt::Value(shipStolen));
    report->set("habitatPercent", rt::Value(habitatPercent));
    setRecordString(report, result.recordString);
    TransactionManager::queue(kFinalizeBattle, nullptr, rt::Value(report));
}

void PvpManager::handleEndChallengeBattle(const BattleResult& result, int32_t battleId) {
    auto report = rt::Object::create();
    report->set("battleId", rt::Value(battleId));
    report->set("starRating", rt::Value(static_cast<double>(result.starRating)));
    setRecordString(report, result.recordString);
    reportOrHold(report, battleId);
}

// Neither the first argument nor the star rating enters this report; it carries just the battle id
// and the record.
void PvpManager::handleEndTournamentBattle(int32_t, const BattleResult& result, int32_t battleId) {
    auto report = rt::Object::create();
    report->set("battleId", rt::Value(battleId));
    setRecordString(report, result.recordString);
    reportOrHold(report, battleId);
}

// Takes its figures from the caller and queues at once whatever the battle id; unlike
// handleEndBattle, it sends no ship or habitat share.
void PvpManager::finalizeBattle(int32_t defenderId, int32_t battleId, uint32_t starRating,
                                int32_t lunarStolen, const std::optional<std::string>& recordString) {
    auto report = rt::Object::create();
    report->set("defenderId", rt::Value(defenderId));
    report->set("battleId", rt::Value(battleId));
    report->set("starRating", rt::Value(static_cast<double>(starRating)));
    report->set("lunarStolen", rt::Value(lunarStolen));
    setRecordString(report, recordString);
    TransactionManager::queue(kFinalizeBattle, nullptr, rt::Value(report));
}

size_t PvpManager::heldResultCount() {
    size_t count = 0;
    // Entries without a report are requests whose battle has not handed in a result, so they do
    // not count.
    for (const auto& [token, pending] : s_PendingInits)
        count += pending.heldReport ? 1 : 0;
    return count;
}

} // namespace managers
