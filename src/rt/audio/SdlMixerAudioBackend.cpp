/*
 * Plays clips through SDL_mixer, one voice per mixer channel, with the state that crosses threads
 * kept in Device. start() writes the voice id to channelVoices and to a slot. When a channel ends,
 * sdlMixerChannelFinished() queues the channel and id, and a pump hook on the main thread runs
 * deliverSdlMixerCompletions(), which frees the slot and calls the completion. The callback never
 * touches the slots; the atomic ids and the locked queue carry what both threads need. A channel
 * therefore stays taken until that delivery, even though its sound is already over.
 */
#include "rt/audio/SdlMixerAudioBackend.h"

#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace rt {

namespace {

constexpr std::string_view kSdlMixerLog = "SdlMixerAudioBackend";
constexpr int kSdlMixerFrequency = 44100;
constexpr int kSdlMixerOutputChannels = 2;
constexpr int kSdlMixerChunkSize = 1024;

// Decoded audio in the device's format.
class SdlMixerClip final : public AudioClip {
public:
    SdlMixerClip(Mix_Chunk* chunk, double lengthMs, uint32_t frameBytes)
        : m_Chunk(chunk), m_LengthMs(lengthMs), m_FrameBytes(frameBytes) {}
    ~SdlMixerClip() override { Mix_FreeChunk(m_Chunk); }
    SdlMixerClip(const SdlMixerClip&) = delete;
    SdlMixerClip& operator=(const SdlMixerClip&) = delete;

    double lengthMs() const override { return m_LengthMs; }
    Mix_Chunk* chunk() const { return m_Chunk; }
    uint32_t frameBytes() const { return m_FrameBytes; }

private:
    Mix_Chunk* m_Chunk;
    double m_LengthMs;
    // Bytes of one sample across all output channels; start() uses it to turn a time into a byte
    // offset that never splits a frame.
    uint32_t m_FrameBytes;
};

} // namespace

// The state the audio thread's callback reaches: which voice plays on which
// mixer channel, and the finished voices waiting for the main thread.
struct SdlMixerAudioBackend::Device {
    struct Slot {
        VoiceId voice = kNoVoice;
        // Held while the channel plays, because the mixer reads the clip's samples directly and
        // offsetChunk points into them.
        std::shared_ptr<AudioClip> clip;
        // A view into the clip for a start past its beginning (owns no samples).
        Mix_Chunk* offsetChunk = nullptr;
        Completion onComplete;
    };

    bool isOpen = false;
    int32_t channels = 0;
    int frequency = 0;
    uint32_t frameBytes = 0;
    std::vector<Slot> slots;
    // The voice each mixer channel plays, for the audio thread (kNoVoice: none,
    // or stopped on purpose, whose end is not a completion).
    std::unique_ptr<std::atomic<VoiceId>[]> channelVoices;
    std::mutex finishedMutex;
    std::vector<std::pair<int, VoiceId>> finished;
    VoiceId nextVoice = 1;
    Application* application = nullptr;
    Application::HookId pumpHook = 0;
};

