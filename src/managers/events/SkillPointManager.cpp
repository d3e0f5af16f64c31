/*
 * Turns the mission definitions into running goals: init loads them, and onGameLoadComplete then
 * copies each record's state onto its tag and evaluates it, so init has to run first. updateStatus
 * picks the step for the copied status; that step raises the status or leaves a condition
 * listener, whose callback takes the mission further later. forceSetSkillPointStatus raises the
 * record and the tag's copy together and sends the events. getStatus and the predicates read the
 * record, while updateStatus, setSeenSkillPoint and the status sort read the copy, so the two must
 * stay in step.
 */
#include "managers/events/SkillPointManager.h"

#include "engine/creatures/SkillPointTag.h"
#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "generated/io2/SkillPointSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/SkillPointServices.h"
#include "managers/loot/LootManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/StatsManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kSkillPointManagerLog = "SkillPointManager";
constexpr std::string_view kSkillPointEventViewed = "kEventViewedSkillPoint";
constexpr std::string_view kSkillPointEventComplete = "EVENT_SKILLPOINT_COMPLETE";
constexpr std::string_view kSkillPointEventCollected = "EVENT_SKILLPOINT_COLLECTED";
constexpr std::string_view kSkillPointEventChange = "EVENT_SKILL_POINTS_CHANGE";

// A missing list is passed on as null, not as a value holding an empty pointer.
rt::Value skillPointList(const std::shared_ptr<rt::VectorObject>& list) {
    return list ? rt::Value(list) : rt::Value::null();
}

// One function object per callback, shared by the add, has and remove calls, so that they all name
// the same listener.
const EventManager::ConditionFunc& skillPointPrerequisiteFunc() {
    static const EventManager::ConditionFunc s_Func(&SkillPointManager::onPrerequisiteSkillPointProgress);
    return s_Func;
}

const EventManager::ConditionFunc& skillPointProgressFunc() {
    static const EventManager::ConditionFunc s_Func(&SkillPointManager::onSkillPointProgress);
    return s_Func;
}

} // namespace

// Built on first use, so the construction order of other statics doesn't matter. reset assigns a
// fresh State into this same object, which keeps references to it valid.
SkillPointManager::State& SkillPointManager::state() {
    static State s_State;
    return s_State;
}

// ---- life cycle --------------------------------------------------------------------------------

void SkillPointManager::registerClassAliases() {
    RegisterClassAliases::registerRowsOf("SkillPointManager");
}

void SkillPointManager::init() {
    State& s = state();
    s.s_AllSkillTags.clear();
    s.s_AllSkillTagsHash.clear();
    const rt::Value value = GlobalDataManager::getData(kDataKey);
    if (value.isNullish())
        rt::Log::info(kSkillPointManagerLog, "no " + std::string(kDataKey) + " in the data");
    else {
        for (const TagPtr& mission :
             engine::DefsList<engine::SkillPointTag>::of(value, kDataKey, kSkillPointManagerLog)) {
            if (!mission)
                continue;
            s.s_AllSkillTags.push_back(mission);
            // When two definitions share an id, the list keeps both but the hash keeps the later
            // one, which is the one getSkillPoint returns.
            s.s_AllSkillTagsHash[mission->id] = mission;
        }
    }
    // Set even when the data held no missions: it says that loading was done, not that it found
    // something.
    s.s_Inited = true;
}

bool SkillPointManager::inited() {
    return state().s_Inited;
}

void SkillPointManager::onGameLoadComplete() {
    State& s = state();
    s.inLoad = true;
    s.dialogsThisLoad.clear();
    // A copy: a callback may not change the list, but a listener's reentry must not see it half-walked.
    const TagVector missions = s.s_AllSkillTags;
    for (const TagPtr& mission : missions) {
        const auto record = SkillPointServices::get().getSkillPointProgress(mission->id);
        // Refreshed before the evaluation because updateStatus branches on this copy; a value left
        // from an earlier load could pick the wrong step.
        mission->m_ProgressStatus = record ? record->getState() : kStatusNone;
        updateStatus(mission->id);
    }
    if (s.s_onGameLoadCompleteCalled)
        showRewardsDialogForCompleteSkillPoints();
    else {
        // Until this flag is set, the first raise sends the change event and mutes it for the rest
        // of the load, so three missions raised in the first load give one change event. Clearing
        // the mute below lets each later raise send its own.
        s.s_onGameLoadCompleteCalled = true;
        s.s_DispatchedEventOnLoad = false;
    }
    s.inLoad = false;
    s.dialogsThisLoad.clear();
}

