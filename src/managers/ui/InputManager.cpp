/*
 * Turns native mouse input, world key events and timed gestures into events for one prioritised
 * handler chain, and keeps a separate registry of listeners on world display objects. The native
 * mouse callbacks record the time of the input, find the playfield object under the pointer,
 * update the press, drag and click state, and pass a wrapped event to processEvent. Registry
 * listeners are reached through checkFunction instead, which is hooked to a target and looks up
 * the functions to call. Both registries share one state object and the flag for a running pass;
 * additions made during a pass are queued and filed once the outermost pass ends. init()
 * subscribes the callbacks and reset() undoes that and returns the shared state to its starting
 * values, while the block functions take the callbacks off the stage or stop events before them.
 */
#include "managers/ui/InputManager.h"

#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/MouseEvent.h"
#include "engine/objects/GameObj.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/KeyboardEvent.h"
#include "managers/combat/CampaignManager.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputServices.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/events/TransformGestureEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/platform/Multitouch.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace managers {

namespace {

constexpr const char* kInputLog = "InputManager";
// Milliseconds between two clicks, compared with a strict less-than: 199 ms apart is a double
// click, 200 ms is not.
constexpr uint32_t kDoubleClickWindow = 200;
constexpr double kDoubleClickDistance = 10;
// Serves both as the delay of the long-press timer and as the least age a drag must have before
// that timer may still count as a long press.
constexpr double kLongPressMs = 875;
// The length limits are fractions of the stage height, so they scale with the screen: at a height
// of 768 this one is 38.4 units and the flick limit below is 3.84.
constexpr double kClickMaxDragLengthAsPercentStageHeight = 0.05;
constexpr double kClickMaxMouseDownTimeSeconds = 0.25;
constexpr double kClickMinFlickLengthAsPercentStageHeight = 0.005;
constexpr double kClickMaxFlickFalloffTimeSeconds = 0.075;

using DisplayObject = gpu2d::display::DisplayObject;
using HandlerPtr = std::shared_ptr<vo::InputHandlerVO>;

// One listener on a world display object.
struct ListenerTargetVO {
    // Weak, because an entry can wait in the queue while its object dies; addHandlersInWaiting
    // then discards it.
    std::weak_ptr<DisplayObject> target;
    std::string eventType;
    InputManager::ListenerFunction eventFunction;
    // Lets the listener run while specific targets are set and its own target is not among them.
    bool skipChecks = false;
    int32_t priority = 0;
    // Copied out of the caller's array at registration and handed to the function on each call, so
    // later changes to that array's length or order have no effect here.
    std::vector<rt::Value> params;
};

// A target's listeners in calling order; the target is held weakly, so a
// dead object's entry is dropped when met.
struct ListenerTargetList {
    std::weak_ptr<DisplayObject> target;
    std::vector<ListenerTargetVO> listeners;
};

// Everything reset() can drop by assigning a fresh object. The two ReadyToAdd queues hold
// additions made while a pass runs. The listener map is keyed by raw address and owns no target,
// whereas specificTargets holds strong references and keeps its objects alive until it is cleared.
struct InputManagerState {
    std::vector<HandlerPtr> handlers;
    std::vector<HandlerPtr> handlersReadyToAdd;
    std::vector<ListenerTargetVO> listenersReadyToAdd;
    std::unordered_map<const DisplayObject*, ListenerTargetList> listeners;
    std::vector<std::shared_ptr<DisplayObject>> specificTargets;
};

// Built on first use, so a static initialiser elsewhere can register input before this file's own
// statics would have been set up.
InputManagerState& inputState() {
    static InputManagerState state;
    return state;
}

// Files before the first entry of lower or equal priority: descending, and
// the newest first among equals.
template <typename List, typename Entry> void fileByPriority(List& list, Entry entry, int32_t priority) {
    // With priorities 5, 3, 3, 1 in the list, a new 3 goes in at index 1, ahead of both older 3s.
    // The list must already be in descending order, which holds as long as entries are added
    // through here.
    auto position = std::find_if(list.begin(), list.end(), [&](const auto& existing) {
        if constexpr (std::is_same_v<std::decay_t<decltype(existing)>, HandlerPtr>)
            return existing->priority <= priority;
        else
            return existing.priority <= priority;
    });
    list.insert(position, std::move(entry));
}

// The live entry of a target, dropping one whose object has died.
ListenerTargetList* listenersOf(const DisplayObject* target) {
    // The key is a bare address, which a new object can reuse after the old one dies. Comparing
    // the locked weak pointer with the key tells the two apart, so a newcomer does not inherit the
    // dead object's listeners. The returned pointer stays valid until that entry is erased;
    // insertions into the map do not move it.
    auto& listeners = inputState().listeners;
    auto found = listeners.find(target);
    if (found == listeners.end())
        return nullptr;
    if (found->second.target.lock().get() != target) {
        listeners.erase(found);
        return nullptr;
    }
    return &found->second;
}

// Guards the pointer callbacks against an event of another class: they get an exception here
// instead of a null pointer to dereference.
const rt::MouseEvent* requireMouseEvent(const rt::Event& e) {
    auto* mouse = dynamic_cast<const rt::MouseEvent*>(&e);
    if (!mouse)
        throw rt::ReferenceError("InputManager: Cannot access a property or method of a null object reference.",
                                 1009);
    return mouse;
}

// True when the stage itself was hit and no native display object on top of it. Presses and clicks
// meant for the world are recognised this way.
bool targetIsNativeStage(const rt::Event& e) {
    return game::Globals::nativeStage && e.target() == game::Globals::nativeStage;
}

} // namespace

// Clock readings are kept in 32 unsigned bits. Subtracting two of them as unsigned values still
// gives the right interval if the counter has wrapped in between, which onClick relies on.
uint32_t InputManager::now() {
    return rt::num::toUint32(TimeManager::getTime());
}

