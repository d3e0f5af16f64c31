/*
 * Turns a reward record into an amount, a name, a tooltip, a dynamic object or a line of JSON, and
 * fits a loaded icon into its box. The type string steers the answers: it is compared with four
 * constants, and the fields read are those that belong to the matching type. Names are looked up
 * on each call, monsters in MonsterManager, loot in the current RewardTagLookups and game
 * variables in LocalizationManager. Both serialised forms take their keys and their order from
 * pairs.
 */
#include "engine/defs/loot/LootRewardVO.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/util/Utils.h"
#include "rt/display/MovieClip.h"

#include <algorithm>

namespace engine::vo {

RT_DEFINE_CLASS(LootRewardVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("type", &LootRewardVO::type);
    c.field("gameVar", &LootRewardVO::gameVar);
    c.field("val", &LootRewardVO::val);
    c.field("id", &LootRewardVO::id);
    c.field("count", &LootRewardVO::count);
    c.field("monsterLevel", &LootRewardVO::monsterLevel);
    c.field("monsterSellable", &LootRewardVO::monsterSellable);
})

namespace {

// Records hold these strings in type and pairs writes them out, so changing one stops records with
// the old text from matching.
constexpr std::string_view kLootRewardLootItem = "loot item";
constexpr std::string_view kLootRewardLootTable = "loot table";
constexpr std::string_view kLootRewardGameVar = "game var";
constexpr std::string_view kLootRewardMonster = "monster";

// Empty when no monster has the id, which lets getTooltip tell an unknown id from an empty name;
// getRewardLocName flattens both to "".
std::optional<std::string> lootRewardMonsterName(int32_t id) {
    const auto monster = managers::MonsterManager::getTagByID(id);
    if (!monster)
        return std::nullopt;
    return monster->name;
}

std::optional<std::string> lootRewardLootName(int32_t id) {
    const auto tag = RewardTagLookups::current().getLootTagById(id);
    if (!tag)
        return std::nullopt;
    return tag->name;
}

// Quotes the text and puts a backslash before each quote and backslash inside it: a"b comes out as
// "a\"b".
void lootRewardJsonText(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

} // namespace

// The type is stored as given, without a check against the known ones. Some defaults for missing
// entries differ from those of a default-constructed record: id is -1 here and 0 there, count is 0
// here and 1 there, so a loot item made without "count" has an amount of 0.
std::shared_ptr<LootRewardVO> LootRewardVO::create(std::string_view type, const rt::Value& values) {
    auto reward = std::make_shared<LootRewardVO>();
    reward->type = std::string(type);
    reward->gameVar = Utils::getObjectVal(values, "gameVar", rt::Value("")).toString();
    reward->val = Utils::getObjectVal(values, "val", rt::Value(0)).toInt32();
    reward->id = Utils::getObjectVal(values, "id", rt::Value(-1)).toInt32();
    reward->count = Utils::getObjectVal(values, "count", rt::Value(0)).toInt32();
    reward->monsterLevel = Utils::getObjectVal(values, "monsterLevel", rt::Value(1)).toInt32();
    reward->monsterSellable = Utils::getObjectVal(values, "monsterSellable", rt::Value(true)).toBoolean();
    return reward;
}

int32_t LootRewardVO::amount() const {
    if (type == kLootRewardLootItem)
        return count;
    if (type == kLootRewardGameVar)
        return val;
    // One table or one monster, whatever count holds.
    if (type == kLootRewardLootTable || type == kLootRewardMonster)
        return 1;
    return -1;
}

std::string LootRewardVO::getRewardLocName() const {
    if (type == kLootRewardLootItem)
        return lootRewardLootName(id).value_or("");
    if (type == kLootRewardLootTable)
        return RewardTagLookups::current().getLootTableName(id).value_or("");
    if (type == kLootRewardGameVar)
        return managers::LocalizationManager::msg(gameVar);
    if (type == kLootRewardMonster)
        return lootRewardMonsterName(id).value_or("");
    return {};
}

std::optional<std::string> LootRewardVO::getTooltip() const {
    if (type == kLootRewardGameVar)
        return managers::LocalizationManager::msg(gameVar);
    if (type == kLootRewardLootItem)
        return lootRewardLootName(id);
    if (type == kLootRewardMonster)
        return lootRewardMonsterName(id);
    // Loot tables end here along with unknown types, although getRewardLocName does look up a name
    // for a table.
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> LootRewardVO::pairs() const {
    std::vector<std::pair<std::string, std::string>> result{{"type", type}};
    if (type == kLootRewardLootItem) {
        result.emplace_back("id", std::to_string(id));
        result.emplace_back("count", std::to_string(count));
    } else if (type == kLootRewardLootTable) {
        result.emplace_back("id", std::to_string(id));
    } else if (type == kLootRewardGameVar) {
        result.emplace_back("gameVar", gameVar);
        result.emplace_back("val", std::to_string(val));
    } else if (type == kLootRewardMonster) {
        result.emplace_back("id", std::to_string(id));
        result.emplace_back("monsterLevel", std::to_string(monsterLevel));
        result.emplace_back("monsterSellable", monsterSellable ? "true" : "false");
    }
    return result;
}

rt::ObjectPtr LootRewardVO::toObject() const {
    auto object = rt::Object::create();
    for (const auto& [key, text] : pairs()) {
        // The one value that keeps its own type: here it is a boolean, while toJsonString writes
        // it as the text "true" or "false".
        if (key == "monsterSellable")
            object->set(key, rt::Value(monsterSellable));
        else
            object->set(key, rt::Value(text));
    }
    return object;
}

std::string LootRewardVO::toJsonString() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, text] : pairs()) {
        if (!first)
            out += ',';
        first = false;
        lootRewardJsonText(out, key);
        out += ':';
        lootRewardJsonText(out, text);
    }
    out += '}';
    return out;
}

std::shared_ptr<rt::MovieClip> LootRewardVO::onIconLoaded(double width, double height,
                                                          const std::shared_ptr<rt::MovieClip>& clip) const {
    if (!clip)
        return nullptr;
    Utils::resetRegPoint(clip.get());
    const double clipWidth = clip->width();
    const double clipHeight = clip->height();
    // An empty clip keeps its scale: the ratio would be infinite.
    if (clipWidth > 0 && clipHeight > 0) {
        // The smaller ratio makes the whole clip fit: a 200 x 100 clip in a 50 x 50 box gets
        // min(0.25, 0.5) = 0.25 and shows at 50 x 25.
        const double scale = std::min(width / clipWidth, height / clipHeight);
        clip->setScaleX(scale);
        clip->setScaleY(scale);
    }
    clip->setX(0);
    clip->setY(0);
    return clip;
}

void LootRewardVO::destroy() {
    for (const auto& clip : loadedIcons)
        PlayfieldServices::get().unloadArtClip(clip);
    // Emptied after unloading, so a second call does not unload the same clips again.
    loadedIcons.clear();
}

} // namespace engine::vo
