#pragma once

#include "gpu2d/Forward.h"
#include "rt/geom/Point.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class NativeStage;
class Sprite;
} // namespace rt

namespace game {

class FileIoAne;

// The process-wide environment of the client: which server and
// content-delivery hosts it talks to, which build and profile it is, the
// device, the player's and session's identifiers, the stages and the scale
// factors. Static members only.
//
// Server, content-delivery and debug values are settings (rt::Config); they
// are read by loadSettings, which computes the server paths once. init and
// every path operation load them first if nobody has yet.
class Globals {
public:
    Globals() = delete;

    // ---- constants ---------------------------------------------------------------
    static constexpr double kMillisecondsPerFrame = 33.3;
    static constexpr int32_t kFrameRate = 30;
    static constexpr uint32_t kDeviceTypePc = 0;
    static constexpr uint32_t kDeviceTypeiOS = 1;
    static constexpr uint32_t kDeviceTypeAndroid = 2;
    static constexpr uint32_t kEnvironmentDevel = 0;
    static constexpr uint32_t kEnvironmentProd = 1;
    static constexpr uint32_t kEnvironmentQa = 2;
    static constexpr std::string_view kEnvironmentDevelString = "devel";
    static constexpr std::string_view kEnvironmentProdString = "prod";
    static constexpr std::string_view kEnvironmentQaString = "qa";
    static constexpr uint32_t kProfileInternal = 0;
    static constexpr uint32_t kProfilePlaytest = 1;
    static constexpr uint32_t kProfileStore = 2;
    // The size the native HUD is authored for.
    static constexpr int32_t s_UIStageWidth = 1024;
    static constexpr int32_t s_UIStageHeight = 768;

    // Application identifiers that choose the profile.
    static constexpr std::string_view kInternalApplicationId = "com.vexmoor.internal.z5.yxe";
    static constexpr std::string_view kPlaytestApplicationId = "com.vexmoor.z5.yxePlaytest";
    static constexpr std::string_view kStoreApplicationId = "com.vexmoor.release.z5.yxe";

    // ---- settings and the paths computed from them (loadSettings) -------------------
    // Base URLs of the game servers, each ending in "/". Production is the
    // setting "serverUrl" (the local stand-in by default).
    static inline std::string kProdUrl;
    static inline std::string kQaUrl;
    static inline std::string kDevUrl;
    // Content-delivery bases, each ending in "/" (setting "cdnUrl", several
    // separated by commas).
    static inline std::vector<std::string> SERVER_DEV_CDNS;
    // s_EnvUrl + s_Branch + "/", computed once from the defaults.
    static inline std::string SERVER_ROOT_DEV_PATH;
    static inline std::string SERVER_ROOT_PATH;
    static inline std::string SERVER_PATH;
    static inline std::string TRANSACTIONS_URL;
    static inline std::string PROCESS_URL;
    // Server-side data files and level files.
    static inline std::string XML_PATH;
    static inline std::string LEVELS_PATH;

    // Reads the settings and computes the paths; again after reset().
    static void loadSettings();
    static bool areSettingsLoaded() { return s_AreSettingsLoaded; }
    // Loads them unless they are loaded already (callers that may run before start-up).
    static void ensureSettingsLoaded();
    // Back to the state at process start (tests).
    static void reset();

    // The debugging session id (setting "debugPhpSessId"); empty outside the
    // internal profile. Never log it.
    static std::string DEBUG_PHP_SESS_ID();

