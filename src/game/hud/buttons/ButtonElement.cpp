/*
 * Turns raw pointer events into button clicks. A press that passes the shared time lock shrinks
 * the art and hooks release and move listeners onto the native stage; the release unhooks them,
 * restores the art and, if it lands near enough, runs the click function. Code can press in two
 * ways: trigger() calls the function directly, while pressAsPlayer() first checks that the button
 * can be reached and then taps through the input manager. Shrinking and restoring both rely on the
 * base scale read in init().
 */
#include "game/hud/buttons/ButtonElement.h"

#include "engine/app/Globals.h"
#include "engine/events/ButtonMouseEvent.h"
#include "engine/util/MathUtils.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/session/Debug.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/InteractiveObject.h"
#include "rt/display/Sprite.h"
#include "rt/events/MouseEvent.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/filters/GlowFilter.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace game::hud {

namespace {

constexpr const char* kButtonLog = "ButtonElement";
constexpr double kScaleDown = 0.9;
// Added on each side of the bounds when moves and releases are tested: a button from x 200 to 300
// takes them from 185 to 315.
constexpr double kButtonHitAreaBuffer = 15;
// In milliseconds, compared with the time of the last accepted press.
constexpr int32_t kClickSpamTime = 210;

// The time of the last accepted press of any button.
int32_t& buttonLastClickTime() {
    static int32_t time = 0;
    return time;
}

// Grows `area` by the stage box of what is drawn and shown of the node and
// below it. Hidden parts (a marker or lock shown only later) still count in
// the display's bounds, but a finger aims at what it sees.
void addShownArea(const rt::DisplayObject& node, double& left, double& top, double& right, double& bottom,
                  int depth) {
    // A hidden node drops its whole subtree, a mask is not drawn itself, and the depth limit ends
    // the descent in very deep trees.
    if (!node.visible() || node.maskOwner() || depth > 64)
        return;
    if (const std::optional<rt::Rectangle> content = node.contentBounds(true)) {
        // All four corners are needed because the node may be rotated on the stage: a 10 by 10
        // square turned by 45 degrees is about 14 wide, yet two of its opposite corners then share
        // the same x.
        const rt::Point corners[] = {rt::Point(content->x, content->y),
                                     rt::Point(content->x + content->width, content->y),
                                     rt::Point(content->x, content->y + content->height),
                                     rt::Point(content->x + content->width, content->y + content->height)};
        for (const rt::Point& corner : corners) {
            const rt::Point global = node.localToGlobal(corner);
            left = std::min(left, global.x);
            top = std::min(top, global.y);
            right = std::max(right, global.x);
            bottom = std::max(bottom, global.y);
        }
    }
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&node)) {
        for (int32_t index = 0; index < container->numChildren(); ++index) {
            if (const auto& child = container->getChildAt(index))
                addShownArea(*child, left, top, right, bottom, depth + 1);
        }
    }
}

std::function<void(int32_t)>& buttonReleaseSoundObserver() {
    static std::function<void(int32_t)> observer;
    return observer;
}

const std::shared_ptr<rt::GlowFilter>& buttonHighlightFilter() {
    // One shared instance, so that setHighlit(false) hands removeFilter the very filter that
    // setHighlit(true) added.
    static const auto filter = std::make_shared<rt::GlowFilter>(0xFFFFFF, 1, 10, 10, 4, 1, false, false);
    return filter;
}

ButtonElement::DisplayPtr requireSprite(ButtonElement::DisplayPtr display) {
    // Runs before the HudElement base is built, so a wrong type throws with nothing constructed. A
    // null display passes through here.
    if (display && !dynamic_cast<rt::Sprite*>(display.get()))
        throw rt::TypeError("ButtonElement: the display object of a button must be a Sprite", 1034);
    return display;
}

// Finds the nearest list at or above the parent. The result is weak, so a button does not keep its
// list alive; it is empty when there is no list, or when the list is not yet owned by a
// shared_ptr.
std::weak_ptr<ScrollCollection> enclosingScrollCollection(HudElement* parent) {
    for (HudElement* element = parent; element; element = element->m_Parent) {
        if (auto* list = dynamic_cast<ScrollCollection*>(element))
            return std::dynamic_pointer_cast<ScrollCollection>(list->weak_from_this().lock());
    }
    return {};
}

} // namespace

