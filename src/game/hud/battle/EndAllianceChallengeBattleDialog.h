#pragma once

#include "game/hud/battle/BattleResultDialog.h"

#include <memory>
#include <string>

namespace game::battle {
class EndBattleItemsVO;
}

namespace game::hud::dialog {

// The end of a battle on an alliance challenge planet: the shared result
// look with the alliance party, the points the battle earned and the planet.
class EndAllianceChallengeBattleDialog : public BattleResultDialog {
    RT_DECLARE_CLASS(EndAllianceChallengeBattleDialog)
public:
    using ItemsPtr = std::shared_ptr<const battle::EndBattleItemsVO>;

    // The planet as the game carries it (a ChallengePlanetValue, or null).
    EndAllianceChallengeBattleDialog(Callback callback, const battle::BattleOutcome& outcome, ItemsPtr items,
                                     rt::Value challengePlanet);
    ~EndAllianceChallengeBattleDialog() override;

    // "challenge_points" with the battle's points.
    std::string challengePoints() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    rt::Value m_ChallengePlanet;
    ItemsPtr m_GainedItems;
};

} // namespace game::hud::dialog
