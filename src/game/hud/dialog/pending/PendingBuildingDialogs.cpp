#include "game/hud/dialog/pending/PendingBuildingDialogs.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(ExpansionPurchaseDialog, "ExpansionPurchaseDialogMC")
VEX_DEFINE_PENDING_DIALOG(TileInfoDialog, "TileInfoDialogMC")
VEX_DEFINE_PENDING_DIALOG(HabitatInfoDialog, "HabitatInfoDialogMC")
VEX_DEFINE_PENDING_DIALOG(ArenaInfoDialog, "ArenaInfoDialogMC")
VEX_DEFINE_PENDING_DIALOG(CDCInfoDialog, "CDCInfoDialogMC")

} // namespace game::hud::dialog
