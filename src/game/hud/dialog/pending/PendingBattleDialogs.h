#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Monster;
class Pet;
}
namespace game {
class TournamentEvent;
}
namespace managers::vo {
class ChallengeTag;
class TournamentTag;
}

namespace game::hud::dialog {

// Stand-ins for the battle, competition and tournament dialogs and the campaign and challenge screens.
VEX_PENDING_DIALOG(PvpPreBattleDialog)
VEX_PENDING_DIALOG(LoginBattleReportDialog)

// The inbox: its rows ask it for a revenge (recorded until the inbox is built).
class InboxDialog : public PendingDialog {
    RT_DECLARE_CLASS(InboxDialog)
public:
    explicit InboxDialog(Arguments arguments, Completion completion = nullptr);

    void startRevenge(int32_t recordId, int32_t attackerId) { m_Revenges.emplace_back(recordId, attackerId); }
    const std::vector<std::pair<int32_t, int32_t>>& revenges() const { return m_Revenges; }

private:
    std::vector<std::pair<int32_t, int32_t>> m_Revenges;
};

class PvpPreRevengeDialog : public PvpPreBattleDialog {
    RT_DECLARE_CLASS(PvpPreRevengeDialog)
public:
    explicit PvpPreRevengeDialog(Arguments arguments);
};

} // namespace game::hud::dialog
