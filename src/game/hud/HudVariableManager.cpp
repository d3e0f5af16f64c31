/*
 * Keeps a registry of named values that HUD elements read by path, and redraws elements when a
 * watched model dispatches an event. A path splits into a key, interned to a slot holding the
 * value, and a chain of property steps walked on each read. For redraws, a path is matched to a
 * model and an event name, and the event handler finds the elements by the model's address. Both
 * halves share one static state, in which bindings are slot indexes. A reset replaces that state
 * and raises a generation number, which turns older bindings into no-ops.
 */
#include "game/hud/HudVariableManager.h"

#include "engine/creatures/Pet.h"
#include "engine/util/Utils.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudServices.h"
#include "game/hud/MonsterBinding.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/TipsManager.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game::hud {

namespace {

// A class as a value: its statics are its properties ("tipmanager$...").
class HudVariableManagerClassValue : public rt::Object {
public:
    // Only a reference to the class info is kept, so the info must outlive this value.
    explicit HudVariableManagerClassValue(const rt::ClassInfo& info) : m_Class(info) {}
    // A static the class lacks reads as null instead of undefined, the same convention
    // getValueInObject follows for missing members.
    rt::Value get(std::string_view name) const override {
        rt::Value value = m_Class.getStatic(name);
        return value.isUndefined() ? rt::Value::null() : value;
    }
    std::string toString() const override { return "[class " + m_Class.name() + "]"; }

private:
    const rt::ClassInfo& m_Class;
};

// One property text of a model and the event its model dispatches after the change.
struct HudVariableManagerRow {
    std::string_view property;
    std::string_view event;
};

// Several properties may share one event: "fuel" and "getFuel" both lead to "EventFuelChange", so
// an element bound to both is still registered once. The event texts must equal what the model
// dispatches character for character, because subscription and lookup both go by the string.
constexpr std::array kHudVariableManagerPlayerRows = std::to_array<HudVariableManagerRow>({
    {"fuel", "EventFuelChange"},
    {"getFuel", "EventFuelChange"},
    {"getFuelInt", "EventFuelChange"},
    {"getMaxFuel", "EventFuelChange"},
    {"currency", "EVENT_CURRENCY_CHANGE"},
    {"getDust", "kEventDustChange"},
    {"maxCurrency", "kEventCompleteAppointment"},
    {"getMaxCurrency", "kEventCompleteAppointment"},
    {"getCurrency2", "EVENT_CURRENCY2_CHANGE"},
    {"getXpTowardNextLevel", "EVENT_XP_CHANGE"},
    {"level", "EVENT_LEVELED_UP"},
    {"getRecentlyUnlockedAchievements", "EVENT_SKILL_POINTS_CHANGE"},
    {"getUnlockedAndCompleteAchievements", "EVENT_SKILL_POINTS_CHANGE"},
    {"getCompleteAchievementsCount", "EVENT_SKILL_POINTS_CHANGE"},
    {"getUnlockedAndUnseenStoreItems", "kEventStoreItemStatusChange"},
    {"addedEvoItem", "EVENT_ADDED_EVO_ITEM"},
    {"subtractedEvoItem", "EVENT_SUBTRACTED_EVO_ITEM"},
    {"getMedals", "kEventMedalChange"},
    {"alliance", "EVENT_ALLIANCE_REFRESH_COMPLETE"},
    {"allianceChat", "EVENT_ALLIANCE_MESSAGE_UPDATE"},
    {"globalChat", "kEventGlobalChatMessageUpdate"},
    {"getGiftsReceievedCount", "kEventRecievedGift"},
    {"getTotalGiftsLeftToGive", "kEventGiveGift"},
});

constexpr std::array kHudVariableManagerPetRows = std::to_array<HudVariableManagerRow>({
    {"trainingXp", "petXpChanged"},
    {"incLevel", "petLevelChanged"},
    {"lunarProductionPerMinute", "petLevelChanged"},
    {"lunarProductionPerHour", "petLevelChanged"},
    {"echelon", "petEchelonChanged"},
    {"evolution", "petEvolutionChanged"},
    {"petName", "petNameChanged"},
    {"skills", "petSkillsChanged"},
    {"describeMonsterSkills", "petSkillsChanged"},
});

// The whole property text has to match, and the first matching row wins. An empty result means
// that no event is known for the property, and the caller then watches nothing.
template <std::size_t N>
std::string_view hudVariableManagerEventOf(const std::array<HudVariableManagerRow, N>& rows,
                                           std::string_view property) {
    for (const auto& row : rows) {
        if (row.property == property)
            return row.event;
    }
    return {};
}

// Which dispatcher family a model belongs to.
enum class HudVariableManagerKind : uint8_t { Gpu2d, Runtime };

struct HudVariableManagerInfo {
    // The address under which the model is filed in the listeners map. It is compared and looked
    // up but not dereferenced, so it may outlast the model.
    const rt::Object* key = nullptr;
    std::weak_ptr<rt::Object> object;
    std::string event;
};

struct HudVariableManagerWatchers {
    std::string event;
    // Raw pointers identify; the weak ones tell whether the element still lives.
    std::vector<std::pair<const HudElement*, std::weak_ptr<HudElement>>> elements;
};

// The model is held weakly, so watching it does not keep it alive. There is one entry per
// subscribed event name, and hudVariableManagerRemove drops the entry together with its last
// element.
struct HudVariableManagerWatch {
    std::weak_ptr<rt::Object> object;
    HudVariableManagerKind kind = HudVariableManagerKind::Gpu2d;
    std::vector<HudVariableManagerWatchers> events;
};

// One interned key: its value (undefined: none stored) and how many bindings hold it.
struct HudVariableManagerSlot {
    std::string key;
    rt::Value value;
    // Counted up by bind and down by release. While it is above zero the slot keeps its key even
    // without a value, so a binding made before the value is stored sees it later.
    uint32_t uses = 0;
};

// Together with std::equal_to<> this lets the key map be searched by string_view without building
// a std::string for each lookup.
struct HudVariableManagerKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Listeners and elements describe the same registrations from two sides: by model, to find whom to
// redraw, and by element, to find what to undo. A change to one has to be matched in the other.
// Likewise each entry in keys points at the slot that carries the same key text.
struct HudVariableManagerState {
    // Slots are reused once neither a value nor a binding holds them.
    std::vector<HudVariableManagerSlot> slots;
    std::vector<uint32_t> freeSlots;
    std::unordered_map<std::string, uint32_t, HudVariableManagerKeyHash, std::equal_to<>> keys;
    std::unordered_map<const rt::Object*, HudVariableManagerWatch> listeners;
    std::unordered_map<const HudElement*, std::vector<HudVariableManagerInfo>> elements;
};

// Set when the registry ends at exit, before its values go: elements they
// held, and elements held by other statics, let go of their bindings then,
// which must not reach into the registry any more.
bool s_HudVariableManagerEnded = false;

// A destructor's body runs before its members are destroyed, so the flag is already up when the
// slot values in state go and their owners call back.
struct HudVariableManagerHolder {
    HudVariableManagerState state;
    ~HudVariableManagerHolder() { s_HudVariableManagerEnded = true; }
};

HudVariableManagerState& hudVariableManagerState() {
    static HudVariableManagerHolder holder;
    return holder.state;
}

// Kept outside the state so that a reset can replace the state without setting the count back. It
// starts at 1, so a binding with generation 0 matches no registry.
uint64_t& hudVariableManagerGeneration() {
    static uint64_t generation = 1;
    return generation;
}

// The pointer leads into the slots vector and is good only until the next intern, which may grow
// the vector.
const HudVariableManagerSlot* hudVariableManagerFindSlot(std::string_view key) {
    auto& state = hudVariableManagerState();
    const auto found = state.keys.find(key);
    return found == state.keys.end() ? nullptr : &state.slots[found->second];
}

// Returns the key's slot, making one if needed. A new slot has neither value nor use yet, so the
// caller must give it one or pass it to hudVariableManagerMaybeFree; otherwise it would stay
// occupied for nothing.
uint32_t hudVariableManagerIntern(std::string_view key) {
    auto& state = hudVariableManagerState();
    if (const auto found = state.keys.find(key); found != state.keys.end())
        return found->second;
    uint32_t slot = 0;
    // Freed indexes are taken first. Live slots are never moved to another index, because bindings
    // remember theirs.
    if (!state.freeSlots.empty()) {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(state.slots.size());
        state.slots.emplace_back();
    }
    state.slots[slot].key = std::string(key);
    state.keys.emplace(state.slots[slot].key, slot);
    return slot;
}

// A slot that neither holds a value nor is bound goes back to the free list.
void hudVariableManagerMaybeFree(uint32_t slot) {
    auto& state = hudVariableManagerState();
    HudVariableManagerSlot& entry = state.slots[slot];
    if (entry.uses > 0 || !entry.value.isUndefined())
        return;
    // The map entry goes first, while the slot still has the key text needed to find it.
    state.keys.erase(entry.key);
    entry.key.clear();
    entry.key.shrink_to_fit();
    // A slot must not come here again while it is free: it would pass the test above once more, be
    // listed twice and be given to two keys. Callers therefore arrive only from a slot in use.
    state.freeSlots.push_back(slot);
}

// A binding path's key and, after its "$", its property steps (none without one).
std::pair<std::string_view, std::optional<std::string_view>> hudVariableManagerSplit(std::string_view path) {
    const auto lastDot = path.rfind('.');
    // The search for "$" starts at the last dot, so a "$" before that dot belongs to the key.
    // "a.b$c" gives key "a.b" and steps "c", while "a$b.c" has no "$" after its dot and is a key
    // as a whole.
    const auto dollar = path.find('$', lastDot == std::string_view::npos ? 0 : lastDot);
    if (dollar == std::string_view::npos)
        return {path, std::nullopt};
    return {path.substr(0, dollar), path.substr(dollar + 1)};
}

void hudVariableManagerOnEvent(const rt::Object* object, const std::string& event);

// The current target is the object the listener was added to, and its address is the key of the
// listeners map.
void hudVariableManagerOnGpuEvent(gpu2d::events::Event& event) {
    hudVariableManagerOnEvent(event.currentTarget(), event.type());
}

void hudVariableManagerOnRuntimeEvent(rt::Event& event) {
    hudVariableManagerOnEvent(event.currentTarget(), event.type());
}

// Adds or removes the one shared handler for an event. The watch's kind picks the dispatcher
// family to cast to. If the model has already died there is nothing left to detach from, and the
// call does nothing.
void hudVariableManagerSubscribe(const HudVariableManagerWatch& watch, const std::string& event,
                                 bool subscribe) {
    auto object = watch.object.lock();
    if (!object)
        return;
    if (watch.kind == HudVariableManagerKind::Gpu2d) {
        auto* dispatcher = dynamic_cast<gpu2d::events::EventDispatcher*>(object.get());
        if (!dispatcher)
            return;
        gpu2d::events::EventListener listener(&hudVariableManagerOnGpuEvent);
        if (subscribe)
            dispatcher->addEventListener(event, listener);
        else
            dispatcher->removeEventListener(event, listener);
        return;
    }
    auto* dispatcher = dynamic_cast<rt::EventDispatcher*>(object.get());
    if (!dispatcher)
        return;
    rt::EventListener listener(&hudVariableManagerOnRuntimeEvent);
    if (subscribe)
        dispatcher->addEventListener(event, listener);
    else
        dispatcher->removeEventListener(event, listener);
}

// The result points into watch.events and is no longer valid once an entry is added or erased
// there.
HudVariableManagerWatchers* hudVariableManagerFind(HudVariableManagerWatch& watch, std::string_view event) {
    for (auto& watchers : watch.events) {
        if (watchers.event == event)
            return &watchers;
    }
    return nullptr;
}

void hudVariableManagerOnEvent(const rt::Object* object, const std::string& event) {
    auto& listeners = hudVariableManagerState().listeners;
    auto found = listeners.find(object);
    if (found == listeners.end())
        return;
    HudVariableManagerWatchers* watchers = hudVariableManagerFind(found->second, event);
    if (!watchers)
        return;
    // A snapshot: redraw requests may come back into the registry.
    std::vector<std::shared_ptr<HudElement>> alive;
    alive.reserve(watchers->elements.size());
    for (const auto& [raw, weak] : watchers->elements) {
        if (auto element = weak.lock())
            alive.push_back(std::move(element));
    }
    // The shared pointers keep each element alive through the loop, and the registry's own list is
    // not read again. An element unregistered by an earlier redraw in this pass is therefore still
    // redrawn once.
    for (const auto& element : alive)
        element->updateDisplay();
}

// The model and event a path of an element watches; none when its row is missing.
std::optional<std::pair<rt::ObjectPtr, std::pair<HudVariableManagerKind, std::string>>>
hudVariableManagerCreateInfo(const HudElement& element, std::string_view path) {
    // This split is at the first "$", unlike the one for values, and the rest is matched as one
    // text. "pet$skills" finds the row "skills", but the property of "pet$skills$x" is "skills$x",
    // which has no row and so is not watched.
    const auto dollar = path.find('$');
    const std::string_view key = path.substr(0, dollar);
    const std::string_view property =
        dollar == std::string_view::npos ? std::string_view() : path.substr(dollar + 1);
    // An object that is not a gpu2d dispatcher counts as no model, since it could not be
    // subscribed to.
    auto modelOf = [&](const char* name) -> rt::ObjectPtr {
        rt::ObjectPtr object = element.getValue(name).asObject();
        return std::dynamic_pointer_cast<gpu2d::events::EventDispatcher>(object) ? object : nullptr;
    };
    std::string_view event;
    rt::ObjectPtr model;
    HudVariableManagerKind kind = HudVariableManagerKind::Gpu2d;
    if (key == HudVariableManager::kValuePlayer) {
        event = hudVariableManagerEventOf(kHudVariableManagerPlayerRows, property);
        if (!event.empty())
            model = modelOf(HudVariableManager::kValuePlayer);
    } else if (key == HudVariableManager::kValuePet) {
        // A pet announces its changes on its own dispatcher; other creatures never change.
        event = hudVariableManagerEventOf(kHudVariableManagerPetRows, property);
        // The model to watch is the pet's dispatcher, not the pet, so the listeners map is keyed
        // by the dispatcher's address.
        if (!event.empty()) {
            if (const auto pet = MonsterBinding::pet(element.getValue(HudVariableManager::kValuePet)))
                model = pet->events().shared_from_this();
        }
    } else if (key == HudVariableManager::kValueTimeRemaining) {
        // The value is tested only now, when the listener is added. An element whose value is
        // false at this moment is not put on the timer, and nothing here tries again later.
        if (element.getValue(HudVariableManager::kValueTimeRemaining).toBoolean()) {
            model = managers::TimeManager::secondTimer();
            event = rt::Event::kTimer;
            kind = HudVariableManagerKind::Runtime;
        }
    }
    if (!model || event.empty())
        return std::nullopt;
    return std::make_pair(model, std::make_pair(kind, std::string(event)));
}

// Undoes one registration from the model's side. The subscription is given up only when the
// event's last element leaves, and the watch only when its last event goes.
void hudVariableManagerRemove(const HudElement* element, const HudVariableManagerInfo& info) {
    auto& listeners = hudVariableManagerState().listeners;
    auto found = listeners.find(info.key);
    if (found == listeners.end())
        return;
    HudVariableManagerWatch& watch = found->second;
    HudVariableManagerWatchers* watchers = hudVariableManagerFind(watch, info.event);
    if (!watchers)
        return;
    auto& list = watchers->elements;
    auto entry =
        std::find_if(list.begin(), list.end(), [&](const auto& pair) { return pair.first == element; });
    if (entry == list.end())
        return;
    list.erase(entry);
    if (!list.empty())
        return;
    hudVariableManagerSubscribe(watch, info.event, false);
    // The pointer is turned into an index for erase, and neither it nor the list reference may be
    // used after this.
    watch.events.erase(watch.events.begin() + (watchers - watch.events.data()));
    if (watch.events.empty())
        listeners.erase(found);
}

} // namespace

