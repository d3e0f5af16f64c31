#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

#include <memory>

namespace game::tracked {
class CrystalDataVO;
}

namespace game::hud::dialog {

// The crystal question of a talisman socket (set a stored crystal, or take
// one out): options "title", "info" and "crystal" (a CrystalDataVO) with the
// base's "callbackParams" and "sound". The crystal's attack and defense show
// as plain digits in "newCrystalStatAttack"/"newCrystalStatDefense" and its
// loot picture in "newCrystal" (bound as "filename"). The callback gets 1 on
// accept, 0 on decline.
class ConfirmationDialogSetTalismanCrystal : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogSetTalismanCrystal)
public:
    ConfirmationDialogSetTalismanCrystal(Callback callback, const rt::Value& options);

    const std::shared_ptr<tracked::CrystalDataVO>& targetCrystal() const { return m_TargetCrystal; }

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;
    }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    std::shared_ptr<tracked::CrystalDataVO> m_TargetCrystal;
};

} // namespace game::hud::dialog
