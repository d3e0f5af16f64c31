/*
 * Describes the editable fields of moon, path and rectangle game data, and registers the level
 * game-data classes with their members. Each formatArray builds an object keyed by field name,
 * whose entries hold the field's type, default and extra keys such as options or a condition. A
 * table is built on the first call and the same object is returned from then on. The tables and
 * the registrations are separate lists joined only by field name, so a new editable field needs an
 * entry in both.
 */
#include "engine/vo/LevelGameDataVO.h"

#include "engine/LevelTag.h"
#include "rt/lang/Array.h"

#include <initializer_list>
#include <utility>

namespace engine::vo {

namespace {

using LevelGameDataKeys = std::initializer_list<std::pair<const char*, rt::Value>>;

// The length comes from the array's type, so option lists of different sizes share this code. The
// names keep their order, and each call makes a new list.
template<size_t N>
rt::Value levelGameDataOptions(const std::array<std::string_view, N>& names) {
    auto list = rt::Array::create();
    for (std::string_view n : names)
        list->push(rt::Value(n));
    return rt::Value(list);
}

// The choices are text, not booleans, to match the fields that use them: these have type "string"
// and the text "false" as their default.
rt::Value levelGameDataTrueFalse() {
    return levelGameDataOptions(std::array<std::string_view, 2>{"true", "false"});
}

// Adds one format object under its field name.
void levelGameDataFormat(rt::Object& table, const char* field, const char* type, rt::Value defaultVal,
                         LevelGameDataKeys more) {
    // The name is stored inside the entry as well as being its key in the table, so an entry
    // handed on by itself still tells which field it describes.
    auto format = rt::Object::create();
    format->set("field", rt::Value(field));
    format->set("type", rt::Value(type));
    format->set("defaultVal", std::move(defaultVal));
    // The extra keys differ from field to field, so code that reads an entry must expect any of
    // them to be absent.
    for (const auto& [key, value] : more)
        format->set(key, value);
    table.set(field, rt::Value(format));
}

} // namespace

const rt::ObjectPtr& MoonGameDataVO::formatArray() {
    // The static is initialised once, even if several threads make the first call together.
    // Callers share the one object behind the returned pointer, so a change made through it would
    // show up for all of them.
    static const rt::ObjectPtr s_Table = [] {
        auto table = rt::Object::create();
        // The lookup class is given by its catalogue name as text, not as a reference to a type.
        levelGameDataFormat(*table, "level", "int", rt::Value(0),
                            {{"nameToIdClass", rt::Value(std::string(LevelTag::kCatalogueName))}});
        return table;
    }();
    return s_Table;
}

const rt::ObjectPtr& PathGameDataVO::formatArray() {
    static const rt::ObjectPtr s_Table = [] {
        auto table = rt::Object::create();
        // The default is the text "-1" although the type is "int", while "level" above uses the
        // number 0. Code that reads defaultVal for an int field has to accept both forms.
        levelGameDataFormat(*table, "pathID", "int", rt::Value("-1"), {{"width", rt::Value(40)}});
        levelGameDataFormat(*table, "nodeIndex", "int", rt::Value("-1"), {{"width", rt::Value(40)}});
        // The options come from the same constant array that the class exposes, so a name added
        // there shows up here without a change to this table.
        levelGameDataFormat(*table, "action", "string", rt::Value(""),
                            {{"options", levelGameDataOptions(ACTION_OPTION_NAMES)}});
        return table;
    }();
    return s_Table;
}

const rt::ObjectPtr& RectGameDataVO::formatArray() {
    static const rt::ObjectPtr s_Table = [] {
        auto t = rt::Object::create();
        const rt::Value w40(40);
        // Builds a condition on the "action" field, in the form "action=" followed by the action's
        // name. The view is copied into a string first because a literal and a string_view cannot
        // be joined with + directly.
        const auto visCon = [](std::string_view action) { return rt::Value("action=" + std::string(action)); };
        // Width, height and action carry no condition, because they apply whatever the action is.
        // The later fields each name the one action they belong to.
        levelGameDataFormat(*t, "width", "int", rt::Value("1"), {{"width", w40}});
        levelGameDataFormat(*t, "height", "int", rt::Value("1"), {{"width", w40}});
        levelGameDataFormat(*t, "action", "string", rt::Value(""),
                            {{"options", levelGameDataOptions(ACTION_OPTION_NAMES)}});
        // This "val" is tied to the spawn definition action alone; the arena slot has a field of
        // its own below, with its own condition.
        levelGameDataFormat(*t, "val", "int", rt::Value(0), {{"visCon", visCon(ACTION_SPAWNDEF)}, {"width", w40}});
        levelGameDataFormat(*t, "arenaSlot", "int", rt::Value(0),
                            {{"visCon", visCon(ACTION_ARENA_SLOT)}, {"width", w40}});
        // These three differ only in name, so one loop gives them the same type, default,
        // condition and width.
        for (const char* field : {"spawnCnt", "spawnMinLevel", "spawnMaxLevel"})
            levelGameDataFormat(*t, field, "int", rt::Value(0), {{"visCon", visCon(ACTION_SPAWNDEF)}, {"width", w40}});
        levelGameDataFormat(*t, "spawnGemType", "string", rt::Value(""),
                            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"options", levelGameDataOptions(GEM_TYPE_OPTIONS)}});
        levelGameDataFormat(
            *t, "spawnMetalType", "string", rt::Value(""),
            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"options", levelGameDataOptions(METAL_TYPE_OPTIONS)}});
        // The type is "number" here, not "int" as for the spawn counts and levels, and the default
        // is the number -1 instead of 0.
        levelGameDataFormat(*t, "respawnMins", "number", rt::Value(-1),
                            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"width", w40}});
        levelGameDataFormat(*t, "clearable", "string", rt::Value("false"),
                            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"options", levelGameDataTrueFalse()}});
        levelGameDataFormat(*t, "forceSpawn", "string", rt::Value("false"),
                            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"options", levelGameDataTrueFalse()}});
        // The condition here is the sprout definition action, unlike clearable and forceSpawn just
        // above, which belong to the spawn definition.
        levelGameDataFormat(*t, "autoActive", "string", rt::Value("false"),
                            {{"visCon", visCon(ACTION_SPROUTDEF)}, {"options", levelGameDataTrueFalse()}});
        levelGameDataFormat(*t, "debugWarpName", "string", rt::Value(""), {{"visCon", visCon(ACTION_DEBUG_WARP)}});
        // As with the size fields, the default is text, here "100", under the type "int".
        levelGameDataFormat(*t, "pvpSpawnChance", "int", rt::Value("100"), {{"visCon", visCon(ACTION_PVP)}});
        // All three tint parts start at 1, not at 0 like most of the other numeric fields.
        for (const char* field : {"tintR", "tintG", "tintB"})
            levelGameDataFormat(*t, field, "int", rt::Value(1), {{"visCon", visCon(ACTION_TINT)}, {"width", w40}});
        return t;
    }();
    return s_Table;
}

