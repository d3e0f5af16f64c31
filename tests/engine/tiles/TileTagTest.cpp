/*
 * Checks how tile definitions are loaded, filed and looked up, and how a single definition answers
 * questions about its kind, its files and its respawn time. Tests that need a table build one,
 * send it as AMF 3 bytes through GlobalDataManager and then call TileTag::init, which files the
 * definitions where the static lookups find them. Errors logged on the way collect in m_Errors.
 * The definitions are shared static state, so the fixture clears them after a test, and the plain
 * test that enters tags by hand does so itself. The other plain tests work on loose tags or name
 * lookups and load no table.
 */
#include "engine/tiles/TileTag.h"

#include "engine/defs/Defs.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/TileLimitVO.h"
#include "engine/defs/vo/TileUpgradeVO.h"
#include "engine/util/GroupDebugData.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::TileTag;

namespace {

std::shared_ptr<engine::vo::FilenameTagVO> tileTestFile(const std::string& path, int32_t rotation) {
    auto file = std::make_shared<engine::vo::FilenameTagVO>();
    file->_filename = path;
    file->rot = rotation;
    return file;
}

// The alias names the element class and travels with the vector through AMF 3, so it has to fit
// the items put in.
rt::Value tileTestVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

} // namespace

// Binds the engine services and class aliases, and diverts the log so that a test can check which
// errors loading produced.
class TileTagTest : public ::testing::Test {
protected:
    void SetUp() override {
        managers::bindEngineServices();
        managers::RegisterClassAliases::registerClassAliases();
        // The sink captures this, so it must be taken out again before the fixture is destroyed; a
        // later log line would otherwise write into a dead object.
        m_PreviousSink =
            rt::Log::setSink([this](rt::LogLevel level, std::string_view, std::string_view message) {
                // Lower levels are dropped, so an empty m_Errors means that no error was logged,
                // not that nothing was.
                if (level == rt::LogLevel::Error)
                    m_Errors.emplace_back(message);
            });
    }
    void TearDown() override {
        rt::Log::setSink(m_PreviousSink);
        // Definitions, loaded data and test groups are static and would leak into whichever test
        // runs next.
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        managers::ABTestManager::reset();
    }
    // The table through the AMF 3 round trip the data file takes, then the step.
    static void initWith(const rt::ObjectPtr& table) {
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes; without the rewind the read would
        // start where no data is left.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        TileTag::init();
    }

    std::vector<std::string> m_Errors;
    // The sink that was active before SetUp, put back by TearDown.
    rt::Log::Sink m_PreviousSink;
};

// Loads three definitions, a limit on one of them and a named group, then looks each up by the
// keys the engine uses.
TEST_F(TileTagTest, FilesByItemTypeAndFindsLimitsByIdAndTile) {
    auto tree = TileTag::newTileTag(TileTag::ITEM_TYPE_NATURAL, TileTag::GLOWBUG_TREE_ID);
    tree->name = "glowbug_tree";
    auto floor = TileTag::newTileTag(TileTag::ITEM_TYPE_FLOOR, 2);
    auto rock = TileTag::newTileTag(TileTag::ITEM_TYPE_NATURAL, 3);
    auto limit = std::make_shared<engine::vo::TileLimitVO>();
    limit->id = 7;
    limit->tiles = tileTestVector("com.vexmoor.engine.TileTag", {rt::Value(tree)});
    auto group = std::make_shared<engine::GroupDebugData>();
    group->m_GroupId = 4;
    group->m_Name = "fences";
    auto table = rt::Object::create();
    table->set(TileTag::kDataKey, tileTestVector("com.vexmoor.engine.TileTag", {tree, floor, rock}));
    // The limit names the tree by reference, so one AMF 3 object graph carries both.
    table->set(TileTag::kLimitArrayKey, tileTestVector("com.vexmoor.engine.vo.TileLimitVO", {limit}));
    table->set(TileTag::kGroupDebugDataKey, tileTestVector("com.vexmoor.engine.GroupDebugData", {group}));
    initWith(table);

    ASSERT_TRUE(TileTag::inited());
    // The result is a pointer to the list for that type, and null rather than an empty list when
    // no definition was filed there, as for buildings below. The tree and the rock keep their
    // table order.
    const auto* naturals = TileTag::tagsOfType(TileTag::ITEM_TYPE_NATURAL);
    ASSERT_NE(naturals, nullptr);
    ASSERT_EQ(naturals->size(), 2u);
    EXPECT_EQ((*naturals)[0]->id, TileTag::GLOWBUG_TREE_ID);
    EXPECT_EQ(TileTag::tagsOfType(TileTag::ITEM_TYPE_BUILDING), nullptr);
    // The limit map is filled from the limit list.
    const auto byId = TileTag::getLimitByID(7);
    ASSERT_NE(byId, nullptr);
    // Decoding creates new objects, so the tree made above is not the one the definitions hold.
    // The lookup therefore starts from getTagByID.
    EXPECT_EQ(TileTag::getLimitByTile(TileTag::getTagByID(TileTag::GLOWBUG_TREE_ID)), byId);
    EXPECT_EQ(TileTag::getLimitByTile(TileTag::getTagByID(3)), nullptr);
    EXPECT_EQ(TileTag::getLimitByID(8), nullptr);
    EXPECT_EQ(TileTag::getGroupName(4), "fences");
    EXPECT_EQ(TileTag::getGroupName(5), "");
    EXPECT_EQ(TileTag::getTagByName("glowbug_tree")->id, TileTag::GLOWBUG_TREE_ID);
    // Checked last, so it also covers the misses above: an unknown limit id gives null and an
    // unknown group gives an empty name, both without an error.
    EXPECT_TRUE(m_Errors.empty());
}

