/*
 * Keeps an ordered child list in step with the children's parent pointers, announces changes
 * through events, and searches the tree for what lies under a point. Insertions go through
 * addChildAt and removals through removeChildAt and detachChild. Events run listeners that may
 * change the tree, so handles or shared_ptrs are held across a dispatch and m_Parent is tested
 * again after it. The pointer search undoes a child's matrix at each level down, but passes the
 * stage point along unchanged, because a mask may sit elsewhere in the tree.
 */
#include "rt/display/DisplayObjectContainer.h"

#include "rt/lang/Error.h"
#include "rt/platform/NativeStage.h"
#include "rt/display/DisplayRenderer.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace rt {

namespace {

// The object and its descendants, pre-order: who hears "addedToStage" and
// "removedFromStage".
void collectSubtree(DisplayObject& object, std::vector<std::weak_ptr<EventDispatcher* const>>& nodes) {
    // Weak handles, not pointers: a listener that runs for one node may destroy another node that
    // is still waiting in the list.
    nodes.push_back(object.weakHandle());
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children())
            collectSubtree(*child, nodes);
    }
}

// Works on a list taken before the first listener runs, so changes to the tree cannot upset the
// loop; nodes that have died since are skipped. Each node gets a fresh Event, so nothing a
// listener did to one event carries over to the next node.
void dispatchToAll(const std::vector<std::weak_ptr<EventDispatcher* const>>& nodes, const char* type) {
    for (const auto& handle : nodes) {
        if (EventDispatcher* node = EventDispatcher::fromHandle(handle)) {
            Event event(type);
            node->dispatchEvent(event);
        }
    }
}

// A child's index, looked for outwards from where it most likely is (a
// child appears once, so any order of looking finds the same index); -1
// when it is not a child.
int childIndexNear(const std::vector<std::shared_ptr<DisplayObject>>& children, const DisplayObject* child,
                   int near) {
    // With 5 children and near = 3 the order is 3, 4, 2, 1, 0. An out-of-range guess is clamped
    // first, so callers may pass an index they have not checked yet. With no children the loop
    // makes one pass that touches nothing and the result is -1.
    const int count = static_cast<int>(children.size());
    near = std::clamp(near, 0, std::max(0, count - 1));
    for (int distance = 0; near + distance < count || near - distance >= 0; ++distance) {
        if (near + distance < count && children[static_cast<size_t>(near + distance)].get() == child)
            return near + distance;
        if (distance > 0 && near - distance >= 0 && children[static_cast<size_t>(near - distance)].get() == child)
            return near - distance;
    }
    return -1;
}

// Takes a point from the parent's space to the child's, the step that the searches below repeat at
// each level.
Point childPoint(const DisplayObject& child, double localX, double localY) {
    const Matrix& matrix = child.matrix();
    // Most art is only moved: its inverse is the opposite move.
    if (matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1)
        return Point(localX - matrix.tx, localY - matrix.ty);
    // invert() works in place, so a copy is inverted and the child's own matrix stays as it was.
    Matrix inverse = matrix;
    inverse.invert();
    return inverse.transformPoint(Point(localX, localY));
}

// What a node is to the pointer search, kept per dynamic type: a
// dynamic_cast compares type names, and a search tests every node it passes.
constexpr uint8_t kPointerInteractive = 1;
// A bit of its own: a container is an interactive object too and carries both bits, giving 3,
// while a plain shape gives 0.
constexpr uint8_t kPointerContainer = 2;

// The first node of a type pays for the casts; later nodes of that type are found by comparing
// type_info addresses. If one type had two type_info objects, it would just take two entries with
// the same bits. The static_casts in findPointerTarget rely on these bits.
uint8_t pointerKinds(DisplayObject& node) {
    struct Known {
        const std::type_info* type;
        uint8_t kinds;
    };
    // One list per thread, so no lock is needed. It grows by distinct types, not by nodes, which
    // keeps the linear search short.
    thread_local std::vector<Known> s_Known;
    const std::type_info& type = typeid(node);
    for (const Known& known : s_Known) {
        if (known.type == &type)
            return known.kinds;
    }
    const uint8_t kinds =
        static_cast<uint8_t>((dynamic_cast<InteractiveObject*>(&node) ? kPointerInteractive : 0) |
                             (dynamic_cast<DisplayObjectContainer*>(&node) ? kPointerContainer : 0));
    s_Known.push_back(Known{&type, kinds});
    return kinds;
}

} // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // A child another owner keeps (a reused arrow, a cached button) must not
    // walk up to a freed parent when it is next moved or invalidated.
    for (const std::shared_ptr<DisplayObject>& child : m_Children) {
        if (child && child->m_Parent == this)
            child->m_Parent = nullptr;
    }
}

