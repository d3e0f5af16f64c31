/*
 * Keeps the one installed SocialServices object and supplies the base class answers used when
 * there is none. get returns the installed object or a built-in default, so callers need no null
 * check. Each base method logs its name once and gives a neutral answer, which also applies to
 * methods a derived class leaves alone.
 */
#include "managers/social/SocialServices.h"

#include "rt/app/Log.h"

#include <set>
#include <string>

namespace managers {

namespace {

std::shared_ptr<SocialServices>& socialServicesSlot() {
    static std::shared_ptr<SocialServices> slot;
    return slot;
}

} // namespace

// The reference is valid only while that object stays installed or is otherwise owned, so fetch it
// again rather than storing it.
SocialServices& SocialServices::get() {
    static SocialServices fallback;
    const auto& slot = socialServicesSlot();
    return slot ? *slot : fallback;
}

std::shared_ptr<SocialServices> SocialServices::install(std::shared_ptr<SocialServices> services) {
    // Moving out leaves the slot null before the new pointer goes in. Dropping the returned
    // pointer may destroy the old services.
    auto previous = std::move(socialServicesSlot());
    socialServicesSlot() = std::move(services);
    return previous;
}

SocialServices::~SocialServices() = default;

void SocialServices::logUnanswered(std::string_view what) {
    static std::set<std::string, std::less<>> logged;
    // insert reports true only for a new name, so calls repeated every minute do not fill the log.
    if (logged.insert(std::string(what)).second)
        rt::Log::info("SocialServices", std::string(what) + ": no game installed");
}

bool SocialServices::playerDataLoaded() {
    logUnanswered("playerDataLoaded");
    return false;
}
std::shared_ptr<gpu2d::events::EventDispatcher> SocialServices::playerDispatcher() {
    logUnanswered("playerDispatcher");
    // ReferralManager adds no player listeners when it gets null.
    return nullptr;
}
bool SocialServices::isPlayerMuted(int32_t) {
    logUnanswered("isPlayerMuted");
    return false;
}
int32_t SocialServices::playerLevel() {
    logUnanswered("playerLevel");
    return 0;
}
bool SocialServices::tutorialComplete(int32_t) {
    logUnanswered("tutorialComplete");
    return false;
}
bool SocialServices::getReferralWindowOpen() {
    logUnanswered("getReferralWindowOpen");
    return false;
}
void SocialServices::setReferralWindowOpen() {
    logUnanswered("setReferralWindowOpen");
}
bool SocialServices::getWasReferred() {
    logUnanswered("getWasReferred");
    return false;
}
int32_t SocialServices::getReferringPlayerId() {
    logUnanswered("getReferringPlayerId");
    return 0;
}
void SocialServices::setReferringPlayerId(int32_t) {
    logUnanswered("setReferringPlayerId");
}
void SocialServices::addReferringReward(const vo::ReferralRewardTag&, int32_t) {
    logUnanswered("addReferringReward");
}
void SocialServices::addReferredReward(const vo::ReferralRewardTag&) {
    logUnanswered("addReferredReward");
}
std::shared_ptr<rt::EventDispatcher> SocialServices::infoDialog(std::string_view, std::string_view) {
    logUnanswered("infoDialog");
    // Null makes ReferralManager claim a referring reward without waiting for a close.
    return nullptr;
}
void SocialServices::enterReferralCodeDialog() {
    logUnanswered("enterReferralCodeDialog");
}
void SocialServices::startLoading(std::string_view) {
    logUnanswered("startLoading");
}
void SocialServices::doneLoading(std::string_view) {
    logUnanswered("doneLoading");
}

} // namespace managers
