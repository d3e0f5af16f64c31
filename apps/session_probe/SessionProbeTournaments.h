#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sessionprobe {

// The tournament operations of --script (rows of the table in
// SessionProbeScript.cpp):
//   tournaments                  one cycle of the four queries, then
//                                  event <id> status <s> rarity <name> (each listed event),
//                                  pool <id> event <id> cup <c> tier <t> players <ids>,
//                                  registered <ids>, me medals <six counts by rarity>,
//                                  and reward <pool> place <p> for each reward presented
//                                  since the last such print
//   register <id>, unregister <id>
//                                registered <ids> after the reload
//   can-battle <enemy> <pool>    can-battle <enemy> <pool> success <0|1> win <w> lose <l>
//   charge <enemy> <pool>        charge <enemy> <pool> battle <tournament battle id>, or
//                                  charge <enemy> <pool> refused <reason>
//   victory <pool> <tournament battle id> <0|1>
//                                registers a tournament battle ("initBattle" type 4) and
//                                  reports its result: victory <pool> <id> success <0|1>
//                                  (victory none when no battle was registered)
//   claim <pool>                 claim <pool> sent (claim <pool> none for a pool not held)
struct TournamentProgress {
    std::function<bool()> done;
    std::function<void()> timedOut;
};

// Starts the operation of that name; `idle` tells when every reply is handled.
TournamentProgress startTournamentOperation(std::string_view name, const std::vector<int32_t>& arguments,
                                            std::function<void(const std::string&)> print,
                                            std::function<bool()> idle);

// Notes the reward dialogs the tournament manager opens, for "tournaments"
// to print (set before the client starts: the start-up cycle may present some).
void installTournamentTrace();

} // namespace sessionprobe
