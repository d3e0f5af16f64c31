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

// Registers the player's reward handlers with the services' dispatch and
// offers each reward as the loot service would: to the handlers in
// registration order whose mask has the reward's type bit, until one answers
// true. Per reward one line "grant <type> <name>: <mask of the claiming
// handler> true" (or "unclaimed", after the masks that answered false), then
// the recorded neighbour calls and the printed tables that changed, each
// indented. Loot tables are not rolled here (the loot service does that
// before any handler sees them), so they stay unclaimed, as beasts and failed
// rolls do. Draws come from a seeded source, so the output repeats.
void playerLoadGrant(game::Player& player, PlayerLoadServices& services,
                     const std::vector<std::shared_ptr<engine::RewardTag>>& rewards, std::ostream& output);

} // namespace playerload
