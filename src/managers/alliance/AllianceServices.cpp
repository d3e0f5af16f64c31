/*
 * Holds the one AllianceServices object that the alliance code reaches through get(), and the
 * default answers used while none is installed. install() swaps the object in a shared slot, and
 * get() falls back to a plain AllianceServices when the slot is empty. Most defaults report
 * through logUnanswered and return a neutral value, so callers run without testing whether a game
 * is present.
 */
#include "managers/alliance/AllianceServices.h"

#include "rt/app/Log.h"

#include <set>
#include <string>

namespace managers {

namespace {

// A function-local static is built on first use, so the slot is ready even for code that runs
// during static initialisation.
std::shared_ptr<AllianceServices>& allianceServicesSlot() {
    static std::shared_ptr<AllianceServices> slot;
    return slot;
}

} // namespace

// The slot is looked up at each call. Do not keep the reference across an install(), which can
// release the object behind it.
AllianceServices& AllianceServices::get() {
    static AllianceServices fallback;
    const auto& slot = allianceServicesSlot();
    return slot ? *slot : fallback;
}

// Ownership of the replaced services passes to the caller, who can install them again later to
// restore them. The result is null if the default was in use.
std::shared_ptr<AllianceServices> AllianceServices::install(std::shared_ptr<AllianceServices> services) {
    auto previous = std::move(allianceServicesSlot());
    allianceServicesSlot() = std::move(services);
    return previous;
}

AllianceServices::~AllianceServices() = default;

// insert() reports true only for a text not seen before, so a question asked over and over is
// logged once. The texts are kept for the life of the process.
void AllianceServices::logUnanswered(std::string_view what) {
    static std::set<std::string, std::less<>> logged;
    if (logged.insert(std::string(what)).second)
        rt::Log::info("AllianceServices", std::string(what) + ": no game installed");
}

bool AllianceServices::playerDataLoaded() {
    logUnanswered("playerDataLoaded");
    return false;
}
// With zero medals, joinAlliance refuses an alliance that has a minimum above zero.
int32_t AllianceServices::medals() {
    logUnanswered("medals");
    return 0;
}
int32_t AllianceServices::level() {
    logUnanswered("level");
    return 0;
}
int32_t AllianceServices::lastAllianceId() {
    logUnanswered("lastAllianceId");
    return -1;
}
int32_t AllianceServices::lastAllianceRank() {
    logUnanswered("lastAllianceRank");
    return -1;
}
void AllianceServices::setLastAlliance(int32_t, int32_t) {
    logUnanswered("setLastAlliance");
}
bool AllianceServices::hasBuildingAtUpgrade(std::string_view, int32_t) {
    logUnanswered("hasBuildingAtUpgrade");
    return false;
}
bool AllianceServices::firstBuildingUpgraded(std::string_view) {
    logUnanswered("firstBuildingUpgraded");
    return false;
}
// The type is part of the logged text, so each event type is reported once instead of only the
// first event.
void AllianceServices::dispatchPlayerEvent(std::string_view type) {
    logUnanswered("dispatchPlayerEvent " + std::string(type));
}
// Logged at every call, unlike the questions above, because the message itself would otherwise be
// lost.
void AllianceServices::allianceInfoDialog(std::string_view title, std::string_view text) {
    rt::Log::info("AllianceServices",
                  "allianceInfoDialog: " + std::string(title) + " - " + std::string(text));
}
void AllianceServices::challengeInfoDialog(std::string_view title, std::string_view text) {
    rt::Log::info("AllianceServices",
                  "challengeInfoDialog: " + std::string(title) + " - " + std::string(text));
}
void AllianceServices::challengeMapInfoDialog(std::string_view title, std::string_view text) {
    rt::Log::info("AllianceServices",
                  "challengeMapInfoDialog: " + std::string(title) + " - " + std::string(text));
}
bool AllianceServices::inChallengeMapMode() {
    return false;
}
void AllianceServices::allianceDialog(int32_t) {
    logUnanswered("allianceDialog");
}
bool AllianceServices::isAllianceDialogOpen() {
    return false;
}
// These stay silent: with no window there is nothing to close or to mark as loading.
void AllianceServices::closeAllianceDialog() {}
void AllianceServices::startLoading(std::string_view) {}
void AllianceServices::doneLoading(std::string_view) {}
bool AllianceServices::isDebugRuntime() {
    return false;
}

} // namespace managers
