#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace game::tracked {
class TalismanDataVO;
}

namespace game::hud::dialog {

// The cosmic forge's craft question: the material talismans shown as
// "talisman0", "talisman1", ... (bound as "talisman") and the recipe's dust
// cost as "info$talismanDustCost". Options "title", "info", "talismans" (a
// vector of TalismanDataVO), "fromDialog", "recipe", with the base's
// "sound"; "callbackParams" is ignored: the callback always gets (talismans,
// recipe, dialog, answer), answer 1 accept or 0 decline.
class ConfirmationDialogSetTalisman : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogSetTalisman)
public:
    using TalismanPtr = std::shared_ptr<tracked::TalismanDataVO>;

    ConfirmationDialogSetTalisman(Callback callback, const rt::Value& options);

    // The first cost entry's value as plain digits; "" without a recipe or costs.
    std::string talismanDustCost() const;
    const std::vector<TalismanPtr>& targetTalismans() const { return m_TargetTalismans; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void sendCallBackInternal() override;
    void cleanupInternal() override;

private:
    static std::string talismanChild(size_t index);

    // The list as given, handed back unchanged to the callback.
    rt::Value m_TalismansValue;
    std::vector<TalismanPtr> m_TargetTalismans;
};

} // namespace game::hud::dialog
