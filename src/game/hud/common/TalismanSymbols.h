#pragma once

#include "game/hud/HudElement.h"

namespace game::hud {

// The symbol of a talisman's type: the art's frame labelled with the type
// name, hidden for elemental talismans and for none. The talisman is a
// talisman "reward"'s, else "centerSelectItem", else (only while nothing is
// bound as "centerSelectItem") the one the "pet" wears.
class TalismanSymbols : public HudElement {
    RT_DECLARE_CLASS(TalismanSymbols)
public:
    // The type that shows no symbol.
    static constexpr const char* kElementalType = "elemental";

    TalismanSymbols(DisplayPtr display, HudElement* parent);

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud
