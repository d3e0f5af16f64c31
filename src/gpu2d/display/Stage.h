#pragma once

#include "gpu2d/display/DisplayObjectContainer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class BitmapData;
}

namespace gpu2d::display {

// The root container of a display tree. Its logical size (stageWidth,
// stageHeight) is independent of the viewport; it cannot be moved, scaled,
// rotated, skewed or filtered. It keeps the objects that listen for
// "enterFrame" and broadcasts the frame event to them.
class Stage : public DisplayObjectContainer {
public:
    Stage(int32_t width, int32_t height, uint32_t color = 0);
    ~Stage() override;

    // Anywhere on the stage (edges included) something is hit: a child or the stage.
    DisplayObject* hitTest(const rt::Point& localPoint, bool forTouch = false) override;

    // Refused: each throws IllegalOperationError.
    void setWidth(double value) override;
    void setHeight(double value) override;
    void setX(double value) override;
    void setY(double value) override;
    void setScaleX(double value) override;
    void setScaleY(double value) override;
    void setSkewX(double value) override;
    void setSkewY(double value) override;
    void setRotation(double value) override;
    void setFilter(std::shared_ptr<filters::FragmentFilter> value) override;

    void getChildEventListeners(DisplayObject* object, std::string_view eventType,
                                std::vector<BroadcastReceiver>& listeners) override;

    // The frame's "enterFrame" broadcast, with the passed time in seconds.
    void advanceTime(double passedTime);
    // Draws the whole stage into a bitmap (a new one of the back buffer's size
    // when none is given) through the current framework instance's context.
    std::shared_ptr<rt::BitmapData> drawToBitmapData(std::shared_ptr<rt::BitmapData> destination = nullptr,
                                                     bool transparent = true);

    // Framework-internal; no duplicate check (an object added twice gets two events).
    void addEnterFrameListener(DisplayObject* listener);
    void removeEnterFrameListener(DisplayObject* listener);

    uint32_t color() const { return mColor; }
    void setColor(uint32_t value) { mColor = value; }
    int32_t stageWidth() const { return mWidth; }
    void setStageWidth(int32_t value) { mWidth = value; }
    int32_t stageHeight() const { return mHeight; }
    void setStageHeight(int32_t value) { mHeight = value; }

private:
    // Drops the entries of objects released while registered.
    void forgetReleasedListeners();

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint32_t mColor = 0;
    // An object leaves the list when it leaves the stage; should one be
    // released without leaving, its expired owner keeps the broadcast off it.
    struct EnterFrameListener {
        DisplayObject* object = nullptr;
        std::weak_ptr<const rt::Object> owner;
        // Objects not held by a shared_ptr (a stage on the stack) have no owner to watch.
        bool isShared = false;
    };

    std::shared_ptr<events::EnterFrameEvent> mEnterFrameEvent;
    std::vector<EnterFrameListener> mEnterFrameListeners;
};

} // namespace gpu2d::display
