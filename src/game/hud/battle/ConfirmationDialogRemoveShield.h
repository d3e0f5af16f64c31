#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

namespace game::hud::dialog {

// Whether to attack although the player's own shield is up (the attack ends
// it): the options' "title" and "info" over the shield's count-down; accept
// answers 1, decline 0, with the base's "callbackParams" and "sound".
class ConfirmationDialogRemoveShield : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogRemoveShield)
public:
    ConfirmationDialogRemoveShield(Callback callback, const rt::Value& options);
    ~ConfirmationDialogRemoveShield() override;

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;
    }
};

} // namespace game::hud::dialog
