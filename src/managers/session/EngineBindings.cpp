#include "managers/session/EngineBindings.h"

namespace managers {

void bindEngineServices() {
    // ---- models and UI images ----

    // ---- sounds and time ----

    // ---- the player's session ----

    // ---- catalogue start-up ----
}

} // namespace managers
