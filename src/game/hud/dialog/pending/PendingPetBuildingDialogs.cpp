#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(FusePetsTogetherDialog, "FusePetsTogetherDialogMC")
VEX_DEFINE_PENDING_DIALOG(ResultsDialogFusePets, "FusePetsTogetherResultsDialogMC")
VEX_DEFINE_PENDING_CONFIRMATION(ConfirmationDialogFusePets, "ConfirmationDialogMC")

} // namespace game::hud::dialog
