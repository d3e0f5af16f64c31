#include "managers/session/GlobalDataManager.h"

#include "engine/app/Globals.h"
#include "engine/defs/GlobalData.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SessionServices.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/io/File.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <typeinfo>

namespace managers {

namespace {

constexpr std::string_view kGlobalDataManagerLog = "GlobalDataManager";

bool isUnder(std::string_view location, const std::string& base) {
    // Bases end in "/", so the host cannot be extended ("http://cdn.test.evil/").
    return !base.empty() && base.back() == '/' && location.size() > base.size() && location.starts_with(base);
}

bool hasParentSegment(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// A cached copy that does not decode (a sign-in page answered with 200, say)
// would be read again at every start and the file never asked for anew:
// it goes, so that the next load downloads the file.
void dropCachedCopy(const std::string& path) {
    if (!AssetManager::isPathCachable(path))
        return;
    const std::shared_ptr<rt::File> cached = AssetManager::getHttpCachedVersion(path);
    if (!cached || !cached->exists() || cached->isDirectory())
        return;
    try {
        cached->deleteFile();
    } catch (const rt::Error& error) {
        rt::Log::warning(kGlobalDataManagerLog,
                         "GlobalDataManager: cannot drop the cached " + path + ": " + error.what());
    }
}

} // namespace

// ---- where the table comes from ---------------------------------------------------------------

bool GlobalDataManager::isAcceptedDataFileLocation(std::string_view location) {
    if (location.empty() || location.back() == '/')
        return false;
    // White space, control characters and backslashes have no place in an
    // asset path and are read differently by different URL parsers.
    const bool hasOddCharacter = std::any_of(location.begin(), location.end(), [](char character) {
        const auto code = static_cast<unsigned char>(character);
        return code <= 0x20 || code == 0x7F || character == '\\';
    });
    if (hasOddCharacter)
        return false;
    const std::string_view path = location.substr(0, location.find_first_of("?#"));
    if (hasParentSegment(path))
        return false;
    if (location.starts_with("http://") || location.starts_with("https://")) {
        game::Globals::ensureSettingsLoaded();
        const bool isOnCdn =
            std::any_of(game::Globals::SERVER_DEV_CDNS.begin(), game::Globals::SERVER_DEV_CDNS.end(),
                        [location](const std::string& base) { return isUnder(location, base); });
        return isOnCdn || isUnder(location, game::Globals::s_EnvUrl) ||
               isUnder(location, game::Globals::SERVER_ROOT_PATH);
    }
    // A relative asset path: no other scheme, no drive or absolute path, and
    // nothing the loader would take for a URL (it downloads any path that
    // begins with "http").
    return location.find(':') == std::string_view::npos && location.front() != '/' &&
           !location.starts_with("http");
}

bool GlobalDataManager::setGlobalDataFile(std::string_view globalDataPathUrl) {
    if (!isAcceptedDataFileLocation(globalDataPathUrl)) {
        rt::Log::warning(kGlobalDataManagerLog, "GlobalDataManager: ignoring the data file location \"" +
                                          std::string(globalDataPathUrl) +
                                          "\": neither a relative path nor under the content or game server");
        return false;
    }
    s_GlobalDataAssetPath = std::string(globalDataPathUrl);
    return true;
}

// ---- loading ----------------------------------------------------------------------------------

void GlobalDataManager::init() {
    s_LoadingPath = s_GlobalDataAssetPath;
    loadLocally();
}

bool GlobalDataManager::loadLocally() {
    rt::Log::info(kGlobalDataManagerLog, "loading globalData: " + s_LoadingPath);
    const uint32_t loadId = ++s_LoadId;
    auto args = loader::LoadArgumentsVO::create(
        [loadId](const rt::ByteArrayPtr& bytes, const std::vector<rt::Value>&) {
            if (loadId == s_LoadId && !m_Inited)
                readByteArray(*bytes);
        },
        [loadId](rt::Event& event) { onDataFileFailed(loadId, event); });
    const int32_t cancelKey = SnoAssetManager::load(s_LoadingPath, std::move(args));
    if (cancelKey == AssetManager::kInvalidCancelKey) {
        auto refused = rt::Event::create(rt::Event::kIoError);
        onDataFileFailed(loadId, *refused);
        return false;
    }
    return true;
}

void GlobalDataManager::onDataFileFailed(uint32_t loadId, rt::Event& event) {
    if (loadId != s_LoadId || m_Inited)
        return;
    dropCachedCopy(s_LoadingPath);
    if (s_LoadingPath != kBaseAssetFile) {
        rt::Log::warning(kGlobalDataManagerLog, "GlobalDataManager: data file " + s_LoadingPath + " failed (" +
                                          event.toString() + "); reading the packaged file");
        s_LoadingPath = std::string(kBaseAssetFile);
        loadLocally();
        return;
    }
    rt::Log::error(kGlobalDataManagerLog, "GlobalDataManager: the packaged data file failed: " + event.toString());
    showDataFileFailure();
}

void GlobalDataManager::showDataFileFailure() {
    SessionServices& services = SessionServices::get();
    // Nothing can start without the table: the button starts the load over.
    services.showNativeAlert("", services.localizedMessage(kDataFileFailedTag), "OK", [] {
        if (m_Inited)
            return;
        s_LoadingPath = s_GlobalDataAssetPath;
        loadLocally();
    });
}

void GlobalDataManager::readByteArray(rt::ByteArray& byteArray) {
    RegisterClassAliases::registerClassAliases();
    const rt::Value table = byteArray.readObject();
    // The table is a plain object of "Class.field" keys: an array or a record
    // would answer lookups of its own members.
    const rt::Object* object = table.isObject() ? table.asObject().get() : nullptr;
    if (!object || typeid(*object) != typeid(rt::Object) || object->classInfo() ||
        !object->unknownAlias().empty())
        throw rt::DecodeError("GlobalDataManager: the data file holds " + rt::getQualifiedClassName(table) +
                              ", not a table");
    engine::GlobalData::install(table.asObject());
    m_Inited = true;
}

// ---- the table ----------------------------------------------------------------------------------

rt::Value GlobalDataManager::getData(std::string_view alias) {
    return engine::GlobalData::get(alias);
}

void GlobalDataManager::setData(std::string_view alias, const rt::Value& object) {
    engine::GlobalData::set(alias, object);
}

const std::shared_ptr<rt::Object>& GlobalDataManager::data() {
    return engine::GlobalData::table();
}

void GlobalDataManager::cleanup() {
    engine::GlobalData::clear();
}

// ---- tests ----------------------------------------------------------------------------------------

void GlobalDataManager::reset() {
    s_GlobalDataAssetPath = std::string(kBaseAssetFile);
    s_LoadingPath.clear();
    ++s_LoadId;
    engine::GlobalData::clear();
    m_Inited = false;
    m_DailyNewsInited = false;
    m_DailyNewsFailed = false;
    s_JsonNews.clear();
    s_RawDailyNewsPanels.clear();
    s_LocalizedDailyNewsPanel.clear();
    s_BannerRequest.reset();
}

} // namespace managers
