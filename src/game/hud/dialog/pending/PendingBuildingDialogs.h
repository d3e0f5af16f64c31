#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"
// The buildings' cancel, sell and boost confirmations are built.
#include "game/hud/buildings/BuildingConfirmations.h"
// The building information dialogs and the land expansion dialog are built.
#include "game/hud/buildings/BuildingInfoDialogs.h"
#include "game/hud/buildings/ExpansionPurchaseDialog.h"
#include "game/hud/buildings/ConfirmationDialogUpgradeBuilding.h"
// The laboratory's dialog and its queue confirmations are built; their old includers find them here.
#include "game/hud/laboratory/CraftItemsDialog.h"
#include "game/hud/laboratory/LaboratoryConfirmations.h"
// The cosmic forge, its craft question, the equip and sockets dialogs and the crystal question are built.
#include "game/hud/talismans/ConfirmationDialogSetTalisman.h"
#include "game/hud/talismans/ConfirmationDialogSetTalismanCrystal.h"
#include "game/hud/talismans/CraftTalismansDialog.h"
#include "game/hud/talismans/TalismanEquipDialog.h"
#include "game/hud/talismans/TalismanModifyDialog.h"
// The talisman's information, the new talisman and the new recipe are built.
#include "game/hud/talismans/TalismanDialog.h"
#include "game/hud/talismans/TalismanInfoDialog.h"
