#include "managers/session/EngineBindings.h"

#include "engine/objects/ModelServices.h"
#include "managers/assets/ModelManagerServices.h"

#include <memory>

namespace managers {

void bindEngineServices() {
    // ---- models and UI images ----
    engine::ModelServices::install(std::make_shared<ModelManagerServices>());

    // ---- sounds and time ----

    // ---- the player's session ----

    // ---- catalogue start-up ----
}

} // namespace managers
