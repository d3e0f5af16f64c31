#pragma once

#include <memory>

namespace rt {
class DisplayObjectContainer;
}

namespace game {

namespace hud {
class MainHud;
}

// The session's one main HUD: made by the factory when the game starts, kept
// here (the game keeps only its display, in the native layer "hud"), and
// reached by the services of the playfield, the player, the buildings and
// the HUD. Null before the game makes it.
hud::MainHud* sessionMainHud();
// Makes a new main HUD, replacing (and cleaning up) an earlier one, and
// answers its display.
std::shared_ptr<rt::DisplayObjectContainer> createSessionMainHud();
// Cleans up and forgets it (tests, the end of a session).
void resetSessionMainHud();

} // namespace game
