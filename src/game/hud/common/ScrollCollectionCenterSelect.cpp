/*
 * Builds a vertical or horizontal list from a bound collection of records, one art item per
 * record, and keeps one item selected at a centre point. Items near that point are pushed
 * sideways, and the selection is read back from those offsets, so a fresh offset pass has to come
 * before the selection step. Dragging moves the list, refreshes the offsets and then picks the
 * selection; after a release, flick frames do the same until the speed runs out and a short glide
 * brings the selected item to the centre. The selected record is published as a HUD variable, and
 * an event tells listeners when another item takes over.
 */
#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/session/Debug.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>

namespace game::hud {

namespace {

// Child name under which the selected record is published; the other records are stored under the
// name of their own display item.
constexpr const char* kSelectedChild = "?";
constexpr double kItemGap = 20;
constexpr double kGlideShare = 1 / (ScrollCollectionCenterSelect::kReturnDistanceDampener *
                                    ScrollCollectionCenterSelect::kStepsToReposition);

// The bound record list as values; none for null or anything that is not an indexed collection.
std::optional<std::vector<rt::Value>> centerSelectRecords(const rt::Value& data) {
    // No collection and an empty collection are kept apart: createList stops on the first, but on
    // the second it still goes on to set up an empty selectable list.
    if (!data.isObject())
        return std::nullopt;
    if (const auto array = data.as<rt::Array>()) {
        std::vector<rt::Value> records;
        array->forEachElement([&](uint32_t, const rt::Value& value) { records.push_back(value); });
        return records;
    }
    if (const auto vector = data.as<rt::VectorObject>())
        return vector->items();
    return std::nullopt;
}

// Elements that do not implement CenterSelectItem, and null, are passed over silently, so callers
// need no check of their own.
void centerSelectNotify(HudElement* element, bool selected) {
    auto* item = dynamic_cast<CenterSelectItem*>(element);
    if (!item)
        return;
    if (selected)
        item->selected();
    else
        item->deselected();
}

} // namespace

RT_DEFINE_CLASS(ScrollCollectionCenterSelect, "com.vexmoor.game.hud.common", ScrollCollection,
                [](rt::ClassBuilder<ScrollCollectionCenterSelect>&) {})

ScrollCollectionCenterSelect::ScrollCollectionCenterSelect(DisplayPtr display, HudElement* parent,
                                                           uint32_t direction, bool infiniteScrolling,
                                                           std::string displayType,
                                                           const rt::ClassInfo* listType,
                                                           const rt::ClassInfo* displayElementType)
    : ScrollCollection(std::move(display), parent, direction, infiniteScrolling, true),
      m_PendingDisplayType(std::move(displayType)), m_PendingListType(listType),
      m_PendingDisplayElementType(displayElementType) {}

ScrollCollectionCenterSelect::~ScrollCollectionCenterSelect() = default;

void ScrollCollectionCenterSelect::constructedAfterBase() {
    ScrollCollection::constructedAfterBase();
    // The classes arrive after the base part: a root list's life cycle has built nothing.
    m_SelectedObject = nullptr;
    m_DisplayType = m_PendingDisplayType;
    m_ListType = m_PendingListType;
    m_DisplayElementType = m_PendingDisplayElementType;
}

const std::vector<std::shared_ptr<HudElement>>& ScrollCollectionCenterSelect::selectableObjects() const {
    // The shared empty vector lets callers loop before a list has been built. The other reference
    // is to the live list, which cleanupList empties and cleanupInternal destroys, so do not hold
    // it across either.
    static const std::vector<std::shared_ptr<HudElement>> none;
    return m_SelectableObjects ? *m_SelectableObjects : none;
}

// ---- life cycle ----------------------------------------------------------------------------

void ScrollCollectionCenterSelect::initVariablesInternal() {
    createList();
    ScrollCollection::initVariablesInternal();
}

void ScrollCollectionCenterSelect::initCompletedInternal() {
    // createList hands this flag to checkDisplay, so items built by a later resetList are
    // announced as arriving after initialisation.
    m_Inited = true;
    ScrollCollection::initCompletedInternal();
}

void ScrollCollectionCenterSelect::enable() {
    // Centres the selection before the list is enabled, but only if the last offset pass found no
    // item in the centre.
    if (!m_HaveElementCentered && m_SelectedObject)
        scrollToObject(m_SelectedObject->getDisplay());
    ScrollCollection::enable();
}

void ScrollCollectionCenterSelect::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCenterSelectItem, kSelectedChild);
    // Must run before the reset below, because it finds the elements to clean up through
    // m_SelectableObjects.
    cleanupList();
    m_SelectableObjects.reset();
    m_SelectedObject = nullptr;
    ScrollCollection::cleanupInternal();
}

