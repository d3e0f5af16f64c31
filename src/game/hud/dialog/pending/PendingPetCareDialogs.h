#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>

namespace game::hud::dialog {

// Stand-ins for the pet care dialogs: skills, runes, training, naming and selling.
VEX_PENDING_DIALOG(BestiaryDialog)
VEX_PENDING_DIALOG(PetInfoLightDialog)
VEX_PENDING_DIALOG(PetSkillsDialog)
VEX_PENDING_DIALOG(PrepurchaseTrainToMaxDialog)
VEX_PENDING_DIALOG(PurchaseRemainingRunesDialog)
VEX_PENDING_CONFIRMATION(PurchaseTrainToMaxDialog)
VEX_PENDING_DIALOG(RunesInventoryDialog)
VEX_PENDING_DIALOG(SelectFirstPetDialog)

// A species' card from the bestiary: (species, evolution stage). Its close
// tells the bestiary's list, on the native stage, that viewing is over.
class BeastInfoDialog : public PendingDialog {
    RT_DECLARE_CLASS(BeastInfoDialog)
public:
    static constexpr const char* kFinishedViewingEvent = "finished_veiwing_beast";

    explicit BeastInfoDialog(Arguments arguments, Completion completion = nullptr);
    void close() override;
};

} // namespace game::hud::dialog
