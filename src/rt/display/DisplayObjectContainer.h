#pragma once

#include "rt/display/InteractiveObject.h"

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {

// A display object with children, drawn in index order (index 0 at the
// bottom) above its own drawing.
//
// Events: "added" (bubbling) on a child that joined a container, then
// "addedToStage" on it and every descendant when it came onto the stage;
// "removed" and "removedFromStage" likewise before a child leaves. Listeners
// of these events may change the tree; the operation then goes on with the
// child where it is.
//
// Errors follow the runtime: a null child throws TypeError 2007, an index
// out of range RangeError 2006, a child of another container ArgumentError
// 2025, an object added to itself or to its own descendant ArgumentError
// 2024 or 2150.
class DisplayObjectContainer : public InteractiveObject {
public:
    // Children that outlive their container are left without a parent.
    ~DisplayObjectContainer() override;
    int numChildren() const { return static_cast<int>(m_Children.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return m_Children; }

    // Adding a child of this container again moves it to the top.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child) {
        return removeChild(child.get());
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes the children from beginIndex to endIndex, both included.
    void removeChildren(int beginIndex = 0, int endIndex = INT_MAX);

    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    // The first child (by index) with the name; null when none.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* first, DisplayObject* second);
    void swapChildrenAt(int firstIndex, int secondIndex);
    // True for the container itself and for every descendant.
    bool contains(const DisplayObject* object) const;

    // With mouseChildren false a hit anywhere in the subtree targets this container.
    bool mouseChildren() const { return m_IsMouseChildren; }
    void setMouseChildren(bool isEnabled) { m_IsMouseChildren = isEnabled; }
    bool tabChildren() const { return m_IsTabChildren; }
    void setTabChildren(bool isEnabled) { m_IsTabChildren = isEnabled; }

    // Every visible descendant whose own drawing lies under the stage point,
    // bottom first.
    std::vector<std::shared_ptr<DisplayObject>> getObjectsUnderPoint(const Point& stagePoint) const;
    // The object a pointer at the point (in this container's space) targets:
    // the topmost interactive object under it; a shape or bitmap gives the
    // hit to its container, a container without mouseChildren takes every
    // hit below it, objects with mouseEnabled false let the pointer through,
    // invisible objects and masks are never hit. Null when nothing is hit.
    InteractiveObject* findPointerTarget(double localX, double localY, const Point& stagePoint);

    std::string qualifiedClassName() const override;
    void accumulateBounds(const Matrix& toTarget, bool includeStrokes, BoundsBox& bounds) const override;
    bool hitTestSubtree(double localX, double localY) const override;

protected:
    DisplayObjectContainer() = default;
    explicit DisplayObjectContainer(UnnamedTag tag) : InteractiveObject(tag) {}

private:
    void checkIndex(int index, int limit, const char* operation) const;
    void detachChild(const std::shared_ptr<DisplayObject>& child);
    void collectObjectsUnderPoint(const Point& stagePoint, const Matrix& toStage,
                                  std::vector<std::shared_ptr<DisplayObject>>& found) const;

    std::vector<std::shared_ptr<DisplayObject>> m_Children;
    bool m_IsMouseChildren = true;
    bool m_IsTabChildren = true;
};

} // namespace rt
