/*
 * Takes events from the player's and the store's dispatchers and turns them into callbacks for two
 * kinds of listener. onGameLoadComplete must run before condition listeners are added if events
 * are to reach them, because addConditionListener files them under the event names recorded there.
 * Each incoming event goes through eventCallback: first to the listeners for that event name, then
 * to the condition listeners filed under it, whose lists are evaluated and compared with their
 * earlier status. All of this shares one process-wide State, which reset replaces, and callbacks
 * may change the registries while an event is being handled.
 */
#include "managers/events/EventManager.h"

#include "engine/util/Utils.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/EventServices.h"
#include "managers/events/vo/GameConditionStatusVO.h"
#include "managers/events/vo/GameConditionVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kEventManagerLog = "EventManager";
constexpr std::string_view kEventManagerTypeCondition = "condition";
constexpr std::string_view kEventManagerTypeEvent = "event";

// The events subscribed to, in order, and the kinds each may change. The
// last row arrives on the store's dispatcher, the others on the player's.
const std::vector<EventManager::EventMapRow>& eventManagerMapRows() {
    using E = EventManager;
    // Each name must equal the type the dispatcher sends, character for character. A kind may
    // stand in several rows: kConditionOwnPet is in three, so each of those events evaluates it
    // again. An empty row, as for EVENT_NEW_PET, still subscribes, which serves addEventListener
    // alone. A kind in no row, such as kConditionRandomizeParty, attaches its listener to no
    // event.
    static const std::vector<EventManager::EventMapRow> s_Rows = {
        {"EVENT_PLAYER_LEVEL_CHANGE", {E::kConditionPlayerLevel, E::kConditionPromotionLevel}},
        {"EVENT_TILE_PLACED", {E::kConditionOwnTile, E::kConditionOwnTileGroup, E::kConditionTotalDecoTiles}},
        {"EVENT_PURCHASE_EXPANSION",
         {E::kConditionOwnExpansion, E::kConditionDoesNotOwnExpansion, E::kConditionTotalExpansions}},
        {"kEventFinishTutorial", {E::kConditionTutorialComplete}},
        {"EVENT_NEW_PET", {}},
        {"EVENT_PET_LEVEL_UP",
         {E::kConditionOwnPet, E::kConditionOwnPetByRarity, E::kConditionTotalPetsReachedMax}},
        {"kEventPetXpUp", {E::kConditionPetAtXp}},
        {"kEventNewBattleEgg", {E::kConditionHasBattleEgg}},
        {"kEventScheduleAppointment",
         {E::kConditionEggInIncubator, E::kConditionPetInIncubator, E::kConditoinPetsBreeding,
          E::kConditionOwnPet, E::kConditionOwnPetByRarity, E::kConditionCrystalizeMaxBeastByRarity}},
        {"kEventAutoBattleToggled", {E::kConditionAutoBattleSet}},
        {"kEventCompleteAppointment",
         {E::kConditionConstructionComplete, E::kConditionConstructionCompleteGroup, E::kConditionOwnTile}},
        {"kEventUpgradeGroup", {E::kConditionOwnGroupUpgrade}},
        {"EVENT_HATCH_PET",
         {E::kConditionPetInIncubator, E::kConditionTotalHatches, E::kConditionHatchRarityType}},
        {"EVENT_SWAP_INVENTORY_CRITTER", {E::kConditionOwnPet, E::kConditionOwnPetByRarity}},
        {"EVENT_SKILLPOINT_COMPLETE", {E::kConditionCompleteSkillPoint, E::kConditionCollectableSkillPoint}},
        {"kEventViewedSkillPoint", {E::kConditionViewedSkillPoint}},
        {"EVENT_SKILLPOINT_COLLECTED", {E::kConditionCollectSkillPoint, E::kConditionCollectableSkillPoint}},
        {"kEventBuildingUpgrade", {E::kConditionBuildingUpgrade}},
        {"kEventGainBattleStars",
         {E::kConditionCompletePlanet, E::kConditionOverallStars, E::kConditionStarsForPlanet,
          E::kConditionStarsForBattle, E::kConditionThreeStarBattlesWon}},
        {"kEventPartySizeChanged", {E::kConditionHavePartySize}},
        {"kEventMedalChange", {E::kConditionBattleMedals}},
        {"kEventFinishBreeding",
         {E::kConditionTotalBreeds, E::kConditionBreedBeastOfRarity, E::kConditionBreedElementType}},
        {"kFuseBeastsTogether", {E::kConditionTotalFuses}},
        {"kWinPvpBattle", {E::kConditionTotalPvpWins}},
        {"EVENT_ALLIANCE_REFRESH_COMPLETE", {E::kConditionHaveAlliance}},
        {"kEventFuseCrystalToBeast", {E::kConditionTotalCrystalsUsed, E::kConditionEnhanceFully}},
        {"kEventEvolveBeast", {E::kConditionEvolveBeastOfRarity}},
        {"kEventCraftLabItem", {E::kConditionCraftSpecificItem}},
        {"kEventUseLabItem", {E::kConditionUseSpecificItem}},
        {"kEventGiveGift", {E::kConditionGiveGifts}},
        {"EVENT_CURRENCY_CHANGE", {E::kConditionHasLunar}},
        {"kPlaceNewPet", {E::kConditionOwnElement}},
        {"kEventCreateCrystalFromBeast",
         {E::kConditionTotalCrystalsCreated, E::kConditionCreateCrystalStats}},
        {"kEventStartBreeding", {E::kConditionBreedByLevel, E::kConditionBreedByRarity}},
        {"kEventGainedBattleRune", {E::kConditionGetBattleRunes}},
        {"kEventAddedJournalOwnedProgress", {E::kConditionBeastJournalProgress}},
        {"kEventLunarJacked", {E::kConditionTotalLunarJacked}},
        {"kWinAllianceChallenge", {E::kConditionTotalChallengeWins}},
        {"kEventUsdBought", {E::kConditionUsdBought, E::kConditionDaysSinceLastPurchase}},
        {"kUpgradeGiftChange", {E::kConditionUpgradeGift}},
        {"kEventSpecialOfferChange", {E::kConditionSpecialOffer}},
        {"kUpgradeCapChange", {E::kConditionUpgradeCap}},
        {"kUpgradeSpeedChange", {E::kConditionUpgradeSpeed}},
        {E::kEventVipPromotionChange, {E::kConditionVipPromotionUnderway}},
    };
    return s_Rows;
}

