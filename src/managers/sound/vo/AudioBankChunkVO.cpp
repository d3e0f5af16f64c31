/*
 * Registers the chunk record's fields by name and reads its sound list out as plain strings.
 */
#include "managers/sound/vo/AudioBankChunkVO.h"

#include "managers/sound/vo/SoundRecordLists.h"

namespace managers::vo {

RT_DEFINE_CLASS(AudioBankChunkVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Type", &AudioBankChunkVO::m_Type);
    c.field("repeatMin", &AudioBankChunkVO::repeatMin);
    c.field("repeatMax", &AudioBankChunkVO::repeatMax);
    c.field("soundNames", &AudioBankChunkVO::soundNames);
})

std::vector<std::string> AudioBankChunkVO::names() const {
    std::vector<std::string> list;
    const std::vector<rt::Value>* items = soundRecordListItems(soundNames);
    if (!items)
        return list;
    list.reserve(items->size());
    // Items that are no String keep their place as "": the list "a", 7, "b" gives "a", "", "b".
    for (const rt::Value& item : *items)
        list.push_back(item.isString() ? item.asString() : std::string());
    return list;
}

// Tells a missing list from an empty one, which names() does not: no list is unusable, an empty
// list passes.
bool AudioBankChunkVO::hasUnusableNames() const {
    const std::vector<rt::Value>* items = soundRecordListItems(soundNames);
    if (!items)
        return true;
    for (const rt::Value& item : *items) {
        if (!item.isString())
            return true;
    }
    return false;
}

} // namespace managers::vo
