#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace playerload {

// The N of a "--times=N" option (roll, drops, gift-draw): a whole number up
// to ten million. Throws contentc::ContentError "<command>: bad option
// <argument>" otherwise.
long long playerLoadTimes(const std::string& argument, std::string_view command);

// Whether an argument is one of the roll command's options.
bool playerLoadRollOption(std::string_view argument);

// "roll <table id|name> [--times=N] [--table=<m>] [--count=<m>] [--rarity=<m>]
// [--list]": rolls the loot table N times (1) with the multipliers
// "tableMultiplier", "countMultiplier" and "rarityMultiplier". With --list
// one line per result, "pick <kind> <id> <count>" (crystals add "atk <a> def
// <d>"); otherwise "row <kind>:<id> <hits>" per result seen, by kind and id.
// Then "failed <n>" (the table's own chance failed) and "empty <n>" (nothing
// picked). Throws contentc::ContentError for an unknown table or a bad option.
void playerLoadRoll(const std::vector<std::string>& command, std::ostream& output);

} // namespace playerload
