#pragma once

#include "rt/lang/ClassRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace managers::vo {

class AudioBankChunkVO;

// Music or ambience assembled at play time: chunks of sound names, played in
// order, each repeated a drawn number of times.
class AudioBankVO : public rt::Object {
    RT_DECLARE_CLASS(AudioBankVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.AudioBankVO";

    // The chunks as records, in playing order; empty when `chunks` is no list
    // of them (an Array or a Vector.<AudioBankChunkVO>).
    std::vector<std::shared_ptr<AudioBankChunkVO>> chunkList() const;
    bool hasUnusableChunks() const;

    // Looked up without regard to case.
    std::string name;
    // Wraps to the first chunk after the last; otherwise the bank ends when a
    // chunk is used up.
    bool looping = false;
    // Stored in the data; playback does not use it.
    double volume = 1;
    std::shared_ptr<rt::Object> chunks;
};

} // namespace managers::vo
