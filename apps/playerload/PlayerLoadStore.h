#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class Player;
}

namespace playerload {

// Whether an argument is one of the store command's options (--level=<n>;
// --set takes the next argument).
bool playerLoadStoreOption(std::string_view argument);

// "store [--level=<n>] [--set <game var>=<value>]...": sets the player's
// level and game variables, has the store evaluate every listed item as at
// the end of loading, then prints per listed entry, tab by tab,
//
//   item <id> tab <tab id> status <s> label "<label>" costs <type>:<value>,... limit <n> tiles <n> first
//   <kind>
//
// (the costs after the player's perks, the first reward's kind or 0), per
// tab "unseen <tab id> <n>", then "main-unseen <n>", "challenge-store <id>"
// and "buy-items lunar <id> dust <id> stargems <id> fuel <id> gift <id>"
// (-1 for none). Throws contentc::ContentError for a bad option.
void playerLoadStore(game::Player& player, const std::vector<std::string>& command, std::ostream& output);

} // namespace playerload
