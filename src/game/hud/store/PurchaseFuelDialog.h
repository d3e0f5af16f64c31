#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>

namespace engine {
class CampaignPlanetTag;
}

namespace game::hud::dialog {

// Star gems for fuel: "fillToBattle" buys what the battle still lacks,
// "fillerUp" what the tank lacks. Each button's amount is fixed when the
// dialog opens and priced on the button; a click buys that amount (less when
// fuel came back meanwhile), never more than shown. The callback hears only
// a purchase made (5 or 6) with the fuel still missing at close; a refused
// purchase or the decline answers nothing.
class PurchaseFuelDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(PurchaseFuelDialog)
public:
    PurchaseFuelDialog(int32_t neededFuel, Callback callback);

    // False: a click only checks that the player could pay; the caller buys.
    bool m_BuyFuel = true;

    int32_t neededFuel() const { return m_NeededFuel; }
    // The amounts the buttons offer, fixed at opening.
    int32_t battleAmount() const { return m_BattleAmount; }
    int32_t fillAmount() const { return m_FillAmount; }
    const std::shared_ptr<ButtonElement>& refillForBattleButton() const { return m_RefillForBattle; }
    const std::shared_ptr<ButtonElement>& refillAllButton() const { return m_RefillAll; }

protected:
    void setDialogFlags() override {
        m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront | kDialogFlagNeverHide;
    }
    void initButtons() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void sendCallBackInternal() override;

private:
    void onRefillForBattleClick();
    void onRefillAllClick();
    void buy(int32_t returnValue, int32_t shown, double target);

    int32_t m_NeededFuel = 0;
    int32_t m_BattleAmount = 0;
    int32_t m_FillAmount = 0;
    std::shared_ptr<ButtonElement> m_RefillForBattle;
    std::shared_ptr<ButtonElement> m_RefillAll;
};

// The same for a campaign planet's battle: the need is the planet's fuel cost
// (option "planet"; without one the need is 0 and the fault is logged).
class PurchaseFuelFromBattleDialog : public PurchaseFuelDialog {
    RT_DECLARE_CLASS(PurchaseFuelFromBattleDialog)
public:
    PurchaseFuelFromBattleDialog(Callback callback, const rt::Value& options);

    const std::shared_ptr<engine::CampaignPlanetTag>& planetTag() const { return m_PlanetTag; }

private:
    PurchaseFuelFromBattleDialog(std::shared_ptr<engine::CampaignPlanetTag> planet, Callback callback);

    std::shared_ptr<engine::CampaignPlanetTag> m_PlanetTag;
};

} // namespace game::hud::dialog
