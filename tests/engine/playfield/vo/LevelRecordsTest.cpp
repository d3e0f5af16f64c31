/*
 * Checks the records that carry a level's tiles and objects: defaults for keys that are absent,
 * what the writers store, game data fields set by name, and a round trip through AMF. Optional
 * values live in dynamic keys, so absent, present with null and present with a value are three
 * different states. Defaults can be had in two ways that must agree: postReadObject writes them
 * into the record, while keyOrDefault works them out on each read and leaves the record alone.
 */
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/playfield/vo/PlayfieldPriusVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

namespace engine::vo {
namespace {

TEST(LevelRecordsTest, AbsentKeysTakeDefaultsButPresentNullStays) {
    TilePriusVO record;
    // A null that was sent counts as present, so filling must not replace it with the default; it
    // reads as 0 when taken as a number.
    record.setKey("region", rt::Value::null());
    auto tag = TileTag::newTileTag(TileTag::ITEM_TYPE_NATURAL, 5);
    tag->depthPush = 2;
    record.postReadObject(tag.get());
    EXPECT_TRUE(record.key("region").isNull());
    EXPECT_EQ(record.key("region").toInt32(), 0);
    EXPECT_EQ(record.key("layer").toInt32(), 1);
    EXPECT_EQ(record.key("scale").toNumber(), 1);
    EXPECT_EQ(record.key("loot").toInt32(), -1);
    EXPECT_EQ(record.key("depthPush").toInt32(), 2);
    EXPECT_TRUE(record.key("name").isNull());
    EXPECT_FALSE(record.hasKey("gameData"));

    // The record's own key wins over the definition: 7 stays although the tag says 2.
    TilePriusVO pushed;
    pushed.setKey("depthPush", 7);
    pushed.postReadObject(tag.get());
    EXPECT_EQ(pushed.key("depthPush").toInt32(), 7);
}

// The level load reads keys without filling the records: each read must match the filled key.
TEST(LevelRecordsTest, ReadingWithDefaultsMatchesTheFilledRecordAndLeavesItAlone) {
    auto tag = TileTag::newTileTag(TileTag::ITEM_TYPE_NATURAL, 5);
    tag->depthPush = 2;
    const char* names[] = {"z",       "rot",  "region", "depthPush", "type",    "layer",   "scale",
                           "name",    "group", "tintStr", "loot",    "respawn", "gameData", "other"};
    // The second pass has no tag to take depthPush from, so both ways have to fall back alike
    // without one.
    for (const TileTag* definition : {static_cast<const TileTag*>(tag.get()), static_cast<const TileTag*>(nullptr)}) {
        TilePriusVO read, filled;
        for (TilePriusVO* record : {&read, &filled}) {
            record->setKey("region", rt::Value::null());
            record->setKey("scale", 3);
        }
        filled.postReadObject(definition);
        for (const char* name : names) {
            // The type is compared too, so a default of the right value but another number type
            // still fails.
            const rt::Value value = read.keyOrDefault(name, definition), expected = filled.key(name);
            EXPECT_TRUE(value.type() == expected.type() && value == expected) << name;
        }
        // Only region and scale were set; a read that stored its default would raise this count.
        EXPECT_EQ(read.dynamicMembers().size(), 2u);
    }
    GameObjPriusVO object, filledObject;
    object.setKey("loot", 4);
    filledObject.setKey("loot", 4);
    filledObject.postReadObject();
    for (const char* name : names) {
        const rt::Value value = object.keyOrDefault(name), expected = filledObject.key(name);
        EXPECT_TRUE(value.type() == expected.type() && value == expected) << name;
    }
    EXPECT_EQ(object.dynamicMembers().size(), 1u);
}

TEST(LevelRecordsTest, WritersOmitDefaultsAndRefuseUnsetLuids) {
    Tile tile;
    EXPECT_THROW(TilePriusVO{&tile}, rt::Error);
    tile.setLuid(-3);
    tile.tintStr = rt::Value("");
    TilePriusVO record(&tile);
    EXPECT_EQ(record.luid, -3);
    EXPECT_FALSE(record.hasKey("layer"));
    EXPECT_FALSE(record.hasKey("scale"));
    EXPECT_TRUE(record.hasKey("tintStr"));
    EXPECT_FALSE(record.hasKey("name"));

    Tile none;
    // Zero is refused like a luid that was not set, while -3 above is accepted, so a test for
    // positive numbers would be too strict.
    none.setLuid(0);
    EXPECT_THROW(GameObjPriusVO{&none}, rt::Error);
}

TEST(LevelRecordsTest, GameDataFieldsAreSetByName) {
    Tile tile;
    tile.setGameDataField("tileLink", rt::Value("4"));
    tile.setGameDataField("action", rt::Value("teleport"));
    // An unknown name is ignored without an error. The values arrive as text and are converted to
    // the field's type, as "4" becomes 4.
    tile.setGameDataField("noSuchField", rt::Value("1"));
    EXPECT_EQ(tile.tileGameData()->tileLink, 4);
    EXPECT_EQ(tile.tileGameData()->action, "teleport");
    EXPECT_EQ(tile.getGameDataFieldDefaultVal("homeworldMove").toString(), "true");
}

TEST(LevelRecordsTest, ALevelSurvivesAmfWithDynamicKeys) {
    // AMF names a typed object by its alias, so these must be registered before the write for the
    // read to build the same classes again.
    rt::registerClassAlias("com.vexmoor.engine.vo.PlayfieldPriusVO", PlayfieldPriusVO::staticClassInfo());
    rt::registerClassAlias("com.vexmoor.engine.vo.TilePriusVO", TilePriusVO::staticClassInfo());
    rt::registerClassAlias("com.vexmoor.engine.vo.GameObjPriusVO", GameObjPriusVO::staticClassInfo());
    rt::registerClassAlias("com.vexmoor.engine.vo.TileGameDataVO", TileGameDataVO::staticClassInfo());
    auto level = std::make_shared<PlayfieldPriusVO>();
    level->m_HighestLuid = 9;
    auto tile = std::make_shared<TilePriusVO>();
    tile->col = 3;
    tile->row = -2;
    tile->id = 1;
    tile->luid = 4;
    tile->setKey("region", rt::Value::null());
    auto data = std::make_shared<TileGameDataVO>();
    data->storeItemId = 12;
    tile->setKey("gameData", data);
    level->m_TilePriuses.as<rt::VectorObject>()->push(tile);

    rt::ByteArray bytes;
    bytes.writeObject(level);
    // Writing leaves the position at the end, so reading has to start over from the first byte.
    bytes.setPosition(0u);
    auto back = bytes.readObject().as<PlayfieldPriusVO>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_HighestLuid, 9);
    auto tiles = back->tilePriuses();
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->row, -2);
    // Were the null key dropped on the way, a later fill would put a default in its place.
    EXPECT_TRUE(tiles[0]->hasKey("region"));
    EXPECT_TRUE(tiles[0]->key("region").isNull());
    auto backData = tiles[0]->key("gameData").as<TileGameDataVO>();
    ASSERT_TRUE(backData);
    EXPECT_EQ(backData->storeItemId, 12);
    // The registry is one shared instance, so the aliases are removed to keep them out of other
    // tests.
    rt::ClassRegistry::instance().clearAliases();
}

} // namespace
} // namespace engine::vo
