#pragma once

#include <string>
#include <string_view>

namespace managers {

// Starts the outside clients when the game is created: the interstitial
// advertisement client, the analytics client and the install-attribution
// client, in that order, each once per process. The game shows no
// advertisement and sends no analytics event of its own through them. The
// keys that identify the game are settings; a client whose keys are empty
// is left unstarted. Keys are never logged.
class AppTrackerManager {
public:
    static constexpr std::string_view kSettingAdAppId = "adAppId";
    static constexpr std::string_view kSettingAdAppSignature = "adAppSignature";
    static constexpr std::string_view kSettingAnalyticsSecretKey = "analyticsSecretKey";
    static constexpr std::string_view kSettingAnalyticsGameKey = "analyticsGameKey";
    static constexpr std::string_view kSettingAttributionAppToken = "attributionAppToken";
    static constexpr std::string_view kSettingAttributionLaunchEventToken = "attributionLaunchEventToken";

    AppTrackerManager() = delete;

    static void initInterstitialAds();
    static void initAnalytics();
    // Only on a device (not on a desktop build): starts the client and reports the launch.
    static void initAttribution();

    // The build reported to the analytics client, taken on first use.
    static const std::string& gameVersion();

    // Back to the state at process start (tests).
    static void reset();

private:
    static inline bool s_IsAdsStarted = false;
    static inline bool s_IsAnalyticsStarted = false;
    static inline bool s_IsAttributionStarted = false;
    static inline bool s_HasGameVersion = false;
    static inline std::string s_GameVersion;
};

} // namespace managers