// (event, kind) pairs of the map, for the lookup on every evaluation.
struct EventManagerPairHash {
    size_t operator()(const std::pair<std::string_view, std::string_view>& pair) const {
        const size_t first = std::hash<std::string_view>()(pair.first);
        return first ^ (std::hash<std::string_view>()(pair.second) + 0x9e3779b97f4a7c15ull + (first << 6) +
                        (first >> 2));
    }
};

const std::unordered_set<std::pair<std::string_view, std::string_view>, EventManagerPairHash>&
eventManagerPairs() {
    // Flattened once from the rows on first use. The views stay valid because they point at string
    // literals, so a lookup copies no text.
    static const auto s_Pairs = [] {
        std::unordered_set<std::pair<std::string_view, std::string_view>, EventManagerPairHash> pairs;
        for (const EventManager::EventMapRow& row : eventManagerMapRows())
            for (std::string_view kind : row.kinds)
                pairs.emplace(row.eventName, kind);
        return pairs;
    }();
    return s_Pairs;
}

// The conditions of a list: a vector or an array; anything else is no list.
const std::vector<rt::Value>* eventManagerItems(const rt::Value& conditions) {
    if (const auto vector = conditions.as<rt::VectorObject>())
        return &vector->items();
    if (const auto array = conditions.as<rt::Array>())
        return &array->items();
    return nullptr;
}

// The address of the list object serves as its identity: two lists with equal contents differ, and
// every value that is no object gives null.
const void* eventManagerIdentity(const rt::Value& conditions) {
    return conditions.isObject() ? static_cast<const void*>(conditions.asObject().get()) : nullptr;
}

} // namespace

EventManager::State& EventManager::state() {
    static State s_State;
    return s_State;
}

const std::vector<EventManager::EventMapRow>& EventManager::eventMap() {
    return eventManagerMapRows();
}

bool EventManager::eventConditionContains(std::string_view eventName, std::string_view conditionType) {
    return eventManagerPairs().count({eventName, conditionType}) != 0;
}

const std::vector<std::string>& EventManager::eventStrings() {
    return state().eventStrings;
}

