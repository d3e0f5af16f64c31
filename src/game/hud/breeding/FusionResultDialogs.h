#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/dialog/Dialog.h"
#include "rt/lang/Value.h"

#include <memory>

namespace engine {
class Pet;
}

namespace game::hud::dialog {

// The question before a fusion starts (and the warning before it). Options
// "title", "info", "base", "feeder", "fromDialog", "tile" and the base's
// "sound"; the callback gets the answer alone (1 accept, 0 decline), never
// the "callbackParams".
class ConfirmationDialogFusePets : public ConfirmationDialog {
    RT_DECLARE_CLASS(ConfirmationDialogFusePets)
public:
    ConfirmationDialogFusePets(Callback callback, const rt::Value& options);

    // The feeder pet as the options gave it.
    rt::Value m_SecondCallBackPet;

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void sendCallBackInternal() override;
};

// A completed fusion: the base pet's stats now ("pet"), what each gained
// ("previousStats", each "(+n)"; zeros without a record) and its echelon's
// badge ("echelonLevel": the frame "level<e>", hidden at echelon 0).
class ResultsDialogFusePets : public Dialog {
    RT_DECLARE_CLASS(ResultsDialogFusePets)
public:
    using PetPtr = std::shared_ptr<engine::Pet>;

    // `gains`: an object with "attack", "defense", "maxHealth", "speed" and "power"; null for none.
    ResultsDialogFusePets(PetPtr pet, const rt::Value& gains);

    const PetPtr& pet() const { return m_NewestPet; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagOnlyShowThisOne | kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    PetPtr m_NewestPet;
    rt::Value m_StatDifference;
};

} // namespace game::hud::dialog
