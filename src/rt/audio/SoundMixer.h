#pragma once

#include "rt/audio/SoundTransform.h"

#include <string>
#include <string_view>

namespace rt {

// The runtime's SoundMixer: the global playback settings. Kept for the code
// that sets them; on this platform they change nothing (each channel has its
// own volume, and the system decides how the game's sound mixes with others).
class SoundMixer {
public:
    static constexpr std::string_view kAudioPlaybackModeAmbient = "ambient";
    static constexpr std::string_view kAudioPlaybackModeMedia = "media";
    static constexpr std::string_view kAudioPlaybackModeVoice = "voice";

    SoundMixer() = delete;

    static const std::string& audioPlaybackMode() { return s_AudioPlaybackMode; }
    static void setAudioPlaybackMode(std::string_view mode) { s_AudioPlaybackMode = mode; }
    static const SoundTransform& soundTransform() { return s_SoundTransform; }
    static void setSoundTransform(const SoundTransform& transform) { s_SoundTransform = transform; }
    // Back to the state at process start (tests).
    static void reset() {
        s_AudioPlaybackMode = kAudioPlaybackModeMedia;
        s_SoundTransform = SoundTransform();
    }

private:
    static inline std::string s_AudioPlaybackMode{kAudioPlaybackModeMedia};
    static inline SoundTransform s_SoundTransform;
};

} // namespace rt
