/*
 * Builds the table that describes each editable tile setting: its type, its default, the action
 * under which it applies and the choices to offer. Small local helpers produce the parts that
 * repeat, and gamedata::addFormat() puts one record per field into a shared object. The first call
 * does all the work and later calls return the same object. Field names must match those
 * registered for TileGameDataVO, and the defaults are written here separately from the member
 * initialisers in the header.
 */
#include "engine/playfield/vo/LevelGameDataVO.h"

#include "engine/playfield/vo/GameDataFormat.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace engine::vo {

// The editor's field table. "type", "defaultVal", "visCon" and "condition"
// drive the game-data operations; the id-lookup keys ("nameToIdClass",
// "getTagFunc", "getAllNamesFunc"), "options", "optionsFunc" and "width" are
// carried for the level editor only. The lookup classes are named, as the
// game has no class references.
const rt::ObjectPtr& TileGameDataVO::formatArray() {
    // A function-local static: the lambda runs once, on the first call, and concurrent first calls
    // wait for it. Every caller gets the same object, so a change made through the pointer would
    // show everywhere.
    static const rt::ObjectPtr s_Table = [] {
        auto t = rt::Object::create();
        // Makes the "visCon" entry for one action: visCon("gate") gives the value "action=gate".
        // The word has to be spelled as in ACTION_OPTION_NAMES, or the condition can never match.
        const auto visCon = [](std::string_view action) {
            return std::pair<const char*, rt::Value>{"visCon", rt::Value("action=" + std::string(action))};
        };
        // Same text form as visCon("switch") but stored under the key "condition". The three
        // fields that use it carry no "visCon".
        const std::pair<const char*, rt::Value> switchCondition{"condition", rt::Value("action=switch")};
        // The three gate item fields differ only in name, so their record is built in one place.
        // It captures the table by reference and is meant for use only while the table is being
        // built.
        const auto lootItem = [&](const char* field) {
            gamedata::addFormat(*t, field, "int", rt::Value(-1),
                       {visCon("gate"), {"nameToIdClass", rt::Value("LootManager")},
                        {"getTagFunc", rt::Value("getLootTag")}, {"getAllNamesFunc", rt::Value("getAllLootNames")}});
        };
        // An empty list of extras means the field depends on no action and offers no choices.
        gamedata::addFormat(*t, "storeItemId", "int", rt::Value(0), {});
        gamedata::addFormat(*t, "tileLink", "int", rt::Value(0), {});
        // Uses the same manager as the gate items but looks up tables instead of single items, and
        // its unset value is 0 where theirs is -1.
        gamedata::addFormat(*t, "lootTable", "int", rt::Value(0),
                   {{"nameToIdClass", rt::Value("LootManager")}, {"getTagFunc", rt::Value("getLootTable")},
                    {"getAllNamesFunc", rt::Value("getAllTableNames")}});
        gamedata::addFormat(*t, "pathLink", "int", rt::Value(0), {visCon("conveyor")});
        gamedata::addFormat(*t, "animStartFrame", "int", rt::Value(0), {});
        // The field on which the conditions in this table depend. Its options come straight from
        // the header array, so a new action shows up here without an edit.
        gamedata::addFormat(*t, "action", "string", rt::Value(""), {{"options", gamedata::optionList(ACTION_OPTION_NAMES)}});
        gamedata::addFormat(*t, "hoverName", "string", rt::Value(""), {});
        gamedata::addFormat(*t, "initState", "int", rt::Value(0), {});
        // The only record that sets a "width".
        gamedata::addFormat(*t, "region", "int", rt::Value(0), {visCon("expand"), {"width", rt::Value(40)}});
        gamedata::addFormat(*t, "actionTrigger", "string", rt::Value(""), {visCon("switch")});
        gamedata::addFormat(*t, "switchType", "string", rt::Value("normal"),
                   {visCon("switch"), {"options", gamedata::optionList(SWITCH_TYPE_NAMES)}});
        gamedata::addFormat(*t, "noPlayerMoveTimeInSecs", "number", rt::Value(0), {switchCondition});
        gamedata::addFormat(*t, "lockoutTimeInSecs", "number", rt::Value(0), {switchCondition});
        // Yes/no settings are typed "string" and limited by BOOLEAN_NAMES, because the members
        // hold the words "true" and "false".
        gamedata::addFormat(*t, "oneTimeUse", "string", rt::Value("false"),
                   {switchCondition, {"options", gamedata::optionList(BOOLEAN_NAMES)}});
        // The group names are not known when the table is built, so it names a function to supply
        // them in place of a fixed option list.
        gamedata::addFormat(*t, "actionGroup", "string", rt::Value(""),
                   {visCon("switch"), {"optionsFunc", rt::Value("getAllGroups")}});
        gamedata::addFormat(*t, "deactivateTime", "number", rt::Value(0), {visCon("switch")});
        gamedata::addFormat(*t, "deactivateGroup", "string", rt::Value(""),
                   {visCon("switch"), {"optionsFunc", rt::Value("getAllGroups")}});
        gamedata::addFormat(*t, "gateGlowbugIndex", "int", rt::Value(-1), {visCon("gate")});
        gamedata::addFormat(*t, "customGate", "int", rt::Value(-1), {visCon("gate")});
        lootItem("gateItem");
        // The count is a separate field beside its item: an unset gate has item -1 and count 0, as
        // in the header.
        gamedata::addFormat(*t, "gateItemCount", "int", rt::Value(0), {visCon("gate")});
        lootItem("gateItem2");
        gamedata::addFormat(*t, "gateItemCount2", "int", rt::Value(0), {visCon("gate")});
        lootItem("gateItem3");
        gamedata::addFormat(*t, "gateItemCount3", "int", rt::Value(0), {visCon("gate")});
        // -1 means no arena, so 0 remains a valid id.
        gamedata::addFormat(*t, "arena", "int", rt::Value(-1),
                   {visCon("arena"), {"nameToIdClass", rt::Value("PvpManager")},
                    {"getTagFunc", rt::Value("getArenaTag")}, {"getAllNamesFunc", rt::Value("getAllArenaNames")}});
        // The default is also the single entry of DEBUG_OPTION_NAMES, so the preset choice is one
        // the list contains.
        gamedata::addFormat(*t, "debugOption", "string", rt::Value("gc"),
                   {visCon("debug"), {"options", gamedata::optionList(DEBUG_OPTION_NAMES)}});
        gamedata::addFormat(*t, "debugOptionLabel", "string", rt::Value(""), {visCon("debug")});
        gamedata::addFormat(*t, "homeworldMove", "string", rt::Value("true"), {{"options", gamedata::optionList(BOOLEAN_NAMES)}});
        // Applies to teleport tiles only, unlike homeworldMove above, which has no condition.
        gamedata::addFormat(*t, "showMeRoute", "string", rt::Value("true"),
                   {visCon("teleport"), {"options", gamedata::optionList(BOOLEAN_NAMES)}});
        return t;
    }();
    return s_Table;
}

} // namespace engine::vo
