/*
 * Keeps the active special event runs in line with the server's list. A timer check queues a
 * request, and parseSpecialEventResponse sorts the reply into new, continuing and finished runs.
 * triggerNewSpecialEvents sets up the new ones and deactivateFinishedSpecialEvents undoes or pays
 * the finished ones; in between, onPlayerEvent counts the player's spending and gained runes into
 * the run's record. A run finds its definition by event id, so init has to load the definitions
 * before a reply comes. The player's record holds the run's value and a progress text, which
 * decides whether a gift is still due.
 */
#include "managers/events/SpecialEventsManager.h"

#include "engine/creatures/MonsterEventLookups.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "engine/util/Utils.h"
#include "generated/io2/SpecialEventSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/events/EventManager.h"
#include "managers/events/vo/SpecialEventTag.h"
#include "managers/loot/GiftServices.h"
#include "managers/loot/LootManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kSpecialEventsLog = "SpecialEventsManager";
constexpr std::string_view kSpecialEventsGameVarChange = "EVENT_GAME_VAR_CHANGE";
constexpr std::string_view kSpecialEventsAddedEvoItem = "EVENT_ADDED_EVO_ITEM";
// Progress text of a goodwill run whose gift is still due. The next constant replaces it once the
// gift is sent and also marks a settled bonus run.
constexpr std::string_view kSpecialEventsSeen = "seen";
constexpr std::string_view kSpecialEventsCollected = "collected";
constexpr std::string_view kSpecialEventsRuneType = "rune";

// What the manager keeps in this process, gathered so that reset can replace it with one
// assignment. Whatever a later session needs is in the player's records instead.
struct SpecialEventsState {
    std::vector<SpecialEventsManager::TagPtr> tags;
    std::map<int32_t, SpecialEventsManager::TagPtr> tagHash;
    // The runs of the last good reply, replaced as a whole by parseSpecialEventResponse.
    std::vector<SpecialEventsManager::StatePtr> active;
    // Scarcity value by monster id.
    std::map<int32_t, double> modifiedBeasts;
    // The multiplier each run applied in this process, by run id: only those are undone.
    std::map<int32_t, double> appliedMultipliers;
    // Callers waiting for the next reply, whether it turns out good or bad.
    std::vector<SpecialEventsManager::Callback> callbacks;
    // Server time at which the timer last queued a request, not when a reply came.
    double lastRefreshTime = 0;
    bool inited = false;
    bool listensToTimer = false;
    // Weak, so that listening doesn't keep a former player's dispatcher alive.
    std::weak_ptr<gpu2d::events::EventDispatcher> listenedPlayer;
    // The lookups that were in place before init installed this manager's own; reset puts them
    // back.
    std::shared_ptr<engine::MonsterEventLookups> replacedLookups;
    bool installedLookups = false;
    SpecialEventsManager::Trace trace;
};

SpecialEventsState& specialEvents() {
    static SpecialEventsState state;
    return state;
}

// The running events' scarcity overrides, as monster definitions read them.
class SpecialEventLookups final : public engine::MonsterEventLookups {
public:
    double isModifiedBeast(const engine::MonsterTag& monster) override {
        return SpecialEventsManager::isModifiedBeast(monster);
    }
};

// One shared delegate, so that init and reset remove the same listener that was added.
const rt::Delegate<void(rt::Event&)>& specialEventsTimerListener() {
    static const rt::Delegate<void(rt::Event&)> listener(&SpecialEventsManager::onTimerFiveSeconds);
    return listener;
}

const gpu2d::events::EventListener& specialEventsPlayerListener() {
    static const gpu2d::events::EventListener listener(&SpecialEventsManager::onPlayerEvent);
    return listener;
}

void specialEventsTrace(const std::string& line) {
    if (specialEvents().trace)
        specialEvents().trace(line);
}

// Gets a run's value at its start and the reciprocal at its end.
void specialEventsMultiply(int32_t macroId, double value) {
    game::Macro::adjustMultiplier(macroId, value);
    specialEventsTrace("multiplier " + std::to_string(macroId) + " " + rt::Value(value).toString());
}

bool specialEventsIsLunar(int32_t lootId) {
    return lootId == LootManager::kLootIdLunarSingle || lootId == LootManager::kLootIdLunarMultiple;
}

