/*
 * Loads tile definitions, tile limits and group debug data from the defs catalogue into one shared
 * state, and answers questions about them. loadLocal fills the lists in that state, and the static
 * lookups by type, group or limit read them, so loading has to come first. The instance methods
 * work on a single definition: which type filters it matches, which image serves a rotation or
 * upgrade level, and how long it takes to respawn. A failed lookup gives null, an empty string or
 * a fallback number instead of throwing.
 */
#include "engine/tiles/TileTag.h"

#include "engine/defs/TagListFields.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/TileLimitVO.h"
#include "engine/defs/vo/TileUpgradeVO.h"
#include "engine/util/GroupDebugData.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Num.h"
#include "rt/lang/Utf16.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The first reference of `files` that serves `rotation`.
std::shared_ptr<vo::FilenameTagVO> tileTagFileForRotation(const rt::Value& files, int32_t rotation) {
    // The first match wins, so list order decides when two records share a rotation. Null records
    // are skipped, and a null result lets getFilename go on to the upgrades.
    for (const auto& file :
         TagListFields::records<vo::FilenameTagVO>(files, "filenames", TileTag::kCatalogueName)) {
        if (file && file->rot == rotation)
            return file;
    }
    return nullptr;
}

} // namespace

// The quoted names are separate from the C++ members: renaming a member leaves its registered name
// unchanged, and a new member is not registered until it gets a line here.
RT_DEFINE_CLASS(TileTag, "com.vexmoor.engine", GameObjTag, [](auto& c) {
    c.field("debugName", &TileTag::debugName);
    c.field("group", &TileTag::group);
    c.field("count", &TileTag::count);
    c.field("scale", &TileTag::scale);
    c.field("depthPush", &TileTag::depthPush);
    c.field("description", &TileTag::description);
    c.field("customClassName", &TileTag::customClassName);
    c.field("customClass", &TileTag::customClass);
    c.field("tileGroup", &TileTag::tileGroup);
    c.field("groupIndex", &TileTag::groupIndex);
    c.field("upgrades", &TileTag::upgrades);
    c.field("action", &TileTag::action);
    c.field("svRecharge", &TileTag::svRecharge);
    c.field("collectibles", &TileTag::collectibles);
    c.field("playerSpeedUp", &TileTag::playerSpeedUp);
    c.field("askFriendRequest", &TileTag::askFriendRequest);
    c.field("xp", &TileTag::xp);
    c.field("energy", &TileTag::energy);
    c.field("lootTable", &TileTag::lootTable);
    c.field("visitorLootTable", &TileTag::visitorLootTable);
    c.field("_respawn", &TileTag::_respawn);
    c.field("autoPickup", &TileTag::autoPickup);
    c.field("customColors", &TileTag::customColors);
    c.field("buildingID", &TileTag::buildingID);
    c.field("tileset", &TileTag::tileset);
    c.field("tilePos", &TileTag::tilePos);
    c.field("groundType", &TileTag::groundType);
    c.field("environmentType", &TileTag::environmentType);
    c.field("collision", &TileTag::collision);
    c.field("mouseEnabled", &TileTag::mouseEnabled);
    c.field("xTiles", &TileTag::xTiles);
    c.field("yTiles", &TileTag::yTiles);
    c.field("tileCoords", &TileTag::tileCoords);
    c.field("iTileCoords", &TileTag::iTileCoords);
    c.field("animated", &TileTag::animated);
    c.field("filenames", &TileTag::filenames);
    c.field("m_ModelOffsetX", &TileTag::m_ModelOffsetX);
    c.field("m_ModelOffsetY", &TileTag::m_ModelOffsetY);
    c.field("m_StoreIconPath", &TileTag::m_StoreIconPath);
    c.field("stock", &TileTag::stock);
    c.field("itemType", &TileTag::itemType);
    c.field("m_IsUnique", &TileTag::m_IsUnique);
    // These two put a getter and setter pair over fields already registered above, so svRecharge
    // is also reachable as recharge and _respawn as respawn.
    c.accessorOf("svRecharge", "recharge", &TileTag::recharge, &TileTag::setRecharge);
    c.accessorOf("_respawn", "respawn", &TileTag::respawn, &TileTag::setRespawn);
})

TileTag::TileTag()
    : upgrades(rt::VectorObject::create(vo::TileUpgradeVO::kAlias)), tileCoords(rt::Array::create()),
      iTileCoords(rt::Array::create()) {}

// ---- the catalogue ------------------------------------------------------------------------------

void TileTag::registerStep() {
    registerStartupStep(kStepName, {"LocalizationManager", "GlobalDataManager", "ABTestManager"});
}

