#include "engine/app/BuildInfo.h"

#include "rt/app/Config.h"

namespace game {

std::string BuildInfo::lastChangelistLine() {
    rt::Config& config = rt::Config::instance();
    config.define("lastChangelistLine", "Change " + std::string(lastChangelist) + " (local build)");
    return config.getString("lastChangelistLine");
}

} // namespace game
