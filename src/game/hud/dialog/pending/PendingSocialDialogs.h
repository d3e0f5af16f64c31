#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game::hud::dialog {

// Stand-ins for the alliance, friends, leaderboard, share and administrator dialogs.
VEX_PENDING_DIALOG(LeaderboardsDialog)
VEX_PENDING_DIALOG(PetShareCompleteDialog)
VEX_PENDING_DIALOG(AdminPlayerTitleDialog)

// The friends window: its list reports each build of the gifts page
// (showFriendsDialogMessage), recorded until the window is built.
class FriendsDialog : public PendingDialog {
    RT_DECLARE_CLASS(FriendsDialog)
public:
    explicit FriendsDialog(Arguments arguments, Completion completion = nullptr);
    void showFriendsDialogMessage(bool show) { m_MessageCalls.push_back(show); }
    const std::vector<bool>& friendsDialogMessages() const { return m_MessageCalls; }

private:
    std::vector<bool> m_MessageCalls;
};

} // namespace game::hud::dialog