    // ---- fields --------------------------------------------------------------------
    // The game server's base URL and branch (one path segment of the server root).
    static inline std::string s_EnvUrl;
    static inline std::string s_Branch;
    static inline int32_t m_SwfVersion = 0;
    // The runtime version as numbers (set by init).
    static inline std::vector<double> m_PlayerVersion;
    // The device (on iOS its model).
    static inline std::string s_Manufacturer;
    static inline int32_t m_AbTestId = 0;
    static inline int32_t m_AbTestGroupId = 0;
    static inline double timeSinceInstall = 0;
    static inline double m_LastActiveTime = std::numeric_limits<double>::quiet_NaN();
    static inline std::string playerName;
    // The server session id sent with every transaction. Never log it.
    static inline std::string phpSessID;
    static inline uint32_t s_GameCenterPlayerIdHashCrc = 0;
    static inline std::string s_GameCenterPlayerIdHashMd5;
    static inline uint32_t s_GooglePlayPlayerIdHashCrc = 0;
    static inline std::string s_GooglePlayPlayerIdHashMd5;
    static inline std::string m_FacebookId;
    static inline std::string s_GameCenterPlayerName;
    static inline double playerID = -1;
    static inline std::string facebookAppID;
    // The player's social-network token. Never log it.
    static inline std::string facebookAccessToken;
    static inline int32_t initStageWidth = 0;
    static inline int32_t initStageHeight = 0;
    // HUD and world scale (setGlobalStageScale).
    static inline double s_GlobalScale = std::numeric_limits<double>::quiet_NaN();
    static inline double s_PlayfieldScale = std::numeric_limits<double>::quiet_NaN();
    // Non-owning: the GPU framework and the stages live as long as the process.
    static inline ::gpu2d::display::Stage* stage = nullptr;
    static inline rt::Sprite* nativeOverlay = nullptr;
    static inline rt::NativeStage* nativeStage = nullptr;
    static inline uint32_t s_DeviceType = kDeviceTypePc;
    static inline uint32_t s_ProfileId = kProfileInternal;
    // The application's version number, dot-separated; empty until init.
    static inline std::string s_BuildIdentifier;
    static inline int32_t s_MinorVersion = 0;
    static inline rt::Point m_ScreenCenter;
    static inline std::string s_PriceLocal;
    static inline bool s_FirstTimePlayer = false;
    static inline bool s_NewAppVersion = false;
    static inline uint32_t s_Environment = kEnvironmentProd;
    // The platform extension (stash reads, identifiers); made by init and
    // never null afterwards.
    static inline std::shared_ptr<FileIoAne> s_FileIoAne;
    // Declared last: the member's name hides the namespace inside the class.
    static inline ::gpu2d::core::Gpu2D* gpu2d = nullptr;

    // ---- debugging and spoofing identities (internal profile only) --------------------
    // Outside the internal profile the setters refuse and the values stay at
    // their defaults. Never log them.
    static bool isSpoofing() { return s_IsSpoofing; }
    static double debugPlayerID() { return s_DebugPlayerID; }
    static const std::string& debugEnvBaseURL() { return s_DebugEnvBaseURL; }
    static const std::string& debugEnvCdnAssetLocation() { return s_DebugEnvCdnAssetLocation; }
    static const std::string& debugEnvCdnVerLocation() { return s_DebugEnvCdnVerLocation; }
    static const std::string& envVer() { return s_EnvVer; }
    static bool setSpoofing(bool isSpoofing);
    static bool setDebugPlayerID(double playerId);
    static bool setDebugEnvironment(std::string baseUrl, std::string cdnAssetLocation,
                                    std::string cdnVerLocation, std::string version);

    // ---- operations ---------------------------------------------------------------------
    // Device, build, profile and runtime version, once at start.
    static void init();
    // The cross-domain policy files the original loaded before any request.
    // This runtime has no cross-domain sandbox, so they are only listed
    // (logged at debug level); empty for a local build.
    static std::vector<std::string> setPaths(bool isLocalBuild = false);
    // From the native stage's size: the HUD scale and the world scale (at most 1.75).
    static void setGlobalStageScale();
    static void setGlobalStageScale(double stageWidth, double stageHeight);

    // Where a relative path is fetched from; an absolute URL throws rt::Error
    // "Error - pass relative URL here".
    static std::string getCdn(std::string_view relativePath);
    // The full URL of a content file ("assets/" is prefixed when missing).
    static std::string getAssetUrl(std::string_view relativePath);
    static bool fromCdn(std::string_view url);

    static uint32_t parseEnvironment(std::string_view text);
    static std::string environmentToString(uint32_t environment);

    static void setUuid(std::string uuid);
    static const std::optional<std::string>& getUuid() { return s_Uuid; }
    static uint32_t getUuidCrc() { return s_UuidCrc; }
    static void setSessionKey(std::string sessionKey) { m_SessionKey = std::move(sessionKey); }
    static const std::string& getSessionKey() { return m_SessionKey; }

    // The start-up's build lines: the change line, "Version: ", "Branch: ",
    // "ServerBranch: " and "EnvUrl: ".
    static std::vector<std::string> buildInfoLines();
    static void traceBuildInfo();

    // Pure parts of init, for tests.
    static uint32_t profileForApplicationId(std::string_view applicationId);
    // The device model from an OS description: the fourth word, or the first
    // when there are fewer than four.
    static std::string deviceModelFromOs(std::string_view osDescription);
    // "LNX 32,0,0,0" gives 32, 0, 0, 0.
    static std::vector<double> playerVersionFromText(std::string_view versionText);

private:
    static inline bool s_AreSettingsLoaded = false;
    static inline std::string m_SessionKey;
    static inline std::optional<std::string> s_Uuid;
    static inline uint32_t s_UuidCrc = 0;
    static inline bool s_IsSpoofing = false;
    static inline double s_DebugPlayerID = -1;
    static inline std::string s_DebugEnvBaseURL;
    static inline std::string s_DebugEnvCdnAssetLocation;
    static inline std::string s_DebugEnvCdnVerLocation;
    static inline std::string s_EnvVer;
};

} // namespace game
