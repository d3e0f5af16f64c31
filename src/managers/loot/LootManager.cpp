/*
 * Reads loot tags, collections and tables from the global data into one static state, then answers
 * lookups, random draws and tooltip text from it. init() loads the lists, builds the id hash and
 * localizes the tags, in that order, because the last two steps work on the loaded list. Lookups
 * hand out shared pointers to the stored records, so a change made through one is seen by every
 * other holder. Apart from the id hash, searches are linear and the first match in list order
 * wins.
 */
#include "managers/loot/LootManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/BattleItemUpgradeVO.h"
#include "engine/creatures/vo/MonsterSpawnChanceVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/DefsCatalogue.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/LootCollectionItemVO.h"
#include "engine/defs/loot/LootCollectionTag.h"
#include "engine/defs/loot/LootTablePrius.h"
#include "engine/defs/loot/LootTableRowPrius.h"
#include "engine/defs/loot/LootTableRowVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "managers/events/EventManager.h"
#include "managers/loot/LootManagerState.h"
#include "managers/loot/LootServices.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "utils/RollTable.h"

#include <string>

namespace managers {

namespace loot_detail {

LootState& state() {
    static LootState s_State;
    return s_State;
}

} // namespace loot_detail

namespace {

using loot_detail::state;

constexpr std::string_view kLootManagerLog = "LootManager";
constexpr std::string_view kLootManagerTagsKey = "LootManager.lootTags";
constexpr std::string_view kLootManagerCollectionsKey = "LootManager.lootCollectionTags";
constexpr std::string_view kLootManagerTablesKey = "LootManager.lootTablePriuses";
constexpr std::string_view kLootManagerInventory = "inventory";

bool lootManagerIsInventory(const engine::LootTag& tag, std::string_view invenType) {
    return tag.type == kLootManagerInventory && tag.invenType == invenType;
}

// The first inventory item of a kind whose item rarity is `rarity`.
LootManager::LootTagPtr lootManagerItemOfRarity(std::string_view invenType, int32_t rarity) {
    for (const auto& tag : state().lootTags) {
        if (tag && lootManagerIsInventory(*tag, invenType) && tag->m_ItemRarityId == rarity)
            return tag;
    }
    return nullptr;
}

// A missing key is logged and gives an empty list, so callers can't tell it from a key with no
// rows. Null records are dropped here, which is why the loops over the stored lists can
// dereference their entries without a check.
template <typename Record> std::vector<std::shared_ptr<Record>> lootManagerRecords(std::string_view key) {
    std::vector<std::shared_ptr<Record>> records;
    const rt::Value value = GlobalDataManager::getData(key);
    if (value.isNullish()) {
        rt::Log::info(kLootManagerLog, "no " + std::string(key) + " in the data");
        return records;
    }
    for (const auto& record : engine::DefsList<Record>::of(value, key, kLootManagerLog)) {
        if (record)
            records.push_back(record);
    }
    return records;
}

// A numeric key (numeric text too) names an id, any other a name.
template <typename Record>
std::shared_ptr<Record> lootManagerFind(const std::vector<std::shared_ptr<Record>>& records,
                                        const rt::Value& key) {
    // Numeric text counts as an id, so the key "12" looks for id 12 and a record merely named "12"
    // is not found this way. There is no second try by name when the id is unknown.
    if (engine::Utils::isNumeric(key)) {
        // The id stays a double for the comparison, so a key of 12.5 does not match id 12.
        const double id = key.toNumber();
        for (const auto& record : records) {
            if (record->id == id)
                return record;
        }
        return nullptr;
    }
    const std::string name = key.toString();
    for (const auto& record : records) {
        if (record->name == name)
            return record;
    }
    return nullptr;
}

} // namespace

// ---- life cycle -------------------------------------------------------------------------

void LootManager::registerClassAliases() {
    RegisterClassAliases::registerRowsOf("LootManager");
}

// Running this again also drops the unclaimed rewards and their handlers and replaces the
// temporary reward tag. The inited flag is set last, after the lists and the temporary tag are in
// place.
void LootManager::init() {
    auto& s = state();
    loadLocal();
    localizeTags();
    s.s_UnclaimedRewards.clear();
    s.s_UnclaimedRewardHandlers.clear();
    s.s_RewardTagTemp = std::make_shared<engine::RewardTag>();
    s.s_RewardTagTemp->m_SpawnInfoVO = std::make_shared<vo::SpawnInfoVO>();
    s._inited = true;
}

bool LootManager::inited() {
    return state()._inited;
}

void LootManager::loadLocal() {
    auto& s = state();
    s.lootTags = lootManagerRecords<engine::LootTag>(kLootManagerTagsKey);
    s.lootCollectionTags = lootManagerRecords<engine::LootCollectionTag>(kLootManagerCollectionsKey);
    auto priuses = lootManagerRecords<engine::vo::LootTablePrius>(kLootManagerTablesKey);
    // With no stored tables the ones from an earlier load stay, whereas the tags and collections
    // above are replaced even by an empty list.
    if (!priuses.empty()) {
        s.s_LootTables.clear();
        for (const auto& prius : priuses) {
            const auto& table = prius->m_LootTableVO;
            if (!table)
                continue;
            // The rows are rebuilt from the stored ones, so anything the table object already
            // holds must go first; otherwise loading the same object twice would double its rows.
            table->m_Rows.clear();
            for (const auto& stored : engine::TagListFields::records<engine::vo::LootTableRowPrius>(
                     prius->m_Rows, "m_Rows", kLootManagerLog)) {
                if (!stored)
                    continue;
                auto row = std::make_shared<engine::vo::LootTableRowVO>();
                row->setMin(stored->m_Min);
                row->setMax(stored->m_Max);
                row->setChance(stored->m_Chance);
                row->setRarity(stored->m_Rarity);
                row->setTableMultiplier(stored->m_TableMultiplier);
                row->m_RewardTag = stored->m_RewardTag;
                table->m_Rows.push_back(std::move(row));
            }
            // The list now shares ownership of the table, which keeps it alive once the stored
            // records are released below.
            s.s_LootTables.push_back(table);
        }
    }
    // The converted tables are the only copy kept.
    priuses.clear();
    // The hash must be rebuilt after each change of the tag list, or getTagById() would go on
    // answering with the old tags.
    loadFinalize();
}

void LootManager::loadFinalize() {
    auto& s = state();
    s.m_LootHash.clear();
    // With duplicate ids the later tag wins here, while the linear searches return the earlier
    // one: of two tags with id 7, getTagById(7) gives the second and getLootTag(7) the first.
    for (const auto& tag : s.lootTags)
        s.m_LootHash[tag->id] = tag;
    s.hashBuilt = true;
}

void LootManager::localizeTags() {
    for (const auto& tag : state().lootTags) {
        // A tag without a name key keeps its stored name. The others are known by their localized
        // name from here on, and that is what the searches by name compare against.
        if (!tag->nameTag.empty())
            tag->name = LocalizationManager::msg(tag->nameTag);
        tag->description = LocalizationManager::msg(tag->descTag);
        for (const auto& upgrade : engine::TagListFields::records<engine::vo::BattleItemUpgradeVO>(
                 tag->battleUpgradeInfo, "battleUpgradeInfo", kLootManagerLog)) {
            // The text overwrites its own key here, unlike the name and description, whose keys
            // stay in separate fields. This step therefore relies on records whose description
            // still holds the key.
            if (upgrade)
                upgrade->m_Description = LocalizationManager::msg(upgrade->m_Description);
        }
    }
}

void LootManager::onGameLoadComplete() {
    state().onGameLoadCompleteCalled = true;
}

bool LootManager::onGameLoadCompleteCalled() {
    return state().onGameLoadCompleteCalled;
}

// Replaces the whole state at once, lists, hash and flags alike. Tags and tables that callers
// still hold stay alive through their shared pointers, but are no longer the ones a later load
// hands out.
void LootManager::reset() {
    state() = loot_detail::LootState();
}

// ---- lookups ------------------------------------------------------------------------------

LootManager::LootTagPtr LootManager::getTagById(int32_t id) {
    const auto& s = state();
    // Separates a call made too early, which is logged, from an unknown id, which quietly gives
    // null.
    if (!s.hashBuilt) {
        rt::Log::info(kLootManagerLog,
                      "getTagById(" + std::to_string(id) + ") before the loot catalogue loaded");
        return nullptr;
    }
    const auto found = s.m_LootHash.find(id);
    return found == s.m_LootHash.end() ? nullptr : found->second;
}

LootManager::LootTagPtr LootManager::getTagByName(std::string_view name) {
    for (const auto& tag : state().lootTags) {
        if (tag->name == name)
            return tag;
    }
    return nullptr;
}

LootManager::LootTagPtr LootManager::getLootTag(const rt::Value& key) {
    return lootManagerFind(state().lootTags, key);
}

LootManager::TablePtr LootManager::getLootTable(const rt::Value& key) {
    return lootManagerFind(state().s_LootTables, key);
}

// Tables have no hash and no loaded check: before the load the list is empty and the answer is
// null without a log line.
LootManager::TablePtr LootManager::getTableById(int32_t id) {
    for (const auto& table : state().s_LootTables) {
        if (table->id == id)
            return table;
    }
    return nullptr;
}

LootManager::TablePtr LootManager::getTableByName(std::string_view name) {
    for (const auto& table : state().s_LootTables) {
        if (table->name == name)
            return table;
    }
    return nullptr;
}

std::vector<std::string> LootManager::getAllLootNames() {
    std::vector<std::string> names;
    for (const auto& tag : state().lootTags) {
        if (!tag->name.empty())
            names.push_back(tag->name);
    }
    return names;
}

std::vector<std::string> LootManager::getAllTableNames() {
    std::vector<std::string> names;
    for (const auto& table : state().s_LootTables) {
        if (!table->name.empty())
            names.push_back(table->name);
    }
    return names;
}

std::vector<LootManager::LootTagPtr> LootManager::getAllInventoryItems(std::string_view invenType) {
    std::vector<LootTagPtr> items;
    for (const auto& tag : state().lootTags) {
        // An empty kind accepts every inventory item. The type is tested either way, so a tag of
        // another type is left out even if its invenType matches.
        if (tag->type == kLootManagerInventory && (invenType.empty() || tag->invenType == invenType))
            items.push_back(tag);
    }
    return items;
}

std::vector<LootManager::LootTagPtr> LootManager::getAllEvoRunesItems() {
    return getAllInventoryItems("rune");
}

LootManager::LootTagPtr LootManager::getEvoRuneByElementAndRarity(int32_t element, int32_t rarity) {
    // Each step moves to a less rare rarity; the catalogue of rarities is
    // finite, so a cycle in it must not loop forever.
    for (size_t step = 0; step <= state().lootTags.size() + 64; ++step) {
        // The whole list is searched for one rarity before moving down, so a rune of the requested
        // rarity is preferred wherever it stands. If rarity 5 has no rune of the element and the
        // next lower id is 4, the second pass looks for 4. The element never changes.
        for (const auto& tag : state().lootTags) {
            if (lootManagerIsInventory(*tag, "rune") && tag->m_ItemElementId == element &&
                tag->m_ItemRarityId == rarity)
                return tag;
        }
        const int32_t lessRare = MonsterRarityManager::getLessRareId(rarity);
        // Getting the same id back means there is nothing less rare, so the search ends with null.
        if (lessRare == rarity)
            return nullptr;
        rarity = lessRare;
    }
    return nullptr;
}

// Unlike the rune lookup, this doesn't fall back to a lower rarity: null means no recipe has
// exactly this one. The talisman lookup works the same way.
LootManager::LootTagPtr LootManager::getRecipeLootByRarity(int32_t rarity) {
    return lootManagerItemOfRarity("recipe", rarity);
}

LootManager::LootTagPtr LootManager::getTalismanLootByRarity(int32_t rarity) {
    return lootManagerItemOfRarity("talisman", rarity);
}

LootManager::LootTagPtr LootManager::getWildCardCrystalTag() {
    for (const auto& tag : state().lootTags) {
        // The id alone is not enough; the tag must also be an inventory item of the talisman kind.
        if (lootManagerIsInventory(*tag, "talisman") && tag->id == kWildCardCrystalLootId)
            return tag;
    }
    return nullptr;
}

LootManager::LootTagPtr LootManager::getCrystalForCrystalData(const game::tracked::CrystalDataVO& crystal) {
    for (const auto& tag : state().lootTags) {
        if (tag->invenType == "crystal" && tag->crystalElementId == crystal.getElementId())
            return tag;
    }
    return nullptr;
}

// Starts at a random tag and walks the list once around, returning the first egg that fits; -1 for
// rarity or element accepts any value, and a result of -1 means none fits. With 10 tags and a draw
// of 0.73 the walk goes 7, 8, 9, 0 and on to 6. The chances depend on spacing: if only tags 2 and
// 4 fit, starts 5 to 9 and 0 to 2 give tag 2, and just 3 and 4 give tag 4.
int32_t LootManager::getEggIdByRarityAndElement(int32_t rarity, int32_t element) {
    const auto& tags = state().lootTags;
    const int32_t excluded = LootServices::get().soleMonsterId();
    const size_t count = tags.size();
    // Drawn before the empty check, so each call uses up one random number even without any tags.
    const double draw = engine::MathUtils::random();
    if (count == 0)
        return -1;
    size_t start = static_cast<size_t>(rt::num::toInt32(static_cast<double>(count) * draw));
    // Keeps the start inside the list if the draw yields an index at or past its end.
    if (start >= count)
        start = 0;
    for (size_t visited = 0; visited < count; ++visited) {
        const auto& tag = tags[(start + visited) % count];
        if (tag->invenType == "egg" && (rarity == -1 || tag->eggRarityTypeId == rarity) &&
            (element == -1 || tag->eggElementId == element) && tag->id != excluded)
            return tag->id;
    }
    return -1;
}

// Matches an egg by the monster's rarity and element, not by the monster itself, so two calls for
// one monster can return different eggs. An unknown monster gives -1.
int32_t LootManager::getEggIdByMonsterId(int32_t monsterId) {
    const auto monster = MonsterManager::getTagByID(monsterId);
    if (!monster)
        return -1;
    return getEggIdByRarityAndElement(monster->getRarityId(), monster->getElementId());
}

LootManager::LootTagPtr LootManager::getBreedEggByMonsterId(int32_t monsterId) {
    const auto egg = getTagById(getEggIdByMonsterId(monsterId));
    // This only logs. An egg that isn't flagged for breeding is still returned, and null comes
    // back when there is no egg, so callers must check the result.
    if (!egg || !egg->eggBreeding)
        rt::Log::error(kLootManagerLog, "tried to find egg for pet id (" + std::to_string(monsterId) +
                                            ") but it didn't exist");
    return egg;
}

// Returns 0, not the -1 of the egg lookups, when there is no monster. A standard exception from
// the roll ends here as the same 0, with a log line naming the egg.
int32_t LootManager::rollEggMonsterID(const engine::LootTag& egg) {
    try {
        const auto monster = MonsterManager::rollBreedingMonsterWithRarityAndElement(egg.eggRarityTypeId,
                                                                                     egg.eggElementId, -1);
        return monster ? monster->id : 0;
    } catch (const std::exception& error) {
        rt::Log::info(kLootManagerLog, "no monster for egg " + std::to_string(egg.id) + ": " + error.what());
        return 0;
    }
}

LootManager::CollectionPtr LootManager::getCollectionTagByID(int32_t id) {
    for (const auto& collection : state().lootCollectionTags) {
        if (collection->id == id)
            return collection;
    }
    return nullptr;
}

// An item listed in several collections belongs, for this lookup, to the earliest of them.
LootManager::CollectionPtr LootManager::getCollectionTagByLootID(int32_t lootId) {
    for (const auto& collection : state().lootCollectionTags) {
        for (const auto& item : engine::TagListFields::records<engine::vo::LootCollectionItemVO>(
                 collection->items, "items", kLootManagerLog)) {
            if (item && item->lootItem && item->lootItem->id == lootId)
                return collection;
        }
    }
    return nullptr;
}

LootManager::CollectionPtr LootManager::getCollectionByEnvironment(std::string_view environment) {
    for (const auto& collection : state().lootCollectionTags) {
        if (collection->dropType == "environment" && collection->dropEnvironmentType == environment)
            return collection;
    }
    return nullptr;
}

LootManager::LootTagPtr LootManager::rollLootTagFromCollection(int32_t collectionId) {
    const auto collection = getCollectionTagByID(collectionId);
    if (!collection)
        return nullptr;
    // Null entries are dropped before the roll so that the rolled number indexes this list
    // directly: from A, null, C the list is A, C, and a roll of 1 means C.
    std::vector<std::shared_ptr<engine::vo::LootCollectionItemVO>> items;
    for (const auto& item : engine::TagListFields::records<engine::vo::LootCollectionItemVO>(
             collection->items, "items", kLootManagerLog)) {
        if (item)
            items.push_back(item);
    }
    // An empty collection has no item 0 to fall back on.
    if (items.empty()) {
        rt::Log::info(kLootManagerLog, "loot collection " + std::to_string(collectionId) + " has no items");
        return nullptr;
    }
    utils::RollTable table;
    for (size_t i = 0; i < items.size(); ++i)
        table.addElem(static_cast<int32_t>(i), items[i]->rarity, 0);
    const int32_t picked = table.roll();
    // Guards the index below against a roll that names no entry. The item returned may itself have
    // no loot set, so null is possible there too.
    if (picked < 0 || static_cast<size_t>(picked) >= items.size())
        return nullptr;
    return items[static_cast<size_t>(picked)]->lootItem;
}

// Entries are tried in list order, each with its own draw, and the first to pass supplies the
// monster, so earlier entries take precedence. With two entries of chance 0.5 and draws of 0.7 and
// 0.3, the first is skipped and the second is created. Null means no entry passed or the
// environment has no collection.
std::shared_ptr<engine::Monster> LootManager::getMonsterFromEnvironment(std::string_view environment) {
    const auto collection = getCollectionByEnvironment(environment);
    if (!collection)
        return nullptr;
    for (const auto& entry : engine::TagListFields::records<engine::vo::MonsterSpawnChanceVO>(
             collection->monsters, "monsters", kLootManagerLog)) {
        if (!entry)
            continue;
        const double draw = engine::MathUtils::random();
        // A draw equal to the chance still passes. The conditions are checked only after the draw
        // has succeeded.
        if (draw > entry->spawnChance || !EventManager::checkConditionsComplete(entry->conditions))
            continue;
        int32_t level = entry->monsterLevel;
        // A level below 1 asks for the average monster level of the current playfield level, or 1
        // when that level has no tag.
        if (level < 1) {
            const auto levelTag =
                engine::LevelTag::getTagByID(engine::PlayfieldServices::get().getCurLevel());
            level = levelTag ? rt::num::toInt32(levelTag->avgMonsterLevel()) : 1;
        }
        const auto monster = MonsterManager::createMonster(entry->monsterID, level);
        // If the monster can't be made, the walk goes on to the next entry instead of giving up.
        if (monster)
            return monster;
    }
    return nullptr;
}

std::string LootManager::getCollectionRewardToolTip(int32_t collectionId) {
    const auto collection = getCollectionTagByID(collectionId);
    if (!collection)
        return {};
    std::string text;
    const auto ids = engine::TagListFields::numbers(collection->rewardItems);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += "\n";
        if (const auto tag = getTagById(rt::num::toInt32(ids[i])))
            text += tag->name;
    }
    // The amounts follow the items in this fixed order, and zero amounts are left out. With no
    // reward items, 50 xp, no currency and 3 currency2, the text is two lines, one for 50 and one
    // for 3.
    const std::pair<int32_t, std::string_view> amounts[] = {{collection->getXp(), "xp"},
                                                            {collection->getCurrency(), "currency"},
                                                            {collection->getCurrency2(), "currency2"}};
    for (const auto& [amount, key] : amounts) {
        if (amount == 0)
            continue;
        // The break is added only after existing text, so a tooltip without items doesn't start
        // with an empty line.
        if (!text.empty())
            text += "\n";
        text += std::to_string(amount) + " " + LocalizationManager::msg(key);
    }
    return text;
}

} // namespace managers
