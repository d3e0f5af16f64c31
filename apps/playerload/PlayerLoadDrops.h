#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class Player;
}

namespace playerload {

// Whether an argument is one of the drops command's options.
bool playerLoadDropsOption(std::string_view argument);

// "drops <battle id|first|pvp> [--times=N] [--bonus=<b>] [--buildings=<names>]
// [--list]": draws the dynamic battle drop N times (1) for a campaign battle
// (`first`: the first one that gets a drop in the session's rules) or, for
// `pvp`, against the player's own pets. --buildings names the building types
// (comma-separated) that count as built and usable. Prints "chances egg <e>
// crystal <c> recipe <r> talisman <t> rune <u>", then "kind <name> <draws>"
// for every kind (the kind drawn, before its builder runs; "none" included),
// "made <n>" (the drops built), and with --list one line per drop, "drop
// <kind> <id> [level <l>] [atk <a> def <d>]". Throws contentc::ContentError
// for an unknown battle or a bad option.
void playerLoadDrops(game::Player& player, const std::vector<std::string>& command, std::ostream& output);

} // namespace playerload
