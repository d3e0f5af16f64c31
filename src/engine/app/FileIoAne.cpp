#include "engine/app/FileIoAne.h"

#include "engine/app/ExpansionAvailableEvent.h"
#include "engine/util/Utils.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/io/MappedFile.h"
#include "rt/lang/Error.h"

#include <cmath>
#include <limits>
#include <optional>

namespace game {

namespace {

constexpr std::string_view kFileIoAneLog = "FileIoAne";

// A whole, non-negative number no larger than `limit`.
std::optional<uint64_t> wholeNumber(double value, double limit) {
    if (!std::isfinite(value) || value < 0 || value > limit || std::floor(value) != value)
        return std::nullopt;
    return static_cast<uint64_t>(value);
}

} // namespace

// ---- the native side ------------------------------------------------------------------------

// The native half of the extension, in process. It holds the stash mapping,
// which lasts until the context goes.
class FileIoAne::ExtensionContext {
public:
    bool init2(std::string_view path) {
        const std::string nativePath(path.substr(0, kMaxPathBytes));
        std::optional<rt::MappedFile> mapped = rt::MappedFile::open(nativePath);
        if (!mapped) {
            rt::Log::warning(kFileIoAneLog, "fileIoAne: Can't read " + nativePath);
            return false;
        }
        m_Stash = std::move(mapped);
        return true;
    }

    bool readBytes(rt::ByteArray& bytes, double position, double offset, double length) {
        if (!m_Stash)
            return false;
        const std::optional<uint64_t> targetPosition = wholeNumber(position, 0xFFFFFFFFu);
        const std::optional<uint64_t> sourceOffset = wholeNumber(offset, 9007199254740992.0);
        const std::optional<uint64_t> count = wholeNumber(length, 0xFFFFFFFFu);
        if (!targetPosition || !sourceOffset || !count)
            return false;
        return m_Stash->readInto(bytes, static_cast<uint32_t>(*targetPosition), *sourceOffset,
                                 static_cast<uint32_t>(*count));
    }

    std::string getUid() { return engine::Utils::createUid(); }
    std::string getLocale() { return rt::Config::instance().getString("language"); }
    void suppressLowMemoryWarnings() {
        rt::Log::info(kFileIoAneLog, "fileIoAne: suppressLowMemoryWarnings invoked");
    }
    // Linux has no permission prompt for local notifications.
    bool askPermissionForLocalNotification() { return false; }

    // A function this platform's native side does not offer.
    [[noreturn]] static void missing(std::string_view name) {
        throw rt::ArgumentError("Error #3500: The extension context does not have a method with the name " +
                                    std::string(name) + ".",
                                3500);
    }

private:
    std::optional<rt::MappedFile> m_Stash;
};

// ---- the script side ------------------------------------------------------------------------

FileIoAne::FileIoAne(std::string_view manufacturer) {
    if (!s_ExtensionContext) {
        s_ExtensionContext = std::make_shared<ExtensionContext>();
        rt::trace("FileIoAne: createExtensionContext successful");
        m_IsAvailable = true;
    }
    if (manufacturer.find("iOS") != std::string_view::npos)
        m_DeviceType = kDeviceTypeIos;
    else if (manufacturer.find("Android") != std::string_view::npos)
        m_DeviceType = kDeviceTypeAndroid;
    else
        m_DeviceType = kDeviceTypeDesktop;
}

FileIoAne::~FileIoAne() = default;

void FileIoAne::reset() {
    s_ExtensionContext.reset();
}

bool FileIoAne::init(std::string_view path) {
    if (!m_IsAvailable || !s_ExtensionContext)
        return false;
    return s_ExtensionContext->init2(path);
}

bool FileIoAne::readBytes(rt::ByteArray& bytes, double position, double offset, double length) {
    // Not guarded by availability: it reads the shared context's mapping.
    return s_ExtensionContext && s_ExtensionContext->readBytes(bytes, position, offset, length);
}

std::string FileIoAne::getUid() {
    if (m_DeviceType == kDeviceTypeIos && s_ExtensionContext)
        return s_ExtensionContext->getUid();
    return engine::Utils::createUid();
}

std::optional<std::string> FileIoAne::getLocale() {
    if (m_DeviceType != kDeviceTypeIos || !s_ExtensionContext)
        return std::nullopt;
    return s_ExtensionContext->getLocale();
}

void FileIoAne::suppressLowMemoryWarnings() {
    if (m_DeviceType == kDeviceTypeIos && s_ExtensionContext)
        s_ExtensionContext->suppressLowMemoryWarnings();
}

bool FileIoAne::askPermissionForLocalNotification() {
    if (!m_IsAvailable || m_DeviceType != kDeviceTypeIos)
        return false;
    return s_ExtensionContext->askPermissionForLocalNotification();
}

std::optional<std::string> FileIoAne::getGlExtensionString() {
    if (!m_IsAvailable)
        return std::nullopt;
    ExtensionContext::missing("getGlExtensionString");
}

void FileIoAne::initExpansion(int32_t) {
    if (m_IsAvailable)
        ExtensionContext::missing("initExpansion");
    ExpansionAvailableEvent event(false, false);
    dispatchEvent(event);
}

void FileIoAne::sd(std::string_view) {
    if (m_IsAvailable)
        ExtensionContext::missing("sdTrace");
}

bool FileIoAne::isWifiEnabled() {
    if (m_DeviceType != kDeviceTypeAndroid || !m_IsAvailable)
        return false;
    ExtensionContext::missing("isWifiEnabled");
}

void FileIoAne::showWifiSetting() {
    if (m_DeviceType == kDeviceTypeAndroid && m_IsAvailable)
        ExtensionContext::missing("showWifiSetting");
}

bool FileIoAne::isObbMounted() {
    if (m_DeviceType != kDeviceTypeAndroid || !m_IsAvailable)
        return false;
    ExtensionContext::missing("isObbMounted");
}

} // namespace game
