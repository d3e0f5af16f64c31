#include "game/hud/dialog/pending/PendingStoreDialogs.h"

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(AchievementsDialog, "AchievementsDialogMC")
VEX_DEFINE_PENDING_DIALOG(CompleteMissionDialog, "MissionCompleteDialogMC")
VEX_DEFINE_PENDING_DIALOG(PromotionDialog, "PromotionDialogMC")
VEX_DEFINE_PENDING_DIALOG(PromotionVIPDialog, "PromotionVIPDialogMC")
VEX_DEFINE_PENDING_DIALOG(PurchaseFuelDialog, "BuyMoreFuelDialogMC")
VEX_DEFINE_PENDING_DIALOG(PurchaseFuelFromBattleDialog, "BuyMoreFuelDialogMC")

} // namespace game::hud::dialog
