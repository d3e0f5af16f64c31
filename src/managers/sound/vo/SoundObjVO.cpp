/*
 * Registers by name the fields that tie a sound definition to its loaded sounds, its latest
 * channel and its last play time; the includes complete the types that the header only declares.
 */
#include "managers/sound/vo/SoundObjVO.h"

#include "managers/sound/vo/SoundTagVO.h"
#include "rt/audio/Sound.h"
#include "rt/audio/SoundChannel.h"
#include "rt/lang/Vector.h"

namespace managers::vo {

RT_DEFINE_CLASS(SoundObjVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_SoundTagVO", &SoundObjVO::m_SoundTagVO);
    c.field("sound", &SoundObjVO::sound);
    c.field("sounds", &SoundObjVO::sounds);
    c.field("destroyOnComplete", &SoundObjVO::destroyOnComplete);
    c.field("latestChannel", &SoundObjVO::latestChannel);
    c.field("lastPlayedTime", &SoundObjVO::lastPlayedTime);
})

} // namespace managers::vo
