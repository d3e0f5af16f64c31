/*
 * Holds the process-wide sound service: get dereferences one shared holder, which starts with the
 * logging default on first use, and install swaps its content.
 */
#include "engine/objects/SoundServices.h"

#include "rt/app/Log.h"

#include <string>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kSoundServicesLog = "SoundServices";

std::shared_ptr<SoundServices>& installedSoundServices() {
    static std::shared_ptr<SoundServices> s_Services = std::make_shared<SoundServices>();
    return s_Services;
}

} // namespace

SoundServices& SoundServices::get() {
    return *installedSoundServices();
}

std::shared_ptr<SoundServices> SoundServices::install(std::shared_ptr<SoundServices> services) {
    // The move leaves the holder null until the next statement refills it, so nothing may call get
    // in between. References from get stay valid only while someone owns the replaced object.
    std::shared_ptr<SoundServices> previous = std::move(installedSoundServices());
    installedSoundServices() = services ? std::move(services) : std::make_shared<SoundServices>();
    return previous;
}

SoundServices::~SoundServices() = default;

void SoundServices::playSound(std::string_view name) {
    rt::Log::info(kSoundServicesLog, "playSound " + std::string(name));
}

} // namespace engine
