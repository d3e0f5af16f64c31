#pragma once

#include <cstdint>
#include <memory>

namespace managers::vo {
class TutorialDialogTag;
}

namespace game {

// Binds the tutorials to the main player and the dialog factory
// (managers::TutorialServices). The other services' tutorial sections
// forward to TutorialManager in their own bindings (the event hub's in
// StoreBindings.cpp). The arrows the manager shows are the onboarding arrow
// and speech box of game/tutorials.
void installTutorialBindings();

} // namespace game