// Registered without any fields of its own, so the class is known by name but adds no members to
// read or write by name.
RT_DEFINE_CLASS(MonsterGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto&) {})

RT_DEFINE_CLASS(MoonGameDataVO, "com.vexmoor.engine.vo", rt::Object,
                [](auto& c) { c.field("level", &MoonGameDataVO::level); })

RT_DEFINE_CLASS(PathGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    // The same three names appear in PathGameDataVO::formatArray; a spelling that differs between
    // the two would separate the member from its format entry.
    c.field("pathID", &PathGameDataVO::pathID)
        .field("nodeIndex", &PathGameDataVO::nodeIndex)
        .field("action", &PathGameDataVO::action);
})

RT_DEFINE_CLASS(RectGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    using R = RectGameDataVO;
    // sproutTable and lastRespawnTime are registered here but have no entry in formatArray, so
    // code that walks the format table does not come across them.
    c.field("width", &R::width)
        .field("height", &R::height)
        .field("action", &R::action)
        .field("val", &R::val)
        .field("sproutTable", &R::sproutTable)
        .field("tintR", &R::tintR)
        .field("tintG", &R::tintG)
        .field("tintB", &R::tintB)
        .field("spawnCnt", &R::spawnCnt)
        .field("spawnMinLevel", &R::spawnMinLevel)
        .field("spawnMaxLevel", &R::spawnMaxLevel)
        .field("spawnGemType", &R::spawnGemType)
        .field("spawnMetalType", &R::spawnMetalType)
        .field("respawnMins", &R::respawnMins)
        .field("lastRespawnTime", &R::lastRespawnTime)
        .field("clearable", &R::clearable)
        .field("forceSpawn", &R::forceSpawn)
        .field("autoActive", &R::autoActive)
        .field("arenaSlot", &R::arenaSlot)
        .field("pvpSpawnChance", &R::pvpSpawnChance)
        .field("debugWarpName", &R::debugWarpName);
})

RT_DEFINE_CLASS(TileGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    using T = TileGameDataVO;
    // lastActionTime and dungeon are bound here without an entry in the tile format table; the
    // other names must match the ones used there.
    c.field("action", &T::action)
        .field("hoverName", &T::hoverName)
        .field("initState", &T::initState)
        .field("actionTrigger", &T::actionTrigger)
        .field("actionGroup", &T::actionGroup)
        .field("deactivateTime", &T::deactivateTime)
        .field("lastActionTime", &T::lastActionTime)
        .field("deactivateGroup", &T::deactivateGroup)
        .field("switchType", &T::switchType)
        .field("oneTimeUse", &T::oneTimeUse)
        .field("lootTable", &T::lootTable)
        .field("gateGlowbugIndex", &T::gateGlowbugIndex)
        .field("customGate", &T::customGate)
        .field("gateItem", &T::gateItem)
        .field("gateItemCount", &T::gateItemCount)
        .field("gateItem2", &T::gateItem2)
        .field("gateItemCount2", &T::gateItemCount2)
        .field("gateItem3", &T::gateItem3)
        .field("gateItemCount3", &T::gateItemCount3)
        .field("tileLink", &T::tileLink)
        .field("pathLink", &T::pathLink)
        .field("region", &T::region)
        .field("animStartFrame", &T::animStartFrame)
        .field("arena", &T::arena)
        .field("debugOption", &T::debugOption)
        .field("debugOptionLabel", &T::debugOptionLabel)
        .field("dungeon", &T::dungeon)
        .field("homeworldMove", &T::homeworldMove)
        .field("noPlayerMoveTimeInSecs", &T::noPlayerMoveTimeInSecs)
        .field("lockoutTimeInSecs", &T::lockoutTimeInSecs)
        .field("showMeRoute", &T::showMeRoute)
        .field("storeItemId", &T::storeItemId);
})

} // namespace engine::vo
