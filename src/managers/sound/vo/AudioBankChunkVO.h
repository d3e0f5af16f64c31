#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace managers::vo {

// One chunk of an audio bank: the sounds it picks from, and how often it
// repeats before the bank moves on.
class AudioBankChunkVO : public rt::Object {
    RT_DECLARE_CLASS(AudioBankChunkVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.AudioBankChunkVO";

    // The names in order; an item that is no String reads as "" (no usable
    // name). Empty when soundNames is no list.
    std::vector<std::string> names() const;
    bool hasUnusableNames() const;

    // Stored in the data; playback does not use it.
    uint32_t m_Type = 0;
    // Least number of extra plays; negative: the chunk repeats for ever.
    int32_t repeatMin = 0;
    int32_t repeatMax = 0;
    // Names of sound definitions: an Array or a Vector.<String>.
    std::shared_ptr<rt::Object> soundNames;
};

} // namespace managers::vo
