#pragma once

#include "game/hud/dialog/Dialog.h"

#include <memory>

namespace engine {
class TalismanRecipeTag;
}
namespace game::tracked {
class TalismanDataVO;
}
namespace rt {
class MouseEvent;
}

namespace game::hud::dialog {

// A talisman just gained (a finished craft or a reward): its name, skill and
// sockets ("talisman", "centerSelectItem", each socket's crystal as "loot" of
// "crystal<i>"), with done as the close button, modify (greyed out without a
// socket) and equip. Equip and modify go on to their dialog and close this one;
// its close event then says {"exit": true}, any other close {"exit": false}, so
// the end of a battle knows the player moved on.
class TalismanDialog : public Dialog {
    RT_DECLARE_CLASS(TalismanDialog)
public:
    using TalismanPtr = std::shared_ptr<tracked::TalismanDataVO>;

    explicit TalismanDialog(TalismanPtr talisman);
    ~TalismanDialog() override;

    const TalismanPtr& targetTalisman() const { return m_TargetTalisman; }
    bool exitOnClose() const { return m_ExitOnClose; }
    const std::shared_ptr<ButtonElement>& equipButton() const { return m_EquipButton; }
    const std::shared_ptr<ButtonElement>& modifyButton() const { return m_ModifyButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagEndBattleItem | kDialogFlagHaveBlackBackground; }
    void initClose() override { initCloseWith("DoneButtonMC"); }
    void initVariablesInternal() override;
    void cleanupInternal() override;
    rt::Value closeEventData() const override;

private:
    void onEquipClick(rt::MouseEvent& event);
    void onModifyClick(rt::MouseEvent& event);

    bool m_ExitOnClose = false;
    TalismanPtr m_TargetTalisman;
    std::shared_ptr<ButtonElement> m_ModifyButton;
    std::shared_ptr<ButtonElement> m_EquipButton;
};

// A talisman recipe just learned: its picture and name ("recipe") under the
// title "talisman_new_recipe" with the recipe's rarity name, and the rays at
// their second frame. OK closes it; its close event says {"exit": false}.
class TalismanRecipeDialog : public Dialog {
    RT_DECLARE_CLASS(TalismanRecipeDialog)
public:
    using RecipePtr = std::shared_ptr<engine::TalismanRecipeTag>;

    explicit TalismanRecipeDialog(RecipePtr recipe);
    ~TalismanRecipeDialog() override;

    const RecipePtr& targetRecipe() const { return m_TargetRecipe; }

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagEndBattleItem | kDialogFlagAlwaysInFront | kDialogFlagHaveBlackBackground;
    }
    void initClose() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    rt::Value closeEventData() const override;

private:
    bool m_ExitOnClose = false;
    RecipePtr m_TargetRecipe;
};

} // namespace game::hud::dialog
