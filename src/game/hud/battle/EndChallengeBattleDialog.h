/*
 * Declares the trial's result dialog, which adds a reward, a difficulty and its own battle-again
 * button to BattleResultDialog through the overridden initialization and cleanup steps.
 */
#pragma once

#include "game/hud/battle/BattleResultDialog.h"

#include <cstdint>
#include <memory>

namespace game::battle {
// Forward declarations are enough here, as these types appear only inside shared pointers.
class EndBattleItemsVO;
}
namespace managers::vo {
class ChallengeTag;
}

namespace game::hud {
class TournamentImages;
}

namespace game::hud::dialog {

// The end of a trial: the shared result look with the trial party, the
// trial's first reward under its caption, the difficulty's two symbols,
// Done (1) or the battle-again button (0).
class EndChallengeBattleDialog : public BattleResultDialog {
    RT_DECLARE_CLASS(EndChallengeBattleDialog)
public:
    using ItemsPtr = std::shared_ptr<const battle::EndBattleItemsVO>;
    using ChallengePtr = std::shared_ptr<managers::vo::ChallengeTag>;

    static constexpr int32_t kDifficultyNormal = 1;
    // Other difficulty values are accepted too, but select no symbol image.
    static constexpr int32_t kDifficultyHeroic = 2;

    EndChallengeBattleDialog(Callback callback, const battle::BattleOutcome& outcome, ItemsPtr items,
                             ChallengePtr challenge, int32_t difficulty);
    ~EndChallengeBattleDialog() override;

    int32_t difficulty() const { return m_ChallengeDifficultyHold; }
    const ChallengePtr& challenge() const { return m_ChallengeHold; }
    const std::shared_ptr<ButtonElement>& rebattleButton() const { return m_RebattleButton; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void initButtons() override;
    void cleanupInternal() override;
    // Gives the base access to this class's button; the pointer is null until initButtons has
    // found it in the art.
    const std::shared_ptr<ButtonElement>& againButton() const override { return m_RebattleButton; }

private:
    int32_t m_ChallengeDifficultyHold = 0;
    ChallengePtr m_ChallengeHold;
    // Never null after construction: a missing record is replaced by an empty one, so readers need
    // to check only the reward list inside it.
    ItemsPtr m_GainedItems;
    std::shared_ptr<TournamentImages> m_LeftSymbol;
    std::shared_ptr<TournamentImages> m_RightSymbol;
    std::shared_ptr<ButtonElement> m_RebattleButton;
    // True only while the reward variable is bound, which pairs its removal with its addition.
    bool m_RewardBound = false;
};

} // namespace game::hud::dialog
