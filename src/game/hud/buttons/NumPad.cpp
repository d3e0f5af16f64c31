/*
 * Collects digits from on-screen buttons and, while visible, from the keyboard; both paths end in
 * addNumber() and removeNumber(). The text field is the only store of the number, and getId()
 * parses it on demand. toggleVisibility() switches display and key listening together. The owner's
 * action runs from the spoof button or the enter key, and it must be set after initialisation for
 * the button to be wired to it.
 */
#include "game/hud/buttons/NumPad.h"

#include "engine/app/Globals.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/InteractiveObject.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/platform/NativeStage.h"

#include <string>

namespace game::hud {

RT_DEFINE_CLASS(NumPad, "com.vexmoor.game.hud.buttons", HudElement, [](rt::ClassBuilder<NumPad>&) {})

namespace {

// The keypad digits are contiguous, so a digit is its code minus kNumPadKeyPad0: 101 gives 5.
constexpr uint32_t kNumPadKeyBackspace = 8;
constexpr uint32_t kNumPadKeyEnter = 13;
constexpr uint32_t kNumPadKeyDelete = 46;
constexpr uint32_t kNumPadKeyPad0 = 96;
constexpr uint32_t kNumPadKeyPad9 = 105;

} // namespace

NumPad::NumPad(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

void NumPad::initVariablesInternal() {
    m_Display->setVisible(false);
    // Without this child the pad still opens, but edits do nothing and getId() gives 0.
    m_PlayerId = std::dynamic_pointer_cast<HudText>(getChildElementByName("inputText"));
    if (m_PlayerId)
        m_PlayerId->setText("");
    initButtons();
    HudElement::initVariablesInternal();
}

// Returns the button element for a named child display, or null when the art has no such child. An
// element already attached to that display is reused, so the display does not get a second one.
std::shared_ptr<ButtonElement> NumPad::wrapButton(std::string_view name) {
    auto* container = getDisplayAsContainer();
    auto display = container ? container->getChildByName(name) : nullptr;
    if (!display)
        return nullptr;
    if (auto existing = std::dynamic_pointer_cast<ButtonElement>(getChildElementByDisplay(display.get())))
        return existing;
    auto button = HudElement::create<ButtonElement>(display, this);
    addChildElement(button);
    return button;
}

void NumPad::initButtons() {
    for (uint32_t digit = 0; digit <= 9; ++digit) {
        auto button = wrapButton("button_" + std::to_string(digit));
        if (button)
            button->addClickFunction([this, digit](rt::MouseEvent& event) { addNumberEvent(digit, event); });
        // Pushed even when null, so that indices 0 to 9 equal the digits; delete and spoof follow
        // at 10 and 11. Readers of buttons() must allow for null entries.
        m_Buttons.push_back(button);
    }
    if (auto* container = getDisplayAsContainer()) {
        if (auto arrow = std::dynamic_pointer_cast<rt::InteractiveObject>(container->getChildByName("arrow")))
            arrow->setMouseEnabled(false);
    }
    m_ButtonDel = wrapButton("button_Del");
    if (m_ButtonDel)
        m_ButtonDel->addClickFunction([this](rt::MouseEvent&) { removeNumber(); });
    m_ButtonSpoof = wrapButton("button_Spoof");
    m_Buttons.push_back(m_ButtonDel);
    m_Buttons.push_back(m_ButtonSpoof);
}

void NumPad::addNumberEvent(uint32_t digit, rt::MouseEvent&) {
    addNumber(digit);
}

std::string NumPad::digits() const {
    return m_PlayerId ? m_PlayerId->getText() : std::string();
}

void NumPad::addNumber(uint32_t digit) {
    if (!m_PlayerId || digit > 9)
        return;
    const std::string text = m_PlayerId->getText();
    // Tested before appending: nine digits pass and become ten, while ten are refused.
    if (text.size() <= kMaxDigits)
        m_PlayerId->setText(text + std::to_string(digit));
}

void NumPad::removeNumber() {
    if (!m_PlayerId)
        return;
    std::string text = m_PlayerId->getText();
    if (text.empty())
        return;
    text.pop_back();
    m_PlayerId->setText(text);
}

void NumPad::listenForKeys(bool on) {
    // The flag makes repeated calls harmless. With no native stage it stays unchanged, so a later
    // call can still attach the listener.
    if (on == m_KeyListening || !Globals::nativeStage)
        return;
    if (on)
        Globals::nativeStage->addEventListener(rt::KeyboardEvent::kKeyDown,
                                               rt::bind(this, &NumPad::onKeyDown));
    else
        Globals::nativeStage->removeEventListener(rt::KeyboardEvent::kKeyDown,
                                                  rt::bind(this, &NumPad::onKeyDown));
    m_KeyListening = on;
}

void NumPad::toggleVisibility() {
    const bool visible = !m_Display->visible();
    m_Display->setVisible(visible);
    // Hiding discards the entry, so the pad opens empty the next time.
    if (!visible && m_PlayerId)
        m_PlayerId->setText("");
    listenForKeys(visible);
}

void NumPad::setSpoofFunction(SpoofFunction function) {
    m_SpoofFunc = std::move(function);
    if (!m_ButtonSpoof)
        return;
    // The old click goes first, so passing an empty function leaves the button without one.
    m_ButtonSpoof->removeClickFunction();
    if (m_SpoofFunc)
        m_ButtonSpoof->addClickFunction([this](rt::MouseEvent& event) {
            // The member is read at click time, not captured, so it may have been emptied since
            // the click was added.
            if (m_SpoofFunc)
                m_SpoofFunc(&event);
        });
}

int64_t NumPad::getId() const {
    // At most ten decimal digits: always within 64 bits.
    int64_t id = 0;
    for (char digit : digits()) {
        // One foreign character makes the whole id 0, the same result as an empty text.
        if (digit < '0' || digit > '9')
            return 0;
        // For "407" the id runs 4, 40, 407.
        id = id * 10 + (digit - '0');
    }
    return id;
}

void NumPad::onKeyDown(rt::Event& event) {
    auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
    if (!key)
        return;
    const uint32_t code = key->keyCode();
    if (code == kNumPadKeyBackspace || code == kNumPadKeyDelete)
        removeNumber();
    else if (code == kNumPadKeyEnter) {
        // No mouse event exists here, so the owner's function must accept a null pointer.
        if (m_SpoofFunc)
            m_SpoofFunc(nullptr);
    } else if (code >= kNumPadKeyPad0 && code <= kNumPadKeyPad9)
        addNumber(code - kNumPadKeyPad0);
}

void NumPad::cleanupInternal() {
    // The click lambdas hold a bare pointer to the pad, so they are dropped while the buttons are
    // still reachable through the list.
    for (const auto& button : m_Buttons) {
        if (button)
            button->removeClickFunction();
    }
    // The pad can be closed while shown; without this the stage would keep a listener bound to it.
    listenForKeys(false);
    m_Buttons.clear();
    m_ButtonDel.reset();
    m_ButtonSpoof.reset();
    if (m_PlayerId)
        m_PlayerId->setText("");
    m_PlayerId.reset();
    m_SpoofFunc = nullptr;
    HudElement::cleanupInternal();
}

} // namespace game::hud