// Prefers the world stage, then the native one, then a fixed 768, so the drag and flick ratios
// have a height to divide by even with no stage present.
double InputManager::worldStageHeight() {
    if (game::Globals::stage)
        return game::Globals::stage->stageHeight();
    return game::Globals::nativeStage ? game::Globals::nativeStage->stageHeight() : 768;
}

rt::Point InputManager::nativePointer() {
    if (!game::Globals::nativeStage)
        return {};
    return {game::Globals::nativeStage->mouseX(), game::Globals::nativeStage->mouseY()};
}

// ---- start-up ------------------------------------------------------------------------------------

void InputManager::init(const void*) {
    // Listeners still waiting from an earlier run are dropped before new input can cause them to
    // be filed.
    inputState().listenersReadyToAdd.clear();
    rt::Multitouch::setInputMode("gesture");
    std::string gestures;
    for (const auto& gesture : rt::Multitouch::supportedGestures())
        gestures += (gestures.empty() ? "" : ",") + gesture;
    rt::Log::info(kInputLog, "Supported multitouch gestures: " + gestures);
    // The wheel is left out here because subscribeKeys() adds it on desktop.
    subscribeWorldInput(false);
    subscribeKeys();
    s_Inited = true;
    s_LastEventTime = now();
}

// Detaches the clicks, presses, moves and keys but leaves the registries and the drag state alone.
// Gesture zoom and the wheel are not in this list; reset() takes them off through
// unsubscribeWorldInput(). Each stage is tested for null because either may already be gone at
// shutdown.
void InputManager::uninit(const void*) {
    if (rt::NativeStage* stage = game::Globals::nativeStage) {
        stage->removeEventListener("click", rt::EventListener(&InputManager::onClick));
        stage->removeEventListener("mouseDown", rt::EventListener(&InputManager::onDown));
        stage->removeEventListener("mouseUp", rt::EventListener(&InputManager::onUp));
        stage->removeEventListener("mouseMove", rt::EventListener(&InputManager::onMove));
        stage->removeEventListener("mouseOver", rt::EventListener(&InputManager::onOver));
        stage->removeEventListener("mouseOut", rt::EventListener(&InputManager::onOut));
    }
    if (gpu2d::display::Stage* world = game::Globals::stage) {
        world->removeEventListener("keyDown", gpu2d::events::EventListener(&InputManager::onKeyDown));
        world->removeEventListener("keyUp", gpu2d::events::EventListener(&InputManager::onKeyUp));
    }
    if (rt::NativeStage* stage = game::Globals::nativeStage)
        stage->removeEventListener("keyDown", rt::EventListener(&InputManager::getEscape));
    if (rt::Application::exists())
        rt::Application::instance().removeEventListener("keyDown", rt::EventListener(&InputManager::handleAndroidKeys));
}

// Callbacks come off first, so that no input arrives while the state is being cleared. The
// registry and the timer must then be used before they are overwritten: the map is what tells
// which objects carry a checkFunction hook, and the timer id is needed to cancel the pending call.
void InputManager::reset() {
    uninit();
    unsubscribeWorldInput();
    unblockAllInput();
    if (rt::NativeStage* stage = game::Globals::nativeStage) {
        // The stage may still carry these from installNativeStageReset(), whatever its nesting
        // count. They are removed outright, and the count is set to 0 further down to match.
        for (const char* type : {"click", "mouseDown", "mouseUp", "mouseMove"})
            stage->removeEventListener(type, rt::EventListener(&InputManager::resetLastEventTimeMouseEvent), true);
    }
    auto& state = inputState();
    for (auto& [target, entry] : state.listeners) {
        if (auto object = entry.target.lock()) {
            for (const auto& listener : entry.listeners)
                object->removeEventListener(listener.eventType,
                                            gpu2d::events::EventListener(&InputManager::checkFunction));
        }
    }
    // A timer left running would call onPlayfieldTargetLongPress() after the reset.
    if (playfieldTargetLongPressTimeout != 0 && rt::Application::exists())
        rt::Application::instance().cancelCall(playfieldTargetLongPressTimeout);
    state = InputManagerState();
    suppressClick = false;
    dragObject = nullptr;
    mouseIsDown = false;
    mouseDownTimeMs = 0;
    dragging = false;
    // Any comparison with NaN is false, so a time limit tested before a drag has set these cannot
    // be met by accident.
    dragStartTime = std::numeric_limits<double>::quiet_NaN();
    dragLastTime = std::numeric_limits<double>::quiet_NaN();
    dragStartPosition = dragLastPosition = dragLastDelta = dragTotalDelta = clickPoint = rt::Point();
    dragDistanceMaxLength = 0;
    s_LastClickTime = 0;
    mouseTarget.reset();
    playfieldClicked = false;
    androidQuitConfirmActive = false;
    playfieldTarget.reset();
    s_LastEventTime = 0;
    s_IsProcessingEvent = false;
    s_SpecificTarget = false;
    onMoveCheck = false;
    playfieldTargetLongPressTimeout = 0;
    s_NativeStageResetStack = 0;
    s_onGestureZoomAnchorPoint = rt::Point();
    stopPropagationEvent = nullptr;
    s_InputBlockedList.clear();
    s_Inited = false;
    s_TotalBlock = false;
}

// ---- handler chain -------------------------------------------------------------------------------

void InputManager::registerHandler(HandlerFunction func, std::string_view name, int32_t priority) {
    auto handler = std::make_shared<vo::InputHandlerVO>();
    handler->func = std::move(func);
    handler->name = std::string(name);
    handler->priority = priority;
    inputState().handlersReadyToAdd.push_back(std::move(handler));
    if (!s_IsProcessingEvent)
        addHandlersInWaiting();
}

// Takes out the first handler in chain order whose function equals the given one; no match is not
// an error.
void InputManager::removeHandler(const HandlerFunction& func) {
    auto& handlers = inputState().handlers;
    auto found = std::find_if(handlers.begin(), handlers.end(),
                              [&](const HandlerPtr& handler) { return handler->func == func; });
    if (found == handlers.end())
        return;
    // A pass in progress walks its own copy; the cleared function makes it skip this one.
    (*found)->func = nullptr;
    handlers.erase(found);
}

