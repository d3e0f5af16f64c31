#include "game/hud/dialog/pending/PendingSocialDialogs.h"

#include "engine/creatures/Pet.h"

#include <utility>

namespace game::hud::dialog {

VEX_DEFINE_PENDING_DIALOG(AdminPlayerTitleDialog, "AdminPlayerTitleDialogMC")

RT_DEFINE_CLASS(AllianceDialog, "com.vexmoor.game.hud.dialog", PendingDialog,
                [](rt::ClassBuilder<AllianceDialog>&) {})

AllianceDialog::AllianceDialog(Arguments arguments) : PendingDialog("LeaderboardMC", std::move(arguments)) {
    if (!this->arguments().empty() && this->arguments()[0].isNumber())
        m_AllianceId = this->arguments()[0].toInt32();
}

void AllianceDialog::viewAllianceById(int32_t allianceId) {
    if (allianceId == m_AllianceId || allianceId == -1)
        return;
    m_AllianceId = allianceId;
}

} // namespace game::hud::dialog
