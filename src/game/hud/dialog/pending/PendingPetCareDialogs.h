#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>

namespace game::hud::dialog {

// Stand-ins for the pet care dialogs: skills, runes, training, naming and selling.
VEX_PENDING_CONFIRMATION(ConfirmationDialogSellPet)
VEX_PENDING_DIALOG(NewPetDialog)
VEX_PENDING_DIALOG(PrepurchaseTrainToMaxDialog)
VEX_PENDING_DIALOG(PurchaseRemainingRunesDialog)
VEX_PENDING_CONFIRMATION(PurchaseTrainToMaxDialog)
VEX_PENDING_DIALOG(RunesInventoryDialog)
VEX_PENDING_CONFIRMATION(SetPetNameDialog)

class ConfirmationDialogSellPetFromIncubation : public ConfirmationDialogSellPet {
    RT_DECLARE_CLASS(ConfirmationDialogSellPetFromIncubation)
public:
    ConfirmationDialogSellPetFromIncubation(Arguments arguments, Callback callback, const rt::Value& data);
};

} // namespace game::hud::dialog
