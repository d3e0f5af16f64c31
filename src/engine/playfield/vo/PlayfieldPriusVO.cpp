/*
 * Turns live tiles and gameplay objects into level records and gives records their defaults when
 * they are read back. Optional settings are sparse: the constructors store a dynamic key only when
 * the live value passes a test, and a missing key is later answered by the default functions. A
 * reader can either call postReadObject() once to fill the record or ask keyOrDefault() for single
 * keys; both use the same functions, so they agree. The class registrations decide which names are
 * sealed members and which land among the dynamic keys.
 */
#include "engine/playfield/vo/PlayfieldPriusVO.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/objects/GameObj.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <array>
#include <cmath>

namespace engine::vo {

namespace {

constexpr std::string_view kPlayfieldPriusChannel = "Playfield";

// Reads a stored list as typed records. TagListFields does the type check and gets the field name
// and channel for its error line; this function then drops the null entries, so callers can
// dereference each element. Positions in the result may therefore differ from positions in the
// stored list.
template <typename Record>
std::vector<std::shared_ptr<Record>> playfieldPriusRecords(const rt::Value& field, std::string_view name) {
    std::vector<std::shared_ptr<Record>> records;
    for (std::shared_ptr<Record> record : TagListFields::records<Record>(field, name, kPlayfieldPriusChannel)) {
        if (record)
            records.push_back(std::move(record));
    }
    return records;
}

// The keys a record reads as defaults when absent, in the order they are filled in.
constexpr std::array<std::string_view, 12> kTilePriusDefaultedKeys = {
    "z", "rot", "region", "depthPush", "type", "layer", "scale", "name", "group", "tintStr", "loot", "respawn"};
// "type" is missing here because it is a sealed member of GameObjPriusVO, whereas a tile keeps it
// as a dynamic key.
constexpr std::array<std::string_view, 7> kGameObjPriusDefaultedKeys = {"z",     "rot",  "region", "name",
                                                                         "group", "loot", "respawn"};

// Shared by both kinds of record; undefined for a key without a default.
rt::Value levelRecordDefault(std::string_view name) {
    // These defaults have to match the values that writeCommonKeys() leaves out. A region of 0 is
    // not written and comes back from here as 0; changing one side alone would alter levels on a
    // save and reload.
    if (name == "z" || name == "rot" || name == "region" || name == "respawn")
        return 0;
    if (name == "name" || name == "group")
        return rt::Value::null();
    // -1 stands for no loot, since 0 is a value the writer does store.
    if (name == "loot")
        return -1;
    return rt::Value();
}

// "depthPush" from the definition (0 without one).
rt::Value tilePriusDefault(std::string_view name, const TileTag* tag) {
    // The only default that depends on the definition. NaN is caught before the conversion and
    // becomes 0; other values lose their fraction, so 2.5 cannot come back as a default.
    if (name == "depthPush") {
        const double depthPush = tag ? tag->depthPush : 0;
        return std::isnan(depthPush) ? 0 : rt::num::toInt32(depthPush);
    }
    if (name == "type")
        return 0;
    // Both are neutral at 1, not 0, matching the tests in the TilePriusVO constructor.
    if (name == "layer" || name == "scale")
        return 1;
    if (name == "tintStr")
        return rt::Value::null();
    // Tile keys are tested first and the shared ones last, so a tile default could override a
    // shared one of the same name.
    return levelRecordDefault(name);
}

rt::Value gameObjPriusDefault(std::string_view name) {
    return levelRecordDefault(name);
}

} // namespace

RT_DEFINE_CLASS(AssetPriusVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_ByteArray", &AssetPriusVO::m_ByteArray).field("m_Filename", &AssetPriusVO::m_Filename);
})

RT_DEFINE_CLASS(PlayfieldPriusVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    c.field("m_Version", &PlayfieldPriusVO::m_Version)
        .field("m_HighestLuid", &PlayfieldPriusVO::m_HighestLuid)
        .field("m_AssetPriuses", &PlayfieldPriusVO::m_AssetPriuses)
        .field("m_TilePriuses", &PlayfieldPriusVO::m_TilePriuses)
        .field("m_GameObjPriuses", &PlayfieldPriusVO::m_GameObjPriuses)
        .field("m_ColorChips", &PlayfieldPriusVO::m_ColorChips);
})

RT_DEFINE_CLASS(LevelRecordPriusVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    // These names are sealed members for both derived records: they are stored in the fields, not
    // among the dynamic keys, so hasKey("col") does not find them.
    c.field("col", &LevelRecordPriusVO::col)
        .field("row", &LevelRecordPriusVO::row)
        .field("id", &LevelRecordPriusVO::id)
        .field("luid", &LevelRecordPriusVO::luid);
})

RT_DEFINE_CLASS(TilePriusVO, "com.vexmoor.engine.vo", LevelRecordPriusVO, [](auto& c) { c.dynamic(); })

RT_DEFINE_CLASS(GameObjPriusVO, "com.vexmoor.engine.vo", LevelRecordPriusVO, [](auto& c) {
    // Lets a record carry keys that have no registered field; "type" is registered next and so is
    // kept out of them.
    c.dynamic();
    c.field("type", &GameObjPriusVO::type);
})

