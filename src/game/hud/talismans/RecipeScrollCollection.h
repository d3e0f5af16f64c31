#pragma once

#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::hud {

class HudText;

// The talisman crafting dialog's recipe list: vertical, centre-selecting,
// one "TalismanRecipeScollCollectionObjectMC" entry per TalismanRecipeTag of
// the owner's "centerSelectList", filtered by rarity. The owner calls
// resetList after setFilters. "noRecipesMessage" shows only while the list
// has no entry (no recipe owned, or none of the filtered rarities).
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
    void initVariablesInternal() override;
    void createList() override;
    bool canShowElement(const rt::Value& item) override;
    void cleanupInternal() override;

private:
    std::shared_ptr<HudText> m_NoRecipesMessage;
    uint32_t m_RarityFilter = 0;
    // Without a name list every recipe passes.
    std::optional<std::vector<std::string>> m_GoodRarities;
};

} // namespace game::hud