RT_DEFINE_CLASS(ButtonElement, "com.vexmoor.game.hud.buttons", HudElement,
                [](rt::ClassBuilder<ButtonElement>&) {})

const std::shared_ptr<rt::ColorMatrixFilter>& ButtonElement::s_DesaturateFilter() {
    // Each colour channel becomes 0.3 of red, green and blue together, and alpha stays as it is:
    // (200, 100, 50) turns into 105 in all three.
    static const auto filter = std::make_shared<rt::ColorMatrixFilter>(std::vector<double>{
        0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0, 0, 0, 0, 1, 0});
    return filter;
}

// With the time at 0, the next press is accepted once the clock reads 210 or more.
void ButtonElement::resetClickLock() {
    buttonLastClickTime() = 0;
}

void ButtonElement::setReleaseSoundObserver(std::function<void(int32_t soundId)> observer) {
    buttonReleaseSoundObserver() = std::move(observer);
}

// The enclosing list is looked up once, from the parent given here.
ButtonElement::ButtonElement(DisplayPtr display, HudElement* parent)
    : HudElement(requireSprite(std::move(display)), parent), m_ParentScrollCollection(enclosingScrollCollection(parent)) {}

ButtonElement::~ButtonElement() = default;

void ButtonElement::constructed() {
    HudElement::constructed();
    init();
    // Construction ends with the grey look off.
    m_ButtonSelected = false;
}

// The order matters: the first loop closes the child clips to the pointer, and the second reopens
// the way to nested buttons that the first has just closed.
void ButtonElement::init() {
    if (auto* container = getDisplayAsContainer()) {
        // Presses land on the button's own clip: a child clip takes them as a
        // whole (its drawing may be all the button has) and passes them up;
        // labels and other leaves let them through.
        for (int32_t index = 0; index < container->numChildren(); ++index) {
            const auto& child = container->getChildAt(index);
            if (auto* inner = dynamic_cast<rt::DisplayObjectContainer*>(child.get()))
                inner->setMouseChildren(false);
            else if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(child.get()))
                interactive->setMouseEnabled(false);
        }
        // Nested buttons stay pressable.
        for (const auto& child : m_Children) {
            if (!dynamic_cast<ButtonElement*>(child.get()))
                continue;
            // Opens the whole chain from the nested button's clip up to this display, since one
            // closed container on the way would take the press itself.
            for (rt::DisplayObject* node = child->getDisplay().get(); node && node != m_Display.get();
                 node = node->parent()) {
                if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(node))
                    interactive->setMouseEnabled(true);
                if (auto* inner = dynamic_cast<rt::DisplayObjectContainer*>(node))
                    inner->setMouseChildren(true);
            }
        }
    }
    // The scale at this moment counts as the unpressed one. Code that rescales the display later
    // must update both fields, because a scaleX that differs from the base is taken for a held
    // button.
    m_BaseScaleX = m_Display->scaleX();
    m_BaseScaleY = m_Display->scaleY();
    enable();
}

void ButtonElement::setEnabled(bool enabled) {
    if (enabled)
        enable();
    else
        disable();
}

void ButtonElement::enable() {
    m_ButtonEnabled = true;
    if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(m_Display.get()))
        interactive->setMouseEnabled(true);
    m_Display->addEventListener(rt::MouseEvent::kMouseDown, rt::bind(this, &ButtonElement::onMouseDown), false, 1);
    deselect();
}

// Removes only the press listener. If the button is held, its stage listeners stay, so the release
// still restores the art, and onMouseUp then refuses the click because m_ButtonEnabled is false.
void ButtonElement::disable() {
    m_ButtonEnabled = false;
    if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(m_Display.get()))
        interactive->setMouseEnabled(false);
    m_Display->removeEventListener(rt::MouseEvent::kMouseDown, rt::bind(this, &ButtonElement::onMouseDown));
    select();
}

// The selected flag stands for the grey look, not for a press; disable() turns it on and enable()
// turns it off.
void ButtonElement::select() {
    m_ButtonSelected = true;
    addFilter(s_DesaturateFilter());
}

