#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>

namespace game::hud::dialog {

// Stand-ins for the pet care dialogs: the pet card, skills, runes, training, naming and selling.
VEX_PENDING_DIALOG(BestiaryDialog)
VEX_PENDING_CONFIRMATION(ConfirmationDialogSellPet)
VEX_PENDING_DIALOG(NewPetDialog)
VEX_PENDING_DIALOG(PetInfoLightDialog)
VEX_PENDING_DIALOG(PetSkillsDialog)
VEX_PENDING_DIALOG(PrepurchaseTrainToMaxDialog)
VEX_PENDING_DIALOG(PurchaseRemainingRunesDialog)
VEX_PENDING_CONFIRMATION(PurchaseTrainToMaxDialog)
VEX_PENDING_DIALOG(RunesInventoryDialog)
VEX_PENDING_DIALOG(SelectFirstPetDialog)
VEX_PENDING_CONFIRMATION(SetPetNameDialog)

// A species' card from the bestiary: (species, evolution stage). Its close
// tells the bestiary's list, on the native stage, that viewing is over.
class BeastInfoDialog : public PendingDialog {
    RT_DECLARE_CLASS(BeastInfoDialog)
public:
    static constexpr const char* kFinishedViewingEvent = "finished_veiwing_beast";

    explicit BeastInfoDialog(Arguments arguments, Completion completion = nullptr);
    void close() override;
};

// The pet card: (dialogType, pet); type 2 shows the card with training.
class PetInfoDialog : public PendingDialog {
    RT_DECLARE_CLASS(PetInfoDialog)
public:
    static constexpr int32_t kPetInfoTypeNormal = 1;
    static constexpr int32_t kPetInfoTypeWithTraining = 2;

    explicit PetInfoDialog(Arguments arguments);
    // The card opens in evolution mode while the pet must evolve.
    bool getEvolveMode() const { return m_EvolveMode; }

private:
    bool m_EvolveMode = false;
};

class ConfirmationDialogSellPetFromIncubation : public ConfirmationDialogSellPet {
    RT_DECLARE_CLASS(ConfirmationDialogSellPetFromIncubation)
public:
    ConfirmationDialogSellPetFromIncubation(Arguments arguments, Callback callback, const rt::Value& data);
};

} // namespace game::hud::dialog
