#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <optional>
#include <string>
#include <string_view>

namespace game::hud {

// A button that shows one of two states by its clip's frames "on" and "off";
// its owner decides the state (toggleTo). A "toggleText" field on the clip is
// localised after each change, as each frame may carry its own tag.
class ToggleOnOffButton : public ButtonElement {
    RT_DECLARE_CLASS(ToggleOnOffButton)
public:
    // The display object must be a movie clip (rt::TypeError otherwise).
    ToggleOnOffButton(DisplayPtr display, HudElement* parent);
    ~ToggleOnOffButton() override;

    virtual void toggleTo(bool on);

    bool m_ToggledTo = false;

protected:
    void constructed() override;
};

// A button with a state per frame label of its clip.
class ToggleMultipleButton : public ButtonElement {
    RT_DECLARE_CLASS(ToggleMultipleButton)
public:
    ToggleMultipleButton(DisplayPtr display, HudElement* parent);
    ~ToggleMultipleButton() override;

    virtual void toggleTo(std::string_view value);

    // The frame label shown; none before the first toggleTo.
    std::optional<std::string> m_ToggleValue;
};

} // namespace game::hud
