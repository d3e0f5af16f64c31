/*
 * Keeps the one installed PlayerServices object in a function-local static, which starts as the
 * default and is reached by the player code through get.
 */
#include "game/player/PlayerServices.h"

#include "rt/app/Log.h"

#include <utility>

namespace game {

namespace {

constexpr std::string_view kPlayerServicesLog = "PlayerServices";

std::shared_ptr<PlayerServices>& installedPlayerServices() {
    static std::shared_ptr<PlayerServices> s_Services = std::make_shared<PlayerServices>();
    return s_Services;
}

} // namespace

PlayerServices& PlayerServices::get() {
    return *installedPlayerServices();
}

std::shared_ptr<PlayerServices> PlayerServices::install(std::shared_ptr<PlayerServices> services) {
    // The old services are moved out before the slot is refilled. The slot must not stay null,
    // because get dereferences it unchecked; references obtained earlier last only as long as
    // someone holds the returned pointer.
    std::shared_ptr<PlayerServices> previous = std::move(installedPlayerServices());
    installedPlayerServices() = services ? std::move(services) : std::make_shared<PlayerServices>();
    return previous;
}

PlayerServices::~PlayerServices() = default;

// Unanswerable calls of the default are logged on this channel.
void PlayerServices::logUnanswered(std::string_view what) {
    rt::Log::info(kPlayerServicesLog, what);
}

} // namespace game
