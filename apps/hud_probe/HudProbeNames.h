#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
class Monster;
class MonsterTag;
class Pet;
class RewardTag;
class SkillPointTag;
class TalismanRecipeTag;
class Tile;
} // namespace engine
namespace managers::vo {
class BuildingItemVO;
}
namespace game::tracked {
class CrystalDataVO;
class TalismanDataVO;
} // namespace game::tracked

namespace hudprobe {

// The probe's name objects: JSON objects of one "$" member that stand for
// what JSON cannot hold, in --bind values and in the arguments of a script's
// "open".
//   {"$pet": index}, {"$talisman": index}   the stored player's (--player-data)
//   {"$tile": luid | "<scenario name>" | {"type": "<building type>"}}   a tile of the run's player
//                       (--player-data or --economy): by its luid, the --economy scenario's
//                       building of that name, or the player's first building of that type;
//                       bound as a TileValue
//   {"$buildingItem": [<tile as $tile takes it>, <loot id>]}   that building's item (a BuildingItemVO)
//   {"$monster": id}    a new level-1 creature of that definition
//   {"$tag": id}        the creature definition (a MonsterTag)
//   {"$crystal": [element, attack, defence]}
//   {"$socket": [talisman index, socket index]}   a socket of the stored player's talisman (--sockets)
//   {"$storeItem": id}  the store's item of that id (a StoreItemVO)
//   {"$planet": id}, {"$battle": id}   the campaign's planet and battle definitions (with --player-data)
//   {"$recipe": id}     the talisman recipe definition (with --player-data or --economy)
//   {"$skillPoint": id}  the mission definition (a SkillPointTag)
//   {"$player": id | "local"}   the registered record of that player (the local one); null when none
//   {"$playerInfo": id}  the cached summary of that player (--players)
//   {"$gift": {...}}     a gift of the server's gift object (its keys as the gift fetch reads them)
//   {"$member": id}      the member of the player's alliance (--player-alliance)
//   {"$challengeState": {"winner", "alliances": [a, b], "pool", "players": [...]}}   a challenge
//                       whose participants are in the server's layout ("playerId", "allianceId",
//                       "points", "rewardLunar", "rewardStarGems", ...); a player with no
//                       alliance who takes no part stands on alliance a's side
//   {"$reward": {"type", "gameVar", "value", "talisman", "crystal"}}   a RewardTag; its talisman
//                       an index of the stored player's (or {"$talisman": i}), its crystal as "$crystal"
//   {"$pool": id}        the tournament pool of that id (--tournaments)
//   {"$challenge": id}, {"$tournament": id}   the content's trial and tournament definitions
//                       (with --player-data)
// Creatures are bound as their MonsterBinding. A name object that names
// nothing, or a stored player's one without --player-data, throws a
// runtime_error naming it.

// The number of a name object {"<kind>": n}; nothing for another value.
std::optional<int32_t> probeNameId(const rt::Value& value, const std::string& kind);
// The kind ("$pet") of a one-member object whose member starts with "$"; "" otherwise.
std::string probeNameKind(const rt::Value& value);

std::shared_ptr<engine::Tile> probeTile(int32_t luid);
// The tile of a "$tile" name object's member (a luid, a scenario name or {"type": ...}).
std::shared_ptr<engine::Tile> probeTileOf(const rt::Value& name);
std::shared_ptr<managers::vo::BuildingItemVO> probeBuildingItem(const rt::Value& tileAndLootId);

// The --economy scenario's buildings by name, for "$tile" names; empty to forget them.
using ProbeScenarioBuildings = std::vector<std::pair<std::string, std::shared_ptr<engine::Tile>>>;
void setProbeScenarioBuildings(ProbeScenarioBuildings buildings);
std::shared_ptr<engine::Pet> probePet(int32_t index);
std::shared_ptr<engine::Monster> probeMonster(int32_t id);
std::shared_ptr<engine::MonsterTag> probeMonsterTag(int32_t id);
std::shared_ptr<game::tracked::TalismanDataVO> probeTalisman(int32_t index);
std::shared_ptr<engine::CampaignPlanetTag> probePlanet(int32_t id);
std::shared_ptr<engine::CampaignBattleTag> probeBattle(int32_t id);
std::shared_ptr<engine::TalismanRecipeTag> probeRecipe(int32_t id);
std::shared_ptr<engine::SkillPointTag> probeSkillPoint(int32_t id);
// [element, attack, defence].
std::shared_ptr<game::tracked::CrystalDataVO> probeCrystal(const rt::Value& numbers);
// {"type", "gameVar", "value", "talisman", "crystal"}; `what` starts the message about a non-object.
std::shared_ptr<engine::RewardTag> probeRewardOf(const rt::Value& fields, const std::string& what);

// A --bind value: name objects become what they name (their members first),
// a JSON list a vector of its resolved items, other objects keep their
// members resolved. Nesting is bounded (a runtime_error past it).
rt::Value resolveProbeNames(const rt::Value& value);

// The name object of a value the probe made from one (a creature's binding,
// a definition, a talisman, a crystal); nothing for other values.
std::optional<rt::Value> probeNameOf(const rt::Value& value);

} // namespace hudprobe
