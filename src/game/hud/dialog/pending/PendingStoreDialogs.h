#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"
// The shortage and consent dialogs are built; their old includers find them here.
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/store/InsufficientFundsDialogs.h"
#include "game/hud/store/PromotionDialog.h"
#include "game/hud/store/PurchaseFuelDialog.h"
#include "game/hud/missions/AchievementsDialog.h"
#include "game/hud/missions/CompleteMissionDialog.h"

namespace game::hud::dialog {

// Stand-in for the VIP promotion.
VEX_PENDING_DIALOG(PromotionVIPDialog)

} // namespace game::hud::dialog