// ---- variables ---------------------------------------------------------------------

rt::Value HudVariableManager::getHashValue(std::string_view key) {
    // A plain lookup: asking for an unknown key makes no slot. Undefined and null both come out as
    // null.
    const HudVariableManagerSlot* slot = hudVariableManagerFindSlot(key);
    if (!slot || slot->value.isNullish())
        return rt::Value::null();
    return slot->value;
}

// Storing undefined is the same as clearing the key, and frees the slot if no binding holds it. A
// stored null counts as a value and keeps the slot.
void HudVariableManager::addToHash(std::string_view key, rt::Value value) {
    if (s_HudVariableManagerEnded)
        return;
    const uint32_t slot = hudVariableManagerIntern(key);
    // The old value goes once the slot is whole again: its end may let go of bindings.
    rt::Value old = std::exchange(hudVariableManagerState().slots[slot].value, std::move(value));
    hudVariableManagerMaybeFree(slot);
}

rt::Value HudVariableManager::removeHashValue(std::string_view key) {
    if (s_HudVariableManagerEnded)
        return rt::Value::null();
    auto& state = hudVariableManagerState();
    const auto found = state.keys.find(key);
    if (found == state.keys.end())
        return rt::Value::null();
    // The index is copied out because freeing the slot erases the map entry that found points to.
    const uint32_t slot = found->second;
    // If bindings remain, only the value goes; the slot and its key stay, and those bindings read
    // null until a new value is stored.
    rt::Value value = std::exchange(state.slots[slot].value, rt::Value());
    hudVariableManagerMaybeFree(slot);
    return value.isNullish() ? rt::Value::null() : value;
}

