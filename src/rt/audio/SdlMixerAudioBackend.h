#pragma once

#include "rt/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <span>

namespace rt {

// The sound device, through SDL2_mixer: clips are decoded in full once (MP3
// among the formats), voices play on a fixed number of mixer channels (the
// setting "audioChannels", 32 by default), and a start with none free gives
// kNoVoice. SDL reports a finished channel on its audio thread; the
// completion is handed to the main thread and runs in the application's next
// frame (or at deliverCompletions).
//
// The device opens with SDL's chosen driver (SDL_AUDIODRIVER, or the dummy
// driver of headless runs, see chooseSdlDrivers), and with the dummy driver
// when that fails, so a machine without sound still plays, into nothing, at
// the right pace. Only one backend holds the mixer at a time; another one
// made meanwhile stays closed and decodes nothing.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    static constexpr int32_t kDefaultChannels = 32;
    static constexpr const char* kChannelsSetting = "audioChannels";

    // channels 0: the setting.
    static std::shared_ptr<SdlMixerAudioBackend> create(int32_t channels = 0);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool isOpen() const;
    int32_t channelCount() const;
    // Voices started and not yet finished or stopped.
    int32_t playingCount() const;

    std::shared_ptr<AudioClip> decode(std::span<const uint8_t> bytes) override;
    VoiceId start(const std::shared_ptr<AudioClip>& clip, double startMs, int32_t loops,
                  const SoundTransform& transform, Completion onComplete) override;
    void setTransform(VoiceId voice, const SoundTransform& transform) override;
    void stop(VoiceId voice) override;

    // Runs the completions of the voices that finished since the last call.
    void deliverCompletions();

    struct Device;

private:
    explicit SdlMixerAudioBackend(int32_t channels);

    std::shared_ptr<Device> m_Device;
};

} // namespace rt