// ---- centre point and bounds ---------------------------------------------------------------

void ScrollCollectionCenterSelect::createClickRectangle() {
    // The press area is read here before the base call at the end, since the base takes that art
    // off the display list once it has measured it.
    const auto area = childElementBySymbol("ScrollCollectionTargetAreaMC");
    if (!area) {
        // The centre is measured from the press area; without it the list takes no press.
        if (!m_NoPressAreaLogged)
            Debug::error("ScrollCollectionCenterSelect " + getRootName() +
                         ": the art has no ScrollCollectionTargetAreaMC; the list ignores presses");
        m_NoPressAreaLogged = true;
    } else if (const auto& display = area->getDisplay()) {
        // With an area 400 high, a percentage of 0.5 and items 80 high, the centre is at y 200 and
        // a centred item has its top at 160.
        m_CenterPoint = rt::Point(display->width() * m_CenterPointPercentage,
                                  display->height() * m_CenterPointPercentage);
        m_InitialObjectPosition = rt::Point(m_CenterPoint.x - m_DisplayDimensions.x * 0.5,
                                            m_CenterPoint.y - m_DisplayDimensions.y * 0.5);
        // Offsets, visible rows and the scroll limit all depend on the centre or the item size, so
        // they are worked out again whenever the centre is measured.
        protrudeElementsFromCenter();
        showVisibleChildren();
        setFinalObjects();
    }
    ScrollCollection::createClickRectangle();
}

// The limit lets the last item reach the centre instead of stopping at the window's edge. With
// content 1000 high, centre 200 and items 80 high it is 1000 - 200 - 40 = 760; an item flush with
// the bottom starts at 920, and 920 - 760 = 160 is its centred position.
void ScrollCollectionCenterSelect::setFinalObjects() {
    if (!m_DragObject)
        return;
    if (m_ScrollDirection == kDirectionY)
        m_FinalObjectPosition.y = m_DragObject->height() - m_CenterPoint.y - m_DisplayDimensions.y * 0.5;
    else
        m_FinalObjectPosition.x = m_DragObject->width() - m_CenterPoint.x - m_DisplayDimensions.x * 0.5;
}

void ScrollCollectionCenterSelect::setProtrutionType(int32_t type) {
    m_ProtrutionType = type;
    // This only flattens the items and deselects them; the new type shows with the next offset
    // pass.
    resetSelectedProtrution();
}

void ScrollCollectionCenterSelect::setProtructionAmount(int32_t amount) {
    m_ProtrutionAmount = amount;
    resetSelectedProtrution();
}

void ScrollCollectionCenterSelect::setCenterPointPercentage(double percentage) {
    m_CenterPointPercentage = percentage;
    createClickRectangle();
}

// ---- building ------------------------------------------------------------------------------

bool ScrollCollectionCenterSelect::canShowElement(const rt::Value&) {
    // createList asks this before building an item. A refused record leaves no gap, because the
    // position counter advances only for items that were added. Records of the wrong class arrive
    // here as null.
    return true;
}

