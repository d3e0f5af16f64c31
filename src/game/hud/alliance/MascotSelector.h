#pragma once

#include "game/hud/buttons/ButtonElement.h"

namespace rt {
class MouseEvent;
}

namespace game::hud {

// A small pet icon (element background and rarity border over the bound
// "pet"): a tap opens the read-only pet card unless "petInfoOverrider" is
// true. Lists that use the icon for picking replace its click function.
class MascotSelector : public ButtonElement {
    RT_DECLARE_CLASS(MascotSelector)
public:
    MascotSelector(DisplayPtr display, HudElement* parent);
    ~MascotSelector() override;

    void showPetInfo(rt::MouseEvent& event);

protected:
    void constructed() override;
    void cleanupInternal() override;
};

} // namespace game::hud