// Moves both queues into their sorted lists. Must run outside a pass, which the callers check
// through s_IsProcessingEvent. Since equal priorities put the newest first, two handlers queued as
// A then B with the same priority end up as B, A.
void InputManager::addHandlersInWaiting() {
    auto& state = inputState();
    // First in, first out; a listener filed here may queue nothing new (no pass runs).
    auto waitingListeners = std::exchange(state.listenersReadyToAdd, {});
    for (auto& listener : waitingListeners) {
        auto object = listener.target.lock();
        if (!object)
            continue;
        // This lookup also erases a stale entry left at the same address, so the new one below
        // starts with no listeners.
        ListenerTargetList* entry = listenersOf(object.get());
        if (!entry) {
            entry = &state.listeners[object.get()];
            entry->target = object;
        }
        const int32_t priority = listener.priority;
        fileByPriority(entry->listeners, std::move(listener), priority);
    }
    auto waitingHandlers = std::exchange(state.handlersReadyToAdd, {});
    for (auto& handler : waitingHandlers) {
        // Read into a local before the move. Argument evaluation order is not fixed, so reading
        // handler->priority inside the call could dereference a pointer that has already been
        // moved from.
        const int32_t priority = handler->priority;
        fileByPriority(state.handlers, std::move(handler), priority);
    }
}

// Runs the handlers from highest to lowest priority until one returns STOP_PROPAGATION. A handler
// may start another pass: the guard restores the earlier flag value, so when the inner pass ends
// the flag is still true and the queues wait for the outer one. The extra block ends the guard's
// life before the flag is tested at the bottom; without it that test would always see a running
// pass.
void InputManager::processEvent(gpu2d::events::Event& e) {
    struct PassGuard {
        bool previous = s_IsProcessingEvent;
        PassGuard() { s_IsProcessingEvent = true; }
        // Cleared also when a handler throws; the chain itself catches nothing.
        ~PassGuard() { s_IsProcessingEvent = previous; }
    };
    {
        PassGuard guard;
        // Handlers filed during the pass wait; removed ones have their function cleared.
        const std::vector<HandlerPtr> pass = inputState().handlers;
        for (const HandlerPtr& handler : pass) {
            if (!handler->func)
                continue;
            // A copy: a handler that removes itself clears the stored function while it runs.
            const HandlerFunction func = handler->func;
            if (func(e) == STOP_PROPAGATION)
                break;
        }
        // The native event stops here after any pass that ends normally, whether or not a handler
        // asked for it. Events without a native one behind them, such as keys and long presses,
        // are left alone.
        if (auto* wrapped = dynamic_cast<engine::MouseEvent*>(&e); wrapped && wrapped->nativeEvent())
            wrapped->nativeEvent()->stopPropagation();
    }
    // Not reached when a handler throws; the queue then keeps its entries until the next
    // registration or finished pass files them.
    if (!s_IsProcessingEvent)
        addHandlersInWaiting();
}

// ---- listener registry ---------------------------------------------------------------------------

void InputManager::addEventListener(const std::shared_ptr<DisplayObject>& target, std::string_view eventType,
                                    ListenerFunction eventFunction, int32_t priority, bool skipChecks,
                                    const rt::Value& options) {
    // A null target is ignored, and so is a function already filed for the same target and type:
    // the first registration keeps its priority and parameters.
    if (!target)
        return;
    if (hasEventListener(target.get(), eventType, eventFunction))
        return;
    ListenerTargetVO listener;
    // Parameters are checked before the target is touched, so a call that throws leaves neither a
    // hook nor a queued entry.
    const rt::Value params = engine::Utils::getObjectVal(options, "params", rt::Value());
    if (!params.isNullish()) {
        auto array = std::dynamic_pointer_cast<rt::Array>(params.asObject());
        if (!array)
            throw rt::TypeError("InputManager.addEventListener: \"params\" must be an array", 1034);
        for (uint32_t index = 0; index < array->length(); ++index)
            listener.params.push_back(array->at(index));
    }
    // A target carries one checkFunction hook per event type however many functions are
    // registered, as checkFunction calls all of them itself. During a pass an earlier listener of
    // this type may still be in the queue, where hasEventListener() does not look, so the queue is
    // searched as well before hooking.
    bool queuedSameType = false;
    for (const auto& waiting : inputState().listenersReadyToAdd) {
        if (waiting.target.lock() == target && waiting.eventType == eventType) {
            queuedSameType = true;
            break;
        }
    }
    if (!hasEventListener(target.get(), eventType) && !queuedSameType)
        target->addEventListener(eventType, gpu2d::events::EventListener(&InputManager::checkFunction));
    listener.target = target;
    listener.eventType = std::string(eventType);
    listener.eventFunction = std::move(eventFunction);
    listener.skipChecks = skipChecks;
    listener.priority = priority;
    inputState().listenersReadyToAdd.push_back(std::move(listener));
    if (!s_IsProcessingEvent)
        addHandlersInWaiting();
}

// A null function matches any function, so the call then asks whether the type has a listener at
// all. The type itself must match exactly.
bool InputManager::hasEventListener(const DisplayObject* target, std::string_view eventType,
                                    const ListenerFunction& eventFunction) {
    const ListenerTargetList* entry = listenersOf(target);
    if (!entry)
        return false;
    return std::any_of(entry->listeners.begin(), entry->listeners.end(), [&](const ListenerTargetVO& listener) {
        return listener.eventType == eventType && (!eventFunction || listener.eventFunction == eventFunction);
    });
}