// Reads three lists, then builds two indexes from them: definitions by item type and limits by id.
// The per-type lists are appended to, so they are expected to be empty on entry.
void TileTag::loadLocal() {
    auto& current = state();
    current.tags = DefsList<TileTag>::of(DefsCatalogueSupport::dataValue(kDataKey), kDataKey, kCatalogueName);
    current.limitArray = DefsList<vo::TileLimitVO>::of(DefsCatalogueSupport::dataValue(kLimitArrayKey),
                                                       kLimitArrayKey, kCatalogueName);
    current.groupDebugData = DefsList<GroupDebugData>::of(DefsCatalogueSupport::dataValue(kGroupDebugDataKey),
                                                          kGroupDebugDataKey, kCatalogueName);
    for (const auto& tag : current.tags) {
        if (!tag)
            continue;
        // A type past the per-type lists has no place there; the definition stays reachable by id and name.
        if (tag->itemType < 0 || tag->itemType >= TOTAL_ITEM_TYPES) {
            rt::Log::error(kCatalogueName, "TileTag: definition " + std::to_string(tag->id) +
                                               " has item type " + std::to_string(tag->itemType) +
                                               ", outside 0.." + std::to_string(TOTAL_ITEM_TYPES - 1) +
                                               "; not listed by type");
            continue;
        }
        // The cast relies on the range check above; a negative type would otherwise become a huge
        // index.
        current.tagsArray[static_cast<size_t>(tag->itemType)].push_back(tag);
    }
    // Later limits with the same id win, as the definitions do.
    for (const auto& limit : current.limitArray) {
        // Null limits are left out here, so an entry found in limitHash is never null.
        if (limit)
            current.limitHash[limit->id] = limit;
    }
}

// Overwrites the texts in place, so a second call would pass already localized text to localize.
// The name changes only when localizeNames is set and it isn't empty; the description has no such
// condition.
void TileTag::localizeTag(TileTag& tag) {
    if (state().localizeNames && !tag.name.empty())
        tag.name = localize(tag.name);
    tag.description = localize(tag.description);
}

// The new object is not added to the shared state, so the lookups don't return it. It still passes
// equals against a catalogue definition with the same type and id.
std::shared_ptr<TileTag> TileTag::newTileTag(int32_t itemType, int32_t id) {
    auto tag = std::make_shared<TileTag>();
    tag->itemType = itemType;
    tag->id = id;
    return tag;
}

// Returns a pointer into the shared state, not a copy. An out-of-range type and a type without
// definitions both give null, so a non-null list has at least one element.
const std::vector<std::shared_ptr<TileTag>>* TileTag::tagsOfType(int32_t itemType) {
    if (itemType < 0 || itemType >= TOTAL_ITEM_TYPES)
        return nullptr;
    const auto& tags = state().tagsArray[static_cast<size_t>(itemType)];
    return tags.empty() ? nullptr : &tags;
}

// Linear scan over the map. Meeting a definition under both its keys does no harm, because the
// first match ends the search.
std::shared_ptr<TileTag> TileTag::getTagByGroupAndIndex(int32_t group, int32_t index) {
    // The map holds what this player may see, each definition under its id and its name.
    for (const auto& entry : state().tagHash->entries()) {
        auto tag = entry.second.as<TileTag>();
        if (tag && tag->tileGroup == group && tag->groupIndex == index)
            return tag;
    }
    return nullptr;
}

std::string TileTag::getGroupName(int32_t groupId) {
    for (const auto& groupData : state().groupDebugData) {
        if (groupData && groupData->m_GroupId == groupId)
            return groupData->m_Name;
    }
    return {};
}

// Uses find because operator[] would insert a null limit for every unknown id.
std::shared_ptr<vo::TileLimitVO> TileTag::getLimitByID(int32_t id) {
    const auto& limits = state().limitHash;
    const auto found = limits.find(id);
    return found == limits.end() ? nullptr : found->second;
}

// Matches by object identity, not by equals, so a separate object with the same type and id is not
// found. It walks limitArray in order and returns the first limit listing the tile, which may be
// one that a later limit with the same id replaced in limitHash.
std::shared_ptr<vo::TileLimitVO> TileTag::getLimitByTile(const std::shared_ptr<TileTag>& tag) {
    for (const auto& limit : state().limitArray) {
        if (!limit)
            continue;
        for (const rt::Value& tile : TagListFields::values(limit->tiles)) {
            if (tag && tile.asObject() == tag)
                return limit;
        }
    }
    return nullptr;
}

int32_t TileTag::animReactionFrame(std::string_view animName) {
    return animName == ANIMATION_DIG ? 32 : -1;
}

std::string TileTag::itemTypeName(int32_t itemType) {
    if (itemType < 0 || itemType >= TOTAL_ITEM_TYPES)
        return {};
    return std::string(ITEM_TYPE_NAMES[static_cast<size_t>(itemType)]);
}

