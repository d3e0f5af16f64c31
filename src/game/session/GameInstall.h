#pragma once

namespace game {

// Installs, at start-up, every services interface through which the layers
// below reach the session controller (SessionServices, PlayfieldServices'
// session part, HudServices, BattleServices, PlayerServices) and the game's
// own GameServices with the parts that have a real class. The one place that
// binds neighbours: a subsystem that gains its class adds its line here.
void installGameServices();

// Whether a player without pets is offered the starter choice (the default)
// or, in tools that run without anyone at the screen, given the first
// starter kind in party 0.
void setStarterChoiceOffered(bool offered);

} // namespace game
