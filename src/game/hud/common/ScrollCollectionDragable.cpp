/*
 * Tells a sideways pull from ordinary scrolling in a scroll list. The press records its target and
 * x; a drag check runs the base's check first and then compares direction and distance. Once a
 * side drag begins, startDrag is blocked until stopDrag ends the gesture and clears the state.
 */
#include "game/hud/common/ScrollCollectionDragable.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"


namespace game::hud {

namespace {

constexpr double kSideDragDistance = 12;

uint32_t directionAcross(int32_t sideDirection) {
    return sideDirection == HudDragable::kDragDirLeft || sideDirection == HudDragable::kDragDirRight
               ? ScrollCollection::kDirectionY
               : ScrollCollection::kDirectionX;
}

} // namespace

RT_DEFINE_CLASS(ScrollCollectionDragable, "com.vexmoor.game.hud.common", ScrollCollection,
                [](rt::ClassBuilder<ScrollCollectionDragable>&) {})

ScrollCollectionDragable::ScrollCollectionDragable(DisplayPtr display, HudElement* parent, int32_t sideDirection)
    : ScrollCollection(std::move(display), parent, directionAcross(sideDirection), false, true),
      m_PendingSideDirection(sideDirection) {}

ScrollCollectionDragable::~ScrollCollectionDragable() = default;

// The constructor only keeps the direction; it is applied after the base's own step, so the values
// set here are the ones that stand.
void ScrollCollectionDragable::constructedAfterBase() {
    ScrollCollection::constructedAfterBase();
    m_DragDir = m_PendingSideDirection;
    m_TargetDragDirection = m_PendingSideDirection;
}

void ScrollCollectionDragable::onMouseDown(rt::Event& event) {
    setDragTarget(dynamic_cast<const rt::DisplayObject*>(event.target()));
    m_InitialMouseX = rt::num::toInt32(stagePointer().x);
    ScrollCollection::onMouseDown(event);
}

// For a vertical list only left or right comes out, even for a steep movement. Negative angles are
// shifted first, so -170 becomes 190 and counts as left; 115 and 255 themselves count as right.
int32_t ScrollCollectionDragable::posToDir(double dx, double dy) const {
    if (m_ScrollDirection == kDirectionY) {
        double angle = engine::MathUtils::angle(dx, dy);
        if (angle < 0)
            angle += 360;
        return angle > 115 && angle < 255 ? kDragDirLeft : kDragDirRight;
    }
    return dy > 0 ? kDragDirDown : kDragDirUp;
}

void ScrollCollectionDragable::checkDragging() {
    ScrollCollection::checkDragging();
    // Measured towards the left whatever the side direction; the lists use Left.
    if (!m_SideDragStarted && m_MouseDown && m_DragDir == m_TargetDragDirection &&
        m_InitialMouseX - m_PreviousPosition.x >= kSideDragDistance)
        startSideDrag();
}

// With a press at x 200, the side drag begins once the pointer is at 188 or less.
void ScrollCollectionDragable::startSideDrag() {
    m_Dragging = false;
    m_SideDragStarted = true;
}

void ScrollCollectionDragable::startDrag() {
    if (!m_SideDragStarted)
        ScrollCollection::startDrag();
}

void ScrollCollectionDragable::stopDrag() {
    // stopSideDrag goes first because the drop callback, or an override, may still need the target
    // that is cleared next.
    if (m_SideDragStarted) {
        stopSideDrag();
        m_SideDragTarget = nullptr;
        m_SideDragStarted = false;
    }
    ScrollCollection::stopDrag();
}

} // namespace game::hud
