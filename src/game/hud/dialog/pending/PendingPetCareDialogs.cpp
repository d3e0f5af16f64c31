#include "game/hud/dialog/pending/PendingPetCareDialogs.h"

#include "engine/app/Globals.h"
#include "rt/events/Event.h"
#include "rt/platform/NativeStage.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(BestiaryDialog, "PetJournalMC")
VEX_DEFINE_PENDING_DIALOG(PetInfoLightDialog, "PetInfoDialogLightMC")
VEX_DEFINE_PENDING_DIALOG(PetSkillsDialog, "PetSkillsDialogMC")
VEX_DEFINE_PENDING_DIALOG(PrepurchaseTrainToMaxDialog, "ConfirmationDialogPreTrainToMaxMC")
VEX_DEFINE_PENDING_DIALOG(PurchaseRemainingRunesDialog, "PurchaseMissingRunesDialogMC")
VEX_DEFINE_PENDING_CONFIRMATION(PurchaseTrainToMaxDialog, "ConfirmationDialogTrainToMaxMC")
VEX_DEFINE_PENDING_DIALOG(RunesInventoryDialog, "EvolveInventoryMC")
VEX_DEFINE_PENDING_DIALOG(SelectFirstPetDialog, "SelectFirstPetDialogMC")

RT_DEFINE_CLASS(BeastInfoDialog, "com.vexmoor.game.hud.dialog", PendingDialog,
                [](rt::ClassBuilder<BeastInfoDialog>&) {})

BeastInfoDialog::BeastInfoDialog(Arguments arguments, Completion completion)
    : PendingDialog("BeastInfoDialogMC", std::move(arguments), std::move(completion)) {}

void BeastInfoDialog::close() {
    if (isClosed())
        return;
    PendingDialog::close();
    if (Globals::nativeStage) {
        rt::Event finished(kFinishedViewingEvent, false, false);
        Globals::nativeStage->dispatchEvent(finished);
    }
}

} // namespace game::hud::dialog
