/*
 * Reads the project hash from the configuration anew on each call.
 */
#include "engine/app/ProjectInfo.h"

#include "rt/app/Config.h"

namespace game {

uint32_t ProjectInfo::PROJECT_HASH() {
    return rt::Config::instance().getUint("projectId");
}

} // namespace game
