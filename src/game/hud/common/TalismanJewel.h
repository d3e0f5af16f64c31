#pragma once

#include "game/hud/HudElement.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class TalismanRecipeTag;
}
namespace game::tracked {
class TalismanDataVO;
}

namespace game::hud {

// A claw's jewel, tinted by the rarity of the talisman's recipe with a colour
// matrix (rows red, green, blue, alpha: four multipliers, then an offset).
// The talisman is a talisman "reward"'s, else "centerSelectItem".
class TalismanJewel : public HudElement {
    RT_DECLARE_CLASS(TalismanJewel)
public:
    using Matrix = std::array<double, 20>;
    using TalismanPtr = std::shared_ptr<tracked::TalismanDataVO>;

    static constexpr Matrix s_ColorCommon = {1, 0, 0,    0, -15, 0, 0.95, 0, 0, 40,
                                             0, 0, 0.83, 0, -27, 0, 0,    0, 1, 0};
    static constexpr Matrix s_ColorRare = {0.5, 0, 0, 0, 119, 0, 1, 0, 0, -36,
                                           0,   0, 1, 0, 199, 0, 0, 0, 1, 0};
    static constexpr Matrix s_ColorElite = {1, 0, 0, 0, 255, 0, 1, 0, 0, -25, 0, 0, 1, 0, -63, 0, 0, 0, 1, 0};
    static constexpr Matrix s_ColorEpic = {1, 0, 0, 0, 255, 0, 1, 0, 0, -6, 0, 0, 1, 0, -230, 0, 0, 0, 1, 0};
    static constexpr Matrix s_ColorLegendary = {1, 0, 0, 0, 169,  0, 0.92, 0, 0, 30,
                                                0, 0, 1, 0, -241, 0, 0,    0, 1, 0};

    using HudElement::HudElement;

    // The talisman of a talisman "reward" in the element's scope (null when
    // that reward carries none), else its "centerSelectItem"; null when
    // neither is a talisman.
    static TalismanPtr rewardOrSelectedTalisman(const HudElement& element);
    // The talisman's recipe; null when the catalogues lack the recipe or its
    // rarity (saved talismans may name what the data no longer has).
    static std::shared_ptr<engine::TalismanRecipeTag> knownRecipe(const tracked::TalismanDataVO& talisman);
    // The place of the recipe's rarity in the rarity order (0 to 5); -1 without a known recipe.
    static int32_t recipeRarityOrder(const tracked::TalismanDataVO& talisman);

protected:
    void updateDisplayInternal() override;
};

} // namespace game::hud
