#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine {
class Pet;
}
namespace game {
class Player;
}

namespace game::hud {

// Rune loot id to a count (the form the star-gem price of runes takes); "first" and "second" kind are
// its first two keys.
using RuneDictionary = std::map<int32_t, double>;

// The runes the player lacks for a list of required rune ids, in order: at each position j holding an
// id of 0 or more, the rune is missing once more when the player owns fewer of it than the positions 0
// to j that ask for it. Negative ids are empty slots.
RuneDictionary missingRunes(const std::vector<int32_t>& ids, Player& player);

// The runes missing for every evolution from the pet's stage to its last: the first five required ids
// of each stage in turn, counted as one list.
RuneDictionary missingRunesToMaxLevel(const engine::Pet& pet, Player& player);

// Takes out the ids the loot catalogue lacks (logged): they can be neither priced nor granted.
void dropUnknownRunes(RuneDictionary& runes);

// The lunar that trains the pet to the maximum level: every level from its own (the next one when it
// must evolve first) to the last, and every evolution from its stage on. 0 without a species.
int32_t lunarToMaxLevel(const engine::Pet& pet);

// The star-gem price of training to the maximum: the runes' price plus that of the missing lunar at
// the player's level, raised to the "Train_To_Max_Discount" tuning and cut to an integer.
int32_t trainToMaxPrice(int32_t runeStarGems, int32_t lunarMissing, int32_t playerLevel);

// Trains the pet level by level to the maximum, evolving it whenever it can; lastStage runs after the
// evolution that reaches its last stage. Stuck means an evolution failed or a pass gained neither a
// level nor a stage (an evolution the pet cannot make): logged, the pet left where it stopped.
enum class TrainToMaxOutcome { Maximum, Stuck };
TrainToMaxOutcome trainPetToMax(engine::Pet& pet, const std::function<void()>& lastStage);

} // namespace game::hud