void ButtonElement::deselect() {
    m_ButtonSelected = false;
    removeFilter(s_DesaturateFilter());
}

void ButtonElement::setHighlit(bool on) {
    if (on)
        addFilter(buttonHighlightFilter());
    else
        removeFilter(buttonHighlightFilter());
}

void ButtonElement::setScaleWithClick(bool on) {
    if (on == m_ScaleWithClick)
        return;
    // Switched off during a press, the art must be restored here, as onMouseUp restores it only
    // while the flag is on.
    m_ScaleWithClick = on;
    if (!on)
        scaleButtonRestore();
}

void ButtonElement::addClickFunction(ClickFunction function) {
    m_ClickFunction = std::move(function);
}

void ButtonElement::removeClickFunction() {
    m_ClickFunction = nullptr;
}

// A function given after a null one does not enable the button again; the caller has to call
// enable() as well.
void ButtonElement::replaceClickFunction(ClickFunction function) {
    removeClickFunction();
    if (function)
        addClickFunction(std::move(function));
    else
        disable();
}

void ButtonElement::trigger() {
    if (!m_ClickFunction)
        throw rt::Error("ButtonElement.trigger: the button has no click function");
    // The event has no position, hence the NaN coordinates. This path does not look at
    // m_ButtonEnabled, leaves m_ClickCount alone and plays no release sound.
    rt::MouseEvent event(rt::MouseEvent::kMouseUp, true, false, NAN, NAN);
    callClickFunction(event);
}

void ButtonElement::callClickFunction(rt::MouseEvent& event) {
    // Owners are collected from this button up to the root; an element without a shared owner is
    // skipped.
    std::vector<std::shared_ptr<rt::Object>> held;
    for (HudElement* element = this; element; element = element->m_Parent) {
        if (auto owner = element->weak_from_this().lock())
            held.push_back(std::move(owner));
    }
    // A copy: the function may replace itself or clean the button up.
    const ClickFunction function = m_ClickFunction;
    function(event);
}

// Follows the current scale, so a shrunk button gives a smaller box. Callers that want the full
// size must ask before the shrink or after the restore.
rt::Rectangle ButtonElement::getButtonHitArea() const {
    return m_Display->getBounds(Globals::nativeStage);
}

rt::Rectangle ButtonElement::getShownArea() const {
    // Starts as an inside-out box that the first corner replaces. If nothing is shown, left stays
    // above right and an empty rectangle is returned.
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    addShownArea(*m_Display, left, top, right, bottom, 0);
    if (!(left <= right && top <= bottom))
        return {};
    return rt::Rectangle(left, top, right - left, bottom - top);
}

void ButtonElement::showButtonHitArea() {
    auto* sprite = dynamic_cast<rt::Sprite*>(m_Display.get());
    if (!sprite)
        return;
    sprite->graphics().lineStyle(2, 0xFF00FF, 1, false, "normal", "", "", 3);
    sprite->graphics().drawRect(-kButtonHitAreaBuffer, -kButtonHitAreaBuffer,
                                m_Display->width() + 2 * kButtonHitAreaBuffer,
                                m_Display->height() + 2 * kButtonHitAreaBuffer);
}

void ButtonElement::onMouseDown(rt::Event& event) {
    // The press that starts a sweep gets false and goes on as a normal press; the presses
    // simulated by the sweep get true and end here.
    if (m_TestingPress && testingButtonPress())
        return;
    // The difference is taken in 64 bits, so two distant 32-bit times cannot overflow it. After a
    // press at 1000, one at 1209 is refused and one at 1210 is accepted.
    const int32_t time = rt::num::toInt32(managers::TimeManager::getTime());
    // One lock for all buttons: a second press within 210 ms goes on unseen.
    if (std::abs(static_cast<int64_t>(time) - buttonLastClickTime()) < kClickSpamTime)
        return;
    // Refused presses do not move the time, so fast tapping cannot prolong the lock: after 1000, a
    // press at 1150 is refused but one at 1300 passes.
    buttonLastClickTime() = time;
    // Measured before the shrink, so that onMouseMove tests against the full-size box and the art
    // does not flicker when the pointer is near its edge.
    if (!m_HasInitialHitArea) {
        m_InitialHitArea = getButtonHitArea();
        m_HasInitialHitArea = true;
    }
    if (m_ScaleWithClick && !m_TestingPress)
        scaleButtonDown();
    m_ButtonDown = true;
    // Listens on the stage because the pointer may leave the button before it is released, and the
    // display alone would then miss the release.
    if (rt::NativeStage* stage = Globals::nativeStage) {
        stage->addEventListener(rt::MouseEvent::kMouseUp, rt::bind(this, &ButtonElement::onMouseUp), false, 1);
        stage->addEventListener(rt::MouseEvent::kMouseMove, rt::bind(this, &ButtonElement::onMouseMove), false, 1);
    }
    // The stopped press does not travel on to the list, so the list is told directly that a drag
    // may begin.
    if (m_StopEventPropagation) {
        event.stopImmediatePropagation();
        if (const auto list = parentScrollCollection())
            list->startDragFromButtonAction();
    }
}

