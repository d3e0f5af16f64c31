// The pets that live in the player's buildings, and the room a party takes
// in the spaceship.

#include "game/player/Player.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/player/PlayerServices.h"

namespace game {

namespace {

constexpr uint32_t kPlayerBuildingsPetsApptDefault = 0;
constexpr int32_t kPlayerBuildingsPetsSlotAny = -1;

// The flags combine, and one match is enough to drop the pet. With none of these bits set, no pet
// is dropped.
bool playerBuildingsPetsExcluded(const engine::Pet& pet, int32_t flags) {
    if ((flags & Player::kHabitatPetExcludeBreeding) != 0 && pet.inBreeding())
        return true;
    if ((flags & Player::kHabitatPetExcludeFusion) != 0 && pet.inFusion())
        return true;
    // Despite its name, this flag drops the pets that cannot breed: canBreed() gives a status, and
    // only kPetStatusOk lets the pet through.
    return (flags & Player::kHabitatPetExcludeCanBreed) != 0 && pet.canBreed() != engine::Pet::kPetStatusOk;
}

} // namespace

// Goes from the buildings of a type to their appointments, and from each appointment's pet index
// to the pet. The result is nullopt both when there are no such buildings and when no pet is left
// after the flags.
Player::BuildingPetList Player::getBuildingPets(std::string_view type, int32_t flags) const {
    const auto tiles = getBuildingTiles(type);
    if (!tiles)
        return std::nullopt;
    PlayerServices& services = PlayerServices::get();
    BuildingPetList result;
    for (const auto& tile : *tiles) {
        const auto jobs = services.getAppointmentDatas(tile, kPlayerBuildingsPetsApptDefault,
                                                       kPlayerBuildingsPetsSlotAny, 0, true);
        if (!jobs)
            continue;
        for (const auto& job : *jobs) {
            auto pet = job ? getPetByPetIndex(job->getPetIndex()) : nullptr;
            if (!pet || playerBuildingsPetsExcluded(*pet, flags))
                continue;
            // The list is made with the first pet that passes, so callers never get a set but
            // empty list.
            if (!result)
                result.emplace();
            result->push_back(std::move(pet));
        }
    }
    return result;
}

Player::BuildingPetList Player::getHabitatPets(int32_t flags) const {
    return getBuildingPets("habitat", flags);
}

Player::BuildingPetList Player::getCryoPets(int32_t flags) const {
    return getBuildingPets("cryo", flags);
}

// Habitat pets come first, then cryo pets. The result is nullopt only if both lists are.
Player::BuildingPetList Player::getHabitatAndCryoPets(int32_t flags) const {
    auto habitat = getHabitatPets(flags);
    auto cryo = getCryoPets(flags);
    if (!habitat)
        return cryo;
    if (cryo)
        habitat->insert(habitat->end(), cryo->begin(), cryo->end());
    return habitat;
}

// Breeding and fusing pets earn too, since nothing is excluded; cryo pets are left out. Two pets
// making 30 and 45 per hour give 75.
int32_t Player::getHabitatEarnRate() const {
    const auto pets = getHabitatPets(kHabitatPetExcludeNone);
    if (!pets)
        return 0;
    int32_t rate = 0;
    for (const auto& pet : *pets)
        rate += pet->lunarProductionPerHour();
    return rate;
}

// An empty slot, or a pet without a tag, takes no room.
int32_t Player::getCurrentSpaceShipSize(int32_t partyId) const {
    int32_t size = 0;
    for (int32_t slot = 0; slot < kMaxPetsInParty; ++slot) {
        const auto pet = getPetFromPartySlot(slot, partyId);
        if (pet && pet->tag())
            size += pet->tag()->spaceShipSlots();
    }
    return size;
}

} // namespace game
