/*
 * Matches the model name at the end of the operating-system text against a table of known devices
 * and keeps the match for the memory query. init() reads the table through loadLocal(), which
 * hands it to loadFinalize() for the choice. Until a match is stored, isLowMemory() answers with
 * the cautious value.
 */
#include "managers/platform/DeviceCapabilitiesManager.h"

#include "managers/assets/RecordList.h"
#include "managers/session/vo/DeviceTag.h"
#include "rt/app/Log.h"
#include "rt/platform/Capabilities.h"

#include <string>

namespace managers {

namespace {

constexpr std::string_view kDeviceCapabilitiesManagerLog = "DeviceCapabilitiesManager";

} // namespace

// ---- life cycle -------------------------------------------------------------------------------

void DeviceCapabilitiesManager::registerClassAliases() {
    rt::registerClassAlias(vo::DeviceTag::kAlias, vo::DeviceTag::staticClassInfo());
}

void DeviceCapabilitiesManager::init() {
    loadLocal();
    s_Inited = true;
}

void DeviceCapabilitiesManager::loadLocal() {
    loadFinalize(RecordList::read<vo::DeviceTag>(kDataKeyDevices, kDeviceCapabilitiesManagerLog));
}

void DeviceCapabilitiesManager::loadFinalize(const std::vector<std::shared_ptr<vo::DeviceTag>>& deviceTags) {
    const std::string os = rt::Capabilities::os();
    // The model identifier ends the operating-system text.
    const size_t lastSpace = os.rfind(' ');
    // For example "iPhone OS 9.3 iPad4,1" gives "iPad4,1". A text without a space is used whole,
    // and one ending in a space gives an empty name.
    const std::string name = lastSpace == std::string::npos ? os : os.substr(lastSpace + 1);

    std::shared_ptr<vo::DeviceTag> chosen;
    // The exact pass covers the whole table before any partial match is tried, so an entry "iPad4"
    // listed earlier can't take "iPad4,1" from its own entry.
    for (const auto& device : deviceTags) {
        if (device && device->m_DeviceName == name) {
            chosen = device;
            break;
        }
    }
    // An entry naming a model family covers every model identifier that contains it.
    if (!chosen && !name.empty()) {
        // The first entry in table order wins here: with "iPad" listed before "iPad4", the name
        // "iPad4,1" gets "iPad".
        for (const auto& device : deviceTags) {
            if (device && name.find(device->m_DeviceName) != std::string::npos) {
                chosen = device;
                break;
            }
        }
    }
    // Stored even when null, so loading again without a match drops the device found before.
    s_DeviceTag = chosen;

    if (chosen) {
        rt::Log::info(kDeviceCapabilitiesManagerLog, "Found deviceType: " + chosen->m_DeviceName);
        rt::Log::info(kDeviceCapabilitiesManagerLog,
                      "Total memory available: " + std::to_string(chosen->m_TotalMemoryMegabytes) + " mb");
    } else {
        rt::Log::info(kDeviceCapabilitiesManagerLog, "Could not identify os: " + os +
                                       " man: " + rt::Capabilities::manufacturer() + " device: " + name);
    }
}

void DeviceCapabilitiesManager::reset() {
    s_Inited = false;
    s_DeviceTag.reset();
}

// ---- queries ----------------------------------------------------------------------------------

bool DeviceCapabilitiesManager::isLowMemory() {
    // The limit itself is not low: 1024 megabytes gives false, 1023 gives true. The null test
    // comes first because it guards the access after it.
    return !s_DeviceTag || s_DeviceTag->m_TotalMemoryMegabytes < kMaxMemoryMegabytesDefault;
}

} // namespace managers
