#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>

namespace game::tracked {
class CrystalDataVO;
}

namespace game::hud {

class ButtonElement;

namespace dialog {

// Whether to turn a pet into a crystal, with the crystal it would give (its
// picture, attack and defence). Options: "title", "info", "pet" (the pet's
// MonsterBinding value; the preview needs it), "fromDialog" (the asking
// dialog), "tile" (the crystallizer), "sound". The callback gets (answer,
// pet, fromDialog, tile) once, whichever way the dialog closes, and never
// the "callbackParams".
class ConfirmationDialogCrystalPet : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogCrystalPet)
public:
    using CrystalPtr = std::shared_ptr<tracked::CrystalDataVO>;

    ConfirmationDialogCrystalPet(Callback callback, const rt::Value& options);

    // The previewed crystal; empty (element -1) without a pet.
    const CrystalPtr& previewCrystal() const { return m_TempCrystal; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void sendCallBackInternal() override;

private:
    CrystalPtr m_TempCrystal;
};

// The warning asked first when the pet is one of the player's ten best:
// options and callback as ConfirmationDialogCrystalPet's, on the plain
// question's art; a missing "pet", "fromDialog" or "tile" is null in its place.
class ConfirmationDialogCrystalPetTheBest : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogCrystalPetTheBest)
public:
    ConfirmationDialogCrystalPetTheBest(Callback callback, const rt::Value& options);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void sendCallBackInternal() override;
};

// Whether to sell a stored crystal: its attack, defence and price
// ("crystal$getSellValue" on the sell button, which accepts and is the
// dialog's accept button). The callback gets the answer; the caller sells.
class SellCrystalDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(SellCrystalDialog)
public:
    using CrystalPtr = std::shared_ptr<tracked::CrystalDataVO>;

    SellCrystalDialog(CrystalPtr crystal, Callback callback);

    const CrystalPtr& crystal() const { return m_SelectedCrystal; }
    const std::shared_ptr<ButtonElement>& sellButton() const { return m_SellButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront; }
    void initVariablesInternal() override;
    void initButtons() override;
    void cleanupInternal() override;

private:
    CrystalPtr m_SelectedCrystal;
    std::shared_ptr<ButtonElement> m_SellButton;
};

} // namespace dialog
} // namespace game::hud
