#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace game::vo {

// A data patch: when a level has loaded and its conditions hold, its actions
// are carried out on the player's world, once per session.
class PatchTagVO : public rt::Object {
    RT_DECLARE_CLASS(PatchTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.game.vo.PatchTagVO";

    PatchTagVO();

    std::string name;
    // Also the listener id under which the patch waits for its conditions.
    int32_t id = 0;
    // -1: any level.
    int32_t levelID = -1;
    // Lists of condition and action records, handed to the event system as they are.
    rt::Value conditions;
    rt::Value actions;
};

} // namespace game::vo
