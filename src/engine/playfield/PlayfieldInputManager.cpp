/*
 * Turns pointer, wheel and pinch input into playfield events or zoom changes. Handlers, shared
 * state and the current gesture sit in one function-local static, so all the manager's static
 * methods work on the same context. A press starts a gesture, moves widen it, and either the
 * release turns it into a click or update() turns it into a long press. update() must be called
 * regularly, because a long press is detected only there. Wheel and pinch go straight to the
 * playfield's zoom and reach no handler.
 */
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/playfield/PlayfieldServices.h"
#include "rt/app/Clock.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

struct PlayfieldInputHandlerEntry {
    std::string name;
    // Who may remove it (null: nobody).
    const void* owner = nullptr;
    int32_t priority = 0;
    PlayfieldInputManager::Handler handler;
};

struct PlayfieldInputGesture {
    bool pressed = false;
    rt::Point lastPoint;
    double maxMove = 0;
    double pressTimeMs = 0;
    bool longPressArmed = false;
    bool suppressClick = false;
};

struct PlayfieldInputContext {
    PlayfieldInputState state;
    PlayfieldInputGesture gesture;
    std::vector<PlayfieldInputHandlerEntry> handlers;
    std::vector<PlayfieldInputHandlerEntry> deferred;
    int32_t processing = 0;
};

PlayfieldInputContext& playfieldInput() {
    static PlayfieldInputContext s_Input;
    return s_Input;
}

// Keeps the list in descending priority by inserting before the first entry that is not higher.
// Among equals the newest comes first: adding a 5 to 10, 5, 0 gives 10, new 5, old 5, 0.
void playfieldInputInsert(PlayfieldInputHandlerEntry entry) {
    auto& handlers = playfieldInput().handlers;
    auto at = std::find_if(handlers.begin(), handlers.end(),
                           [&](const PlayfieldInputHandlerEntry& e) { return e.priority <= entry.priority; });
    handlers.insert(at, std::move(entry));
}

// What is under the pointer, asked only while no drag runs.
void playfieldInputCalcTarget(double x, double y) {
    PlayfieldInputState& s = playfieldInput().state;
    // The target found before the drag stays in place until the drag ends, whatever the pointer
    // passes over.
    if (s.dragging)
        return;
    std::shared_ptr<Playfield> playfield = Playfield::getInstance();
    s.playfieldTarget =
        playfield ? playfield->getObjectAtScreenCoords(rt::num::toInt32(x), rt::num::toInt32(y)) : nullptr;
}

// maxMove is the widest excursion of the gesture, so a pointer that wanders off and comes back
// still counts as moved. The limit scales with the stage height.
bool playfieldInputMovedTooFar() {
    return playfieldInput().gesture.maxMove >=
           PlayfieldInputManager::kClickMoveShare * PlayfieldServices::get().stageHeight();
}

int32_t playfieldInputSend(std::string type, double x, double y) {
    PlayfieldInputEvent event;
    event.type = std::move(type);
    event.stageX = x;
    event.stageY = y;
    return PlayfieldInputManager::processEvent(event);
}

} // namespace

// Gives null for a non-object value, for an object of another type and for a reference that holds
// nothing.
GameObjPtr PlayfieldObjRef::unwrap(const rt::Value& value) {
    if (!value.isObject())
        return nullptr;
    auto ref = value.as<PlayfieldObjRef>();
    return ref ? ref->obj : nullptr;
}

void PlayfieldInputManager::registerHandler(Handler handler, std::string_view name, int32_t priority,
                                            const void* owner) {
    PlayfieldInputHandlerEntry entry{std::string(name), owner, priority, std::move(handler)};
    // During a dispatch the entry is parked; processEvent inserts it when the outermost dispatch
    // ends.
    if (playfieldInput().processing > 0)
        playfieldInput().deferred.push_back(std::move(entry));
    else
        playfieldInputInsert(std::move(entry));
}

void PlayfieldInputManager::removeHandler(const void* owner) {
    // A null owner would match every entry registered without one, so it must not reach the erase.
    if (!owner)
        return;
    PlayfieldInputContext& input = playfieldInput();
    const auto owned = [owner](const PlayfieldInputHandlerEntry& e) { return e.owner == owner; };
    std::erase_if(input.handlers, owned);
    std::erase_if(input.deferred, owned);
}

int32_t PlayfieldInputManager::processEvent(const PlayfieldInputEvent& event) {
    PlayfieldInputContext& input = playfieldInput();
    // A counter and not a flag, because a handler may itself send an event; only the outermost
    // call drains the deferred list.
    ++input.processing;
    int32_t result = STATUS_UNHANDLED;
    // A copy: a handler may register others, which wait for the next event.
    const std::vector<PlayfieldInputHandlerEntry> handlers = input.handlers;
    for (const PlayfieldInputHandlerEntry& entry : handlers) {
        // The last handler run decides the result, so a later one overwrites an earlier answer.
        // With no handlers it stays STATUS_UNHANDLED.
        result = entry.handler(event);
        if (result == STOP_PROPAGATION)
            break;
    }
    if (--input.processing == 0) {
        std::vector<PlayfieldInputHandlerEntry> deferred = std::move(input.deferred);
        input.deferred.clear();
        for (PlayfieldInputHandlerEntry& entry : deferred)
            playfieldInputInsert(std::move(entry));
    }
    return result;
}