// Needed as an overload because building a string_view from a null pointer is undefined. Here null
// means any type, so null for both arguments asks whether the target has a filed listener of any
// kind.
bool InputManager::hasEventListener(const DisplayObject* target, const char* eventType,
                                    const ListenerFunction& eventFunction) {
    if (eventType)
        return hasEventListener(target, std::string_view(eventType), eventFunction);
    const ListenerTargetList* entry = listenersOf(target);
    if (!entry)
        return false;
    return std::any_of(entry->listeners.begin(), entry->listeners.end(), [&](const ListenerTargetVO& listener) {
        return !eventFunction || listener.eventFunction == eventFunction;
    });
}

// An empty type or a null function acts as a wildcard; with both, the target loses everything
// filed for it. Unlike removeHandler(), this refuses to work while processEvent() is running and
// throws before changing anything.
void InputManager::removeEventListener(const DisplayObject* target, std::string_view eventType,
                                       const ListenerFunction& eventFunction) {
    if (s_IsProcessingEvent)
        throw rt::Error(kRemoveDuringPassError);
    ListenerTargetList* entry = listenersOf(target);
    if (!entry)
        return;
    // The strong reference keeps the object alive through the loop, where it may have to be
    // unhooked several times.
    auto object = entry->target.lock();
    auto& listeners = entry->listeners;
    // The index moves on only past entries that stay, because an erase shifts the next one into
    // the same place. With click A, click B and keyDown C, removing "click" erases A and keeps the
    // hook as B is left, then erases B and unhooks "click", then steps over C.
    for (size_t index = 0; index < listeners.size();) {
        const ListenerTargetVO& listener = listeners[index];
        const bool matches = (eventType.empty() || listener.eventType == eventType) &&
                             (!eventFunction || listener.eventFunction == eventFunction);
        if (!matches) {
            ++index;
            continue;
        }
        // Copied because the erase below invalidates the reference the type is read from.
        const std::string removedType = listener.eventType;
        listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(index));
        const bool typeLeft = std::any_of(listeners.begin(), listeners.end(),
                                          [&](const ListenerTargetVO& other) { return other.eventType == removedType; });
        if (!typeLeft && object)
            object->removeEventListener(removedType, gpu2d::events::EventListener(&InputManager::checkFunction));
    }
    // An entry exists only while it has listeners, and the pointer to it must not be used after
    // this.
    if (listeners.empty())
        inputState().listeners.erase(target);
}

// Uses the wildcard form of removeEventListener() on the target and, if asked, on its whole
// subtree in depth-first order. It inherits the rule that no handler pass may be running.
void InputManager::removeAllListeners(const DisplayObject* target, bool recursive) {
    if (!target)
        return;
    removeEventListener(target, "", nullptr);
    if (!recursive)
        return;
    if (const auto* container = dynamic_cast<const gpu2d::display::DisplayObjectContainer*>(target)) {
        for (int32_t index = 0; index < container->numChildren(); ++index)
            removeAllListeners(container->getChildAt(index).get(), true);
    }
}

// Stores just the address of the event as a request. checkFunction compares it with the event it
// is dispatching and clears it, so the call has its effect when made from a listener during that
// dispatch.
void InputManager::stopPropagation(const gpu2d::events::Event& e) {
    stopPropagationEvent = &e;
}

// Counts living targets without erasing the dead entries, which go when listenersOf() next meets
// their address.
size_t InputManager::listenerTargetCount() {
    size_t count = 0;
    for (const auto& [target, entry] : inputState().listeners)
        count += entry.target.lock().get() == target ? 1 : 0;
    return count;
}

// The single hook behind all registry listeners. It finds the functions through the event's
// current target, the object the hook sits on, and not through the object that was originally hit.
void InputManager::checkFunction(gpu2d::events::Event& e) {
    auto* target = dynamic_cast<DisplayObject*>(e.currentTarget());
    ListenerTargetList* entry = target ? listenersOf(target) : nullptr;
    if (!entry)
        return;
    // With specific targets set, the object must be one of them or lie inside one; otherwise just
    // the skipChecks listeners remain.
    const bool mayRun = !s_SpecificTarget || isSpecificTarget(target, true);
    // Copies are called, not the stored entries, since a listener may add or remove listeners and
    // so shift the list or erase the entry. As a result, a listener removed by an earlier one
    // still gets this event.
    std::vector<ListenerTargetVO> collected;
    for (const auto& listener : entry->listeners) {
        if (listener.eventType == e.type() && (mayRun || listener.skipChecks))
            collected.push_back(listener);
    }
    for (const auto& listener : collected) {
        // Tested before each call, so a request from one listener keeps the next from running.
        if (stopPropagationEvent == &e) {
            e.stopPropagation();
            stopPropagationEvent = nullptr;
            return;
        }
        listener.eventFunction(e, listener.params);
    }
    // Asked by the target's last listener: the event goes no further. Cleared
    // here so that no later event can be mistaken for this one.
    if (stopPropagationEvent == &e) {
        e.stopPropagation();
        stopPropagationEvent = nullptr;
    }
}

// ---- specific targets ----------------------------------------------------------------------------

void InputManager::setSpecificTargets(const std::vector<std::shared_ptr<DisplayObject>>& targets) {
    // Adds to the targets already set and does not replace them. Calling it with an empty list
    // while none are set still switches the restriction on, and then no target qualifies.
    s_SpecificTarget = true;
    auto& specific = inputState().specificTargets;
    specific.insert(specific.end(), targets.begin(), targets.end());
}

void InputManager::clearSpecificTargets() {
    s_SpecificTarget = false;
    inputState().specificTargets.clear();
}

// Also false when no restriction is active, so false does not by itself mean the target is barred.
// Callers test s_SpecificTarget first.
bool InputManager::isSpecificTarget(const DisplayObject* target, bool searchChildren) {
    if (!s_SpecificTarget || !target)
        return false;
    for (const auto& element : inputState().specificTargets) {
        if (element.get() == target)
            return true;
        if (searchChildren && element && engine::Utils::hasChildClip(element.get(), target, true))
            return true;
    }
    return false;
}

// ---- pointer -------------------------------------------------------------------------------------

