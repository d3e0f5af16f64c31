/*
 * Defines the pending battle dialogs by macro and the tournaments window by hand, because that one
 * also keeps state for the process. Its selections and the prepared enemies are static and outlive
 * a window, while the current window is tracked by a plain pointer that constructor and destructor
 * maintain. Calls from its lists are appended to a log.
 */
#include "game/hud/dialog/pending/PendingBattleDialogs.h"

#include "engine/creatures/Monster.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/combat/ChallengeManager.h"

#include <utility>

namespace game::hud::dialog {

// Class name and art symbol are separate: ChallengePreBatleDialog has one t in the class and two
// in the symbol, and both spellings have to stay.
VEX_DEFINE_PENDING_DIALOG(MPPreBattleDialog, "MPPreBattleDialogMC")
VEX_DEFINE_PENDING_DIALOG(ChallengePreBatleDialog, "ChallengePreBattleDialogMC")
VEX_DEFINE_PENDING_DIALOG(TournamentChallengeInfoDialog, "ChallengeConfirmationDialogMC")
VEX_DEFINE_PENDING_DIALOG(UnlockNextChallengeDifficultyDialog, "UnlockNextChallengeDifficultyDialogMC")
VEX_DEFINE_PENDING_DIALOG(TournamentBattleLog, "MPTournamentBattlesDialogMC")

RT_DEFINE_CLASS(TournamentDialog, "com.vexmoor.game.hud.dialog", PendingDialog,
                [](rt::ClassBuilder<TournamentDialog>&) {})

TournamentDialog::TournamentDialog(Arguments arguments, Completion completion)
    : PendingDialog("TournamentsMC", std::move(arguments), std::move(completion)) {
    s_CurrentDialog = this;
}

// Clears the pointer only if it is still this window's. When B is created before A is destroyed,
// the pointer already names B and must survive A's end.
TournamentDialog::~TournamentDialog() {
    if (s_CurrentDialog == this)
        s_CurrentDialog = nullptr;
}

void TournamentDialog::reset() {
    s_LastSelectedTournament = nullptr;
    s_LastSelectedChallenge = nullptr;
    cleanupChallengeMonsters();
}

void TournamentDialog::closeCurrent() {
    if (s_CurrentDialog)
        s_CurrentDialog->close();
}

// The old party is cleaned up before the new list replaces it; afterwards no pointer would be left
// here to do it.
void TournamentDialog::createMonstersFromChallenge(const managers::vo::ChallengeTag& challenge, int32_t difficulty) {
    cleanupChallengeMonsters();
    s_ChallengeMonsters = std::make_shared<MonsterList>(
        managers::ChallengeManager::createMonstersFromBattleTag(challenge, managers::CampaignPlayer::current(), difficulty));
}

void TournamentDialog::cleanupChallengeMonsters() {
    if (!s_ChallengeMonsters)
        return;
    for (auto& monster : *s_ChallengeMonsters) {
        if (monster)
            monster->cleanup();
        // The entries are emptied too, because another holder of the shared list would otherwise
        // keep monsters that are already cleaned up.
        monster = nullptr;
    }
    s_ChallengeMonsters = nullptr;
}

void TournamentDialog::updateTournamentDisplay() { m_Calls.push_back({"updateTournamentDisplay", nullptr, nullptr}); }

void TournamentDialog::selectThisTournament(const std::shared_ptr<TournamentEvent>& event) {
    s_LastSelectedTournament = event;
    m_Calls.push_back({"selectThisTournament", event, nullptr});
}

void TournamentDialog::selectThisChallenge(const std::shared_ptr<managers::vo::TournamentTag>& tag) {
    s_LastSelectedChallenge = tag;
    m_Calls.push_back({"selectThisChallenge", nullptr, tag});
}

} // namespace game::hud::dialog
