/*
 * Supplies the stand-alone answers to the alliance challenge's questions about the game, and the
 * slot through which a game replaces them. Callers go through get(), which yields the installed
 * object or, while the slot is empty, a shared default one. Since the methods are virtual, an
 * installed subclass answers for itself where it overrides and falls back to the logged defaults
 * below where it does not.
 */
#include "managers/alliance/AllianceChallengeServices.h"

#include "rt/app/Log.h"

#include <set>
#include <string>

namespace managers {

namespace {

// A function-local static is built on first use, so install and get work even when called during
// the start-up of other static objects.
std::shared_ptr<AllianceChallengeServices>& allianceChallengeServicesSlot() {
    static std::shared_ptr<AllianceChallengeServices> slot;
    return slot;
}

} // namespace

AllianceChallengeServices& AllianceChallengeServices::get() {
    static AllianceChallengeServices fallback;
    const auto& slot = allianceChallengeServicesSlot();
    // The reference carries no ownership. Fetch it anew for each use instead of keeping it across
    // an install, which may release the object behind it.
    return slot ? *slot : fallback;
}

std::shared_ptr<AllianceChallengeServices>
AllianceChallengeServices::install(std::shared_ptr<AllianceChallengeServices> services) {
    // Moving out leaves the slot empty before the new value goes in. The result is null when the
    // default was active, so passing it back to install restores the earlier state in either case.
    auto previous = std::move(allianceChallengeServicesSlot());
    allianceChallengeServicesSlot() = std::move(services);
    return previous;
}

AllianceChallengeServices::~AllianceChallengeServices() = default;

void AllianceChallengeServices::logUnanswered(std::string_view what) {
    static std::set<std::string, std::less<>> logged;
    // insert reports true the first time a name is seen, so a method polled every frame logs one
    // line per process, not one per call.
    if (logged.insert(std::string(what)).second)
        rt::Log::info("AllianceChallengeServices", std::string(what) + ": no game installed");
}

bool AllianceChallengeServices::hasPlayer() {
    logUnanswered("hasPlayer");
    return false;
}
int32_t AllianceChallengeServices::localPlayerId() {
    logUnanswered("localPlayerId");
    return -1;
}
int32_t AllianceChallengeServices::lastChallengeId() {
    logUnanswered("lastChallengeId");
    return 0;
}
void AllianceChallengeServices::setLastChallengeId(int32_t) {
    // The id is not kept: after setLastChallengeId(7), lastChallengeId() still answers 0.
    logUnanswered("setLastChallengeId");
}
int32_t AllianceChallengeServices::lastRewardChallengeId() {
    logUnanswered("lastRewardChallengeId");
    return 0;
}
void AllianceChallengeServices::creditChallengeReward(const ChallengeReward&) {
    logUnanswered("creditChallengeReward");
}
void AllianceChallengeServices::challengeResultsPersonalDialog(const std::shared_ptr<vo::ChallengeStateVO>&,
                                                               int32_t) {
    logUnanswered("challengeResultsPersonalDialog");
}
void AllianceChallengeServices::initializeChallengeFuel(double) {
    logUnanswered("initializeChallengeFuel");
}
int32_t AllianceChallengeServices::partySlotOfPet(int32_t, int32_t) {
    logUnanswered("partySlotOfPet");
    return -1;
}
void AllianceChallengeServices::removeFromParty(int32_t, int32_t) {
    logUnanswered("removeFromParty");
}
void AllianceChallengeServices::clearParty(int32_t) {
    logUnanswered("clearParty");
}
void AllianceChallengeServices::listenForPetChanges(bool) {
    logUnanswered("listenForPetChanges");
}
std::vector<int32_t> AllianceChallengeServices::petIndexes() {
    logUnanswered("petIndexes");
    return {};
}
std::vector<AllianceChallengeServices::PetPtr>
AllianceChallengeServices::partyablePets(const std::vector<int32_t>& indexes) {
    logUnanswered("partyablePets");
    // One null per requested index keeps the result parallel to the input: three indexes give
    // three nulls, not an empty list.
    return std::vector<PetPtr>(indexes.size());
}
AllianceChallengeServices::LoadedPlayer AllianceChallengeServices::findPlayer(int32_t) {
    logUnanswered("findPlayer");
    // The record's defaults say neither existing nor loaded, with a NaN load time, for which every
    // ordering comparison is false.
    return {};
}
void AllianceChallengeServices::reloadPlayer(int32_t) {
    logUnanswered("reloadPlayer");
}
void AllianceChallengeServices::whenPlayerLoaded(int32_t, std::function<void()> callback) {
    logUnanswered("whenPlayerLoaded");
    // Without a game nothing loads: nobody waits forever.
    if (callback)
        callback();
}
void AllianceChallengeServices::challengeAnnounceDialog() {
    logUnanswered("challengeAnnounceDialog");
}
void AllianceChallengeServices::beginChallengeDialog(std::string_view, std::string_view,
                                                     const std::shared_ptr<vo::ChallengeStateVO>&) {
    logUnanswered("beginChallengeDialog");
}
void AllianceChallengeServices::exitChallengeUi() {
    logUnanswered("exitChallengeUi");
}
void AllianceChallengeServices::updateChallengeMap() {
    logUnanswered("updateChallengeMap");
}
void AllianceChallengeServices::consumeChallengeFuel(double) {
    logUnanswered("consumeChallengeFuel");
}
void AllianceChallengeServices::removeChallengeScreen() {
    logUnanswered("removeChallengeScreen");
}
void AllianceChallengeServices::startBattleWithChallengePlanet(const std::shared_ptr<ChallengePlanet>&) {
    logUnanswered("startBattleWithChallengePlanet");
}

} // namespace managers