// Sliding off the button shows it at full size and sliding back shrinks it again. Both scale
// methods return at once when there is nothing to change, so calling them on every move does no
// harm.
void ButtonElement::onMouseMove(rt::Event& event) {
    auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
    const rt::Rectangle& area = m_InitialHitArea;
    if (mouse && m_ScaleWithClick &&
        engine::MathUtils::isPointInRectScalar(mouse->stageX(), mouse->stageY(), area.x - kButtonHitAreaBuffer,
                                               area.y - kButtonHitAreaBuffer,
                                               area.width + 2 * kButtonHitAreaBuffer,
                                               area.height + 2 * kButtonHitAreaBuffer))
        scaleButtonDown();
    else
        scaleButtonRestore();
}

// The pressed state and the stage listeners are cleared before the click function runs, as that
// function may clean the button up. A release that ends a drag of the list returns early: no
// click, no sound, and the event travels on.
void ButtonElement::onMouseUp(rt::Event& event) {
    const bool wasDown = m_ButtonDown;
    m_ButtonDown = false;
    if (rt::NativeStage* stage = Globals::nativeStage) {
        stage->removeEventListener(rt::MouseEvent::kMouseUp, rt::bind(this, &ButtonElement::onMouseUp));
        stage->removeEventListener(rt::MouseEvent::kMouseMove, rt::bind(this, &ButtonElement::onMouseMove));
    }
    if (m_ScaleWithClick)
        scaleButtonRestore();
    // Read afresh after the restore, so the release is tested against the full-size button where
    // it stands now.
    const rt::Rectangle area = getButtonHitArea();
    auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
    // A button disabled while held does not click: a greyed-out purchase must not fire.
    if (wasDown && m_ButtonEnabled && m_ClickFunction && mouse &&
        engine::MathUtils::isPointInRectScalar(mouse->stageX(), mouse->stageY(), area.x - kButtonHitAreaBuffer,
                                               area.y - kButtonHitAreaBuffer,
                                               area.width + 2 * kButtonHitAreaBuffer,
                                               area.height + 2 * kButtonHitAreaBuffer)) {
        // Only a press the list took can have been a drag of it: a button beside the
        // list's press area (a list's own filter button) clicks as any other.
        if (const auto list = parentScrollCollection();
            list && list->isMouseDown() && (!list->isClickTime() || list->isLargeDrag()))
            return;
        // The handler may clean this button up: keep it alive for the rest.
        auto self = std::static_pointer_cast<ButtonElement>(shared_from_this());
        engine::ButtonMouseEvent click(event.type(), self);
        // Counted before the call, so a click function that reads clickCount() already sees its
        // own click.
        ++m_ClickCount;
        callClickFunction(click);
        event.stopImmediatePropagation();
        // The click may have closed the list (a purchase closes the store): only
        // a list still in use has its press ended here.
        if (const auto list = parentScrollCollection(); list && !list->isCleanedUp())
            list->stopDragFromButtonAction();
    }
    if (!m_SurpressEffect)
        onMouseUpEffect();
}

