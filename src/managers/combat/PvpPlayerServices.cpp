/*
 * Keeps the bound game implementation and supplies the defaults used while none is bound. Callers
 * fetch it through get() for each use, so a binding made by set() counts from the next fetch. The
 * defaults make no player, start no raid and credit no medals, and log a warning instead.
 */
#include "managers/combat/PvpPlayerServices.h"

#include "rt/app/Log.h"

#include <string>

namespace managers {

namespace {

constexpr const char* kPvpPlayerServicesLog = "PvpPlayerServices";

std::shared_ptr<PvpPlayerServices>& pvpPlayerServicesBound() {
    static std::shared_ptr<PvpPlayerServices> bound;
    return bound;
}

} // namespace

// The data callback is dropped uncalled; the null handle tells the caller that nothing was
// started.
PvpPlayerServices::PlayerHandle PvpPlayerServices::makePlayer(int32_t playerId, std::function<void()>) {
    rt::Log::warning(kPvpPlayerServicesLog,
                     "no game bound: player " + std::to_string(playerId) + " is not loaded");
    return nullptr;
}

void PvpPlayerServices::setPlayerInfo(const PlayerHandle&, const std::shared_ptr<PlayerInfoVO>&) {}

void PvpPlayerServices::cleanup(const PlayerHandle&) {}

void PvpPlayerServices::startBattleWithPlayer(const PlayerHandle&) {
    rt::Log::warning(kPvpPlayerServicesLog, "no game bound: no raid starts");
}

int32_t PvpPlayerServices::localPlayerId() {
    return -1;
}

void PvpPlayerServices::adjustMedals(int32_t change) {
    rt::Log::warning(kPvpPlayerServicesLog,
                     "no game bound: " + std::to_string(change) + " medals not credited");
}

void PvpPlayerServices::battleLogUpdated() {}

// The reference owns nothing: once set() replaces the services it may dangle, so don't store it.
PvpPlayerServices& PvpPlayerServices::get() {
    static PvpPlayerServices fallback;
    const auto& bound = pvpPlayerServicesBound();
    return bound ? *bound : fallback;
}

void PvpPlayerServices::set(std::shared_ptr<PvpPlayerServices> services) {
    pvpPlayerServicesBound() = std::move(services);
}

} // namespace managers
