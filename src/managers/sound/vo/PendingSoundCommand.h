#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>

namespace managers::vo {

class SoundObjVO;

// A play request waiting for its sound to load.
struct PendingSoundCommand {
    std::shared_ptr<SoundObjVO> m_SoundObj;
    uint32_t m_Flags = 0;
    // The play options (an object), or null.
    rt::Value m_Options = rt::Value::null();
};

} // namespace managers::vo