PlayfieldPriusVO::PlayfieldPriusVO()
    : m_AssetPriuses(rt::VectorObject::create(std::string(AssetPriusVO::staticClassInfo().dottedName()))),
      m_TilePriuses(rt::VectorObject::create("com.vexmoor.engine.vo.TilePriusVO")),
      m_GameObjPriuses(rt::VectorObject::create("com.vexmoor.engine.vo.GameObjPriusVO")),
      m_ColorChips(rt::VectorUint::create()) {}

std::vector<std::shared_ptr<TilePriusVO>> PlayfieldPriusVO::tilePriuses() const {
    return playfieldPriusRecords<TilePriusVO>(m_TilePriuses, "m_TilePriuses");
}

std::vector<std::shared_ptr<GameObjPriusVO>> PlayfieldPriusVO::gameObjPriuses() const {
    return playfieldPriusRecords<GameObjPriusVO>(m_GameObjPriuses, "m_GameObjPriuses");
}

// A key stored as undefined and an absent key give the same result here; use hasKey() to tell them
// apart.
rt::Value LevelRecordPriusVO::key(std::string_view name) const {
    const rt::Value* value = m_Dynamic.find(name);
    return value ? *value : rt::Value();
}

bool LevelRecordPriusVO::hasKey(std::string_view name) const {
    return m_Dynamic.contains(name);
}

void LevelRecordPriusVO::setKey(std::string_view name, rt::Value value) {
    m_Dynamic.set(name, std::move(value));
}

// Fills the sealed position and luid, then adds only those settings that differ from their
// default. The caller checks the luid first, as nothing is checked here.
void LevelRecordPriusVO::writeCommonKeys(const GameObj& obj) {
    // Column and row are whole cells, so a fraction in the position is lost; z is stored as it is.
    col = rt::num::toInt32(obj.pos.x);
    row = rt::num::toInt32(obj.pos.y);
    luid = obj.luid();
    if (obj.pos.z != 0)
        setKey("z", obj.pos.z);
    if (obj._rot != 0)
        setKey("rot", obj._rot);
    if (obj.region != 0)
        setKey("region", obj.region);
    if (obj.loot != -1)
        setKey("loot", obj.loot);
    if (obj.respawn != 0)
        setKey("respawn", obj.respawn);
    // This key has no default, so on a record without it keyOrDefault("gameData") gives undefined.
    if (obj.gameData)
        setKey("gameData", obj.gameData);
}

// A null tile gives a record with its members at their defaults. The luid is tested before
// anything is written, so a tile without one never yields a half-filled record.
TilePriusVO::TilePriusVO(const Tile* tile) {
    if (!tile)
        return;
    if (tile->luid() == 0)
        throw rt::Error("Unset luid!");
    writeCommonKeys(*tile);
    id = tile->id();
    if (tile->depthPush != 0)
        setKey("depthPush", tile->depthPush);
    // The type comes from the definition, not from the tile, so a tile without a definition stores
    // none and reads as 0.
    if (tile->tag() && tile->tag()->itemType != 0)
        setKey("type", tile->tag()->itemType);
    if (tile->layer != 1)
        setKey("layer", tile->layer);
    if (tile->_scale != 1)
        setKey("scale", tile->_scale);
    // An empty group is treated like no group and reads back as null.
    if (tile->group.isString() && !tile->group.toString().empty())
        setKey("group", tile->group);
    // Unlike the group, an empty tint string is stored, so it stays distinct from null.
    if (tile->tintStr.isString())
        setKey("tintStr", tile->tintStr);
}

// Only absent keys are filled: a key present with null keeps its null. A second call changes
// nothing, even with another definition, because by then the keys exist.
void TilePriusVO::postReadObject(const TileTag* tag) {
    for (std::string_view name : kTilePriusDefaultedKeys) {
        if (!hasKey(name))
            setKey(name, tilePriusDefault(name, tag));
    }
}

rt::Value TilePriusVO::keyOrDefault(std::string_view name, const TileTag* tag) const {
    const rt::Value* value = m_Dynamic.find(name);
    return value ? *value : tilePriusDefault(name, tag);
}

// Follows the tile constructor, but the luid test also refuses negative values.
GameObjPriusVO::GameObjPriusVO(const GameObj* obj) {
    if (!obj)
        return;
    if (obj->luid() < 1)
        throw rt::Error("luid unset!");
    writeCommonKeys(*obj);
    type = obj->classType();
    if (obj->group.isString() && !obj->group.toString().empty())
        setKey("group", obj->group);
    // Only monsters take an id from their definition. Other objects, and a monster without a
    // definition, keep or get 0.
    if (auto* monster = dynamic_cast<const Monster*>(obj))
        id = monster->tag() ? monster->tag()->id : 0;
}

void GameObjPriusVO::postReadObject() {
    for (std::string_view name : kGameObjPriusDefaultedKeys) {
        if (!hasKey(name))
            setKey(name, gameObjPriusDefault(name));
    }
}

rt::Value GameObjPriusVO::keyOrDefault(std::string_view name) const {
    const rt::Value* value = m_Dynamic.find(name);
    return value ? *value : gameObjPriusDefault(name);
}

} // namespace engine::vo
