/*
 * Keeps the one LootServices object that get() hands out and install() swaps. The slot is filled
 * on first use and refilled by install(), so get() dereferences it without a null check.
 */
#include "managers/loot/LootServices.h"

#include "engine/creatures/Pet.h"
#include "rt/app/Log.h"

#include <string>
#include <utility>

namespace managers {

namespace {

std::shared_ptr<LootServices>& lootServicesSlot() {
    static std::shared_ptr<LootServices> services = std::make_shared<LootServices>();
    return services;
}

} // namespace

LootServices& LootServices::get() {
    return *lootServicesSlot();
}

// Ownership of the old object passes to the caller, so a reference taken from get() earlier
// dangles once that result is dropped.
std::shared_ptr<LootServices> LootServices::install(std::shared_ptr<LootServices> services) {
    auto previous = std::move(lootServicesSlot());
    lootServicesSlot() = services ? std::move(services) : std::make_shared<LootServices>();
    return previous;
}

LootServices::~LootServices() = default;

std::shared_ptr<engine::Pet> LootServices::newPetById(int32_t monsterId, int32_t, std::string_view) {
    rt::Log::info("LootServices", "no player to hatch monster " + std::to_string(monsterId) + " for");
    return nullptr;
}

} // namespace managers