// ---- adding ---------------------------------------------------------------------------------

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    // A child already here is counted in numChildren(), so the top place is one lower: with 3
    // children, an own child goes to index 2 and a new one to index 3.
    if (child && child->m_Parent == this)
        return addChildAt(std::move(child), numChildren() - 1);
    return addChildAt(std::move(child), numChildren());
}

// The checks on the child and the index come before any change, so an error from them leaves both
// trees as they were. After that the child leaves its old parent, with that parent's removal
// events, joins this list, and only then is announced.
std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child)
        throw TypeError("DisplayObjectContainer.addChildAt: the child is null", 2007);
    if (child.get() == this)
        throw ArgumentError("DisplayObjectContainer.addChildAt: an object cannot be its own child", 2024);
    // Without this check the parent chain could form a ring, and walks up it, such as the one in
    // contains(), would not end.
    if (auto* childContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        childContainer && childContainer->contains(this))
        throw ArgumentError("DisplayObjectContainer.addChildAt: an object cannot be added to its own descendant",
                            2150);
    // A move inside the same container is only a reorder: no added or removed events are sent. The
    // limit is numChildren() - 1 because the child already takes up one of the places.
    if (child->m_Parent == this) {
        checkIndex(index, numChildren() - 1, "addChildAt");
        setChildIndex(child.get(), index);
        return child;
    }
    checkIndex(index, numChildren(), "addChildAt");
    if (child->m_Parent) {
        child->m_Parent->removeChild(child.get());
        // A listener of the removal may have changed this container.
        index = std::min(index, numChildren());
        // A removal listener gave the child a parent again. Inserting it now would put it in two
        // lists while m_Parent can name only one container.
        if (child->m_Parent)
            throw ArgumentError("DisplayObjectContainer.addChildAt: the child was re-added while moving", 2025);
    }
    // The list and the parent pointer change together and before any event, so listeners find the
    // child in its new place.
    m_Children.insert(m_Children.begin() + index, child);
    child->m_Parent = this;
    child->m_IsRenderDirty = true;
    child->invalidate();
    child->onParentChanged();

    Event added(Event::kAdded, true);
    child->dispatchEvent(added);
    // Asked after "added" was dispatched, because its listeners may have taken the child away
    // again; in that case the stage event is not sent from here.
    if (stage() && child->m_Parent == this) {
        std::vector<std::weak_ptr<EventDispatcher* const>> nodes;
        collectSubtree(*child, nodes);
        dispatchToAll(nodes, Event::kAddedToStage);
    }
    return child;
}

// ---- removing ---------------------------------------------------------------------------------

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (!child)
        throw TypeError("DisplayObjectContainer.removeChild: the child is null", 2007);
    const int index = getChildIndex(child);
    if (index < 0)
        throw ArgumentError("DisplayObjectContainer.removeChild: " + child->name() + " is not a child of " + name(),
                            2025);
    return removeChildAt(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    checkIndex(index, numChildren() - 1, "removeChildAt");
    // A copy of the shared_ptr: it keeps the child alive through the listeners and after the list
    // lets go of it, and it is what the caller gets back.
    std::shared_ptr<DisplayObject> child = m_Children[static_cast<size_t>(index)];
    Event removed(Event::kRemoved, true);
    child->dispatchEvent(removed);
    // The child is still attached while both events run, so listeners can still reach its parent
    // and the stage. If a "removed" listener has already moved it, this second event is skipped.
    if (child->m_Parent == this && stage()) {
        std::vector<std::weak_ptr<EventDispatcher* const>> nodes;
        collectSubtree(*child, nodes);
        dispatchToAll(nodes, Event::kRemovedFromStage);
    }
    // Listeners may have moved or removed it already.
    if (child->m_Parent == this)
        detachChild(child);
    return child;
}

// With 5 children and the range 1 to 3, removeChildAt(1) runs three times and leaves the old
// children 0 and 4. The default end means the last child. An empty container accepts a begin of 0
// quietly, but a begin of 1 throws.
void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    if (m_Children.empty() && beginIndex == 0)
        return;
    if (endIndex == INT_MAX)
        endIndex = numChildren() - 1;
    if (beginIndex < 0 || endIndex < beginIndex || endIndex >= numChildren())
        throw RangeError("DisplayObjectContainer.removeChildren: range " + std::to_string(beginIndex) + " to " +
                             std::to_string(endIndex) + " is out of bounds (" + std::to_string(numChildren()) +
                             " children)",
                         2006);
    // numChildren() is read again on each turn, because listeners may remove further children and
    // leave fewer than the range promised.
    for (int count = endIndex - beginIndex + 1; count > 0 && beginIndex < numChildren(); --count)
        removeChildAt(beginIndex);
}

