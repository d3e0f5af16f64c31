#pragma once

#include "game/hud/dialog/Dialog.h"

#include <memory>

namespace engine {
class Pet;
}
namespace game::tracked {
class CrystalDataVO;
}

namespace game::hud::dialog {

// The result of a crystal enhancement: the pet with its stats ("pet"), the
// gains the crystal brings ("previousStats": its attack, defence and the
// power it adds, each as "(+n)", worked out when the dialog opens, before
// the crystal applies) and how full the pet's enhancement is
// ("crystalizationLevel", a whole percent; the art's text while none is
// taken). The done button closes it.
class NewPetStatsDialog : public Dialog {
    RT_DECLARE_CLASS(NewPetStatsDialog)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;
    using CrystalPtr = std::shared_ptr<tracked::CrystalDataVO>;

    NewPetStatsDialog(PetPtr pet, CrystalPtr crystal);

    const PetPtr& pet() const { return m_TargetPet; }
    const CrystalPtr& crystal() const { return m_TargetCrystal; }
    // The power the crystal adds, as shown.
    double powerGain() const { return m_PowerGain; }

protected:
    void initClose() override;
    void updateDisplayInternal() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }

private:
    CrystalPtr m_TargetCrystal;
    PetPtr m_TargetPet;
    double m_PowerGain = 0;
};

} // namespace game::hud::dialog