// Text as an integer, as the records keep counts; not a number counts as 0.
int64_t specialEventsInteger(const std::string& text) {
    const double number = rt::Value(text).toNumber();
    // Cuts toward zero, so "12.7" gives 12 and "-3.9" gives -3. Infinity also counts as 0, because
    // casting it to an integer is undefined.
    return std::isfinite(number) ? static_cast<int64_t>(std::trunc(number)) : 0;
}

int32_t specialEventsClampInt(double value) {
    // Written as a negated test so that NaN, which fails each comparison, gives 0 as well.
    if (!(value > 0))
        return 0;
    // Capped because casting a larger double to int32_t is undefined. Fractions are dropped, so
    // 2.9 gives 2.
    return value >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(value);
}

void specialEventsListen(std::string_view type) {
    SpecialEventsState& state = specialEvents();
    const auto dispatcher = GiftServices::get().eventDispatcher();
    if (!dispatcher)
        return;
    // The dispatcher stores each listener once per type.
    dispatcher->addEventListener(type, specialEventsPlayerListener());
    // Kept so that reset can unregister from the dispatcher that was used last.
    state.listenedPlayer = dispatcher;
}

// Builds one reward and hands it to the gift services. A currency gift is named by gameVar, while
// a loot gift leaves that empty and is named by its id.
void specialEventsGift(int32_t type, std::string_view gameVar, int32_t id, int32_t value, int32_t count,
                       std::string_view giver) {
    engine::RewardTag reward;
    reward.m_Type = type;
    reward.m_GameVar = std::string(gameVar);
    reward.setId(id);
    reward.setValue(value);
    reward.setCount(count);
    GiftServices::get().addRewardGift(SpecialEventsManager::kGiftSourceSpecialEvent, reward, giver);
}

void specialEventsGoodwill(const vo::SpecialEventTag& tag, double value) {
    // A fraction is dropped here, while the bonus payout rounds up: 5.8 gives a gift of 5, and 0.5
    // gives none.
    const int32_t amount = specialEventsClampInt(value);
    if (amount <= 0)
        return;
    specialEventsGift(engine::RewardTag::kRewardTypeGameVar,
                      specialEventsIsLunar(tag.m_LootId) ? "currency" : "currency2", tag.m_LootId, amount,
                      amount, SpecialEventsManager::kGoodwillGiver);
}

std::vector<std::string> specialEventsSplit(const std::string& text) {
    std::vector<std::string> parts;
    // Empty text has to give no parts; the loop would give one empty part, and the id and count
    // pairs appended later would be shifted by one.
    if (text.empty())
        return parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// The reverse of specialEventsSplit: the parts 7, 2, 9 and 1 become "7,2,9,1".
std::string specialEventsJoin(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? "," : "") + parts[i];
    return text;
}

// A missing record counts as not paid, so a caller that goes on to use the record must test for it
// as well.
bool specialEventsIsPaid(const managers::GiftServices::SpecialEventRecord& record) {
    return record && record->getData() == kSpecialEventsCollected;
}

bool specialEventsIsId(const rt::Value& value) {
    if (!value.isNumber())
        return false;
    const double number = value.toNumber();
    // NaN fails the range test and 1.5 the test for a whole number. The upper limit is the largest
    // int32_t, so the later toInt32 keeps the number as it is.
    return number >= 1 && number <= 2147483647.0 && number == std::trunc(number);
}

void specialEventsDispatchRefreshComplete() {
    if (const auto dispatcher = GiftServices::get().eventDispatcher()) {
        game::CustomEvent event(std::string(SpecialEventsManager::kEventRefreshComplete), rt::Value(-1));
        dispatcher->dispatchEvent(event);
    }
}

} // namespace

void SpecialEventsManager::registerClassAliases() {
    rt::registerClassAlias(vo::SpecialEventTag::kAlias, vo::SpecialEventTag::staticClassInfo());
    rt::registerClassAlias(vo::SpecialEventStateVO::kAlias, vo::SpecialEventStateVO::staticClassInfo());
}