// The argument must not refer to the list's own element, since the erase below destroys that one;
// removeChildAt passes its local copy.
void DisplayObjectContainer::detachChild(const std::shared_ptr<DisplayObject>& child) {
    // Comes first, while the child still has its parent and its last known bounds; both are
    // cleared further down.
    if (NativeStage* onStage = stage())
        onStage->noteRemoval(*child);
    std::erase(m_Children, child);
    child->m_Parent = nullptr;
    child->m_IsRenderDirty = true;
    // These bounds describe the old place on the stage. Left in, they would be reported as a dirty
    // area by the next walk that meets the child, wherever it has gone by then.
    child->m_LastOwnBounds = {};
    child->m_LastSubtreeBounds = {};
    // The child can no longer pass a change up from below, so the container counts the loss itself
    // and then tells its ancestors.
    ++m_SubtreeRevision;
    invalidateAncestors();
    child->onParentChanged();
}

// ---- queries ----------------------------------------------------------------------------------

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    checkIndex(index, numChildren() - 1, "getChildAt");
    return m_Children[static_cast<size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& child : m_Children) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t index = 0; index < m_Children.size(); ++index) {
        if (m_Children[index].get() == child)
            return static_cast<int>(index);
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    // The wanted index serves as the first guess, which makes small moves and repeated sorting
    // cheap. It is range-checked only afterwards, so a foreign object is reported before a bad
    // index.
    const int current = childIndexNear(m_Children, child, index);
    if (current < 0)
        throw ArgumentError("DisplayObjectContainer.setChildIndex: the object is not a child of " + name(), 2025);
    checkIndex(index, numChildren() - 1, "setChildIndex");
    if (index == current)
        return;
    // Only the children between the two places shift.
    const auto begin = m_Children.begin();
    // In A B C D E, moving D from 3 to 1 rotates the places 1 to 3 and gives A D B C E; moving B
    // from 1 to 3 rotates the same places the other way and gives A C D B E.
    if (index < current)
        std::rotate(begin + index, begin + current, begin + current + 1);
    else
        std::rotate(begin + current, begin + current + 1, begin + index + 1);
    child->invalidate();
}

void DisplayObjectContainer::swapChildren(DisplayObject* first, DisplayObject* second) {
    const int firstIndex = getChildIndex(first);
    const int secondIndex = getChildIndex(second);
    if (firstIndex < 0 || secondIndex < 0)
        throw ArgumentError("DisplayObjectContainer.swapChildren: an object is not a child of " + name(), 2025);
    swapChildrenAt(firstIndex, secondIndex);
}

void DisplayObjectContainer::swapChildrenAt(int firstIndex, int secondIndex) {
    checkIndex(firstIndex, numChildren() - 1, "swapChildrenAt");
    checkIndex(secondIndex, numChildren() - 1, "swapChildrenAt");
    if (firstIndex == secondIndex)
        return;
    std::swap(m_Children[static_cast<size_t>(firstIndex)], m_Children[static_cast<size_t>(secondIndex)]);
    m_Children[static_cast<size_t>(firstIndex)]->invalidate();
    m_Children[static_cast<size_t>(secondIndex)]->invalidate();
}

// Climbs from the object instead of searching downwards, so the cost is the object's depth and not
// the size of the subtree. Null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* node = object; node; node = node->m_Parent) {
        if (node == this)
            return true;
    }
    return false;
}

// The limit is inclusive: numChildren() for an insertion, numChildren() - 1 for an existing child.
// In an empty container the latter is -1, so every index is refused.
void DisplayObjectContainer::checkIndex(int index, int limit, const char* operation) const {
    if (index < 0 || index > limit)
        throw RangeError(std::string("DisplayObjectContainer.") + operation + ": index " + std::to_string(index) +
                             " is out of bounds (" + std::to_string(numChildren()) + " children)",
                         2006);
}

// ---- pointer ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<DisplayObject>>
DisplayObjectContainer::getObjectsUnderPoint(const Point& stagePoint) const {
    std::vector<std::shared_ptr<DisplayObject>> found;
    collectObjectsUnderPoint(stagePoint, concatenatedMatrix(), found);
    return found;
}

