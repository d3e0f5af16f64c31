/*
 * Keeps two process-wide slots, the installed main player and the lookup that finds a player by
 * id, each in a function-local static built on first use. The two are independent: install() does
 * not touch the lookup, and getInstance() does not consult the installed player.
 */
#include "engine/creatures/CreaturePlayer.h"

#include "rt/app/Log.h"

#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kCreaturePlayerLog = "CreaturePlayer";

std::shared_ptr<CreaturePlayer>& installedCreaturePlayer() {
    static std::shared_ptr<CreaturePlayer> s_CreaturePlayer;
    return s_CreaturePlayer;
}

CreaturePlayer::Lookup& creaturePlayerLookup() {
    static CreaturePlayer::Lookup s_Lookup;
    return s_Lookup;
}

} // namespace

CreaturePlayer::~CreaturePlayer() = default;

void CreaturePlayer::errorDialog(std::string_view text, bool fatal) {
    rt::Log::info(kCreaturePlayerLog,
                  "errorDialog " + std::string(text) + (fatal ? " fatal" : "") + ": not shown");
}

std::shared_ptr<CreaturePlayer> CreaturePlayer::getInstance(double playerId) {
    const Lookup& lookup = creaturePlayerLookup();
    // An empty std::function tests false, and calling it would throw std::bad_function_call, so
    // the test has to come before the call.
    return lookup ? lookup(playerId) : nullptr;
}

void CreaturePlayer::installLookup(Lookup lookup) {
    creaturePlayerLookup() = std::move(lookup);
}

CreaturePlayer* CreaturePlayer::current() {
    return installedCreaturePlayer().get();
}

std::shared_ptr<CreaturePlayer> CreaturePlayer::install(std::shared_ptr<CreaturePlayer> player) {
    std::shared_ptr<CreaturePlayer> previous = std::move(installedCreaturePlayer());
    installedCreaturePlayer() = std::move(player);
    return previous;
}

} // namespace managers
