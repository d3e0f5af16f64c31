/*
 * Holds the one installed game-centre extension and passes events to listeners. The listeners
 * belong to the extension object, not to the slot, so after install() the new extension has only
 * those added to it.
 */
#include "rt/platform/GameCenterExtension.h"

namespace rt {

namespace {

// The Linux extension is created on first use, so callers do not depend on the order of static
// initialisation.
std::shared_ptr<GameCenterExtension>& installedGameCenterExtension() {
    static std::shared_ptr<GameCenterExtension> extension = std::make_shared<LinuxGameCenterExtension>();
    return extension;
}

} // namespace

GameCenterExtension::~GameCenterExtension() = default;

GameCenterExtension& GameCenterExtension::shared() {
    return *installedGameCenterExtension();
}

std::shared_ptr<GameCenterExtension>
GameCenterExtension::install(std::shared_ptr<GameCenterExtension> extension) {
    std::shared_ptr<GameCenterExtension> previous = std::move(installedGameCenterExtension());
    installedGameCenterExtension() =
        extension ? std::move(extension) : std::make_shared<LinuxGameCenterExtension>();
    return previous;
}

void GameCenterExtension::addEventListener(std::string_view type, Handler handler) {
    m_Listeners.emplace_back(std::string(type), std::move(handler));
}

void GameCenterExtension::dispatch(const GameCenterEvent& event) const {
    // A snapshot: a handler may add listeners.
    const auto listeners = m_Listeners;
    // A handler that clears the listeners does not stop this round: those in the snapshot still
    // run.
    for (const auto& [type, handler] : listeners) {
        if (type == event.type && handler)
            handler(event);
    }
}

} // namespace rt
