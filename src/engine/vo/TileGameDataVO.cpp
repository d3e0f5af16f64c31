/*
 * Builds the table that describes the editable fields of a tile: type, default, choices and the
 * action for which a field matters. Small helpers make the individual entries, and formatArray
 * calls them once, on first use, then hands out the same object each time. Most conditions compare
 * the tile's "action" field with a fixed name, so those strings have to agree with the action
 * names in use.
 */
#include "engine/vo/LevelGameDataVO.h"

#include "rt/lang/Array.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace engine::vo {

namespace {

using TileFormatKeys = std::initializer_list<std::pair<const char*, rt::Value>>;

// Turns a fixed array of names into a new runtime list in the same order, since table entries can
// hold only runtime values.
template<size_t N>
rt::Value tileFormatOptions(const std::array<std::string_view, N>& names) {
    auto list = rt::Array::create();
    for (std::string_view n : names)
        list->push(rt::Value(n));
    return rt::Value(list);
}

// Stores one entry under its field name, with three fixed keys followed by the extras. An empty
// list of extras leaves just "field", "type" and "defaultVal".
void tileFormat(rt::Object& table, const char* field, const char* type, rt::Value defaultVal, TileFormatKeys more) {
    auto format = rt::Object::create();
    format->set("field", rt::Value(field));
    format->set("type", rt::Value(type));
    format->set("defaultVal", std::move(defaultVal));
    for (const auto& [key, value] : more)
        format->set(key, value);
    table.set(field, rt::Value(format));
}

} // namespace

// The editor's field table. "type", "defaultVal", "visCon" and "condition"
// drive the game-data operations; the id-lookup keys ("nameToIdClass",
// "getTagFunc", "getAllNamesFunc"), "options", "optionsFunc" and "width" are
// carried for the level editor only. The lookup classes are named, as the
// game has no class references.
const rt::ObjectPtr& TileGameDataVO::formatArray() {
    // Built by the first caller and kept for the rest of the run. The lambdas below capture the
    // local table by reference, which works because they are used only while this initialiser
    // runs.
    static const rt::ObjectPtr s_Table = [] {
        auto t = rt::Object::create();
        // Returns the whole key and value pair, so it can stand directly in a list of extras:
        // visCon("gate") gives the key "visCon" with the value "action=gate".
        const auto visCon = [](std::string_view action) {
            return std::pair<const char*, rt::Value>{"visCon", rt::Value("action=" + std::string(action))};
        };
        // Holds the same test as visCon("switch") but under the key "condition". The two keys are
        // read separately, so swapping one for the other changes how the field is treated.
        const std::pair<const char*, rt::Value> switchCondition{"condition", rt::Value("action=switch")};
        // The three gate items differ only in field name. Each defaults to -1 and is looked up
        // through the loot manager's tag functions, while its matching count is a plain int that
        // defaults to 0.
        const auto lootItem = [&](const char* field) {
            tileFormat(*t, field, "int", rt::Value(-1),
                       {visCon("gate"), {"nameToIdClass", rt::Value("LootManager")},
                        {"getTagFunc", rt::Value("getLootTag")}, {"getAllNamesFunc", rt::Value("getAllLootNames")}});
        };
        tileFormat(*t, "storeItemId", "int", rt::Value(0), {});
        tileFormat(*t, "tileLink", "int", rt::Value(0), {});
        // Uses the same manager as the gate items but the table functions instead of the tag
        // functions, so the number stored here identifies a loot table, not a single item.
        tileFormat(*t, "lootTable", "int", rt::Value(0),
                   {{"nameToIdClass", rt::Value("LootManager")}, {"getTagFunc", rt::Value("getLootTable")},
                    {"getAllNamesFunc", rt::Value("getAllTableNames")}});
        // Matters only for conveyors, whereas tileLink above has no condition and applies to every
        // action.
        tileFormat(*t, "pathLink", "int", rt::Value(0), {visCon("conveyor")});
        tileFormat(*t, "animStartFrame", "int", rt::Value(0), {});
        tileFormat(*t, "action", "string", rt::Value(""), {{"options", tileFormatOptions(ACTION_OPTION_NAMES)}});
        tileFormat(*t, "hoverName", "string", rt::Value(""), {});
        tileFormat(*t, "initState", "int", rt::Value(0), {});
        tileFormat(*t, "region", "int", rt::Value(0), {visCon("expand"), {"width", rt::Value(40)}});
        tileFormat(*t, "actionTrigger", "string", rt::Value(""), {visCon("switch")});
        tileFormat(*t, "switchType", "string", rt::Value("normal"),
                   {visCon("switch"), {"options", tileFormatOptions(SWITCH_TYPE_NAMES)}});
        // This field, lockoutTimeInSecs and oneTimeUse use "condition", while the remaining switch
        // fields use "visCon".
        tileFormat(*t, "noPlayerMoveTimeInSecs", "number", rt::Value(0), {switchCondition});
        tileFormat(*t, "lockoutTimeInSecs", "number", rt::Value(0), {switchCondition});
        tileFormat(*t, "oneTimeUse", "string", rt::Value("false"),
                   {switchCondition, {"options", tileFormatOptions(BOOLEAN_NAMES)}});
        // The choices are given by function name rather than as a fixed list, because group names
        // are not among the constants known here.
        tileFormat(*t, "actionGroup", "string", rt::Value(""),
                   {visCon("switch"), {"optionsFunc", rt::Value("getAllGroups")}});
        tileFormat(*t, "deactivateTime", "number", rt::Value(0), {visCon("switch")});
        tileFormat(*t, "deactivateGroup", "string", rt::Value(""),
                   {visCon("switch"), {"optionsFunc", rt::Value("getAllGroups")}});
        tileFormat(*t, "gateGlowbugIndex", "int", rt::Value(-1), {visCon("gate")});
        tileFormat(*t, "customGate", "int", rt::Value(-1), {visCon("gate")});
        lootItem("gateItem");
        tileFormat(*t, "gateItemCount", "int", rt::Value(0), {visCon("gate")});
        lootItem("gateItem2");
        tileFormat(*t, "gateItemCount2", "int", rt::Value(0), {visCon("gate")});
        lootItem("gateItem3");
        tileFormat(*t, "gateItemCount3", "int", rt::Value(0), {visCon("gate")});
        // Follows the loot pattern with the arena manager's functions; -1 is the default.
        tileFormat(*t, "arena", "int", rt::Value(-1),
                   {visCon("arena"), {"nameToIdClass", rt::Value("PvpManager")},
                    {"getTagFunc", rt::Value("getArenaTag")}, {"getAllNamesFunc", rt::Value("getAllArenaNames")}});
        tileFormat(*t, "debugOption", "string", rt::Value("gc"),
                   {visCon("debug"), {"options", tileFormatOptions(DEBUG_OPTION_NAMES)}});
        tileFormat(*t, "debugOptionLabel", "string", rt::Value(""), {visCon("debug")});
        // Defaults to the text "true" and has no condition, so it applies to each action;
        // showMeRoute has the same default but belongs to teleports alone.
        tileFormat(*t, "homeworldMove", "string", rt::Value("true"), {{"options", tileFormatOptions(BOOLEAN_NAMES)}});
        tileFormat(*t, "showMeRoute", "string", rt::Value("true"),
                   {visCon("teleport"), {"options", tileFormatOptions(BOOLEAN_NAMES)}});
        return t;
    }();
    return s_Table;
}

} // namespace engine::vo
