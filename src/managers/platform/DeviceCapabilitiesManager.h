#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace managers {

namespace vo {
class DeviceTag;
}

// Recognises the device model from the device table of the data file and
// tells the presentation whether it has little memory (reduced backgrounds
// and battle effects then).
class DeviceCapabilitiesManager {
public:
    static constexpr const char* kDataKeyDevices = "DeviceCapabilitiesManager.s_Devices";
    // Devices below this many megabytes have little memory.
    static constexpr int32_t kMaxMemoryMegabytesDefault = 1024;

    DeviceCapabilitiesManager() = delete;

    // ---- life cycle (the start-up step "DeviceCapabilitiesManager") ----
    static void registerClassAliases();
    static void init();
    static bool inited() { return s_Inited; }
    static void loadLocal();
    // Chooses the device: an entry naming the model exactly, else the first
    // entry whose name occurs in the model's name.
    static void loadFinalize(const std::vector<std::shared_ptr<vo::DeviceTag>>& deviceTags);
    // Back to the state at process start (tests).
    static void reset();

    // True for an unrecognised device, and until the step has run.
    static bool isLowMemory();
    // The recognised device, or null.
    static const std::shared_ptr<vo::DeviceTag>& deviceTag() { return s_DeviceTag; }

private:
    static inline bool s_Inited = false;
    static inline std::shared_ptr<vo::DeviceTag> s_DeviceTag;
};

} // namespace managers
