/*
 * Registers the bank record's fields by name and turns its untyped chunk list into typed chunk
 * records.
 */
#include "managers/sound/vo/AudioBankVO.h"

#include "managers/sound/vo/AudioBankChunkVO.h"
#include "managers/sound/vo/SoundRecordLists.h"

namespace managers::vo {

RT_DEFINE_CLASS(AudioBankVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("name", &AudioBankVO::name);
    c.field("looping", &AudioBankVO::looping);
    c.field("volume", &AudioBankVO::volume);
    c.field("chunks", &AudioBankVO::chunks);
})

std::vector<std::shared_ptr<AudioBankChunkVO>> AudioBankVO::chunkList() const {
    std::vector<std::shared_ptr<AudioBankChunkVO>> list;
    const std::vector<rt::Value>* items = soundRecordListItems(chunks);
    if (!items)
        return list;
    for (const rt::Value& item : *items) {
        std::shared_ptr<AudioBankChunkVO> chunk = item.as<AudioBankChunkVO>();
        // One item of another kind empties the whole result, so a chunk's index here is its index
        // in the data.
        if (!chunk)
            return {};
        list.push_back(std::move(chunk));
    }
    return list;
}

// Stops at the first item that is no chunk record; an empty list passes, though chunkList() is
// empty for it too.
bool AudioBankVO::hasUnusableChunks() const {
    const std::vector<rt::Value>* items = soundRecordListItems(chunks);
    if (!items)
        return true;
    for (const rt::Value& item : *items) {
        if (!item.is<AudioBankChunkVO>())
            return true;
    }
    return false;
}

} // namespace managers::vo
