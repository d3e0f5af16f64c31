// Which of the player's creatures can take part in a fusion at a building,
// and, when none can be a base, why not.
#include "game/hud/main/TargetTileHud.h"

#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"

#include <algorithm>

namespace game::hud {

namespace {

// A creature at this echelon or above rules its pair out when the failure reason is chosen.
constexpr int32_t kTargetTileFusionTopEchelon = 3;

// The empty list is static so that the returned reference stays valid when there is no player.
const std::vector<TargetTileHud::PetPtr>& targetTileFusionPets() {
    static const std::vector<TargetTileHud::PetPtr> kNone;
    const auto& player = Player::player();
    return player ? player->pets() : kNone;
}

// Whether the creature's rarity is not above the building's quality.
bool targetTileFusionWithinQuality(const TargetTileHud::TilePtr& tile, const TargetTileHud::PetPtr& pet) {
    const auto quality = managers::BuildingManager::getCurrentQuality(tile, -1);
    const auto rarity = pet->tag() ? pet->tag()->rarity() : nullptr;
    // A missing rarity or quality enters the comparison as a null value, so the outcome is left to
    // rarityCompare.
    const rt::Value rarityValue =
        rarity ? rt::Value(std::static_pointer_cast<rt::Object>(rarity)) : rt::Value::null();
    const rt::Value qualityValue =
        quality ? rt::Value(std::static_pointer_cast<rt::Object>(quality)) : rt::Value::null();
    // Equal ranks compare as 0 and pass; only a rarity above the quality is refused.
    return managers::MonsterRarityManager::rarityCompare(rarityValue, qualityValue) <= 0;
}

} // namespace

bool TargetTileHud::petCanFuseAsFeeder(const TilePtr& tile, const PetPtr& feeder, const PetPtr& base) {
    // The base has to be tested too, since its raw pointer is handed to the feeder's check.
    if (!feeder || !base)
        return false;
    return targetTileFusionWithinQuality(tile, feeder) && feeder->canFuseAsFeederTo(base.get());
}

// Being fit as a base is not enough: some creature of the player must also be able to feed it, or
// there would be nothing to fuse.
bool TargetTileHud::petCanFuseAsBase(const TilePtr& tile, const PetPtr& pet) {
    if (!pet || !pet->canFuseAsBase() || !targetTileFusionWithinQuality(tile, pet))
        return false;
    const auto& pets = targetTileFusionPets();
    return std::any_of(pets.begin(), pets.end(),
                       [&](const PetPtr& q) { return q && q->canFuseAsFeederTo(pet.get()); });
}

std::optional<TargetTileHud::PetList> TargetTileHud::findFuseBasePets(const TilePtr& tile) {
    PetList bases;
    for (const PetPtr& pet : targetTileFusionPets())
        if (petCanFuseAsBase(tile, pet))
            bases.push_back(pet);
    // No base is reported as no list, never as an empty one, so callers can test the result
    // directly.
    if (bases.empty())
        return std::nullopt;
    return bases;
}

std::optional<TargetTileHud::PetList> TargetTileHud::findFuseFeederPetsFromPet(const TilePtr& tile,
                                                                               const PetPtr& base) {
    PetList feeders;
    for (const PetPtr& pet : targetTileFusionPets())
        if (petCanFuseAsFeeder(tile, pet, base))
            feeders.push_back(pet);
    if (feeders.empty())
        return std::nullopt;
    return feeders;
}

// Orders larger ids first: comparing 5 with 9 gives 1, which puts 9 ahead. Neither creature may be
// null.
int32_t TargetTileHud::sortPetsById(const PetPtr& a, const PetPtr& b) {
    if (a->id() < b->id())
        return 1;
    if (a->id() > b->id())
        return -1;
    return 0;
}

int32_t TargetTileHud::doesFusionPairExist(const TilePtr&) {
    PetList list;
    // Null entries are dropped here because the sort and the loop below dereference each creature.
    for (const PetPtr& pet : targetTileFusionPets())
        if (pet)
            list.push_back(pet);
    if (list.size() < 2)
        return kFusionFailureNoMatch;
    // Sorting brings equal ids next to each other, so comparing neighbours is enough to find a
    // pair. Ids 4, 9, 4, 9 become 9, 9, 4, 4, and the two 9s decide.
    std::stable_sort(list.begin(), list.end(),
                     [](const PetPtr& a, const PetPtr& b) { return sortPetsById(a, b) < 0; });
    // Only the first same-species pair of the sorted list decides.
    for (size_t i = 1; i < list.size(); ++i) {
        const PetPtr& previous = list[i - 1];
        const PetPtr& current = list[i];
        if (previous->id() != current->id())
            continue;
        // The echelon is tested before the cryo state, so a pair to which both apply reports the
        // echelon.
        if (current->getEchelon() >= kTargetTileFusionTopEchelon ||
            previous->getEchelon() >= kTargetTileFusionTopEchelon)
            return kFusionFailureWrongEchelon;
        // Both creatures must be in cryo for this reason; with only one of them there, the level
        // is reported.
        if (current->inCryo() && previous->inCryo())
            return kFusionFailureInCryo;
        // The level itself is not measured here; it is the reason left once the other two are
        // ruled out.
        return kFusionFailureWrongLevel;
    }
    return kFusionFailureNoMatch;
}

} // namespace game::hud
