#pragma once

#include "game/hud/HudElement.h"

#include <string>

namespace game::hud {

// The rarity border of a pet portrait: the frame of the rarity of the bound
// "pet"'s species, else of the "monsterTag" species; "none" without either
// and while "overrrider" is true. Rarities are recognised by their display
// texts, which the catalogue localises as it loads.
class PetRarityBorder : public HudElement {
    RT_DECLARE_CLASS(PetRarityBorder)
public:
    // The localised texts of the six rarity keys, filled by the first border.
    static inline std::string kNameOfCommon;
    static inline std::string kNameOfUncommon;
    static inline std::string kNameOfRare;
    static inline std::string kNameOfElite;
    static inline std::string kNameOfEpic;
    static inline std::string kNameOfLegendary;

    PetRarityBorder(DisplayPtr display, HudElement* parent);

    // The texts are read again by the next border (tests).
    static void resetNames();

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud
