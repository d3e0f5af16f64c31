#include "managers/session/EngineBindings.h"

#include "managers/session/ManagerCatalogueServices.h"

#include <memory>

namespace managers {

void bindEngineServices() {
    // ---- models and UI images ----

    // ---- sounds and time ----

    // ---- the player's session ----

    // ---- catalogue start-up ----
    engine::CatalogueServices::install(std::make_shared<ManagerCatalogueServices>());
}

} // namespace managers
