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
// StoreBindings.cpp). The arrows keep TutorialArrowServices' default until the arrow
// classes are bound.
void installTutorialBindings();

} // namespace game
