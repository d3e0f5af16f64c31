/*
 * Turns raw pointer, wheel, gesture, touch and key input into events on display objects, with the
 * stage itself as target when nothing else is hit or focused. A mouse injection records button,
 * position and click run, then sends out and over events, moves focus on a press, dispatches the
 * event proper and may end a release with a click. Key input keeps the held modifiers that
 * pointer, gesture and touch events report. Listeners may change focus or the tree during a
 * dispatch, so targets are kept as weak handles and looked up again afterwards. Scripted steps
 * take the same path through injectMouse.
 */
#include "rt/platform/NativeStage.h"

#include "rt/app/Clock.h"
#include "rt/lang/Error.h"
#include "rt/events/FocusEvent.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/events/TouchEvent.h"
#include "rt/events/TransformGestureEvent.h"
#include "rt/text/TextField.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

constexpr uint32_t kShiftKeyCode = 16;
constexpr uint32_t kControlKeyCode = 17;
constexpr uint32_t kAltKeyCode = 18;
// Zoom of one wheel step as a pinch.
constexpr double kWheelZoomStep = 1.1;
// SDL's default double-click time and distance.
constexpr double kMultiClickTimeMs = 500;
// Compared on each axis separately, so the allowed area is a square around the previous press.
constexpr double kMultiClickRadius = 32;

// Null also for a dispatcher of another kind. Callers test the result anew after a dispatch,
// because a listener may have destroyed the object.
InteractiveObject* interactiveFrom(const std::weak_ptr<EventDispatcher* const>& handle) {
    return dynamic_cast<InteractiveObject*>(EventDispatcher::fromHandle(handle));
}

// The object and its parents up to the top, innermost first.
std::vector<InteractiveObject*> chainOf(InteractiveObject* object) {
    std::vector<InteractiveObject*> chain;
    // Parents that are not interactive are skipped, but the walk goes on above them. A null object
    // gives an empty chain.
    for (DisplayObject* node = object; node; node = node->parent()) {
        if (auto* interactive = dynamic_cast<InteractiveObject*>(node))
            chain.push_back(interactive);
    }
    return chain;
}

} // namespace

// ---- focus -------------------------------------------------------------------------------------

InteractiveObject* NativeStage::focus() const {
    InteractiveObject* object = interactiveFrom(m_Focus);
    // An object taken off this stage counts as unfocused although m_Focus still refers to it.
    return object && object->stage() == this ? object : nullptr;
}

void NativeStage::setFocus(InteractiveObject* object) {
    // Focus on the stage is stored as no focus; injectKey then falls back to the stage.
    if (object == this)
        object = nullptr;
    InteractiveObject* previous = focus();
    if (previous == object)
        return;
    // Stored before any event goes out, so that listeners see the new focus and a nested setFocus
    // is not overwritten.
    m_Focus = object ? object->weakHandle() : std::weak_ptr<EventDispatcher* const>();
    if (previous) {
        previous->invalidate();
        FocusEvent out(FocusEvent::kFocusOut, true, false, object);
        previous->dispatchEvent(out);
    }
    // A focus-out listener may have moved the focus elsewhere, and an object off this stage never
    // counts as focused; in both cases no focus-in is sent.
    if (object && focus() == object) {
        object->invalidate();
        FocusEvent in(FocusEvent::kFocusIn, true, false, previous);
        object->dispatchEvent(in);
    }
}

// ---- pointer ------------------------------------------------------------------------------------

InteractiveObject* NativeStage::pointerTargetAt(double stageX, double stageY) {
    // The fallback makes the result non-null, so callers use it unchecked.
    InteractiveObject* target = findPointerTarget(stageX, stageY, Point(stageX, stageY));
    return target ? target : this;
}

void NativeStage::dispatchMouse(InteractiveObject& target, std::string_view type, double stageX, double stageY,
                                InteractiveObject* relatedObject, int delta, bool bubbles) {
    const Point local = target.globalToLocal(Point(stageX, stageY));
    MouseEvent event(std::string(type), bubbles, false, local.x, local.y, m_IsButtonDown, delta);
    event.setStagePosition(stageX, stageY);
    event.setModifiers(m_PointerCtrl, m_PointerAlt, m_PointerShift);
    event.setMovementX(m_PointerMovementX);
    event.setMovementY(m_PointerMovementY);
    // Only press and release carry the run's count; the click that follows a release does not.
    if (type == MouseEvent::kMouseDown || type == MouseEvent::kMouseUp)
        event.setClickCount(m_ClickCount);
    event.setRelatedObject(relatedObject);
    target.dispatchEvent(event);
}