void InputManager::calcMouseTarget(const rt::MouseEvent* e) {
    mouseTarget.reset();
    if (!e)
        throw rt::ReferenceError("InputManager: Cannot access a property or method of a null object reference.",
                                 1009);
    // Native events target native display objects, never world ones.
    playfieldClicked = false;
    // Without a playfield no hit test is made and playfieldTarget keeps its earlier value.
    InputServices& services = InputServices::get();
    if (services.hasPlayfield()) {
        playfieldClicked = true;
        // The object picked at the press stays the target for the whole drag, even when the
        // pointer passes over others.
        if (!dragging) {
            setPlayfieldTarget(services.getObjectAtScreenCoords(rt::num::toInt32(e->stageX()),
                                                                rt::num::toInt32(e->stageY())),
                               e);
        }
    }
    // An object whose model is missing or outside the specific targets is dropped again. Going
    // through setPlayfieldTarget() also cancels the long-press timer that the hit test may just
    // have started.
    if (s_SpecificTarget && playfieldTarget) {
        auto model = services.modelOf(*playfieldTarget);
        if (!isSpecificTarget(model.get(), true))
            setPlayfieldTarget(nullptr, e);
    }
}

void InputManager::sendPointer(rt::Event& e) {
    // The cast removes a const added by requireMouseEvent(); the event itself came in as
    // non-const.
    auto* mouse = const_cast<rt::MouseEvent*>(requireMouseEvent(e));
    // The wrapper lives only for the pass; it refers to the event being dispatched.
    engine::MouseEvent wrapped(std::shared_ptr<rt::MouseEvent>(std::shared_ptr<rt::MouseEvent>(), mouse));
    processEvent(wrapped);
}

void InputManager::onDown(rt::Event& e) {
    const uint32_t time = now();
    s_LastEventTime = time;
    // Has to come before startDragging(), because the hit test is skipped once a drag is on and
    // the press would keep the previous target.
    calcMouseTarget(requireMouseEvent(e));
    mouseIsDown = true;
    mouseDownTimeMs = static_cast<int32_t>(time);
    // Only a press on the bare stage begins a drag at once; one on a native object waits for
    // onMove() to decide.
    if (targetIsNativeStage(e))
        startDragging(static_cast<int32_t>(time), game::Globals::nativeStage);
    // Kept for onClick(), which compares it with the pointer position to tell a double click from
    // two clicks far apart.
    if (e.target())
        clickPoint = nativePointer();
    sendPointer(e);
}

void InputManager::onUp(rt::Event& e) {
    const uint32_t time = now();
    s_LastEventTime = time;
    // The drag is still on at this point, so after a drag the release is reported for the object
    // that was pressed.
    calcMouseTarget(requireMouseEvent(e));
    mouseIsDown = false;
    // A release before the timer fires means there is no long press.
    if (playfieldTargetLongPressTimeout != 0 && rt::Application::exists())
        rt::Application::instance().cancelCall(playfieldTargetLongPressTimeout);
    playfieldTargetLongPressTimeout = 0;
    const double height = worldStageHeight();
    // Both limits must be passed for a drag to swallow the click. On a stage 768 high, 50 units in
    // 300 ms gives 0.065 and 0.3 s, and the click is dropped; the same 50 units in 200 ms passes
    // this test and is left to the flick test below.
    if (dragging && dragDistanceMaxLength / height > kClickMaxDragLengthAsPercentStageHeight &&
        (static_cast<double>(time) - mouseDownTimeMs) / 1000 > kClickMaxMouseDownTimeSeconds)
        suppressClick = true;
    // Catches a quick swipe by its last step: 5 units on a height of 768 is 0.0065, and if that
    // step came 50 ms before the release the click is dropped. A pointer that rested for 75 ms or
    // more before the release is not a flick.
    if (dragging && dragLastDelta.length() / height > kClickMinFlickLengthAsPercentStageHeight &&
        (static_cast<double>(time) - dragLastTime) / 1000 < kClickMaxFlickFalloffTimeSeconds)
        suppressClick = true;
    // Comes after the tests, which need the drag still on, and before the handlers, which run with
    // the drag already ended.
    stopDragging();
    sendPointer(e);
}

void InputManager::onMove(rt::Event& e) {
    const uint32_t time = now();
    s_LastEventTime = time;
    // The flag flips on each move: starting from false, the first move is handled, the second
    // dropped, the third handled. The time of last input is updated for the dropped ones too.
    const bool wasChecked = onMoveCheck;
    onMoveCheck = !onMoveCheck;
    // Every second move is dropped before the hit test and the chain.
    if (wasChecked)
        return;
    calcMouseTarget(requireMouseEvent(e));
    // With the button down and no drag, the press began on a native object or a long press has
    // ended the drag. Moving over the stage or the named symbol then starts one, with no drag
    // object.
    if (mouseIsDown) {
        if (dragging) {
            updateDragging(time);
        } else if (targetIsNativeStage(e) ||
                   art::isSymbol(dynamic_cast<const rt::DisplayObject*>(e.target()), "DynamicTextureImageMC")) {
            startDragging(static_cast<int32_t>(time), nullptr);
        }
    } else if (dragging) {
        stopDragging();
    }
    sendPointer(e);
}

void InputManager::onOver(rt::Event& e) {
    s_LastEventTime = now();
    calcMouseTarget(requireMouseEvent(e));
    sendPointer(e);
}

void InputManager::onOut(rt::Event& e) {
    s_LastEventTime = now();
    calcMouseTarget(requireMouseEvent(e));
    sendPointer(e);
}

