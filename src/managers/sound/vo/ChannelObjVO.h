#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Value.h"

#include <memory>

namespace rt {
class SoundChannel;
}

namespace managers::vo {

class AudioBankStatusVO;
class SoundObjVO;

// One active channel of the sound manager.
class ChannelObjVO : public rt::Object {
    RT_DECLARE_CLASS(ChannelObjVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.ChannelObjVO";

    std::shared_ptr<SoundObjVO> soundObj;
    std::shared_ptr<rt::SoundChannel> channel;
    bool destroyOnComplete = false;
    bool looping = false;
    // The bank that started the channel, which goes on when it completes.
    std::shared_ptr<AudioBankStatusVO> bankStatus;
    // The channel type (String), or null when the request gave none.
    rt::Value type = rt::Value::null();
};

} // namespace managers::vo