rt::Value HudVariableManager::getValue(std::string_view path) {
    const auto [key, chain] = hudVariableManagerSplit(path);
    rt::Value value = getHashValue(key);
    return chain ? followChain(std::move(value), *chain) : value;
}

// Walks the steps from left to right, each on the result of the one before. For "a$b" the first
// round reads "a" and leaves "b", and the second finds no "$" and ends. A null on the way ends the
// walk with null.
rt::Value HudVariableManager::followChain(rt::Value value, std::string_view chain) {
    // "index$": the bound value itself.
    if (value.isNullish() || chain.empty())
        return value;
    while (!value.isNullish()) {
        const auto next = chain.find('$');
        const std::string_view name = chain.substr(0, next);
        rt::Value step = getValueInObject(value, name);
        // This also applies when the member exists but reads as null, so a static of the same name
        // then takes its place.
        if (step.isNullish()) {
            // A member the object lacks may be a static of its class.
            if (const rt::Object* object = value.asObject().get()) {
                if (const rt::ClassInfo* info = object->classInfo())
                    step = info->getStatic(name);
            }
        }
        value = step.isUndefined() ? rt::Value::null() : step;
        if (next == std::string_view::npos)
            break;
        chain.remove_prefix(next + 1);
    }
    return value;
}

HudVariableManager::Binding HudVariableManager::bind(std::string_view path) {
    const auto [key, chain] = hudVariableManagerSplit(path);
    Binding binding;
    binding.slot = hudVariableManagerIntern(key);
    binding.generation = hudVariableManagerGeneration();
    // Counted straight after interning, so that a slot made for this binding is not left without a
    // holder.
    ++hudVariableManagerState().slots[binding.slot].uses;
    // An empty chain is kept apart from none, though both yield the stored value itself.
    if (chain) {
        binding.hasChain = true;
        binding.chain = std::string(*chain);
    }
    return binding;
}

