/*
 * Keeps a record of each started voice and a text line for each accepted start, volume change,
 * stop and completion, without making a sound. start() adds to m_Voices, which nothing here
 * shrinks, so ended voices can still be inspected and playingVoices() has to filter them out. Time
 * comes from the runtime clock: completeDue() compares it with each voice's duration and passes
 * the due ones to complete(), the one place that runs a completion callback.
 */
#include "rt/audio/RecordingAudioBackend.h"

#include "rt/app/Clock.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <utility>

namespace rt {

namespace {

class RecordedAudioClip final : public AudioClip {
public:
    explicit RecordedAudioClip(double lengthMs) : m_LengthMs(lengthMs) {}
    double lengthMs() const override { return m_LengthMs; }

private:
    double m_LengthMs;
};

std::string recordingCallLine(std::string_view what, AudioBackend::VoiceId voice) {
    return std::string(what) + " " + std::to_string(voice);
}

} // namespace

double RecordingAudioBackend::Voice::durationMs() const {
    // A start past the end gives 0, not a negative length. With a 1000 ms clip, startMs 250 and
    // loops 2, one pass is 750 and the whole play 2250.
    const double pass = std::max(0.0, (clip ? clip->lengthMs() : 0) - startMs);
    return pass * (loops + 1);
}

std::shared_ptr<AudioClip> RecordingAudioBackend::decode(std::span<const uint8_t> bytes) {
    if (bytes.empty())
        return nullptr;
    ++m_DecodeCount;
    return std::make_shared<RecordedAudioClip>(m_ClipLengthMs);
}

AudioBackend::VoiceId RecordingAudioBackend::start(const std::shared_ptr<AudioClip>& clip, double startMs,
                                                   int32_t loops, const SoundTransform& transform,
                                                   Completion onComplete) {
    if (!clip)
        return kNoVoice;
    // Only playing voices count against the limit, so a stopped or completed one frees its place.
    if (m_ChannelLimit > 0 && static_cast<int32_t>(playingVoices().size()) >= m_ChannelLimit)
        return kNoVoice;
    auto voice = std::make_shared<Voice>();
    voice->id = m_NextVoice++;
    voice->clip = clip;
    voice->startedAt = clock().milliseconds();
    voice->startMs = startMs;
    voice->loops = loops;
    voice->volumes.push_back(transform.volume);
    voice->pan = transform.pan;
    voice->onComplete = std::move(onComplete);
    m_Voices.push_back(voice);
    m_Calls.push_back(recordingCallLine("start", voice->id) + " " + num::toString(transform.volume));
    return voice->id;
}

void RecordingAudioBackend::setTransform(VoiceId id, const SoundTransform& transform) {
    Voice* voice = findVoice(id);
    if (!voice || !voice->isPlaying())
        return;
    voice->volumes.push_back(transform.volume);
    voice->pan = transform.pan;
    m_Calls.push_back(recordingCallLine("volume", id) + " " + num::toString(transform.volume));
}

void RecordingAudioBackend::stop(VoiceId id) {
    Voice* voice = findVoice(id);
    if (!voice || !voice->isPlaying())
        return;
    voice->isStopped = true;
    voice->onComplete = nullptr;
    m_Calls.push_back(recordingCallLine("stop", id));
}

bool RecordingAudioBackend::complete(VoiceId id) {
    Voice* voice = findVoice(id);
    if (!voice || !voice->isPlaying())
        return false;
    // Marked before the callback runs, so a nested complete() or stop() for this voice finds it
    // not playing and does nothing.
    voice->isComplete = true;
    m_Calls.push_back(recordingCallLine("complete", id));
    // Moved out first: the completion may start voices, which grows m_Voices.
    Completion completion = std::move(voice->onComplete);
    voice->onComplete = nullptr;
    if (completion)
        completion();
    return true;
}

int32_t RecordingAudioBackend::completeDue() {
    const double now = clock().milliseconds();
    // The ids are collected first because a completion may start voices, and growing m_Voices
    // would invalidate a loop over it.
    std::vector<VoiceId> due;
    for (const auto& voice : m_Voices) {
        if (voice->isPlaying() && now - voice->startedAt >= voice->durationMs())
            due.push_back(voice->id);
    }
    int32_t completed = 0;
    // An earlier completion may have stopped a voice later in the list; complete() then returns
    // false and it is not counted.
    for (VoiceId id : due)
        completed += complete(id) ? 1 : 0;
    return completed;
}

const RecordingAudioBackend::Voice* RecordingAudioBackend::voice(VoiceId id) const {
    for (const auto& voice : m_Voices) {
        if (voice->id == id)
            return voice.get();
    }
    return nullptr;
}

RecordingAudioBackend::Voice* RecordingAudioBackend::findVoice(VoiceId id) {
    return const_cast<Voice*>(std::as_const(*this).voice(id));
}

std::vector<AudioBackend::VoiceId> RecordingAudioBackend::playingVoices() const {
    std::vector<VoiceId> playing;
    for (const auto& voice : m_Voices) {
        if (voice->isPlaying())
            playing.push_back(voice->id);
    }
    return playing;
}

} // namespace rt
