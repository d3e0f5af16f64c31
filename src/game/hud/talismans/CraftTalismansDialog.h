#pragma once

#include "game/hud/dialog/Dialog.h"
#include "managers/buildings/EconomyServices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class TalismanRecipeTag;
}
namespace game::tracked {
class TalismanDataVO;
}
namespace gpu2d::events {
class Event;
}
namespace rt {
class Event;
class MouseEvent;
class Sprite;
class VectorObject;
} // namespace rt

namespace game::hud {
class RecipeScrollCollection;
class TalismanSelectButton;
} // namespace game::hud

namespace game::hud::dialog {

// The cosmic forge: the owned recipes ("selectorLeft", bound as
// "centerSelectList"), the centred recipe's skill, dust cost and crafting time
// (the dialog bound as "info"), up to four material slots "requirement0" to
// "requirement3" (each bound to the rarity it wants as "talismanRarity"), the
// chosen talismans in slot order bound as "talismanList", and the craft button
// whose label shows whether the choice matches and the dust suffices. A craft
// of a matching choice asks ConfirmationDialogSetTalisman, whose acceptance
// books the job through BuildingManager::craftRecipeConfirmation; a slot's
// picker dims the rest of the dialog until a choice, a tap outside or the
// back key.
class CraftTalismansDialog : public Dialog, public managers::EconomyDialog {
    RT_DECLARE_CLASS(CraftTalismansDialog)
public:
    using RecipePtr = std::shared_ptr<engine::TalismanRecipeTag>;
    using TalismanPtr = std::shared_ptr<tracked::TalismanDataVO>;

    static constexpr int kSlots = 4;
    static constexpr double kMaterialsBgEmpty = 100;
    static constexpr double kMaterialsBgFull = 220;
    static constexpr int32_t kForgeTutorial = 367;

    CraftTalismansDialog();
    ~CraftTalismansDialog() override;

    // ---- the texts; "" without a centred recipe ----
    std::string getRecipeName() const;
    std::string getRecipeSkillName() const;
    std::string getRecipeSkillDescription() const;
    std::string recipeDustCost() const;
    std::string timeToCraft() const;

    // ---- managers::EconomyDialog ----
    void close() override;
    void updateDisplay() override { HudElement::updateDisplay(); }

    void onAndroidBackButton() override;

    // ---- what tests and tools read ----
    RecipePtr centredRecipe() const;
    // The talismans bound as "talismanList"; empty when none is bound.
    std::vector<TalismanPtr> chosenTalismans() const;
    const std::shared_ptr<RecipeScrollCollection>& recipeCollection() const { return m_RecipeCollection; }
    const std::shared_ptr<TalismanSelectButton>& slot(int index) const { return m_Requirements[index]; }
    const std::shared_ptr<TalismanSelectButton>& targetButton() const { return m_TargetButton; }
    const std::shared_ptr<rt::Sprite>& buttonBackdrop() const { return m_ButtonBackdrop; }
    const std::shared_ptr<ButtonElement>& craftButton() const { return m_CraftButton; }
    uint32_t rarityFilter() const { return m_RarityFilter; }
    // Whether the craft label shows the valid format.
    bool craftLabelValid() const { return m_CraftLabelValid; }

    void updateListFromFilter(uint32_t elements, uint32_t rarity);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagFullScreenDialog | kDialogFlagAlwaysInBack; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void updateRecipeInfo(rt::Event& event);
    void onSelectTalismanStart(rt::Event& event);
    void onSelectTalismanEnd(rt::Event& event);
    void updateDustValues(gpu2d::events::Event& event);
    void updateSelectedTalismanList();
    void checkMaterialsBg();
    void checkValidCraft();
    void onCraftClick(rt::MouseEvent& event);
    void filterTalismans(rt::MouseEvent& event);
    void onInfoClick(rt::MouseEvent& event);
    void refreshInfoTexts();
    // The talisman rarities the recipe's costs ask for, in order; none when no entry does.
    static std::optional<std::vector<int32_t>> requirementsOf(const RecipePtr& recipe);
    static bool choiceMatches(const std::optional<std::vector<int32_t>>& requirements,
                              const std::vector<TalismanPtr>& chosen);
    static std::string slotName(int index);

    std::optional<std::vector<RecipePtr>> m_AllRecipes;
    std::shared_ptr<RecipeScrollCollection> m_RecipeCollection;
    std::array<std::shared_ptr<TalismanSelectButton>, kSlots> m_Requirements;
    std::shared_ptr<rt::Sprite> m_ButtonBackdrop;
    std::shared_ptr<TalismanSelectButton> m_TargetButton;
    std::shared_ptr<ButtonElement> m_CraftButton;
    std::shared_ptr<rt::VectorObject> m_EmptyTalismans;
    uint32_t m_RarityFilter = 0;
    std::shared_ptr<ButtonElement> m_FilterTalismanButton;
    bool m_CraftLabelValid = false;
    bool m_Listening = false;
};

} // namespace game::hud::dialog
