#pragma once

#include "rt/events/EventDispatcher.h"
#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>

namespace rt {

class AudioBackend;
class AudioClip;
class ByteArray;
class SoundChannel;
class SoundTransform;

// The runtime's Sound ("flash.media.Sound"), for audio loaded from bytes:
// loadCompressedDataFromByteArray decodes the whole file once, and every play
// starts a SoundChannel on the decoded audio.
class Sound : public EventDispatcher {
    RT_DECLARE_CLASS(Sound)

public:
    static constexpr const char* kAlias = "flash.media.Sound";

    static std::shared_ptr<Sound> create() { return std::make_shared<Sound>(); }

    // Decodes `bytesLength` bytes from the array's position (clipped to what
    // is there) and moves the position past them. Bytes that are no audio
    // the platform reads leave the sound empty (one warning).
    void loadCompressedDataFromByteArray(ByteArray& bytes, uint32_t bytesLength);
    // The compressed bytes decoded; 0 while the sound holds no audio.
    uint32_t bytesLoaded() const { return m_BytesLoaded; }
    uint32_t bytesTotal() const { return m_BytesLoaded; }
    // Milliseconds; 0 while empty.
    double length() const;
    // A new channel playing from startTime (ms), repeated `loops` more times;
    // null when the sound is empty or no channel is free.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                                       const SoundTransform* transform = nullptr);
    // Gives up the decoded audio; channels playing it play on.
    void close();

private:
    std::shared_ptr<AudioBackend> m_Backend;
    std::shared_ptr<AudioClip> m_Clip;
    uint32_t m_BytesLoaded = 0;
};

} // namespace rt
