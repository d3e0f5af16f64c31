#pragma once

#include "game/hud/HudElement.h"

#include <cstdint>
#include <vector>

namespace game::hud {

// One rune an evolution needs ("EvoItem0" to "EvoItem4" of the missing-runes
// dialog): the rune at position "index" of the bound pet's current stage,
// bound as "loot" for the art, grey while "player" holds fewer of it than the
// positions up to this one ask for, hidden past the stage's list. Redrawn when
// the player gains or loses a rune or the pet evolves.
class PetEvoItemRequirement : public HudElement {
    RT_DECLARE_CLASS(PetEvoItemRequirement)
public:
    static const std::vector<double>& greyMatrix();

    using HudElement::HudElement;
    ~PetEvoItemRequirement() override;

    int32_t lootId() const { return m_LootId; }
    int32_t quantityToMeetRequirement() const { return m_PlayerQuantityToMeetThisRequirement; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void updateLootId();

    int32_t m_LootId = -1;
    int32_t m_PlayerQuantityToMeetThisRequirement = 0;
};

} // namespace game::hud
