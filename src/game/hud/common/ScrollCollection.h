#pragma once

#include "game/hud/common/HudDragable.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace rt {
class DisplayObjectContainer;
}

namespace game::hud {

// The HUD's scrolling list: items inside the art's content container
// ("MaskParentObjectMC", required) are dragged along one axis, coast after a
// release when friction is on, and are hidden outside the window
// ("MaskObjectMC"; the whole stage without it); presses count only inside
// the press area ("ScrollCollectionTargetAreaMC", taken off the display list
// once measured; without it the list ignores presses). Vertical lists can
// wrap around endlessly. "kEventFinishScroll" goes to the parent element when
// a scroll comes to rest.
class ScrollCollection : public HudDragable {
    RT_DECLARE_CLASS(ScrollCollection)
public:
    static constexpr const char* kEventFinishScroll = "kEventFinishScroll";
    static constexpr uint32_t kDirectionX = 0;
    static constexpr uint32_t kDirectionY = 1;
    static constexpr double kEndFlickTolerance = 2;
    static constexpr double kEndScrollBuffer = 30;

    // Art without a content container throws rt::Error naming the list (from create()).
    ScrollCollection(DisplayPtr display, HudElement* parent, uint32_t direction, bool infiniteScrolling,
                     bool frictionAfterDrag);
    ~ScrollCollection() override;

    virtual void addScrollableObject(const std::shared_ptr<rt::DisplayObject>& item);
    virtual void removeScrollableObject(const std::shared_ptr<rt::DisplayObject>& item);
    virtual void removeAllScrollableObjects();
    virtual void showVisibleChildren();
    virtual void scrollByValue(double value);
    virtual void scrollToObject(const std::shared_ptr<rt::DisplayObject>& item);
    virtual bool isScrollCollectionAtEnd() const;
    const rt::Rectangle& getMaskRectangle() const { return m_MaskRectangle; }
    rt::DisplayObjectContainer* getDragObjectAsContainer() const;
    void stopDragFromButtonAction() { stopDrag(); }
    void startDragFromButtonAction() { startMouseDown(); }
    void disable() override;

    double scrollPosition() const { return m_ScrollObjectRelativePosition; }
    const std::vector<std::shared_ptr<rt::DisplayObject>>& scrollObjects() const { return m_AllScrollObjects; }
    bool isFlicking() const { return m_FlickListening; }
    void setSelectionSpacing(double spacing) { m_SelectionSpacing = spacing; }
    double selectionSpacing() const { return m_SelectionSpacing; }

    bool m_IsInFlickingState = false;
    bool m_FlickInterrupted = false;

protected:
    void initBehaviour() override;
    void constructedAfterBase() override;
    void initCompletedInternal() override;
    void startMouseDown() override;
    void handleObjectDragging() override;
    void createClickRectangle() override;
    void stopDrag() override;
    int32_t posToDir(double dx, double dy) const override;
    void cleanupInternal() override;

    virtual void moveScrollObject(const rt::Point& delta);
    virtual void flickCollection(rt::Event& event);
    virtual void setFinalObjects();
    virtual void moveScrollItemsY(double value);
    virtual void moveScrollItemsX(double value);
    virtual void resetScrollDelta() { m_DeltaPosition = rt::Point(); }

    // Rows added or removed between these two: the scroll limit and the shown
    // rows are worked out once, at the end, not after every row (a list of n
    // rows measured n times costs n squared).
    void holdRowLayout() { ++m_RowLayoutHeld; }
    void releaseRowLayout();
    void startFlickListening();
    void stopFlickListening();
    void dispatchFinishScroll();
    // The child element over the art symbol of that name, or null.
    std::shared_ptr<HudElement> childElementBySymbol(std::string_view symbol) const;
    void ensureMaskRectangle();

    uint32_t m_ScrollDirection = kDirectionY;
    std::shared_ptr<rt::DisplayObject> m_MaskObject;
    std::shared_ptr<rt::DisplayObjectContainer> m_ClickAreaParent;
    bool m_HasMaskRectangle = false;
    rt::Rectangle m_MaskRectangle;
    std::vector<std::shared_ptr<rt::DisplayObject>> m_AllScrollObjects;
    rt::Point m_DisplayDimensions;
    double m_SelectionSpacing = std::numeric_limits<double>::quiet_NaN();
    double m_ScrollObjectRelativePosition = std::numeric_limits<double>::quiet_NaN();
    bool m_InfiniteScrolling = false;
    bool m_FlickListening = false;

private:
    void wrapAround(double dy);

    bool m_PendingInfiniteScrolling = false;
    // The window art is known only once initBehaviour ran (a root list's life cycle runs before it).
    bool m_BehaviourReady = false;
    bool m_NaNSpacingLogged = false;
    bool m_NoClickAreaLogged = false;
    int32_t m_RowLayoutHeld = 0;
    bool m_RowLayoutPending = false;
};

} // namespace game::hud