namespace {

// Never destroyed, like the device's slot below: a backend kept by a static
// (a sound of a manager) closes the device after these statics' own end.
std::mutex& sdlMixerDeviceMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// The device that holds the mixer; SDL_mixer has one per process.
std::weak_ptr<SdlMixerAudioBackend::Device>& sdlMixerOpenDevice() {
    static auto* device = new std::weak_ptr<SdlMixerAudioBackend::Device>;
    return *device;
}

// SDL_mixer calls this on its audio thread when a channel ends by itself, and
// on the calling thread inside Mix_HaltChannel.
void sdlMixerChannelFinished(int channel) {
    // A strong reference for the length of the callback, so the Device outlives it even if its
    // backend is destroyed meanwhile.
    std::shared_ptr<SdlMixerAudioBackend::Device> device;
    {
        std::lock_guard lock(sdlMixerDeviceMutex());
        device = sdlMixerOpenDevice().lock();
    }
    if (!device || channel < 0 || channel >= device->channels)
        return;
    const AudioBackend::VoiceId voice = device->channelVoices[channel].load();
    if (voice == AudioBackend::kNoVoice)
        return;
    std::lock_guard lock(device->finishedMutex);
    device->finished.emplace_back(channel, voice);
}

void releaseSdlMixerSlot(SdlMixerAudioBackend::Device& device, int channel) {
    SdlMixerAudioBackend::Device::Slot& slot = device.slots[static_cast<size_t>(channel)];
    device.channelVoices[channel].store(AudioBackend::kNoVoice);
    slot.voice = AudioBackend::kNoVoice;
    slot.onComplete = nullptr;
    // The view goes before the clip whose samples it points into. Mix_FreeChunk frees just the
    // view's own header here, since Mix_QuickLoad_RAW leaves the samples to their owner.
    if (slot.offsetChunk) {
        Mix_FreeChunk(slot.offsetChunk);
        slot.offsetChunk = nullptr;
    }
    slot.clip.reset();
}

void applySdlMixerTransform(int channel, const SoundTransform& transform) {
    // NaN becomes 0 first, because std::clamp lets it through and rounding it to an integer gives
    // no usable result. A volume of 0.5 becomes 64 of MIX_MAX_VOLUME's 128.
    const double volume = std::clamp(std::isnan(transform.volume) ? 0.0 : transform.volume, 0.0, 1.0);
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    const double pan = std::clamp(std::isnan(transform.pan) ? 0.0 : transform.pan, -1.0, 1.0);
    // Panning turns down the far side and leaves the near one full: pan 0.5 gives left 128 and
    // right 255, pan -1 gives 255 and 0.
    const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 - pan)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1 + pan)));
    // Full on both sides removes the panning effect altogether.
    Mix_SetPanning(channel, left, right);
}

int sdlMixerFindChannel(const SdlMixerAudioBackend::Device& device, AudioBackend::VoiceId voice) {
    // Free slots also hold kNoVoice, so without this check a search for it would return a free
    // channel.
    if (voice == AudioBackend::kNoVoice)
        return -1;
    for (size_t channel = 0; channel < device.slots.size(); ++channel) {
        if (device.slots[channel].voice == voice)
            return static_cast<int>(channel);
    }
    return -1;
}

void deliverSdlMixerCompletions(SdlMixerAudioBackend::Device& device) {
    std::vector<std::pair<int, AudioBackend::VoiceId>> finished;
    {
        // Swapped out so that the lock is held only for a moment: completions run without it, and
        // the audio thread can go on queueing.
        std::lock_guard lock(device.finishedMutex);
        finished.swap(device.finished);
    }
    for (const auto& [channel, voice] : finished) {
        SdlMixerAudioBackend::Device::Slot& slot = device.slots[static_cast<size_t>(channel)];
        // A channel stopped, or started again, since it reported is not this voice's.
        if (slot.voice != voice)
            continue;
        // The callback is taken out and the slot released before it runs, so a completion that
        // starts the next sound finds this channel free.
        AudioBackend::Completion completion = std::move(slot.onComplete);
        releaseSdlMixerSlot(device, channel);
        if (completion)
            completion();
    }
}