void SpecialEventsManager::init() {
    SpecialEventsState& state = specialEvents();
    state.tags.clear();
    state.tagHash.clear();
    state.callbacks.clear();
    state.active.clear();
    state.modifiedBeasts.clear();
    state.lastRefreshTime = 0;
    loadLocal();
    // The flag keeps a second init from saving this manager's own lookups as the replaced ones;
    // reset would then restore those and not the earlier ones.
    if (!state.installedLookups) {
        state.replacedLookups = engine::MonsterEventLookups::install(std::make_shared<SpecialEventLookups>());
        state.installedLookups = true;
    }
    // The time manager's timers may be new since the last init: listen once on the current one.
    if (const auto& timer = TimeManager::fiveSecondTimer()) {
        timer->removeEventListener(rt::Event::kTimer, specialEventsTimerListener());
        timer->addEventListener(rt::Event::kTimer, specialEventsTimerListener());
        state.listensToTimer = true;
    }
    state.inited = true;
}

bool SpecialEventsManager::inited() {
    return specialEvents().inited;
}

void SpecialEventsManager::loadLocal() {
    SpecialEventsState& state = specialEvents();
    state.tags.clear();
    // Data that is missing or not a vector leaves the list empty, and new runs then find no
    // definition.
    if (const auto list = GlobalDataManager::getData(kDataKey).as<rt::VectorObject>()) {
        for (const rt::Value& item : list->items()) {
            // An item of another class casts to null and is left out, so the list holds no null,
            // which loadFinalize relies on.
            auto tag = std::dynamic_pointer_cast<vo::SpecialEventTag>(item.asObject());
            if (tag)
                state.tags.push_back(std::move(tag));
        }
    }
    loadFinalize();
}

void SpecialEventsManager::loadFinalize() {
    SpecialEventsState& state = specialEvents();
    // Rebuilt from the list as a whole; with a repeated id the later definition wins.
    state.tagHash.clear();
    for (const TagPtr& tag : state.tags)
        state.tagHash[tag->id] = tag;
}

void SpecialEventsManager::refreshSpecialEvents(const Callback& callback) {
    SpecialEventsState& state = specialEvents();
    // A callback that is already waiting is not added twice, but the request below is queued on
    // each call. An empty callback just asks for a refresh.
    if (callback &&
        std::find(state.callbacks.begin(), state.callbacks.end(), callback) == state.callbacks.end())
        state.callbacks.push_back(callback);
    TransactionManager::queueWithOverride(kGetActiveSpecialEvents,
                                          &SpecialEventsManager::onRefreshSpecialEventsComplete);
}

void SpecialEventsManager::onTimerFiveSeconds(rt::Event&) {
    SpecialEventsState& state = specialEvents();
    const double period = SessionServices::get().isDebugRuntime() ? kDebugRefreshSeconds : kRefreshSeconds;
    if (TimeManager::getServerTime() - state.lastRefreshTime > period) {
        refreshSpecialEvents();
        // Stamped when the request is queued, so after a lost or failed reply the timer waits a
        // full period before it asks again.
        state.lastRefreshTime = TimeManager::getServerTime();
    }
}

void SpecialEventsManager::onRefreshSpecialEventsComplete(const rt::ArrayPtr& entry) {
    SpecialEventsState& state = specialEvents();
    // Taken out before they run, so a callback that asks for another refresh waits for the next
    // reply and doesn't change the list being walked. The clear below is there because a
    // moved-from vector has no guaranteed content.
    std::vector<Callback> callbacks = std::move(state.callbacks);
    state.callbacks.clear();
    // The reply body is the second element; a missing or shorter entry gives null, which the
    // parser refuses.
    const rt::Value body = entry && entry->length() > 1 ? entry->at(1) : rt::Value::null();
    // A failed reply (or none) says nothing about the runs: ending them here
    // would pay their gifts and start them again at the next good reply.
    const bool ok = parseSpecialEventResponse(body);
    if (!ok)
        rt::Log::info(kSpecialEventsLog,
                      "the special events reply did not say success with a list of runs; nothing changes");
    // Waiting callers are told after a failure too. The refresh-complete event follows them and
    // goes out only on success.
    for (const Callback& callback : callbacks)
        callback();
    if (ok)
        specialEventsDispatchRefreshComplete();
}