void DisplayObjectContainer::collectObjectsUnderPoint(const Point& stagePoint, const Matrix& toStage,
                                                      std::vector<std::shared_ptr<DisplayObject>>& found) const {
    // A child is listed before its descendants and lower siblings before higher ones, which gives
    // the bottom-first order. Skipping a hidden child or a mask skips its whole subtree.
    for (const auto& child : m_Children) {
        if (!child->visible() || child->maskOwner())
            continue;
        // The child's matrix comes first, then the parent's: concat appends the outer step. The
        // product is handed down so that deeper levels need not climb to the stage again.
        Matrix childToStage = child->matrix();
        childToStage.concat(toStage);
        Matrix inverse = childToStage;
        inverse.invert();
        const Point local = inverse.transformPoint(stagePoint);
        if (child->hitTestContent(local.x, local.y))
            found.push_back(child);
        if (auto* container = dynamic_cast<const DisplayObjectContainer*>(child.get()))
            container->collectObjectsUnderPoint(stagePoint, childToStage, found);
    }
}

namespace {

// What a pointer finds under a container that keeps its children's hits: its
// own drawing and its shown children's, never a hidden or masked-out one.
bool pointerHitsSubtree(const DisplayObject& node, double localX, double localY, const Point& stagePoint) {
    // Visibility and mask of this node are the caller's to test; the loop below tests them for the
    // children. mouseEnabled plays no part here, since the hit goes to the outer container anyway.
    if (node.hitTestContent(localX, localY))
        return true;
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
    if (!container)
        return false;
    for (int index = 0; index < container->numChildren(); ++index) {
        const DisplayObject& child = *container->getChildAt(index);
        if (!child.visible() || child.maskOwner() || (child.mask() && !maskCoversStagePoint(child, stagePoint)))
            continue;
        const Point local = childPoint(child, localX, localY);
        if (pointerHitsSubtree(child, local.x, local.y, stagePoint))
            return true;
    }
    return false;
}

} // namespace

// Goes from the top child down, and the first hit ends the search. Whether this container is
// visible is tested by the parent's loop; its own mask is tested here.
InteractiveObject* DisplayObjectContainer::findPointerTarget(double localX, double localY,
                                                             const Point& stagePoint) {
    if (m_Mask && !maskCoversStagePoint(*this, stagePoint))
        return nullptr;
    for (auto child = m_Children.rbegin(); child != m_Children.rend(); ++child) {
        DisplayObject& node = **child;
        if (!node.visible() || node.maskOwner())
            continue;
        const Point local = childPoint(node, localX, localY);
        const uint8_t kinds = pointerKinds(node);
        if (kinds & kPointerContainer) {
            auto* container = static_cast<DisplayObjectContainer*>(&node);
            if (container->mouseChildren()) {
                // Null from the recursion means the pointer passes through, and the search goes on
                // with the next lower sibling.
                if (InteractiveObject* target = container->findPointerTarget(local.x, local.y, stagePoint))
                    return target;
            } else if (container->mouseEnabled() &&
                       (!container->mask() || maskCoversStagePoint(*container, stagePoint)) &&
                       pointerHitsSubtree(*container, local.x, local.y, stagePoint)) {
                return container;
            }
            // The container's own drawing was already tested in the branch above, so it must not
            // fall through to the tests for plain shapes.
            continue;
        }
        if (kinds & kPointerInteractive) {
            auto* interactive = static_cast<InteractiveObject*>(&node);
            if (interactive->mouseEnabled() && (!node.mask() || maskCoversStagePoint(node, stagePoint)) &&
                node.hitTestContent(local.x, local.y))
                return interactive;
            continue;
        }
        // Shapes and bitmaps are not targets: their container takes the hit.
        if (mouseEnabled() && (!node.mask() || maskCoversStagePoint(node, stagePoint)) &&
            node.hitTestContent(local.x, local.y))
            return this;
    }
    // Tested last because the container's own drawing lies beneath its children.
    if (mouseEnabled() && hitTestContent(localX, localY))
        return this;
    return nullptr;
}

// ---- geometry ---------------------------------------------------------------------------------

std::string DisplayObjectContainer::qualifiedClassName() const {
    return "flash.display::DisplayObjectContainer";
}

// The loop does not look at visibility or masks, so hidden children count in the bounds too.
void DisplayObjectContainer::accumulateBounds(const Matrix& toTarget, bool includeStrokes,
                                              BoundsBox& bounds) const {
    DisplayObject::accumulateBounds(toTarget, includeStrokes, bounds);
    for (const auto& child : m_Children) {
        Matrix childToTarget = child->matrix();
        childToTarget.concat(toTarget);
        child->accumulateBounds(childToTarget, includeStrokes, bounds);
    }
}

bool DisplayObjectContainer::hitTestSubtree(double localX, double localY) const {
    if (hitTestContent(localX, localY))
        return true;
    // A yes or no is wanted, so the order of the children does not matter, and neither visibility
    // nor masks are looked at.
    for (const auto& child : m_Children) {
        const Point local = childPoint(*child, localX, localY);
        if (child->hitTestSubtree(local.x, local.y))
            return true;
    }
    return false;
}

} // namespace rt
