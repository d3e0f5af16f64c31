#include "game/hud/dialog/pending/PendingStoreDialogs.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(AchievementsDialog, "AchievementsDialogMC")
VEX_DEFINE_PENDING_DIALOG(CompleteMissionDialog, "MissionCompleteDialogMC")
VEX_DEFINE_PENDING_DIALOG(DailyBonusDialog, "LoginBonusMC")
VEX_DEFINE_PENDING_DIALOG(LevelUpDialog, "LevelUpDialogMC")
VEX_DEFINE_PENDING_DIALOG(PromotionDialog, "PromotionDialogMC")
VEX_DEFINE_PENDING_DIALOG(PromotionVIPDialog, "PromotionVIPDialogMC")
VEX_DEFINE_PENDING_DIALOG(PurchaseFuelDialog, "BuyMoreFuelDialogMC")
VEX_DEFINE_PENDING_DIALOG(PurchaseFuelFromBattleDialog, "BuyMoreFuelDialogMC")

RT_DEFINE_CLASS(StoreDialog, "com.vexmoor.game.hud.dialog", PendingDialog,
                [](rt::ClassBuilder<StoreDialog>&) {})

StoreDialog::StoreDialog(Arguments arguments) : PendingDialog("StoreDialogMC", std::move(arguments)) {
    m_ShownItem = this->arguments().empty() ? rt::Value::null() : this->arguments()[0];
}

void StoreDialog::updateWindowWithItem(const rt::Value& item) {
    m_ShownItem = item;
    updateDisplay();
}

} // namespace game::hud::dialog
