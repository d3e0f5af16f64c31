#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

namespace game::hud::dialog {

// Stand-ins for the dialogs of the pet buildings: breeding, eggs, incubation, crystallizing, cryo storage and
// fusion.
VEX_PENDING_DIALOG(FusePetsTogetherDialog)
VEX_PENDING_DIALOG(ResultsDialogFusePets)
VEX_PENDING_CONFIRMATION(ConfirmationDialogFusePets)

} // namespace game::hud::dialog
