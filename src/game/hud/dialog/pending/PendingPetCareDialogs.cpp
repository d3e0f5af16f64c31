#include "game/hud/dialog/pending/PendingPetCareDialogs.h"

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(PrepurchaseTrainToMaxDialog, "ConfirmationDialogPreTrainToMaxMC")
VEX_DEFINE_PENDING_DIALOG(PurchaseRemainingRunesDialog, "PurchaseMissingRunesDialogMC")
VEX_DEFINE_PENDING_CONFIRMATION(PurchaseTrainToMaxDialog, "ConfirmationDialogTrainToMaxMC")
VEX_DEFINE_PENDING_DIALOG(RunesInventoryDialog, "EvolveInventoryMC")

} // namespace game::hud::dialog
