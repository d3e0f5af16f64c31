#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"
// The shortage and consent dialogs are built; their old includers find them here.
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/hud/store/PromotionDialog.h"
#include "game/hud/store/PurchaseFuelDialog.h"

namespace game::hud::dialog {

// Stand-ins for the VIP promotion and the mission dialogs.
VEX_PENDING_DIALOG(AchievementsDialog)
VEX_PENDING_DIALOG(CompleteMissionDialog)
VEX_PENDING_DIALOG(PromotionVIPDialog)

} // namespace game::hud::dialog