// Appends to m_SelectableObjects and picks a first item only while nothing is selected, so a
// rebuild has to call cleanupList and clear m_SelectedObject first, as resetList does.
void ScrollCollectionCenterSelect::createList() {
    if (!hasClasses())
        return;
    const auto records = centerSelectRecords(getValue(HudVariableManager::kValueCenterSelectList));
    // Published as null before the early returns, so no earlier selection stays bound when there
    // is nothing to show.
    addVariable(rt::Value::null(), HudVariableManager::kValueCenterSelectItem, kSelectedChild);
    if (!records)
        return;
    const auto sample = art::ArtLibrary::create(m_DisplayType);
    if (!sample)
        return;
    // The sample item exists only to be measured: a height of 60 gives a spacing of 80, and from a
    // base of 0 the items stand at 0, 80, 160.
    m_SelectionSpacing = sample->height() + kItemGap;
    const double base = m_ScrollObjectRelativePosition;
    int32_t count = 0;
    for (const rt::Value& value : *records) {
        const rt::ObjectPtr object = value.isObject() ? value.asObject() : nullptr;
        const rt::ClassInfo* info = object ? object->classInfo() : nullptr;
        // A value that is not of the list class becomes null rather than being dropped here;
        // canShowElement then decides whether it gets an item.
        const rt::Value record = info && info->isSubclassOf(*m_ListType) ? value : rt::Value::null();
        if (!canShowElement(record))
            continue;
        const std::shared_ptr<rt::DisplayObject> item = art::ArtLibrary::create(m_DisplayType);
        if (!item)
            continue;
        item->setX(0);
        item->setY(base + count * (item->height() + kItemGap));
        item->setCacheAsBitmap(true);
        // The record is stored under the item's name before checkDisplay runs, so it is already
        // there if the element over the item reads it.
        addVariable(record, HudVariableManager::kValueCenterSelectItem, item->name());
        HudManager::checkDisplay(item, this, m_Inited);
        const std::shared_ptr<HudElement> element = getChildElementByDisplay(item.get());
        addScrollableObject(item);
        ++count;
        if (!element)
            continue;
        if (m_SelectedObject) {
            centerSelectNotify(element.get(), false);
        } else {
            m_SelectedObject = element;
            centerSelectNotify(element.get(), true);
            // The variable is set before the event goes out, so a listener that reads it finds the
            // new record.
            addVariable(record, HudVariableManager::kValueCenterSelectItem, kSelectedChild);
            rt::Event event(kEventNewCenterSelected);
            dispatchEvent(event);
        }
    }
    if (!m_SelectableObjects)
        m_SelectableObjects.emplace();
    // Taken from the children by class, so the index order is that of m_Children, not of the
    // records.
    for (const auto& child : m_Children) {
        const rt::ClassInfo* info = child->classInfo();
        if (info && info->isSubclassOf(*m_DisplayElementType))
            m_SelectableObjects->push_back(child);
    }
    if (m_SelectedObject)
        scrollToObject(m_SelectedObject->getDisplay());
    protrudeSelectedElement();
}

// Leaves m_SelectedObject alone, so callers clear it themselves; otherwise it would keep a
// cleaned-up element alive and selected.
void ScrollCollectionCenterSelect::cleanupList() {
    if (m_SelectableObjects) {
        for (const auto& element : *m_SelectableObjects) {
            removeVariable(HudVariableManager::kValueCenterSelectItem, element->getDisplay()->name());
            element->cleanup();
            // Only m_Children shrinks here. The loop walks the other vector, whose pointers keep
            // each element alive until the clear below.
            std::erase(m_Children, element);
        }
        m_SelectableObjects->clear();
    }
    removeAllScrollableObjects();
}

void ScrollCollectionCenterSelect::resetList() {
    cleanupList();
    // Without this, createList would see an old selection and choose no new first item.
    m_SelectedObject = nullptr;
    createList();
    markItemAsSelected();
    if (m_SelectedObject)
        scrollToObject(m_SelectedObject->getDisplay());
    protrudeElementsFromCenter();
}

void ScrollCollectionCenterSelect::updateSelectedElement() {
    if (m_SelectedObject)
        m_SelectedObject->updateDisplay();
}

// ---- protrusion and selection --------------------------------------------------------------

bool ScrollCollectionCenterSelect::protrudeElementFromCenter(rt::DisplayObject& item) {
    // Sets the item's x from its vertical distance to the centre and returns true when it is
    // pushed out by nearly the full amount, which is what counts as centred.
    const double amount = m_ProtrutionAmount;
    const double containerY = m_DragObject ? m_DragObject->y() : 0;
    // Measured from the item's middle: container y 0, item y 150 and height 80 give 190, which is
    // 10 away from a centre of 200.
    const double distance = std::abs(containerY + item.y() + m_DisplayDimensions.y * 0.5 - m_CenterPoint.y);
    // Also catches an amount of zero or less, since the distance is never negative, and so keeps
    // the division below from dividing by zero.
    if (distance >= kProtrutionDistanceFromCenter * amount) {
        item.setX(0);
        return false;
    }
    const double closeness = 1 - distance / (kProtrutionDistanceFromCenter * amount);
    // Past the check above the quotient is below the amount, so this is the amount minus the
    // quotient. With amount 40 and a quotient of 10, linear gives 30, while expo gives 40 *
    // 0.75^4, about 12.7, and so falls off much faster.
    const double linear = std::abs(std::fmod(distance / kProtrutionDistanceFromCenter, amount) - amount);
    const double expo = amount * std::pow(closeness, 4);
    switch (m_ProtrutionType) {
    case kProtrudeLeftLinear:
        item.setX(-linear);
        break;
    case kProtrudeRightLinear:
        item.setX(linear);
        break;
    case kProtrudeLeftExpo:
        item.setX(-expo);
        break;
    case kProtrudeRightExpo:
        item.setX(expo);
        break;
    default:
        // An unknown type leaves x as it was, and the result is judged from that old position.
        break;
    }
    return std::abs(std::abs(item.x()) - amount) <= kProtrusionThreshold;
}