// Only the input is lowercased, so entries in ITEM_TYPE_NAMES must be lower case to be found. An
// unknown name gives 0, the same result as the first entry.
int32_t TileTag::getItemTypeByName(std::string_view str) {
    const std::string lower = rt::asciiLowerCase(str);
    const auto found = std::find(ITEM_TYPE_NAMES.begin(), ITEM_TYPE_NAMES.end(), lower);
    return found == ITEM_TYPE_NAMES.end() ? 0 : static_cast<int32_t>(found - ITEM_TYPE_NAMES.begin());
}

int32_t TileTag::getGroundTypeByName(std::string_view str) {
    const std::string lower = rt::asciiLowerCase(str);
    // Tested before the table because GROUND_TYPE_ANY is returned directly rather than as a table
    // position; "Any" and "ANY" arrive here as "any".
    if (lower == "any")
        return GROUND_TYPE_ANY;
    const auto found = std::find(GROUND_TYPE_NAMES.begin(), GROUND_TYPE_NAMES.end(), lower);
    return found == GROUND_TYPE_NAMES.end() ? 0 : static_cast<int32_t>(found - GROUND_TYPE_NAMES.begin());
}

// ---- the definition -----------------------------------------------------------------------------

bool TileTag::equals(const std::shared_ptr<TileTag>& other) const {
    return other && other->itemType == itemType && other->id == id;
}

// tileType may be a concrete type or a filter constant covering several. A definition of type
// ITEM_TYPE_DECOR, for example, matches ITEM_TYPE_DECOR, ITEM_TYPE_ANY and ITEM_TYPE_BACKGROUND.
bool TileTag::isType(int32_t tileType) const {
    return tileType == ITEM_TYPE_ANY || tileType == itemType ||
           (tileType == ITEM_TYPE_NON_FLOOR_AND_WALL && !isFloorOrWall()) ||
           (tileType == ITEM_TYPE_FLOORS_AND_RAMPS && isFloorOrRamp()) ||
           (tileType == ITEM_TYPE_BUILDING_OR_DECOR && isBuildingOrDecor()) ||
           (tileType == ITEM_TYPE_BACKGROUND && (itemType == ITEM_TYPE_DECOR || isFloorOrWall() || isRamp()));
}

bool TileTag::isMovable() const {
    switch (itemType) {
    case ITEM_TYPE_NATURAL:
    case ITEM_TYPE_BUILDING:
    case ITEM_TYPE_RESOURCE:
    case ITEM_TYPE_MISC:
    case ITEM_TYPE_DECOR:
        return true;
    // A new item type counts as not movable until it is added to the cases above.
    default:
        return false;
    }
}

// The definition's own files take precedence; upgrades are tried in order only when none of those
// serves the rotation.
std::string TileTag::getFilename(int32_t rotation) const {
    if (auto file = tileTagFileForRotation(filenames, rotation))
        return file->getFilename();
    for (const auto& upgrade :
         TagListFields::records<vo::TileUpgradeVO>(upgrades, "upgrades", kCatalogueName)) {
        if (!upgrade)
            continue;
        if (auto file = tileTagFileForRotation(upgrade->filenames, rotation))
            return file->getFilename();
    }
    return {};
}

std::string TileTag::getIconPath(int32_t upgradeLevel) const {
    // -1 selects the store icon; other values are zero-based positions in upgrades. With three
    // upgrades, 0 to 2 are valid and 3 gives an empty string.
    if (upgradeLevel == -1)
        return m_StoreIconPath ? m_StoreIconPath->getFilename() : std::string();
    const auto levels = TagListFields::records<vo::TileUpgradeVO>(upgrades, "upgrades", kCatalogueName);
    if (upgradeLevel < 0 || static_cast<size_t>(upgradeLevel) >= levels.size())
        return {};
    const auto upgrade = levels[static_cast<size_t>(upgradeLevel)];
    return upgrade && upgrade->m_StaticImageFileName ? upgrade->m_StaticImageFileName->getFilename()
                                                     : std::string();
}

// Looks at the definition's own files only, not at those of its upgrades as getFilename does. The
// comparison is case-sensitive.
bool TileTag::hasAnim(std::string_view animName) const {
    for (const auto& file :
         TagListFields::records<vo::FilenameTagVO>(filenames, "filenames", kCatalogueName)) {
        if (file && file->animName == animName)
            return true;
    }
    return false;
}

int32_t TileTag::recharge() const {
    return rt::num::toInt32(svRecharge);
}

double TileTag::respawnInSecs() const {
    const double hours = respawn();
    // Negative values are passed on unconverted, so a caller can still recognise them.
    if (hours < 0)
        return hours;
    // Adding 0.5 before floor rounds to the nearest whole second: 0.001 hours is 3.6 seconds,
    // which becomes 4.1 and then 4.
    return std::floor(hours * 3600 + 0.5);
}

bool TileTag::getForceBuildTable() const {
    // An id below 1 counts as no building, and the neighbour lookup is then not made at all.
    return buildingID >= 1 && WorldDefsNeighbours::current().hasBuildingTag(buildingID);
}

} // namespace engine
