#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>

namespace game::hud::dialog {

// Stand-ins for the pet care dialogs still to come: runes and training to the maximum.
VEX_PENDING_DIALOG(PrepurchaseTrainToMaxDialog)
VEX_PENDING_DIALOG(PurchaseRemainingRunesDialog)
VEX_PENDING_CONFIRMATION(PurchaseTrainToMaxDialog)
VEX_PENDING_DIALOG(RunesInventoryDialog)

} // namespace game::hud::dialog
