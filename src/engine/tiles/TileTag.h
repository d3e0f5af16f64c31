#pragma once

#include "engine/defs/DefsCatalogue.h"
#include "engine/objects/GameObjTag.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class GroupDebugData;
}
namespace engine::vo {
class FilenameTagVO;
class TileLimitVO;
} // namespace engine::vo

namespace engine {

// The definition of everything that stands on the playfield as a tile
// (floors, walls, ramps, natural objects, buildings, pickups, resources,
// tools, decorations), and the catalogue of those definitions: by id or name,
// by item type, by tile group, with the placement limits and group names.
class TileTag : public GameObjTag, public DefsCatalogue<TileTag, TileTag> {
    RT_DECLARE_CLASS(TileTag)

public:
    static constexpr std::string_view kCatalogueName = "TileTag";
    static constexpr std::string_view kDataKey = "TileTag.allTags";
    static constexpr std::string_view kLimitArrayKey = "TileTag.limitArray";
    static constexpr std::string_view kGroupDebugDataKey = "TileTag.s_GroupDebugData";
    static constexpr std::string_view kStepName = "TileTags";

    // ---- item types (the word of each is ITEM_TYPE_NAMES at its index) ----
    static constexpr int32_t ITEM_TYPE_FLOOR = 0;
    static constexpr int32_t ITEM_TYPE_LWALL = 1;
    static constexpr int32_t ITEM_TYPE_RWALL = 2;
    static constexpr int32_t ITEM_TYPE_NATURAL = 3;
    static constexpr int32_t ITEM_TYPE_BUILDING = 4;
    static constexpr int32_t ITEM_TYPE_PICKUP = 5;
    static constexpr int32_t ITEM_TYPE_RESOURCE = 6;
    static constexpr int32_t ITEM_TYPE_MISC = 7;
    static constexpr int32_t ITEM_TYPE_TOOL = 8;
    static constexpr int32_t ITEM_TYPE_LRAMP = 9;
    static constexpr int32_t ITEM_TYPE_RRAMP = 10;
    static constexpr int32_t ITEM_TYPE_DECOR = 11;
    static constexpr int32_t TOTAL_ITEM_TYPES = 12;
    // Loot definitions' item type; never a tile's.
    static constexpr int32_t ITEM_TYPE_LOOT = 100;
    // Selectors of isType, never stored.
    static constexpr int32_t ITEM_TYPE_ANY = -1;
    static constexpr int32_t ITEM_TYPE_NON_FLOOR_AND_WALL = -2;
    static constexpr int32_t ITEM_TYPE_FLOORS_AND_RAMPS = -3;
    static constexpr int32_t ITEM_TYPE_BACKGROUND = -4;
    static constexpr int32_t ITEM_TYPE_BUILDING_OR_DECOR = -5;
    static constexpr std::array<std::string_view, TOTAL_ITEM_TYPES> ITEM_TYPE_NAMES = {
        "floor",    "lwall", "rwall", "natural",   "building",   "pickup",
        "resource", "misc",  "tool",  "left ramp", "right ramp", "decor"};

    static constexpr int32_t GROUND_TYPE_ANY = -1;
    static constexpr int32_t GROUND_TYPE_NORMAL = 0;
    static constexpr int32_t GROUND_TYPE_GRASS = 1;
    static constexpr std::array<std::string_view, 2> GROUND_TYPE_NAMES = {"normal", "grass"};

    static constexpr const char* ENVIRONMENT_TYPE_ANY = "any";
    static constexpr const char* ENVIRONMENT_TYPE_ANCIENT = "ancients";
    static constexpr const char* ENVIRONMENT_TYPE_CAVE = "cave";
    static constexpr const char* ENVIRONMENT_TYPE_GRASS = "grassy";
    static constexpr const char* ENVIRONMENT_TYPE_DESERT = "desert";
    static constexpr const char* ENVIRONMENT_TYPE_JUNGLE = "jungle";
    static constexpr const char* ENVIRONMENT_TYPE_UNDERWATER = "underwater";
    static constexpr const char* ENVIRONMENT_TYPE_LAVA = "lava";
    static constexpr const char* ENVIRONMENT_TYPE_ICE = "ice";
    static constexpr const char* ENVIRONMENT_TYPE_ISLAND = "island";
    static constexpr const char* ENVIRONMENT_TYPE_SLUDGECO = "sludge Co";
    static constexpr const char* ENVIRONMENT_TYPE_ICE_ISLE = "ice_isle";

    static constexpr const char* TILE_POS_CENTER = "center";
    static constexpr const char* TILE_POS_BOT_RIGHT_EDGE = "bot right edge";
    static constexpr const char* TILE_POS_BOT_LEFT_EDGE = "bot left edge";
    static constexpr const char* TILE_POS_BOT_CORNER = "bot corner";
    static constexpr const char* TILE_POS_TOP_CORNER = "top corner";
    static constexpr const char* TILE_POS_LEFT_CORNER = "left corner";
    static constexpr const char* TILE_POS_TOP_LEFT_EDGE = "top left edge";
    static constexpr const char* TILE_POS_TOP_RIGHT_EDGE = "top right edge";
    static constexpr const char* TILE_POS_RIGHT_CORNER = "right corner";
    static constexpr const char* TILE_POS_MULTI = "multi";

    static constexpr const char* ANIMATION_ANY = "";
    static constexpr const char* ANIMATION_INTERACT = "interact";
    static constexpr const char* ANIMATION_CUT = "cut";
    static constexpr const char* ANIMATION_DIG = "dig";
    static constexpr const char* ANIMATION_SMASH = "smash";