bool openSdlMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(kSdlMixerLog, std::string("no audio driver: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kSdlMixerFrequency, MIX_DEFAULT_FORMAT, kSdlMixerOutputChannels, kSdlMixerChunkSize) !=
        0) {
        Log::warning(kSdlMixerLog, std::string("the audio device does not open: ") + Mix_GetError());
        // Balances the init above. SDL picks its audio driver when the subsystem starts, so the
        // retry with the dummy hint needs it shut down first.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::create(int32_t channels) {
    if (channels <= 0) {
        const Config& config = Config::instance();
        channels = config.has(kChannelsSetting) ? config.getInt(kChannelsSetting) : kDefaultChannels;
        if (channels <= 0)
            channels = kDefaultChannels;
    }
    return std::shared_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(channels));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int32_t channels) : m_Device(std::make_shared<Device>()) {
    {
        std::lock_guard lock(sdlMixerDeviceMutex());
        if (!sdlMixerOpenDevice().expired()) {
            Log::error(kSdlMixerLog, "another backend holds the mixer; this one stays closed");
            return;
        }
    }
    if (!openSdlMixerAudio()) {
        // A machine without sound still plays, into nothing.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!openSdlMixerAudio()) {
            Log::error(kSdlMixerLog, "no audio at all: sounds stay empty");
            return;
        }
        Log::info(kSdlMixerLog, "playing into SDL's dummy audio driver");
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        Log::warning(kSdlMixerLog, std::string("no MP3 decoder: ") + Mix_GetError());

    Device& device = *m_Device;
    Uint16 format = 0;
    int outputChannels = 0;
    Mix_QuerySpec(&device.frequency, &format, &outputChannels);
    // For example, 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
    device.frameBytes = static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * outputChannels);
    device.channels = Mix_AllocateChannels(channels);
    device.slots.resize(static_cast<size_t>(device.channels));
    device.channelVoices = std::make_unique<std::atomic<VoiceId>[]>(static_cast<size_t>(device.channels));
    for (int32_t channel = 0; channel < device.channels; ++channel)
        device.channelVoices[channel].store(kNoVoice);
    device.isOpen = true;
    {
        std::lock_guard lock(sdlMixerDeviceMutex());
        // Published once the arrays are filled and before the callback is registered, because
        // sdlMixerChannelFinished() finds its Device through this pointer alone.
        sdlMixerOpenDevice() = m_Device;
    }
    Mix_ChannelFinished(&sdlMixerChannelFinished);

    // Completions run on the main thread, at the start of the next frame.
    device.application = &Application::instance();
    std::weak_ptr<Device> weakDevice = m_Device;
    device.pumpHook = device.application->addPumpHook([weakDevice] {
        if (std::shared_ptr<Device> held = weakDevice.lock())
            deliverSdlMixerCompletions(*held);
    });
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Device& device = *m_Device;
    if (!device.isOpen)
        return;
    // Compared with the current instance before use: once the application has been replaced, the
    // stored pointer must not be followed.
    if (device.application && Application::exists() && &Application::instance() == device.application)
        device.application->removeHook(device.pumpHook);
    // The callback is removed and the ids are cleared before the halt, so ending the channels
    // queues no completions. The slots are released after it, when no channel reads their samples
    // any more.
    Mix_ChannelFinished(nullptr);
    for (int32_t channel = 0; channel < device.channels; ++channel)
        device.channelVoices[channel].store(kNoVoice);
    Mix_HaltChannel(-1);
    for (int32_t channel = 0; channel < device.channels; ++channel)
        releaseSdlMixerSlot(device, channel);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device.isOpen = false;
    // Given up last, after the mixer is closed, so that no new backend gets past the constructor's
    // check while this one still holds the device.
    std::lock_guard lock(sdlMixerDeviceMutex());
    sdlMixerOpenDevice().reset();
}

bool SdlMixerAudioBackend::isOpen() const {
    return m_Device->isOpen;
}

int32_t SdlMixerAudioBackend::channelCount() const {
    return m_Device->channels;
}

int32_t SdlMixerAudioBackend::playingCount() const {
    // A voice whose sound has ended still counts until its completion is delivered, since that is
    // what releases its slot.
    return static_cast<int32_t>(
        std::count_if(m_Device->slots.begin(), m_Device->slots.end(),
                      [](const Device::Slot& slot) { return slot.voice != kNoVoice; }));
}

std::shared_ptr<AudioClip> SdlMixerAudioBackend::decode(std::span<const uint8_t> bytes) {
    if (!m_Device->isOpen || bytes.empty())
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream)
        return nullptr;
    // Closed here: SDL_mixer leaks the stream on some failures when asked to close it.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    if (!chunk) {
        Log::warning(kSdlMixerLog, std::string("cannot decode: ") + Mix_GetError());
        return nullptr;
    }
    const Device& device = *m_Device;
    // The integer division drops a trailing partial frame. At 44100 Hz with 4-byte frames, 88200
    // bytes are 22050 frames, or 500 ms.
    const double frames = device.frameBytes ? static_cast<double>(chunk->alen / device.frameBytes) : 0;
    const double lengthMs = device.frequency > 0 ? frames * 1000 / device.frequency : 0;
    return std::make_shared<SdlMixerClip>(chunk, lengthMs, device.frameBytes);
}

