/*
 * Keeps the ordered child list and ties every change of it to parent links and events. Adding
 * links the child first and then announces it, while removal announces first and then unlinks, so
 * listeners of either event find the child attached. Broadcasts collect their receivers into one
 * shared list before the first dispatch, so tree changes made by listeners don't disturb the walk.
 * Bounds, hit tests and drawing recurse through the children, each converting into the space or
 * state the child needs. Sorting and broadcasting use static buffers without locks, so all
 * containers must stay on one thread.
 */
#include "gpu2d/display/DisplayObjectContainer.h"

#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/filters/FragmentFilter.h"
#include "gpu2d/utils/MatrixUtil.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace gpu2d::display {

namespace {

constexpr const char* kInvalidChildIndex = "Invalid child index";
constexpr const char* kNotAChild = "Not a child of this container";

// Shrinks the shared broadcast list back to its length at the start of a
// broadcast, also when a listener throws.
class BroadcastScope {
public:
    // The length is taken on construction, so the scope must exist before any receiver is
    // appended.
    BroadcastScope(std::vector<DisplayObjectContainer::BroadcastReceiver>& list)
        : mList(list), mLength(list.size()) {}
    ~BroadcastScope() { mList.resize(mLength); }
    size_t start() const { return mLength; }

private:
    std::vector<DisplayObjectContainer::BroadcastReceiver>& mList;
    size_t mLength;
};

} // namespace

// Used like a stack: each running broadcast owns the stretch from its start index up to the end it
// recorded.
std::vector<DisplayObjectContainer::BroadcastReceiver> DisplayObjectContainer::sBroadcastListeners;
std::vector<DisplayObjectPtr> DisplayObjectContainer::sSortBuffer;

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children may be held elsewhere and outlive the container; clearing the link keeps their
    // plain parent pointer from dangling. No removal events are sent here.
    for (const DisplayObjectPtr& child : mChildren)
        child->setParent(nullptr);
}

void DisplayObjectContainer::dispose() {
    // Goes from the last child to the first and leaves them in the list; the container's own
    // filter and listeners go last.
    for (int32_t i = numChildren() - 1; i >= 0; --i)
        mChildren[static_cast<size_t>(i)]->dispose();
    DisplayObject::dispose();
}

// ---- child list -----------------------------------------------------------------

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int32_t index) {
    const int32_t count = numChildren();
    if (index < 0 || index > count)
        throw rt::RangeError(kInvalidChildIndex);

    // A reorder sends no events. An index equal to the count is allowed here too, because
    // setChildIndex clamps it after taking the child out.
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    // Walks from this container up to the top before anything is changed, so a refused child keeps
    // its old parent and place.
    for (const DisplayObject* ancestor = this; ancestor; ancestor = ancestor->parent()) {
        if (ancestor == child.get())
            throw rt::ArgumentError("An object cannot be added as a child to itself or one of its children "
                                    "(or children's children, etc.)");
    }

    child->removeFromParent();

    // Listeners of the old parent may have changed this list meanwhile.
    const size_t position = std::min(static_cast<size_t>(index), mChildren.size());
    mChildren.insert(mChildren.begin() + static_cast<ptrdiff_t>(position), child);
    // The list entry and parent link are both in place before ADDED goes out, so the bubbling
    // event can climb through this container.
    child->setParent(this);
    child->dispatchEventWith(events::Event::ADDED, true);

    // Off stage only ADDED is sent. On stage a container child passes the event to its whole
    // subtree, since its descendants reach the stage with it; a leaf just gets its own.
    if (stage()) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child.get()))
            container->broadcastEventWith(events::Event::ADDED_TO_STAGE);
        else
            child->dispatchEventWith(events::Event::ADDED_TO_STAGE);
    }
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
    const int32_t index = getChildIndex(child);
    if (index != -1)
        return removeChildAt(index, dispose);
    if (!child)
        return nullptr;
    // For an object that isn't a child, recovers a shared pointer from the object itself. The
    // result is null when no shared_ptr owns it. The const cast is needed because the parameter is
    // const while the return type isn't.
    return std::dynamic_pointer_cast<DisplayObject>(
        std::const_pointer_cast<rt::Object>(child->weak_from_this().lock()));
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int32_t index, bool dispose) {
    if (index < 0 || index >= numChildren())
        throw rt::RangeError(kInvalidChildIndex);

    // This copy keeps the child alive after its list entry is erased, through the optional dispose
    // and the return.
    DisplayObjectPtr child = mChildren[static_cast<size_t>(index)];
    child->dispatchEventWith(events::Event::REMOVED, true);

    // Sent before the parent link is cleared, so the child and its descendants can still reach the
    // stage from their listeners.
    if (stage()) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child.get()))
            container->broadcastEventWith(events::Event::REMOVED_FROM_STAGE);
        else
            child->dispatchEventWith(events::Event::REMOVED_FROM_STAGE);
    }

    child->setParent(nullptr);
    // Listeners may have moved the child meanwhile: look it up again.
    auto found = std::find(mChildren.begin(), mChildren.end(), child);
    if (found != mChildren.end())
        mChildren.erase(found);
    if (dispose)
        child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int32_t beginIndex, int32_t endIndex, bool dispose) {
    // A negative or too large end means the last child. With an empty list the end becomes -1, so
    // the default call does nothing.
    if (endIndex < 0 || endIndex >= numChildren())
        endIndex = numChildren() - 1;
    // Each removal shifts the rest down, so the same index is removed again and i only counts.
    // With A, B, C, D and the range 1 to 2, B goes first and then C, which has moved to 1.
    for (int32_t i = beginIndex; i <= endIndex; ++i)
        removeChildAt(beginIndex, dispose);
}