bool SpecialEventsManager::parseSpecialEventResponse(const rt::Value& body) {
    // Only the boolean true passes; the number 1 or the text "true" counts as a failure.
    if (!body.isObject() || !(body.get("success").isBoolean() && body.get("success").toBoolean()))
        return false;
    SpecialEventsState& state = specialEvents();
    // Without the list the reply says nothing about the runs: ending them
    // all would pay their ends and start them again at the next good reply.
    const rt::ArrayPtr list = body.get("successMsg").as<rt::Array>();
    if (!list)
        return false;
    // Bad items are dropped one at a time, and the rest of the reply still counts.
    std::vector<StatePtr> reply;
    for (const rt::Value& item : list->items()) {
        // Ids are whole and from 1 to 2147483647: one past would wrap to another run's.
        const rt::Value id = item.isObject() ? item.get("id") : rt::Value::undefined();
        const rt::Value event = item.isObject() ? item.get("event") : rt::Value::undefined();
        if (!specialEventsIsId(id)) {
            rt::Log::info(kSpecialEventsLog, "a special event run without a whole \"id\" is refused");
            continue;
        }
        // "event" may be left out, in which case parseEvent reads 0, but a value that is present
        // has to be a valid id.
        if (!event.isUndefined() && !specialEventsIsId(event)) {
            rt::Log::info(kSpecialEventsLog, "special event run " + id.toString() + " names no whole \"event\"; refused");
            continue;
        }
        reply.push_back(parseEvent(item));
    }
    // With runs 1 and 2 active and a reply naming 2 and 3, still gets 2, fresh gets 3 and finished
    // gets 1, provided 3 has a definition and its conditions hold. Repeated entries in the reply
    // are taken once.
    std::vector<StatePtr> fresh;
    std::vector<StatePtr> still;
    for (const StatePtr& run : reply) {
        if (getState(run->m_Id)) {
            if (std::none_of(still.begin(), still.end(),
                             [&run](const StatePtr& s) { return s->isEqualTo(*run); }))
                still.push_back(run);
            continue;
        }
        if (std::any_of(fresh.begin(), fresh.end(), [&run](const StatePtr& s) { return s->isEqualTo(*run); }))
            continue;
        const TagPtr tag = getTag(run->m_EventTagId);
        if (!tag) {
            rt::Log::info(kSpecialEventsLog,
                          "SpecialEventsManager: Could not find event " + std::to_string(run->m_EventTagId));
            continue;
        }
        // A run whose conditions fail does not become active, so the next reply that lists it
        // counts as new and tests them again.
        if (EventManager::checkConditionsComplete(tag->m_Conditions))
            fresh.push_back(run);
    }
    // Has to be worked out while state.active still holds the former list, which is overwritten
    // right after.
    std::vector<StatePtr> finished;
    for (const StatePtr& run : state.active) {
        if (std::none_of(still.begin(), still.end(),
                         [&run](const StatePtr& s) { return s->isEqualTo(*run); }))
            finished.push_back(run);
    }
    state.active = still;
    state.active.insert(state.active.end(), fresh.begin(), fresh.end());
    // Finds runs that ended while this process wasn't following them, for instance between two
    // sessions: they have a record but are in neither list. getState must see the updated active
    // list here, or a run that has just been taken up again with its old record would be treated
    // as finished.
    for (const auto& record : GiftServices::get().specialEventSaveDatas()) {
        if (!record)
            continue;
        const int32_t id = record->getEventId();
        // A paid run's record is its mark, not a run to end.
        if (specialEventsIsPaid(record) || getState(id) ||
            std::any_of(finished.begin(), finished.end(), [id](const StatePtr& s) { return s->m_Id == id; }))
            continue;
        // Rebuilt from the record, since the reply no longer describes the run. The times stay
        // unset because ending a run doesn't read them.
        auto away = std::make_shared<vo::SpecialEventStateVO>();
        away->m_Id = id;
        away->m_EventTagId = record->getEventTagId();
        away->m_Value = record->getEventValue();
        finished.push_back(std::move(away));
    }
    triggerNewSpecialEvents(fresh);
    deactivateFinishedSpecialEvents(finished);
    return true;
}

SpecialEventsManager::StatePtr SpecialEventsManager::parseEvent(const rt::Value& object) {
    auto run = std::make_shared<vo::SpecialEventStateVO>();
    // A key that is missing reads as 0.
    const auto integer = [&object](std::string_view key) {
        return engine::Utils::getObjectVal(object, key, rt::Value(0)).toInt32();
    };
    run->m_Id = integer("id");
    run->m_EventTagId = integer("event");
    run->m_StartTime = integer("startTime");
    run->m_FinishTime = integer("finishTime");
    run->m_Value = engine::Utils::getObjectVal(object, "value", rt::Value(0)).toNumber();
    return run;
}

