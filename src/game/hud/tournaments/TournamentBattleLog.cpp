#include "game/hud/tournaments/TournamentBattleLog.h"

#include "game/hud/tournaments/MPTournamentBattlesScrollCollection.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPool.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(TournamentBattleLog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<TournamentBattleLog>&) {})

TournamentBattleLog::TournamentBattleLog(PoolPtr pool)
    : Dialog(createArt(kSymbol), nullptr), m_Pool(std::move(pool)) {}

TournamentBattleLog::~TournamentBattleLog() = default;

void TournamentBattleLog::initVariablesInternal() {
    m_ScrollCollection = getChildElement<MPTournamentBattlesScrollCollection>();
    // The manager's copy of the pool holds the latest battles.
    if (m_Pool) {
        if (auto latest = MPTournamentManager::getPool(m_Pool->m_PoolId))
            m_Pool = std::move(latest);
    }
    Dialog::initVariablesInternal();
}

void TournamentBattleLog::constructed() {
    Dialog::constructed();
    // After the walk: each row is built and initialised once, by the list.
    if (m_ScrollCollection && m_Pool)
        m_ScrollCollection->createList(m_Pool);
}

void TournamentBattleLog::cleanupInternal() {
    m_ScrollCollection.reset();
    m_Pool.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
