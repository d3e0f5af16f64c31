#pragma once

#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/DefsCatalogue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace managers {

// The catalogue of rarities. Besides lookups by id and display name it fixes
// the rarity order common, uncommon, rare, elite, epic, legendary (0 to 5).
// A rarity's place in the order comes from the tag it is stored under, never
// from its display text, so a language whose texts coincide or differ in
// case still orders rarities right.
//
// Arguments named idOrName take an id or a display name; idOrNameOrRarity
// also takes a rarity record.
class MonsterRarityManager : public engine::DefsCatalogue<MonsterRarityManager, vo::MonsterRarityTagVO> {
public:
    static constexpr std::string_view kCatalogueName = "MonsterRarityManager";
    static constexpr std::string_view kDataKey = "MonsterRarityManager.s_RarityTags";
    static constexpr engine::DefsFinalize kFinalize = engine::DefsFinalize::Plain;
    // The stored names, in rarity order.
    static constexpr std::array<std::string_view, 6> kRarityTagsInOrder = {"common", "uncommon", "rare",
                                                                           "elite",  "epic",     "legendary"};
    static constexpr int32_t kRarityCount = 6;

    struct State : engine::DefsState<vo::MonsterRarityTagVO> {
        // s_RarityNamesInOrder: the display texts of the six tags.
        std::vector<std::string> rarityNamesInOrder;
        // Rarity at each place of the order (null when the data lacks it).
        std::array<RecordPtr, 6> byOrder{};
        // Place in the order of each record the catalogue holds, from its stored name.
        std::vector<std::pair<const vo::MonsterRarityTagVO*, int32_t>> orderOf;
    };

    MonsterRarityManager() = delete;

    // Whether the data file held at least one rarity.
    static bool tagsLoaded() { return !tags().empty(); }

    // ---- lookups ----
    // Null for an unknown id or name.
    static RecordPtr getRarity(const rt::Value& idOrName);
    // "none" for an unknown id.
    static std::string idToName(int32_t id);
    // -1 for an unknown name.
    static int32_t nameToId(std::string_view name);
    // The first rarity, in data-file order, whose display text equals the
    // text of `name` regardless of case; null when none.
    static RecordPtr getRarityByNameCaseless(std::string_view name);
    // In data-file order (empty without rarities).
    static std::vector<int32_t> getAllIds();
    // The six rarities' ids, least rare first; throws rt::Error when one is missing.
    static std::vector<int32_t> getAllIdsInOrder();
    // The display texts of the six tags in rarity order (empty before init).
    static const std::vector<std::string>& rarityNamesInOrder() { return state().rarityNamesInOrder; }

    // ---- the order ----
    // 0 (common) to 5 (legendary); -1 for a rarity not named by one of the six
    // tags. Throws rt::Error for an unknown rarity.
    static int32_t getRarityOrder(const rt::Value& idOrNameOrRarity);
    // getRarityOrder + 1.
    static int32_t getRarityIndex(const rt::Value& idOrNameOrRarity);
    // Null when the data has no rarity at that place; throws rt::RangeError
    // for an order outside 0 to 5.
    static RecordPtr getRarityByOrder(int32_t order);
    static RecordPtr getRarityByIndex(int32_t index) { return getRarityByOrder(index - 1); }
    // The next rarer rarity (legendary stays); a rarity outside the order
    // gives the least rare. Throws rt::Error for an unknown rarity.
    static int32_t getRarerId(int32_t rarityId);
    // The next less rare rarity (common stays); as getRarerId otherwise.
    static int32_t getLessRareId(int32_t rarityId);
    // Order of `rarity` minus order of `referenceRarity`: sorts ascending.
    static int32_t rarityCompare(const rt::Value& rarity, const rt::Value& referenceRarity);
    // The rarest rarity that can be bred at the player level; null when not
    // even the least rare can.
    static RecordPtr getHighestRarityByPlayerLevel(int32_t level);
    // The display text of "common", and that rarity's id.
    static std::string getDefaultRarityName();
    static int32_t getDefaultRarityId();

    // ---- XML source ----
    // Appends a record per child element "rarity" to the list and stores the
    // list in the data table, where init finds it.
    static void parseXML(const pugi::xml_node& xmlData);

    // ---- life cycle hooks ----
    // Display names from the stored tags; records by id and display name; the order.
    static void loadFinalize();
    static void localizeTags() {}
};

} // namespace managers