// An id of -1 means no sound, and the observer is not told either. Otherwise the observer hears of
// the id just before it is played.
void ButtonElement::onMouseUpEffect() {
    if (m_MouseUpSoundId == -1)
        return;
    if (buttonReleaseSoundObserver())
        buttonReleaseSoundObserver()(m_MouseUpSoundId);
    managers::SoundManager::playById(m_MouseUpSoundId, 0, rt::Value::null());
}

// Shrinks the art and shifts it by half the lost size, which keeps the centre in place for art
// drawn from its top left corner. At x 100 and 200 wide, it becomes 180 wide, the shift is 10 and
// x becomes 110. The first check stops a second shrink from overwriting the stored shift.
void ButtonElement::scaleButtonDown() {
    if (m_Display->scaleX() != m_BaseScaleX)
        return;
    const double oldWidth = std::trunc(m_Display->width());
    const double oldHeight = std::trunc(m_Display->height());
    m_Display->setScaleX(m_BaseScaleX * kScaleDown);
    m_Display->setScaleY(m_BaseScaleY * kScaleDown);
    m_DeltaPositionX = (oldWidth - m_Display->width()) * 0.5;
    m_DeltaPositionY = (oldHeight - m_Display->height()) * 0.5;
    m_Display->setX(m_Display->x() + m_DeltaPositionX);
    m_Display->setY(m_Display->y() + m_DeltaPositionY);
}

// Takes the stored shift back instead of returning to a saved position, so a move made during the
// press survives: art shifted from 100 to 110 and then moved to 130 ends at 120.
void ButtonElement::scaleButtonRestore() {
    if (m_Display->scaleX() == m_BaseScaleX)
        return;
    m_Display->setScaleX(m_BaseScaleX);
    m_Display->setScaleY(m_BaseScaleY);
    m_Display->setX(m_Display->x() - m_DeltaPositionX);
    m_Display->setY(m_Display->y() - m_DeltaPositionY);
    m_DeltaPositionX = 0;
    m_DeltaPositionY = 0;
}

// Simulates a press at each pixel of the button and a margin of 10 around it, logging one line per
// row. A press that comes back to this button through onMouseDown enters the first branch and
// writes "c,"; a point where the counter did not move gets "W,".
bool ButtonElement::testingButtonPress() {
    if (m_SoWeDontGoInfinite) {
        m_TestingString += "c,";
        ++m_TestingInt;
        return true;
    }
    // Must be set before the first simulated press, or that press would start a sweep of its own.
    m_SoWeDontGoInfinite = true;
    // The display's x and y are in its parent's space, while the sweep works in stage coordinates.
    rt::Point origin(m_Display->x(), m_Display->y());
    if (m_Parent)
        origin = m_Parent->getDisplay()->localToGlobal(origin);
    const int32_t startX = rt::num::toInt32(origin.x);
    const int32_t startY = rt::num::toInt32(origin.y);
    const int32_t width = rt::num::toInt32(m_Display->width() * Globals::s_GlobalScale);
    const int32_t height = rt::num::toInt32(m_Display->height() * Globals::s_GlobalScale);
    rt::Log::info(kButtonLog, "button x steps: " + std::to_string(width + 10) +
                                  " button y steps: " + std::to_string(height + 10));
    for (int32_t y = startY - 10; y < startY + height + 10; ++y) {
        m_TestingString = std::to_string(y) + ": ";
        for (int32_t x = startX - 10; x < startX + width + 10; ++x) {
            const int32_t before = m_TestingInt;
            simulateClick(x, y);
            if (m_TestingInt == before)
                m_TestingString += "W,";
        }
        Debug::log(m_TestingString, 0);
    }
    m_TestingString.clear();
    m_TestingInt = 0;
    m_SoWeDontGoInfinite = false;
    return false;
}

// Sends a press without a release. The objects are tried from the end of the list, and from each
// one the search climbs to the first interactive ancestor below the stage; the first found takes
// the press and ends the search.
void ButtonElement::simulateClick(double x, double y) {
    rt::NativeStage* stage = Globals::nativeStage;
    if (!stage)
        return;
    const rt::Point point(x, y);
    const auto objects = stage->getObjectsUnderPoint(point);
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
        for (rt::DisplayObject* node = object->get(); node && node != stage; node = node->parent()) {
            auto* interactive = dynamic_cast<rt::InteractiveObject*>(node);
            if (!interactive)
                continue;
            // A mouse event carries coordinates local to the object it is dispatched to.
            const rt::Point local = interactive->globalToLocal(point);
            rt::MouseEvent press(rt::MouseEvent::kMouseDown, true, false, local.x, local.y);
            interactive->dispatchEvent(press);
            return;
        }
    }
}