// A binding from before a reset gives null. The generation test has to come first, since its slot
// index may belong to another key or lie beyond the end of the new registry.
rt::Value HudVariableManager::valueOf(const Binding& binding) {
    if (binding.generation != hudVariableManagerGeneration())
        return rt::Value::null();
    const rt::Value& stored = hudVariableManagerState().slots[binding.slot].value;
    // Copied before the chain is followed: a reader may run code that interns a key, and growing
    // the slots would leave the reference dangling.
    rt::Value value = stored.isNullish() ? rt::Value::null() : stored;
    return binding.hasChain ? followChain(std::move(value), binding.chain) : value;
}

// Each bind needs exactly one release. The binding is not marked as spent, so releasing it twice
// could use up the count of another holder of the same key.
void HudVariableManager::release(const Binding& binding) {
    if (s_HudVariableManagerEnded || binding.generation != hudVariableManagerGeneration())
        return;
    auto& state = hudVariableManagerState();
    // The count is unsigned and would wrap below zero. Returning here also keeps a slot that is
    // already free from being listed again.
    if (binding.slot >= state.slots.size() || state.slots[binding.slot].uses == 0)
        return;
    --state.slots[binding.slot].uses;
    hudVariableManagerMaybeFree(binding.slot);
}

uint64_t HudVariableManager::generation() {
    return hudVariableManagerGeneration();
}

