#pragma once

#include "game/hud/dialog/Dialog.h"
#include "game/hud/tournaments/TrialDifficultySymbols.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace managers::vo {
class ChallengeTag;
}
namespace rt {
class Event;
class MouseEvent;
} // namespace rt

namespace game::hud::dialog {

class SpaceshipDialog;

// A trial's card, opened from the hub's trial list: the enemy party (none
// shown for a trial that mirrors the player's own party), the first reward of
// the difficulty with its "claimed" mark once won, the difficulty badges and
// the battle button. The button opens the party editor on the trial party
// when the player has a beast the trial accepts; the editor's close leads to
// the pre-battle dialog and closes the card.
class TournamentChallengeInfoDialog : public Dialog {
    RT_DECLARE_CLASS(TournamentChallengeInfoDialog)
public:
    using ChallengePtr = std::shared_ptr<managers::vo::ChallengeTag>;

    static constexpr std::string_view kSymbol = "ChallengeConfirmationDialogMC";
    static constexpr std::string_view kBattleButtonSymbol = "BattleNowButtonMC";

    TournamentChallengeInfoDialog(ChallengePtr challenge, int32_t difficulty);
    ~TournamentChallengeInfoDialog() override;

    const ChallengePtr& challenge() const { return m_ChallengeHold; }
    int32_t difficulty() const { return m_ChallengeHoldDifficulty; }
    const std::shared_ptr<ButtonElement>& battleButton() const { return m_BattleButton; }
    const TrialDifficultySymbols& symbols() const { return m_Symbols; }
    // The party editor this card opened and still listens to; null otherwise.
    const std::shared_ptr<SpaceshipDialog>& spaceshipDialog() const { return m_SpaceshipDialog; }
    // The enemy slots bound as "pet" ("enemy<i>").
    const std::vector<int32_t>& boundEnemySlots() const { return m_BoundEnemySlots; }

    void onBattleNow(rt::MouseEvent& event);
    // The party editor has closed (its Confirm or its close button).
    void onLoadoutForChallengeBattleComplete(rt::Event& event);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagAlwaysInBack | kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void forgetSpaceshipDialog();

    int32_t m_ChallengeHoldDifficulty = 0;
    ChallengePtr m_ChallengeHold;
    std::shared_ptr<ButtonElement> m_BattleButton;
    TrialDifficultySymbols m_Symbols;
    std::shared_ptr<SpaceshipDialog> m_SpaceshipDialog;
    std::vector<int32_t> m_BoundEnemySlots;
    bool m_ChallengeBound = false;
    bool m_RewardBound = false;
};

} // namespace game::hud::dialog
