#pragma once

#include <iosfwd>
#include <string>

namespace game {
class Player;
}

namespace playerload {

// The command `conditions <file.json>`: the file is
//
//   {"lists": {<name>: [<condition>, ...], ...}, "events": [{"type": <event name>, "id": <n>}, ...]}
//
// (a condition is an object of GameConditionVO field names). Each list is
// evaluated in file order, one line per condition and one per list:
//
//   condition <list>:<i> <kind> cur <c> req <r> percent <p> complete <0|1>
//   list <list> complete <0|1> percentage <p> count <n> real <n> total <n>
//
// then each list is watched by one condition listener and the events are
// dispatched on the player in order; per listener called:
//
//   event <name> <list> progress <n>
//
// The event hub must be subscribed already. Throws contentc::ContentError
// on a file that is not of this form.
void playerLoadConditions(game::Player& player, const std::string& fileName, std::ostream& output);

} // namespace playerload
