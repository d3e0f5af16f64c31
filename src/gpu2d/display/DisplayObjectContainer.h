#pragma once

#include "gpu2d/display/DisplayObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace gpu2d::display {

// A display object with an ordered list of children, back (index 0) to
// front. It owns its children, attaches and detaches them with their events
// ("added"/"addedToStage", "removed"/"removedFromStage"), hit-tests them from
// the front, renders them back to front and broadcasts events into its subtree.
class DisplayObjectContainer : public DisplayObject {
public:
    // A receiver collected for a broadcast; shared-owned receivers are kept
    // alive until the broadcast ends, whatever listeners do to the tree.
    struct BroadcastReceiver {
        DisplayObject* object = nullptr;
        std::shared_ptr<const rt::Object> keepAlive;
    };
    // Negative: a before b; 0: keep their order; positive or NaN: b before a.
    using CompareFunction = std::function<double(const DisplayObject& a, const DisplayObject& b)>;

    ~DisplayObjectContainer() override;

    void dispose() override;
    rt::Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const rt::Point& localPoint, bool forTouch = false) override;
    void render(core::RenderSupport& support, double parentAlpha) override;

    template <typename T>
    requires std::is_base_of_v<DisplayObject, T> std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        addChildAt(child, numChildren());
        return child;
    }
    // index 0..numChildren(); otherwise rt::RangeError "Invalid child index".
    // A child of this container is moved silently; a child of another container
    // leaves it first.
    virtual DisplayObjectPtr addChildAt(DisplayObjectPtr child, int32_t index);
    // Returns the child (the object itself when it is not a child; then nothing changes).
    DisplayObjectPtr removeChild(const DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child, bool dispose = false) {
        return removeChild(child.get(), dispose);
    }
    virtual DisplayObjectPtr removeChildAt(int32_t index, bool dispose = false);
    void removeChildren(int32_t beginIndex = 0, int32_t endIndex = -1, bool dispose = false);
    const DisplayObjectPtr& getChildAt(int32_t index) const;
    // The first child whose name equals name (an empty name finds the first unnamed child).
    DisplayObjectPtr getChildByName(std::string_view name) const;
    int32_t getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int32_t index);
    void swapChildren(const DisplayObject* child1, const DisplayObject* child2);
    void swapChildrenAt(int32_t index1, int32_t index2);
    // Stable merge sort; no events.
    void sortChildren(const CompareFunction& compareFunction);
    // True for the container itself and any descendant.
    bool contains(const DisplayObject* child) const;

    // Dispatches a non-bubbling event to this container and every descendant
    // with a listener for its type, depth first, parent before children.
    void broadcastEvent(events::Event& event);
    void broadcastEventWith(std::string_view type, rt::Value data = nullptr);

    int32_t numChildren() const { return static_cast<int32_t>(mChildren.size()); }
    bool touchGroup() const { return mTouchGroup; }
    void setTouchGroup(bool value) { mTouchGroup = value; }

    // Framework-internal: appends object (when it listens for eventType) and
    // then its descendants.
    virtual void getChildEventListeners(DisplayObject* object, std::string_view eventType,
                                        std::vector<BroadcastReceiver>& listeners);

protected:
    // Abstract: only subclasses construct.
    DisplayObjectContainer();

private:
    void mergeSort(const CompareFunction& compareFunction, size_t startIndex, size_t length);

    std::vector<DisplayObjectPtr> mChildren;
    bool mTouchGroup = false;

    static std::vector<BroadcastReceiver> sBroadcastListeners;
    static std::vector<DisplayObjectPtr> sSortBuffer;
};

} // namespace gpu2d::display
