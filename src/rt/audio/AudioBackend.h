#pragma once

#include "rt/audio/SoundTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace rt {

// Audio decoded once into what the backend plays; shared by every channel
// that plays it, so it lives as long as the last of them.
class AudioClip {
public:
    virtual ~AudioClip();
    // The length of one pass, in milliseconds.
    virtual double lengthMs() const = 0;
};

// What Sound and SoundChannel play through: the sound device (SdlMixerAudioBackend)
// or, in tests, a recorder (RecordingAudioBackend). Main thread only.
class AudioBackend {
public:
    // Names one start of a clip; never reused. kNoVoice: nothing started.
    using VoiceId = uint64_t;
    static constexpr VoiceId kNoVoice = 0;
    // Runs on the main thread, once, when a voice ends by itself; never after stop.
    using Completion = std::function<void()>;

    virtual ~AudioBackend();

    // Compressed audio (MP3) decoded in full; null for bytes that are no audio
    // the backend reads.
    virtual std::shared_ptr<AudioClip> decode(std::span<const uint8_t> bytes) = 0;
    // Plays the clip from startMs, then `loops` more times from there;
    // kNoVoice when no channel is free.
    virtual VoiceId start(const std::shared_ptr<AudioClip>& clip, double startMs, int32_t loops,
                          const SoundTransform& transform, Completion onComplete) = 0;
    virtual void setTransform(VoiceId voice, const SoundTransform& transform) = 0;
    // Silences the voice at once; its completion never runs. Unknown and
    // finished voices are ignored.
    virtual void stop(VoiceId voice) = 0;

    // The backend in use: the installed one, else the sound device's, made on
    // first use.
    static std::shared_ptr<AudioBackend> current();
    // Installs a backend (null: the sound device's again, on next use) and
    // returns the one it replaces. Channels started before keep theirs.
    static std::shared_ptr<AudioBackend> install(std::shared_ptr<AudioBackend> backend);
};

} // namespace rt
