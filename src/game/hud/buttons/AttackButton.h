#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <map>
#include <string>

namespace game::hud {

// The attack button of the main HUD, with two faces: "attack" opens the
// campaign map; "viewCargo", while a battle egg or crystal waits, shows it.
// The clip rests on its face, and the face's text is its authored tag,
// localised afresh at each redraw. Its display is the tutorial target
// "campaign button".
class AttackButton : public ButtonElement {
    RT_DECLARE_CLASS(AttackButton)
public:
    static constexpr const char* kFaceAttack = "attack";
    static constexpr const char* kFaceViewCargo = "viewCargo";

    AttackButton(DisplayPtr display, HudElement* parent);
    ~AttackButton() override;

    void onClick(rt::MouseEvent& event);

protected:
    void constructed() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    // Each face's authored tag, read the first time the face shows.
    std::map<std::string, std::string, std::less<>> m_FaceTags;
};

} // namespace game::hud
