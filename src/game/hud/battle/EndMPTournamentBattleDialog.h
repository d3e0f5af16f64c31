#pragma once

#include "game/hud/battle/BattleResultDialog.h"

#include <cstdint>
#include <memory>

namespace game {
class TournamentPool;
}

namespace game::hud::dialog {

// The end of a multiplayer tournament battle: the shared result look with
// the tournament party, the pool's rarity on its four symbols and the
// medals the battle won or lost. Opening it reloads the pools, so the hub
// shows the battle's result.
class EndMPTournamentBattleDialog : public BattleResultDialog {
    RT_DECLARE_CLASS(EndMPTournamentBattleDialog)
public:
    using PoolPtr = std::shared_ptr<TournamentPool>;

    EndMPTournamentBattleDialog(Callback callback, const battle::BattleOutcome& outcome, PoolPtr pool);
    ~EndMPTournamentBattleDialog() override;

    const PoolPtr& pool() const { return m_Pool; }
    // What a loss costs: the loss stake, at most the medals held in the pool.
    int32_t medalsLost() const;

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;

private:
    PoolPtr m_Pool;
};

} // namespace game::hud::dialog
