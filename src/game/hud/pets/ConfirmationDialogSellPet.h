#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>

namespace engine {
class Pet;
}
namespace managers {
class EconomyDialog;
}
namespace rt {
class MouseEvent;
}

namespace game::hud::dialog {

// Whether to sell a pet, with what the sale yields: the pet's sell value on
// the sell button ("pet$calcSellValue") and the rune of its element and
// rarity ("loot"). Options: "pet" (the pet's MonsterBinding value), "info"
// (the text under the title), "fromDialog" (the dialog that asked),
// "sound". The callback gets (answer, pet, fromDialog) once, whichever way
// the dialog closes; the callback sells.
class ConfirmationDialogSellPet : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogSellPet)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;
    using EconomyDialogPtr = std::shared_ptr<managers::EconomyDialog>;
    // The economy's sale answers (BuildingManager::sellPetConfirmation, sellCryoPetConfirmation).
    using SaleAnswer = void (*)(int32_t answer, const PetPtr& pet, const EconomyDialogPtr& dialog);

    ConfirmationDialogSellPet(Callback callback, const rt::Value& options);

    // A callback of this dialog that hands its answer to the economy, the
    // asking dialog as the economy's view of it (null when it has none).
    static Callback toEconomy(SaleAnswer answer);
    // The asking dialog as the economy sees it; null for anything else.
    static EconomyDialogPtr economyDialog(const rt::Value& dialog);

    PetPtr pet() const;

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagOnlyShowThisOne; }
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void initButtons() override;
    void initClose() override;
    void sendCallBackInternal() override;
};

// The sale of a pet just obtained (the new-pet dialog's): the sell button
// calls back with no arguments first, then sells the pet and closes the
// asking dialog; keeping it calls nothing.
class ConfirmationDialogSellPetFromIncubation : public ConfirmationDialogSellPet {
    RT_DECLARE_CLASS(ConfirmationDialogSellPetFromIncubation)
public:
    ConfirmationDialogSellPetFromIncubation(Callback callback, const rt::Value& options);

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagOnlyShowThisOne;
    }
    void onAcceptClick(rt::MouseEvent& event) override;
    void sendCallBackInternal() override;
};

} // namespace game::hud::dialog
