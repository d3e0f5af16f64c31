#include "game/hud/dialog/pending/PendingBuildingDialogs.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(TalismanDialog, "TalismanCraftedDialogMC")
VEX_DEFINE_PENDING_DIALOG(TalismanInfoDialog, "TalismanInfoDialogMC")
VEX_DEFINE_PENDING_DIALOG(TalismanRecipeDialog, "NewTalismanDesignDialogMC")

} // namespace game::hud::dialog