// After loading, a subscribed event without listeners gives an empty list; null means the name is
// not in the index at all. The pointer goes to the live list, which addConditionListener may grow,
// so a caller that runs callbacks has to copy it first.
const std::vector<EventManager::Handler>* EventManager::conditionHandlersOf(std::string_view eventName) {
    auto& map = state().eventToConditionHandlers;
    const auto found = map.find(std::string(eventName));
    return found == map.end() ? nullptr : &found->second;
}

// ---- life cycle --------------------------------------------------------------------------------

void EventManager::onGameLoadComplete() {
    State& current = state();
    if (current.onGameLoadCompleteCalled)
        return;
    // Set before anything is subscribed, so a second call returns at once even if the first found
    // no player; only reset clears it.
    current.onGameLoadCompleteCalled = true;
    const gpu2d::events::EventListener listener(&EventManager::eventCallback);
    EventPlayer* player = EventPlayer::current();
    const auto playerDispatcher = player ? player->eventDispatcher() : nullptr;
    current.playerDispatcher = playerDispatcher;
    if (!playerDispatcher)
        rt::Log::error(kEventManagerLog, "onGameLoadComplete: no main player to listen to");
    for (const EventMapRow& row : eventManagerMapRows()) {
        // This name is sent by the store, so it is left out here and added after the loop. Being
        // the last row, it keeps eventStrings in the order of the map.
        if (row.eventName == kEventVipPromotionChange)
            continue;
        if (playerDispatcher)
            playerDispatcher->addEventListener(row.eventName, listener);
        current.eventStrings.emplace_back(row.eventName);
    }
    const auto storeDispatcher = EventServices::get().storeDispatcher();
    current.storeDispatcher = storeDispatcher;
    if (storeDispatcher)
        storeDispatcher->addEventListener(kEventVipPromotionChange, listener);
    current.eventStrings.emplace_back(kEventVipPromotionChange);
    for (const std::string& name : current.eventStrings)
        current.eventToConditionHandlers[name] = {};
}

// Builds the same listener again to take it off the dispatchers; a dispatcher that no longer
// exists fails to lock and is skipped. The state goes last, because its names and weak pointers
// are needed until then.
void EventManager::reset() {
    State& current = state();
    const gpu2d::events::EventListener listener(&EventManager::eventCallback);
    if (const auto player = current.playerDispatcher.lock())
        for (const std::string& name : current.eventStrings)
            player->removeEventListener(name, listener);
    if (const auto store = current.storeDispatcher.lock())
        store->removeEventListener(kEventVipPromotionChange, listener);
    current = State();
    s_Enabled = true;
}

// ---- registries --------------------------------------------------------------------------------

// Descending priority; a newcomer goes before every listener of lower or
// equal priority, so the newest of equals comes first.
void EventManager::insertByPriority(std::vector<Handler>& handlers, Handler handler) {
    // With priorities 5, 3, 3, 1 a new 3 stops at the first 3 and lands at index 1. For a new 0
    // nothing matches, and it is appended at the end.
    const auto at = std::find_if(handlers.begin(), handlers.end(),
                                 [&](const Handler& other) { return other->priority <= handler->priority; });
    handlers.insert(at, std::move(handler));
}

// Needs no loaded game, since the handler is matched by name at dispatch and not filed by event.
// Nothing prevents adding the same function twice for an event, and removeEventListener then takes
// out both.
void EventManager::addEventListener(EventFunc func, std::string_view eventName, const rt::Value& data) {
    auto handler = std::make_shared<vo::EventHandlerVO>();
    handler->eventFunc = std::move(func);
    handler->name = engine::Utils::getObjectVal(data, "name", "").toString();
    handler->priority = engine::Utils::getObjectVal(data, "priority", 0).toInt32();
    handler->type = kEventManagerTypeEvent;
    handler->eventName = eventName;
    insertByPriority(state().eventHandlers, std::move(handler));
}

void EventManager::removeEventListener(const EventFunc& func, std::string_view eventName) {
    auto& handlers = state().eventHandlers;
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [&](const Handler& handler) {
                                      return handler->eventFunc == func && handler->eventName == eventName;
                                  }),
                   handlers.end());
}

