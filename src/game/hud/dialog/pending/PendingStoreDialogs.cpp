/*
 * Defines the pending VIP promotion by pairing its class with its art symbol.
 */
#include "game/hud/dialog/pending/PendingStoreDialogs.h"

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(PromotionVIPDialog, "PromotionVIPDialogMC")

} // namespace game::hud::dialog
