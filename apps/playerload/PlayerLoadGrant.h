#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class RewardTag;
}
namespace game {
class Player;
}

namespace playerload {

class PlayerLoadServices;

// The rewards of a --grant file: contentc's JSON notation of a list (or a
// "$vector") of com.vexmoor.engine.RewardTag records. Throws
// contentc::ContentError on anything else.
std::vector<std::shared_ptr<engine::RewardTag>> playerLoadReadRewards(const std::string& fileName);

// Registers the player's reward handlers with the loot service and gives each
// reward through it (LootManager::giveReward): a loot table is rolled first.
// Per reward one line "grant <type> <name>: " then, for a rolled table,
// "rolled <type> <name> <id> x<count>; ", then the answers of the handlers
// offered ("<mask> true" or "<mask> false"), then "unclaimed" when it waits
// in the queue, or "not given" when nothing took or queued it (an unknown
// table, a failed roll); then the recorded neighbour calls and the printed
// tables that changed, each indented. Draws come from a seeded source, so
// the output repeats.
void playerLoadGrant(game::Player& player, PlayerLoadServices& services,
                     const std::vector<std::shared_ptr<engine::RewardTag>>& rewards, std::ostream& output);

} // namespace playerload
