#pragma once

#include "rt/audio/AudioBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rt {

// A backend that plays nothing and records what it is asked (tests). Any
// non-empty bytes decode, into a clip of clipLengthMs (1000 unless set). A
// voice completes when the test says so (complete), or once its length has
// passed on the runtime clock (completeDue).
class RecordingAudioBackend final : public AudioBackend {
public:
    struct Voice {
        VoiceId id = kNoVoice;
        std::shared_ptr<AudioClip> clip;
        // The clock's milliseconds at the start.
        double startedAt = 0;
        double startMs = 0;
        int32_t loops = 0;
        // The volume at the start, then after each change.
        std::vector<double> volumes;
        double pan = 0;
        bool isStopped = false;
        bool isComplete = false;
        Completion onComplete;

        double volume() const { return volumes.empty() ? 0 : volumes.back(); }
        bool isPlaying() const { return !isStopped && !isComplete; }
        // The whole play: every pass from startMs.
        double durationMs() const;
    };

    static std::shared_ptr<RecordingAudioBackend> create() {
        return std::make_shared<RecordingAudioBackend>();
    }

    std::shared_ptr<AudioClip> decode(std::span<const uint8_t> bytes) override;
    VoiceId start(const std::shared_ptr<AudioClip>& clip, double startMs, int32_t loops,
                  const SoundTransform& transform, Completion onComplete) override;
    void setTransform(VoiceId voice, const SoundTransform& transform) override;
    void stop(VoiceId voice) override;

    // ---- setting up ----
    void setClipLengthMs(double lengthMs) { m_ClipLengthMs = lengthMs; }
    // Voices that may play at once (0: no limit); more starts give kNoVoice.
    void setChannelLimit(int32_t limit) { m_ChannelLimit = limit; }

    // ---- completing ----
    // Runs the voice's completion now; false for a voice not playing.
    bool complete(VoiceId voice);
    // Completes, in order of start, every voice whose duration has passed;
    // returns how many.
    int32_t completeDue();

    // ---- what happened ----
    // Every voice ever started, in order.
    const std::vector<std::shared_ptr<Voice>>& voices() const { return m_Voices; }
    // Null for an unknown id.
    const Voice* voice(VoiceId id) const;
    std::vector<VoiceId> playingVoices() const;
    // "start <id> <volume>", "volume <id> <volume>", "stop <id>", "complete <id>".
    const std::vector<std::string>& calls() const { return m_Calls; }
    int32_t decodeCount() const { return m_DecodeCount; }

private:
    Voice* findVoice(VoiceId id);

    double m_ClipLengthMs = 1000;
    int32_t m_ChannelLimit = 0;
    VoiceId m_NextVoice = 1;
    int32_t m_DecodeCount = 0;
    std::vector<std::shared_ptr<Voice>> m_Voices;
    std::vector<std::string> m_Calls;
};

} // namespace rt
