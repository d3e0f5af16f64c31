#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"
// The laboratory's dialog and its queue confirmations are built; their old includers find them here.
#include "game/hud/laboratory/CraftItemsDialog.h"
#include "game/hud/laboratory/LaboratoryConfirmations.h"
#include "game/hud/buildings/BuildingConfirmations.h"

namespace game::hud::dialog {

// Stand-ins for the building information, crafting, expansion and talisman dialogs.
VEX_PENDING_DIALOG(CraftTalismansDialog)
VEX_PENDING_DIALOG(ExpansionPurchaseDialog)
VEX_PENDING_DIALOG(TalismanDialog)
VEX_PENDING_DIALOG(TalismanEquipDialog)
VEX_PENDING_DIALOG(TalismanInfoDialog)
VEX_PENDING_DIALOG(TalismanModifyDialog)
VEX_PENDING_DIALOG(TalismanRecipeDialog)
VEX_PENDING_DIALOG(TileInfoDialog)
VEX_PENDING_DIALOG(HabitatInfoDialog)
VEX_PENDING_DIALOG(ArenaInfoDialog)
VEX_PENDING_DIALOG(CDCInfoDialog)
VEX_PENDING_CONFIRMATION(ConfirmationDialogUpgradeBuilding)
VEX_PENDING_CONFIRMATION(ConfirmationDialogSetTalisman)
VEX_PENDING_CONFIRMATION(ConfirmationDialogSetTalismanCrystal)

} // namespace game::hud::dialog