// A null target means that the pointer is over nothing. Example: with A and B inside one panel,
// moving from A to B sends mouse-out and roll-out to A, then mouse-over and roll-over to B; the
// panel is in both chains and gets no roll event.
void NativeStage::updatePointerOver(InteractiveObject* target, double stageX, double stageY) {
    InteractiveObject* previous = interactiveFrom(m_OverTarget);
    // An old target that has left this stage gets no out events.
    if (previous && previous->stage() != this)
        previous = nullptr;
    if (previous == target)
        return;
    // Set before the dispatches, so that input injected by a listener is compared with the new
    // target.
    m_OverTarget = target ? target->weakHandle() : std::weak_ptr<EventDispatcher* const>();
    // Roll events go to the objects the pointer left or entered, not to
    // those the old and the new target share.
    const std::vector<InteractiveObject*> oldChain = chainOf(previous);
    const std::vector<InteractiveObject*> newChain = chainOf(target);
    const auto isIn = [](const std::vector<InteractiveObject*>& chain, InteractiveObject* object) {
        return std::find(chain.begin(), chain.end(), object) != chain.end();
    };
    // Both lists are made before the first event, as handles, because listeners may rearrange the
    // tree or destroy objects in it.
    std::vector<std::weak_ptr<EventDispatcher* const>> leaving;
    for (InteractiveObject* object : oldChain) {
        if (!isIn(newChain, object))
            leaving.push_back(object->weakHandle());
    }
    std::vector<std::weak_ptr<EventDispatcher* const>> entering;
    // Walked backwards: objects are entered from the outermost in, while they are left from the
    // innermost out.
    for (auto object = newChain.rbegin(); object != newChain.rend(); ++object) {
        if (!isIn(oldChain, *object))
            entering.push_back((*object)->weakHandle());
    }
    if (previous) {
        dispatchMouse(*previous, MouseEvent::kMouseOut, stageX, stageY, target);
        for (const auto& handle : leaving) {
            // Roll events do not bubble, since each object concerned gets its own.
            if (InteractiveObject* object = interactiveFrom(handle))
                dispatchMouse(*object, MouseEvent::kRollOut, stageX, stageY, target, 0, false);
        }
    }
    // If an out listener caused another update or destroyed the target, the over events for this
    // target are dropped.
    if (target && interactiveFrom(m_OverTarget) == target) {
        dispatchMouse(*target, MouseEvent::kMouseOver, stageX, stageY, previous);
        for (const auto& handle : entering) {
            if (InteractiveObject* object = interactiveFrom(handle))
                dispatchMouse(*object, MouseEvent::kRollOver, stageX, stageY, previous, 0, false);
        }
    }
}

void NativeStage::handlePressFocus(InteractiveObject& target, double stageX, double stageY) {
    // A press on something that takes no focus asks for null, which clears the current focus.
    InteractiveObject* wanted = target.takesFocusOnPress() ? &target : nullptr;
    InteractiveObject* current = focus();
    if (wanted != current) {
        // The current holder, or the stage if there is none, may cancel the change; focus then
        // stays and no caret is placed.
        FocusEvent change(FocusEvent::kMouseFocusChange, true, true, wanted);
        if (current)
            current->dispatchEvent(change);
        else
            dispatchEvent(change);
        if (change.isDefaultPrevented())
            return;
        setFocus(wanted);
    }
    // Also reached when the field already had the focus, so a further press in it moves the caret.
    if (auto* field = dynamic_cast<TextField*>(wanted); field && focus() == field) {
        const Point local = field->globalToLocal(Point(stageX, stageY));
        field->placeCaretAt(local.x, local.y);
    }
}

