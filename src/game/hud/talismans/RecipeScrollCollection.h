#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::hud {

// The talisman crafting dialog's recipe list: vertical, centre-selecting,
// one "TalismanRecipeScollCollectionObjectMC" entry per TalismanRecipeTag of
// the owner's "centerSelectList", filtered by rarity. The owner calls
// resetList after setFilters.
class RecipeScrollCollection : public ScrollCollectionCenterSelect {
    RT_DECLARE_CLASS(RecipeScrollCollection)
public:
    RecipeScrollCollection(DisplayPtr display, HudElement* parent);
    ~RecipeScrollCollection() override;

    // Rarity flag bits as the pet lists' filter has them; 0 admits every named rarity.
    void setFilters(uint32_t rarityFlags);

    uint32_t rarityFilter() const { return m_RarityFilter; }
    const std::optional<std::vector<std::string>>& goodRarities() const { return m_GoodRarities; }

protected:
    bool canShowElement(const rt::Value& item) override;

private:
    uint32_t m_RarityFilter = 0;
    // Without a name list every recipe passes.
    std::optional<std::vector<std::string>> m_GoodRarities;
};

} // namespace game::hud
