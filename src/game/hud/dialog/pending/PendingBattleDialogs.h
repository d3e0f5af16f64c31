#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

namespace game::hud::dialog {

// Stand-ins for the battle, competition and tournament dialogs and the campaign and challenge screens.
VEX_PENDING_CONFIRMATION(ConfirmationDialogRemoveShield)
VEX_PENDING_DIALOG(PvePreBattleDialog)
VEX_PENDING_DIALOG(PvpPreBattleDialog)
VEX_PENDING_DIALOG(MPPreBattleDialog)
VEX_PENDING_DIALOG(ChallengePreBatleDialog)
VEX_PENDING_DIALOG(OccPreBattleDialog)
VEX_PENDING_DIALOG(SpaceshipDialog)
VEX_PENDING_DIALOG(BattleSelectDialog)
VEX_PENDING_DIALOG(TeamChallengeSelectDialog)
VEX_PENDING_CONFIRMATION(NpcDefeatDialog)
VEX_PENDING_DIALOG(EndAllianceChallengeBattleDialog)
VEX_PENDING_DIALOG(EndChallengeBattleDialog)
VEX_PENDING_DIALOG(EndMPTournamentBattleDialog)
VEX_PENDING_DIALOG(LoginBattleReportDialog)
VEX_PENDING_DIALOG(GettingAttackedDialog)
VEX_PENDING_DIALOG(InboxDialog)
VEX_PENDING_DIALOG(ChallengePlanetInfoDialog)
VEX_PENDING_DIALOG(ChallengeResultsAllianceDialog)
VEX_PENDING_DIALOG(ChallengeResultsPersonalDialog)
VEX_PENDING_DIALOG(CurrentChallengeStandingsDialog)
VEX_PENDING_DIALOG(ChallengeAnnounceDialog)
VEX_PENDING_DIALOG(BeginChallengeDialog)
VEX_PENDING_DIALOG(ChallengeMapInfoDialog)
VEX_PENDING_DIALOG(ChallengeInfoDialog)
VEX_PENDING_DIALOG(TournamentChallengeInfoDialog)
VEX_PENDING_DIALOG(UnlockNextChallengeDifficultyDialog)
VEX_PENDING_DIALOG(TournamentDialog)
VEX_PENDING_DIALOG(TournamentBattleLog)
VEX_PENDING_DIALOG(TournamentMultiplayerInfoDialog)
VEX_PENDING_DIALOG(TournamentRewardDialog)
VEX_PENDING_DIALOG(TournamentTierChangeDialog)
VEX_PENDING_DIALOG(ChallengeHud)

class PvpPreRevengeDialog : public PvpPreBattleDialog {
    RT_DECLARE_CLASS(PvpPreRevengeDialog)
public:
    explicit PvpPreRevengeDialog(Arguments arguments);
};

} // namespace game::hud::dialog
