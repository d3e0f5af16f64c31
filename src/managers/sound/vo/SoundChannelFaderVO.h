#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class SoundChannel;
}

namespace managers::vo {

// A running fade of one channel's volume, stepped by the sound manager's update.
struct SoundChannelFaderVO {
    static constexpr uint32_t kDirectionIn = 0;
    static constexpr uint32_t kDirectionOut = 1;
    // A channel stopped without its entry: its kind is not known.
    static constexpr uint32_t kAudioTypeUnknown = 0xFFFFFFFFu;

    uint32_t m_Direction = kDirectionIn;
    // getTimer ms at which the fade is over.
    int32_t m_EndTime = 0;
    std::string m_DebugName;
    std::shared_ptr<rt::SoundChannel> m_Channel;
    // The kind of sound (SoundTagVO::m_Type) the channel plays.
    uint32_t m_AudioType = kAudioTypeUnknown;
    double m_BaseVolume = 0;
    // 1 / the fade's length in ms.
    double m_InverseDurationMs = 0;
};

} // namespace managers::vo
