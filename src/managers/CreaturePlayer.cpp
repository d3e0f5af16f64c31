/*
 * Holds the one installed player: install swaps it and hands the old one back, while current lends
 * a raw pointer that does not keep the player alive.
 */
#include "managers/CreaturePlayer.h"

#include <utility>

namespace managers {

namespace {

// Built on first use, so start-up order does not matter.
std::shared_ptr<CreaturePlayer>& installedCreaturePlayer() {
    static std::shared_ptr<CreaturePlayer> s_CreaturePlayer;
    return s_CreaturePlayer;
}

} // namespace

CreaturePlayer::~CreaturePlayer() = default;

CreaturePlayer* CreaturePlayer::current() {
    return installedCreaturePlayer().get();
}

std::shared_ptr<CreaturePlayer> CreaturePlayer::install(std::shared_ptr<CreaturePlayer> player) {
    std::shared_ptr<CreaturePlayer> previous = std::move(installedCreaturePlayer());
    installedCreaturePlayer() = std::move(player);
    return previous;
}

} // namespace managers
