#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sessionprobe {

// The battle-log and leaderboard operations of --script (rows of the table
// in SessionProbeScript.cpp):
//   log                  asks for the log (unreported raids are closed), then per record, newest first:
//                          record <id> type <t> attacker <id> defender <id> stars <bits> lunar <n>
//                          finalized <0|1> delta <the defender's medal change>
//   records <id>...      the records of those battle ids in the order asked (unknown ones left out)
//   end-view <id>        tells the server the view of that player ended: end-view <id> sent
//   leaders              refreshes the leaderboards: leaders lunar <ids>, leaders medals <ids>,
//                          leaders trophies <alliance ids>, then leaders <rarity> <ids>|null per rarity
struct BattleLogProgress {
    std::function<bool()> done;
};

// Starts the operation of that name; `idle` tells when every reply is handled.
BattleLogProgress startBattleLogOperation(std::string_view name, const std::vector<int32_t>& arguments,
                                          std::function<void(const std::string&)> print,
                                          std::function<bool()> idle);

} // namespace sessionprobe