const char* ButtonElement::playerPressWord(PlayerPress press) {
    switch (press) {
    case PlayerPress::Pressed:
        return "pressed";
    case PlayerPress::Hidden:
        return "hidden";
    case PlayerPress::Disabled:
        return "disabled";
    case PlayerPress::Covered:
        return "covered";
    case PlayerPress::NotClicked:
        // Leaves the switch for the final return, which also covers a value outside the enum.
        break;
    }
    return "not clicked";
}

// The checks run in a fixed order and the first that fails gives the answer, so a button both
// hidden and disabled reports Hidden.
ButtonElement::PlayerPress ButtonElement::playerReach() const {
    rt::NativeStage* stage = Globals::nativeStage;
    if (!stage || m_Display->stage() != stage)
        return PlayerPress::Hidden;
    // Visibility is inherited: one hidden ancestor hides the button even if its own flag is set.
    for (const rt::DisplayObject* node = m_Display.get(); node && node != stage; node = node->parent()) {
        if (!node->visible())
            return PlayerPress::Hidden;
    }
    const auto* interactive = dynamic_cast<const rt::InteractiveObject*>(m_Display.get());
    // A button without a click function counts as disabled, since a tap could not do anything.
    if (!m_ButtonEnabled || !m_ClickFunction || (interactive && !interactive->mouseEnabled()))
        return PlayerPress::Disabled;
    // The shown area keeps hidden parts from pulling the centre aside: art from 0 to 100 with a
    // hidden marker reaching to 140 is tapped at 50, not 70.
    const rt::Rectangle area = getShownArea();
    if (area.width <= 0 || area.height <= 0)
        return PlayerPress::Hidden;
    const rt::Point centre(area.x + area.width / 2, area.y + area.height / 2);
    // The press lands on whatever is topmost there: this button (or its art),
    // else a dialog, the curtain or other art over it.
    bool reached = false;
    // Climbs from the object hit, because the hit may be on art inside the button.
    for (const rt::DisplayObject* node = stage->pointerTargetAt(centre.x, centre.y); node; node = node->parent()) {
        if (node == m_Display.get()) {
            reached = true;
            break;
        }
    }
    return reached ? PlayerPress::Pressed : PlayerPress::Covered;
}

ButtonElement::PlayerPress ButtonElement::pressAsPlayer() {
    if (const PlayerPress reach = playerReach(); reach != PlayerPress::Pressed)
        return reach;
    const rt::Rectangle area = getShownArea();
    // The click may clean this button up.
    const auto self = std::static_pointer_cast<ButtonElement>(shared_from_this());
    // The count rises only when a release has passed all the tests in onMouseUp, so comparing it
    // before and after the tap shows whether a click was delivered.
    const int32_t clicks = m_ClickCount;
    managers::InputManager::tapAt(rt::Point(area.x + area.width / 2, area.y + area.height / 2));
    return self->m_ClickCount > clicks ? PlayerPress::Pressed : PlayerPress::NotClicked;
}

void ButtonElement::cleanupInternal() {
    HudElement::cleanupInternal();
    // Safe during a click, because callClickFunction runs its own copy of the function.
    removeClickFunction();
    // Uses m_Display after the base cleanup, which must therefore leave it set.
    m_Display->removeEventListener(rt::MouseEvent::kMouseDown, rt::bind(this, &ButtonElement::onMouseDown));
    // The stage listeners exist only during a press. Left in place, they would bring the release
    // to a button already cleaned up.
    if (m_ButtonDown) {
        if (rt::NativeStage* stage = Globals::nativeStage) {
            stage->removeEventListener(rt::MouseEvent::kMouseUp, rt::bind(this, &ButtonElement::onMouseUp));
            stage->removeEventListener(rt::MouseEvent::kMouseMove, rt::bind(this, &ButtonElement::onMouseMove));
        }
    }
}

} // namespace game::hud
