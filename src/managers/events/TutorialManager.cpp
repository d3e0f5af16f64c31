/*
 * Walks the player through one ordered set of tutorials, one at a time. loadLocal builds the tag
 * lists and must come before onGameLoadComplete, which reconciles the saved position with the set
 * and begins. setUpActiveTutorial then waits for the start conditions of the tutorial at the saved
 * index; starting it arms end conditions and a timer check that may withdraw it. Completion moves
 * the index on and sets up the next, while withdrawal sets up the same one again. The position is
 * kept in TutorialServices and the running flags in State; the feature gates further down read
 * tutorial progress, campaign wins or player figures.
 */
#include "managers/events/TutorialManager.h"

#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/Macro.h"
#include "engine/events/CustomEvent.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/TutorialServices.h"
#include "managers/events/vo/TutorialSetTag.h"
#include "managers/events/vo/TutorialTag.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <cmath>
#include <string>

namespace managers {

namespace {

constexpr std::string_view kTutorialManagerLog = "TutorialManager";
// The viewed mask has 32 bits.
constexpr int32_t kTutorialManagerMaskBits = 32;

// One static object, so that each add and remove of the start listener passes the very same
// function; tutorialEndFunc does likewise for the end conditions.
const EventManager::ConditionFunc& tutorialStartFunc() {
    static const EventManager::ConditionFunc s_Func(&TutorialManager::onTutorialStartProgress);
    return s_Func;
}

const EventManager::ConditionFunc& tutorialEndFunc() {
    static const EventManager::ConditionFunc s_Func(&TutorialManager::onTutorialEndProgress);
    return s_Func;
}

// A tag without a condition list becomes an explicit null value rather than a value wrapping an
// empty pointer.
rt::Value tutorialConditionList(const std::shared_ptr<rt::VectorObject>& list) {
    return list ? rt::Value(list) : rt::Value::null();
}

// Passed together with id -1 to drop a listener for whichever tutorials it was added, where no
// single id is known.
rt::Value tutorialRemoveAllOptions() {
    auto options = rt::Object::create();
    options->set("removeAll", true);
    return rt::Value(options);
}

// Null both for a missing set and for a set without a list, so callers need one test. The pointer
// owns nothing: it stays valid because State keeps the set, so don't hold it across loadLocal or
// reset.
const std::vector<int32_t>* tutorialSetItems(const TutorialManager::SetPtr& set) {
    return set && set->m_Tutorials ? &set->m_Tutorials->items() : nullptr;
}

// Builds the list of one data key into the vector and the dictionary by id.
template <typename Tag, typename Key>
void tutorialLoadList(std::string_view key, std::vector<std::shared_ptr<Tag>>& list,
                      std::unordered_map<int32_t, std::shared_ptr<Tag>>& hash, Key idOf) {
    // Cleared before the data is looked at, so a missing key leaves both containers empty instead
    // of keeping the tags of an earlier load.
    list.clear();
    hash.clear();
    const rt::Value value = GlobalDataManager::getData(key);
    if (value.isNullish())
        return;
    for (const std::shared_ptr<Tag>& tag : engine::DefsList<Tag>::of(value, key, kTutorialManagerLog)) {
        if (!tag)
            continue;
        list.push_back(tag);
        // With a duplicate id the later tag wins the lookup, while the vector keeps both in their
        // order.
        hash[idOf(*tag)] = tag;
    }
}

// Set-ups started while one runs wait for it (a chain of tutorials that
// complete at once is walked in a loop, not by recursion).
struct TutorialSetUpGuard {
    // Above zero while the loop of setUpActiveTutorial runs; it never passes 1, since a nested
    // call returns before raising it.
    int32_t depth = 0;
    // Set by a nested call, or by a skipped entry, to ask the running loop for one more pass.
    bool pending = false;
};

TutorialSetUpGuard& tutorialSetUpGuard() {
    static TutorialSetUpGuard s_Guard;
    return s_Guard;
}

} // namespace

TutorialManager::State& TutorialManager::state() {
    static State s_State;
    return s_State;
}

// ---- life cycle --------------------------------------------------------------------------------

void TutorialManager::registerClassAliases() {
    RegisterClassAliases::registerRowsOf("TutorialManager");
}

// The flag is raised only after the lists are built. Calling this again reloads the tags but
// leaves the running flags alone.
void TutorialManager::init() {
    loadLocal();
    state().s_Inited = true;
}

bool TutorialManager::inited() {
    return state().s_Inited;
}

void TutorialManager::loadLocal() {
    State& s = state();
    tutorialLoadList<vo::TutorialTag>(kDataKeyTags, s.s_TutorialTags, s.s_TutorialHash,
                                      [](const vo::TutorialTag& tag) { return tag.id; });
    tutorialLoadList<vo::TutorialSetTag>(kDataKeySetTags, s.s_TutorialSetTags, s.s_TutorialSetHash,
                                         [](const vo::TutorialSetTag& tag) { return tag.m_Id; });
    tutorialLoadList<vo::TutorialDialogTag>(kDataKeyDialogTags, s.s_TutorialDialogTags,
                                            s.s_TutorialDialogHash,
                                            [](const vo::TutorialDialogTag& tag) { return tag.m_Id; });
    loadFinalize();
}

void TutorialManager::loadFinalize() {
    State& s = state();
    // The first set listed becomes the active one. Without sets the former id stays, and lookups
    // by it give null.
    if (!s.s_TutorialSetTags.empty())
        s.s_ActiveTutorialSet = s.s_TutorialSetTags.front()->m_Id;
}

// Listeners go first: removeRunningListeners needs s_TimerListening to know whether the timer is
// hooked, and replacing State would lose that.
void TutorialManager::reset() {
    State& s = state();
    EventManager::removeConditionListener(tutorialStartFunc(), -1, tutorialRemoveAllOptions());
    EventManager::removeConditionListener(tutorialEndFunc(), -1, tutorialRemoveAllOptions());
    // Id 0 detaches only the timer; the end listeners were already removed for all ids just above.
    removeRunningListeners(0);
    cleanupTutorial();
    s = State();
    tutorialSetUpGuard() = TutorialSetUpGuard();
}

// ---- lookups and position ----------------------------------------------------------------------

TutorialManager::TagPtr TutorialManager::getTutorial(int32_t id) {
    const auto& hash = state().s_TutorialHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

TutorialManager::SetPtr TutorialManager::getTutorialSet(int32_t id) {
    const auto& hash = state().s_TutorialSetHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

TutorialManager::DialogPtr TutorialManager::getTutorialDialog(int32_t id) {
    const auto& hash = state().s_TutorialDialogHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

// Index, id and last id are read from and written to TutorialServices, so assigning a fresh State
// in reset does not touch them by itself.
int32_t TutorialManager::getTutorialIndex() {
    return TutorialServices::get().getTutorialIndex();
}

int32_t TutorialManager::getTutorialId() {
    return TutorialServices::get().getTutorialId();
}

int32_t TutorialManager::getTutorialLastId() {
    return TutorialServices::get().getTutorialLastId();
}

// Keeps the saved id in step with the index. With a set of 11, 12, 13, index 1 stores id 12, while
// index 3 is past the end, so it marks the set finished and stores kTutorialSaveIdEnd. Without a
// set only the index is written. Nothing here lowers s_Finished again.
void TutorialManager::setTutorialIndex(int32_t index) {
    TutorialServices& services = TutorialServices::get();
    services.setTutorialIndex(index);
    const std::vector<int32_t>* items = tutorialSetItems(getTutorialSet(state().s_ActiveTutorialSet));
    if (!items)
        return;
    if (index >= 0 && static_cast<size_t>(index) < items->size()) {
        services.setTutorialId((*items)[static_cast<size_t>(index)]);
    } else {
        state().s_Finished = true;
        services.setTutorialId(kTutorialSaveIdEnd);
    }
}

void TutorialManager::setTutorialLastId(int32_t id) {
    TutorialServices::get().setTutorialLastId(id);
}

// Gives the first match if an id is listed twice, and -1 when the id is absent or there is no
// active set.
int32_t TutorialManager::positionInSet(int32_t tutorialId) {
    const std::vector<int32_t>* items = tutorialSetItems(getTutorialSet(state().s_ActiveTutorialSet));
    if (!items)
        return -1;
    for (size_t i = 0; i < items->size(); ++i) {
        if ((*items)[i] == tutorialId)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// An id outside the active set counts as started, so whatever depends on it isn't blocked. At
// index 2, positions 0 and 1 have started, position 2 only while a tutorial runs, and position 3
// has not: waiting for start conditions is not yet a start.
bool TutorialManager::tutorialStarted(int32_t tutorialId) {
    const int32_t p = positionInSet(tutorialId);
    if (p < 0)
        return true;
    const int32_t i = getTutorialIndex();
    if (p < i)
        return true;
    return p == i ? state().s_InTutorial : false;
}

// Same rule for ids outside the set: they count as complete. The tutorial at the current index is
// never complete, even while it runs.
bool TutorialManager::tutorialComplete(int32_t tutorialId) {
    const int32_t p = positionInSet(tutorialId);
    return p < 0 || p < getTutorialIndex();
}

bool TutorialManager::finishedTutorial() {
    return state().s_Finished;
}

int32_t TutorialManager::activeTutorialSet() {
    return state().s_ActiveTutorialSet;
}

bool TutorialManager::inTutorial() {
    return state().s_InTutorial;
}

int32_t TutorialManager::currentTutorial() {
    return state().s_CurrentTutorial;
}

// ---- running -----------------------------------------------------------------------------------

void TutorialManager::onGameLoadComplete() {
    State& s = state();
    const std::vector<int32_t>* items = tutorialSetItems(getTutorialSet(s.s_ActiveTutorialSet));
    if (items) {
        // The id that ends the set in this load; stored below so that the next load can tell
        // whether tutorials were added after it.
        const int32_t last = items->empty() ? kTutorialSaveIdDefault : items->back();
        const int32_t savedId = getTutorialId();
        const int32_t savedIndex = getTutorialIndex();
        // No id was saved yet, so the index alone gives the position; setting it again also stores
        // the matching id.
        if (savedId == kTutorialSaveIdDefault) {
            setTutorialIndex(savedIndex);
        } else if (savedId == kTutorialSaveIdEnd) {
            if (getTutorialLastId() == last) {
                s.s_Finished = true;
            } else {
                // Tutorials appended since the last load run now.
                const int32_t k = positionInSet(getTutorialLastId());
                if (k >= 0)
                    setTutorialIndex(k + 1);
            }
        } else {
            // The saved id outranks the saved index, because entries may have moved. Id 12 saved
            // at index 1 in a set that now reads 10, 11, 12 moves the index to 2. An id no longer
            // listed falls back to the index, which then stores the id found there.
            const int32_t k = positionInSet(savedId);
            if (k < 0)
                setTutorialIndex(savedIndex);
            else if (k != savedIndex)
                setTutorialIndex(k);
        }
        // Must follow the branches above, which still read the last id of the previous load.
        setTutorialLastId(last);
    }
    // A tutorial still running from before the load is withdrawn, which sets up the one at the
    // index anew; otherwise set-up starts directly.
    if (s.s_InTutorial)
        forceUnstart();
    else
        initTutorials();
}

void TutorialManager::initTutorials() {
    // Zero or a negative set id means there is nothing to run.
    if (state().s_ActiveTutorialSet > 0)
        setUpActiveTutorial();
}

void TutorialManager::setUpActiveTutorial() {
    TutorialSetUpGuard& guard = tutorialSetUpGuard();
    // Reached when a tutorial completes inside startTutorial below: the call only leaves a
    // request, and the outer loop picks up the new index.
    if (guard.depth > 0) {
        guard.pending = true;
        return;
    }
    ++guard.depth;
    do {
        // Cleared before the pass, so that a request made during it survives to the loop
        // condition.
        guard.pending = false;
        // Set and index are fetched anew on each pass, since the previous pass may have advanced
        // the index. Running off the end of the set is the normal way out.
        const std::vector<int32_t>* items = tutorialSetItems(getTutorialSet(state().s_ActiveTutorialSet));
        const int32_t index = getTutorialIndex();
        if (!items || index < 0 || static_cast<size_t>(index) >= items->size())
            break;
        const int32_t id = (*items)[static_cast<size_t>(index)];
        const TagPtr tag = getTutorial(id);
        if (!tag) {
            // An entry without its tutorial counts as done.
            rt::Log::error(kTutorialManagerLog, "TutorialManager: the set lists tutorial " +
                                                    std::to_string(id) + ", which does not exist; skipped");
            setTutorialIndex(index + 1);
            // The continue jumps to the loop condition, not to the top, so without this flag the
            // walk would stop at the skipped entry.
            guard.pending = true;
            continue;
        }
        const rt::Value conditions = tutorialConditionList(tag->m_StartConditions);
        // Reset comes before the check, and the listener is added only if the conditions don't
        // already hold; otherwise the tutorial starts at once.
        EventManager::resetConditions(conditions);
        if (EventManager::checkConditionsComplete(conditions))
            startTutorial(id);
        else
            EventManager::addConditionListener(tutorialStartFunc(), id, conditions);
    } while (guard.pending);
    --guard.depth;
}

void TutorialManager::onTutorialStartProgress(const gpu2d::events::Event*, int32_t id, int32_t progress,
                                              const rt::Value&) {
    // Partial progress is ignored, as is an id whose tag is no longer loaded.
    if (!getTutorial(id) || progress != EventManager::CONDITION_PROGRESS_COMPLETE)
        return;
    // Removed before starting, because startTutorial may complete this tutorial at once and set up
    // the next, adding a listener of its own.
    EventManager::removeConditionListener(tutorialStartFunc(), id);
    startTutorial(id);
}

void TutorialManager::startTutorial(int32_t tutorialId) {
    State& s = state();
    const TagPtr tag = getTutorial(tutorialId);
    // Only one tutorial runs at a time; a second start is dropped, not queued.
    if (s.s_InTutorial || !tag)
        return;
    // Both fields are set before the event goes out, so its receivers already see this tutorial as
    // running.
    s.s_InTutorial = true;
    s.s_CurrentTutorial = tutorialId;
    dispatch(kEventStartTutorial, rt::Value(tutorialId));
    const rt::Value conditions = tutorialConditionList(tag->m_EndConditions);
    EventManager::resetConditions(conditions);
    // End conditions that already hold complete the tutorial here, before any timer or end
    // listener exists, so there is nothing to detach.
    if (EventManager::checkConditionsComplete(conditions)) {
        completeTutorial();
        return;
    }
    // Without a second timer the tutorial still runs, but its unstart conditions are not polled.
    // The flag records the hook for removeRunningListeners.
    if (const auto& timer = TimeManager::secondTimer()) {
        timer->addEventListener(rt::Event::kTimer, &TutorialManager::checkUnstart);
        s.s_TimerListening = true;
    }
    EventManager::addConditionListener(tutorialEndFunc(), tutorialId, conditions);
    checkArrowDisplay();
    addStageListener();
}

void TutorialManager::onTutorialEndProgress(const gpu2d::events::Event*, int32_t id, int32_t progress,
                                            const rt::Value&) {
    if (!getTutorial(id) || progress != EventManager::CONDITION_PROGRESS_COMPLETE)
        return;
    // completeTutorial doesn't detach listeners and clears the current id, so this has to come
    // first, while the id is known.
    removeRunningListeners(id);
    completeTutorial();
}

// Undoes what startTutorial attached. The flag makes repeated calls harmless for the timer; id 0
// leaves the end listeners alone.
void TutorialManager::removeRunningListeners(int32_t id) {
    State& s = state();
    if (s.s_TimerListening) {
        if (const auto& timer = TimeManager::secondTimer())
            timer->removeEventListener(rt::Event::kTimer, &TutorialManager::checkUnstart);
        s.s_TimerListening = false;
    }
    if (id != 0)
        EventManager::removeConditionListener(tutorialEndFunc(), id);
}

void TutorialManager::completeTutorial() {
    State& s = state();
    if (!s.s_InTutorial)
        return;
    if (!tutorialSetItems(getTutorialSet(s.s_ActiveTutorialSet)))
        return;
    // Copied because the field is cleared before the finish event, which still has to carry the
    // id.
    const int32_t running = s.s_CurrentTutorial;
    // Counted from the running tutorial's place in the set, not from the stored index: the one at
    // position 1 leads to index 2.
    setTutorialIndex(positionInSet(running) + 1);
    // State is cleared and the index advanced before the event, so receivers see the tutorial as
    // over and complete.
    s.s_InTutorial = false;
    s.s_CurrentTutorial = 0;
    cleanupTutorial();
    auto data = rt::Object::create();
    data->set("id", running);
    dispatch(kEventFinishTutorial, rt::Value(data));
    if (running == kTutorialLAST) {
        // Shown first and recorded second: showTutorialDialog skips a dialog already recorded as
        // viewed.
        showTutorialDialog(kDialogEndTwo);
        setTutorialDialogViewed(kDialogEndTwo);
        TutorialServices::get().returnTutorialStargems();
    }
    // Sets up the next tutorial, or does nothing when the index is now past the end. Inside a
    // running set-up loop this only requests another pass.
    setUpActiveTutorial();
    TutorialServices::get().updateMainHud();
}

// Runs on each tick of the second timer while a tutorial is active. The conditions are reset on
// every tick, so they are judged afresh each time; a tutorial without any is never withdrawn this
// way.
void TutorialManager::checkUnstart(rt::Event&) {
    State& s = state();
    const TagPtr tag = s.s_InTutorial ? getTutorial(s.s_CurrentTutorial) : nullptr;
    if (!tag || !tag->m_UnstartConditions)
        return;
    const rt::Value conditions(tag->m_UnstartConditions);
    EventManager::resetConditions(conditions);
    if (!EventManager::checkConditionsComplete(conditions))
        return;
    removeRunningListeners(s.s_CurrentTutorial);
    unstartTutorial();
}

// Withdraws the running tutorial without asking its unstart conditions.
void TutorialManager::forceUnstart() {
    State& s = state();
    if (!s.s_InTutorial || !getTutorial(s.s_CurrentTutorial))
        return;
    removeRunningListeners(s.s_CurrentTutorial);
    unstartTutorial();
}

// The index stays as it was, so the set-up at the end arms the same tutorial again. Callers remove
// the running listeners first, since the current id is cleared here.
void TutorialManager::unstartTutorial() {
    State& s = state();
    if (!s.s_InTutorial)
        return;
    s.s_InTutorial = false;
    s.s_CurrentTutorial = 0;
    cleanupTutorial();
    dispatch(kEventUnstartTutorial, rt::Value(-1));
    setUpActiveTutorial();
    TutorialServices::get().updateMainHud();
}

void TutorialManager::debugCompleteTutorial() {
    State& s = state();
    if (tutorialComplete(kTutorialLAST))
        return;
    EventManager::removeConditionListener(tutorialStartFunc(), -1, tutorialRemoveAllOptions());
    // Zero when nothing runs; the first finish event below then carries 0 as its id.
    const int32_t running = s.s_InTutorial ? s.s_CurrentTutorial : 0;
    // The running tutorial's listeners go too: nothing of it may fire later.
    removeRunningListeners(running);
    // Past the end of the set, whatever its length.
    const std::vector<int32_t>* items = tutorialSetItems(getTutorialSet(s.s_ActiveTutorialSet));
    setTutorialIndex(items ? static_cast<int32_t>(items->size()) : 200);
    s.s_InTutorial = false;
    s.s_CurrentTutorial = 0;
    cleanupTutorial();
    auto first = rt::Object::create();
    first->set("id", running);
    dispatch(kEventFinishTutorial, rt::Value(first));
    // The last tutorial gets its own finish event unless it was the one running, so receivers
    // waiting for its id are told exactly once.
    if (running != kTutorialLAST) {
        auto last = rt::Object::create();
        last->set("id", kTutorialLAST);
        dispatch(kEventFinishTutorial, rt::Value(last));
    }
    TutorialServices::get().updateMainHud();
}

void TutorialManager::onStartReload() {
    // Only the waiting start listeners are dropped. A running tutorial keeps its state until
    // onGameLoadComplete withdraws it.
    EventManager::removeConditionListener(tutorialStartFunc(), -1, tutorialRemoveAllOptions());
}

// ---- tutorial dialogs --------------------------------------------------------------------------

void TutorialManager::showTutorialDialog(int32_t dialogId) {
    const DialogPtr dialog = getTutorialDialog(dialogId);
    if (!dialog || isTutorialDialogViewed(dialogId))
        return;
    TutorialServices::get().tutorialDialog(dialog);
}

bool TutorialManager::isTutorialDialogViewed(int32_t dialogId) {
    const DialogPtr dialog = getTutorialDialog(dialogId);
    // A save index outside 0 to 31 has no bit in the mask, so such a dialog always counts as not
    // viewed; the range test also keeps the shift valid.
    if (!dialog || dialog->m_SaveIndex < 0 || dialog->m_SaveIndex >= kTutorialManagerMaskBits)
        return false;
    // The shift binds before the mask test. With a mask of 5 (binary 101), save index 2 gives 1,
    // viewed, and save index 1 gives 0, not viewed.
    return (TutorialServices::get().getTutorialDialogs() >> dialog->m_SaveIndex & 1u) != 0;
}

void TutorialManager::setTutorialDialogViewed(int32_t dialogId) {
    const DialogPtr dialog = getTutorialDialog(dialogId);
    // A negative save index means the dialog is not recorded, and no error is logged.
    if (!dialog || dialog->m_SaveIndex < 0)
        return;
    if (dialog->m_SaveIndex >= kTutorialManagerMaskBits) {
        // It would land on another dialog's bit.
        rt::Log::error(kTutorialManagerLog, "TutorialManager: dialog " + std::to_string(dialogId) +
                                                " has save index " + std::to_string(dialog->m_SaveIndex) +
                                                ", past the mask; not recorded");
        return;
    }
    TutorialServices& services = TutorialServices::get();
    // Adds one bit and keeps the others: mask 5 with save index 3 becomes 13. Recording a dialog
    // twice changes nothing.
    services.setTutorialDialogs(services.getTutorialDialogs() | (1u << dialog->m_SaveIndex));
}

// ---- feature gates -----------------------------------------------------------------------------

bool TutorialManager::showDailyBonus() {
    // This gate and those down to showSocialButton share one rule: closed until kTutorialLAST is
    // complete.
    return complete(kTutorialLAST);
}
bool TutorialManager::canLevelToMax() {
    return complete(kTutorialLAST);
}
bool TutorialManager::canEditTeam() {
    return complete(kTutorialLAST);
}
bool TutorialManager::showGlobalChat() {
    return complete(kTutorialLAST);
}
bool TutorialManager::canViewTournamentAnnouncementDialogs() {
    return complete(kTutorialLAST);
}
bool TutorialManager::canAccessArena() {
    return complete(kTutorialLAST);
}
bool TutorialManager::canFilterBreeder() {
    return complete(kTutorialLAST);
}
bool TutorialManager::canReBattle() {
    return complete(kTutorialLAST);
}
bool TutorialManager::canUpgradeBuilding() {
    return complete(kTutorialLAST);
}
bool TutorialManager::showSocialButton() {
    return complete(kTutorialLAST);
}
bool TutorialManager::canBreed() {
    // Open until kTutorialFinishBreeding is complete, then closed until kTutorialLAST is.
    return complete(kTutorialLAST) || !complete(kTutorialFinishBreeding);
}
bool TutorialManager::canCancelBreeding() {
    return complete(kTutorialFinishBreeding);
}
bool TutorialManager::canTrain() {
    // Besides the time after kTutorialLAST, training is open only in the window from the start of
    // one tutorial to the completion of the other.
    return complete(kTutorialLAST) ||
           (started(kTutorialTrainBeastStart) && !complete(kTutorialTrainBeastEnd));
}
bool TutorialManager::showLunarCollect() {
    return complete(kTutorialTrainBeastEnd);
}
bool TutorialManager::canSeeAttackButton() {
    // Visible once kTutorialTrainBeastEnd is complete, hidden again while kTutorialFinishBreeding
    // runs, and visible for good once that one is complete.
    return (complete(kTutorialTrainBeastEnd) && !started(kTutorialFinishBreeding)) ||
           complete(kTutorialFinishBreeding);
}
bool TutorialManager::showShopButton() {
    return started(kTutorialBuyBreeder);
}
bool TutorialManager::showShipFilter() {
    return complete(kTutorialAddBeastFour);
}

bool TutorialManager::showTotalControlButton() {
    const double level = game::Macro::getVal("totalControlUnlockLevel");
    // A fraction is dropped, so 7.9 unlocks at level 7. A value that isn't finite becomes 0;
    // comparing with NaN would be false at every level and keep the button hidden.
    const double unlock = std::isfinite(level) ? std::trunc(level) : 0;
    return TutorialServices::get().getLevel() >= unlock;
}

bool TutorialManager::showBattleButton() {
    // Pairs with showAutoBattleButton. At exactly two wins one button shows at a time: auto-battle
    // until kTutorialAutoBattle is complete, this one afterwards. Below two wins only this one
    // shows; above two, auto-battle always does and this one joins it once that tutorial is
    // complete.
    return TutorialServices::get().getTotalCampaignBattlesWon() < 2 || complete(kTutorialAutoBattle);
}

bool TutorialManager::showAutoBattleButton() {
    const int32_t won = TutorialServices::get().getTotalCampaignBattlesWon();
    return won > 2 || (won == 2 && !complete(kTutorialAutoBattle));
}

bool TutorialManager::allowClickTarget() {
    return TutorialServices::get().getTotalCampaignBattlesWon() > 1;
}

// True when the slots together exceed the total ship size; an equal sum is not enough. With a
// total of 10, slots of 4, 4 and 3 pass it at the third, where the sum is 11. The 64-bit sum keeps
// many 32-bit counts from overflowing.
bool TutorialManager::showBeastPowerDialog() {
    TutorialServices& services = TutorialServices::get();
    const int64_t total = services.getTotalSpaceShipSize();
    int64_t sum = 0;
    for (int32_t slots : services.habitatPetSpaceShipSlots()) {
        sum += slots;
        if (sum > total)
            return true;
    }
    return false;
}

// ---- battles -----------------------------------------------------------------------------------

bool TutorialManager::showFirstBattleTutorial() {
    return TutorialServices::get().getTotalCampaignBattlesWon() == 0;
}

bool TutorialManager::showSecondBattleTutorial() {
    return TutorialServices::get().getTotalCampaignBattlesWon() == 1;
}

bool TutorialManager::showThirdBattleTutorial() {
    return TutorialServices::get().getTotalCampaignBattlesWon() == 3;
}

bool TutorialManager::isFinishingTutorial(const engine::CampaignBattleTag* battle) {
    // False for every battle once kTutorialLAST is complete, so replaying that battle later
    // doesn't count as finishing.
    if (!battle || complete(kTutorialLAST))
        return false;
    return battle->id == kTutorialLastBattleId;
}

bool TutorialManager::canFightBattle(const engine::CampaignPlanetTag& planet) {
    // Compares with the maximum fuel, not the current amount: it tells whether the player could
    // ever afford the battle. A cost equal to the maximum passes.
    return planet.getBattleFuelCost() <= TutorialServices::get().getMaxFuel();
}

// ---- helpers -----------------------------------------------------------------------------------

void TutorialManager::dispatch(std::string_view type, const rt::Value& payload) {
    // Without a player or dispatcher the event is dropped, not queued; callers have changed their
    // state already and don't learn of it. Payloads differ by type: start sends the plain id,
    // unstart sends -1, finish sends an object with an id field.
    EventPlayer* player = EventPlayer::current();
    const auto dispatcher = player ? player->eventDispatcher() : nullptr;
    if (!dispatcher)
        return;
    game::CustomEvent event{std::string(type), payload};
    dispatcher->dispatchEvent(event);
}

} // namespace managers