// Matches the id of the run and not that of its event, so two runs of one event are kept apart.
SpecialEventsManager::StatePtr SpecialEventsManager::getState(int32_t id) {
    for (const StatePtr& run : specialEvents().active) {
        if (run->m_Id == id)
            return run;
    }
    return nullptr;
}

SpecialEventsManager::TagPtr SpecialEventsManager::getTag(int32_t id) {
    const auto& hash = specialEvents().tagHash;
    const auto found = hash.find(id);
    return found == hash.end() ? nullptr : found->second;
}

void SpecialEventsManager::triggerNewSpecialEvents(const std::vector<StatePtr>& states) {
    SpecialEventsState& state = specialEvents();
    GiftServices& player = GiftServices::get();
    for (const StatePtr& run : states) {
        const TagPtr tag = getTag(run->m_EventTagId);
        if (!tag)
            continue;
        double value = run->m_Value;
        // A run without a value of its own uses the definition's. The result is also what a new
        // record stores, so a bonus run's end pays by that same figure.
        if (value == 0)
            value = tag->m_Value;
        auto record = player.getSpecialEventSaveData(run->m_Id);
        bool isFresh = false;
        // An existing record means that the run was started before, for instance in an earlier
        // session. Its progress text is kept, while the multiplier, override or listener, which
        // live only in the process, are set up below either way.
        if (!record) {
            record = player.addSpecialEventSaveData(run->m_Id);
            if (!record) {
                rt::Log::info(kSpecialEventsLog,
                              "no player to record event run " + std::to_string(run->m_Id));
                continue;
            }
            record->setEventTagId(run->m_EventTagId);
            record->setEventValue(value);
            isFresh = true;
        }
        specialEventsTrace("trigger " + std::to_string(run->m_Id) + " " + std::to_string(tag->m_Category));
        switch (tag->m_Category) {
        case kEventMacroModification:
            // A zero or missing value would be divided by at the end.
            if (!std::isfinite(value) || value == 0) {
                rt::Log::info(kSpecialEventsLog, "event run " + std::to_string(run->m_Id) +
                                                     " has no usable multiplier; none is applied");
                break;
            }
            specialEventsMultiply(tag->m_MacroId, value);
            // The end divides by this stored value, so a different value in a later reply can't
            // make the undo differ from what was applied.
            state.appliedMultipliers[run->m_Id] = value;
            break;
        case kEventBreedingScarcityModification:
            state.modifiedBeasts[tag->m_BeastId] = value;
            break;
        case kEventGoodwillGiveaway:
            if (isFresh)
                record->setData(std::string(kSpecialEventsSeen));
            // The two marks make the gift go out once: a new run with value 5 is marked seen,
            // sends 5 and becomes collected. When the run is started again later, the record says
            // collected and nothing is sent.
            if (record->getData() == kSpecialEventsSeen) {
                specialEventsGoodwill(*tag, value);
                record->setData(std::string(kSpecialEventsCollected));
            }
            break;
        case kEventBonusRewardGiveaway:
            // A bonus run pays nothing at its start. It listens to the player and prepares the
            // record: a running total for lunar loot, a comma list of ids and counts for runes.
            if (specialEventsIsLunar(tag->m_LootId)) {
                specialEventsListen(kSpecialEventsGameVarChange);
                if (isFresh)
                    record->setData("0");
            } else if (const auto loot = LootManager::getLootTag(rt::Value(tag->m_LootId));
                       loot && loot->invenType == kSpecialEventsRuneType) {
                specialEventsListen(kSpecialEventsAddedEvoItem);
                if (isFresh)
                    record->setData("");
            } else {
                rt::Log::info(kSpecialEventsLog, "bonus event run " + std::to_string(run->m_Id) +
                                                     " names no loot " + std::to_string(tag->m_LootId) +
                                                     "; skipped");
            }
            break;
        default:
            break;
        }
    }
}

