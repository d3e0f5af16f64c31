/*
 * Holds the one shared RewardTagLookups object that reward and loot code queries, and gives the
 * base answers that find nothing. Every call to current() goes to whatever install() last put in
 * the slot, so a replacement takes effect at the next call.
 */
#include "engine/defs/loot/RewardTagLookups.h"

#include "engine/defs/loot/LootTag.h"

namespace engine {

namespace {

std::shared_ptr<RewardTagLookups>& rewardTagLookupsSlot() {
    static std::shared_ptr<RewardTagLookups> lookups = std::make_shared<RewardTagLookups>();
    return lookups;
}

} // namespace

RewardTagLookups& RewardTagLookups::current() {
    return *rewardTagLookupsSlot();
}

std::shared_ptr<RewardTagLookups> RewardTagLookups::install(std::shared_ptr<RewardTagLookups> lookups) {
    auto previous = std::move(rewardTagLookupsSlot());
    // The move above leaves the slot empty, so it must be refilled here, with a fresh default for
    // null, because current() dereferences it unchecked.
    rewardTagLookupsSlot() = lookups ? std::move(lookups) : std::make_shared<RewardTagLookups>();
    return previous;
}

std::shared_ptr<LootTag> RewardTagLookups::getLootTagById(int32_t) {
    return nullptr;
}

std::shared_ptr<LootTag> RewardTagLookups::getCrystalForCrystalData(const rt::ObjectPtr&) {
    return nullptr;
}

std::optional<std::string> RewardTagLookups::getTileFilename(int32_t) {
    return std::nullopt;
}

std::shared_ptr<LootTag> RewardTagLookups::getTalismanLootByRarity(int32_t) {
    return nullptr;
}

std::optional<std::string> RewardTagLookups::getLootTableName(int32_t) {
    return std::nullopt;
}

int32_t RewardTagLookups::getEggLootId(const rt::ObjectPtr&) {
    return -1;
}

} // namespace engine
