#pragma once

#include "rt/audio/AudioBackend.h"
#include "rt/audio/SoundTransform.h"
#include "rt/events/EventDispatcher.h"

#include <memory>

namespace rt {

// The runtime's SoundChannel: one playing of a Sound. It dispatches
// "soundComplete" on the main thread when it ends by itself; stop() ends it
// without that event. A playing channel stays alive while its backend plays
// it, whether or not the caller keeps it.
class SoundChannel : public EventDispatcher {
public:
    static constexpr const char* kSoundComplete = "soundComplete";

    // Made by Sound::play.
    SoundChannel(std::weak_ptr<AudioBackend> backend, const SoundTransform& transform);

    // A copy; changing it changes nothing until it is set back.
    SoundTransform soundTransform() const { return m_Transform; }
    void setSoundTransform(const SoundTransform& transform);
    void stop();
    // Started and neither stopped nor complete.
    bool isPlaying() const { return m_Voice != AudioBackend::kNoVoice; }

    std::string toString() const override { return "[object SoundChannel]"; }

private:
    friend class Sound;
    void attach(AudioBackend::VoiceId voice) { m_Voice = voice; }
    void complete();

    std::weak_ptr<AudioBackend> m_Backend;
    AudioBackend::VoiceId m_Voice = AudioBackend::kNoVoice;
    SoundTransform m_Transform;
};

} // namespace rt