PlayfieldInputState& PlayfieldInputManager::state() {
    return playfieldInput().state;
}

std::vector<std::string> PlayfieldInputManager::handlerNames() {
    std::vector<std::string> names;
    for (const auto& entry : playfieldInput().handlers)
        names.push_back(entry.name);
    return names;
}

void PlayfieldInputManager::mouseDown(double x, double y, bool onBareStage) {
    PlayfieldInputContext& input = playfieldInput();
    PlayfieldInputState& s = input.state;
    // Records whether a playfield exists at this moment, not whether one was hit.
    s.playfieldClicked = Playfield::getInstance() != nullptr;
    // Cleared before the lookup, which does nothing during a drag; the new value is set only after
    // the target is known.
    s.dragging = false;
    playfieldInputCalcTarget(x, y);
    s.clickPoint.setTo(x, y);
    s.dragLastDelta.setTo(0, 0);
    input.gesture = PlayfieldInputGesture();
    input.gesture.pressed = true;
    input.gesture.lastPoint.setTo(x, y);
    input.gesture.pressTimeMs = rt::clock().milliseconds();
    // A press on empty ground can become a click but not a long press.
    input.gesture.longPressArmed = s.playfieldTarget != nullptr;
    s.dragging = onBareStage;
    playfieldInputSend("mouseDown", x, y);
}

void PlayfieldInputManager::mouseMove(double x, double y) {
    PlayfieldInputContext& input = playfieldInput();
    PlayfieldInputState& s = input.state;
    s.playfieldClicked = Playfield::getInstance() != nullptr;
    if (input.gesture.pressed) {
        // The delta runs from the previous move, the distance from the press point. Press at x
        // 100, then move to 110 and 105: the last delta is -5 and maxMove stays 10.
        s.dragLastDelta.setTo(x - input.gesture.lastPoint.x, y - input.gesture.lastPoint.y);
        input.gesture.lastPoint.setTo(x, y);
        const double moved = std::max(std::abs(x - s.clickPoint.x), std::abs(y - s.clickPoint.y));
        input.gesture.maxMove = std::max(input.gesture.maxMove, moved);
    }
    playfieldInputCalcTarget(x, y);
    playfieldInputSend("mouseMove", x, y);
}

void PlayfieldInputManager::mouseUp(double x, double y) {
    PlayfieldInputContext& input = playfieldInput();
    PlayfieldInputState& s = input.state;
    s.playfieldClicked = Playfield::getInstance() != nullptr;
    // Handlers of mouseUp still see the drag flag and its target; both are refreshed before the
    // click is sent.
    playfieldInputSend("mouseUp", x, y);
    s.dragging = false;
    playfieldInputCalcTarget(x, y);
    // Read before pressed is cleared. A release without a press gives no click.
    const bool click = input.gesture.pressed && !input.gesture.suppressClick && !playfieldInputMovedTooFar();
    input.gesture.pressed = false;
    if (click)
        playfieldInputSend("click", x, y);
}

void PlayfieldInputManager::mouseWheel(double delta) {
    if (std::shared_ptr<Playfield> playfield = Playfield::getInstance())
        playfield->cycleZoom(rt::num::toInt32(delta));
}

void PlayfieldInputManager::pinch(double scaleX, double scaleY, const rt::Point& centre) {
    // Takes the axis further from 1: scales 1.1 and 0.8 give 0.8, and a tie takes scaleX.
    const double factor = std::abs(scaleX - 1) >= std::abs(scaleY - 1) ? scaleX : scaleY;
    if (std::shared_ptr<Playfield> playfield = Playfield::getInstance())
        playfield->multiplyZoom(factor, &centre);
}

void PlayfieldInputManager::update() {
    PlayfieldInputContext& input = playfieldInput();
    PlayfieldInputGesture& g = input.gesture;
    if (!g.pressed || !g.longPressArmed)
        return;
    if (rt::clock().milliseconds() - g.pressTimeMs < kLongPressMs)
        return;
    // Disarmed before the distance check, so each press is judged once when the time is up.
    g.longPressArmed = false;
    if (playfieldInputMovedTooFar())
        return;
    // The long press replaces the tap; the pointer's later moves still
    // arrive, so whatever it started can follow the finger.
    g.suppressClick = true;
    playfieldInputSend("long press", g.lastPoint.x, g.lastPoint.y);
}

// Handlers are dropped along with the state, so they must be registered again.
void PlayfieldInputManager::reset() {
    playfieldInput() = PlayfieldInputContext();
}

} // namespace engine
