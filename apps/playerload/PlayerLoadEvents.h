#pragma once

#include <iosfwd>
#include <string>

namespace game {
class Player;
}

namespace playerload {

// "events <script>": runs the special events on the loaded player from a
// script, one step a line: "<server seconds> reply <json body>" (the reply to
// "getActiveSpecialEvents"), "<s> spend <n>" (currency spent), "<s> rune <id>
// <count>" (runes gained), "<s> tick" (the five-second timer); blank lines and
// lines from "#" are skipped. Prints what the manager does: "trigger <run>
// <category>", "deactivate <run>", "multiplier <macro id> <value>", "gift
// <source> <data> <kind>:<id>:<value>:<count>", and after each step "record
// <run> data "<data>"" for every special-event record of the player, plus
// "refresh" when a tick asked the server. Throws contentc::ContentError for a
// bad line.
void playerLoadEvents(game::Player& player, const std::string& script, std::ostream& output);

} // namespace playerload
