/*
 * Runs the referral feature as static functions over one shared state object. init loads the
 * reward tags; onGameLoadComplete then asks for the player's code and, once the tutorial is
 * complete, starts the level-up listener and the minute refresh. Referring rewards move in a
 * cycle: refresh, reply, search for an owed reward, dialog, claim on close, and the claim's reply
 * is read as the next referral list. s_RequestOutstanding keeps the timer from starting another
 * refresh during that cycle. Rewards for the referred side stay outside it and are granted as
 * levels are reached.
 */
#include "managers/social/ReferralManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Macro.h"
#include "engine/events/CustomEvent.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/SocialServices.h"
#include "managers/social/vo/ReferralVO.h"
#include "managers/ui/vo/ReferralRewardTag.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <map>

namespace managers {

namespace {

constexpr std::string_view kReferralManagerLog = "ReferralManager";
// These strings are matched against the dispatched event types, so each must equal the name the
// dispatcher uses.
constexpr std::string_view kReferralFinishTutorial = "kEventFinishTutorial";
constexpr std::string_view kReferralLeveledUp = "EVENT_LEVELED_UP";
constexpr std::string_view kReferralDialogClose = "kEventTypeClose";

// Holds what is needed to take a close listener off its dialog again. The pointer is weak, so
// waiting for the close does not keep the dialog alive.
struct ReferralDialogListener {
    std::weak_ptr<rt::EventDispatcher> dialog;
    rt::ListenerId listener = rt::kNoListener;
};

// Everything that changes at run time sits in this one struct, so reset can clear it by assigning
// a fresh value. A new field needs a default that means "not started".
struct ReferralState {
    bool s_Inited = false;
    bool s_OnGameLoadCompleteCalled = false;
    // Empty until a fetch succeeds; getFormattedReferralCode shows "..." meanwhile.
    std::optional<std::string> s_ReferralCode;
    std::vector<vo::ReferralVO> s_Referrals;
    ReferralManager::TagList s_ReferringPlayerRewardTags;
    ReferralManager::TagList s_ReferredPlayerRewardTags;
    // True from the moment a refresh is queued until its reply, and also from showing a referring
    // reward until the claim's reply.
    bool s_RequestOutstanding = false;
    // The raw address is only a lookup key and is not dereferenced; the weak pointer in the entry
    // is what reaches the dialog.
    std::map<const rt::EventDispatcher*, ReferralDialogListener> s_ListenerLookup;
    // Claims the server refused (referred id, level): not presented again this run.
    std::vector<std::pair<int32_t, int32_t>> refusedClaims;
    // Remembers the dispatcher that was actually listened on, so the listener comes off that same
    // object even if playerDispatcher returns another one by then.
    std::weak_ptr<gpu2d::events::EventDispatcher> tutorialListenedOn;
    std::weak_ptr<gpu2d::events::EventDispatcher> levelListenedOn;
    bool minuteListening = false;
    // The (referred id, level) on display, set when the reward is presented and cleared when its
    // claim is queued.
    std::optional<std::pair<int32_t, int32_t>> presented;
};

// The function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
ReferralState& referralState() {
    static ReferralState state;
    return state;
}

// The body is the second element of a reply. A null reply, or one with fewer than two elements,
// gives null, which referralFailed then counts as a failure.
rt::Value referralBody(const rt::ArrayPtr& reply) {
    return reply && reply->length() > 1 ? reply->at(1) : rt::Value::null();
}

// Success has to be stated: a body with neither "error" nor "success" set is still a failure.
bool referralFailed(const rt::Value& body) {
    return !body.isObject() || body.get("error").toBoolean() || !body.get("success").toBoolean();
}

// Null and undefined become an empty string here, so callers can test for emptiness and log lines
// do not print the word for a missing value.
std::string referralText(const rt::Value& object, std::string_view key) {
    const rt::Value value = object.isObject() ? object.get(key) : rt::Value::null();
    return value.isNullish() ? std::string() : value.toString();
}

// A missing key or a value of another type gives an empty list, which simply means no rewards.
ReferralManager::TagList referralTagsOf(std::string_view key) {
    ReferralManager::TagList tags;
    const auto list = GlobalDataManager::getData(key).as<rt::VectorObject>();
    if (!list)
        return tags;
    for (const rt::Value& item : list->items()) {
        // Items of another type are dropped, so the list holds no null pointers. The reward
        // searches dereference its tags without checking and rely on this.
        if (auto tag = item.as<vo::ReferralRewardTag>())
            tags.push_back(std::move(tag));
    }
    return tags;
}

void referralOnFinishTutorial(gpu2d::events::Event& event) {
    // An event of another class yields -1, which does not match the tutorial id and is therefore
    // ignored.
    const auto* custom = dynamic_cast<game::CustomEvent*>(&event);
    ReferralManager::onPlayerFinishTutorial(custom ? custom->id : -1);
}

void referralOnLeveledUp(gpu2d::events::Event& event) {
    const auto* custom = dynamic_cast<game::CustomEvent*>(&event);
    // Without a CustomEvent there is no level to act on.
    if (!custom)
        return;
    // A level-up may have another target than the main player, so the target's identity is passed
    // along; with no player it counts as not the player.
    const auto player = SocialServices::get().playerDispatcher();
    ReferralManager::onPlayerLeveledUp(custom->level, player && event.target() == player.get());
}

void referralOnMinute(rt::Event&) {
    ReferralManager::onMinuteTimer();
}

// Free functions' delegates: every copy equals them, so they can be removed.
const gpu2d::events::EventListener& referralTutorialListener() {
    static const gpu2d::events::EventListener listener(&referralOnFinishTutorial);
    return listener;
}
const gpu2d::events::EventListener& referralLevelListener() {
    static const gpu2d::events::EventListener listener(&referralOnLeveledUp);
    return listener;
}
const rt::EventListener& referralMinuteListener() {
    static const rt::EventListener listener(&referralOnMinute);
    return listener;
}

// idKey names whose id is sent: the referred player for a referring reward, the referring player
// for a referred one.
void referralStatsEvent(std::string_view name, std::string_view idKey, int32_t id, int32_t level) {
    auto params = rt::Object::create();
    params->set(idKey, rt::Value(id));
    params->set("reward_player_level", rt::Value(level));
    StatsManager::event(name, params);
}

} // namespace

// ---- life cycle ---------------------------------------------------------------------------------

void ReferralManager::registerClassAliases() {
    RegisterClassAliases::registerRowsOf("ReferralManager");
}

// Needed again after reset, which drops the tags along with the rest. Clearing the load flag lets
// the next onGameLoadComplete run.
void ReferralManager::init() {
    loadLocal();
    referralState().s_Inited = true;
    referralState().s_OnGameLoadCompleteCalled = false;
}

bool ReferralManager::inited() {
    return referralState().s_Inited;
}

// Replaces both lists from GlobalDataManager, so that data has to be present before init is
// called.
void ReferralManager::loadLocal() {
    referralState().s_ReferringPlayerRewardTags = referralTagsOf(kDataKeyReferringTags);
    referralState().s_ReferredPlayerRewardTags = referralTagsOf(kDataKeyReferredTags);
}

void ReferralManager::onGameLoadComplete() {
    ReferralState& state = referralState();
    // A repeated call would add the listeners and send the requests again; the flag holds until
    // init or reset clears it.
    if (state.s_OnGameLoadCompleteCalled)
        return;
    state.s_OnGameLoadCompleteCalled = true;
    // Forgets a code from an earlier load, so it cannot be shown while the new fetch is pending or
    // if it fails.
    state.s_ReferralCode.reset();
    fetchReferralCode();
    SocialServices& services = SocialServices::get();
    // A player past the tutorial starts at once. Otherwise the start is left to
    // onPlayerFinishTutorial, through the listener added below.
    if (services.tutorialComplete(kReferralTutorialId)) {
        onPlayerReadyForReferrals();
        return;
    }
    if (const auto player = services.playerDispatcher()) {
        player->addEventListener(kReferralFinishTutorial, referralTutorialListener());
        state.tutorialListenedOn = player;
    }
}

// The listeners must come off before the state is replaced, because the state holds the only
// record of where they were added. Dispatchers that have already gone are skipped. Afterwards
// inited is false.
void ReferralManager::reset() {
    ReferralState& state = referralState();
    if (const auto player = state.tutorialListenedOn.lock())
        player->removeEventListener(kReferralFinishTutorial, referralTutorialListener());
    if (const auto player = state.levelListenedOn.lock())
        player->removeEventListener(kReferralLeveledUp, referralLevelListener());
    if (state.minuteListening) {
        if (const auto& timer = TimeManager::minuteTimer())
            timer->removeEventListener(rt::Event::kTimer, referralMinuteListener());
    }
    for (auto& [key, entry] : state.s_ListenerLookup) {
        if (const auto dialog = entry.dialog.lock())
            dialog->removeEventListener(entry.listener);
    }
    state = ReferralState();
}

void ReferralManager::onPlayerFinishTutorial(int32_t tutorialId) {
    // Other tutorials finish through the same event; the listener stays until the right one
    // arrives.
    if (tutorialId != kReferralTutorialId)
        return;
    ReferralState& state = referralState();
    if (const auto player = state.tutorialListenedOn.lock())
        player->removeEventListener(kReferralFinishTutorial, referralTutorialListener());
    state.tutorialListenedOn.reset();
    // Must come before onPlayerReadyForReferrals, which reads this setting at its end to decide
    // whether to open the code dialog.
    SocialServices::get().setReferralWindowOpen();
    onPlayerReadyForReferrals();
}

// Reached from a load with the tutorial done or from finishing it. The level and minute listeners
// are guarded separately, so a second pass does not double them.
void ReferralManager::onPlayerReadyForReferrals() {
    ReferralState& state = referralState();
    SocialServices& services = SocialServices::get();
    // A live levelListenedOn means the listener is already in place; if that dispatcher has been
    // destroyed, the new player gets one.
    if (const auto player = services.playerDispatcher(); player && !state.levelListenedOn.lock()) {
        player->addEventListener(kReferralLeveledUp, referralLevelListener());
        state.levelListenedOn = player;
    }
    // refreshReferrals returns without asking while this flag is set, so it is cleared to make
    // sure the first request goes out.
    state.s_RequestOutstanding = false;
    refreshReferrals();
    if (const auto& timer = TimeManager::minuteTimer(); timer && !state.minuteListening) {
        timer->addEventListener(rt::Event::kTimer, referralMinuteListener());
        state.minuteListening = true;
    }
    if (services.getReferralWindowOpen())
        services.enterReferralCodeDialog();
}

void ReferralManager::onMinuteTimer() {
    refreshReferrals();
}

// ---- the player's code --------------------------------------------------------------------------

void ReferralManager::fetchReferralCode() {
    TransactionManager::queueWithOverride(
        "fetchReferralCode", TransactionManager::Callback(&ReferralManager::onFetchReferralCodeComplete));
}

// A failure leaves the code unset. A success without "referralCode" stores an empty string, which
// is too short to display and also shows as "...".
void ReferralManager::onFetchReferralCodeComplete(const rt::ArrayPtr& reply) {
    const rt::Value body = referralBody(reply);
    if (referralFailed(body)) {
        rt::Log::info(kReferralManagerLog,
                      "Error attempting to fetch referral code. " + referralText(body, "error_code"));
        return;
    }
    referralState().s_ReferralCode = referralText(body, "referralCode");
}

// Shows the locked text before the tutorial, "..." while no full code is known, and otherwise
// three groups of three: "123456789" becomes "123 456 789", which is kFormattedCodeLength
// characters.
std::string ReferralManager::getFormattedReferralCode() {
    if (!SocialServices::get().tutorialComplete(kReferralTutorialId))
        return LocalizationManager::msg("referrals_locked");
    const std::optional<std::string>& code = referralState().s_ReferralCode;
    // The length check also protects the substr calls below, which throw if they start past the
    // end of the string.
    if (!code || code->size() < static_cast<size_t>(kCodeLength))
        return "...";
    const std::string separator(kCodeSeparator);
    return code->substr(0, 3) + separator + code->substr(3, 3) + separator + code->substr(6, 3);
}

// Characters other than digits are dropped first, so "123 456 789" and "123-456-789" both send
// "123456789". A refusal here calls the callback before this method returns; otherwise it is
// called when the reply is handled.
void ReferralManager::addReferral(std::string_view code, ReferralCallback callback) {
    std::string digits;
    for (char c : code) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    // A player is referred once: the server refuses a second code too.
    if (digits.size() != static_cast<size_t>(kCodeLength) || SocialServices::get().getWasReferred()) {
        if (callback)
            callback(-1, std::string());
        return;
    }
    SocialServices::get().startLoading(kAddReferralLoadingKey);
    TransactionManager::queue(
        "addReferral",
        TransactionManager::Callback([callback = std::move(callback)](const rt::ArrayPtr& reply) {
            onAddReferralComplete(callback, reply);
        }),
        digits);
    TransactionManager::flush();
}

void ReferralManager::onAddReferralComplete(const ReferralCallback& callback, const rt::ArrayPtr& reply) {
    SocialServices& services = SocialServices::get();
    // Ends the loading state first, so that it is cleared on each of the exits below.
    services.doneLoading(kAddReferralLoadingKey);
    // With the player data gone there is nowhere to record the result, and the callback is not
    // called either.
    if (!services.playerDataLoaded())
        return;
    const rt::Value body = referralBody(reply);
    // 0 stands for no referring player, so a reply that claims success without an id is treated as
    // refused.
    const int32_t referringId = body.isObject() ? body.get("referringPlayerId").toInt32() : 0;
    if (referralFailed(body) || referringId == 0) {
        rt::Log::info(kReferralManagerLog,
                      "Error attempting to add referral code: " + referralText(body, "error_code"));
        if (callback)
            callback(-1, std::string());
        return;
    }
    // Stored before the rewards are checked, because checkForReferredRewardAtLevel reads this id
    // back for its stats event.
    services.setReferringPlayerId(referringId);
    // The levels already reached earn their referred rewards now; the current one was reached before.
    const int32_t level = services.playerLevel();
    // With tags at levels 5 and 10 and a player at level 7, levels 1 to 6 are checked and the
    // level 5 reward is granted; level 10 is left to onPlayerLeveledUp.
    for (int32_t reached = 1; reached < level; ++reached)
        checkForReferredRewardAtLevel(reached);
    if (callback)
        callback(referringId, referralText(body, "referringPlayerName"));
}

// ---- the player's referrals ---------------------------------------------------------------------

void ReferralManager::refreshReferrals() {
    ReferralState& state = referralState();
    // Skipping is harmless, since the minute timer asks again.
    if (state.s_RequestOutstanding)
        return;
    state.s_RequestOutstanding = true;
    TransactionManager::queueWithOverride(
        "getReferrals", TransactionManager::Callback(&ReferralManager::onGetReferralsComplete));
}

// Handles the reply to a refresh and, through onClaimReferringRewardComplete, the reply to a
// claim.
void ReferralManager::onGetReferralsComplete(const rt::ArrayPtr& reply) {
    ReferralState& state = referralState();
    // Cleared ahead of the early returns; if a failed reply left it set, the minute timer would no
    // longer refresh.
    state.s_RequestOutstanding = false;
    if (!SocialServices::get().playerDataLoaded())
        return;
    const rt::Value body = referralBody(reply);
    if (referralFailed(body)) {
        rt::Log::info(kReferralManagerLog, "Error attempting to refresh referrals.");
        return;
    }
    // Built aside and moved in whole, so a failed reply keeps the previous list. A successful
    // reply without a "referrals" array empties it.
    std::vector<vo::ReferralVO> referrals;
    if (const auto list = body.get("referrals").as<rt::Array>()) {
        for (const rt::Value& item : list->items()) {
            if (!item.isObject())
                continue;
            vo::ReferralVO referral;
            referral.m_ReferringPlayerId = item.get("referringPlayerId").toInt32();
            referral.m_ReferredPlayerId = item.get("referredPlayerId").toInt32();
            referral.m_LastRewardLevel = item.get("lastRewardLevel").toInt32();
            referral.m_ReferredPlayerName = referralText(item, "referredPlayerName");
            referral.m_ReferredPlayerLevel = item.get("referredPlayerLevel").toInt32();
            referrals.push_back(std::move(referral));
        }
    }
    state.s_Referrals = std::move(referrals);
    checkForReferringRewards();
}

// A reward is owed when the referred player has reached the tag's level and the last rewarded
// level is below it. With tags at 5 and 10, a referred player at level 12 last rewarded at 5 skips
// the first tag and yields the second. Tags must not be null.
std::optional<std::pair<size_t, size_t>>
ReferralManager::findReferringReward(const std::vector<vo::ReferralVO>& referrals, const TagList& tags,
                                     const std::vector<std::pair<int32_t, int32_t>>& refused) {
    for (size_t r = 0; r < referrals.size(); ++r) {
        const vo::ReferralVO& referral = referrals[r];
        for (size_t t = 0; t < tags.size(); ++t) {
            const int32_t level = tags[t]->m_ReferredPlayerLevel;
            if (referral.m_ReferredPlayerLevel < level || referral.m_LastRewardLevel >= level)
                continue;
            // A refusal blocks just this player and level; the same player's other levels can
            // still be found.
            const std::pair<int32_t, int32_t> claim{referral.m_ReferredPlayerId, level};
            if (std::find(refused.begin(), refused.end(), claim) != refused.end())
                continue;
            return std::make_pair(r, t);
        }
    }
    return std::nullopt;
}

// Presents at most one reward per call. The next one follows when the claim's reply brings a new
// list through onGetReferralsComplete.
void ReferralManager::checkForReferringRewards() {
    const ReferralState& state = referralState();
    const auto found =
        findReferringReward(state.s_Referrals, state.s_ReferringPlayerRewardTags, state.refusedClaims);
    if (found)
        presentReferringReward(state.s_ReferringPlayerRewardTags[found->second],
                               state.s_Referrals[found->first]);
}

void ReferralManager::presentReferringReward(const TagPtr& tag, const vo::ReferralVO& referral) {
    ReferralState& state = referralState();
    // The minute refresh waits while the reward is shown and claimed.
    state.s_RequestOutstanding = true;
    state.presented = std::make_pair(referral.m_ReferredPlayerId, tag->m_ReferredPlayerLevel);
    const std::string body =
        referral.m_ReferredPlayerName.empty()
            ? LocalizationManager::msg("referral_referring_reward_no_name",
                                       rt::Value(rt::Array::of({tag->m_ReferredPlayerLevel})))
            : LocalizationManager::msg(
                  "referral_referring_reward",
                  rt::Value(rt::Array::of({referral.m_ReferredPlayerName, tag->m_ReferredPlayerLevel})));
    const auto dialog =
        SocialServices::get().infoDialog(LocalizationManager::msg("referral_reward_title"), body);
    if (!dialog) {
        // Nothing to close: claim at once, or the refresh would wait for ever.
        claimReferringReward(tag, referral);
        return;
    }
    // The listener captures the bare address rather than the shared pointer, which would make the
    // dialog own a reference to itself.
    const rt::EventDispatcher* key = dialog.get();
    // referral refers into s_Referrals, which may be replaced before the dialog closes, so the
    // listener keeps its own copy.
    const vo::ReferralVO copy = referral;
    const rt::ListenerId listener =
        dialog->addEventListener(kReferralDialogClose, rt::EventListener([tag, copy, key](rt::Event&) {
                                     ReferralState& current = referralState();
                                     const auto found = current.s_ListenerLookup.find(key);
                                     // The entry is gone once a close has been handled, so a
                                     // second close event does not claim the reward twice.
                                     if (found == current.s_ListenerLookup.end())
                                         return;
                                     // Copied out before the erase, which destroys the map's
                                     // entry.
                                     ReferralDialogListener entry = found->second;
                                     current.s_ListenerLookup.erase(found);
                                     if (const auto closed = entry.dialog.lock())
                                         closed->removeEventListener(entry.listener);
                                     claimReferringReward(tag, copy);
                                 }));
    // Stored last because the listener id is known only after the listener has been added.
    state.s_ListenerLookup[key] = ReferralDialogListener{dialog, listener};
}

// The refresh flag stays set from presentation until the reply arrives. Tag and referral are
// captured by value, since the reply comes after the caller's references may have ended.
void ReferralManager::claimReferringReward(const TagPtr& tag, const vo::ReferralVO& referral) {
    referralState().presented.reset();
    TransactionManager::queue("claimReferringReward",
                              TransactionManager::Callback([tag, referral](const rt::ArrayPtr& reply) {
                                  onClaimReferringRewardComplete(tag, referral, reply);
                              }),
                              referral.m_ReferredPlayerId, tag->m_ReferredPlayerLevel);
    TransactionManager::flush();
}

void ReferralManager::onClaimReferringRewardComplete(const TagPtr& tag, const vo::ReferralVO& referral,
                                                     const rt::ArrayPtr& reply) {
    SocialServices& services = SocialServices::get();
    // Granted only on the server's yes, so a lost or refused claim grants nothing.
    if (services.playerDataLoaded()) {
        if (referralFailed(referralBody(reply))) {
            rt::Log::info(kReferralManagerLog, "claimReferringReward refused for player " +
                                                   std::to_string(referral.m_ReferredPlayerId) +
                                                   " at level " + std::to_string(tag->m_ReferredPlayerLevel));
            // Without this record the same reward would be found again in the next list and its
            // dialog shown over and over.
            referralState().refusedClaims.emplace_back(referral.m_ReferredPlayerId,
                                                       tag->m_ReferredPlayerLevel);
        } else {
            referralStatsEvent("referring_rewarded", "referred_player_id", referral.m_ReferredPlayerId,
                               tag->m_ReferredPlayerLevel);
            services.addReferringReward(*tag, referral.m_ReferredPlayerId);
            // Saves straight after the grant, so the reward is handed to the save along with the
            // claim the server has accepted.
            SaveDataManager::exec();
        }
    }
    // Runs on success and refusal alike, as it clears the refresh flag. On success the claim's
    // reply is also read for "referrals", so it has to carry the updated list; after a refusal the
    // old list stays until the next refresh.
    onGetReferralsComplete(reply);
}

// ---- the referred player's rewards --------------------------------------------------------------

void ReferralManager::onPlayerLeveledUp(int32_t level, bool targetIsPlayer) {
    SocialServices& services = SocialServices::get();
    // The instructions appear at the one level set by the macro and include the code as it can be
    // shown at that moment, possibly "...".
    if (level == rt::num::toInt32(game::Macro::getVal(game::Macro::kReferralTutorialLevel)))
        services.infoDialog(LocalizationManager::msg("referral_reward_title"),
                            LocalizationManager::msg("referral_instructions",
                                                     rt::Value(rt::Array::of({getFormattedReferralCode()}))));
    if (targetIsPlayer && services.getWasReferred())
        checkForReferredRewardAtLevel(level);
}

// Matches the level exactly, so a caller that skips levels must call it for each one. It keeps no
// record of its grants: a second call for the same level hands the reward over again. Several tags
// at one level each get a dialog and a grant.
void ReferralManager::checkForReferredRewardAtLevel(int32_t level) {
    SocialServices& services = SocialServices::get();
    for (const TagPtr& tag : referralState().s_ReferredPlayerRewardTags) {
        if (tag->m_ReferredPlayerLevel != level)
            continue;
        services.infoDialog(
            LocalizationManager::msg("referral_reward_title"),
            LocalizationManager::msg("referral_referred_reward", rt::Value(rt::Array::of({level}))));
        services.addReferredReward(*tag);
        referralStatsEvent("referred_rewarded", "referring_player_id", services.getReferringPlayerId(),
                           level);
    }
}

// ---- state --------------------------------------------------------------------------------------

const std::vector<vo::ReferralVO>& ReferralManager::referrals() {
    return referralState().s_Referrals;
}

const ReferralManager::TagList& ReferralManager::referringRewardTags() {
    return referralState().s_ReferringPlayerRewardTags;
}

const ReferralManager::TagList& ReferralManager::referredRewardTags() {
    return referralState().s_ReferredPlayerRewardTags;
}

// Also true while a reward dialog is open, not just while a request is on its way.
bool ReferralManager::requestOutstanding() {
    return referralState().s_RequestOutstanding;
}

std::optional<std::pair<int32_t, int32_t>> ReferralManager::presentedReward() {
    return referralState().presented;
}

} // namespace managers