void NativeStage::injectMouse(std::string_view type, double stageX, double stageY, bool ctrlKey, bool altKey,
                              bool shiftKey) {
    // The flag changes before dispatch: a press event already reports the button as down, a
    // release event as up. An unknown type throws before any state is touched.
    if (type == MouseEvent::kMouseDown)
        m_IsButtonDown = true;
    else if (type == MouseEvent::kMouseUp)
        m_IsButtonDown = false;
    else if (type != MouseEvent::kMouseMove)
        throw ArgumentError("NativeStage.injectMouse: unknown type \"" + std::string(type) + "\"", 2008);
    // The first position has nothing to be measured from, so its movement is 0.
    m_PointerMovementX = m_HasPointerPosition ? stageX - m_MouseX : 0;
    m_PointerMovementY = m_HasPointerPosition ? stageY - m_MouseY : 0;
    m_HasPointerPosition = true;
    m_MouseX = stageX;
    m_MouseY = stageY;
    if (type == MouseEvent::kMouseDown) {
        const double now = clock().milliseconds();
        // Each press is compared with the one before it, not with the first of the run. Presses on
        // one spot at 0, 300 and 700 ms count 1, 2, 3; one at 1200 ms starts again at 1, as a gap
        // of exactly 500 is too long.
        const bool continuesRun = m_ClickCount > 0 && now - m_LastPressTime < kMultiClickTimeMs &&
                                  std::abs(stageX - m_LastPressX) <= kMultiClickRadius &&
                                  std::abs(stageY - m_LastPressY) <= kMultiClickRadius;
        m_ClickCount = continuesRun ? std::min(m_ClickCount + 1, 255) : 1;
        m_LastPressTime = now;
        m_LastPressX = stageX;
        m_LastPressY = stageY;
    }
    // A modifier counts if either the caller or the tracked keys report it. Kept in members so
    // that the out, over and click events of this injection carry the same flags.
    m_PointerCtrl = ctrlKey || m_IsCtrlDown;
    m_PointerAlt = altKey || m_IsAltDown;
    m_PointerShift = shiftKey || m_IsShiftDown;

    InteractiveObject* target = pointerTargetAt(stageX, stageY);
    const std::weak_ptr<EventDispatcher* const> targetHandle = target->weakHandle();
    updatePointerOver(target, stageX, stageY);
    // Out, over and focus listeners may destroy the target, so it is looked up after each stage;
    // if it is gone, the event is not sent.
    target = interactiveFrom(targetHandle);
    if (target) {
        if (type == MouseEvent::kMouseDown) {
            m_PressTarget = targetHandle;
            handlePressFocus(*target, stageX, stageY);
        }
        target = interactiveFrom(targetHandle);
    }
    if (target)
        dispatchMouse(*target, type, stageX, stageY);
    if (type == MouseEvent::kMouseUp) {
        // A click needs press and release on the same object, still on this stage. Pressing A and
        // releasing over B gives none, nor does a release without a press.
        InteractiveObject* pressed = interactiveFrom(m_PressTarget);
        m_PressTarget.reset();
        target = interactiveFrom(targetHandle);
        if (target && pressed == target && target->stage() == this)
            dispatchMouse(*target, MouseEvent::kClick, stageX, stageY);
    }
}

void NativeStage::injectMouseWheel(double stageX, double stageY, int delta, bool ctrlKey, bool altKey,
                                   bool shiftKey) {
    InteractiveObject* target = pointerTargetAt(stageX, stageY);
    const bool isCtrl = ctrlKey || m_IsCtrlDown;
    if (isCtrl) {
        // The scale is 1.1 to the power of delta: 1 gives 1.1, 2 gives 1.21, -1 about 0.91. The
        // clamp keeps it between about 1/117 and 117.
        const double scale = std::pow(kWheelZoomStep, std::clamp(delta, -50, 50));
        const Point local = target->globalToLocal(Point(stageX, stageY));
        TransformGestureEvent event(TransformGestureEvent::kGestureZoom, true, false,
                                    TransformGestureEvent::kPhaseAll, local.x, local.y, scale, scale);
        event.setStagePosition(stageX, stageY);
        event.setModifiers(true, altKey || m_IsAltDown, shiftKey || m_IsShiftDown);
        target->dispatchEvent(event);
        // With Ctrl held the zoom replaces the wheel event, which is why the one below can report
        // Ctrl as false.
        return;
    }
    const Point local = target->globalToLocal(Point(stageX, stageY));
    MouseEvent event(MouseEvent::kMouseWheel, true, false, local.x, local.y, m_IsButtonDown, delta);
    event.setStagePosition(stageX, stageY);
    event.setModifiers(false, altKey || m_IsAltDown, shiftKey || m_IsShiftDown);
    target->dispatchEvent(event);
}

void NativeStage::injectGesture(double stageX, double stageY, double scaleX, double scaleY) {
    InteractiveObject* target = pointerTargetAt(stageX, stageY);
    const Point local = target->globalToLocal(Point(stageX, stageY));
    // One event with the phase "all" stands for the whole pinch step; no begin or end is sent.
    TransformGestureEvent event(TransformGestureEvent::kGestureZoom, true, false, TransformGestureEvent::kPhaseAll,
                                local.x, local.y, scaleX, scaleY);
    event.setStagePosition(stageX, stageY);
    event.setModifiers(m_IsCtrlDown, m_IsAltDown, m_IsShiftDown);
    target->dispatchEvent(event);
}

