// The bundled content of the tile, level, campaign, dummy-player and store
// catalogues, compiled by the content compiler and read as the client reads it.
#if VEX_HAVE_STANDIN

#include "engine/app/LocalizationManager.h"
#include "engine/defs/BattleFormationTag.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/DummyPlayerTag.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/tiles/TileTag.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Encodes a value into a buffer of its own and copies the bytes out, because the buffer ends with
// the function. Equal results mean equal encoded content, which lets whole lists be compared
// without knowing their fields.
std::vector<uint8_t> worldContentBytes(const rt::Value& value) {
    rt::ByteArray bytes;
    bytes.writeObject(value);
    return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.length());
}

} // namespace

TEST(WorldDefsContent, TheBundledCataloguesLoadAndReencodeUnchanged) {
    // The order matters: services are bound first, then the table is loaded, and the catalogues
    // initialise after that because they read their lists from it.
    managers::bindEngineServices();
    vex::test::loadContentTable();

    managers::LocalizationManager::init();
    engine::vo::FilenameTagVO::init();
    engine::TileTag::init();
    engine::LevelTag::init();
    engine::DummyPlayerTag::init();
    EXPECT_TRUE(engine::vo::FilenameTagVO::inited() && engine::TileTag::inited() &&
                engine::LevelTag::inited() && engine::DummyPlayerTag::inited());

    const auto home = engine::LevelTag::getTagByID(engine::LevelTag::DEFAULT_HOMEWORLD_ID);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isHomeworld);
    EXPECT_TRUE(home->m_IsLive);
    EXPECT_TRUE(home->levelSwaps.isObject()) << "an empty list, not null";
    // A level without swaps must carry a list of length 0. A null list would also mean no swaps to
    // the game, but it would encode differently.
    EXPECT_EQ(engine::TagListFields::length(home->levelSwaps), 0u);
    EXPECT_EQ(home->getFilename(), "assets/xml/levels/home_world.xml");
    EXPECT_EQ(home->localizedName, "Home World");

    // Covers the item types from 0 up to the total, so a new type fails here until the content has
    // a tile for it.
    for (int32_t type = 0; type < engine::TileTag::TOTAL_ITEM_TYPES; ++type)
        EXPECT_NE(engine::TileTag::tagsOfType(type), nullptr) << "no tile of item type " << type;
    EXPECT_NE(engine::TileTag::getTagByID(engine::TileTag::GLOWBUG_TREE_ID), nullptr);
    EXPECT_NE(engine::TileTag::getLimitByID(1), nullptr);
    EXPECT_FALSE(engine::TileTag::getGroupName(1).empty());
    // Level 301 is the bundled level with a gate and regions; its first gate has to yield one cost
    // for each of three colours.
    EXPECT_EQ(engine::LevelTag::getGateCost(301, 0).size(), 3u);
    EXPECT_NE(engine::LevelTag::getCustomGate(301, 0), nullptr);
    EXPECT_NE(engine::LevelTag::getRegionTag(301, 1), nullptr);
    EXPECT_FALSE(engine::DummyPlayerTag::getAllNames().empty());

    // Each list restores as its classes and encodes to the bytes it came from.
    const char* keys[] = {"TileTag.allTags",
                          "LevelTag.tagsArray",
                          "CampaignManager.m_FormationTags",
                          "CampaignManager.m_BattleTags",
                          "CampaignManager.m_PlanetTags",
                          "DummyPlayerTag.tagsArray",
                          "StoreManager.s_Tabs",
                          "BuildingManager.allTags"};
    // Each list is encoded, decoded and encoded again, and the two encodings must match. A field
    // that a class loses, adds or changes in type while restoring would alter the bytes.
    for (const char* key : keys) {
        const rt::Value list = managers::GlobalDataManager::getData(key);
        // A null value would survive the round trip unchanged and pass the comparison, so a
        // missing list has to be caught first.
        ASSERT_TRUE(list.isObject()) << key;
        const std::vector<uint8_t> encoded = worldContentBytes(list);
        rt::ByteArray again;
        again.writeBytes(encoded.data(), encoded.size());
        // Writing leaves the position at the end, so it goes back to 0 before the object is read.
        again.setPosition(0);
        EXPECT_EQ(worldContentBytes(again.readObject()), encoded) << key;
    }
    const auto formations = managers::GlobalDataManager::getData("CampaignManager.m_FormationTags")
                                .as<rt::VectorObject>()
                                ->itemsAs<engine::BattleFormationTag>();
    // The size is asserted, not merely expected, because the elements are indexed next and a short
    // list would be read out of bounds.
    ASSERT_EQ(formations.size(), 2u);
    ASSERT_NE(formations[0], nullptr);
    EXPECT_EQ(formations[0]->id, engine::BattleFormationTag::kDefaultFormation);
    // The default formation uses six positions in ascending order, 0 to 5.
    EXPECT_EQ(engine::TagListFields::numbers(formations[0]->m_Positions),
              (std::vector<double>{0, 1, 2, 3, 4, 5}));
    const auto battles = managers::GlobalDataManager::getData("CampaignManager.m_BattleTags")
                             .as<rt::VectorObject>()
                             ->itemsAs<engine::CampaignBattleTag>();
    ASSERT_EQ(battles.size(), 6u);
    EXPECT_EQ(battles[0]->m_BattleBackgroundId, 613);
    // itemsAs gives typed pointers, so a non-null first entry shows that the tabs were restored as
    // StoreTabVO and not as plain objects.
    EXPECT_NE(managers::GlobalDataManager::getData("StoreManager.s_Tabs")
                  .as<rt::VectorObject>()
                  ->itemsAs<managers::vo::StoreTabVO>()[0],
              nullptr);

    // This test has no fixture, so it clears the global managers itself; otherwise the bundled
    // content would remain visible to later tests.
    engine::Defs::current().reset();
    managers::GlobalDataManager::reset();
    managers::ABTestManager::reset();
    managers::LocalizationManager::reset();
}

#endif
