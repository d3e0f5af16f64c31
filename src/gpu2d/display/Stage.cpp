/*
 * Acts as the root of the tree: it answers hit tests within its logical size, refuses changes to
 * its own geometry, drives the frame event and can render everything into a bitmap. Each frame one
 * reused event is broadcast, and its receivers come from a registration list instead of a walk
 * through the tree. Entries pair a raw pointer with a weak owner, and those of released objects
 * are purged before the list is read or changed.
 */
#include "gpu2d/display/Stage.h"

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/errors/IllegalOperationError.h"
#include "gpu2d/events/EnterFrameEvent.h"
#include "rt/image/BitmapData.h"
#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"

#include <algorithm>

namespace gpu2d::display {

Stage::Stage(int32_t width, int32_t height, uint32_t color)
    : mWidth(width), mHeight(height), mColor(color),
      mEnterFrameEvent(std::make_shared<events::EnterFrameEvent>(events::Event::ENTER_FRAME, 0.0, false)) {}

Stage::~Stage() = default;

DisplayObject* Stage::hitTest(const rt::Point& localPoint, bool forTouch) {
    // Visibility and touchability matter only for touches; other hit tests ignore them here.
    if (forTouch && (!visible() || !touchable()))
        return nullptr;
    // The comparisons are strict, so with a width of 320 a point at x = 320 still counts and 320.5
    // does not.
    if (localPoint.x < 0 || localPoint.x > mWidth || localPoint.y < 0 || localPoint.y > mHeight)
        return nullptr;
    DisplayObject* target = DisplayObjectContainer::hitTest(localPoint, forTouch);
    return target ? target : this;
}

void Stage::setWidth(double) {
    throw errors::IllegalOperationError("Cannot set width of stage");
}

void Stage::setHeight(double) {
    throw errors::IllegalOperationError("Cannot set height of stage");
}

void Stage::setX(double) {
    throw errors::IllegalOperationError("Cannot set x-coordinate of stage");
}

void Stage::setY(double) {
    throw errors::IllegalOperationError("Cannot set y-coordinate of stage");
}

void Stage::setScaleX(double) {
    throw errors::IllegalOperationError("Cannot scale stage");
}

void Stage::setScaleY(double) {
    throw errors::IllegalOperationError("Cannot scale stage");
}

void Stage::setSkewX(double) {
    throw errors::IllegalOperationError("Cannot skew stage");
}

void Stage::setSkewY(double) {
    throw errors::IllegalOperationError("Cannot skew stage");
}

void Stage::setRotation(double) {
    throw errors::IllegalOperationError("Cannot rotate stage");
}

void Stage::setFilter(std::shared_ptr<filters::FragmentFilter>) {
    throw errors::IllegalOperationError("Cannot add filter to stage. Add it to 'root' instead!");
}

void Stage::getChildEventListeners(DisplayObject* object, std::string_view eventType,
                                   std::vector<BroadcastReceiver>& listeners) {
    if (eventType == events::Event::ENTER_FRAME && object == this) {
        forgetReleasedListeners();
        // Locking the owner gives each receiver a strong reference, or null for an object that no
        // shared_ptr holds.
        for (const EnterFrameListener& listener : mEnterFrameListeners)
            listeners.push_back(BroadcastReceiver{listener.object, listener.owner.lock()});
        return;
    }
    DisplayObjectContainer::getChildEventListeners(object, eventType, listeners);
}

void Stage::advanceTime(double passedTime) {
    // The same event object serves every frame; reset also clears the targets and stop flags left
    // from the previous broadcast.
    mEnterFrameEvent->reset(events::Event::ENTER_FRAME, false, passedTime);
    broadcastEvent(*mEnterFrameEvent);
}

std::shared_ptr<rt::BitmapData> Stage::drawToBitmapData(std::shared_ptr<rt::BitmapData> destination,
                                                        bool transparent) {
    core::Gpu2D* current = core::Gpu2D::current();
    if (!current || !current->context())
        throw rt::Error("Stage: drawToBitmapData needs a current Gpu2D instance with a context");
    core::RenderSupport support;
    if (!destination)
        destination =
            rt::BitmapData::create(current->backBufferWidth(), current->backBufferHeight(), transparent, 0);

    support.setRenderTarget(nullptr);
    // The projection spans the logical stage size, while a newly created bitmap has the back
    // buffer's size, so the two may differ in scale.
    support.setOrthographicProjection(0, 0, mWidth, mHeight);
    if (transparent)
        support.clear();
    else
        support.clear(mColor, 1.0);

    render(support, 1.0);
    // Quads still waiting in the current batch would otherwise be missing from the bitmap.
    support.finishQuadBatch();

    // The pixels must be read before present, after which the back buffer's content can no longer
    // be relied on.
    current->context()->drawToBitmapData(*destination);
    current->context()->present();
    support.dispose();
    return destination;
}

void Stage::addEnterFrameListener(DisplayObject* listener) {
    forgetReleasedListeners();
    std::weak_ptr<const rt::Object> owner = listener->weak_from_this();
    // Noted at registration, before the owner is moved away: an owner that was empty from the
    // start looks just like an expired one later, and without this flag the purge would drop
    // objects that are still registered.
    const bool isShared = !owner.expired();
    mEnterFrameListeners.push_back(EnterFrameListener{listener, std::move(owner), isShared});
}

void Stage::removeEnterFrameListener(DisplayObject* listener) {
    // A released object's address may come back as another object's.
    forgetReleasedListeners();
    // Only the first match is erased, so an object added twice stays registered once.
    auto found = std::find_if(mEnterFrameListeners.begin(), mEnterFrameListeners.end(),
                              [listener](const EnterFrameListener& each) { return each.object == listener; });
    if (found != mEnterFrameListeners.end())
        mEnterFrameListeners.erase(found);
}

void Stage::forgetReleasedListeners() {
    std::erase_if(mEnterFrameListeners, [](const EnterFrameListener& listener) {
        return listener.isShared && listener.owner.expired();
    });
}

} // namespace gpu2d::display