void InputManager::onClick(rt::Event& e) {
    const uint32_t time = now();
    s_LastEventTime = time;
    if (!targetIsNativeStage(e))
        return;
    // Set by a drag, a flick or a long press, and used up by the next click on the stage. That
    // click also leaves s_LastClickTime unchanged, so it cannot form half of a double click.
    if (suppressClick) {
        suppressClick = false;
        return;
    }
    calcMouseTarget(requireMouseEvent(e));
    sendPointer(e);
    // Uses the time read on entry, so the handlers' own running time does not count. Clicks at
    // 1000 and 1150 are 150 ms apart and qualify. The chain has already received the second click
    // as an ordinary one when the double click follows.
    const uint32_t sinceLast = time - s_LastClickTime;
    s_LastClickTime = time;
    if (sinceLast < kDoubleClickWindow) {
        const rt::Point pointer = nativePointer();
        if (std::abs(clickPoint.x - pointer.x) < kDoubleClickDistance &&
            std::abs(clickPoint.y - pointer.y) < kDoubleClickDistance)
            onDoubleClick();
    }
}

void InputManager::onDoubleClick() {
    // Sent down the same chain as mouse and key events; handlers tell it apart by its type.
    game::CustomEvent event(DOUBLE_CLICK, rt::Value(-1), false);
    processEvent(event);
}

// Moves over the same object leave a running long-press timer alone, while a change of object, or
// to none, cancels it. A new timer is started by a mouse press alone, so sliding onto another
// object with the button down does not begin a long press there.
void InputManager::setPlayfieldTarget(const std::shared_ptr<engine::GameObj>& newTarget, const rt::MouseEvent* e) {
    const auto previous = std::exchange(playfieldTarget, newTarget);
    if (newTarget != previous) {
        if (playfieldTargetLongPressTimeout != 0 && rt::Application::exists())
            rt::Application::instance().cancelCall(playfieldTargetLongPressTimeout);
        playfieldTargetLongPressTimeout = 0;
    }
    if (newTarget && e && e->type() == rt::MouseEvent::kMouseDown)
        playfieldTargetLongPressTimeout =
            rt::Application::instance().callLater(kLongPressMs, &InputManager::onPlayfieldTargetLongPress);
}

// The id is cleared first because the call it named has now happened and must not be cancelled
// later.
void InputManager::onPlayfieldTargetLongPress() {
    playfieldTargetLongPressTimeout = 0;
    if (!playfieldTarget)
        return;
    // A press on the stage starts a drag too, so dragging alone does not rule out a long press. It
    // fails if the drag began later than the press, for instance 300 ms after it, which makes the
    // drag about 575 ms old now, or if the pointer has at some time been 5% of the stage height
    // from its start.
    if (dragging) {
        if (static_cast<double>(now()) - dragStartTime < kLongPressMs)
            return;
        if (dragDistanceMaxLength >= kClickMaxDragLengthAsPercentStageHeight * worldStageHeight())
            return;
        stopDragging();
    }
    // Set before the handlers run, so the click that follows the release is not reported on top of
    // the long press.
    suppressClick = true;
    game::CustomEvent event(LONG_PRESS, rt::Value(-1), false);
    processEvent(event);
}

void InputManager::rightClick() {
    rt::Log::debug(kInputLog, "right click!");
}

// The caller passes the object or null. Zero as the last move time means no move yet: a release at
// 50000 ms computes 50 s since the last move, far outside the flick limit.
void InputManager::startDragging(int32_t startTime, const rt::DisplayObject* object) {
    dragStartTime = startTime;
    dragLastTime = 0;
    dragStartPosition = nativePointer();
    dragLastPosition = dragStartPosition;
    dragLastDelta = rt::Point();
    dragTotalDelta = rt::Point();
    dragDistanceMaxLength = 0;
    dragging = true;
    dragObject = object;
}

// Keeps the latest step for the flick test and the farthest distance from the start for the click
// test. A drag 60 units out and back to its start ends with a total delta of zero but a maximum of
// 60, so it still counts as a long one.
void InputManager::updateDragging(double time) {
    const rt::Point pointer = nativePointer();
    dragLastTime = time;
    dragLastDelta = rt::Point(pointer.x - dragLastPosition.x, pointer.y - dragLastPosition.y);
    dragLastPosition = pointer;
    dragTotalDelta = rt::Point(pointer.x - dragStartPosition.x, pointer.y - dragStartPosition.y);
    dragDistanceMaxLength = std::max(dragDistanceMaxLength, dragTotalDelta.length());
}

// The distances and times are left in place until the next startDragging().
void InputManager::stopDragging() {
    dragging = false;
    dragObject = nullptr;
}

void InputManager::onGestureZoom(rt::Event& e) {
    auto* gesture = dynamic_cast<rt::TransformGestureEvent*>(&e);
    if (!gesture || !targetIsNativeStage(e) || !InputServices::get().hasPlayfield())
        return;
    // Picks the axis that changed more, treating shrinking and growing alike: scales of 0.5 and
    // 1.2 have magnitudes 2 and 1.2, so 0.5 is used.
    const auto magnitude = [](double scale) { return scale >= 1 ? scale : 1 / scale; };
    const double scale =
        magnitude(gesture->scaleX()) > magnitude(gesture->scaleY()) ? gesture->scaleX() : gesture->scaleY();
    // A factor of 0, a negative or a non-finite one would break the camera.
    if (!std::isfinite(scale) || scale <= 0)
        return;
    s_onGestureZoomAnchorPoint = rt::Point(gesture->localX(), gesture->localY());
    InputServices::get().multiplyZoom(scale, &s_onGestureZoomAnchorPoint);
}

// Bound to the mouse wheel. The event is stopped even with no playfield to zoom, so the listeners
// that follow do not get it.
void InputManager::onClickHud(rt::Event& e) {
    if (InputServices::get().hasPlayfield()) {
        if (auto* wheel = dynamic_cast<rt::MouseEvent*>(&e))
            InputServices::get().cycleZoom(wheel->delta());
    }
    e.stopPropagation();
}

// ---- keys ----------------------------------------------------------------------------------------

void InputManager::onKeyDown(gpu2d::events::Event& e) {
    // A key typed into a HUD text field stays there.
    if (game::Globals::nativeStage && game::Globals::nativeStage->focus())
        return;
    // Reached only when no native object has the focus, so typing does not count as input here
    // either.
    s_LastEventTime = now();
    processEvent(e);
}

