/*
 * Shows a button's state as a labelled frame of its movie clip. Both toggleTo() methods skip a
 * repeat of the current state; otherwise they have toggleFrame() jump to the frame and localise
 * its text, and then record the state. The constructors check the display's type, which is what
 * the unchecked cast in toggleFrame() relies on.
 */
#include "game/hud/buttons/ToggleButtons.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/TextUtils.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Error.h"
#include "rt/text/TextField.h"

namespace game::hud {

namespace {

// Called in the initialiser lists, so an object of the wrong type is rejected before the base
// class is built.
HudElement::DisplayPtr requireMovieClip(HudElement::DisplayPtr display) {
    if (display && !dynamic_cast<rt::MovieClip*>(display.get()))
        throw rt::TypeError("Toggle button: the display object must be a MovieClip", 1034);
    return display;
}

// Shows the frame and localises the frame's label text.
void toggleFrame(const HudElement::DisplayPtr& display, const std::string& label) {
    auto* clip = static_cast<rt::MovieClip*>(display.get());
    clip->gotoAndStop(std::string_view(label));
    auto field = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("toggleText"));
    if (!field)
        return;
    // The text read here is the tag the frame carries. A second pass on the same frame would look
    // up text already translated, which the equality checks in toggleTo() prevent.
    field->setText(managers::LocalizationManager::msg(field->text()));
    // The format is chosen from the localised text, and resizing comes last so that it works with
    // the final text and format.
    engine::TextUtils::selectWhichTextFormatForTextField(field->text(), *field, false);
    engine::TextUtils::resizeTextToTextfield(*field);
}

} // namespace

RT_DEFINE_CLASS(ToggleOnOffButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<ToggleOnOffButton>&) {})
RT_DEFINE_CLASS(ToggleMultipleButton, "com.vexmoor.game.hud.buttons", ButtonElement,
                [](rt::ClassBuilder<ToggleMultipleButton>&) {})

ToggleOnOffButton::ToggleOnOffButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(requireMovieClip(std::move(display)), parent) {}

ToggleOnOffButton::~ToggleOnOffButton() = default;

void ToggleOnOffButton::constructed() {
    ButtonElement::constructed();
    // The state starts off, so a new button always shows "on".
    toggleTo(true);
}

void ToggleOnOffButton::toggleTo(bool on) {
    if (on == m_ToggledTo)
        return;
    toggleFrame(m_Display, on ? "on" : "off");
    m_ToggledTo = on;
}

ToggleMultipleButton::ToggleMultipleButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(requireMovieClip(std::move(display)), parent) {}

ToggleMultipleButton::~ToggleMultipleButton() = default;

void ToggleMultipleButton::toggleTo(std::string_view value) {
    // An unset value differs from an empty label, so the first call goes through whatever label it
    // asks for.
    if (m_ToggleValue && *m_ToggleValue == value)
        return;
    toggleFrame(m_Display, std::string(value));
    m_ToggleValue = std::string(value);
}

} // namespace game::hud