// Types 12 and -1 lie beyond either end of the lists, while the decor tag shows that a valid
// neighbour in the same table is still filed.
TEST_F(TileTagTest, AnItemTypeOutsideTheListsIsLoggedAndNotFiled) {
    auto table = rt::Object::create();
    table->set(TileTag::kDataKey, tileTestVector("com.vexmoor.engine.TileTag",
                                                 {TileTag::newTileTag(12, 5), TileTag::newTileTag(-1, 6),
                                                  TileTag::newTileTag(TileTag::ITEM_TYPE_DECOR, 9)}));
    initWith(table);
    std::vector<std::string> typeErrors;
    for (const std::string& error : m_Errors) {
        // Picks out the messages about item types, so an unrelated error from loading does not
        // upset the count of two.
        if (error.find("item type") != std::string::npos)
            typeErrors.push_back(error);
    }
    ASSERT_EQ(typeErrors.size(), 2u);
    // Errors come in table order, so the first is about type 12.
    EXPECT_NE(typeErrors[0].find("item type 12"), std::string::npos) << typeErrors[0];
    ASSERT_NE(TileTag::tagsOfType(TileTag::ITEM_TYPE_DECOR), nullptr);
    EXPECT_EQ(TileTag::tagsOfType(TileTag::ITEM_TYPE_DECOR)->size(), 1u);
    EXPECT_EQ(TileTag::tagsOfType(12), nullptr);
    // Still a definition: reachable by id.
    EXPECT_NE(TileTag::getTagByID(5), nullptr);
}

TEST_F(TileTagTest, ABareTileHasItsDeclaredDefaults) {
    TileTag tag;
    EXPECT_EQ(tag.id, 1);
    // NaN stands for "not set" here. It is unequal to itself, so an equality check would fail and
    // isnan is needed.
    EXPECT_TRUE(std::isnan(tag.scale));
    EXPECT_TRUE(std::isnan(tag.depthPush));
    // -1 means no group. Zero would not do for the index, since 0 is a real position in a group.
    EXPECT_EQ(tag.tileGroup, -1);
    EXPECT_EQ(tag.groupIndex, -1);
    EXPECT_EQ(tag.xTiles, 1);
    EXPECT_TRUE(tag.collectibles.isNull());
    EXPECT_EQ(tag.getFilename(), "");
    EXPECT_EQ(tag.getIconPath(), "");
}

TEST(TileTagNames, ItemAndGroundWords) {
    // Known numbers map to their word; numbers outside the names, below or above, give an empty
    // string instead of reading past the table.
    const std::pair<int32_t, const char*> typeNames[] = {
        {9, "left ramp"}, {0, "floor"}, {12, ""}, {-1, ""}, {100, ""}};
    for (const auto& [type, word] : typeNames)
        EXPECT_EQ(TileTag::itemTypeName(type), word) << type;
    // Lookup by word ignores case.
    EXPECT_EQ(TileTag::getItemTypeByName("Right Ramp"), 10);
    // An unknown word gives 0, the same number as "floor", so the result alone does not tell the
    // two apart.
    EXPECT_EQ(TileTag::getItemTypeByName("tree"), 0);
    EXPECT_EQ(TileTag::getGroundTypeByName("ANY"), -1);
    EXPECT_EQ(TileTag::getGroundTypeByName("Grass"), 1);
    EXPECT_EQ(TileTag::getGroundTypeByName("sand"), 0);
    EXPECT_EQ(TileTag::animReactionFrame("dig"), 32);
}

