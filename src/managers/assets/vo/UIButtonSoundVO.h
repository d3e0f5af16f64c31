#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// The sound a named button plays.
class UIButtonSoundVO : public rt::Object {
    RT_DECLARE_CLASS(UIButtonSoundVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.UIButtonSoundVO";

    // The lookup key; "default" for the sound of buttons without their own.
    std::string m_Name;
    // A sound id of the sound manager; valid ids are 1 or more.
    int32_t m_SoundId = 0;
};

} // namespace managers::vo
