/*
 * Decodes a byte range into one clip through the current audio backend and starts each play on
 * that shared clip. A successful load keeps the backend beside the clip, so later plays go to the
 * backend that decoded it, even if the current one has changed since.
 */
#include "rt/audio/Sound.h"

#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/audio/AudioBackend.h"
#include "rt/audio/SoundChannel.h"

#include <algorithm>

namespace rt {

namespace {

constexpr std::string_view kSoundLog = "Sound";

} // namespace

RT_DEFINE_CLASS(Sound, "flash.media", rt::Object, [](auto&) {})

void Sound::loadCompressedDataFromByteArray(ByteArray& bytes, uint32_t bytesLength) {
    // A position past the end is pulled back to the end, so the subtraction below cannot wrap:
    // position 10 in 8 bytes gives start 8 and length 0.
    const uint32_t start = std::min(bytes.position(), bytes.length());
    const uint32_t length = std::min(bytesLength, bytes.length() - start);
    bytes.setPosition(start + length);
    std::shared_ptr<AudioBackend> backend = AudioBackend::current();
    std::shared_ptr<AudioClip> clip = backend->decode(std::span(bytes.data() + start, length));
    if (!clip) {
        Log::warning(kSoundLog,
                     "the bytes (" + std::to_string(length) + ") hold no audio this platform reads");
        return;
    }
    m_Backend = std::move(backend);
    m_Clip = std::move(clip);
    m_BytesLoaded = length;
}

double Sound::length() const {
    return m_Clip ? m_Clip->lengthMs() : 0;
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int32_t loops, const SoundTransform* transform) {
    if (!m_Clip || !m_Backend)
        return nullptr;
    const SoundTransform initial = transform ? *transform : SoundTransform();
    auto channel = std::make_shared<SoundChannel>(m_Backend, initial);
    // The completion holds the channel: a playing channel lives while it sounds.
    const AudioBackend::VoiceId voice = m_Backend->start(m_Clip, std::max(0.0, startTime), std::max(0, loops),
                                                         initial, [channel] { channel->complete(); });
    if (voice == AudioBackend::kNoVoice)
        return nullptr;
    // The voice id exists only once start has returned; until here the channel counts as not
    // playing.
    channel->attach(voice);
    return channel;
}

void Sound::close() {
    m_Clip.reset();
    m_Backend.reset();
    m_BytesLoaded = 0;
}

} // namespace rt
