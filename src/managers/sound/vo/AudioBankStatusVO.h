#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// The progress of one playing audio bank; each channel the bank starts
// carries it, so the bank goes on when that channel completes.
class AudioBankStatusVO : public rt::Object {
    RT_DECLARE_CLASS(AudioBankStatusVO)

public:
    AudioBankStatusVO() = default;
    explicit AudioBankStatusVO(std::string bankName) : bankName(std::move(bankName)) {}

    int32_t curChunk = 0;
    // Plays made from the current chunk.
    int32_t curRepeat = 0;
    // Extra plays allowed for the current chunk; -1 for ever. The first
    // chunk of a new status is allowed none.
    int32_t chunkRepeatCnt = 0;
    std::string bankName;
    std::string lastSoundName;
};

} // namespace managers::vo
