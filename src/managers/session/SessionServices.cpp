/*
 * Holds one process-wide services object that other code reaches through get() and that install()
 * can swap for another. The methods here are the default behaviour: session recovery, the store
 * page, chat language and alliance membership only leave a log line, while alerts, localized text,
 * global data, PvP view time, A/B tags and asset updates are forwarded to the manager or platform
 * class that does the work.
 */
#include "managers/session/SessionServices.h"

#include "engine/app/LocalizationManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeAlert.h"

#include <utility>

namespace managers {

namespace {

constexpr std::string_view kSessionServicesLog = "SessionServices";

std::shared_ptr<SessionServices>& installedSessionServices() {
    // Built on first use, so get() works even when called during static initialization, before any
    // install().
    static std::shared_ptr<SessionServices> s_Services = std::make_shared<SessionServices>();
    return s_Services;
}

void logCall(std::string_view what, std::string_view detail = "") {
    std::string line(what);
    // Without a detail the separator is left out too: "idleForever" stands alone, while a language
    // gives "setChatLanguage: en".
    if (!detail.empty()) {
        line += ": ";
        line += detail;
    }
    rt::Log::info(kSessionServicesLog, line);
}

} // namespace

SessionServices& SessionServices::get() {
    return *installedSessionServices();
}

std::shared_ptr<SessionServices> SessionServices::install(std::shared_ptr<SessionServices> services) {
    // Moving out leaves the shared slot null until the next statement refills it, so get() must
    // not run in between.
    std::shared_ptr<SessionServices> previous = std::move(installedSessionServices());
    // Null brings back a default instance, so get() always has an object to dereference
    // afterwards.
    installedSessionServices() = services ? std::move(services) : std::make_shared<SessionServices>();
    // The caller now holds the slot's former share; once the last owner lets go, references
    // obtained earlier from get() dangle.
    return previous;
}

SessionServices::~SessionServices() = default;

// ---- frame driver recovery --------------------------------------------------------------

void SessionServices::transactionErrorWithModal(std::string_view, std::string_view messageTag) {
    // Only the message tag is logged; the unnamed first argument is ignored, and no modal opens
    // here.
    logCall("transactionErrorWithModal", messageTag);
}

void SessionServices::reestablishSessionWithModal(std::string_view, std::string_view messageTag) {
    logCall("reestablishSessionWithModal", messageTag);
}

void SessionServices::reestablishSessionAndReloadWithModal(std::string_view, std::string_view messageTag) {
    logCall("reestablishSessionAndReloadWithModal", messageTag);
}

void SessionServices::forceReloadWithModal(std::string_view, std::string_view messageTag) {
    logCall("forceReloadWithModal", messageTag);
}

void SessionServices::reestablishSession() {
    logCall("reestablishSession");
}

void SessionServices::idleForever() {
    // Returns at once, so code after the call still runs with this default.
    logCall("idleForever");
}

// ---- platform and presentation ------------------------------------------------------------

void SessionServices::showNativeAlert(std::string_view title, std::string_view message,
                                      std::string_view buttonLabel, AlertButton onButton) {
    rt::NativeAlert::shared().show(title, message, buttonLabel, std::move(onButton));
}

std::string SessionServices::localizedMessage(std::string_view tag) {
    return LocalizationManager::msg(tag);
}

std::string SessionServices::region() {
    return LocalizationManager::getRegion();
}

void SessionServices::openStorePage() {
    logCall("openStorePage");
}

// ---- values for other managers --------------------------------------------------------------

void SessionServices::setChatLanguage(std::string_view language) {
    logCall("setChatLanguage", language);
}

void SessionServices::setGlobalDataFile(std::string_view name) {
    GlobalDataManager::setGlobalDataFile(name);
}

void SessionServices::setAllianceMembership(int32_t allianceId, int32_t allianceRank) {
    // Rank 3 in alliance 12 is logged as "setAllianceMembership: 12 rank 3".
    logCall("setAllianceMembership", std::to_string(allianceId) + " rank " + std::to_string(allianceRank));
}

void SessionServices::setPvpLastViewTime(int32_t time) {
    PvpManager::setLastViewTime(time);
}

void SessionServices::replaceAbTestTags(int32_t abTestId, int32_t abTestGroupId) {
    ABTestManager::replaceTags(abTestId, abTestGroupId);
}

// ---- start-up ticks --------------------------------------------------------------------------

void SessionServices::updateAssets(double elapsedMs, uint32_t flags) {
    // The asset manager gets whole milliseconds, so any fraction of the elapsed time is lost on
    // each call.
    AssetManager::update(rt::num::toInt32(elapsedMs), flags);
}

} // namespace managers
