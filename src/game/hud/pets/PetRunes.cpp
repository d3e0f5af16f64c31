/*
 * Works out what a pet still needs to reach the maximum level, prices it, and carries the training
 * out. For runes, the pet's remaining stages are flattened into one list of ids, which
 * missingRunes() sets against what the player owns. Lunar and the final price are computed
 * separately and share one clamp to a non-negative int32_t. Only trainPetToMax() changes the pet,
 * and it consults none of the cost functions, so the price is its caller's concern.
 */
#include "game/hud/pets/PetRunes.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/defs/Macro.h"
#include "game/player/Player.h"
#include "managers/loot/LootManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

namespace game::hud {

namespace {

constexpr const char* kPetRunesLog = "PetRunes";
// The last level a pet trains to.
constexpr int32_t kPetRunesMaxLevel = 25;

// The negated test sends NaN to 0 along with zero and negatives. The upper bound is checked before
// the cast because converting a double outside the int32_t range is undefined behaviour.
int32_t petRunesClamp(double value) {
    if (!(value > 0))
        return 0;
    return value >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(value);
}

} // namespace

RuneDictionary missingRunes(const std::vector<int32_t>& ids, Player& player) {
    RuneDictionary missing;
    // Counted as the list is walked, so the cost stays linear in its length.
    std::unordered_map<int32_t, int32_t> asked;
    for (const int32_t id : ids) {
        if (id < 0)
            continue;
        // For ids {5, 5, 7} and a player owning one 5 and no 7, the first 5 needs 1 and is
        // covered, the second needs 2 and is not: the result is {5: 1, 7: 1}.
        const int32_t need = ++asked[id];
        if (player.getEvoItemCount(id) < need)
            missing[id] += 1;
    }
    return missing;
}

RuneDictionary missingRunesToMaxLevel(const engine::Pet& pet, Player& player) {
    std::vector<int32_t> ids;
    for (int32_t stage = pet.getEvolutionStage(); stage < pet.getMaxEvolutionStage(); ++stage) {
        const auto evolution = pet.getEvolution(stage);
        if (!evolution || !evolution->m_RequiredLootIds)
            continue;
        const auto& required = evolution->m_RequiredLootIds->items();
        const size_t count = std::min<size_t>(required.size(), engine::vo::MonsterEvoVO::kMaxEvoItems);
        ids.insert(ids.end(), required.begin(), required.begin() + static_cast<std::ptrdiff_t>(count));
    }
    return missingRunes(ids, player);
}

void dropUnknownRunes(RuneDictionary& runes) {
    for (auto it = runes.begin(); it != runes.end();) {
        // erase() already returns the next entry, so the iterator is advanced by hand only when an
        // entry is kept.
        if (managers::LootManager::getTagById(it->first)) {
            ++it;
            continue;
        }
        rt::Log::error(kPetRunesLog, "no rune " + std::to_string(it->first) + " in the loot catalogue");
        it = runes.erase(it);
    }
}

int32_t lunarToMaxLevel(const engine::Pet& pet) {
    const auto& tag = pet.tag();
    if (!tag)
        return 0;
    int64_t sum = 0;
    // At level 10 this sums the costs of levels 10 to 24, or 11 to 24 when an evolution is due.
    for (int32_t level = pet.level() + (pet.mustEvolve() ? 1 : 0); level < kPetRunesMaxLevel; ++level)
        sum += tag->monsterLevelCost(level);
    sum += tag->monsterTotalEvoCost(pet.level());
    return petRunesClamp(static_cast<double>(sum));
}

int32_t trainToMaxPrice(int32_t runeStarGems, int32_t lunarMissing, int32_t playerLevel) {
    const double base = static_cast<double>(runeStarGems) + Macro::lunarToStarGems(lunarMissing, playerLevel);
    // The tuning is an exponent, not a factor: at 0.9 a base of 1000 becomes 501.19, cut to 501.
    return petRunesClamp(std::trunc(std::pow(base, Macro::getVal("Train_To_Max_Discount", 0, 0))));
}

TrainToMaxOutcome trainPetToMax(engine::Pet& pet, const std::function<void()>& lastStage) {
    static constexpr const char* kProblem = "we have a problem leveling to max: we tried to evolve, but somehow "
                                            "failed, exit out so we don't crash the game";
    // Each pass gains a level or a stage, or the loop ends: at most the levels and stages there are.
    while (pet.level() < kPetRunesMaxLevel) {
        // Both are read before train(), since the check that ends the pass needs the earlier
        // values; a change in either counts as progress.
        const int32_t level = pet.level();
        const int32_t stage = pet.getEvolutionStage();
        pet.train();
        if (pet.canEvolve()) {
            pet.doEvolution();
            if (pet.getEvolutionStage() == stage) {
                rt::Log::info(kPetRunesLog, kProblem);
                return TrainToMaxOutcome::Stuck;
            }
            if (pet.getEvolutionStage() == pet.getMaxEvolutionStage() && lastStage)
                lastStage();
        }
        // At the stage's top the points pile up without a level: no pass would ever end it.
        if (pet.level() == level && pet.getEvolutionStage() == stage) {
            rt::Log::info(kPetRunesLog, kProblem);
            return TrainToMaxOutcome::Stuck;
        }
    }
    return TrainToMaxOutcome::Maximum;
}

} // namespace game::hud
