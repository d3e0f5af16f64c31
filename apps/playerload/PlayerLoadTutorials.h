#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace game {
class Player;
}

namespace playerload {

// "tutorials --script <file>": the tutorials on the loaded player, one step a
// line: "load" and "activate" (the load-complete hook: a game load and a
// return to the foreground), "event <name> [<id>]" (a player event, id -1 by
// default), "skip" (every tutorial), "dialog show|mark <id>", "set-wins <n>"
// (the campaign battles won the gates read) and "gates"; blank lines and
// lines from "#" are skipped. Each step prints the tutorial events as they
// happen ("start <id>", "finish <id>", "unstart <id>") and the dialogs opened
// ("dialog <id> shown"), then "position <index> id <id> last <id> finished
// <0|1>"; "gates" prints "gates <name>=<0|1> ..." first. Throws
// contentc::ContentError for a bad line or arguments.
void playerLoadTutorials(game::Player& player, const std::vector<std::string>& arguments,
                         std::ostream& output);

} // namespace playerload
