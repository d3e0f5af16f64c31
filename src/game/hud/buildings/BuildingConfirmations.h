#pragma once

#include "game/hud/dialog/ConfirmationDialog.h"

#include <cstdint>
#include <string>

namespace rt {
class MouseEvent;
}

namespace game::hud::dialog {

// A question about one building (options "title", "info", "tile") that calls
// back (answer, tile) instead of the base's parameters.
class BuildingTileConfirmation : public ConfirmationDialog {
    RT_DECLARE_CLASS(BuildingTileConfirmation)
public:
    BuildingTileConfirmation(std::string_view symbol, Callback callback, const rt::Value& options);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void sendCallBackInternal() override;
};

// Stop a building's upgrade (the callback refunds it): accept and decline both call back.
class ConfirmationDialogCancelUpgrade : public BuildingTileConfirmation {
    RT_DECLARE_CLASS(ConfirmationDialogCancelUpgrade)
public:
    ConfirmationDialogCancelUpgrade(Callback callback, const rt::Value& options);
};

// Sell a decoration (the callback credits it): accept and decline both call back.
class ConfirmationDialogSellTile : public BuildingTileConfirmation {
    RT_DECLARE_CLASS(ConfirmationDialogSellTile)
public:
    ConfirmationDialogSellTile(Callback callback, const rt::Value& options);
};

// Boost a building's lunar for star gems. Accept ("PurchaseRemainingLunarButtonMC",
// no sound, no tutorial target) calls back (1, tile); a decline calls nothing. The
// price shown is the boost's (`remainingLunarToStargems`); funds are tested by the callback.
class ConfirmationDialogQuantumLunarBoost : public BuildingTileConfirmation {
    RT_DECLARE_CLASS(ConfirmationDialogQuantumLunarBoost)
public:
    ConfirmationDialogQuantumLunarBoost(Callback callback, const rt::Value& options);

    int32_t remainingLunarToStargems() const;

protected:
    void initButtons() override;
    void sendCallBackInternal() override;

private:
    void onConfirmClick(rt::MouseEvent& event);
};

} // namespace game::hud::dialog
