#pragma once

#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class LootTag;

// What reward and loot definitions look up in catalogues built elsewhere
// (the loot service's items, the tile catalogue, the campaign's eggs). The
// default knows no loot item, no tile and no egg; the loot service and the
// tile catalogue install theirs, tests a fake.
class RewardTagLookups {
public:
    virtual ~RewardTagLookups() = default;

    static RewardTagLookups& current();
    // Returns the previous lookups; null restores the default.
    static std::shared_ptr<RewardTagLookups> install(std::shared_ptr<RewardTagLookups> lookups);

    // The loot item of that id, or null.
    virtual std::shared_ptr<LootTag> getLootTagById(int32_t id);
    // The crystal loot item of a crystal's element, or null.
    virtual std::shared_ptr<LootTag> getCrystalForCrystalData(const rt::ObjectPtr& crystal);
    // The first file name of the tile of that id ("" when it has no files);
    // nothing when there is no such tile.
    virtual std::optional<std::string> getTileFilename(int32_t id);
    // The talisman loot item of a rarity, or null.
    virtual std::shared_ptr<LootTag> getTalismanLootByRarity(int32_t rarity);
    // The name of the loot table of that id; nothing when there is none.
    virtual std::optional<std::string> getLootTableName(int32_t id);
    // The loot item id an egg of that spawn (a SpawnInfoVO) shows: the
    // campaign's egg of its monster, or of its rarity and element.
    virtual int32_t getEggLootId(const rt::ObjectPtr& spawnInfo);
};

} // namespace engine
