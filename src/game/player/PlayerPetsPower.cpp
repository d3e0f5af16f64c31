/*
 * Measures a player's strength from the power of its pets. The top-pets list feeds the average and
 * the isTopBeast test, party power sums one party's usable pets, and the alliance-challenge power
 * weighs pets by rarity group. Nothing here changes the player or keeps a result, so each call
 * works through the pets again.
 */
#include "game/player/Player.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Macro.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace game {

namespace {

constexpr std::string_view kPlayerPowerRarityBaseMacro = "challengePowerRarityMultiplierBase";
constexpr std::string_view kPlayerPowerTeamWeightsMacro = "challengePowerTeamWeights";
constexpr int32_t kPlayerPowerTopCount = 10;
// Pets of one rarity beyond this many add nothing to the alliance-challenge power.
constexpr int32_t kPlayerPowerGroupSize = 6;
// Rarity index n weighs base ^ (this - n).
constexpr int32_t kPlayerPowerRarityExponentTop = 6;

} // namespace

// Returns the strongest pets with the weakest of them first; a count of 0 or less gives an empty
// list.
std::vector<Player::PetPtr> Player::getTopPets(int32_t count) const {
    // Weakest first, each power computed once.
    std::vector<std::pair<double, PetPtr>> kept;
    for (const PetPtr& pet : m_Pets) {
        if (!pet)
            continue;
        const double power = pet->power();
        // A new pet goes in front of its equals, so on a tie it is the one dropped and the pet
        // earlier in m_Pets stays. With a count of 2, powers 5, 9, 7 become 5, 7, 9 and then 7, 9.
        const auto before = std::find_if(kept.begin(), kept.end(),
                                         [power](const auto& entry) { return entry.first >= power; });
        kept.emplace(before, power, pet);
        if (static_cast<int64_t>(kept.size()) > count)
            kept.erase(kept.begin());
    }
    std::vector<PetPtr> top;
    top.reserve(kept.size());
    for (auto& entry : kept)
        top.push_back(std::move(entry.second));
    return top;
}

bool Player::isTopBeast(const PetPtr& pet, int32_t count) const {
    const std::vector<PetPtr> top = getTopPets(count);
    return pet && std::find(top.begin(), top.end(), pet) != top.end();
}

int32_t Player::getTopTenAverageMonsterPower() const {
    const std::vector<PetPtr> top = getTopPets(kPlayerPowerTopCount);
    if (top.empty())
        return 0;
    int32_t sum = 0;
    for (const PetPtr& pet : top)
        sum = rt::num::toInt32(sum + pet->power());
    // Divides by the pets found, not by ten, and drops the fraction: three pets with a sum of 100
    // give 33.
    return sum / static_cast<int32_t>(top.size());
}

int32_t Player::getPartyPower(int32_t partyId) const {
    int32_t sum = 0;
    // With keepBusy false, breeding and fusing pets add nothing to the default party's power.
    for (const PetPtr& pet : createOwnPartyAsPets(false, partyId)) {
        if (pet)
            sum = rt::num::toInt32(sum + pet->power());
    }
    return sum;
}

int32_t Player::getAllianceChallengePower() const {
    std::vector<PetPtr> sorted;
    std::copy_if(m_Pets.begin(), m_Pets.end(), std::back_inserter(sorted),
                 [](const PetPtr& pet) { return pet != nullptr; });
    // The loop below opens a group whenever the rarity changes, so it relies on pets of one rarity
    // standing together. The order within a rarity decides which pets count before the group is
    // full.
    std::stable_sort(sorted.begin(), sorted.end(), [](const PetPtr& pet0, const PetPtr& pet1) {
        return engine::Pet::petSortByRarityThenDps(*pet0, *pet1) < 0;
    });
    const double base = Macro::getVal(kPlayerPowerRarityBaseMacro, 0, 0);
    std::vector<double> groups;
    int32_t groupRarity = 0;
    int32_t groupCount = 0;
    double multiplier = 0;
    for (const PetPtr& pet : sorted) {
        const int32_t rarityId = pet->tag()->rarityId;
        // The empty test opens the first group even if its rarity id equals the initial 0; without
        // it, groups.back() could run on an empty vector.
        if (groups.empty() || rarityId != groupRarity) {
            groupRarity = rarityId;
            groupCount = 0;
            const int32_t rarityIndex = managers::MonsterRarityManager::getRarityIndex(rt::Value(rarityId));
            // With a base of 2, rarity index 4 gives 2 ^ (6 - 4) = 4.
            multiplier = std::pow(base, kPlayerPowerRarityExponentTop - rarityIndex);
            groups.push_back(0);
        }
        if (groupCount < kPlayerPowerGroupSize) {
            groups.back() += pet->power() * multiplier;
            ++groupCount;
        }
    }
    // Weights go by rank, not by rarity: groups of 100 and 300 with weights 1 and 0.5 give 300 +
    // 50 = 350.
    std::sort(groups.begin(), groups.end(), std::greater<>());
    double power = 0;
    for (std::size_t rank = 0; rank < groups.size(); ++rank)
        power += Macro::getVal(kPlayerPowerTeamWeightsMacro, static_cast<int32_t>(rank), 0) * groups[rank];
    return rt::num::toInt32(power);
}

} // namespace game
