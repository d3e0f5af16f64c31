#pragma once

#include "game/hud/buttons/ButtonElement.h"

#include <cstdint>
#include <vector>

namespace rt {
class Value;
}

namespace game::hud {

// One crystal of the crystallizer's list ("CrystalSelectorInfoMC"): the bound
// "crystal" with its attack and defence through the art's "crystal$" texts,
// its picture ("loot") and loot name ("crystalName"). A tap offers the crystal
// for sale; a confirmed sale pays its value, empties its storage job of the
// bound "tile" and has the enclosing list rebuilt.
class CrystalSelectorInfo : public ButtonElement {
    RT_DECLARE_CLASS(CrystalSelectorInfo)
public:
    CrystalSelectorInfo(DisplayPtr display, HudElement* parent);
    ~CrystalSelectorInfo() override;

    virtual void onCrystalClick(rt::MouseEvent& event);
    // 1 sells; any other answer leaves storage and wallet as they are.
    virtual void onConfirmSellCrystal(int32_t result);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