// Takes the same path and focus check as a key press; handlers must look at the event type to tell
// the two apart.
void InputManager::onKeyUp(gpu2d::events::Event& e) {
    onKeyDown(e);
}

// Gives the desktop Escape key the behaviour of the Android back key. Other keys pass through with
// their default action intact.
void InputManager::getEscape(rt::Event& e) {
    auto* key = dynamic_cast<rt::KeyboardEvent*>(&e);
    if (!key || key->keyCode() != kKeyCodeEscape)
        return;
    handleAndroidBackButton();
    key->preventDefault();
}

void InputManager::handleAndroidKeys(rt::Event& e) {
    auto* key = dynamic_cast<rt::KeyboardEvent*>(&e);
    if (!key || key->keyCode() != kKeyCodeBack)
        return;
    // Keeps the platform from acting on the back key itself, even when nothing below has a use for
    // it.
    key->preventDefault();
    handleAndroidBackButton();
}

// One press undoes one thing: the first matching case wins and the rest wait for further presses.
// The order matters where several hold at once, so an open chat window closes before a dialog, and
// a dialog before a placement in progress.
void InputManager::handleAndroidBackButton() {
    DialogServices& services = DialogServices::get();
    if (services.isChatWindowOpen()) {
        services.mainHudBackButton();
    } else if (DialogManager::getActive()) {
        DialogManager::onAndroidBackButton();
    } else if (services.isTileSelectInProgress() && services.cancelPlacementButtonIsVisible()) {
        services.cancelTileSelect();
    } else if (services.hasTargetTile()) {
        services.clearTargetTile();
    } else if (services.isPlacementInProgress()) {
        services.cancelPlacement();
    } else if (services.hasReplayView()) {
        services.replayBackButton();
    } else if (services.gameMode() == kGameModeCampaignMap) {
        // The map has no campaign screen of its own to answer the key: back
        // to the home world, as a player expects of the back key.
        CampaignManager::hideMap();
    } else {
        const int32_t mode = services.gameMode();
        const bool quitAllowed = mode == 15 || mode == 23 || mode == 21 || mode == 22 || mode == 33;
        // The flag stops repeated presses from stacking up confirmations. It stays set until
        // quitAndroidGame() receives an answer, whichever it is.
        if (quitAllowed && !androidQuitConfirmActive) {
            androidQuitConfirmActive = true;
            services.confirmationDialogExitAndroid(&InputManager::quitAndroidGame,
                                                   LocalizationManager::msg("android_quit_game_title"),
                                                   LocalizationManager::msg("android_quit_game_info"));
        }
    }
}

// Clears the flag for any answer, so that the question can be asked again after a refusal; 1 is
// the answer that exits.
void InputManager::quitAndroidGame(int32_t results) {
    androidQuitConfirmActive = false;
    if (results == 1)
        DialogServices::get().exitApplication(0);
}

// ---- blocking ------------------------------------------------------------------------------------

namespace {

// Shared by blockAllInput() and unblockAllInput(), so what one adds the other removes. Keys and
// gestureZoom are not in it.
constexpr const char* kTotalBlockTypes[] = {"click",     "doubleClick", "mouseDown", "mouseMove", "mouseOut",
                                            "mouseOver", "mouseUp",     "mouseWheel", "rollOut",  "rollOver"};
// Shared by the install and remove functions below; reset() names the same four types itself.
constexpr const char* kNativeStageResetTypes[] = {"click", "mouseDown", "mouseUp", "mouseMove"};

} // namespace

// The world's pointer listeners on the native stage, added and removed as one
// set. A constant table, never destroyed: input is unsubscribed by the
// destructors of other statics at exit too.
const std::array<InputManager::WorldInputListener, 7>& InputManager::worldInputListeners() {
    // A type added here is picked up by both subscribeWorldInput() and unsubscribeWorldInput().
    static constexpr std::array<WorldInputListener, 7> listeners = {{
        {"gestureZoom", &InputManager::onGestureZoom}, {"click", &InputManager::onClick},
        {"mouseDown", &InputManager::onDown},          {"mouseUp", &InputManager::onUp},
        {"mouseMove", &InputManager::onMove},          {"mouseOver", &InputManager::onOver},
        {"mouseOut", &InputManager::onOut}}};
    return listeners;
}

// The flag is for callers that must bring the wheel back themselves. Callers that go on to
// subscribeKeys() pass false, as that adds it on desktop.
void InputManager::subscribeWorldInput(bool withWheel) {
    rt::NativeStage* stage = game::Globals::nativeStage;
    if (!stage)
        return;
    for (const auto& [type, listener] : worldInputListeners())
        stage->addEventListener(type, rt::EventListener(listener));
    if (withWheel)
        stage->addEventListener("mouseWheel", rt::EventListener(&InputManager::onClickHud));
}

void InputManager::unsubscribeWorldInput() {
    rt::NativeStage* stage = game::Globals::nativeStage;
    if (!stage)
        return;
    for (const auto& [type, listener] : worldInputListeners())
        stage->removeEventListener(type, rt::EventListener(listener));
    // Desktop is where the wheel gets subscribed. A block thus silences it as well, and
    // unblockAllGpu2DInput() has to ask for it again.
    if (game::Globals::s_DeviceType == game::Globals::kDeviceTypePc)
        stage->removeEventListener("mouseWheel", rt::EventListener(&InputManager::onClickHud));
}

void InputManager::subscribeKeys() {
    // Game keys are heard on the world stage, while Escape and the back key use native listeners
    // and so do not pass through the handler chain.
    if (gpu2d::display::Stage* world = game::Globals::stage) {
        world->addEventListener("keyDown", gpu2d::events::EventListener(&InputManager::onKeyDown));
        world->addEventListener("keyUp", gpu2d::events::EventListener(&InputManager::onKeyUp));
    }
    // The desktop wheel and Escape; the device back key on Android. Neither
    // input block touches these, so the back key works over dialogs.
    if (game::Globals::s_DeviceType == game::Globals::kDeviceTypePc && game::Globals::nativeStage) {
        game::Globals::nativeStage->addEventListener("mouseWheel", rt::EventListener(&InputManager::onClickHud));
        game::Globals::nativeStage->addEventListener("keyDown", rt::EventListener(&InputManager::getEscape));
    }
    if (game::Globals::s_DeviceType == game::Globals::kDeviceTypeAndroid)
        rt::Application::instance().addEventListener("keyDown", rt::EventListener(&InputManager::handleAndroidKeys));
}

