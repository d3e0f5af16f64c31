#include "generated/io2/EncounterSaveData.h"

namespace io2 {

int32_t EncounterSaveData::makeEncounterKey(int32_t monsterId, int32_t evolutionStage) {
    // Unsigned arithmetic: stage 4 and above reach the sign bit.
    const uint32_t key =
        (static_cast<uint32_t>(evolutionStage) << 29) | (static_cast<uint32_t>(monsterId) & 0x1FFFFFFFu);
    return static_cast<int32_t>(key);
}

} // namespace io2
