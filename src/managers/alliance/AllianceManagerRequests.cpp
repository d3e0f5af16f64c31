// The alliance service's requests that change alliances, their replies, and
// the alliance window's entry and lock.
#include "managers/alliance/AllianceManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/CostVO.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/session/RequestId.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/store/StoreManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

namespace managers {

namespace {

constexpr std::string_view kAllianceRequestsLog = "AllianceManager";
constexpr uint32_t kAllianceRequestsCostTypeCurrency = 1;

// A reply carries its payload as the second element. A null reply, or one with fewer than two
// elements, gives a null value instead of an out-of-range read.
rt::Value allianceRequestsBody(const rt::ArrayPtr& data) {
    return data && data->length() > 1 ? data->at(1) : rt::Value::null();
}

// Success needs an object body whose "success" field converts to true. A null, short or malformed
// reply therefore counts as a failure, and every handler here takes its error branch without a
// separate check.
bool allianceRequestsSucceeded(const rt::ArrayPtr& data) {
    const rt::Value body = allianceRequestsBody(data);
    return body.isObject() && body.get("success").toBoolean();
}

void allianceRequestsLog(std::string_view text) {
    rt::Log::info(kAllianceRequestsLog, std::string(text));
}

// Wraps one text in a one-element array, the form in which the dialogs below take their parameter.
rt::Value allianceRequestsParams(std::string_view first) {
    auto params = rt::Array::create();
    params->push(rt::Value(std::string(first)));
    return rt::Value(params);
}

// Built anew from the tuning value at each call, so the price tested when the request is sent and
// the price paid on the answer are two separate readings.
engine::vo::CostVO allianceStartCost() {
    return engine::vo::CostVO(kAllianceRequestsCostTypeCurrency, AllianceManager::allianceStartCostLunar(),
                              -1);
}

} // namespace

int32_t AllianceManager::allianceStartCostLunar() {
    // Tuning is outside input: NaN or a huge value must not overflow.
    return rt::num::toInt32(game::Macro::getVal("allianceStartCostLunar"));
}

bool AllianceManager::canStartAlliance() {
    return StoreManager::hasCost(allianceStartCost());
}

// Founds an alliance in two halves. This one only tests that the player can afford it and sends
// the request; nothing is deducted or reserved here. onStartAllianceComplete pays once the server
// has agreed.
void AllianceManager::startAlliance(std::string_view name, std::string_view description, int32_t iconID,
                                    int32_t iconEvo, int32_t iconSkin, int32_t isPrivate,
                                    int32_t memberMinMedals) {
    const engine::vo::CostVO cost = allianceStartCost();
    if (!StoreManager::hasCost(cost)) {
        dialog("alliance_cannot_afford_alliance",
               allianceRequestsParams(std::to_string(static_cast<int64_t>(cost.value()))));
        return;
    }
    // The lock closes the window and makes displayAllianceUI return early until the reply arrives,
    // so a second founding cannot be started from the window in the meantime. It is taken after
    // the cost test, because the refusal above has no reply that would release it.
    lockAllianceUI();
    // The request id makes the re-send of a founding whose reply was lost the
    // same request: the server answers it as the first time, and the cost,
    // paid on the answer, is paid once.
    TransactionManager::queue(
        "startAlliance", TransactionManager::Callback(&AllianceManager::onStartAllianceComplete),
        std::string(name), std::string(description), iconID, iconEvo, iconSkin, isPrivate, memberMinMedals,
        newRequestId());
    TransactionManager::flush();
}

// Second half of startAlliance: takes over the new alliance, then pays for it, or leaves it again
// if the player can no longer pay.
void AllianceManager::onStartAllianceComplete(const rt::ArrayPtr& data) {
    // Must come before the branches: displayAllianceUI on the error path does nothing while the
    // lock is held.
    unlockAllianceUI();
    if (!allianceRequestsSucceeded(data)) {
        allianceRequestsLog("Error attempting to create new alliance.");
        displayAllianceUI(false);
        dialog("alliance_creation_error");
        return;
    }
    allianceRequestsLog("Successfully created a new alliance.");
    // The answer is taken in before the payment because the code below depends on the updated
    // state: the statistic reads playerAlliance, and leaveAlliance returns at once for a player
    // who is in no alliance.
    onPlayerAllianceResponse(allianceRequestsBody(data));
    const engine::vo::CostVO cost = allianceStartCost();
    // The balance may have changed while the request was under way. With a price of 500, a player
    // who had 600 when sending and spent 200 since then has 300 left, fails this test and goes on
    // to leaveAlliance.
    if (StoreManager::hasCost(cost)) {
        StoreManager::payCost(cost, "start alliance", nullptr);
        refreshedDisplayAllianceUI(false);
        dialog("alliance_creation_success");
        // The pointer can be null even after a successful reply; the statistic is then skipped,
        // while the payment and the dialog stand.
        if (const AlliancePtr& alliance = state().playerAlliance) {
            auto params = rt::Object::create();
            params->set("allianceId", rt::Value(alliance->id));
            fireStat("allianceCreate", params);
        }
        return;
    }
    rt::Log::warning(kAllianceRequestsLog, "the founded alliance cannot be paid for: leaving it");
    // Locks the window again and sends its own request, whose reply releases the lock. That is why
    // this path does not open the window, unlike the two above.
    leaveAlliance();
    dialog("alliance_cannot_afford_alliance",
           allianceRequestsParams(std::to_string(static_cast<int64_t>(cost.value()))));
}

// Sends the same seven values as startAlliance, but with no cost and no request id. The window
// stays locked until onEditAllianceComplete.
void AllianceManager::editAlliance(std::string_view name, std::string_view description, int32_t iconID,
                                   int32_t iconEvo, int32_t iconSkin, int32_t isPrivate,
                                   int32_t memberMinMedals) {
    lockAllianceUI();
    TransactionManager::queue(
        "editAlliance", TransactionManager::Callback(&AllianceManager::onEditAllianceComplete),
        std::string(name), std::string(description), iconID, iconEvo, iconSkin, isPrivate, memberMinMedals);
    TransactionManager::flush();
}

void AllianceManager::onEditAllianceComplete(const rt::ArrayPtr& data) {
    unlockAllianceUI();
    if (!allianceRequestsSucceeded(data)) {
        allianceRequestsLog("Error attempting to edit alliance details.");
        dialog("alliance_edit_error");
        return;
    }
    allianceRequestsLog("Successfully edited alliance details.");
    onPlayerAllianceResponse(allianceRequestsBody(data));
    // Shows the window directly instead of through displayAllianceUI, since the reply just taken
    // in makes another refreshPlayerAlliance request needless.
    refreshedDisplayAllianceUI(false);
    dialog("alliance_edit_success");
}

// Joins an open alliance at once; private ones are turned away silently, as they go through
// joinAllianceRequest. The remaining tests run in a fixed order and the first that fails picks the
// dialog, so a player short of medals hears of that even if the alliance is also full.
void AllianceManager::joinAlliance(const AllianceVO& alliance) {
    if (alliance.isPrivate != 0)
        return;
    if (isInAlliance()) {
        dialog("alliance_join_already_in_alliance");
        return;
    }
    // The minimum itself is enough: with a minimum of 1000, 999 medals are refused and 1000 pass.
    if (AllianceServices::get().medals() < alliance.memberMinMedals()) {
        dialog("alliance_join_not_enough_medals", allianceRequestsParams(alliance.name));
        return;
    }
    if (alliance.isFull()) {
        dialog("alliance_join_already_full", allianceRequestsParams(alliance.name));
        return;
    }
    TransactionManager::queue(
        "joinAlliance", TransactionManager::Callback(&AllianceManager::onJoinAllianceComplete), alliance.id);
    TransactionManager::flush();
}

// There is no unlock here because joinAlliance takes no lock. Adding a lock there means releasing
// it here, before the success test, as the other handlers do.
void AllianceManager::onJoinAllianceComplete(const rt::ArrayPtr& data) {
    if (!allianceRequestsSucceeded(data)) {
        dialog("alliance_failed_to_join");
        allianceRequestsLog("Error attempting to join alliance.");
        return;
    }
    onPlayerAllianceResponse(allianceRequestsBody(data));
    refreshedDisplayAllianceUI(false);
    // Read only after the response was taken in, so that it names the alliance just joined. The
    // fallback text covers a state that still holds no alliance.
    const AlliancePtr& alliance = state().playerAlliance;
    dialog("alliance_joined_notification", allianceRequestsParams(alliance ? alliance->name : "???"));
}

// Asks to be let into an alliance, with a message from the player. Both refusals are silent, and
// neither the alliance's privacy nor its minimum medals are tested here.
void AllianceManager::joinAllianceRequest(const AllianceVO& alliance, std::string_view extraMessage) {
    if (isInAlliance() || alliance.isFull())
        return;
    lockAllianceUI();
    auto params = rt::Object::create();
    params->set("allianceId", rt::Value(alliance.id));
    params->set("memberCount", rt::Value(alliance.memberCount));
    // Counted when the request is sent, so the statistic includes requests that the server then
    // turns down.
    fireStat("allianceJoinRequest", params);
    TransactionManager::queue("joinAllianceRequest",
                              TransactionManager::Callback(&AllianceManager::onJoinAllianceRequestComplete),
                              alliance.id, std::string(extraMessage));
    TransactionManager::flush();
}

void AllianceManager::onJoinAllianceRequestComplete(const rt::ArrayPtr& data) {
    unlockAllianceUI();
    if (!allianceRequestsSucceeded(data)) {
        allianceRequestsLog("Error attempting to send a join alliance request.");
        onAllianceRequestError(kAllianceRequestAlliance, data, "onJoinAllianceRequestComplete",
                               "alliance_join_request_error");
        return;
    }
    onPlayerAllianceResponse(allianceRequestsBody(data));
    allianceRequestsLog("Successfully sent a join alliance request.");
    dialog("alliance_join_request_sent");
}

// Also called by onStartAllianceComplete to undo a founding that cannot be paid for, so it must
// keep working without the window being open.
void AllianceManager::leaveAlliance() {
    if (!isInAlliance())
        return;
    lockAllianceUI();
    // Dispatched before the server has answered: listeners hear of the intention to leave, and
    // hear it even if the request then fails.
    AllianceServices::get().dispatchPlayerEvent(EVENT_ALLIANCE_LEAVE);
    TransactionManager::queue("leaveAlliance",
                              TransactionManager::Callback(&AllianceManager::onLeaveAllianceComplete));
    TransactionManager::flush();
}

void AllianceManager::onLeaveAllianceComplete(const rt::ArrayPtr& data) {
    unlockAllianceUI();
    if (!allianceRequestsSucceeded(data)) {
        onAllianceRequestError(kAllianceRequestAlliance, data, "onLeaveAllianceComplete",
                               "alliance_leave_error");
        return;
    }
    allianceRequestsLog("Successfully left alliance.");
    // The id is read from the state before the player's own alliance is refreshed below. Zero and
    // negative ids name no alliance to fetch and are skipped.
    if (state().playerAllianceId > 0)
        getAlliance(state().playerAllianceId, true, nullptr);
    refreshPlayerAlliance();
}

// Only the leader may change this; for others the call does nothing. No callback is passed and no
// lock is taken, so the outcome is not reported here.
void AllianceManager::setAlliancePrivate(bool isPrivate) {
    if (!isInAlliance() || state().playerAllianceRank != kAllianceRankLeader)
        return;
    // Leaves with the next batch.
    TransactionManager::queue("setAlliancePrivate", nullptr, isPrivate ? 1 : 0);
}

// canRemoveMember decides whether the player may do this, and a refusal is silent.
// openAllianceDialog is captured by value because the reply arrives after this call has returned;
// it tells the handler whether to bring the window back.
void AllianceManager::removeMember(const FriendsInfoVO& member, bool openAllianceDialog) {
    if (!canRemoveMember(member))
        return;
    lockAllianceUI();
    TransactionManager::queue("removeAllianceMember",
                              TransactionManager::Callback([openAllianceDialog](const rt::ArrayPtr& data) {
                                  onRemoveMemberComplete(data, openAllianceDialog);
                              }),
                              member.friendID);
    TransactionManager::flush();
}

// The window was closed by the lock. It is reopened only after a success and only if the caller
// asked for it; an error goes to onAllianceRequestError, under a handler name that tells the two
// variants apart.
void AllianceManager::onRemoveMemberComplete(const rt::ArrayPtr& data, bool withDialog) {
    unlockAllianceUI();
    if (!allianceRequestsSucceeded(data)) {
        if (!withDialog)
            allianceRequestsLog("Error attempting to remove alliance member.");
        onAllianceRequestError(kAllianceRequestAlliance, data,
                               withDialog ? "onRemoveMemberComplete" : "onRemoveMemberNoDialogComplete",
                               "alliance_member_remove_error");
        return;
    }
    allianceRequestsLog("Successfully removed alliance member.");
    if (withDialog)
        displayAllianceUI(false);
}

// Follows the same path as removeMember: a silent permission test, here also on the rank asked
// for, then the lock, the request and a handler that releases the lock.
void AllianceManager::changeMemberRank(const FriendsInfoVO& member, int32_t newRank,
                                       bool openAllianceDialog) {
    if (!canChangeMemberRank(member, newRank))
        return;
    lockAllianceUI();
    TransactionManager::queue("changeAllianceMemberRank",
                              TransactionManager::Callback([openAllianceDialog](const rt::ArrayPtr& data) {
                                  onChangeMemberRankComplete(data, openAllianceDialog);
                              }),
                              member.friendID, newRank);
    TransactionManager::flush();
}

void AllianceManager::onChangeMemberRankComplete(const rt::ArrayPtr& data, bool withDialog) {
    unlockAllianceUI();
    if (!allianceRequestsSucceeded(data)) {
        allianceRequestsLog("Error attempting to change alliance member rank.");
        onAllianceRequestError(kAllianceRequestAlliance, data, "onChangeMemberRankComplete",
                               "alliance_member_rank_error");
        return;
    }
    allianceRequestsLog("Successfully changed member rank.");
    if (withDialog)
        displayAllianceUI(false);
}

// ---- the alliance window ----------------------------------------------------------------------

void AllianceManager::displayAllianceUI(bool ignoreQueue) {
    // A call made while locked is dropped, not remembered. Whoever releases the lock has to open
    // the window again if it should be seen.
    if (state().s_UiLocked)
        return;
    AllianceServices::get().startLoading(kLoadingKey);
    // The window opens from the callback, after the player's alliance has been refreshed, so it
    // does not show the old data first. The loading mark set above lasts until then.
    refreshPlayerAlliance([ignoreQueue] { refreshedDisplayAllianceUI(ignoreQueue); });
}

// Ends the loading mark and opens the window. The parameter is unnamed and unread, so both values
// of ignoreQueue give the same result. Handlers that already hold fresh data call this directly,
// without a matching startLoading.
void AllianceManager::refreshedDisplayAllianceUI(bool) {
    AllianceServices::get().doneLoading(kLoadingKey);
    AllianceServices::get().allianceDialog(AllianceVO::kAllianceIdPending);
}

// Locking is used here for its side effect of closing the window. The unlock has to follow before
// the display call, which would otherwise return early.
void AllianceManager::restartAllianceUI() {
    lockAllianceUI();
    unlockAllianceUI();
    displayAllianceUI(false);
}

// The lock is a flag, not a counter: locking twice changes nothing more, and a single unlock frees
// the window however many requests are under way.
void AllianceManager::lockAllianceUI() {
    state().s_UiLocked = true;
    AllianceServices::get().closeAllianceDialog();
}

// Only lifts the flag; the window that lockAllianceUI closed stays closed until someone displays
// it.
void AllianceManager::unlockAllianceUI() {
    state().s_UiLocked = false;
}

bool AllianceManager::isAllianceUILocked() {
    return state().s_UiLocked;
}

// The lock is normally released by a reply handler. If an interrupted session means that reply
// never comes, the flag would stay set and displayAllianceUI would keep returning early, so it is
// cleared here.
void AllianceManager::onSessionInterrupted() {
    if (state().s_UiLocked)
        rt::Log::info(kAllianceRequestsLog, "the session was interrupted: the alliance window is free again");
    unlockAllianceUI();
}

} // namespace managers
