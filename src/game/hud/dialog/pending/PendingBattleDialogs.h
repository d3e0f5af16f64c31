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
VEX_PENDING_DIALOG(MPPreBattleDialog)
VEX_PENDING_DIALOG(ChallengePreBatleDialog)
VEX_PENDING_DIALOG(TournamentChallengeInfoDialog)
VEX_PENDING_DIALOG(UnlockNextChallengeDifficultyDialog)
VEX_PENDING_DIALOG(TournamentBattleLog)

// The tournaments window: its modes, the selections it keeps for the
// process, and what its two lists report to it (recorded, in order).
class TournamentDialog : public PendingDialog {
    RT_DECLARE_CLASS(TournamentDialog)
public:
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeMultiplayer = 1;
    static constexpr int32_t kModeChallenges = 2;

    static inline std::shared_ptr<TournamentEvent> s_LastSelectedTournament;
    static inline std::shared_ptr<managers::vo::TournamentTag> s_LastSelectedChallenge;
    // The hub while one exists.
    static inline TournamentDialog* s_CurrentDialog = nullptr;
    // The enemy party of the trial challenge prepared last; null when none is.
    using MonsterList = std::vector<std::shared_ptr<engine::Monster>>;
    static inline std::shared_ptr<MonsterList> s_ChallengeMonsters;
    // Forgets both selections and the prepared enemies (tests).
    static void reset();

    // Closes the open hub, if any (before a tournament or trial battle starts).
    static void closeCurrent();
    // Prepares the challenge's enemies for the main player at the difficulty,
    // cleaning up those prepared before.
    static void createMonstersFromChallenge(const managers::vo::ChallengeTag& challenge, int32_t difficulty);
    static const std::shared_ptr<MonsterList>& getChallengeMonsters() { return s_ChallengeMonsters; }
    static void cleanupChallengeMonsters();

    explicit TournamentDialog(Arguments arguments, Completion completion = nullptr);
    ~TournamentDialog() override;

    void updateTournamentDisplay();
    // Records the event as the last selection.
    void selectThisTournament(const std::shared_ptr<TournamentEvent>& event);
    // Records the tournament as the last selection.
    void selectThisChallenge(const std::shared_ptr<managers::vo::TournamentTag>& tag);

    struct Call {
        std::string method;
        std::shared_ptr<TournamentEvent> event;
        std::shared_ptr<managers::vo::TournamentTag> tag;
    };
    const std::vector<Call>& calls() const { return m_Calls; }

private:
    std::vector<Call> m_Calls;
};

} // namespace game::hud::dialog