TEST(TileTagKinds, IsTypeSelectors) {
    struct Case {
        int32_t itemType, selector;
        bool expected;
    };
    // Negative selectors stand for groups of types and may overlap: decor answers to both -4 and
    // -5. A left wall is in -4 but not in -2, and a left ramp is in -3 while a building is not. A
    // tool matches -1 and also 8, its own type number.
    const Case cases[] = {{TileTag::ITEM_TYPE_LWALL, -4, true},  {TileTag::ITEM_TYPE_LWALL, -2, false},
                          {TileTag::ITEM_TYPE_DECOR, -4, true},  {TileTag::ITEM_TYPE_DECOR, -5, true},
                          {TileTag::ITEM_TYPE_LRAMP, -3, true},  {TileTag::ITEM_TYPE_BUILDING, -3, false},
                          {TileTag::ITEM_TYPE_TOOL, -1, true},   {TileTag::ITEM_TYPE_TOOL, 8, true},
                          {TileTag::ITEM_TYPE_PICKUP, -4, false}};
    for (const Case& test : cases)
        EXPECT_EQ(TileTag::newTileTag(test.itemType)->isType(test.selector), test.expected)
            << test.itemType << " " << test.selector;
    EXPECT_TRUE(TileTag::newTileTag(TileTag::ITEM_TYPE_DECOR)->isMovable());
    EXPECT_FALSE(TileTag::newTileTag(TileTag::ITEM_TYPE_PICKUP)->isMovable());
    // Equality needs both the item type and the id: id 4 under types 0 and 1 differs, while two
    // separate objects with type 1 and id 4 are equal.
    EXPECT_FALSE(TileTag::newTileTag(0, 4)->equals(TileTag::newTileTag(1, 4)));
    EXPECT_TRUE(TileTag::newTileTag(1, 4)->equals(TileTag::newTileTag(1, 4)));
}

// The tag has art for rotations 0 and 180, its upgrade for 90, so each lookup shows which of the
// two was consulted.
TEST(TileTagFiles, RotationFallsBackToUpgradesAndRespawnIsInSeconds) {
    auto tag = TileTag::newTileTag(TileTag::ITEM_TYPE_BUILDING);
    tag->filenames =
        tileTestVector(engine::vo::FilenameTagVO::kAlias,
                       {tileTestFile("tiles/hut_0.png", 0), tileTestFile("tiles/hut_180.png", 180)});
    auto upgrade = std::make_shared<engine::vo::TileUpgradeVO>();
    upgrade->filenames =
        tileTestVector(engine::vo::FilenameTagVO::kAlias, {tileTestFile("tiles/hut2_90.png", 90)});
    upgrade->m_StaticImageFileName = tileTestFile("tiles/hut2_still.png", 0);
    tag->upgrades = tileTestVector(engine::vo::TileUpgradeVO::kAlias, {upgrade});
    // The tag's own files have no 90, so the upgrade's file is used. 180 is found on the tag
    // itself, and 270 is in neither list and gives an empty path, not the nearest rotation.
    EXPECT_EQ(tag->getFilename(90), "tiles/hut2_90.png");
    EXPECT_EQ(tag->getFilename(180), "tiles/hut_180.png");
    EXPECT_EQ(tag->getFilename(270), "");
    // The upgrade's still image is chosen even though the tag has a file of its own for rotation
    // 0.
    EXPECT_EQ(tag->getIconPath(0), "tiles/hut2_still.png");

    // The respawn time is set in hours: 0.5 * 3600 = 1800 seconds. -1 is a marker and passes
    // through unconverted, not as -3600.
    tag->setRespawn(0.5);
    EXPECT_EQ(tag->respawnInSecs(), 1800);
    tag->setRespawn(-1);
    EXPECT_EQ(tag->respawnInSecs(), -1);
}

// Two walls share group 7 and differ in index, so the group alone cannot pick one. An index that
// no member has gives null.
TEST(TileTagGroups, GroupAndIndexFindTheSecondOfAGroup) {
    auto first = TileTag::newTileTag(TileTag::ITEM_TYPE_LWALL, 20);
    auto second = TileTag::newTileTag(TileTag::ITEM_TYPE_LWALL, 21);
    first->tileGroup = second->tileGroup = 7;
    first->groupIndex = 0;
    second->groupIndex = 1;
    TileTag::enterTag(first);
    TileTag::enterTag(second);
    EXPECT_EQ(TileTag::getTagByGroupAndIndex(7, 1), second);
    EXPECT_EQ(TileTag::getTagByGroupAndIndex(7, 2), nullptr);
    // There is no fixture here to clean up, so walls 20 and 21 would otherwise stay among the
    // shared definitions for later tests.
    engine::Defs::current().reset();
}
