/*
 * Keeps the installed player in a function-local static built on first use; a pointer from
 * current() is borrowed and stays valid only while some shared_ptr still owns that player.
 */
#include "engine/creatures/CombatPlayer.h"

#include <utility>

namespace managers {

namespace {

std::shared_ptr<CombatPlayer>& installedCombatPlayer() {
    static std::shared_ptr<CombatPlayer> s_CombatPlayer;
    return s_CombatPlayer;
}

} // namespace

CombatPlayer::~CombatPlayer() = default;

CombatPlayer* CombatPlayer::current() {
    return installedCombatPlayer().get();
}

std::shared_ptr<CombatPlayer> CombatPlayer::install(std::shared_ptr<CombatPlayer> player) {
    std::shared_ptr<CombatPlayer> previous = std::move(installedCombatPlayer());
    installedCombatPlayer() = std::move(player);
    return previous;
}

} // namespace managers
