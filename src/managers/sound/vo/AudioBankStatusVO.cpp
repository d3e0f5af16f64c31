/*
 * Registers the five progress fields of a playing bank by name; they start at the defaults that
 * the class declares in its header.
 */
#include "managers/sound/vo/AudioBankStatusVO.h"

namespace managers::vo {

RT_DEFINE_CLASS(AudioBankStatusVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("curChunk", &AudioBankStatusVO::curChunk);
    c.field("curRepeat", &AudioBankStatusVO::curRepeat);
    c.field("chunkRepeatCnt", &AudioBankStatusVO::chunkRepeatCnt);
    c.field("bankName", &AudioBankStatusVO::bankName);
    c.field("lastSoundName", &AudioBankStatusVO::lastSoundName);
})

} // namespace managers::vo
