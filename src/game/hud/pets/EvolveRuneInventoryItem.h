#pragma once

#include "game/hud/HudElement.h"

#include <string>

namespace game::hud {

// One rune stack of the evolution inventory: its count ("index") as text for
// the art's "info$quantity".
class EvolveRuneInventoryItem : public HudElement {
    RT_DECLARE_CLASS(EvolveRuneInventoryItem)
public:
    using HudElement::HudElement;
    ~EvolveRuneInventoryItem() override;

    std::string quantity() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

} // namespace game::hud
