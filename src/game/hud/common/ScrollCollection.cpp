/*
 * Scrolls a row or column of display objects by drag, by flick and by direct calls. Movement goes
 * through moveScrollObject, which shifts the items themselves rather than their container, keeps
 * m_ScrollObjectRelativePosition in step, and then clamps or wraps. Callers follow it with
 * showVisibleChildren to hide what lies outside the window. A drag leaves its last step in
 * m_DeltaPosition, which the flick uses as its starting speed. initBehaviour must find the content
 * before anything can move, and the limits are measured again as items come and go.
 */
#include "game/hud/common/ScrollCollection.h"

#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/session/Debug.h"
#include "managers/session/TimeManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>

namespace game::hud {

namespace {

constexpr const char* kScrollLog = "ScrollCollection";

// MathUtils.clamp's order: the larger of the value and the minimum, then the smaller of that and the maximum.
double scrollClamp(double value, double minimum, double maximum) {
    // If the minimum exceeds the maximum, the maximum wins. Content shorter than its window relies
    // on this: with limits 100 and 0 any position comes out as 0, so it stays at its start.
    const double atLeast = value > minimum ? value : minimum;
    return atLeast < maximum ? atLeast : maximum;
}

} // namespace

RT_DEFINE_CLASS(ScrollCollection, "com.vexmoor.game.hud.common", HudDragable,
                [](rt::ClassBuilder<ScrollCollection>&) {})

ScrollCollection::ScrollCollection(DisplayPtr display, HudElement* parent, uint32_t direction,
                                   bool infiniteScrolling, bool frictionAfterDrag)
    : HudDragable(std::move(display), parent), m_ScrollDirection(direction),
      m_PendingInfiniteScrolling(infiniteScrolling) {
    m_HasFrictionAfterDrag = frictionAfterDrag;
}

ScrollCollection::~ScrollCollection() = default;

std::shared_ptr<HudElement> ScrollCollection::childElementBySymbol(std::string_view symbol) const {
    for (const auto& child : m_Children) {
        if (art::isSymbol(child->getDisplay().get(), symbol))
            return child;
    }
    return nullptr;
}

rt::DisplayObjectContainer* ScrollCollection::getDragObjectAsContainer() const {
    return dynamic_cast<rt::DisplayObjectContainer*>(m_DragObject.get());
}

void ScrollCollection::initBehaviour() {
    const auto content = childElementBySymbol("MaskParentObjectMC");
    // The content container is required, and its absence stops initialisation with an error. The
    // mask is optional; without it the stage's size serves as the window.
    if (!content || !content->getDisplayAsContainer())
        throw rt::Error("ScrollCollection " + getRootName() + ": the art has no MaskParentObjectMC");
    m_DragObject = content->getDisplay();
    if (const auto window = childElementBySymbol("MaskObjectMC"))
        m_MaskObject = window->getDisplay();
    HudDragable::initBehaviour();
    if (m_ScrollDirection == kDirectionY) {
        m_InitialObjectPosition.y = m_DragObject->y();
        // The whole height is only a first value. setFinalObjects replaces it with the part that
        // overflows the window once items are added.
        m_FinalObjectPosition.y = m_DragObject->height();
        m_ScrollObjectRelativePosition = m_DragObject->y();
    } else {
        m_InitialObjectPosition.x = m_DragObject->x();
        m_FinalObjectPosition.x = m_DragObject->width();
        m_ScrollObjectRelativePosition = m_DragObject->x();
    }
    m_BehaviourReady = true;
}

void ScrollCollection::constructedAfterBase() {
    HudDragable::constructedAfterBase();
    m_DragDir = kDragDirNone;
    // The constructor only stores the wish for infinite scrolling; it takes effect here, after the
    // base has finished its own step.
    m_InfiniteScrolling = m_PendingInfiniteScrolling;
}

void ScrollCollection::ensureMaskRectangle() {
    // Measures the window once, on first need. A call before initBehaviour returns without setting
    // the flag, so a later call can still measure.
    if (m_HasMaskRectangle || !m_BehaviourReady)
        return;
    m_HasMaskRectangle = true;
    if (m_MaskObject) {
        rt::Point corner(m_MaskObject->x(), m_MaskObject->y());
        // The corner is converted to stage coordinates and the size multiplied by the cumulative
        // scale, because showVisibleChildren compares in stage coordinates. A mask 100 high at
        // scale 2 covers 200.
        if (auto* parent = m_MaskObject->parent())
            corner = parent->localToGlobal(corner);
        m_MaskRectangle = rt::Rectangle(corner.x, corner.y, m_MaskObject->width() * getCumulativeScaleX(),
                                        m_MaskObject->height() * getCumulativeScaleY());
    } else if (Globals::nativeStage) {
        m_MaskRectangle =
            rt::Rectangle(0, 0, Globals::nativeStage->stageWidth(), Globals::nativeStage->stageHeight());
    }
}

void ScrollCollection::initCompletedInternal() {
    ensureMaskRectangle();
    HudDragable::initCompletedInternal();
}

void ScrollCollection::createClickRectangle() {
    const auto area = childElementBySymbol("ScrollCollectionTargetAreaMC");
    if (!area)
        return;
    const auto& display = area->getDisplay();
    if (!display) {
        Debug::error("We don't have a click area for our scroll collection!");
        return;
    }
    // An earlier call has taken the area off the stage, so it is put back under its remembered
    // parent before it is measured again.
    if (m_ClickAreaParent && display->parent() != m_ClickAreaParent.get())
        m_ClickAreaParent->addChild(display);
    const rt::Point corner = m_Display->localToGlobal(rt::Point(display->x(), display->y()));
    m_ClickAreaRectangle = rt::Rectangle(corner.x, corner.y, display->width() * Globals::s_GlobalScale,
                                         display->height() * Globals::s_GlobalScale);
    if (auto* parent = display->parent()) {
        // The parent has to be remembered before the removal, since the display no longer leads to
        // it afterwards.
        m_ClickAreaParent = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(parent->weak_from_this().lock());
        parent->removeChild(display.get());
    }
}

void ScrollCollection::startMouseDown() {
    HudDragable::startMouseDown();
    // The base decides whether the press counts; if it did not, a running flick goes on.
    if (!m_MouseDown)
        return;
    m_LastDownEvent = rt::num::toInt32(managers::TimeManager::getTime());
    // A press during a flick halts the content. The leftover step is cleared as well, so the old
    // speed does not carry over into the new press.
    if (m_FlickListening) {
        m_FlickInterrupted = true;
        stopFlickListening();
        m_DeltaPosition = rt::Point();
    }
}

int32_t ScrollCollection::posToDir(double dx, double dy) const {
    // Only the axis of scrolling matters, and no movement (0) counts as up or left.
    if (m_ScrollDirection == kDirectionY)
        return dy > 0 ? kDragDirDown : kDragDirUp;
    return dx > 0 ? kDragDirRight : kDragDirLeft;
}

void ScrollCollection::handleObjectDragging() {
    if (!m_Dragging || !m_DragObject || !m_DragObject->parent())
        return;
    const rt::Point pointer = stagePointer();
    // The step is the previous position minus the current one, so its sign is opposite to the
    // movement. A pointer going from 100 to 110 gives -10, and since items subtract the step they
    // move by +10 with it. The other axis is held at 0.
    m_DeltaPosition.x = m_ScrollDirection == kDirectionX ? m_PreviousPosition.x - pointer.x : 0;
    m_DeltaPosition.y = m_ScrollDirection == kDirectionY ? m_PreviousPosition.y - pointer.y : 0;
    moveScrollObject(m_DeltaPosition);
    showVisibleChildren();
    m_PreviousPosition = pointer;
}

void ScrollCollection::moveScrollObject(const rt::Point& delta) {
    const bool vertical = m_ScrollDirection == kDirectionY;
    const double step = vertical ? delta.y : delta.x;
    if (vertical)
        moveScrollItemsY(step);
    else
        moveScrollItemsX(step);
    m_ScrollObjectRelativePosition -= step;
    // Infinite scrolling has no end limits, so the clamp below is skipped. Items are rearranged
    // only in vertical collections.
    if (m_InfiniteScrolling) {
        if (vertical)
            wrapAround(step);
        return;
    }
    const double lower = vertical ? -m_FinalObjectPosition.y : -m_FinalObjectPosition.x;
    const double upper = vertical ? m_InitialObjectPosition.y : m_InitialObjectPosition.x;
    const double clamped = scrollClamp(m_ScrollObjectRelativePosition, lower, upper);
    // At a limit the items take back the part of the step that went too far. With limits -200 and
    // 0, position -190 and step 30, the position becomes -220 and is clamped to -200; back is -20,
    // which moves the items 20 the other way, so they end up 10 further on.
    if (clamped == lower || clamped == upper) {
        const double back = m_ScrollObjectRelativePosition - clamped;
        if (vertical)
            moveScrollItemsY(back);
        else
            moveScrollItemsX(back);
        m_ScrollObjectRelativePosition = clamped;
    }
}

void ScrollCollection::wrapAround(double dy) {
    if (dy == 0 || m_AllScrollObjects.empty())
        return;
    // NaN marks a spacing that was not set. Using it would turn item positions into NaN, so
    // nothing is moved, and the error is logged once for this collection.
    if (std::isnan(m_SelectionSpacing)) {
        // Wrapping needs the spacing a subclass sets; without it nothing wraps.
        if (!m_NaNSpacingLogged)
            rt::Log::error(kScrollLog, "ScrollCollection " + getRootName() +
                                           ": wrap-around without a selection spacing; items stay where they are");
        m_NaNSpacingLogged = true;
        return;
    }
    ensureMaskRectangle();
    const double containerY = m_DragObject ? m_DragObject->y() : 0;
    const size_t count = m_AllScrollObjects.size();
    // Returns the index of the item with the smallest or largest y. On a tie the earlier index
    // stays.
    const auto extreme = [&](bool smallest) {
        size_t found = 0;
        double best = smallest ? 1000000 : -1000000;
        for (size_t index = 0; index < count; ++index) {
            const double y = m_AllScrollObjects[index]->y();
            if (smallest ? y < best : y > best) {
                best = y;
                found = index;
            }
        }
        return found;
    };
    const rt::Rectangle& window = m_MaskRectangle;
    // A negative step moves items down, so those past the lower edge go above the topmost. The
    // walk runs backwards from the item before the top one. With window 0 to 300, spacing 100 and
    // items at -50, 50, 150, 250 and 350, the last goes to -150. The top is then searched again,
    // so another item wrapped in the same pass would stack above it.
    if (dy < 0) {
        size_t top = extreme(true);
        const size_t start = top;
        for (size_t n = count; n-- > 0;) {
            auto& item = m_AllScrollObjects[(start + n) % count];
            if (item->y() + containerY >= window.y + window.height) {
                item->setY(m_AllScrollObjects[top]->y() - m_SelectionSpacing);
                top = extreme(true);
            }
        }
    } else {
        // The mirror case: items whose lower edge has reached the window's top go below the bottom
        // one. With spacing 100, an item 90 high at -90 in a window starting at 0 moves to 100
        // below the current bottom item.
        size_t bottom = extreme(false);
        const size_t start = bottom;
        for (size_t w = 0; w < count; ++w) {
            auto& item = m_AllScrollObjects[(start + w) % count];
            if (window.y >= item->y() + containerY + item->height()) {
                item->setY(m_AllScrollObjects[bottom]->y() + m_SelectionSpacing);
                bottom = extreme(false);
            }
        }
    }
}

void ScrollCollection::moveScrollItemsY(double value) {
    // The value is subtracted, so a positive one moves the items up; moveScrollItemsX likewise
    // moves them left.
    for (const auto& item : m_AllScrollObjects)
        item->setY(item->y() - value);
}

void ScrollCollection::moveScrollItemsX(double value) {
    for (const auto& item : m_AllScrollObjects)
        item->setX(item->x() - value);
}

void ScrollCollection::startFlickListening() {
    // The flag keeps the frame listener from being added twice, and stopFlickListening uses it to
    // remove only what was added.
    if (m_FlickListening)
        return;
    m_FlickListening = true;
    addEventListener("enterFrame", rt::bind(this, &ScrollCollection::flickCollection));
}

void ScrollCollection::stopFlickListening() {
    if (!m_FlickListening)
        return;
    m_FlickListening = false;
    removeEventListener("enterFrame", rt::bind(this, &ScrollCollection::flickCollection));
}

void ScrollCollection::dispatchFinishScroll() {
    // The event goes to the parent, not to this element, so without a parent nobody is told.
    if (!m_Parent)
        return;
    rt::Event event(kEventFinishScroll);
    m_Parent->dispatchEvent(event);
}

void ScrollCollection::stopDrag() {
    if (m_Dragging) {
        // With friction the release only starts the flick, and the finish event waits until
        // flickCollection ends. Without friction the scroll ends right here. This has to be
        // decided before m_Dragging is cleared below.
        if (m_HasFrictionAfterDrag) {
            if (!m_FlickListening && m_DragObject) {
                m_IsInFlickingState = true;
                startFlickListening();
            }
        } else {
            dispatchFinishScroll();
        }
    }
    if (m_MouseDown) {
        m_MouseDown = false;
        m_Dragging = false;
        m_FlickInterrupted = false;
    }
}

void ScrollCollection::flickCollection(rt::Event&) {
    // The step is applied before friction, so the first frame still moves at the drag's last
    // speed.
    moveScrollObject(m_DeltaPosition);
    showVisibleChildren();
    m_DeltaPosition.x *= kFrictionCoefficient;
    m_DeltaPosition.y *= kFrictionCoefficient;
    // The flick ends at a limit, or when the reduced step along the scroll axis falls below the
    // tolerance.
    bool ends = isScrollCollectionAtEnd();
    if (!ends) {
        const double speed = m_ScrollDirection == kDirectionY ? m_DeltaPosition.y : m_DeltaPosition.x;
        ends = std::abs(speed) < kEndFlickTolerance;
    }
    if (!ends)
        return;
    // State, step and listener are all settled before the event goes out, so a handler that starts
    // a new scroll is not undone by this method afterwards.
    m_IsInFlickingState = false;
    resetScrollDelta();
    stopFlickListening();
    dispatchFinishScroll();
}

bool ScrollCollection::isScrollCollectionAtEnd() const {
    double lower = 0;
    double upper = 0;
    if (m_ScrollDirection == kDirectionY) {
        lower = -m_FinalObjectPosition.y;
        upper = m_InitialObjectPosition.y;
    } else if (m_ScrollDirection == kDirectionX) {
        lower = -m_FinalObjectPosition.x;
        upper = m_InitialObjectPosition.x;
    } else {
        return false;
    }
    const double clamped = scrollClamp(m_ScrollObjectRelativePosition, lower, upper);
    // Exact comparison of doubles works because moveScrollObject stores the clamped value itself
    // as the position.
    return clamped == lower || clamped == upper;
}

void ScrollCollection::showVisibleChildren() {
    ensureMaskRectangle();
    const rt::Rectangle& window = m_MaskRectangle;
    const bool vertical = m_ScrollDirection == kDirectionY;
    const double scale = vertical ? getCumulativeScaleY() : getCumulativeScaleX();
    for (const auto& item : m_AllScrollObjects) {
        rt::DisplayObjectContainer* parent = item->parent();
        if (!parent)
            continue;
        const rt::Point global = parent->localToGlobal(rt::Point(item->x(), item->y()));
        if (vertical) {
            // Both comparisons are strict, so an item that only touches an edge is hidden. With a
            // window from 0 to 300, an item at 300 is out, and so is one 90 high at -90. The
            // item's size is scaled to match the stage coordinates of its corner.
            item->setVisible(global.y < window.y + window.height && global.y + item->height() * scale > window.y);
        } else {
            item->setVisible(global.x < window.x + window.width && global.x + item->width() * scale > window.x);
        }
    }
}

void ScrollCollection::setFinalObjects() {
    if (!m_DragObject)
        return;
    ensureMaskRectangle();
    const double stageWidth = Globals::nativeStage ? Globals::nativeStage->stageWidth() : 0;
    const double stageHeight = Globals::nativeStage ? Globals::nativeStage->stageHeight() : 0;
    if (m_ScrollDirection == kDirectionY) {
        // How far the content can travel. Content 500 high behind a mask of 300 gives 200, which
        // moveScrollObject uses as the lower limit -200. Without a mask the stage's size is taken
        // instead, with 10 added.
        m_FinalObjectPosition.y = m_MaskObject ? m_DragObject->height() - m_MaskObject->height()
                                               : m_DragObject->height() - stageHeight + 10;
    } else {
        m_FinalObjectPosition.x = m_MaskObject ? m_DragObject->width() - m_MaskObject->width() + 10
                                               : m_DragObject->width() - stageWidth + 10;
    }
}

void ScrollCollection::addScrollableObject(const std::shared_ptr<rt::DisplayObject>& item) {
    rt::DisplayObjectContainer* container = getDragObjectAsContainer();
    if (!container || !item)
        return;
    // Holds the size of the item added last, whatever the sizes of the earlier ones.
    m_DisplayDimensions = rt::Point(item->width(), item->height());
    container->addChild(item);
    m_AllScrollObjects.push_back(item);
    // While the layout is held, changes are only noted, so adding many items costs one measurement
    // in releaseRowLayout instead of one for each item.
    if (m_RowLayoutHeld > 0) {
        m_RowLayoutPending = true;
        return;
    }
    setFinalObjects();
    showVisibleChildren();
}

void ScrollCollection::removeScrollableObject(const std::shared_ptr<rt::DisplayObject>& item) {
    if (!item)
        return;
    // The item is detached only if it still sits in this container; one that was moved elsewhere
    // keeps its new parent but still leaves the list.
    if (rt::DisplayObjectContainer* container = getDragObjectAsContainer(); container && item->parent() == container)
        container->removeChild(item.get());
    std::erase(m_AllScrollObjects, item);
    if (m_RowLayoutHeld > 0) {
        m_RowLayoutPending = true;
        return;
    }
    setFinalObjects();
}

void ScrollCollection::releaseRowLayout() {
    // Holds can nest: from 2, the first release only counts down, and the second lays out if
    // something changed meanwhile. The check for 0 comes before the decrement, so a release
    // without a hold cannot make the count negative.
    if (m_RowLayoutHeld <= 0 || --m_RowLayoutHeld > 0 || !m_RowLayoutPending)
        return;
    m_RowLayoutPending = false;
    setFinalObjects();
    showVisibleChildren();
}

void ScrollCollection::removeAllScrollableObjects() {
    while (!m_AllScrollObjects.empty()) {
        // The copy is needed because the removal erases from the very list this pointer comes
        // from. The loop also relies on the list holding no null, since removeScrollableObject
        // returns early on null and the list would not shrink; addScrollableObject lets none in.
        const auto item = m_AllScrollObjects.back();
        removeScrollableObject(item);
    }
}

void ScrollCollection::scrollByValue(double value) {
    // A positive value moves the items up or left, within the same limits as a drag.
    moveScrollObject(m_ScrollDirection == kDirectionY ? rt::Point(0, value) : rt::Point(value, 0));
    showVisibleChildren();
}

void ScrollCollection::scrollToObject(const std::shared_ptr<rt::DisplayObject>& item) {
    // An object outside the list, null included, is ignored; this also protects the dereference
    // below.
    if (std::find(m_AllScrollObjects.begin(), m_AllScrollObjects.end(), item) == m_AllScrollObjects.end())
        return;
    // The item's own coordinate is the step, which brings it to 0 in the container: an item at 150
    // moves everything by -150. Near the end the clamp stops the movement earlier.
    moveScrollObject(m_ScrollDirection == kDirectionY ? rt::Point(0, item->y()) : rt::Point(item->x(), 0));
    showVisibleChildren();
}

void ScrollCollection::disable() {
    if (!m_Enabled)
        return;
    HudDragable::disable();
    // The flick is stopped and its step cleared before stopDrag handles a drag still in progress.
    stopFlickListening();
    resetScrollDelta();
    stopDrag();
}

void ScrollCollection::cleanupInternal() {
    m_ClickAreaParent = nullptr;
    // With the content released, the checks for m_DragObject make later drag and layout calls
    // return early. The frame listener is removed before the base cleans up.
    m_DragObject = nullptr;
    stopFlickListening();
    HudDragable::cleanupInternal();
}

} // namespace game::hud
