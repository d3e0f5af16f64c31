#include "engine/app/Globals.h"

#include "engine/app/BranchInfo.h"
#include "engine/app/BuildInfo.h"
#include "engine/app/FileIoAne.h"
#include "engine/util/Crc.h"
#include "engine/util/Utils.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <sys/utsname.h>

namespace game {

namespace {

constexpr std::string_view kGlobalsLog = "Globals";
constexpr const char* kRelativeUrlError = "Error - pass relative URL here";
// The branch segment of the server root the original shipped with.
constexpr const char* kDefaultServerBranch = "1442612695180";

// What the runtime reports about the device (flash.system.Capabilities).
constexpr std::string_view kRuntimeManufacturer = "Vexmoor Linux";
constexpr std::string_view kRuntimeVersion = "LNX 1,0,0,0";

std::string runtimeOsDescription() {
    utsname name{};
    if (uname(&name) != 0)
        return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

std::string withTrailingSlash(std::string url) {
    if (!url.empty() && url.back() != '/')
        url.push_back('/');
    return url;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Declares the settings this class reads, with their defaults. The
// production server and the content-delivery base are rt's "serverUrl" and
// "cdnUrl" (the local stand-in by default).
void defineSettings() {
    rt::Config& config = rt::Config::instance();
    const auto sameAsProduction = rt::Config::DefaultFunction(
        [](const rt::Config& settings) { return settings.getString("serverUrl"); });
    config.define("qaServerUrl", sameAsProduction);
    config.define("devServerUrl", sameAsProduction);
    config.define("serverBranch", kDefaultServerBranch);
    config.define("applicationId", std::string(Globals::kStoreApplicationId));
    config.define("debugPhpSessId", "", rt::Config::Secrecy::Secret);
    using Group = rt::Config::Group;
    config.describe("qaServerUrl", Group::Server, "the QA environment's server; default: serverUrl");
    config.describe("devServerUrl", Group::Server,
                    "the development environment's server; default: serverUrl");
    config.describe("serverBranch", Group::Server, "the server branch, the first part of every server path");
    config.describe("applicationId", Group::Server,
                    "the application id; it picks the profile (internal, playtest or store)");
    config.describe("debugPhpSessId", Group::Debugging, "a server debug session id (internal profile only)");
}

bool refuseOutsideInternalProfile(const char* what) {
    if (Globals::s_ProfileId == Globals::kProfileInternal)
        return false;
    rt::Log::warning(kGlobalsLog, std::string(what) + " is only available in the internal profile");
    return true;
}

} // namespace

// ---- settings and paths ---------------------------------------------------------------

void Globals::loadSettings() {
    defineSettings();
    const rt::Config& config = rt::Config::instance();
    kProdUrl = withTrailingSlash(config.getString("serverUrl"));
    kQaUrl = withTrailingSlash(config.getString("qaServerUrl"));
    kDevUrl = withTrailingSlash(config.getString("devServerUrl"));
    SERVER_DEV_CDNS.clear();
    for (const std::string& part : splitAt(config.getString("cdnUrl"), ',')) {
        if (std::string base = trimmed(part); !base.empty())
            SERVER_DEV_CDNS.push_back(withTrailingSlash(std::move(base)));
    }

    s_EnvUrl = kProdUrl;
    s_Branch = config.getString("serverBranch");
    // Computed once from the defaults: later changes of s_EnvUrl or s_Branch
    // do not move the paths.
    SERVER_ROOT_DEV_PATH = s_EnvUrl + s_Branch + "/";
    SERVER_ROOT_PATH = SERVER_ROOT_DEV_PATH;
    SERVER_PATH = SERVER_ROOT_DEV_PATH;
    TRANSACTIONS_URL = SERVER_ROOT_DEV_PATH;
    PROCESS_URL = SERVER_ROOT_DEV_PATH;
    XML_PATH = SERVER_ROOT_DEV_PATH + "assets/xml/";
    LEVELS_PATH = XML_PATH + "levels/";
    s_AreSettingsLoaded = true;
}

void Globals::ensureSettingsLoaded() {
    if (!s_AreSettingsLoaded)
        loadSettings();
}

void Globals::reset() {
    s_AreSettingsLoaded = false;
    kProdUrl.clear();
    kQaUrl.clear();
    kDevUrl.clear();
    SERVER_DEV_CDNS.clear();
    SERVER_ROOT_DEV_PATH.clear();
    SERVER_ROOT_PATH.clear();
    SERVER_PATH.clear();
    TRANSACTIONS_URL.clear();
    PROCESS_URL.clear();
    XML_PATH.clear();
    LEVELS_PATH.clear();
    s_EnvUrl.clear();
    s_Branch.clear();
    m_SwfVersion = 0;
    m_PlayerVersion.clear();
    s_Manufacturer.clear();
    m_AbTestId = 0;
    m_AbTestGroupId = 0;
    timeSinceInstall = 0;
    m_LastActiveTime = std::numeric_limits<double>::quiet_NaN();
    playerName.clear();
    phpSessID.clear();
    s_GameCenterPlayerIdHashCrc = 0;
    s_GameCenterPlayerIdHashMd5.clear();
    s_GooglePlayPlayerIdHashCrc = 0;
    s_GooglePlayPlayerIdHashMd5.clear();
    m_FacebookId.clear();
    s_GameCenterPlayerName.clear();
    playerID = -1;
    facebookAppID.clear();
    facebookAccessToken.clear();
    initStageWidth = 0;
    initStageHeight = 0;
    s_GlobalScale = std::numeric_limits<double>::quiet_NaN();
    s_PlayfieldScale = std::numeric_limits<double>::quiet_NaN();
    stage = nullptr;
    nativeOverlay = nullptr;
    nativeStage = nullptr;
    s_DeviceType = kDeviceTypePc;
    s_ProfileId = kProfileInternal;
    s_BuildIdentifier.clear();
    s_MinorVersion = 0;
    m_ScreenCenter = rt::Point();
    s_PriceLocal.clear();
    s_FirstTimePlayer = false;
    s_NewAppVersion = false;
    s_Environment = kEnvironmentProd;
    s_FileIoAne.reset();
    FileIoAne::reset();
    gpu2d = nullptr;
    m_SessionKey.clear();
    s_Uuid.reset();
    s_UuidCrc = 0;
    s_IsSpoofing = false;
    s_DebugPlayerID = -1;
    s_DebugEnvBaseURL.clear();
    s_DebugEnvCdnAssetLocation.clear();
    s_DebugEnvCdnVerLocation.clear();
    s_EnvVer.clear();
}

std::string Globals::DEBUG_PHP_SESS_ID() {
    if (s_ProfileId != kProfileInternal)
        return {};
    defineSettings();
    return rt::Config::instance().getString("debugPhpSessId");
}

// ---- debugging identities -----------------------------------------------------------------

bool Globals::setSpoofing(bool isSpoofing) {
    if (refuseOutsideInternalProfile("Spoofing"))
        return false;
    s_IsSpoofing = isSpoofing;
    return true;
}

bool Globals::setDebugPlayerID(double playerId) {
    if (refuseOutsideInternalProfile("A debugging player id"))
        return false;
    s_DebugPlayerID = playerId;
    return true;
}

bool Globals::setDebugEnvironment(std::string baseUrl, std::string cdnAssetLocation,
                                  std::string cdnVerLocation, std::string version) {
    if (refuseOutsideInternalProfile("A debugging environment"))
        return false;
    s_DebugEnvBaseURL = std::move(baseUrl);
    s_DebugEnvCdnAssetLocation = std::move(cdnAssetLocation);
    s_DebugEnvCdnVerLocation = std::move(cdnVerLocation);
    s_EnvVer = std::move(version);
    return true;
}

// ---- start-up -------------------------------------------------------------------------------

void Globals::init() {
    ensureSettingsLoaded();
    if (!s_FileIoAne)
        s_FileIoAne = std::make_shared<FileIoAne>(kRuntimeManufacturer);
    const bool isPermitted = s_FileIoAne->askPermissionForLocalNotification();
    rt::Log::debug(kGlobalsLog,
                   std::string("askPermissionForLocalNotification ") + (isPermitted ? "true" : "false"));
    // The environment is production in every profile.
    s_Environment = kEnvironmentProd;
    s_BuildIdentifier = engine::Utils::getApplicationVersionString();
    s_FirstTimePlayer = false;
    s_Manufacturer = std::string(kRuntimeManufacturer);
    if (s_Manufacturer.find("iOS") != std::string::npos)
        s_Manufacturer = deviceModelFromOs(runtimeOsDescription());
    const size_t lastDot = s_BuildIdentifier.rfind('.');
    const std::string_view minor = lastDot == std::string::npos
                                       ? std::string_view(s_BuildIdentifier)
                                       : std::string_view(s_BuildIdentifier).substr(lastDot + 1);
    s_MinorVersion = rt::num::toInt32(rt::num::toNumber(minor));
    s_ProfileId = profileForApplicationId(rt::Config::instance().getString("applicationId"));
    for (double part : playerVersionFromText(kRuntimeVersion))
        m_PlayerVersion.push_back(part);
}

uint32_t Globals::profileForApplicationId(std::string_view applicationId) {
    if (applicationId == kPlaytestApplicationId)
        return kProfilePlaytest;
    if (applicationId == kStoreApplicationId)
        return kProfileStore;
    return kProfileInternal;
}

std::string Globals::deviceModelFromOs(std::string_view osDescription) {
    const std::vector<std::string> words = splitAt(osDescription, ' ');
    return words.size() >= 4 ? words[3] : words[0];
}

std::vector<double> Globals::playerVersionFromText(std::string_view versionText) {
    const std::vector<std::string> words = splitAt(versionText, ' ');
    std::vector<double> numbers;
    if (words.size() < 2)
        return numbers;
    for (const std::string& part : splitAt(words[1], ','))
        numbers.push_back(rt::num::toNumber(part));
    return numbers;
}

std::vector<std::string> Globals::setPaths(bool isLocalBuild) {
    ensureSettingsLoaded();
    std::vector<std::string> policyFiles;
    if (isLocalBuild)
        return policyFiles;
    policyFiles.push_back(SERVER_PATH + "crossdomain.xml");
    for (const std::string& base : SERVER_DEV_CDNS)
        policyFiles.push_back(base + "crossdomain.xml");
    for (const std::string& file : policyFiles)
        rt::Log::debug(kGlobalsLog, "cross-domain policy: " + file);
    return policyFiles;
}

void Globals::setGlobalStageScale() {
    if (!nativeStage)
        throw rt::TypeError(
            "Globals.setGlobalStageScale: Cannot access a property or method of a null object reference.",
            1009);
    setGlobalStageScale(nativeStage->stageWidth(), nativeStage->stageHeight());
}

void Globals::setGlobalStageScale(double stageWidth, double stageHeight) {
    const double widthScale = stageWidth / s_UIStageWidth;
    const double heightScale = stageHeight / s_UIStageHeight;
    s_GlobalScale = widthScale < heightScale ? widthScale : heightScale;
    s_PlayfieldScale = s_GlobalScale < 1.75 ? s_GlobalScale : 1.75;
}

// ---- content locations --------------------------------------------------------------------------

std::string Globals::getCdn(std::string_view relativePath) {
    ensureSettingsLoaded();
    if (relativePath.find("http") != std::string_view::npos)
        throw rt::Error(kRelativeUrlError);
    // Data files come from the game server itself.
    if (SERVER_PATH == SERVER_ROOT_PATH && relativePath.find("/xml/") != std::string_view::npos)
        return SERVER_ROOT_DEV_PATH;
    if (SERVER_DEV_CDNS.empty())
        return SERVER_ROOT_DEV_PATH;
    // The same path always maps to the same base, and paths spread over the bases.
    return SERVER_DEV_CDNS[engine::Crc::crc(relativePath) % SERVER_DEV_CDNS.size()];
}

std::string Globals::getAssetUrl(std::string_view relativePath) {
    if (relativePath.substr(0, 4) == "http")
        throw rt::Error(kRelativeUrlError);
    std::string path(relativePath);
    if (path.rfind("assets/", 0) != 0)
        path = "assets/" + path;
    return getCdn(path) + path;
}

bool Globals::fromCdn(std::string_view url) {
    ensureSettingsLoaded();
    for (const std::string& base : SERVER_DEV_CDNS) {
        if (url.find(base) != std::string_view::npos)
            return true;
    }
    return false;
}

uint32_t Globals::parseEnvironment(std::string_view text) {
    if (text == kEnvironmentProdString)
        return kEnvironmentProd;
    if (text == kEnvironmentQaString)
        return kEnvironmentQa;
    return kEnvironmentDevel;
}

std::string Globals::environmentToString(uint32_t environment) {
    if (environment == kEnvironmentProd)
        return std::string(kEnvironmentProdString);
    if (environment == kEnvironmentQa)
        return std::string(kEnvironmentQaString);
    return std::string(kEnvironmentDevelString);
}

// ---- identifiers ----------------------------------------------------------------------------------

void Globals::setUuid(std::string uuid) {
    s_UuidCrc = engine::Crc::crc(uuid);
    s_Uuid = std::move(uuid);
}

// ---- build lines ----------------------------------------------------------------------------------

std::vector<std::string> Globals::buildInfoLines() {
    ensureSettingsLoaded();
    return {
        BuildInfo::lastChangelistLine(),
        "Version: " + s_BuildIdentifier,
        "Branch: " + std::string(BranchInfo::BRANCH),
        "ServerBranch: " + s_Branch,
        "EnvUrl: " + s_EnvUrl,
    };
}

void Globals::traceBuildInfo() {
    for (const std::string& line : buildInfoLines())
        rt::trace(line);
}

} // namespace game
