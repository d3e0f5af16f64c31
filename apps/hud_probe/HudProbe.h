#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hudprobe {

// hud_probe: builds a HUD element tree over an art symbol, headless, on a
// manual clock, and prints the tree, the art-name table or a screenshot.
//   --art <library.zip>   a compiled library loaded after the bundled one
//   --stage WxH           the native stage (default 1024x768); sets the HUD scale
//   --symbol <Name>       a root element over a new instance named <Name> at (0, 0)
//   --player <json>       binds "player" to a probe model with those values
//   --bind <key>=<json>   binds a value
//   --frames N            N frames of 33 ms: frame events, then the HUD update pass
//   --tree                prints the element tree
//   --screenshot <png>    writes the native stage's composite
//   --art-table           prints the art-name table
// Returns the process exit code (0, or 1 with a message on `err`).
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace hudprobe
