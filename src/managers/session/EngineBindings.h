#pragma once

namespace managers {

// Installs the managers' answers to the services the engine layer asks
// through its own interfaces. The game's start-up calls it; so do tests and
// tools that run engine objects over real managers without the whole game.
void bindEngineServices();

} // namespace managers
