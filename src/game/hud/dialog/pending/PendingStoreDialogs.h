#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"
// The shortage and consent dialogs are built; their old includers find them here.
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/hud/store/InsufficientFundsDialogs.h"

namespace game::hud::dialog {

// Stand-ins for the store, promotion, currency, fuel, mission and reward dialogs.
VEX_PENDING_DIALOG(AchievementsDialog)
VEX_PENDING_DIALOG(CompleteMissionDialog)
VEX_PENDING_DIALOG(DailyBonusDialog)
VEX_PENDING_DIALOG(LevelUpDialog)
VEX_PENDING_DIALOG(PromotionDialog)
VEX_PENDING_DIALOG(PromotionVIPDialog)
VEX_PENDING_DIALOG(PurchaseFuelDialog)
VEX_PENDING_DIALOG(PurchaseFuelFromBattleDialog)

class StoreDialog : public PendingDialog {
    RT_DECLARE_CLASS(StoreDialog)
public:
    explicit StoreDialog(Arguments arguments);
    // The open store shows `item` and redraws.
    void updateWindowWithItem(const rt::Value& item);
    const rt::Value& shownItem() const { return m_ShownItem; }

private:
    rt::Value m_ShownItem;
};

} // namespace game::hud::dialog
