#pragma once

#include "game/hud/dialog/Dialog.h"
#include "game/hud/tournaments/TrialDifficultySymbols.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Monster;
}
namespace managers::vo {
class ChallengeTag;
}
namespace rt {
class MouseEvent;
}

namespace game::hud {

class BattleStyleButton;
class PartySetupCollection;

namespace dialog {

// The last step before a trial battle: the trial party (busy pets included)
// faces the enemies the hub prepared, both sliding in from their sides, the
// battle style can be switched, and Start runs the HUD curtain, then starts
// the battle with those enemies, which from then on belong to the battle,
// and closes the hub and itself. Its cancel button only closes it.
class ChallengePreBatleDialog : public Dialog {
    RT_DECLARE_CLASS(ChallengePreBatleDialog)
public:
    using ChallengePtr = std::shared_ptr<managers::vo::ChallengeTag>;
    using MonsterPtr = std::shared_ptr<engine::Monster>;

    static constexpr std::string_view kSymbol = "ChallengePreBattleDialogMC";

    ChallengePreBatleDialog(ChallengePtr challenge, int32_t difficulty);
    ~ChallengePreBatleDialog() override;

    void onStartClick();
    // The curtain is down: the battle starts.
    void initBattle();
    void onBattleStyleClick();

    const ChallengePtr& challenge() const { return m_ChallengeHold; }
    int32_t difficulty() const { return m_DifficultyHold; }
    const std::vector<MonsterPtr>& enemyMonsters() const { return m_EnemyMonsters; }
    const std::shared_ptr<ButtonElement>& startButton() const { return m_StartButton; }
    const std::shared_ptr<BattleStyleButton>& battleStyleButton() const { return m_BattleStyleButton; }
    const std::shared_ptr<PartySetupCollection>& attackers() const { return m_Attackers; }
    const std::shared_ptr<PartySetupCollection>& defenders() const { return m_Defenders; }
    const TrialDifficultySymbols& symbols() const { return m_Symbols; }

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void initClose() override;
    void cleanupInternal() override;

private:
    void initButtons();

    int32_t m_DifficultyHold = 0;
    bool m_Starting = false;
    ChallengePtr m_ChallengeHold;
    std::shared_ptr<ButtonElement> m_StartButton;
    std::shared_ptr<BattleStyleButton> m_BattleStyleButton;
    std::vector<MonsterPtr> m_EnemyMonsters;
    std::shared_ptr<PartySetupCollection> m_Attackers;
    std::shared_ptr<PartySetupCollection> m_Defenders;
    TrialDifficultySymbols m_Symbols;
};

} // namespace dialog
} // namespace game::hud
