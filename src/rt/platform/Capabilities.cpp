/*
 * Reports the device's system text, maker and languages, with settings from Config taking part in
 * all but the maker.
 */
#include "rt/platform/Capabilities.h"

#include "rt/app/Config.h"

#include <sys/utsname.h>

namespace rt {

namespace {

constexpr const char* kManufacturer = "Vexmoor Linux";

std::string unameDescription() {
    utsname name{};
    if (uname(&name) != 0)
        return "Linux";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

} // namespace

std::string Capabilities::os() {
    std::string configured = Config::instance().getString("deviceOs");
    // An empty "deviceOs" counts as unset, so uname is asked only then.
    return configured.empty() ? unameDescription() : configured;
}

std::string Capabilities::manufacturer() {
    return kManufacturer;
}

std::string Capabilities::language() {
    const std::string preferred = languages().front();
    // With no separator find_first_of returns npos and the whole text is kept: "en_US" gives "en",
    // "en" stays "en".
    return preferred.substr(0, preferred.find_first_of("-_"));
}

std::vector<std::string> Capabilities::languages() {
    return {Config::instance().getString("language")};
}

} // namespace rt