// Files one handler in two places: conditionHandlers, ordered by priority, for removal and forced
// checks, and a list per event for dispatch. Kinds are read from the list now, so a condition put
// into it later brings no new event.
void EventManager::addConditionListener(ConditionFunc func, int32_t callbackID, const rt::Value& conditions,
                                        const rt::Value& data) {
    State& current = state();
    auto handler = std::make_shared<vo::EventHandlerVO>();
    handler->func = std::move(func);
    const rt::Value name = engine::Utils::getObjectVal(data, "name", rt::Value::null());
    handler->name = name.isNullish() ? std::string() : name.toString();
    handler->priority = engine::Utils::getObjectVal(data, "priority", 0).toInt32();
    handler->type = kEventManagerTypeCondition;
    handler->conditions = conditions;
    handler->callbackID = callbackID;
    handler->callbackData = engine::Utils::getObjectVal(data, "callbackData", rt::Value::null());
    insertByPriority(current.conditionHandlers, handler);
    if (!current.onGameLoadCompleteCalled)
        rt::Log::debug(kEventManagerLog, "addConditionListener before the game loaded: " +
                                             std::to_string(callbackID) + " is attached to no event");
    // A value that is no list stays in conditionHandlers alone: dispatch never reaches it, but
    // forceConditionCheck can.
    const std::vector<rt::Value>* items = eventManagerItems(conditions);
    if (!items)
        return;
    // One matching condition is enough to file the handler. A list with kConditionPlayerLevel and
    // kConditionOwnPet comes under EVENT_PLAYER_LEVEL_CHANGE, EVENT_PET_LEVEL_UP,
    // kEventScheduleAppointment and EVENT_SWAP_INVENTORY_CRITTER.
    for (const std::string& name : current.eventStrings) {
        const bool concerned = std::any_of(items->begin(), items->end(), [&](const rt::Value& item) {
            const auto condition = item.as<vo::GameConditionVO>();
            return condition && eventConditionContains(name, condition->m_Type);
        });
        if (!concerned)
            continue;
        auto& handlers = current.eventToConditionHandlers[name];
        // At most one entry per event, so one event calls the handler once;
        // removeConditionListener relies on this by erasing a single entry. Entries are appended,
        // so dispatch follows the order of addition, not priority.
        if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end())
            handlers.push_back(handler);
    }
}

