#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace game {
class Player;
}

namespace playerload {

// The command `missions [--level=<n>] [--events <name>...]`: the player's
// level is set (when given), the missions are evaluated as a game load
// does, then each named event is dispatched on the player (its id -1).
// Events and dialogs the missions cause are printed as they happen:
//
//   event <mission event> <id>
//   dialog complete <id> | dialog rate
//
// then, per mission in data-file order:
//
//   mission <id> status <s> record <0|1> percent <p>
//
// (percent: the completion conditions' fraction times 100).
void playerLoadMissions(game::Player& player, const std::vector<std::string>& arguments,
                        std::ostream& output);

// The command `notify --device=<type> --script <file> [--device-offset=<s>]`:
// the local notifications of device type <type> on a recording extension,
// the device clock running <s> seconds ahead of the server's. After the
// manager's start and load hook ("at load"), each script line
//
//   <server seconds> shield <end> | fuel <amount> <max> <rate> | register <start>
//   | unregister | reschedule | action <code> | deactivate
//
// sets the server time, is echoed as `at <line>` and runs; what the
// extension is asked is printed as
//
//   scheduled <code> fire <server time> date <device ms> "<title>"
//   cancelled <code>
//   badge <n>
//
// and once, first, `fuel-delay <seconds>` (the tuning at the player's
// spaceship level). Returns false (after a message) on a bad line.
bool playerLoadNotify(game::Player& player, const std::vector<std::string>& arguments, std::ostream& output,
                      std::ostream& errors);

} // namespace playerload
