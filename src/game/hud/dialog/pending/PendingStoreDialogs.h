#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

namespace game::hud::dialog {

// Stand-ins for the promotion, currency, fuel and mission dialogs.
VEX_PENDING_DIALOG(AchievementsDialog)
VEX_PENDING_DIALOG(CompleteMissionDialog)
VEX_PENDING_CONFIRMATION(ConfirmationDialogUseLunar)
VEX_PENDING_CONFIRMATION(ConfirmationDialogUseStarGems)
VEX_PENDING_CONFIRMATION(InsufficientFundsDustDialog)
VEX_PENDING_CONFIRMATION(InsufficientFundsLunarDialog)
VEX_PENDING_DIALOG(InsufficientFundsStargemsDialog)
VEX_PENDING_DIALOG(PromotionDialog)
VEX_PENDING_DIALOG(PromotionVIPDialog)
VEX_PENDING_DIALOG(PurchaseFuelDialog)
VEX_PENDING_DIALOG(PurchaseFuelFromBattleDialog)

} // namespace game::hud::dialog
