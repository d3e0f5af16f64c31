#pragma once

#include "game/hud/dialog/Dialog.h"

#include <memory>
#include <string_view>

namespace game {
class TournamentPool;
}
namespace game::hud {
class MPTournamentBattlesScrollCollection;
}

namespace game::hud::dialog {

// The battle log of a tournament pool: one row per battle fought in it,
// read from the manager's newest copy of the pool.
class TournamentBattleLog : public Dialog {
    RT_DECLARE_CLASS(TournamentBattleLog)
public:
    using PoolPtr = std::shared_ptr<TournamentPool>;

    static constexpr std::string_view kSymbol = "MPTournamentBattlesDialogMC";

    explicit TournamentBattleLog(PoolPtr pool);
    ~TournamentBattleLog() override;

    const PoolPtr& getPool() const { return m_Pool; }
    const std::shared_ptr<MPTournamentBattlesScrollCollection>& list() const { return m_ScrollCollection; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    PoolPtr m_Pool;
    std::shared_ptr<MPTournamentBattlesScrollCollection> m_ScrollCollection;
};

} // namespace game::hud::dialog
