#include "managers/session/EngineBindings.h"

#include "managers/sound/EngineSoundServices.h"

#include <memory>

namespace managers {

void bindEngineServices() {
    // ---- models and UI images ----

    // ---- sounds and time ----
    engine::SoundServices::install(std::make_shared<EngineSoundServices>());

    // ---- the player's session ----

    // ---- catalogue start-up ----
}

} // namespace managers
