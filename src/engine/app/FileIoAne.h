#pragma once

#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class ByteArray;
}

namespace game {

// The program's own platform extension ("com.vexmoor.fileIoAne"): read-only
// memory-mapped access to the asset stash, unique identifiers and a few
// device services. Globals::init makes the one instance (Globals::s_FileIoAne).
//
// The first instance creates the extension context, which every instance
// shares and which lives as long as the process; only that first instance
// counts as available. Each method checks its guard (availability and/or the
// device type) before it reaches the native side; a native function that this
// platform does not offer throws rt::ArgumentError #3500.
//
// On Linux the native side offers "init2", "readBytes", "getUid",
// "getLocale", "suppressLowMemoryWarnings" and
// "askPermissionForLocalNotification"; the device type is desktop.
class FileIoAne : public rt::EventDispatcher {
public:
    static constexpr uint32_t kDeviceTypeNone = 0;
    static constexpr uint32_t kDeviceTypeIos = 1;
    static constexpr uint32_t kDeviceTypeAndroid = 2;
    static constexpr uint32_t kDeviceTypeDesktop = 3;
    static constexpr std::string_view kExtensionId = "com.vexmoor.fileIoAne";
    static constexpr std::string_view s_ContextType = "FileIoAne";
    // Longer stash paths are cut to this many bytes, as the native side's buffer does.
    static constexpr size_t kMaxPathBytes = 1022;

    // The device type comes from the runtime's manufacturer text: "iOS" or
    // "Android" in it, else desktop.
    explicit FileIoAne(std::string_view manufacturer);
    ~FileIoAne() override;

    bool isAvailable() const { return m_IsAvailable; }
    uint32_t deviceType() const { return m_DeviceType; }

    // ---- the stash ----
    // Maps the file at the native path for readBytes. False when this
    // instance is not available or the file cannot be opened or mapped (an
    // empty one included); an earlier mapping then stays.
    bool init(std::string_view path);
    // Copies `length` bytes of the mapped file from `offset` into `bytes` at
    // `position`, after setting the array's length to position + length.
    // False, with the array untouched, when nothing is mapped, a value is not
    // a whole non-negative number in range, or the range lies outside the file.
    [[nodiscard]] bool readBytes(rt::ByteArray& bytes, double position, double offset, double length);

    // ---- device services ----
    // A new identifier of 8-4-4-4-12 upper-case hexadecimal digits.
    std::string getUid();
    // The locale's identifier on iOS; nullopt elsewhere.
    std::optional<std::string> getLocale();
    void suppressLowMemoryWarnings();
    bool askPermissionForLocalNotification();

    // ---- functions the program never calls (not offered on this platform) ----
    std::optional<std::string> getGlExtensionString();
    // Dispatches ExpansionAvailableEvent afterwards, whether or not the guard held.
    void initExpansion(int32_t versionCode);
    void sd(std::string_view message);
    bool isWifiEnabled();
    void showWifiSetting();
    bool isObbMounted();

    // Drops the shared context and its mapping: the next instance creates
    // it again (tests).
    static void reset();

private:
    class ExtensionContext;

    uint32_t m_DeviceType = kDeviceTypeNone;
    bool m_IsAvailable = false;

    static inline std::shared_ptr<ExtensionContext> s_ExtensionContext;
};

} // namespace game
