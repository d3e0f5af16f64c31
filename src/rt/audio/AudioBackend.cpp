/*
 * Keeps the process-wide choice of backend in one function-local static: current() fills it with
 * the SDL_mixer backend when it is empty, and install() swaps it and hands back the old one, which
 * is null if none was in place.
 */
#include "rt/audio/AudioBackend.h"

#include "rt/audio/SdlMixerAudioBackend.h"

namespace rt {

namespace {

std::shared_ptr<AudioBackend>& installedAudioBackend() {
    static std::shared_ptr<AudioBackend> backend;
    return backend;
}

} // namespace

AudioClip::~AudioClip() = default;

AudioBackend::~AudioBackend() = default;

std::shared_ptr<AudioBackend> AudioBackend::current() {
    std::shared_ptr<AudioBackend>& backend = installedAudioBackend();
    if (!backend)
        backend = SdlMixerAudioBackend::create();
    return backend;
}

std::shared_ptr<AudioBackend> AudioBackend::install(std::shared_ptr<AudioBackend> backend) {
    std::shared_ptr<AudioBackend> previous = std::move(installedAudioBackend());
    installedAudioBackend() = std::move(backend);
    return previous;
}

} // namespace rt