// Returns false when there is no stage to tap, and true once the press has been injected, even if
// the release could not follow.
bool InputManager::tapAt(const rt::Point& stagePoint) {
    rt::NativeStage* stage = game::Globals::nativeStage;
    if (!stage)
        return false;
    stage->injectMouse(rt::MouseEvent::kMouseDown, stagePoint.x, stagePoint.y);
    // The press may have taken the stage down (a button that ends the session).
    if (rt::NativeStage* after = game::Globals::nativeStage)
        after->injectMouse(rt::MouseEvent::kMouseUp, stagePoint.x, stagePoint.y);
    return true;
}

// Ends the event at this listener, including for others registered on the same object.
void InputManager::onMouseBlock(rt::Event& e) {
    e.stopImmediatePropagation();
}

// Lays a stopping listener over the pointer types and leaves the normal subscriptions in place. It
// is a plain switch, not a count: one unblockAllInput() ends it however often it was called.
void InputManager::blockAllInput() {
    s_TotalBlock = true;
    if (rt::NativeStage* stage = game::Globals::nativeStage) {
        for (const char* type : kTotalBlockTypes)
            stage->addEventListener(type, rt::EventListener(&InputManager::onMouseBlock), true);
    }
}

void InputManager::unblockAllInput() {
    s_TotalBlock = false;
    if (rt::NativeStage* stage = game::Globals::nativeStage) {
        for (const char* type : kTotalBlockTypes)
            stage->removeEventListener(type, rt::EventListener(&InputManager::onMouseBlock), true);
    }
}

// Requests are held weakly, so one whose owner died without unblocking stops counting here.
// Counting changes no subscriptions; those come back through unblockAllGpu2DInput() or
// resetInput().
int32_t InputManager::blockedInputCount() {
    std::erase_if(s_InputBlockedList, [](const std::weak_ptr<const void>& request) { return request.expired(); });
    return static_cast<int32_t>(s_InputBlockedList.size());
}

void InputManager::blockAllGpu2DInput(const std::shared_ptr<const void>& blockRequest) {
    // Two pointers have the same owner when neither orders before the other. This works without
    // locking, so an expired entry can be compared too. A repeated request from one owner is
    // stored once and needs one unblock.
    const bool known = std::any_of(s_InputBlockedList.begin(), s_InputBlockedList.end(),
                                   [&](const std::weak_ptr<const void>& request) {
                                       return !request.owner_before(blockRequest) &&
                                              !blockRequest.owner_before(request);
                                   });
    if (!known)
        s_InputBlockedList.push_back(blockRequest);
    // The first request has already taken the listeners off. If A blocks and then B, the count is
    // 2 and there is nothing left to do.
    if (blockedInputCount() > 1)
        return;
    unsubscribeWorldInput();
}

// Input returns when the last living request is gone. With A and B blocking, releasing A leaves a
// count of 1 and changes nothing; releasing B brings it to 0 and subscribes again, on desktop with
// the wheel.
void InputManager::unblockAllGpu2DInput(const std::shared_ptr<const void>& unblockRequest) {
    std::erase_if(s_InputBlockedList, [&](const std::weak_ptr<const void>& request) {
        return !request.owner_before(unblockRequest) && !unblockRequest.owner_before(request);
    });
    if (blockedInputCount() != 0)
        return;
    subscribeWorldInput(game::Globals::s_DeviceType == game::Globals::kDeviceTypePc);
}

// Forgets outstanding blocks whoever holds them and subscribes again, with the wheel coming from
// subscribeKeys().
void InputManager::resetInput() {
    s_InputBlockedList.clear();
    subscribeWorldInput(false);
    subscribeKeys();
}

// Calls nest and the first one adds the listeners. They need as many removals as installs: after
// two installs, the first removal lowers the count to 1 and the second takes the listeners off.
bool InputManager::installNativeStageReset() {
    if (s_NativeStageResetStack++ != 0)
        return true;
    if (rt::NativeStage* stage = game::Globals::nativeStage) {
        for (const char* type : kNativeStageResetTypes)
            stage->addEventListener(type, rt::EventListener(&InputManager::resetLastEventTimeMouseEvent), true);
    }
    return true;
}

// Returns false where installNativeStageReset() returns true, so a caller can store the result as
// its installed state. One removal too many throws.
bool InputManager::removeNativeStageReset() {
    if (s_NativeStageResetStack <= 0) {
        // Left at 0, so that the next install subscribes again.
        s_NativeStageResetStack = 0;
        throw rt::Error("removeNativeStageReset underflow");
    }
    if (--s_NativeStageResetStack > 0)
        return false;
    if (rt::NativeStage* stage = game::Globals::nativeStage) {
        for (const char* type : kNativeStageResetTypes)
            stage->removeEventListener(type, rt::EventListener(&InputManager::resetLastEventTimeMouseEvent), true);
    }
    return false;
}

// ---- last input ----------------------------------------------------------------------------------

void InputManager::setLastEventTime(int32_t value) {
    // The cast keeps the bit pattern, so a clock value above the signed range survives the trip
    // through int32_t: -1 becomes 4294967295.
    s_LastEventTime = static_cast<uint32_t>(value);
}

void InputManager::resetLastEventTime() {
    s_LastEventTime = now();
}

// Same effect as resetLastEventTime(), in the form a native listener must have; the event is
// neither read nor stopped.
void InputManager::resetLastEventTimeMouseEvent(rt::Event&) {
    s_LastEventTime = now();
}

} // namespace managers
