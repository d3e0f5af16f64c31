/*
 * Keeps one pointer's positions, target and ancestor chain, and sends touch events along that
 * chain. The position setters shift the old value into the previous one, and the location methods
 * map either into a given object's coordinates. setTarget() records the ancestors once;
 * isTouching(), bubbleChain() and dispatchEvent() then work from that record without reading the
 * display tree again.
 */
#include "gpu2d/events/Touch.h"

#include "gpu2d/display/DisplayObject.h"
#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/events/TouchEvent.h"
#include "gpu2d/utils/FormatString.h"
#include "gpu2d/utils/MatrixUtil.h"
#include "rt/lang/Num.h"

#include <cmath>

namespace gpu2d::events {

namespace {

// Gives an empty pointer if no shared_ptr owns the object; such a link matches no target and
// receives no events.
std::weak_ptr<EventDispatcher> weakOf(display::DisplayObject* object) {
    return std::static_pointer_cast<EventDispatcher>(object->weak_from_this().lock());
}

} // namespace

// NaN marks a position that was never written; setGlobalX() and setGlobalY() test for it.
Touch::Touch(int32_t id)
    : mID(id), mGlobalX(rt::num::kNaN), mGlobalY(rt::num::kNaN), mPreviousGlobalX(rt::num::kNaN),
      mPreviousGlobalY(rt::num::kNaN), mTimestamp(rt::num::kNaN) {}

// ---- locations ------------------------------------------------------------------------------

rt::Point Touch::locationOf(double x, double y, const display::DisplayObject& space) const {
    const rt::Matrix matrix = space.base()->getTransformationMatrix(&space);
    return utils::MatrixUtil::transformCoords(matrix, x, y);
}

rt::Point Touch::getLocation(const display::DisplayObject& space) const {
    return locationOf(mGlobalX, mGlobalY, space);
}

rt::Point Touch::getPreviousLocation(const display::DisplayObject& space) const {
    return locationOf(mPreviousGlobalX, mPreviousGlobalY, space);
}

// Both positions go through the present transform of space. If space is scaled by 2, a stage move
// from 100 to 110 gives 55 - 50 = 5.
rt::Point Touch::getMovement(const display::DisplayObject& space) const {
    const rt::Point current = getLocation(space);
    const rt::Point previous = getPreviousLocation(space);
    return rt::Point(current.x - previous.x, current.y - previous.y);
}

// ---- chain ----------------------------------------------------------------------------------

bool Touch::isTouching(const EventDispatcher* target) const {
    // Without this test a null target would match any link whose object has died, because lock()
    // returns null for it too.
    if (!target)
        return false;
    for (const std::weak_ptr<EventDispatcher>& link : mBubbleChain)
        if (link.lock().get() == target)
            return true;
    return false;
}

void Touch::setTarget(const std::shared_ptr<display::DisplayObject>& value) {
    // The address alone could match a new object placed where a dead one was, and the weak pointer
    // alone could not tell a dead target from none. An unchanged target keeps its old chain even
    // if its parents have changed.
    if (value.get() == mTargetIdentity && value == mTarget.lock())
        return;
    mTarget = value;
    mTargetIdentity = value.get();
    mBubbleChain.clear();
    for (display::DisplayObject* node = value.get(); node; node = node->parent())
        mBubbleChain.push_back(weakOf(node));
}

// The returned pointers own their objects, so these stay alive during delivery even if a handler
// removes them from the tree. Dead links drop out and the chain closes up.
std::vector<std::shared_ptr<EventDispatcher>> Touch::bubbleChain() const {
    std::vector<std::shared_ptr<EventDispatcher>> chain;
    chain.reserve(mBubbleChain.size());
    for (const std::weak_ptr<EventDispatcher>& link : mBubbleChain)
        if (auto node = link.lock())
            chain.push_back(std::move(node));
    return chain;
}

void Touch::dispatchEvent(TouchEvent& event) const {
    // A dead target also ends delivery to its ancestors, even those still alive.
    if (mTarget.expired())
        return;
    event.dispatch(bubbleChain());
}

// ---- values ---------------------------------------------------------------------------------

void Touch::setGlobalX(double value) {
    // Writing 10, 15 and 15 in turn leaves the previous value at 10, 10 and 15.
    mPreviousGlobalX = std::isnan(mGlobalX) ? value : mGlobalX;
    mGlobalX = value;
}

void Touch::setGlobalY(double value) {
    mPreviousGlobalY = std::isnan(mGlobalY) ? value : mGlobalY;
    mGlobalY = value;
}

std::shared_ptr<Touch> Touch::clone() const {
    auto copy = std::make_shared<Touch>(mID);
    // Assigns the fields directly, since the setters would overwrite the previous position with
    // the current one.
    copy->mGlobalX = mGlobalX;
    copy->mGlobalY = mGlobalY;
    copy->mPreviousGlobalX = mPreviousGlobalX;
    copy->mPreviousGlobalY = mPreviousGlobalY;
    copy->mPhase = mPhase;
    copy->mTapCount = mTapCount;
    copy->mTimestamp = mTimestamp;
    copy->mPressure = mPressure;
    copy->mWidth = mWidth;
    copy->mHeight = mHeight;
    copy->setTarget(mTarget.lock());
    return copy;
}

std::string Touch::toString() const {
    return utils::formatString("Touch {0}: globalX={1}, globalY={2}, phase={3}", mID, mGlobalX, mGlobalY,
                               mPhase);
}

} // namespace gpu2d::events