void NativeStage::injectMouseLeave() {
    m_PointerMovementX = 0;
    m_PointerMovementY = 0;
    m_PointerCtrl = m_IsCtrlDown;
    m_PointerAlt = m_IsAltDown;
    m_PointerShift = m_IsShiftDown;
    // Out events use the last known position. If the pointer was over the bare stage, no out or
    // roll event is sent.
    if (InteractiveObject* over = interactiveFrom(m_OverTarget); over && over != this)
        updatePointerOver(nullptr, m_MouseX, m_MouseY);
    // Needed for the bare stage, which skips the update above; the next move then counts as
    // entering again.
    m_OverTarget.reset();
    Event event(Event::kMouseLeave);
    dispatchEvent(event);
}

void NativeStage::injectTouch(std::string_view type, int touchPointID, double stageX, double stageY,
                              bool isPrimaryTouchPoint, double pressure, double sizeX, double sizeY) {
    if (type != TouchEvent::kTouchBegin && type != TouchEvent::kTouchMove && type != TouchEvent::kTouchEnd)
        throw ArgumentError("NativeStage.injectTouch: unknown type \"" + std::string(type) + "\"", 2008);
    // The target is found anew for each touch event, so a move or end goes to what is under the
    // point now, not to where the touch began.
    InteractiveObject* target = pointerTargetAt(stageX, stageY);
    const Point local = target->globalToLocal(Point(stageX, stageY));
    TouchEvent event(std::string(type), true, false, touchPointID, isPrimaryTouchPoint, local.x, local.y, sizeX,
                     sizeY, pressure);
    event.setStagePosition(stageX, stageY);
    event.setModifiers(m_IsCtrlDown, m_IsAltDown, m_IsShiftDown);
    target->dispatchEvent(event);
}

// ---- keys ----------------------------------------------------------------------------------------

bool NativeStage::injectKey(std::string_view type, uint32_t charCode, uint32_t keyCode, uint32_t keyLocation,
                            bool ctrlKey, bool altKey, bool shiftKey) {
    if (type != KeyboardEvent::kKeyDown && type != KeyboardEvent::kKeyUp)
        throw ArgumentError("NativeStage.injectKey: unknown type \"" + std::string(type) + "\"", 2008);
    const bool isDown = type == KeyboardEvent::kKeyDown;
    // Recorded before dispatch for later pointer, gesture and touch events; the key event itself
    // carries the caller's flags.
    if (keyCode == kControlKeyCode)
        m_IsCtrlDown = isDown;
    else if (keyCode == kAltKeyCode)
        m_IsAltDown = isDown;
    else if (keyCode == kShiftKeyCode)
        m_IsShiftDown = isDown;
    InteractiveObject* target = focus();
    if (!target)
        target = this;
    const std::weak_ptr<EventDispatcher* const> targetHandle = target->weakHandle();
    // Cancelable, so that a listener can keep the Back key from closing the application.
    KeyboardEvent event(std::string(type), true, true, charCode, keyCode, keyLocation, ctrlKey, altKey, shiftKey);
    target->dispatchEvent(event);
    if (isDown && !event.isDefaultPrevented()) {
        // The field edits its text only after the listeners, and only if it still exists and has
        // the focus.
        if (auto* field = dynamic_cast<TextField*>(interactiveFrom(targetHandle)); field && focus() == field)
            field->handleKeyDown(event);
    }
    // Read again here, so it also covers a default prevented while the field handled the key.
    return event.isDefaultPrevented();
}

void NativeStage::scriptPointer(const std::vector<PointerStep>& steps) {
    m_Script.insert(m_Script.end(), steps.begin(), steps.end());
}

void NativeStage::deliverScriptedInput() {
    if (m_Script.empty())
        return;
    // The head waits for its frame; steps with no wait follow it at once.
    if (m_Script.front().framesLater > 0) {
        // With framesLater 2, the first call lowers it to 1 and returns; the second lowers it to 0
        // and plays the step.
        --m_Script.front().framesLater;
        if (m_Script.front().framesLater > 0)
            return;
    }
    do {
        // Copied and removed before it is played, because a listener may call scriptPointer and
        // change the queue.
        const PointerStep step = m_Script.front();
        m_Script.pop_front();
        injectMouse(step.type, step.x, step.y);
    } while (!m_Script.empty() && m_Script.front().framesLater <= 0);
}

} // namespace rt
