#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>

namespace engine::vo {

// The state and sub-state of one placed object of a level, kept between
// sessions; at most one per (level, luid).
class GameObjStateVO : public rt::Object {
    RT_DECLARE_CLASS(GameObjStateVO)

public:
    int32_t state() const { return _state; }
    void setState(int32_t value) { _state = value; }
    int32_t subState() const { return _subState; }
    void setSubState(int32_t value) { _subState = value; }

    int32_t level = 0;
    int32_t luid = 0;
    // Stored under these names; read and written through the accessors.
    int32_t _state = 0;
    int32_t _subState = 0;
};

} // namespace engine::vo
