/*
 * Turns pointer input on the native stage into one-axis scrolling of a map's children. A press
 * inside the click rectangle arms a drag, a move of more than 10 pixels starts it, and the release
 * passes the last step to a flick that fades frame by frame. Drags, flicks and scrollToObject meet
 * in moveScrollObject, which holds the position between -m_FinalObjectPosition and
 * m_InitialObjectPosition; the policy supplies what depends on the axis. The click rectangle
 * starts unset and the positions start as NaN, so they must be filled in before scrolling means
 * anything.
 */
#include "game/maps/PlanetScrollMap.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "managers/session/TimeManager.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/platform/NativeStage.h"

#include <cmath>
#include <utility>

namespace game::maps {

namespace {

constexpr std::string_view kPlanetScrollMapDown = "mouseDown";
constexpr std::string_view kPlanetScrollMapMove = "mouseMove";
constexpr std::string_view kPlanetScrollMapUp = "mouseUp";
constexpr std::string_view kPlanetScrollMapEnterFrame = "enterFrame";

} // namespace

// ---- policies ------------------------------------------------------------------------------------

PlanetScrollPolicy::~PlanetScrollPolicy() = default;

VerticalPlanetScrollPolicy::VerticalPlanetScrollPolicy(
    std::function<std::optional<rt::Rectangle>()> clickArea, std::function<double()> infoHeight)
    : m_ClickArea(std::move(clickArea)), m_InfoHeight(std::move(infoHeight)) {}

rt::Rectangle VerticalPlanetScrollPolicy::clickArea(const PlanetScrollMap& map) const {
    // Both an unset function and an empty answer fall through to the whole stage; calling an unset
    // std::function would throw.
    if (m_ClickArea) {
        if (auto area = m_ClickArea())
            return *area;
    }
    return rt::Rectangle(0, 0, map.stageWidth(), map.stageHeight());
}

double VerticalPlanetScrollPolicy::finalObjectPosition(const PlanetScrollMap& map) const {
    // Content 2000 high on a 768 stage, with the map at y 0, gives 2000 - 768 + 0 + 130 = 1362
    // pixels of scrolling.
    return map.height() - map.stageHeight() + map.y() + kEndPlanetBuffer;
}

void VerticalPlanetScrollPolicy::clampBackground(const PlanetScrollMap& map,
                                                 gpu2d::display::DisplayObject& background) const {
    const double offset = map.m_StarBgOffsetY;
    const double top = map.m_InitialObjectPosition;
    // With an offset of -20, a background 1000 high, a 768 stage and an initial position of 0, y
    // stays within -252 and -20. That span of 232 equals background height minus stage height, the
    // same travel moveBackground spreads over the scroll range.
    const double bottom = -(background.height() - map.stageHeight() - offset);
    if (background.y() - offset > top)
        background.setY(offset + top);
    else if (background.y() < bottom)
        background.setY(bottom);
}

double VerticalPlanetScrollPolicy::scrollToStep(const PlanetScrollMap&,
                                                const gpu2d::display::DisplayObject& child) const {
    const double infoHeight = m_InfoHeight ? m_InfoHeight() : 0;
    return child.y() - infoHeight - kScrollToPlanetBuffer;
}

HorizontalPlanetScrollPolicy::HorizontalPlanetScrollPolicy(
    std::function<const gpu2d::display::DisplayObject*()> lastCell)
    : m_LastCell(std::move(lastCell)) {}

rt::Rectangle HorizontalPlanetScrollPolicy::clickArea(const PlanetScrollMap& map) const {
    const auto background = map.getChildByName(PlanetScrollMap::kBackgroundName);
    if (background)
        return background->getBounds(map.parent());
    return rt::Rectangle(0, 0, map.stageWidth(), map.stageHeight());
}

double HorizontalPlanetScrollPolicy::finalObjectPosition(const PlanetScrollMap& map) const {
    const gpu2d::display::DisplayObject* last = m_LastCell ? m_LastCell() : nullptr;
    // A last cell at x 3000 and 200 wide ends at 3200, so a 1024 stage with the map at x 0 scrolls
    // 2176. Without a cell the end is 0, and with the map at x 0 the distance is then not
    // positive, which makes moveBackground leave out the parallax step.
    const double end = last ? last->x() + last->width() : 0;
    return end - map.stageWidth() + map.x();
}

double HorizontalPlanetScrollPolicy::initialObjectPosition(const PlanetScrollMap& map) const {
    const auto background = map.getChildByName(PlanetScrollMap::kBackgroundName);
    return background ? background->x() : 0;
}

void HorizontalPlanetScrollPolicy::clampBackground(const PlanetScrollMap& map,
                                                   gpu2d::display::DisplayObject& background) const {
    if (background.width() < map.stageWidth())
        background.setX(map.stageWidth() - background.width());
}

double HorizontalPlanetScrollPolicy::scrollToStep(const PlanetScrollMap&,
                                                  const gpu2d::display::DisplayObject& child) const {
    // A child at x 1000 and 100 wide gives 1000 - 512 + 50 = 538; moved by that, it sits at x 462
    // with its centre on 512.
    return child.x() - kCentreX + child.width() * 0.5;
}

// ---- the map --------------------------------------------------------------------------------------

PlanetScrollMap::PlanetScrollMap(std::unique_ptr<PlanetScrollPolicy> policy) : m_Policy(std::move(policy)) {}

PlanetScrollMap::~PlanetScrollMap() {
    // The stage listeners are bound to this object, so they come off before its members go.
    disable();
}

rt::NativeStage* PlanetScrollMap::stage() const {
    return Globals::nativeStage;
}

double PlanetScrollMap::stageWidth() const {
    const rt::NativeStage* native = stage();
    return native ? native->stageWidth() : 0;
}

double PlanetScrollMap::stageHeight() const {
    const rt::NativeStage* native = stage();
    return native ? native->stageHeight() : 0;
}

double PlanetScrollMap::stageSize() const {
    return m_Policy->axis() == PlanetScrollPolicy::Axis::Y ? stageHeight() : stageWidth();
}

double PlanetScrollMap::axisOf(const rt::Point& point) const {
    return m_Policy->axis() == PlanetScrollPolicy::Axis::Y ? point.y : point.x;
}

// ---- listeners ------------------------------------------------------------------------------------

void PlanetScrollMap::enable() {
    if (m_Enabled)
        return;
    // Without a stage the map stays disabled, so a later call can still install the listeners.
    rt::NativeStage* native = stage();
    if (!native)
        return;
    native->addEventListener(kPlanetScrollMapDown, rt::bind(this, &PlanetScrollMap::onDown));
    native->addEventListener(kPlanetScrollMapUp, rt::bind(this, &PlanetScrollMap::onUp));
    native->addEventListener(kPlanetScrollMapMove, rt::bind(this, &PlanetScrollMap::onMove));
    m_ListeningStage = native->weak_from_this();
    m_Enabled = true;
}

void PlanetScrollMap::disable() {
    if (!m_Enabled)
        return;
    m_Enabled = false;
    // The lock keeps the stage alive during the removals. It is the stage enable used, even if
    // Globals::nativeStage has changed since; if it is already gone, only the flags need
    // resetting.
    const auto held = m_ListeningStage.lock();
    auto* native = dynamic_cast<rt::NativeStage*>(held.get());
    m_ListeningStage.reset();
    m_Flicking = false;
    if (!native)
        return;
    native->removeEventListener(kPlanetScrollMapDown, rt::bind(this, &PlanetScrollMap::onDown));
    native->removeEventListener(kPlanetScrollMapUp, rt::bind(this, &PlanetScrollMap::onUp));
    native->removeEventListener(kPlanetScrollMapMove, rt::bind(this, &PlanetScrollMap::onMove));
    native->removeEventListener(kPlanetScrollMapEnterFrame,
                                rt::bind(this, &PlanetScrollMap::flickCollection));
}

void PlanetScrollMap::removeFlick() {
    m_Flicking = false;
    if (rt::NativeStage* native = stage())
        native->removeEventListener(kPlanetScrollMapEnterFrame,
                                    rt::bind(this, &PlanetScrollMap::flickCollection));
}

bool PlanetScrollMap::isFlicking() const {
    return m_Flicking;
}

rt::Point& PlanetScrollMap::setMousePosition(std::optional<rt::Point>& point) const {
    // Fills the caller's optional in place and returns a reference into it, so in onDown `press`
    // is m_ClickPosition itself. Without a stage both coordinates are 0.
    if (!point)
        point.emplace();
    const rt::NativeStage* native = stage();
    point->x = native ? native->mouseX() : 0;
    point->y = native ? native->mouseY() : 0;
    return *point;
}

// ---- input ------------------------------------------------------------------------------------------

void PlanetScrollMap::onDown(rt::Event&) {
    const rt::Point& press = setMousePosition(m_ClickPosition);
    // No press is accepted until createClickRectangle has run. A press outside still overwrites
    // m_ClickPosition, but leaves m_MouseDown and the tap time alone.
    if (m_ClickAreaRectangle && m_ClickAreaRectangle->contains(press.x, press.y)) {
        m_MouseDown = true;
        setMousePosition(m_PreviousPosition);
        m_LastDownEvent = managers::TimeManager::getTime();
    }
    // Any press stops a running flick, also one outside the click area.
    if (m_Policy->pressClearsVelocity()) {
        const rt::NativeStage* native = stage();
        if (native && native->hasEventListener(kPlanetScrollMapEnterFrame)) {
            m_DeltaPosition = rt::Point(0, 0);
            removeFlick();
        }
    } else {
        // m_DeltaPosition keeps its value here, so an accepted press released without any move
        // sets the map coasting again at the remaining speed.
        removeFlick();
    }
}

void PlanetScrollMap::onMove(rt::Event&) {
    // Until the drag starts, m_DeltaPosition only measures the offset from the press. Either axis
    // can start it, and the limit is strict: 10 pixels is not yet a drag, 11 is.
    if (m_MouseDown && !m_Dragging && m_ClickPosition) {
        std::optional<rt::Point> pointer = m_DeltaPosition;
        setMousePosition(pointer);
        m_DeltaPosition.x = pointer->x - m_ClickPosition->x;
        m_DeltaPosition.y = pointer->y - m_ClickPosition->y;
        if (std::abs(m_DeltaPosition.x) > kMinimumDragDistance ||
            std::abs(m_DeltaPosition.y) > kMinimumDragDistance)
            m_Dragging = true;
    }
    if (!m_Dragging)
        return;
    std::optional<rt::Point> current;
    setMousePosition(current);
    // m_PreviousPosition has not moved since the press when a drag begins, so the first step
    // includes the distance spent reaching the threshold: pressed at y 400 and now at 385, the
    // step is 15 and the children move up 15.
    const rt::Point previous = m_PreviousPosition.value_or(*current);
    if (m_Policy->axis() == PlanetScrollPolicy::Axis::Y)
        m_DeltaPosition.y = previous.y - current->y;
    else
        m_DeltaPosition.x = previous.x - current->x;
    moveScrollObject(m_DeltaPosition);
    m_PreviousPosition = current;
}

void PlanetScrollMap::onUp(rt::Event& event) {
    // Any release soon after the last accepted press is a tap, pressed or not;
    // before any accepted press the time is NaN and nothing is.
    if (!m_Dragging && managers::TimeManager::getTime() <= m_LastDownEvent + kTapMilliseconds)
        onClick(event);
    // A release whose press was not accepted may count as a tap above, but must not start a flick.
    if (!m_MouseDown)
        return;
    m_MouseDown = false;
    m_Dragging = false;
    if (!m_HasFrictionAfterDrag)
        return;
    if (rt::NativeStage* native = stage()) {
        // Removing first keeps a single flick listener on the stage; a second one would move the
        // map and apply the friction twice a frame.
        native->removeEventListener(kPlanetScrollMapEnterFrame,
                                    rt::bind(this, &PlanetScrollMap::flickCollection));
        native->addEventListener(kPlanetScrollMapEnterFrame,
                                 rt::bind(this, &PlanetScrollMap::flickCollection));
        m_Flicking = true;
    }
}

void PlanetScrollMap::onClick(rt::Event&) {}

void PlanetScrollMap::flickCollection(rt::Event&) {
    // Moving comes before the end test, so a flick that starts at one end can leave it. A step of
    // 20 goes on as 19.2, then 18.432, and drops below 1 after 74 frames unless an end stops it
    // sooner.
    moveScrollObject(m_DeltaPosition);
    m_DeltaPosition.x *= kFlickFriction;
    m_DeltaPosition.y *= kFlickFriction;
    if (isScrollCollectionAtEnd() || std::abs(axisOf(m_DeltaPosition)) < kFlickStopStep)
        removeFlick();
}

// ---- scrolling ---------------------------------------------------------------------------------------

void PlanetScrollMap::moveScrollObject(const rt::Point& step) {
    const double distance = axisOf(step);
    // Position and children move by the full step first, then any overshoot is taken back. With a
    // range of -500 to 0, position -480 and step 50, the position reaches -530; the overshoot of
    // -30 moves the children back 30, so they end up 20 further and the position is -500.
    m_ScrollObjectRelativePosition -= distance;
    moveScrollItems(distance);
    const double lower = -m_FinalObjectPosition;
    const double upper = m_InitialObjectPosition;
    const double clamped = engine::MathUtils::clamp(m_ScrollObjectRelativePosition, lower, upper);
    if (clamped == lower || clamped == upper) {
        const double overshoot = m_ScrollObjectRelativePosition - clamped;
        m_ScrollObjectRelativePosition = clamped;
        moveScrollItems(overshoot);
    }
}

void PlanetScrollMap::moveScrollItems(double distance) {
    const bool vertical = m_Policy->axis() == PlanetScrollPolicy::Axis::Y;
    for (int32_t index = 0; index < numChildren(); ++index) {
        gpu2d::display::DisplayObject& child = *getChildAt(index);
        // The background takes its own smaller share of the step; the other direct children move
        // by the full distance.
        if (child.name() == kBackgroundName) {
            moveBackground(child, distance);
            continue;
        }
        if (vertical)
            child.setY(child.y() - distance);
        else
            child.setX(child.x() - distance);
    }
}

void PlanetScrollMap::moveBackground(gpu2d::display::DisplayObject& background, double distance) {
    const bool vertical = m_Policy->axis() == PlanetScrollPolicy::Axis::Y;
    // The whole background passes once over the scroll range; content that
    // fits the screen has no range, and its background stays where it is.
    if (m_FinalObjectPosition > 0) {
        const double size = vertical ? background.height() : background.width();
        // A background 1000 high on a 768 stage with a range of 500 moves 232 / 500 * 50 = 23.2
        // for a step of 50.
        const double share = (size - stageSize()) / m_FinalObjectPosition * distance;
        if (vertical)
            background.setY(background.y() - share);
        else
            background.setX(background.x() - share);
    }
    // Strict comparisons skip the clamp at and beyond the ends. During an overshoot the background
    // thus moves out and back by proportional shares, with no clamp in between to upset the sum.
    if (m_ScrollObjectRelativePosition > -m_FinalObjectPosition &&
        m_ScrollObjectRelativePosition < m_InitialObjectPosition)
        m_Policy->clampBackground(*this, background);
}

bool PlanetScrollMap::isScrollCollectionAtEnd() const {
    const double lower = -m_FinalObjectPosition;
    const double upper = m_InitialObjectPosition;
    const double clamped = engine::MathUtils::clamp(m_ScrollObjectRelativePosition, lower, upper);
    return clamped == lower || clamped == upper;
}

void PlanetScrollMap::setFinalObjects() {
    // Sets the lower bound only; m_InitialObjectPosition is left as it is. A policy may measure
    // from a child's current place, which scrolling changes, so the moment of the call matters.
    m_FinalObjectPosition = m_Policy->finalObjectPosition(*this);
}

void PlanetScrollMap::createClickRectangle() {
    // A snapshot: the rectangle does not follow later changes of the stage or the background until
    // this runs again.
    m_ClickAreaRectangle = m_Policy->clickArea(*this);
}

void PlanetScrollMap::scrollToObject(const gpu2d::display::DisplayObject* child) {
    // The step is worked out from the child's own x or y, which are map coordinates only for a
    // direct child.
    if (!child || child->parent() != this)
        return;
    rt::Point step;
    if (m_Policy->axis() == PlanetScrollPolicy::Axis::Y)
        step.y = m_Policy->scrollToStep(*this, *child);
    else
        step.x = m_Policy->scrollToStep(*this, *child);
    // The jump happens at once and obeys the same limits as a drag, so a child near an end can
    // stop short of its resting place.
    moveScrollObject(step);
}

} // namespace game::maps