// The reference points into the child list, so copy the pointer before adding, removing or
// reordering children.
const DisplayObjectPtr& DisplayObjectContainer::getChildAt(int32_t index) const {
    if (index < 0 || index >= numChildren())
        throw rt::RangeError(kInvalidChildIndex);
    return mChildren[static_cast<size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    // Looks at direct children only, not deeper descendants.
    for (const DisplayObjectPtr& child : mChildren)
        if (child->name() == name)
            return child;
    return nullptr;
}

int32_t DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i].get() == child)
            return static_cast<int32_t>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int32_t index) {
    const int32_t oldIndex = getChildIndex(child);
    if (oldIndex == index)
        return;
    if (oldIndex == -1)
        throw rt::ArgumentError(kNotAChild);
    // Holds the child while it is out of the list. The index is its final place: moving A to 1 in
    // A, B, C leaves B, C after the erase and then gives B, A, C.
    DisplayObjectPtr moved = mChildren[static_cast<size_t>(oldIndex)];
    mChildren.erase(mChildren.begin() + oldIndex);
    // An index past the end places the child last; a negative one first.
    const size_t position = index < 0 ? 0 : std::min(static_cast<size_t>(index), mChildren.size());
    mChildren.insert(mChildren.begin() + static_cast<ptrdiff_t>(position), std::move(moved));
}

void DisplayObjectContainer::swapChildren(const DisplayObject* child1, const DisplayObject* child2) {
    const int32_t index1 = getChildIndex(child1);
    const int32_t index2 = getChildIndex(child2);
    if (index1 == -1 || index2 == -1)
        throw rt::ArgumentError(kNotAChild);
    // Both lookups succeeded, so the indices are in range; swapping a child with itself changes
    // nothing.
    swapChildrenAt(index1, index2);
}

void DisplayObjectContainer::swapChildrenAt(int32_t index1, int32_t index2) {
    // Checks both indices; the pointers trade places without touching their
    // counts (a sort swaps thousands of children lying all over memory).
    static_cast<void>(getChildAt(index1));
    static_cast<void>(getChildAt(index2));
    std::swap(mChildren[static_cast<size_t>(index1)], mChildren[static_cast<size_t>(index2)]);
}

void DisplayObjectContainer::sortChildren(const CompareFunction& compareFunction) {
    // Sized once for the whole list, which covers every merge below. All containers share this
    // buffer, so a compare function must not start another sort.
    sSortBuffer.resize(mChildren.size());
    mergeSort(compareFunction, 0, mChildren.size());
    sSortBuffer.clear();
}

void DisplayObjectContainer::mergeSort(const CompareFunction& compareFunction, size_t startIndex,
                                       size_t length) {
    if (length < 2)
        return;
    // An odd length gives the extra element to the right half: 5 splits into 2 and 3.
    const size_t halfLength = length / 2;
    mergeSort(compareFunction, startIndex, halfLength);
    mergeSort(compareFunction, startIndex + halfLength, length - halfLength);

    size_t left = startIndex;
    const size_t leftEnd = startIndex + halfLength;
    size_t right = leftEnd;
    const size_t endIndex = startIndex + length;
    // Merges both halves into the front of the buffer, which is free again once the recursive
    // calls return. Entries are copied, not moved, so mChildren holds no null pointers while the
    // compare function runs. Halves 1, 4 and 2, 3 are taken as 1, 2, 3, 4.
    for (size_t i = 0; i < length; ++i) {
        // Equal elements keep their order: the left one wins on 0.
        if (left < leftEnd &&
            (right == endIndex || compareFunction(*mChildren[left], *mChildren[right]) <= 0))
            sSortBuffer[i] = mChildren[left++];
        else
            sSortBuffer[i] = mChildren[right++];
    }
    for (size_t i = 0; i < length; ++i)
        mChildren[startIndex + i] = std::move(sSortBuffer[i]);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    // Climbs from the child instead of searching the subtree, so the cost is the child's depth.
    // Null gives false.
    for (const DisplayObject* current = child; current; current = current->parent())
        if (current == this)
            return true;
    return false;
}

// ---- events ---------------------------------------------------------------------