void SkillPointManager::reset() {
    State& s = state();
    auto all = rt::Object::create();
    all->set("removeAll", true);
    // Both callbacks are unregistered with the removeAll parameter and id 0 instead of mission by
    // mission, so this works whatever the mission list holds.
    EventManager::removeConditionListener(skillPointPrerequisiteFunc(), 0, rt::Value(all));
    EventManager::removeConditionListener(skillPointProgressFunc(), 0, rt::Value(all));
    s = State();
}

// ---- lookups -----------------------------------------------------------------------------------

SkillPointManager::TagPtr SkillPointManager::getSkillPoint(int32_t id) {
    const auto& hash = state().s_AllSkillTagsHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

const SkillPointManager::TagVector& SkillPointManager::allSkillTags() {
    return state().s_AllSkillTags;
}

int32_t SkillPointManager::getStatus(int32_t id) {
    const auto record = SkillPointServices::get().getSkillPointProgress(id);
    return record ? record->getState() : kStatusNone;
}

bool SkillPointManager::skillPointExists(int32_t id) {
    if (getSkillPoint(id))
        return true;
    SkillPointServices::get().deleteSkillPointProgress(id);
    return false;
}

bool SkillPointManager::isInProgress(int32_t id) {
    const int32_t status = getStatus(id);
    return status == kStatusInProgressButNotSeen || status == kStatusInProgressAndSeen;
}

bool SkillPointManager::isFirstSeenOrComplete(int32_t id) {
    const int32_t status = getStatus(id);
    return status == kStatusInProgressButNotSeen || status == kStatusComplete;
}

// Only statuses 3 and 2 give a true or false. A locked, complete or collected mission gives
// kSeenStatusElse, so "not true" must not be read as "new".
int32_t SkillPointManager::hasBeenSeen(int32_t id) {
    const int32_t status = getStatus(id);
    if (status == kStatusInProgressAndSeen)
        return kSeenStatusTrue;
    if (status == kStatusInProgressButNotSeen)
        return kSeenStatusFalse;
    return kSeenStatusElse;
}

// ---- counts ------------------------------------------------------------------------------------

namespace {

// The tests take the id and not the tag, so the counts follow the player's records and not the
// status copied onto the tags.
template <typename Test> int32_t skillPointCount(const SkillPointManager::TagVector& missions, Test test) {
    int32_t count = 0;
    for (const auto& mission : missions) {
        if (test(mission->id))
            ++count;
    }
    return count;
}

} // namespace

int32_t SkillPointManager::getTotalSkillPointCount() {
    return static_cast<int32_t>(state().s_AllSkillTags.size());
}

// For five missions at statuses 1, 2, 3, 4 and 5 this gives 4, getCompleteSkillPointCount gives 2
// (those at 4 and 5) and getNewAndCompleteSkillPointCount gives 2 (those at 2 and 4).
int32_t SkillPointManager::getActiveSkillPointCount() {
    return skillPointCount(state().s_AllSkillTags,
                           [](int32_t id) { return isInProgress(id) || isCompleteOrCollected(id); });
}

int32_t SkillPointManager::getCompleteSkillPointCount() {
    return skillPointCount(state().s_AllSkillTags, [](int32_t id) { return isCompleteOrCollected(id); });
}

int32_t SkillPointManager::getNewAndCompleteSkillPointCount() {
    return skillPointCount(state().s_AllSkillTags, [](int32_t id) { return isFirstSeenOrComplete(id); });
}

// ---- lists and orderings -----------------------------------------------------------------------

std::optional<SkillPointManager::TagVector> SkillPointManager::getUnlockedSkillPoints() {
    std::optional<TagVector> unlocked;
    for (const TagPtr& mission : state().s_AllSkillTags) {
        if (isLockedOrCollected(mission->id))
            continue;
        // Created with the first match, so a returned list holds at least one mission.
        if (!unlocked)
            unlocked.emplace();
        unlocked->push_back(mission);
    }
    // Stable, so missions of equal status keep the order of the data: statuses 4, 2, 3, 2 come out
    // as 2, 2, 3, 4.
    if (unlocked)
        std::stable_sort(unlocked->begin(), unlocked->end(),
                         [](const TagPtr& a, const TagPtr& b) { return sortNewTagsFirst(*a, *b) < 0; });
    return unlocked;
}

// Compares the status copied onto the tags, lowest first. The result is -1, 0 or 1, which is why
// the sort above tests it against 0 to get the bool it needs.
int32_t SkillPointManager::sortNewTagsFirst(const engine::SkillPointTag& a, const engine::SkillPointTag& b) {
    if (a.m_ProgressStatus > b.m_ProgressStatus)
        return 1;
    return a.m_ProgressStatus < b.m_ProgressStatus ? -1 : 0;
}

int32_t SkillPointManager::sortCompleteTagsFirst(const engine::SkillPointTag& a,
                                                 const engine::SkillPointTag& b) {
    return -sortNewTagsFirst(a, b);
}

int32_t SkillPointManager::sortSkillPointsByName(const engine::SkillPointTag& a,
                                                 const engine::SkillPointTag& b) {
    if (a.name < b.name)
        return -1;
    return b.name < a.name ? 1 : 0;
}

// ---- status changes ----------------------------------------------------------------------------

void SkillPointManager::updateStatus(int32_t id) {
    const TagPtr mission = getSkillPoint(id);
    if (!mission)
        return;
    // A collected mission matches no case, so nothing more happens to it here.
    switch (mission->m_ProgressStatus) {
    case kStatusNone:
        updateNoneStatus(*mission);
        break;
    case kStatusLocked:
        updateLockedStatus(*mission);
        break;
    case kStatusInProgressButNotSeen:
    case kStatusInProgressAndSeen:
        updateInProgressStatus(*mission);
        break;
    // A complete mission is not evaluated again; its dialog is asked for once more as long as it
    // waits to be collected.
    case kStatusComplete:
        openCompleteDialog(mission);
        break;
    default:
        break;
    }
}

void SkillPointManager::updateAllSkillPoints() {
    // A copy, because a raise sends events and opens dialogs, whose handlers may come back into
    // this class.
    const TagVector missions = state().s_AllSkillTags;
    for (const TagPtr& mission : missions) {
        if (skillPointExists(mission->id))
            updateStatus(mission->id);
    }
}

void SkillPointManager::updateNoneStatus(engine::SkillPointTag& mission) {
    // A mission with prerequisites takes the locked step, which may unlock it at once. One without
    // them skips status 1 and goes from 0 to 2.
    if (mission.m_Prerequisites) {
        updateLockedStatus(mission);
        return;
    }
    // Creates the record if the player has none. The evaluation below can then raise it on to 4
    // within the same call, when the conditions already hold.
    forceSetSkillPointStatus(mission.id, kStatusInProgressButNotSeen, true);
    addProgressListener(mission);
    updateInProgressStatus(mission);
}

void SkillPointManager::updateLockedStatus(engine::SkillPointTag& mission) {
    if (EventManager::checkConditionsComplete(skillPointList(mission.m_Prerequisites))) {
        forceSetSkillPointStatus(mission.id, kStatusInProgressButNotSeen, true);
        addProgressListener(mission);
        updateInProgressStatus(mission);
        return;
    }
    // With createIfMissing false, a mission without a record gets none and its tag stays at 0; the
    // next evaluation then comes through updateNoneStatus and arrives here again. A record at 0 is
    // raised to 1.
    forceSetSkillPointStatus(mission.id, kStatusLocked, false);
    addPrerequisiteListener(mission);
}

void SkillPointManager::updateInProgressStatus(engine::SkillPointTag& mission) {
    // A mission without a list of conditions never completes (the data may lack one).
    const double fraction =
        mission.m_CompleteConditions
            ? EventManager::getConditionsPercentage(rt::Value(mission.m_CompleteConditions))
            : 0;
    // Reported before the completion test, so a finished mission sends its full value too: a
    // fraction of 0.25 goes out as 250 and 1 as 1000.
    const std::string_view achievement = ios::GameCenterManager::achievementForMission(mission.id);
    if (ios::GameCenterManager::s_CanViewGameCenter && !achievement.empty())
        ios::GameCenterManager::reportSkillPointProgress(achievement, fraction * 1000);
    // Catches conditions that were already met when the mission unlocked or the game loaded,
    // without waiting for a callback from the hub.
    if (fraction >= 1)
        forceSetSkillPointStatus(mission.id, kStatusComplete, true);
    else
        addProgressListener(mission);
}

void SkillPointManager::addProgressListener(const engine::SkillPointTag& mission) {
    // Nothing is registered while the prerequisite listener exists, so a mission isn't watched for
    // completion before it unlocks.
    if (EventManager::hasConditionListener(skillPointPrerequisiteFunc(), mission.id))
        return;
    // One listener per mission: an evaluation on every load must not stack them.
    if (EventManager::hasConditionListener(skillPointProgressFunc(), mission.id))
        return;
    EventManager::addConditionListener(skillPointProgressFunc(), mission.id,
                                       skillPointList(mission.m_CompleteConditions));
}

// A locked mission comes here at each evaluation; the test keeps it at one listener.
void SkillPointManager::addPrerequisiteListener(const engine::SkillPointTag& mission) {
    if (EventManager::hasConditionListener(skillPointPrerequisiteFunc(), mission.id))
        return;
    EventManager::addConditionListener(skillPointPrerequisiteFunc(), mission.id,
                                       skillPointList(mission.m_Prerequisites));
}

void SkillPointManager::forceSetSkillPointStatus(int32_t id, int32_t status, bool createIfMissing) {
    SkillPointServices& services = SkillPointServices::get();
    auto record = services.getSkillPointProgress(id);
    if (!record && createIfMissing) {
        services.addSkillPointProgress(id);
        // Looked up again because adding returns nothing. It is still null when the services keep
        // no records, and the call then ends without a change or an event.
        record = services.getSkillPointProgress(id);
    }
    const TagPtr mission = getSkillPoint(id);
    if (!mission || !record)
        return;
    // An equal or lower status is refused before anything is sent, so a repeated raise gives no
    // second dialog, event or statistic: a record at 3 ignores 2 and 3 but takes 4.
    if (record->getState() >= status)
        return;
    // Record and copy are both written before any event goes out, so a listener that asks for the
    // status gets the new one.
    record->setState(status);
    mission->m_ProgressStatus = status;
    if (status == kStatusInProgressAndSeen)
        dispatch(kSkillPointEventViewed, id);
    if (status == kStatusComplete) {
        openCompleteDialog(mission);
        dispatch(kSkillPointEventComplete, id);
        auto params = rt::Object::create();
        params->set("achievement_ID", id);
        StatsManager::event(kStatAchievementUnlocked, params);
        if (mission->m_TriggerRateApp)
            services.rateThisAppDialog();
    }
    State& s = state();
    if (!s.s_DispatchedEventOnLoad)
        dispatch(kSkillPointEventChange, id);
    if (!s.s_onGameLoadCompleteCalled)
        s.s_DispatchedEventOnLoad = true;
}

void SkillPointManager::setSeenSkillPoint(int32_t id) {
    const TagPtr mission = getSkillPoint(id);
    // The test for status 2 matters: forceSetSkillPointStatus would also accept a jump from 1 to 3
    // and so mark a locked mission as seen.
    if (mission && mission->m_ProgressStatus == kStatusInProgressButNotSeen)
        forceSetSkillPointStatus(id, kStatusInProgressAndSeen, false);
}

void SkillPointManager::collect(int32_t id) {
    // A second call ends here, before the rewards, so they are given once. Completeness is not
    // tested, so the caller has to make sure of it.
    if (getStatus(id) == kStatusCollected)
        return;
    const auto record = SkillPointServices::get().getSkillPointProgress(id);
    if (!record) {
        rt::Log::error(kSkillPointManagerLog,
                       "somehow got to SkillPointManager::collect with no skillpoint save data for: " +
                           std::to_string(id));
        return;
    }
    forceSetSkillPointStatus(id, kStatusCollected, false);
    // forceSetSkillPointStatus changes nothing for an id without a definition; this write marks
    // the record as collected even then. It also comes before the rewards, so a call made while
    // they are given stops at the top.
    record->setState(kStatusCollected);
    const TagPtr mission = getSkillPoint(id);
    if (mission && mission->m_Rewards) {
        LootManager::RewardVector rewards;
        for (const rt::Value& item : mission->m_Rewards->items()) {
            // An entry that is not a reward converts to null and is left out.
            if (auto reward = item.as<engine::RewardTag>())
                rewards.push_back(std::move(reward));
        }
        LootManager::giveRewards(rewards, kRewardSource);
    }
    // A mission completed by updateInProgressStatus can still have its progress listener; one
    // completed by onSkillPointProgress has already lost it.
    EventManager::removeConditionListener(skillPointProgressFunc(), id);
    dispatch(kSkillPointEventCollected, id);
}

void SkillPointManager::showRewardsDialogForCompleteSkillPoints() {
    const TagVector missions = state().s_AllSkillTags;
    for (const TagPtr& mission : missions) {
        if (getStatus(mission->id) == kStatusComplete)
            updateStatus(mission->id);
    }
}

void SkillPointManager::silentlyCollectAllCompleteSkillPoints() {
    // Closed before collecting, so that no dialog stays open for a mission that is already
    // collected.
    SkillPointServices::get().closeAllCompleteMissionDialogs();
    const TagVector missions = state().s_AllSkillTags;
    for (const TagPtr& mission : missions) {
        if (getStatus(mission->id) == kStatusComplete)
            collect(mission->id);
    }
}

// ---- condition callbacks -----------------------------------------------------------------------

void SkillPointManager::onPrerequisiteSkillPointProgress(const gpu2d::events::Event*, int32_t id,
                                                         int32_t progress, const rt::Value&) {
    const TagPtr mission = getSkillPoint(id);
    if (progress != EventManager::CONDITION_PROGRESS_COMPLETE || !mission)
        return;
    // Has to come first: addProgressListener refuses to register while this listener exists, and
    // the completion conditions would then go unwatched.
    EventManager::removeConditionListener(skillPointPrerequisiteFunc(), id);
    forceSetSkillPointStatus(id, kStatusInProgressButNotSeen, true);
    updateInProgressStatus(*mission);
    if (mission->m_ProgressStatus != kStatusComplete)
        addProgressListener(*mission);
}

void SkillPointManager::onSkillPointProgress(const gpu2d::events::Event*, int32_t id, int32_t progress,
                                             const rt::Value&) {
    if (progress != EventManager::CONDITION_PROGRESS_COMPLETE || !getSkillPoint(id))
        return;
    // Dropped before the raise, so the hub no longer calls back for this mission while the dialog
    // and events of the completion run.
    EventManager::removeConditionListener(skillPointProgressFunc(), id);
    forceSetSkillPointStatus(id, kStatusComplete, true);
}

// ---- helpers -----------------------------------------------------------------------------------

void SkillPointManager::dispatch(std::string_view type, int32_t id) {
    // Without a current player or its dispatcher the event is dropped, not queued; the status
    // change behind it stands.
    EventPlayer* player = EventPlayer::current();
    const auto dispatcher = player ? player->eventDispatcher() : nullptr;
    if (!dispatcher)
        return;
    game::CustomEvent event{std::string(type), rt::Value(id)};
    dispatcher->dispatchEvent(event);
}

void SkillPointManager::openCompleteDialog(const TagPtr& mission) {
    State& s = state();
    // A later load re-evaluates a complete mission and then runs the reward
    // pass over it: one dialog per mission and load.
    if (s.inLoad) {
        if (std::find(s.dialogsThisLoad.begin(), s.dialogsThisLoad.end(), mission->id) !=
            s.dialogsThisLoad.end())
            return;
        s.dialogsThisLoad.push_back(mission->id);
    }
    // Outside a load nothing is remembered, so each call that gets here asks for a dialog.
    SkillPointServices::get().completeMissionDialog(mission);
}

} // namespace managers
