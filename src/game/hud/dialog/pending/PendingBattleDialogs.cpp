#include "game/hud/dialog/pending/PendingBattleDialogs.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(PvpPreBattleDialog, "PvpPreBattleDialogMC")
VEX_DEFINE_PENDING_DIALOG(LoginBattleReportDialog, "LoginBattleReportDialogMC")

RT_DEFINE_CLASS(InboxDialog, "com.vexmoor.game.hud.dialog", PendingDialog, [](rt::ClassBuilder<InboxDialog>&) {})

InboxDialog::InboxDialog(Arguments arguments, Completion completion)
    : PendingDialog("InboxDialogMC", std::move(arguments), std::move(completion)) {}

RT_DEFINE_CLASS(PvpPreRevengeDialog, "com.vexmoor.game.hud.dialog", PvpPreBattleDialog,
                [](rt::ClassBuilder<PvpPreRevengeDialog>&) {})

PvpPreRevengeDialog::PvpPreRevengeDialog(Arguments arguments) : PvpPreBattleDialog(std::move(arguments)) {}

} // namespace game::hud::dialog
