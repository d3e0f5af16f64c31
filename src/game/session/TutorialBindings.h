#pragma once

#include <cstdint>
#include <memory>

namespace managers::vo {
class TutorialDialogTag;
}
namespace managers {
class TutorialServices;
}

namespace game {

// Binds the tutorials to the main player and the dialog factory
// (managers::TutorialServices). The other services' tutorial sections
// forward to TutorialManager in their own bindings (the event hub's in
// StoreBindings.cpp). The arrows the manager shows are the onboarding arrow
// and speech box of game/tutorials.
void installTutorialBindings();
// The tutorial progress of the main player alone (the part installTutorialBindings
// installs first), for tools that run a player without the game.
std::shared_ptr<managers::TutorialServices> playerTutorialServices();

} // namespace game