void SpecialEventsManager::onPlayerEvent(gpu2d::events::Event& event) {
    auto* custom = dynamic_cast<game::CustomEvent*>(&event);
    if (!custom)
        return;
    GiftServices& player = GiftServices::get();
    // A copy, so that a change to the active runs during the loop can't upset the walk.
    const std::vector<StatePtr> active = specialEvents().active;
    for (const StatePtr& run : active) {
        const TagPtr tag = getTag(run->m_EventTagId);
        if (!tag || tag->m_Category != kEventBonusRewardGiveaway)
            continue;
        const auto record = player.getSpecialEventSaveData(run->m_Id);
        // A run that paid already counts nothing more.
        if (!record || specialEventsIsPaid(record))
            continue;
        if (specialEventsIsLunar(tag->m_LootId)) {
            // Only spending counts: with "120" in the record, a change of -30 gives "150", while a
            // gain of 30 leaves it alone.
            if (custom->type() == kSpecialEventsGameVarChange && custom->varName == "currency" &&
                custom->changeCount < 0) {
                const double total =
                    static_cast<double>(specialEventsInteger(record->getData())) - custom->changeCount;
                // Capped at 2 to the power of 53, up to which a double holds each whole number
                // exactly.
                record->setData(std::to_string(static_cast<int64_t>(std::min(total, 9007199254740992.0))));
            }
            continue;
        }
        if (custom->type() != kSpecialEventsAddedEvoItem)
            continue;
        const auto loot = LootManager::getLootTag(rt::Value(tag->m_LootId));
        if (!loot || loot->invenType != kSpecialEventsRuneType)
            continue;
        // The text holds pairs of id and count: from "7,2", one more of rune 7 gives "7,3", and a
        // first rune 9 after that gives "7,3,9,1".
        std::vector<std::string> parts = specialEventsSplit(record->getData());
        const std::string id = std::to_string(custom->id);
        bool found = false;
        // Steps over pairs; testing i + 1 keeps a last id without a count from being read past the
        // end.
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            if (parts[i] != id)
                continue;
            const double count =
                static_cast<double>(specialEventsInteger(parts[i + 1])) + custom->changeCount;
            // Held within the int32_t range, so the stored count can't grow without limit over a
            // long run.
            parts[i + 1] = std::to_string(
                static_cast<int64_t>(std::trunc(std::clamp(count, -2147483648.0, 2147483647.0))));
            found = true;
            break;
        }
        if (!found) {
            parts.push_back(id);
            parts.push_back(std::to_string(static_cast<int64_t>(
                std::trunc(std::clamp(custom->changeCount, -2147483648.0, 2147483647.0)))));
        }
        record->setData(specialEventsJoin(parts));
    }
}

void SpecialEventsManager::deactivateFinishedSpecialEvents(const std::vector<StatePtr>& states) {
    SpecialEventsState& state = specialEvents();
    GiftServices& player = GiftServices::get();
    for (const StatePtr& run : states) {
        const TagPtr tag = getTag(run->m_EventTagId);
        const auto record = player.getSpecialEventSaveData(run->m_Id);
        if (!tag) {
            rt::Log::info(kSpecialEventsLog,
                          "finished event run " + std::to_string(run->m_Id) + " has no definition; skipped");
            // Without a definition there is no category to pay by. The record goes too, or the
            // search through the records in parseSpecialEventResponse would bring the run back at
            // each good reply.
            state.appliedMultipliers.erase(run->m_Id);
            if (record)
                player.removeSpecialEventSaveData(run->m_Id);
            continue;
        }
        specialEventsTrace("deactivate " + std::to_string(run->m_Id));
        // What this process applied ends with or without a record.
        if (tag->m_Category == kEventMacroModification) {
            const auto applied = state.appliedMultipliers.find(run->m_Id);
            if (applied != state.appliedMultipliers.end()) {
                // Can't divide by zero, since triggerNewSpecialEvents stores only finite values
                // other than 0. A run applied with 4 is undone with 0.25.
                specialEventsMultiply(tag->m_MacroId, 1 / applied->second);
                state.appliedMultipliers.erase(applied);
            }
        } else if (tag->m_Category == kEventBreedingScarcityModification) {
            state.modifiedBeasts.erase(tag->m_BeastId);
        }
        // Only the two giveaway categories need the record to know what to pay, so only they are
        // logged; the others finished their work above.
        if (!record) {
            if (tag->m_Category == kEventGoodwillGiveaway || tag->m_Category == kEventBonusRewardGiveaway)
                rt::Log::info(kSpecialEventsLog,
                              "finished event run " + std::to_string(run->m_Id) + " has no record; skipped");
            continue;
        }
        // The value stored at the start, so the payout doesn't depend on what a reply says now.
        const double value = record->getEventValue();
        switch (tag->m_Category) {
        case kEventGoodwillGiveaway:
            // Pays only when the record still says seen, which means that the start marked the run
            // but its gift was not recorded as sent.
            if (record->getData() == kSpecialEventsSeen) {
                specialEventsGoodwill(*tag, value);
                record->setData(std::string(kSpecialEventsCollected));
            }
            break;
        case kEventBonusRewardGiveaway:
            if (record->getData() == kSpecialEventsCollected)
                break;
            if (specialEventsIsLunar(tag->m_LootId)) {
                // Gives back a share of the spending, rounded up: a value of 0.25 on 150 spent is
                // 37.5, so 38 is paid. A result of zero or less becomes 0 and sends no gift.
                const int32_t amount = specialEventsClampInt(
                    std::ceil(value * static_cast<double>(specialEventsInteger(record->getData()))));
                if (amount > 0)
                    specialEventsGift(engine::RewardTag::kRewardTypeGameVar, "currency", tag->m_LootId,
                                      amount, 1, kBonusGiver);
                // Marked even when the amount was 0: the run is settled and its record stays.
                record->setData(std::string(kSpecialEventsCollected));
            } else if (const auto loot = LootManager::getLootTag(rt::Value(tag->m_LootId));
                       loot && loot->invenType == kSpecialEventsRuneType) {
                const std::vector<std::string> parts = specialEventsSplit(record->getData());
                // Each pair is rounded up by itself: a value of 0.5 with "7,3,9,1" sends 2 of rune
                // 7 and 1 of rune 9.
                for (size_t i = 0; i + 1 < parts.size(); i += 2) {
                    const int32_t count = specialEventsClampInt(
                        std::ceil(value * static_cast<double>(specialEventsInteger(parts[i + 1]))));
                    if (count >= 1)
                        specialEventsGift(engine::RewardTag::kRewardTypeLoot, "",
                                          static_cast<int32_t>(specialEventsInteger(parts[i])), 0, count,
                                          kBonusGiver);
                }
                record->setData(std::string(kSpecialEventsCollected));
            } else {
                // The record is not marked as collected here, so it is removed below.
                rt::Log::info(kSpecialEventsLog, "bonus event run " + std::to_string(run->m_Id) +
                                                     " names no loot " + std::to_string(tag->m_LootId) +
                                                     "; skipped");
            }
            break;
        default:
            break;
        }
        // A paid run keeps its record, so that a later list naming it again pays nothing.
        if (!specialEventsIsPaid(record))
            player.removeSpecialEventSaveData(run->m_Id);
    }
}