void DisplayObjectContainer::broadcastEvent(events::Event& event) {
    if (event.bubbles())
        throw rt::ArgumentError("Broadcast of bubbling events is prohibited");
    // Nested broadcasts append behind this one's receivers and restore the
    // length they found, so one shared list serves them all.
    BroadcastScope scope(sBroadcastListeners);
    getChildEventListeners(this, event.type(), sBroadcastListeners);
    // The end is fixed before dispatching. With three receivers at 0 to 2, a nested broadcast
    // works from 3 on and shrinks the list back to 3.
    const size_t toIndex = sBroadcastListeners.size();
    for (size_t i = scope.start(); i < toIndex; ++i) {
        // The list is indexed afresh each time, since a nested broadcast may grow it and move its
        // storage.
        DisplayObject* receiver = sBroadcastListeners[i].object;
        receiver->dispatchEvent(event);
    }
}

void DisplayObjectContainer::broadcastEventWith(std::string_view type, rt::Value data) {
    std::shared_ptr<events::Event> event = events::Event::fromPool(std::string(type), false, std::move(data));
    broadcastEvent(*event);
    events::Event::toPool(std::move(event));
}

void DisplayObjectContainer::getChildEventListeners(DisplayObject* object, std::string_view eventType,
                                                    std::vector<BroadcastReceiver>& listeners) {
    // The plain pointer serves for dispatch; keepAlive stays empty for an object that no
    // shared_ptr owns.
    if (object->hasEventListener(eventType))
        listeners.push_back(BroadcastReceiver{object, object->weak_from_this().lock()});
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object)) {
        for (const DisplayObjectPtr& child : container->mChildren)
            getChildEventListeners(child.get(), eventType, listeners);
    }
}

// ---- geometry and drawing ---------------------------------------------------------

rt::Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    const size_t count = mChildren.size();
    // Without children the bounds are a zero-size rectangle at the container's origin, mapped into
    // targetSpace.
    if (count == 0) {
        const rt::Matrix matrix = getTransformationMatrix(targetSpace);
        const rt::Point origin = utils::MatrixUtil::transformCoords(matrix, 0.0, 0.0);
        return rt::Rectangle(origin.x, origin.y, 0, 0);
    }
    if (count == 1)
        return mChildren[0]->getBounds(targetSpace);

    // Starts from inverted extremes so the first child replaces them all. Children spanning x 10
    // to 15 and -3 to 1 give x -3 and width 18. Visibility isn't checked here, so hidden children
    // count too.
    double minX = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    for (const DisplayObjectPtr& child : mChildren) {
        const rt::Rectangle childBounds = child->getBounds(targetSpace);
        minX = std::min(minX, childBounds.x);
        maxX = std::max(maxX, childBounds.x + childBounds.width);
        minY = std::min(minY, childBounds.y);
        maxY = std::max(maxY, childBounds.y + childBounds.height);
    }
    return rt::Rectangle(minX, minY, maxX - minX, maxY - minY);
}

DisplayObject* DisplayObjectContainer::hitTest(const rt::Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable()))
        return nullptr;
    // The last child is drawn on top, so it is asked first and the first hit wins. Empty space
    // between children hits nothing.
    for (int32_t i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = mChildren[static_cast<size_t>(i)].get();
        const rt::Matrix matrix = getTransformationMatrix(child);
        const rt::Point childPoint = utils::MatrixUtil::transformCoords(matrix, localPoint.x, localPoint.y);
        // With a touch group a hit on any descendant is reported as this container, but only for
        // touches.
        if (DisplayObject* target = child->hitTest(childPoint, forTouch))
            return forTouch && mTouchGroup ? this : target;
    }
    return nullptr;
}

void DisplayObjectContainer::render(core::RenderSupport& support, double parentAlpha) {
    // Alphas multiply down the tree: a parent alpha of 0.5 and an own alpha of 0.5 pass 0.25 to
    // the children.
    const double alpha = parentAlpha * this->alpha();
    const size_t count = mChildren.size();
    const std::string blendMode = support.blendMode();
    // The count from the start keeps children appended during drawing out of this pass; the live
    // size guards against a list that shrinks.
    for (size_t i = 0; i < count && i < mChildren.size(); ++i) {
        // Held for the call: a render must not drop the object it draws.
        DisplayObjectPtr child = mChildren[i];
        if (!child->hasVisibleArea())
            continue;
        const std::shared_ptr<filters::FragmentFilter>& filter = child->filter();
        const core::RenderSupport::MatrixScope matrixScope(support);
        support.transformMatrix(*child);
        support.setBlendMode(child->blendMode());
        if (filter)
            filter->render(*child, support, alpha);
        else
            child->render(support, alpha);
        // Puts back the mode found on entry, so one child's blend mode doesn't carry over to its
        // siblings or to the caller.
        support.setBlendMode(blendMode);
    }
}

} // namespace gpu2d::display
