#include "game/hud/dialog/pending/PendingPetCareDialogs.h"

#include "engine/app/Globals.h"
#include "rt/events/Event.h"
#include "rt/platform/NativeStage.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_CONFIRMATION(ConfirmationDialogSellPet, "ConfirmSellPetDialogMC")
VEX_DEFINE_PENDING_DIALOG(NewPetDialog, "NewPetDialogMC")
VEX_DEFINE_PENDING_DIALOG(PrepurchaseTrainToMaxDialog, "ConfirmationDialogPreTrainToMaxMC")
VEX_DEFINE_PENDING_DIALOG(PurchaseRemainingRunesDialog, "PurchaseMissingRunesDialogMC")
VEX_DEFINE_PENDING_CONFIRMATION(PurchaseTrainToMaxDialog, "ConfirmationDialogTrainToMaxMC")
VEX_DEFINE_PENDING_DIALOG(RunesInventoryDialog, "EvolveInventoryMC")
VEX_DEFINE_PENDING_CONFIRMATION(SetPetNameDialog, "SetPetNameDialogMC")

RT_DEFINE_CLASS(ConfirmationDialogSellPetFromIncubation, "com.vexmoor.game.hud.dialog",
                ConfirmationDialogSellPet, [](rt::ClassBuilder<ConfirmationDialogSellPetFromIncubation>&) {})

ConfirmationDialogSellPetFromIncubation::ConfirmationDialogSellPetFromIncubation(Arguments arguments,
                                                                                 Callback callback,
                                                                                 const rt::Value& data)
    : ConfirmationDialogSellPet(std::move(arguments), std::move(callback), data) {}

} // namespace game::hud::dialog
