/*
 * Works out the boost a quantum building gives to the pets housed on its island. A pet index leads
 * to its home, the home's tile and then the booster on that island; the tile's upgrade data
 * supplies the perk, charge multiplier and cost. Appointments decide which value applies:
 * construction suspends the boost, and a scheduled lunar-boost job selects overdrive over passive.
 * Missing data gives zero, false, null or no value instead of an error.
 */
#include "managers/buildings/QuantumManager.h"

#include "engine/defs/vo/BuildingChargeVO.h"
#include "engine/defs/vo/BuildingPerkVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "rt/lang/Vector.h"

#include <cmath>

namespace managers {

namespace {

bool s_QuantumManagerInited = false;

// A negative level means the building's current one, taken from its record, or 0 without a record.
// The result may be null, so callers test it.
std::shared_ptr<vo::BuildingUpgradeVO> quantumManagerUpgrade(const QuantumManager::TilePtr& tile, int32_t level) {
    const auto tag = tile ? tile->getBuildingTag() : nullptr;
    if (!tag)
        return nullptr;
    if (level < 0) {
        const auto record = BuildingManager::buildingDataOf(tile);
        level = record ? record->upgrade() : 0;
    }
    return tag->upgradeAt(level);
}

// Turns NaN and infinity into 0 so that a bad perk value cannot spread through later
// multiplication.
double quantumManagerFinite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

void QuantumManager::init() {
    s_QuantumManagerInited = true;
}

bool QuantumManager::inited() {
    return s_QuantumManagerInited;
}

void QuantumManager::reset() {
    s_QuantumManagerInited = false;
}

double QuantumManager::getPassivePerk(const TilePtr& tile, int32_t level) {
    const auto upgrade = quantumManagerUpgrade(tile, level);
    // A level without perks is a data error; it boosts nothing.
    const auto perks = upgrade ? upgrade->m_Perks.as<rt::VectorObject>() : nullptr;
    if (!perks || perks->length() == 0)
        return 0;
    // Only the first perk counts; further entries in the list have no effect here.
    const auto first = perks->itemsAs<vo::BuildingPerkVO>().front();
    return first ? quantumManagerFinite(first->m_Value) : 0;
}

double QuantumManager::getOverdrivePerk(const TilePtr& tile) {
    if (!tile)
        return 0;
    const auto upgrade = quantumManagerUpgrade(tile, -1);
    // Without charge data the multiplier is 0, so the overdrive perk is 0 rather than the passive
    // value. With a perk of 0.5 and a multiplier of 3 the result is 1.5.
    const int32_t multiplier = upgrade && upgrade->m_Charge ? upgrade->m_Charge->m_Multiplier : 0;
    return getPassivePerk(tile, -1) * multiplier;
}

bool QuantumManager::inOverdrive(const TilePtr& tile) {
    if (!tile)
        return false;
    const auto job = BuildingManager::getAppointmentData(tile, BuildingManager::kAppointmentTypeQuantumLunarBoost, 0);
    // A job that exists but is not scheduled does not count as overdrive.
    return job && job->isScheduled();
}

bool QuantumManager::underConstruction(const TilePtr& booster) {
    return BuildingManager::hasAppointment(booster, BuildingManager::kAppointmentTypeConstruction,
                                           BuildingManager::kAppointmentSlotWorking);
}

bool QuantumManager::isInOverdrive(const PetPtr& pet) {
    return pet && inOverdrive(getQuantum(pet));
}

// Stays true during overdrive as well, since only a missing booster or construction rules it out.
bool QuantumManager::isInPassive(const PetPtr& pet) {
    const auto booster = pet ? getQuantum(pet) : nullptr;
    return booster && !underConstruction(booster);
}

QuantumManager::TilePtr QuantumManager::quantumOfPetIndex(int32_t petIndex) {
    const auto home = BuildingManager::getPetHomeByIndex(petIndex);
    if (!home)
        return nullptr;
    auto& services = EconomyServices::get();
    // The home record holds just a luid, so its tile must be looked up on the playfield before the
    // island can be searched.
    const auto homeTile = services.getTileByLuid(home->getTileLuid());
    return homeTile ? services.getBuildingOnIsland(homeTile, BuildingManager::kBuildingTypeQuantum) : nullptr;
}

QuantumManager::TilePtr QuantumManager::getQuantum(const PetPtr& pet) {
    return pet ? quantumOfPetIndex(pet->getIndex()) : nullptr;
}

int32_t QuantumManager::getCost(const TilePtr& tile) {
    const auto upgrade = quantumManagerUpgrade(tile, -1);
    const auto costs = upgrade && upgrade->m_Charge ? upgrade->m_Charge->m_Costs.as<rt::VectorObject>() : nullptr;
    if (!costs || costs->length() == 0)
        return 0;
    const auto first = costs->itemsAs<engine::vo::CostVO>().front();
    const double value = first ? first->value() : 0;
    // Converting a double outside the int32_t range is undefined in C++, so the range is tested
    // first. The fraction is cut off: 250.9 costs 250, while 3000000000 gives 0.
    return std::isfinite(value) && std::fabs(value) < 2147483647.0 ? static_cast<int32_t>(value) : 0;
}

// No value means no working booster; 0 means a booster is there but its perk adds nothing.
// Construction is tested first, so it suspends overdrive too.
std::optional<double> QuantumManager::boostMultiplier(int32_t petIndex) {
    const auto booster = quantumOfPetIndex(petIndex);
    if (!booster || underConstruction(booster))
        return std::nullopt;
    return inOverdrive(booster) ? getOverdrivePerk(booster) : getPassivePerk(booster, -1);
}

std::optional<double> QuantumManager::PetServices::passiveBoostMultiplier(const engine::Pet& pet) {
    return boostMultiplier(pet.getIndex());
}

} // namespace managers
