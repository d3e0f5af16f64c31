#pragma once

#include <string>
#include <vector>

namespace rt {

// What the runtime reports about the device, as the mobile runtime's
// Capabilities did. On Linux the operating-system text is "Linux <release>
// <machine>" (its last word names the machine, as a phone's model identifier
// ends the mobile description); the setting "deviceOs" replaces it, so a run
// can pose as another device. The languages come from the setting "language".
class Capabilities {
public:
    Capabilities() = delete;

    static std::string os();
    static std::string manufacturer();
    // The primary language code of the first preferred language ("en" for "en-US").
    static std::string language();
    // The preferred languages, most preferred first (one entry: the setting "language").
    static std::vector<std::string> languages();
};

} // namespace rt
