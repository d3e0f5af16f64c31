#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// A pet's talisman badge: the type symbol ("symbols") over a jewel
// background ("bg"), shown only while the "pet" wears a talisman, which it
// binds as its own "centerSelectItem" for both.
class PetTalismanSymbol : public HudElement {
    RT_DECLARE_CLASS(PetTalismanSymbol)
public:
    using HudElement::HudElement;

protected:
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
