#include "game/hud/dialog/pending/PendingPetCareDialogs.h"

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(PrepurchaseTrainToMaxDialog, "ConfirmationDialogPreTrainToMaxMC")
VEX_DEFINE_PENDING_DIALOG(PurchaseRemainingRunesDialog, "PurchaseMissingRunesDialogMC")
VEX_DEFINE_PENDING_CONFIRMATION(PurchaseTrainToMaxDialog, "ConfirmationDialogTrainToMaxMC")
VEX_DEFINE_PENDING_DIALOG(RunesInventoryDialog, "EvolveInventoryMC")
VEX_DEFINE_PENDING_DIALOG(SelectFirstPetDialog, "SelectFirstPetDialogMC")

} // namespace game::hud::dialog