void ScrollCollectionCenterSelect::protrudeElementsFromCenter() {
    // Recomputed from scratch on each pass; enable, stopDrag and flickCollection rely on it to
    // tell whether centring is still needed.
    m_HaveElementCentered = false;
    for (const auto& item : m_AllScrollObjects) {
        if (protrudeElementFromCenter(*item))
            m_HaveElementCentered = true;
    }
}

// Deselects the selected item as well, so a caller that wants it to look selected must notify it
// again afterwards.
void ScrollCollectionCenterSelect::resetSelectedProtrution() {
    if (!m_SelectableObjects)
        return;
    for (const auto& element : *m_SelectableObjects) {
        centerSelectNotify(element.get(), false);
        element->getDisplay()->setX(0);
    }
}

void ScrollCollectionCenterSelect::protrudeSelectedElement() {
    if (!m_SelectedObject)
        return;
    // The order matters: the reset clears offsets and selected looks, the pass sets the offsets
    // again, and the notification comes last so that the reset cannot undo it.
    resetSelectedProtrution();
    protrudeElementsFromCenter();
    if (m_DisplayElementType)
        centerSelectNotify(m_SelectedObject.get(), true);
}

// Returns an index into m_SelectableObjects, or -1 for a missing or empty list. The size of the
// offset counts, not its side: 0, -12, -40, -12 gives 2.
int32_t ScrollCollectionCenterSelect::getSelectedItemAt() const {
    if (!m_SelectableObjects)
        return -1;
    // The first of equal offsets wins; with every item at 0 the first item.
    int32_t found = -1;
    double largest = -1000000;
    for (size_t index = 0; index < m_SelectableObjects->size(); ++index) {
        const double offset = std::abs((*m_SelectableObjects)[index]->getDisplay()->x());
        if (offset > largest) {
            largest = offset;
            found = static_cast<int32_t>(index);
        }
    }
    return found;
}

void ScrollCollectionCenterSelect::markItemAsSelected() {
    if (!hasClasses() || !m_SelectableObjects)
        return;
    const int32_t index = getSelectedItemAt();
    // An empty list clears the selection and publishes null, but sends no event.
    if (index == -1) {
        m_SelectedObject = nullptr;
        addVariable(rt::Value::null(), HudVariableManager::kValueCenterSelectItem, kSelectedChild);
    } else if (m_SelectedObject && m_SelectedObject != (*m_SelectableObjects)[static_cast<size_t>(index)]) {
        const std::shared_ptr<HudElement> next = (*m_SelectableObjects)[static_cast<size_t>(index)];
        centerSelectNotify(m_SelectedObject.get(), false);
        addVariable(next->getValue(HudVariableManager::kValueCenterSelectItem),
                    HudVariableManager::kValueCenterSelectItem, kSelectedChild);
        // Changed before the event is sent, so listeners already see the new item as selected.
        m_SelectedObject = next;
        rt::Event event(kEventNewCenterSelected);
        dispatchEvent(event);
    }
    // Repeated on every call, even when the selection has not changed, so selected() must cope
    // with being called many times in a row.
    if (m_SelectedObject)
        centerSelectNotify(m_SelectedObject.get(), true);
}

// Moves by the gap between the item and its centred position: an item at 240 whose centred top is
// 160 gives 80, and one already there gives 0. Null and items outside this list are ignored; any
// other call ends by reporting a finished scroll, even if nothing moved.
void ScrollCollectionCenterSelect::scrollToObject(const std::shared_ptr<rt::DisplayObject>& item) {
    if (!item ||
        std::find(m_AllScrollObjects.begin(), m_AllScrollObjects.end(), item) == m_AllScrollObjects.end())
        return;
    if (m_ScrollDirection == kDirectionY)
        moveScrollObject(rt::Point(0, item->y() - (m_CenterPoint.y - m_DisplayDimensions.y * 0.5)));
    else
        moveScrollObject(rt::Point(item->x() - (m_CenterPoint.x - m_DisplayDimensions.x * 0.5), 0));
    showVisibleChildren();
    dispatchFinishScroll();
}

