/*
 * Plain data classes whose members begin at the value that stands for an unset field, so a record
 * on which only some names were set still reads completely. The option arrays hold the words the
 * text fields are meant to take, and formatArray() returns the table that describes the fields to
 * the editor. Yes/no settings are kept as the strings "true" and "false" instead of bool, which
 * lets them be set and offered like other text options.
 */
#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The game-data records that travel inside level records: per-kind settings
// of tiles, rectangles, path nodes, creatures and moons. Fields are set by
// name (editor XML, level files) through the class registry.
namespace engine::vo {

// Declares no settings of its own; the class exists so that a record of this kind can be
// registered and created by name.
class MonsterGameDataVO : public rt::Object {
    RT_DECLARE_CLASS(MonsterGameDataVO)
};

// Editor format tables: field name -> format object ("field", "type",
// "defaultVal", "width", "options", "visCon", "condition", "nameToIdClass"),
// built once on first use and never changed.
class MoonGameDataVO : public rt::Object {
    RT_DECLARE_CLASS(MoonGameDataVO)

public:
    static const rt::ObjectPtr& formatArray();

    int32_t level = 0;
};

class PathGameDataVO : public rt::Object {
    RT_DECLARE_CLASS(PathGameDataVO)

public:
    // The array size is written out by hand here and below. One name too many fails to compile,
    // but a size larger than the list leaves empty names at its end.
    static constexpr std::array<std::string_view, 1> ACTION_OPTION_NAMES = {"stop"};
    static const rt::ObjectPtr& formatArray();

    // Both indexes begin at -1 because 0 is a usable index.
    int32_t pathID = -1;
    int32_t nodeIndex = -1;
    // Held as a Value, not a string, so an action that was never set (null) stays distinct from an
    // empty one.
    rt::Value action = rt::Value::null();
};

class RectGameDataVO : public rt::Object {
    RT_DECLARE_CLASS(RectGameDataVO)

public:
    static constexpr std::string_view ACTION_SPAWNDEF = "spawndef";
    static constexpr std::string_view ACTION_SPROUTDEF = "sproutdef";
    static constexpr std::string_view ACTION_EVENT = "event";
    static constexpr std::string_view ACTION_COLLISION = "collision";
    static constexpr std::string_view ACTION_TINT = "tint";
    static constexpr std::string_view ACTION_PVP = "pvp";
    static constexpr std::string_view ACTION_BOUNDINGBOX = "bounding box";
    static constexpr std::string_view ACTION_ARENA_SLOT = "arena slot";
    static constexpr std::string_view ACTION_DEBUG_WARP = "debug warp";
    // Built from the constants above, so a renamed action changes here too. A new action needs its
    // constant, an entry here and a larger size.
    static constexpr std::array<std::string_view, 9> ACTION_OPTION_NAMES = {
        ACTION_SPAWNDEF,    ACTION_SPROUTDEF,    ACTION_EVENT,       ACTION_COLLISION, ACTION_TINT,
        ACTION_PVP,         ACTION_BOUNDINGBOX,  ACTION_ARENA_SLOT,  ACTION_DEBUG_WARP};
    static constexpr std::array<std::string_view, 2> GEM_TYPE_OPTIONS = {"rare", "diamond"};
    static constexpr std::array<std::string_view, 2> METAL_TYPE_OPTIONS = {"rare", "platinum"};
    static const rt::ObjectPtr& formatArray();

    // The three flags compare with the exact text "true". Anything else, such as "", "1" or
    // "True", reads as false.
    bool isClearable() const { return clearable == "true"; }
    bool isForceSpawn() const { return forceSpawn == "true"; }
    bool isAutoActive() const { return autoActive == "true"; }

    // A new rectangle measures 1 by 1, so it is never empty by default.
    double width = 1;
    double height = 1;
    std::string action;
    int32_t val = 0;
    int32_t sproutTable = 0;
    double tintR = 1.0;
    double tintG = 1.0;
    double tintB = 1.0;
    int32_t spawnCnt = 0;
    int32_t spawnMinLevel = 0;
    int32_t spawnMaxLevel = 0;
    std::string spawnGemType;
    std::string spawnMetalType;
    double respawnMins = -1;
    double lastRespawnTime = 0;
    // Text, not bool: read it through isClearable(), and likewise the two flags below, since a
    // non-empty "false" is still false.
    std::string clearable = "false";
    std::string forceSpawn = "false";
    std::string autoActive = "false";
    int32_t arenaSlot = 0;
    double pvpSpawnChance = 100;
    std::string debugWarpName;
};

class TileGameDataVO : public rt::Object {
    RT_DECLARE_CLASS(TileGameDataVO)

public:
    // Some of these names are repeated in the "action=..." conditions of the format table, so
    // renaming one here means changing it there as well.
    static constexpr std::array<std::string_view, 10> ACTION_OPTION_NAMES = {
        "gate", "teleport", "expand", "conveyor", "switch", "arena", "dungeon", "dungeon exit", "mailbox", "debug"};
    static constexpr std::array<std::string_view, 1> DEBUG_OPTION_NAMES = {"gc"};
    static constexpr std::array<std::string_view, 2> SWITCH_TYPE_NAMES = {"normal", "pressure"};
    static constexpr std::array<std::string_view, 2> BOOLEAN_NAMES = {"true", "false"};
    // Thirty records (dungeon and lastActionTime have none); see TileGameDataVO.cpp.
    static const rt::ObjectPtr& formatArray();

    std::string action;
    std::string hoverName;
    int32_t initState = 0;
    std::string actionTrigger;
    std::string actionGroup;
    double deactivateTime = 0;
    double lastActionTime = -1;
    std::string deactivateGroup;
    // Must be one of SWITCH_TYPE_NAMES for the editor's option list to show it; the format table
    // repeats the same default.
    std::string switchType = "normal";
    std::string oneTimeUse = "false";
    int32_t lootTable = 0;
    // From here to gateItem3, -1 means nothing is chosen, while the counts begin at 0. The format
    // table holds the same defaults, so change both together.
    int32_t gateGlowbugIndex = -1;
    int32_t customGate = -1;
    int32_t gateItem = -1;
    int32_t gateItemCount = 0;
    int32_t gateItem2 = -1;
    int32_t gateItemCount2 = 0;
    int32_t gateItem3 = -1;
    int32_t gateItemCount3 = 0;
    int32_t tileLink = 0;
    int32_t pathLink = 0;
    int32_t region = 0;
    int32_t animStartFrame = 0;
    int32_t arena = -1;
    // Begins empty, while the format table gives "gc" as its defaultVal; the two defaults are
    // separate values.
    std::string debugOption;
    std::string debugOptionLabel;
    int32_t dungeon = -1;
    std::string homeworldMove = "true";
    double noPlayerMoveTimeInSecs = 0;
    double lockoutTimeInSecs = 0;
    std::string showMeRoute = "true";
    int32_t storeItemId = 0;
};

} // namespace engine::vo
