/*
 * Registers the fields of an active channel by name; the headers included here complete the types
 * of its definition, bank progress and audio channel, which its own header only declares.
 */
#include "managers/sound/vo/ChannelObjVO.h"

#include "managers/sound/vo/AudioBankStatusVO.h"
#include "managers/sound/vo/SoundObjVO.h"
#include "rt/audio/SoundChannel.h"

namespace managers::vo {

RT_DEFINE_CLASS(ChannelObjVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("soundObj", &ChannelObjVO::soundObj);
    c.field("channel", &ChannelObjVO::channel);
    c.field("destroyOnComplete", &ChannelObjVO::destroyOnComplete);
    c.field("looping", &ChannelObjVO::looping);
    c.field("bankStatus", &ChannelObjVO::bankStatus);
    c.field("type", &ChannelObjVO::type);
})

} // namespace managers::vo
