#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"

#include <memory>
#include <string>

namespace engine {
class TalismanRecipeTag;
}

namespace game::hud {

// One entry of the talisman recipe list: the recipe ("centerSelectItem")
// with its name, rarity and skill ("info$getTalismanName", ...), a "newObject"
// marker shown once for a recipe owned but not yet seen (which this entry
// then marks seen), and a "selectionBackground" on "selected"/"deselected".
class RecipeScrollCollectionObject : public HudElement, public CenterSelectItem {
    RT_DECLARE_CLASS(RecipeScrollCollectionObject)
public:
    using RecipePtr = std::shared_ptr<engine::TalismanRecipeTag>;

    RecipeScrollCollectionObject(DisplayPtr display, HudElement* parent);
    ~RecipeScrollCollectionObject() override;

    virtual void disable();
    virtual void enable();
    void selected() override;
    void deselected() override;
    // "" without a recipe (or without its skill or rarity).
    std::string getTalismanSkill() const;
    std::string getTalismanRarity() const;
    std::string getTalismanName() const;

    bool isDisabled() const { return m_Disabled; }
    const RecipePtr& targetRecipe() const { return m_TargetRecipe; }

protected:
    void cleanupInternal() override;
    void initVariablesInternal() override;

private:
    void showSelectionBackground(const char* label);

    bool m_Disabled = false;
    RecipePtr m_TargetRecipe;
};

} // namespace game::hud