// Counts slots in use: with five made and two on the free list it gives three.
std::size_t HudVariableManager::slotCount() {
    const auto& state = hudVariableManagerState();
    return state.slots.size() - state.freeSlots.size();
}

// Looks for a declared field, then a declared reader, then asks the object itself. A value that is
// not an object has no members and gives null.
rt::Value HudVariableManager::getValueInObject(const rt::Value& value, std::string_view name) {
    const rt::Object* object = value.asObject().get();
    if (!object)
        return rt::Value::null();
    if (const rt::ClassInfo* info = object->classInfo()) {
        if (const rt::FieldInfo* field = info->findField(name))
            return field->get(*object);
        // Only declared readers are called: a method the art names by chance
        // ("pet$incLevel") must not run at each redraw.
        if (const rt::ClassInfo::Reader* reader = info->findReader(name))
            return (*reader)(*object);
    }
    rt::Value member = object->get(name);
    return member.isUndefined() ? rt::Value::null() : member;
}

void HudVariableManager::init() {
    addToHash(kValueGame, HudServices::get().gameInstance());
    // Without a player a null is stored, which keeps the key present in the registry.
    addToHash(kValuePlayer, game::Player::player() ? rt::Value(game::Player::player()) : rt::Value::null());
    addToHash(kValueTipManager, rt::Value(std::make_shared<HudVariableManagerClassValue>(
                                    managers::TipsManager::staticClassInfo())));
}