// Gives the override's value and not a yes or no; 0 means that no active run changes this monster.
double SpecialEventsManager::isModifiedBeast(const engine::MonsterTag& monster) {
    const auto& beasts = specialEvents().modifiedBeasts;
    const auto found = beasts.find(monster.id);
    return found == beasts.end() ? 0 : found->second;
}

void SpecialEventsManager::setTrace(Trace trace) {
    // An empty function turns tracing off, as specialEventsTrace tests it before each call.
    specialEvents().trace = std::move(trace);
}

void SpecialEventsManager::clearSpecialEventData() {
    SpecialEventsState& state = specialEvents();
    // Only the process forgets the runs. The player's records stay, so a goodwill gift marked as
    // collected is not sent again when the next reply lists its run as new.
    state.active.clear();
    // At server time t the timer now sees t + 1 seconds gone by, so it asks again at its next tick
    // once t has reached the period.
    state.lastRefreshTime = -1;
}

const std::vector<SpecialEventsManager::StatePtr>& SpecialEventsManager::activeStates() {
    return specialEvents().active;
}

double SpecialEventsManager::lastRefreshTime() {
    return specialEvents().lastRefreshTime;
}

void SpecialEventsManager::reset() {
    SpecialEventsState& state = specialEvents();
    if (state.listensToTimer) {
        if (const auto& timer = TimeManager::fiveSecondTimer())
            timer->removeEventListener(rt::Event::kTimer, specialEventsTimerListener());
    }
    // Gives null when the dispatcher is already gone. Both event types are removed because the
    // state doesn't note which of them was registered.
    if (const auto player = state.listenedPlayer.lock()) {
        player->removeEventListener(kSpecialEventsGameVarChange, specialEventsPlayerListener());
        player->removeEventListener(kSpecialEventsAddedEvoItem, specialEventsPlayerListener());
    }
    // Has to come before the state is replaced, because the earlier lookups are held in it.
    if (state.installedLookups)
        engine::MonsterEventLookups::install(state.replacedLookups);
    state = SpecialEventsState{};
}

} // namespace managers