    static constexpr const char* VISITOR_BEHAVIOR_DEFAULT = "default";
    static constexpr const char* VISITOR_BEHAVIOR_LOOT_TABLE = "loot table";
    static constexpr const char* VISITOR_BEHAVIOR_IDENTICAL = "identical";
    static constexpr const char* VISITOR_BEHAVIOR_NOTHING = "nothing";

    static constexpr int32_t GLOWBUG_TREE_ID = 1040;

    struct State : DefsState<TileTag> {
        // Per item type, the definitions in data order (A/B variants included);
        // empty while no definition has the type.
        std::array<std::vector<std::shared_ptr<TileTag>>, TOTAL_ITEM_TYPES> tagsArray;
        DefsList<vo::TileLimitVO> limitArray;
        std::unordered_map<int32_t, std::shared_ptr<vo::TileLimitVO>> limitHash;
        DefsList<GroupDebugData> groupDebugData;
        // False leaves names as stored when localising.
        bool localizeNames = true;
    };

    TileTag();

    // ---- the catalogue ----
    static void registerStep();
    static void loadLocal();
    static void localizeTag(TileTag& tag);
    static bool tagsLoaded() { return inited(); }
    // A definition with that item type and id, every other field at its default; not in the catalogue.
    static std::shared_ptr<TileTag> newTileTag(int32_t itemType, int32_t id = 1);
    // The definitions of one item type, in data order; null for a type no definition has.
    static const std::vector<std::shared_ptr<TileTag>>* tagsOfType(int32_t itemType);
    static std::shared_ptr<TileTag> getTagByGroupAndIndex(int32_t group, int32_t index);
    // Empty (null) when no group has the id.
    static std::string getGroupName(int32_t groupId);
    static std::shared_ptr<TileTag> getTagByTypeAndID(int32_t type, int32_t id) {
        (void)type;
        return getTagByID(id);
    }
    static std::shared_ptr<vo::TileLimitVO> getLimitByID(int32_t id);
    // The first limit whose tiles hold this very definition.
    static std::shared_ptr<vo::TileLimitVO> getLimitByTile(const std::shared_ptr<TileTag>& tag);
    // The frame at which a tile reacts to an animation; -1 for none.
    static int32_t animReactionFrame(std::string_view animName);
    static std::string itemTypeName(int32_t itemType);
    // 0 for an unknown word; case-insensitive.
    static int32_t getItemTypeByName(std::string_view str);
    static int32_t getGroundTypeByName(std::string_view str);

    // ---- the definition ----
    bool equals(const std::shared_ptr<TileTag>& other) const;
    bool isType(int32_t tileType) const;
    bool isFloorOrWall() const { return itemType >= ITEM_TYPE_FLOOR && itemType <= ITEM_TYPE_RWALL; }
    bool isFloorOrRamp() const { return itemType == ITEM_TYPE_FLOOR || isRamp(); }
    bool isRamp() const { return itemType == ITEM_TYPE_LRAMP || itemType == ITEM_TYPE_RRAMP; }
    bool isBuildingOrDecor() const { return itemType == ITEM_TYPE_BUILDING || itemType == ITEM_TYPE_DECOR; }
    bool isMovable() const;
    // The file of the first reference for this rotation, own files first, then
    // each upgrade's; empty when none serves it.
    std::string getFilename(int32_t rotation = 0) const;
    // -1: the store icon; otherwise the upgrade's still image. Empty (null) when none.
    std::string getIconPath(int32_t upgradeLevel = -1) const;
    bool hasAnim(std::string_view animName) const;
    int32_t recharge() const;
    void setRecharge(int32_t value) { svRecharge = value; }
    double respawn() const { return _respawn; }
    void setRespawn(double hours) { _respawn = hours; }
    // Negative respawns are kept as they are; hours become whole seconds, halves up.
    double respawnInSecs() const;
    bool getForceBuildTable() const;

    std::string debugName;
    std::string group;
    double count = 0;
    double scale = std::numeric_limits<double>::quiet_NaN();
    double depthPush = std::numeric_limits<double>::quiet_NaN();
    std::string description;
    std::string customClassName;
    // A class reference, resolved by the playfield.
    rt::Value customClass = rt::Value::null();
    // -1: none.
    int32_t tileGroup = -1;
    int32_t groupIndex = -1;
    // Vector.<TileUpgradeVO>.
    rt::Value upgrades;
    std::string action;
    double svRecharge = 0;
    // Vector.<CollectVO> or null.
    rt::Value collectibles = rt::Value::null();
    bool playerSpeedUp = false;
    int32_t askFriendRequest = 0;
    double xp = 0;
    double energy = 0;
    int32_t lootTable = 0;
    int32_t visitorLootTable = 0;
    // Hours.
    double _respawn = 0;
    bool autoPickup = false;
    // Vector.<TileCustomColorVO> or null.
    rt::Value customColors = rt::Value::null();
    // Below 1: not a building.
    int32_t buildingID = 0;
    std::string tileset;
    std::string tilePos;
    int32_t groundType = 0;
    std::string environmentType;
    int32_t collision = 0;
    bool mouseEnabled = false;
    int32_t xTiles = 1;
    int32_t yTiles = 1;
    rt::Value tileCoords;
    rt::Value iTileCoords;
    bool animated = false;
    // Vector.<FilenameTagVO> or null: one per rotation or animation.
    rt::Value filenames = rt::Value::null();
    int32_t m_ModelOffsetX = 0;
    int32_t m_ModelOffsetY = 0;
    std::shared_ptr<vo::FilenameTagVO> m_StoreIconPath;
    int32_t stock = 0;
    int32_t itemType = 0;
    bool m_IsUnique = false;
};

} // namespace engine