// ---- redraw bindings ---------------------------------------------------------------

void HudVariableManager::addListener(HudElement& element, std::string_view path) {
    auto info = hudVariableManagerCreateInfo(element, path);
    if (!info)
        return;
    const rt::ObjectPtr& model = info->first;
    const HudVariableManagerKind kind = info->second.first;
    const std::string& event = info->second.second;
    // Two paths of one element may lead to the same event. A second entry would redraw the element
    // twice for each dispatch.
    if (hasEventListener(*model, event, &element))
        return;
    auto& listeners = hudVariableManagerState().listeners;
    auto found = listeners.find(model.get());
    // An entry of a dead object at a reused address is stale.
    if (found != listeners.end() && found->second.object.expired())
        listeners.erase(found);
    HudVariableManagerWatch& watch = listeners[model.get()];
    watch.object = model;
    watch.kind = kind;
    HudVariableManagerWatchers* watchers = hudVariableManagerFind(watch, event);
    // The model is subscribed to once per event, for the first element; later elements only join
    // the list.
    if (!watchers) {
        watch.events.push_back({event, {}});
        watchers = &watch.events.back();
        hudVariableManagerSubscribe(watch, event, true);
    }
    watchers->elements.emplace_back(&element, element.sharedAs<HudElement>());
    hudVariableManagerState().elements[&element].push_back({model.get(), model, event});
}

