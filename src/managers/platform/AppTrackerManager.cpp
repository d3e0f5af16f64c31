/*
 * Starts three outside clients from configured keys, each behind its own started flag. A start
 * method sets its flag first, then reads its settings, and calls the client only if the required
 * ones are filled in.
 */
#include "managers/platform/AppTrackerManager.h"

#include "engine/app/Globals.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/platform/OutsideClients.h"

namespace managers {

namespace {

constexpr std::string_view kAppTrackerManagerLog = "AppTrackerManager";

std::string setting(std::string_view key) {
    return rt::Config::instance().getString(std::string(key));
}

} // namespace

const std::string& AppTrackerManager::gameVersion() {
    // A separate flag marks the copy as taken, so an empty build identifier also counts as taken.
    // Later changes to the global are not seen until reset().
    if (!s_HasGameVersion) {
        s_GameVersion = game::Globals::s_BuildIdentifier;
        s_HasGameVersion = true;
    }
    return s_GameVersion;
}

void AppTrackerManager::initInterstitialAds() {
    if (s_IsAdsStarted)
        return;
    // Set before the keys are looked at: a call that finds them empty uses up the attempt, and
    // filling in the settings later has no effect until reset().
    s_IsAdsStarted = true;
    const std::string appId = setting(kSettingAdAppId);
    const std::string appSignature = setting(kSettingAdAppSignature);
    if (appId.empty() || appSignature.empty()) {
        rt::Log::info(kAppTrackerManagerLog, "advertisement client not started: no application id");
        return;
    }
    rt::AdvertisementClient::shared().init(appId, appSignature);
}

void AppTrackerManager::initAnalytics() {
    if (s_IsAnalyticsStarted)
        return;
    s_IsAnalyticsStarted = true;
    const std::string secretKey = setting(kSettingAnalyticsSecretKey);
    const std::string gameKey = setting(kSettingAnalyticsGameKey);
    // Both keys are required; one alone leaves the client unstarted.
    if (secretKey.empty() || gameKey.empty()) {
        rt::Log::info(kAppTrackerManagerLog, "analytics client not started: no keys");
        return;
    }
    rt::AnalyticsClient::shared().init(secretKey, gameKey, gameVersion(), nullptr, nullptr);
}

void AppTrackerManager::initAttribution() {
    if (s_IsAttributionStarted)
        return;
    // Set before the device check too, so on a PC the first call also counts as the start.
    s_IsAttributionStarted = true;
    // Install attribution concerns the mobile stores only.
    if (game::Globals::s_DeviceType == game::Globals::kDeviceTypePc)
        return;
    const std::string appToken = setting(kSettingAttributionAppToken);
    if (appToken.empty()) {
        rt::Log::info(kAppTrackerManagerLog, "attribution client not started: no application token");
        return;
    }
    rt::AttributionClient& client = rt::AttributionClient::shared();
    rt::AttributionClient::Settings settings;
    settings.appToken = appToken;
    settings.environment = std::string(rt::AttributionClient::kEnvironmentProduction);
    client.init(settings);
    // The launch event is optional: without its token the client still runs and just reports no
    // launch. It has to follow init(), which gives the client its application token.
    const std::string launchEventToken = setting(kSettingAttributionLaunchEventToken);
    if (!launchEventToken.empty())
        client.trackEvent(launchEventToken);
}

// Clears only this class's own marks. Clients already started are not stopped, so the next start
// call runs their init() again.
void AppTrackerManager::reset() {
    s_IsAdsStarted = false;
    s_IsAnalyticsStarted = false;
    s_IsAttributionStarted = false;
    s_HasGameVersion = false;
    s_GameVersion.clear();
}

} // namespace managers