AudioBackend::VoiceId SdlMixerAudioBackend::start(const std::shared_ptr<AudioClip>& clip, double startMs,
                                                  int32_t loops, const SoundTransform& transform,
                                                  Completion onComplete) {
    Device& device = *m_Device;
    const auto* sdlClip = dynamic_cast<const SdlMixerClip*>(clip.get());
    if (!device.isOpen || !sdlClip)
        return kNoVoice;
    int freeChannel = -1;
    for (size_t index = 0; index < device.slots.size(); ++index) {
        if (device.slots[index].voice == kNoVoice) {
            freeChannel = static_cast<int>(index);
            break;
        }
    }
    if (freeChannel < 0)
        return kNoVoice;

    Mix_Chunk* chunk = sdlClip->chunk();
    Mix_Chunk* offsetChunk = nullptr;
    if (startMs > 0 && device.frequency > 0 && sdlClip->frameBytes() > 0) {
        // At 44100 Hz, startMs 500 gives 22050 frames, so with 4-byte frames the view begins 88200
        // bytes in. Cutting to whole frames keeps left and right samples in their places.
        const auto frames = static_cast<uint64_t>(startMs * device.frequency / 1000);
        const uint64_t offset = frames * sdlClip->frameBytes();
        if (offset >= chunk->alen)
            return kNoVoice;
        offsetChunk = Mix_QuickLoad_RAW(chunk->abuf + offset, static_cast<Uint32>(chunk->alen - offset));
        if (!offsetChunk)
            return kNoVoice;
        chunk = offsetChunk;
    }

    const VoiceId voice = device.nextVoice++;
    // Stored before playback begins, because a very short clip may end on the audio thread before
    // Mix_PlayChannel returns, and its report would be dropped with no id in place.
    device.channelVoices[freeChannel].store(voice);
    applySdlMixerTransform(freeChannel, transform);
    // The mixer counts repeats, so 0 plays the clip once; a negative count becomes 0, as SDL_mixer
    // would take -1 as endless.
    if (Mix_PlayChannel(freeChannel, chunk, std::max(0, loops)) < 0) {
        device.channelVoices[freeChannel].store(kNoVoice);
        if (offsetChunk)
            Mix_FreeChunk(offsetChunk);
        return kNoVoice;
    }
    // Filling the slot after the start is early enough: completions are delivered on this same
    // thread, so none is looked up in between.
    Device::Slot& slot = device.slots[static_cast<size_t>(freeChannel)];
    slot.voice = voice;
    slot.clip = clip;
    slot.offsetChunk = offsetChunk;
    slot.onComplete = std::move(onComplete);
    return voice;
}

void SdlMixerAudioBackend::setTransform(VoiceId voice, const SoundTransform& transform) {
    const int channel = sdlMixerFindChannel(*m_Device, voice);
    if (channel >= 0)
        applySdlMixerTransform(channel, transform);
}

void SdlMixerAudioBackend::stop(VoiceId voice) {
    Device& device = *m_Device;
    const int channel = sdlMixerFindChannel(device, voice);
    if (channel < 0)
        return;
    // Cleared first, so the halt's own report is no completion.
    device.channelVoices[channel].store(kNoVoice);
    // Halted before the slot is released, since releasing may free samples the channel is still
    // reading.
    Mix_HaltChannel(channel);
    releaseSdlMixerSlot(device, channel);
}

// Delivers what is queued without waiting for the pump hook. Entries handled here have left the
// queue, so the hook does not run them a second time.
void SdlMixerAudioBackend::deliverCompletions() {
    if (m_Device->isOpen)
        deliverSdlMixerCompletions(*m_Device);
}

} // namespace rt
