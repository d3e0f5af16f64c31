/*
 * Describes the game data of levels and tiles in two separate ways: format tables that tell the
 * editor about each field, and class registrations that bind field names to C++ members. The
 * tables are built on first use and then shared. Nothing here ties the two together, so a field
 * that appears in both has to be spelled the same in each.
 */
#include "engine/playfield/vo/LevelGameDataVO.h"

#include "engine/defs/LevelTag.h"
#include "engine/playfield/vo/GameDataFormat.h"

#include <array>
#include <string>
#include <string_view>

namespace engine::vo {

namespace {

// The choices are strings, not booleans, which is why the fields that use them have the string
// "false" as their default.
rt::Value levelGameDataTrueFalse() {
    return gamedata::optionList(std::array<std::string_view, 2>{"true", "false"});
}

} // namespace

// The static is initialised once, on the first call, and every caller gets a reference to the same
// table. A change made through it would be seen by all of them.
const rt::ObjectPtr& MoonGameDataVO::formatArray() {
    static const rt::ObjectPtr s_Table = [] {
        auto table = rt::Object::create();
        // The extra key carries the catalogue name from LevelTag, so the table follows if that
        // constant changes.
        gamedata::addFormat(*table, "level", "int", rt::Value(0),
                            {{"nameToIdClass", rt::Value(std::string(LevelTag::kCatalogueName))}});
        return table;
    }();
    return s_Table;
}

const rt::ObjectPtr& PathGameDataVO::formatArray() {
    static const rt::ObjectPtr s_Table = [] {
        auto table = rt::Object::create();
        // The default is text although the type is "int", whereas level above has a numeric 0.
        // Code that reads defaultVal has to cope with both.
        gamedata::addFormat(*table, "pathID", "int", rt::Value("-1"), {{"width", rt::Value(40)}});
        gamedata::addFormat(*table, "nodeIndex", "int", rt::Value("-1"), {{"width", rt::Value(40)}});
        // The choices come straight from ACTION_OPTION_NAMES, so a name added there shows up here
        // without a further change.
        gamedata::addFormat(*table, "action", "string", rt::Value(""),
                            {{"options", gamedata::optionList(ACTION_OPTION_NAMES)}});
        return table;
    }();
    return s_Table;
}

// Width, height and action stand on their own; each later field carries a visCon that ties it to
// one value of action. A new field that belongs to a single action needs the matching visCon.
const rt::ObjectPtr& RectGameDataVO::formatArray() {
    static const rt::ObjectPtr s_Table = [] {
        auto t = rt::Object::create();
        const rt::Value w40(40);
        // Builds a text of the form field=value: for an action called abc the result is
        // "action=abc". The word before the sign is the name of the action field below, so
        // renaming that field means changing this text too.
        const auto visCon = [](std::string_view action) { return rt::Value("action=" + std::string(action)); };
        // Two different widths meet here: the first is the rectangle's own field, the second a key
        // of the format object with the value 40.
        gamedata::addFormat(*t, "width", "int", rt::Value("1"), {{"width", w40}});
        gamedata::addFormat(*t, "height", "int", rt::Value("1"), {{"width", w40}});
        gamedata::addFormat(*t, "action", "string", rt::Value(""),
                            {{"options", gamedata::optionList(ACTION_OPTION_NAMES)}});
        gamedata::addFormat(*t, "val", "int", rt::Value(0), {{"visCon", visCon(ACTION_SPAWNDEF)}, {"width", w40}});
        gamedata::addFormat(*t, "arenaSlot", "int", rt::Value(0),
                            {{"visCon", visCon(ACTION_ARENA_SLOT)}, {"width", w40}});
        // These three differ only in name, but each pass makes its own format object, so one can
        // later be given other keys without affecting the rest.
        for (const char* field : {"spawnCnt", "spawnMinLevel", "spawnMaxLevel"})
            gamedata::addFormat(*t, field, "int", rt::Value(0), {{"visCon", visCon(ACTION_SPAWNDEF)}, {"width", w40}});
        gamedata::addFormat(*t, "spawnGemType", "string", rt::Value(""),
                            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"options", gamedata::optionList(GEM_TYPE_OPTIONS)}});
        gamedata::addFormat(
            *t, "spawnMetalType", "string", rt::Value(""),
            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"options", gamedata::optionList(METAL_TYPE_OPTIONS)}});
        // The only field of this table with type "number"; its default is a numeric -1, not text.
        gamedata::addFormat(*t, "respawnMins", "number", rt::Value(-1),
                            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"width", w40}});
        gamedata::addFormat(*t, "clearable", "string", rt::Value("false"),
                            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"options", levelGameDataTrueFalse()}});
        gamedata::addFormat(*t, "forceSpawn", "string", rt::Value("false"),
                            {{"visCon", visCon(ACTION_SPAWNDEF)}, {"options", levelGameDataTrueFalse()}});
        // Tied to ACTION_SPROUTDEF, unlike the two true/false fields before it, which belong to
        // ACTION_SPAWNDEF.
        gamedata::addFormat(*t, "autoActive", "string", rt::Value("false"),
                            {{"visCon", visCon(ACTION_SPROUTDEF)}, {"options", levelGameDataTrueFalse()}});
        gamedata::addFormat(*t, "debugWarpName", "string", rt::Value(""), {{"visCon", visCon(ACTION_DEBUG_WARP)}});
        // Another default given as text, and no width key, so a reader of the table cannot count
        // on that key being there.
        gamedata::addFormat(*t, "pvpSpawnChance", "int", rt::Value("100"), {{"visCon", visCon(ACTION_PVP)}});
        // The three tint fields start at 1, not at 0 like the other numeric loop above.
        for (const char* field : {"tintR", "tintG", "tintB"})
            gamedata::addFormat(*t, field, "int", rt::Value(1), {{"visCon", visCon(ACTION_TINT)}, {"width", w40}});
        return t;
    }();
    return s_Table;
}

// Registered with an empty binder, so the class is known by name but no field of it is bound here.
RT_DEFINE_CLASS(MonsterGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto&) {})

RT_DEFINE_CLASS(MoonGameDataVO, "com.vexmoor.engine.vo", rt::Object,
                [](auto& c) { c.field("level", &MoonGameDataVO::level); })

RT_DEFINE_CLASS(PathGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    // The string is the bound name and the pointer says which member it reaches, so a member can
    // be renamed in C++ while its string stays. The three names match the keys of the path table
    // above.
    c.field("pathID", &PathGameDataVO::pathID)
        .field("nodeIndex", &PathGameDataVO::nodeIndex)
        .field("action", &PathGameDataVO::action);
})

RT_DEFINE_CLASS(RectGameDataVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    using R = RectGameDataVO;
    // Covers every field of the rectangle table and two more, sproutTable and lastRespawnTime,
    // which have no format entry. A field added to the table needs its own line here, since
    // neither list is derived from the other.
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
    // No format table for this class is built here, only the bindings. The gate items form three
    // pairs of item and count; the first pair has no number and the others end in 2 and 3, so code
    // that builds these names in a loop has to treat the first one separately.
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
