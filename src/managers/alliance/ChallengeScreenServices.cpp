/*
 * Holds the one point through which the challenge screen reaches the game, and the answers used
 * while no game is installed. install() swaps the object kept in a process-wide slot, and get()
 * looks at that slot on every call, so a swap takes effect at the next get(). The default methods
 * log their name and return a neutral value.
 */
#include "managers/alliance/ChallengeScreenServices.h"

#include "rt/app/Log.h"

#include <set>
#include <string>
#include <utility>

namespace managers {

namespace {

// Created at the first call, so it is ready even for an install made while other statics are being
// set up.
std::shared_ptr<ChallengeScreenServices>& challengeScreenServicesSlot() {
    static std::shared_ptr<ChallengeScreenServices> slot;
    return slot;
}

} // namespace

// The reference is borrowed from the slot: fetch it again after an install, which may have
// released the object behind it.
ChallengeScreenServices& ChallengeScreenServices::get() {
    static ChallengeScreenServices fallback;
    const auto& slot = challengeScreenServicesSlot();
    return slot ? *slot : fallback;
}

std::shared_ptr<ChallengeScreenServices>
ChallengeScreenServices::install(std::shared_ptr<ChallengeScreenServices> services) {
    // Moving out leaves the slot null until the next line fills it. The result is null when the
    // fallback was in use, and passing it back to install restores that state.
    auto previous = std::move(challengeScreenServicesSlot());
    challengeScreenServicesSlot() = std::move(services);
    return previous;
}

ChallengeScreenServices::~ChallengeScreenServices() = default;

void ChallengeScreenServices::logUnanswered(std::string_view what) {
    static std::set<std::string, std::less<>> logged;
    // insert reports true only for a name not yet in the set, so a question asked every frame is
    // logged once per process.
    if (logged.insert(std::string(what)).second)
        rt::Log::info("ChallengeScreenServices", std::string(what) + ": no game installed");
}

bool ChallengeScreenServices::isLoading() {
    logUnanswered("isLoading");
    return false;
}
int32_t ChallengeScreenServices::gameMode() {
    logUnanswered("gameMode");
    return 0;
}
void ChallengeScreenServices::setGameMode(int32_t) {
    logUnanswered("setGameMode");
}
void ChallengeScreenServices::doneLoadingHard() {
    logUnanswered("doneLoadingHard");
}
void ChallengeScreenServices::behindHudCurtain(std::function<void()> work) {
    logUnanswered("behindHudCurtain");
    // Calling an empty function would throw std::bad_function_call.
    if (work)
        work();
}
// The callback is dropped, not run: without a game no transition ever finishes.
void ChallengeScreenServices::onceHudTransitionFinished(std::function<void()>) {
    logUnanswered("onceHudTransitionFinished");
}
void ChallengeScreenServices::purgeNonMainPlayers() {
    logUnanswered("purgeNonMainPlayers");
}
bool ChallengeScreenServices::hasScreen() {
    logUnanswered("hasScreen");
    return false;
}
void ChallengeScreenServices::showScreen(const std::shared_ptr<ChallengeMap>&, const PlanetPtr&, int32_t) {
    logUnanswered("showScreen");
}
void ChallengeScreenServices::removeScreen() {
    logUnanswered("removeScreen");
}
void ChallengeScreenServices::updateScreen() {
    logUnanswered("updateScreen");
}
void ChallengeScreenServices::setMapEnabled(bool) {
    logUnanswered("setMapEnabled");
}
void ChallengeScreenServices::scrollToPlanet(const PlanetPtr&) {
    logUnanswered("scrollToPlanet");
}
ManagedDialog* ChallengeScreenServices::openDialog(Dialog, const PlanetPtr&) {
    logUnanswered("openDialog");
    return nullptr;
}
ManagedDialog* ChallengeScreenServices::findDialog(Dialog) {
    logUnanswered("findDialog");
    return nullptr;
}

} // namespace managers