// A handler must leave the per-event lists as well as the registry, or events would go on calling
// it. An unknown function or id removes nothing.
void EventManager::removeConditionListener(const ConditionFunc& func, int32_t callbackID,
                                           const rt::Value& data) {
    State& current = state();
    const bool removeAll = engine::Utils::getObjectVal(data, "removeAll", false).toBoolean();
    auto& handlers = current.conditionHandlers;
    size_t index = 0;
    while (index < handlers.size()) {
        const Handler handler = handlers[index];
        if (!(handler->func == func && (removeAll || handler->callbackID == callbackID))) {
            ++index;
            continue;
        }
        for (const std::string& name : current.eventStrings) {
            const auto found = current.eventToConditionHandlers.find(name);
            if (found == current.eventToConditionHandlers.end())
                continue;
            auto& perEvent = found->second;
            const auto at = std::find(perEvent.begin(), perEvent.end(), handler);
            if (at != perEvent.end())
                perEvent.erase(at);
        }
        // The index stays put: the next handler has just moved into this slot.
        handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool EventManager::hasConditionListener(const ConditionFunc& func, int32_t callbackID) {
    const auto& handlers = state().conditionHandlers;
    return std::any_of(handlers.begin(), handlers.end(), [&](const Handler& handler) {
        // The id first: comparing delegates is the dearer test.
        return handler->callbackID == callbackID && handler->func == func;
    });
}

// A null argument has a null identity and so matches the first listener registered with a value
// that is no object. Without a match nothing is called.
void EventManager::forceConditionCheck(const rt::Value& conditions) {
    const void* identity = eventManagerIdentity(conditions);
    // A copy: the callback may change the registry.
    const std::vector<Handler> handlers = state().conditionHandlers;
    for (const Handler& handler : handlers) {
        if (eventManagerIdentity(handler->conditions) == identity) {
            checkConditionHandler(*handler);
            return;
        }
    }
}

// Unlike dispatch, this calls back even without progress, and it reports only none or complete,
// not minor or major. The callback gets a null event.
void EventManager::checkConditionHandler(const vo::EventHandlerVO& handler) {
    // The callback may remove the listener: keep what it is called with.
    const ConditionFunc func = handler.func;
    const rt::Value data = handler.callbackData;
    const int32_t progress =
        checkConditionsComplete(handler.conditions) ? CONDITION_PROGRESS_COMPLETE : CONDITION_PROGRESS_NONE;
    func(nullptr, handler.callbackID, progress, data);
}

// ---- dispatch ----------------------------------------------------------------------------------

void EventManager::eventCallback(gpu2d::events::Event& event) {
    // Events that arrive meanwhile are dropped, not queued, so statuses stay as they were until a
    // later check.
    if (!s_Enabled)
        return;
    // Event listeners run first, so whatever they change is in place when the conditions are
    // evaluated. STOP_PROPAGATION ends only this first step; condition listeners still hear the
    // event.
    fireEventCallbacks(event);
    fireConditionCallbacks(event);
}

void EventManager::fireEventCallbacks(gpu2d::events::Event& event) {
    auto& handlers = state().eventHandlers;
    // The live vector, by index: listeners may come and go meanwhile.
    for (size_t i = 0; i < handlers.size(); ++i) {
        // A shared pointer of its own keeps the handler and its function alive if the listener
        // removes itself during the call.
        const Handler handler = handlers[i];
        if (handler->eventName != event.type())
            continue;
        if (handler->eventFunc(event) == STOP_PROPAGATION)
            break;
    }
}

void EventManager::fireConditionCallbacks(gpu2d::events::Event& event) {
    const std::vector<Handler>* live = conditionHandlersOf(event.type());
    if (!live)
        return;
    // A copy: a listener removed meanwhile is still called, one added waits.
    const std::vector<Handler> handlers = *live;
    for (const Handler& handler : handlers) {
        const int32_t progress = checkConditionsChanged(handler->conditions, event);
        if (progress > 0)
            handler->func(&event, handler->callbackID, progress, handler->callbackData);
    }
}

// Returns the greatest progress found, from none to complete. Conditions whose kind the event
// cannot change keep their stored status and are not evaluated in the loop. A list that was
// complete and stays so answers complete again on each such event, so its callback must expect
// repeats.
int32_t EventManager::checkConditionsChanged(const rt::Value& conditions, const gpu2d::events::Event& event) {
    const std::vector<rt::Value>* items = eventManagerItems(conditions);
    if (!items)
        return CONDITION_PROGRESS_COMPLETE;
    int32_t result = CONDITION_PROGRESS_NONE;
    bool allComplete = true;
    for (size_t i = 0; i < items->size(); ++i) {
        const auto condition = (*items)[i].as<vo::GameConditionVO>();
        if (!condition) {
            allComplete = false;
            continue;
        }
        if (eventConditionContains(event.type(), condition->m_Type)) {
            // Read out before the check, which may write to the same status. No status yet counts
            // as 0, incomplete and 0 percent, so a first check that finds anything above that
            // registers as progress.
            const auto& before = condition->m_Status;
            const int32_t oldCount = before ? before->getCount() : 0;
            const bool oldComplete = before && before->complete;
            const double oldPercent = before ? before->percentComplete : 0;
            const auto status = checkConditionStatus(*condition, &event);
            if (oldPercent < status->percentComplete)
                result = std::max(result, CONDITION_PROGRESS_MINOR);
            // A condition going from 60 to 100 percent raises the result to minor, then to major
            // if it is now complete; std::max keeps a later, lesser change from lowering it.
            if (status->complete && !oldComplete)
                result = std::max(result, CONDITION_PROGRESS_MAJOR);
            // Widened to double before subtracting, so extreme counts cannot overflow int32_t.
            // Counts of 3 and then 5 give 2; a falling count gives a negative change.
            status->lastChange = static_cast<double>(status->getCount()) - static_cast<double>(oldCount);
        }
        allComplete = allComplete && condition->m_Status && condition->m_Status->complete;
    }
    // The loop used stored statuses for kinds this event leaves alone, and those may be missing or
    // old. So any progress has the whole list checked: with one of two conditions newly complete,
    // the answer is 3 if the other holds as well and 2 if not.
    if (result > 0)
        allComplete = checkConditionsComplete(conditions);
    return allComplete ? CONDITION_PROGRESS_COMPLETE : result;
}

} // namespace managers
