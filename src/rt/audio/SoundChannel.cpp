/*
 * Forwards volume changes and stops for one voice id to a weakly held backend; once that backend
 * is gone, only the channel's own state changes.
 */
#include "rt/audio/SoundChannel.h"

#include "rt/events/Event.h"

namespace rt {

SoundChannel::SoundChannel(std::weak_ptr<AudioBackend> backend, const SoundTransform& transform)
    : m_Backend(std::move(backend)), m_Transform(transform) {}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    m_Transform = transform;
    if (!isPlaying())
        return;
    if (std::shared_ptr<AudioBackend> backend = m_Backend.lock())
        backend->setTransform(m_Voice, transform);
}

void SoundChannel::stop() {
    const AudioBackend::VoiceId voice = m_Voice;
    // Cleared before the backend is called, so a second stop returns early.
    m_Voice = AudioBackend::kNoVoice;
    if (voice == AudioBackend::kNoVoice)
        return;
    if (std::shared_ptr<AudioBackend> backend = m_Backend.lock())
        backend->stop(voice);
}

void SoundChannel::complete() {
    // Cleared first, so listeners already see isPlaying() as false.
    m_Voice = AudioBackend::kNoVoice;
    Event event(kSoundComplete);
    dispatchEvent(event);
}

} // namespace rt
