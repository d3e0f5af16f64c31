#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"

#include <memory>
#include <string>

namespace engine {
class Pet;
}

namespace game::hud::dialog {

// Announces a pet just obtained and asks what to do with it: place it on the
// home world, sell it at once (when the player keeps more than three pets)
// or look up its species first. "newText" marks a species never owned
// before. The source names where the pet came from, for the placement and
// the statistics; the callback is the opener's continuation, handed to the
// placement or called once a sale was confirmed (with no arguments).
class NewPetDialog : public Dialog {
    RT_DECLARE_CLASS(NewPetDialog)
public:
    using Callback = ConfirmationDialog::Callback;
    using PetPtr = std::shared_ptr<engine::Pet>;

    static constexpr std::string_view kPlaceTarget = "place beast button";

    NewPetDialog(PetPtr pet, std::string source, Callback callback);

    // The pet shown (the "pet" binding); null once cleaned up.
    PetPtr pet() const;
    const std::string& source() const { return m_Source; }
    const std::shared_ptr<ButtonElement>& sellButton() const { return m_SellButton; }
    const std::shared_ptr<ButtonElement>& placeButton() const { return m_PlaceButton; }
    const std::shared_ptr<ButtonElement>& moreInfoButton() const { return m_MoreInfoButton; }

    // ---- what the buttons call (public for tests and tools) ----
    void showMoreInfo();
    void onPlaceClick();
    void onSellClick();
    // The sale was confirmed; the pet is sold after this.
    void onSellComplete();

protected:
    void constructed() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagOnlyShowThisOne; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void initButtons();

    Callback m_Callback;
    PetPtr m_PetHold;
    std::string m_Source;
    std::shared_ptr<ButtonElement> m_SellButton;
    std::shared_ptr<ButtonElement> m_PlaceButton;
    std::shared_ptr<ButtonElement> m_MoreInfoButton;
};

} // namespace game::hud::dialog
