/*
 * Follows one press at a time through the stage's pointer events. startMouseDown() accepts a press
 * inside the click rectangle, checkDragging() turns it into a drag once the pointer has gone far
 * enough, handleDragging() moves the drag object, and stopDrag() ends it. m_MouseDown marks an
 * accepted press and m_Dragging one that became a drag; the other steps rely on these two flags.
 * In this base class the end of any accepted press, even a plain click, takes the drag object off
 * its parent, so a subclass that keeps its object on display has to override removeDragObject().
 */
#include "game/hud/common/HudDragable.h"

#include "engine/app/Globals.h"
#include "game/hud/dialog/Dialog.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <cmath>

namespace game::hud {

namespace {

constexpr double kMinimumDragDistance = 6;

int32_t dragableNow() {
    return rt::num::toInt32(managers::TimeManager::getTime());
}

} // namespace

RT_DEFINE_CLASS(HudDragable, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<HudDragable>&) {})

HudDragable::HudDragable(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

HudDragable::~HudDragable() = default;

void HudDragable::constructed() {
    HudElement::constructed();
    // Set before initBehaviour(), so an override can choose another object to drag.
    m_DragObject = m_Display;
    initBehaviour();
    enable();
    constructedAfterBase();
}

rt::Point HudDragable::stagePointer() {
    if (!Globals::nativeStage)
        return {};
    return {Globals::nativeStage->mouseX(), Globals::nativeStage->mouseY()};
}

void HudDragable::initBehaviour() {
    addEventListener("addedToStage", rt::bind(this, &HudDragable::onAddedToStage));
    m_AddedToStageListening = true;
    m_InitialObjectPosition = rt::Point();
    m_FinalObjectPosition = rt::Point();
    m_DeltaPosition = rt::Point();
    m_MouseDown = false;
    HudElement* root = nullptr;
    // Climbs to the topmost ancestor; an element without a parent gets no root.
    for (HudElement* element = m_Parent; element; element = element->m_Parent)
        root = element;
    const std::shared_ptr<HudElement> held =
        root ? std::dynamic_pointer_cast<HudElement>(root->weak_from_this().lock()) : nullptr;
    m_ParentDialog = held;
    // An expired weak pointer looks the same as one never set. This flag lets startMouseDown()
    // tell a closed dialog from an element that had none.
    m_HasParentDialog = held != nullptr;
}

// The guard keeps a repeated call from adding the stage listeners twice.
void HudDragable::enable() {
    if (m_Enabled)
        return;
    m_Enabled = true;
    createClickRectangle();
    if (rt::NativeStage* stage = Globals::nativeStage) {
        stage->addEventListener(rt::MouseEvent::kMouseDown, rt::bind(this, &HudDragable::onMouseDown));
        stage->addEventListener(rt::MouseEvent::kMouseMove, rt::bind(this, &HudDragable::onMouseMove));
        stage->addEventListener(rt::MouseEvent::kMouseUp, rt::bind(this, &HudDragable::onMouseUp));
    }
}

// Names the same three events and methods as enable(); the two lists must stay in step.
void HudDragable::disable() {
    if (!m_Enabled)
        return;
    m_Enabled = false;
    if (rt::NativeStage* stage = Globals::nativeStage) {
        stage->removeEventListener(rt::MouseEvent::kMouseDown, rt::bind(this, &HudDragable::onMouseDown));
        stage->removeEventListener(rt::MouseEvent::kMouseMove, rt::bind(this, &HudDragable::onMouseMove));
        stage->removeEventListener(rt::MouseEvent::kMouseUp, rt::bind(this, &HudDragable::onMouseUp));
    }
}

void HudDragable::onMouseDown(rt::Event&) {
    startMouseDown();
}

// Checks before it moves, so the event that crosses the threshold already shifts the object.
void HudDragable::onMouseMove(rt::Event&) {
    checkDragging();
    handleDragging();
}

// The click is reported before stopDrag() clears the flags, fires the drop callback and detaches
// the object. A press moved by 3 pixels and released after 200 ms is a click; one moved by 8
// pixels is a drag and only drops.
void HudDragable::onMouseUp(rt::Event& event) {
    // Only the release of this element's own accepted press can be its click.
    if (m_MouseDown && !m_Dragging && isClickTime())
        onClick(event);
    stopDrag();
}

void HudDragable::startMouseDown() {
    // A list inside a dialog that is not the active one takes no press, nor
    // one whose dialog is gone.
    const std::shared_ptr<HudElement> root = m_ParentDialog.lock();
    if (m_HasParentDialog && !root)
        return;
    // A root of another type casts to null and is not asked whether it is active.
    if (auto* owner = dynamic_cast<dialog::Dialog*>(root.get()); owner && !owner->isActive())
        return;
    m_ClickPosition = stagePointer();
    if (m_ClickAreaRectangle && m_ClickAreaRectangle->contains(m_ClickPosition.x, m_ClickPosition.y)) {
        m_LastDownEvent = dragableNow();
        m_MouseDown = true;
        m_PreviousPosition = stagePointer();
    }
}

void HudDragable::checkDragging() {
    if (!m_MouseDown || m_Dragging)
        return;
    const rt::Point pointer = stagePointer();
    // Measured from the press to the pointer. A press at (100, 100) with the pointer now at (104,
    // 107) gives (4, 7): 7 reaches the threshold, and the larger vertical part makes the direction
    // down.
    m_DeltaPosition = rt::Point(pointer.x - m_ClickPosition.x, pointer.y - m_ClickPosition.y);
    if (isLargeDrag()) {
        m_DragDir = posToDir(m_DeltaPosition.x, m_DeltaPosition.y);
        startDrag();
    }
}

void HudDragable::handleDragging() {
    if (m_Dragging)
        handleObjectDragging();
}

void HudDragable::handleObjectDragging() {
    if (m_DragObject && m_DragObject->parent()) {
        const rt::Point pointer = stagePointer();
        // The sign is opposite to checkDragging(), as moveObject() subtracts it: from x 100 to 107
        // the delta is -7 and the object goes 7 to the right. The previous position starts at the
        // press, so the first step also covers the distance spent reaching the threshold.
        m_DeltaPosition = rt::Point(m_PreviousPosition.x - pointer.x, m_PreviousPosition.y - pointer.y);
        moveObject(m_DeltaPosition);
        m_PreviousPosition = pointer;
    }
    fireDragCallback();
}

// A tie counts as vertical: (5, 5) is down, and (0, 0) is up.
int32_t HudDragable::posToDir(double dx, double dy) const {
    if (std::abs(dx) > std::abs(dy))
        return dx > 0 ? kDragDirRight : kDragDirLeft;
    return dy > 0 ? kDragDirDown : kDragDirUp;
}

void HudDragable::moveObject(const rt::Point& delta) {
    if (!m_DragObject || !m_DragObject->parent())
        return;
    m_DragObject->setX(m_DragObject->x() - delta.x);
    m_DragObject->setY(m_DragObject->y() - delta.y);
}

void HudDragable::startDrag() {
    m_Dragging = true;
}

// Every enabled element hears every release on the stage; without an accepted press there is
// nothing to end. The flags are cleared before the drop callback, which therefore sees the press
// as over. If that callback cleans the element up, m_DragObject is already null and
// removeDragObject() returns at once.
void HudDragable::stopDrag() {
    if (!m_MouseDown)
        return;
    m_MouseDown = false;
    m_Dragging = false;
    fireDropCallback();
    removeDragObject();
}

void HudDragable::onClick(rt::Event&) {}

// Only the axis of the drag direction counts: for a drag to the left, a movement of (4, 20) is too
// short.
bool HudDragable::movedMinimumDistance(const rt::Point& movement) const {
    switch (m_DragDir) {
    case kDragDirLeft:
    case kDragDirRight:
        return std::abs(movement.x) >= kMinimumDragDistance;
    case kDragDirUp:
    case kDragDirDown:
        return std::abs(movement.y) >= kMinimumDragDistance;
    default:
        return false;
    }
}

void HudDragable::removeDragObject() {
    if (!m_DragObject)
        return;
    if (auto* parent = m_DragObject->parent())
        parent->removeChild(m_DragObject);
    m_DragObject = nullptr;
}

// Skips the rectangle and dialog tests of startMouseDown(), since the press began on another
// element. Taking the current pointer as the previous position keeps the object from jumping at
// its first move.
void HudDragable::startDragTransfer() {
    m_LastDownEvent = dragableNow();
    m_MouseDown = true;
    m_PreviousPosition = stagePointer();
    startDrag();
}

// The callbacks run from copies: an owner that cleans this element up from
// inside one drops the stored function while it runs.
void HudDragable::fireDragCallback() {
    if (m_DragCallback) {
        const rt::Point pointer = stagePointer();
        const PointCallback callback = m_DragCallback;
        callback(pointer.x, pointer.y);
    }
}

void HudDragable::fireDropCallback() {
    if (m_DropCallback) {
        const rt::Point pointer = stagePointer();
        const PointCallback callback = m_DropCallback;
        callback(pointer.x, pointer.y);
    }
}

void HudDragable::onAddedToStage(rt::Event&) {
    removeEventListener("addedToStage", rt::bind(this, &HudDragable::onAddedToStage));
    m_AddedToStageListening = false;
    createClickRectangle();
}

// A snapshot in stage coordinates: it does not follow later moves of the display, so enable() and
// the arrival on the stage each take a new one.
void HudDragable::createClickRectangle() {
    m_ClickAreaRectangle = m_Display->getBounds(Globals::nativeStage);
}

// Subtracts in 64 bits so that the difference cannot overflow. A press at 1000 is still a click at
// 1250, but not at 1251.
bool HudDragable::isClickTime() const {
    return static_cast<int64_t>(dragableNow()) - m_LastDownEvent <= kMinimumDownTime;
}

bool HudDragable::isQuickFlick() const {
    return isClickTime() && isLargeDrag();
}

// During a drag m_DeltaPosition holds only the latest step, perhaps 2 pixels, so the m_Dragging
// test is what keeps the answer true.
bool HudDragable::isLargeDrag() const {
    return std::abs(m_DeltaPosition.x) >= kMinimumDragDistance ||
           std::abs(m_DeltaPosition.y) >= kMinimumDragDistance || m_Dragging;
}

// Stops the stage events first, so that none arrives while the fields are being cleared.
void HudDragable::cleanupInternal() {
    disable();
    m_ClickAreaRectangle.reset();
    m_DropCallback = nullptr;
    m_DragObject = nullptr;
    removeDragObject();
    if (m_AddedToStageListening) {
        removeEventListener("addedToStage", rt::bind(this, &HudDragable::onAddedToStage));
        m_AddedToStageListening = false;
    }
    HudElement::cleanupInternal();
}

} // namespace game::hud