void ScrollCollectionCenterSelect::snapCollectionPosition() {
    if (m_SelectedObject)
        scrollToObject(m_SelectedObject->getDisplay());
}

// ---- gestures ------------------------------------------------------------------------------

void ScrollCollectionCenterSelect::startDrag() {
    ScrollCollection::startDrag();
    // The base may not have started a drag; then a running glide and the offsets stay as they are.
    // A real drag cancels the glide.
    if (!m_Dragging)
        return;
    m_IsRepositioning = false;
    resetSelectedProtrution();
}

void ScrollCollectionCenterSelect::handleObjectDragging() {
    // The base moves the list first, so the offsets are measured at the new position and the
    // selection is read from them.
    ScrollCollection::handleObjectDragging();
    if (m_Dragging)
        protrudeElementsFromCenter();
    markItemAsSelected();
}

void ScrollCollectionCenterSelect::stopDrag() {
    ScrollCollection::stopDrag();
    // A release that leaves the list off-centre starts the centring too.
    if (!m_FlickListening && !m_HaveElementCentered && m_Enabled) {
        // Nothing is moved here. The next flick frame finds little speed left and calls
        // endFlickScroll, which begins the glide.
        m_IsInFlickingState = true;
        startFlickListening();
    }
}

void ScrollCollectionCenterSelect::flickCollection(rt::Event&) {
    // A list that does not wrap has nowhere further to coast at its end, so the flick is closed at
    // once.
    if (isScrollCollectionAtEnd() && !m_InfiniteScrolling) {
        endFlickScroll();
        return;
    }
    moveScrollObject(m_DeltaPosition);
    showVisibleChildren();
    // Damped after the move and before the speed test. A glide is damped too, so it can end short
    // of the centre; endFlickScroll then covers the rest with scrollToObject.
    m_DeltaPosition.x *= kFrictionCoefficient;
    m_DeltaPosition.y *= kFrictionCoefficient;
    protrudeElementsFromCenter();
    protrudeSelectedElement();
    markItemAsSelected();
    const double speed = std::abs(m_ScrollDirection == kDirectionY ? m_DeltaPosition.y : m_DeltaPosition.x);
    if (speed < kEndFlickTolerance || (m_HaveElementCentered && m_IsRepositioning))
        endFlickScroll();
}

// Usually runs twice per release: the first call turns the flick into a glide and keeps listening
// for frames, the second finds m_IsRepositioning set and finishes.
void ScrollCollectionCenterSelect::endFlickScroll() {
    if (m_IsRepositioning) {
        resetScrollDelta();
        m_IsInFlickingState = false;
        if (m_SelectedObject)
            scrollToObject(m_SelectedObject->getDisplay());
        dispatchFinishScroll();
        stopFlickListening();
    } else if (!m_SelectedObject) {
        resetScrollDelta();
        stopFlickListening();
        dispatchFinishScroll();
        m_IsInFlickingState = false;
    } else if (!isScrollCollectionAtEnd()) {
        // Glide towards the centre at a sixteenth of the item's height a frame.
        const auto& selected = m_SelectedObject->getDisplay();
        const double step = selected->height() * kGlideShare;
        // Same sign as in scrollToObject: with a centred top of 160, an item at 200 gets a
        // positive step and one at 130 a negative one. At a sixteenth, an item 80 high moves 5 in
        // the first frame.
        m_DeltaPosition.y = m_InitialObjectPosition.y - selected->y() > 0 ? -step : step;
        m_IsRepositioning = true;
    } else {
        // At the end of the list a glide would be cut off by the end check in flickCollection, so
        // the item is moved to the centre in one go.
        resetScrollDelta();
        m_IsInFlickingState = false;
        scrollToObject(m_SelectedObject->getDisplay());
        dispatchFinishScroll();
        stopFlickListening();
    }
    // The branches above may have moved the list, so offsets and the selected look are brought up
    // to date last.
    protrudeElementsFromCenter();
    protrudeSelectedElement();
}

} // namespace game::hud
