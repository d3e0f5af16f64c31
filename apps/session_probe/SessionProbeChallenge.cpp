#include "session_probe/SessionProbeChallenge.h"

#include "engine/creatures/Pet.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/vo/ChallengeEventStateVO.h"
#include "managers/challenge/vo/ChallengeStateVO.h"

#include <algorithm>
#include <memory>

namespace sessionprobe {

namespace {

using managers::AllianceManager;
using Print = std::function<void(const std::string&)>;

std::string challengeProbeParty(const managers::vo::ChallengePlanetStateVO& planet) {
    if (!planet.m_DefendingParty || planet.m_DefendingParty->empty())
        return "-";
    std::string text;
    for (const int32_t index : *planet.m_DefendingParty)
        text += (text.empty() ? "" : ",") + std::to_string(index);
    return text;
}

void printChallenge(const Print& print) {
    const auto state = AllianceManager::getChallengeState();
    const std::string status = std::to_string(AllianceManager::getChallengeStatus());
    if (!state) {
        print("challenge none status " + status);
        return;
    }
    const auto event = AllianceManager::getChallengeEventState();
    print("challenge " + std::to_string(state->m_ChallengeId) + " status " + status + " event " +
          std::to_string(event ? event->m_ChallengeEventId : -1) + " planets " +
          std::to_string(state->m_ChallengePlanetStates.size()) + " points " +
          std::to_string(state->m_Points0) + " " + std::to_string(state->m_Points1));
    if (const auto map = AllianceManager::getChallengeMap(); map && map->isGenerated())
        print(map->checksumLine());
    for (const auto& planet : state->m_ChallengePlanetStates) {
        print("planet " + std::to_string(planet->m_Id) + " alliance " +
              std::to_string(planet->m_DefendingAllianceId) + " player " +
              std::to_string(planet->m_DefendingPlayerId) + " party " + challengeProbeParty(*planet));
    }
    std::vector<AllianceManager::ChallengePlayerStatePtr> players;
    for (const auto& [id, player] : state->m_ChallengePlayerStates)
        players.push_back(player);
    std::sort(players.begin(), players.end(),
              [](const auto& a, const auto& b) { return a->m_PlayerId < b->m_PlayerId; });
    for (const auto& player : players) {
        print("player " + std::to_string(player->m_PlayerId) + " points " + std::to_string(player->m_Points) +
              " pending " +
              std::to_string(AllianceManager::getChallengePendingPointsForPlayer(player->m_PlayerId)) +
              " defending " + std::to_string(player->m_DefendingPets.size()));
    }
}

// Done once every reply is handled and `ready` holds; then `finish` prints.
ChallengeProgress challengeProbeWhen(std::function<bool()> idle, std::shared_ptr<bool> ready,
                                     std::function<void()> finish) {
    return {[idle = std::move(idle), ready = std::move(ready), finish = std::move(finish)] {
        if (!*ready || !idle())
            return false;
        finish();
        return true;
    }};
}

} // namespace

ChallengeProgress startChallengeOperation(std::string_view name, const std::vector<int32_t>& arguments,
                                          Print print, std::function<bool()> idle) {
    auto ready = std::make_shared<bool>(false);
    if (name == "challenge") {
        // The alliance's status first: a reply is only merged when it agrees.
        AllianceManager::refreshPlayerAlliance(
            [ready] { AllianceManager::refreshChallengeWithPlayers([ready] { *ready = true; }); });
        return challengeProbeWhen(std::move(idle), ready, [print] { printChallenge(print); });
    }
    *ready = true;
    if (name == "challenge-register" || name == "challenge-deregister") {
        if (name == "challenge-register")
            AllianceManager::registerForChallenge(1);
        else
            AllianceManager::deregisterFromChallenge(1);
        return challengeProbeWhen(std::move(idle), ready, [print] {
            print("challenge-status " + std::to_string(AllianceManager::getChallengeStatus()));
        });
    }
    const int32_t planetId = arguments.empty() ? -1 : arguments.front();
    if (name == "challenge-abandon") {
        AllianceManager::abandonChallengePlanet(planetId);
        return challengeProbeWhen(std::move(idle), ready, [print] { printChallenge(print); });
    }
    // challenge-pets
    return challengeProbeWhen(std::move(idle), ready, [print, planetId] {
        const auto map = AllianceManager::getChallengeMap();
        const auto planet = map ? map->getPlanet(planetId) : nullptr;
        std::string line = "pets";
        for (const auto& pet : AllianceManager::getAvailableChallengePets(planet.get()))
            line += " " + std::to_string(pet->getIndex());
        print(line);
    });
}

} // namespace sessionprobe
