#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"
// The shortage and consent dialogs are built; their old includers find them here.
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/store/InsufficientFundsDialogs.h"

namespace game::hud::dialog {

// Stand-ins for the promotion, currency, fuel and mission dialogs.
VEX_PENDING_DIALOG(AchievementsDialog)
VEX_PENDING_DIALOG(CompleteMissionDialog)
VEX_PENDING_DIALOG(PromotionDialog)
VEX_PENDING_DIALOG(PromotionVIPDialog)
VEX_PENDING_DIALOG(PurchaseFuelDialog)
VEX_PENDING_DIALOG(PurchaseFuelFromBattleDialog)

} // namespace game::hud::dialog