// The registration is keyed by the element's address and does not go away by itself when the
// element dies, so this has to be called for it.
void HudVariableManager::removeListeners(HudElement& element) {
    if (s_HudVariableManagerEnded)
        return;
    auto& elements = hudVariableManagerState().elements;
    auto found = elements.find(&element);
    if (found == elements.end())
        return;
    // The records are taken out and the map entry erased first, so the loop below works on its own
    // copy and not on the shared map.
    std::vector<HudVariableManagerInfo> infos = std::move(found->second);
    elements.erase(found);
    for (auto info = infos.rbegin(); info != infos.rend(); ++info)
        hudVariableManagerRemove(&element, *info);
}

// Without an element it tells whether the event is watched for anyone. An entry whose object has
// died counts as absent, since a new object may have the same address.
bool HudVariableManager::hasEventListener(const rt::Object& object, std::string_view event,
                                          const HudElement* element) {
    auto& listeners = hudVariableManagerState().listeners;
    auto found = listeners.find(&object);
    if (found == listeners.end() || found->second.object.expired())
        return false;
    HudVariableManagerWatchers* watchers = hudVariableManagerFind(found->second, event);
    if (!watchers)
        return false;
    if (!element)
        return true;
    return std::any_of(watchers->elements.begin(), watchers->elements.end(),
                       [&](const auto& pair) { return pair.first == element; });
}

void HudVariableManager::migrateObject(const rt::Value& oldObject, const rt::Value& newObject) {
    Debug::log("HudVariableManager.migrating old:" + engine::Utils::address(oldObject).toString() +
                   " new: " + engine::Utils::address(newObject).toString(),
               0);
    const rt::ObjectPtr& oldPtr = oldObject.asObject();
    const rt::ObjectPtr& newPtr = newObject.asObject();
    // Both tests matter. A null old pointer would match every slot whose value is not an object
    // and overwrite them all. With equal pointers, erasing the new object's entry below would
    // destroy the very entry found refers to.
    if (!oldPtr || oldPtr == newPtr)
        return;
    auto& state = hudVariableManagerState();
    for (auto& [element, infos] : state.elements) {
        for (auto& info : infos) {
            if (info.key == oldPtr.get()) {
                info.key = newPtr.get();
                info.object = newPtr;
            }
        }
    }
    // Erasing another key from an unordered_map leaves this iterator valid, so it can be looked up
    // before the new object's entry is dropped.
    auto found = state.listeners.find(oldPtr.get());
    if (newPtr)
        state.listeners.erase(newPtr.get());
    if (found != state.listeners.end()) {
        // Moved out before the erase, which destroys the entry that found points to.
        HudVariableManagerWatch watch = std::move(found->second);
        state.listeners.erase(oldPtr.get());
        if (newPtr) {
            watch.object = newPtr;
            state.listeners[newPtr.get()] = std::move(watch);
        }
    }
    for (auto& slot : state.slots) {
        if (slot.value.asObject() == oldPtr)
            slot.value = newObject;
    }
}

void HudVariableManager::reset() {
    auto& state = hudVariableManagerState();
    // Must come before the state is replaced, because the watches are what tells which handlers to
    // detach.
    for (auto& [key, watch] : state.listeners) {
        for (const auto& watchers : watch.events)
            hudVariableManagerSubscribe(watch, watchers.event, false);
    }
    // The values end after the registry is new: elements they held let go of
    // bindings of the old generation, which is a no-op.
    ++hudVariableManagerGeneration();
    HudVariableManagerState old = std::move(state);
    // A moved-from container has no guaranteed contents, so the state is set to a fresh one
    // explicitly. The old one is destroyed on return.
    state = HudVariableManagerState();
}

// Entries of dead models are included until they are removed or replaced, so this can exceed the
// number of living ones.
std::size_t HudVariableManager::watchedObjectCount() {
    return hudVariableManagerState().listeners.size();
}

} // namespace game::hud
