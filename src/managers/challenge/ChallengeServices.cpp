/*
 * Keeps one replaceable services object for the process and supplies the fallback answers used
 * while none is installed. Callers go through get on each use, which prefers the installed object
 * and otherwise returns a default that lives until program exit.
 */
#include "managers/challenge/ChallengeServices.h"

#include "rt/app/Log.h"

#include <string>

namespace managers {

namespace {

constexpr std::string_view kChallengeServicesLog = "ChallengeServices";

std::shared_ptr<ChallengeServices>& challengeServicesInstalled() {
    static std::shared_ptr<ChallengeServices> s_Installed;
    return s_Installed;
}

} // namespace

ChallengeServices::~ChallengeServices() = default;

ChallengeServices& ChallengeServices::get() {
    static ChallengeServices s_Default;
    auto& installed = challengeServicesInstalled();
    return installed ? *installed : s_Default;
}

// Ownership of the previous object passes to the caller, who can install it again later; if nobody
// else holds it, dropping the result destroys it and ends references obtained from get.
std::shared_ptr<ChallengeServices> ChallengeServices::install(std::shared_ptr<ChallengeServices> services) {
    auto previous = std::move(challengeServicesInstalled());
    challengeServicesInstalled() = std::move(services);
    return previous;
}

std::optional<ChallengeServices::MonsterList>
ChallengeServices::defendingMonsters(int32_t playerId, const std::vector<int32_t>&) {
    rt::Log::info(kChallengeServicesLog,
                  "no player model: player " + std::to_string(playerId) + " is not loaded");
    // No value means the player is not loaded, which differs from a loaded player with an empty
    // party.
    return std::nullopt;
}

int32_t ChallengeServices::totalSpaceShipSize(int32_t upgradeLevel) {
    rt::Log::info(kChallengeServicesLog,
                  "no player model: spaceship size of upgrade " + std::to_string(upgradeLevel) + " is 0");
    return 0;
}

} // namespace managers
