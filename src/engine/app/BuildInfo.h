#pragma once

#include <string>
#include <string_view>

namespace game {

// The build's version-control record.
class BuildInfo {
public:
    BuildInfo() = delete;

    // The last change that went into this build.
    static constexpr std::string_view lastChangelist = "1778457";
    // That change's line (number, date, author, description), written by the
    // build system into the setting "lastChangelistLine".
    static std::string lastChangelistLine();
};

} // namespace game
