/*
 * Checks that loot, reward and collection records start with the right defaults and keep their
 * class, values and shared references through AMF encoding. The main test builds a nested graph,
 * puts it in one list with several untouched records, and sends the list through a writer and
 * reader. It then follows the same paths through the decoded graph and finally encodes that graph
 * again to compare bytes. Class aliases must be registered before the first encoding, because the
 * reader uses them to choose the class to create.
 */
#include "engine/app/Settings.h"
#include "engine/creatures/vo/BattleItemUpgradeVO.h"
#include "engine/creatures/vo/MonsterSpawnChanceVO.h"
#include "engine/creatures/vo/PetStatIncreaseVO.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/loot/LootCollectionItemVO.h"
#include "engine/defs/loot/LootCollectionTag.h"
#include "engine/defs/loot/LootRewardVO.h"
#include "engine/defs/loot/LootTablePrius.h"
#include "engine/defs/loot/LootTableRowPrius.h"
#include "engine/defs/loot/LootTableVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/DemoTagVO.h"
#include "engine/defs/vo/PatchTagVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"
#include "utils/vo/RollDataVO.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Writes the value, then rewinds the same buffer and reads it back. The caller can also ask for a
// copy of the encoded bytes; with the default null pointer they are dropped.
rt::Value lootRecordsRoundTrip(const rt::Value& value, std::vector<uint8_t>* bytes = nullptr) {
    rt::ByteArray out;
    out.writeObject(value);
    if (bytes)
        *bytes = out.bytes();
    out.setPosition(0);
    return out.readObject();
}

} // namespace

TEST(LootRecords, NewRecordsHoldTheirDefaults) {
    engine::LootTag loot;
    // Numbers do not all start at zero: an id of 1, a scale of 1 and element ids of -1 are what a
    // record holds when data leaves those fields out.
    EXPECT_EQ(loot.id, 1);
    EXPECT_EQ(loot.crystalElementId, -1);
    EXPECT_EQ(loot.eggRarityTypeId, -1);
    EXPECT_EQ(loot.eggElementId, -1);
    EXPECT_EQ(loot.scale, 1.0);
    EXPECT_EQ(loot.getFilename(), "");
    // NaN marks a number that was never set. It is not equal to itself, so these checks need isnan
    // instead of a comparison.
    EXPECT_TRUE(std::isnan(engine::vo::MonsterSpawnChanceVO().spawnChance));
    EXPECT_TRUE(std::isnan(engine::vo::BattleItemUpgradeVO().m_Cooldown));
    EXPECT_TRUE(std::isnan(engine::vo::LootTableRowPrius().m_TableMultiplier));
    EXPECT_TRUE(std::isnan(utils::vo::RollDataVO().taperFactor));
    EXPECT_EQ(engine::vo::LootRewardVO().count, 1);
    EXPECT_EQ(engine::vo::LootCollectionItemVO().rarity, 1);
}

TEST(LootRecords, RestoreFromAmfAsTheirClasses) {
    managers::RegisterClassAliases::registerClassAliases();

    auto loot = std::make_shared<engine::LootTag>();
    loot->id = 497;
    loot->gameVar = "fuel";
    // A fractional cap shows that the value is not cut to an integer on the way.
    loot->setInvenCap(2.5);
    auto upgrade = std::make_shared<engine::vo::BattleItemUpgradeVO>();
    // The cost lies inside an upgrade that lies inside the loot tag, so the check on 40 below
    // proves that nested lists restore typed objects too.
    upgrade->m_BuildCosts =
        rt::Value(rt::Array::create({rt::Value(std::make_shared<engine::vo::CostVO>(1, 40))}));
    loot->battleUpgradeInfo = rt::Value(rt::Array::create({rt::Value(upgrade)}));

    auto collection = std::make_shared<engine::LootCollectionTag>();
    collection->id = 3;
    collection->setXp(50);
    auto item = std::make_shared<engine::vo::LootCollectionItemVO>();
    // The same loot object is also the first entry of the outer list. This shared use is what the
    // identity check after decoding relies on.
    item->lootItem = loot;
    item->setCost(7);
    collection->items = rt::Value(rt::Array::create({rt::Value(item)}));
    collection->monsters =
        rt::Value(rt::Array::create({rt::Value(std::make_shared<engine::vo::MonsterSpawnChanceVO>())}));

    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeShield;
    // The third argument is hours: 8 of them must come back as 8 * 3600 = 28800 seconds.
    reward->m_ShieldTime = std::make_shared<engine::vo::TimeLengthVO>(0, 0, 8);
    auto row = std::make_shared<engine::vo::LootTableRowPrius>();
    row->m_RewardTag = reward;
    row->m_Chance = 25;
    auto table = std::make_shared<engine::vo::LootTableVO>();
    table->id = 12;
    // The roll data hangs on the table record, which in turn hangs on the outer table, so a typed
    // member is tested two levels down.
    table->rollData = std::make_shared<utils::vo::RollDataVO>();
    table->rollData->rollType = 1;
    auto prius = std::make_shared<engine::vo::LootTablePrius>();
    prius->m_LootTableVO = table;
    prius->m_Rows = rt::Value(rt::Array::create({rt::Value(row)}));

    // The checks below use fixed indexes, so the order here matters. The last six entries keep
    // their defaults, as they are there to prove that their classes are registered.
    auto list = rt::Array::create({rt::Value(loot), rt::Value(collection), rt::Value(prius),
                                   rt::Value(std::make_shared<engine::vo::LootRewardVO>()),
                                   rt::Value(std::make_shared<engine::vo::PetStatIncreaseVO>()),
                                   rt::Value(std::make_shared<game::MacroValVO>()),
                                   rt::Value(std::make_shared<game::Settings>()),
                                   rt::Value(std::make_shared<game::vo::DemoTagVO>()),
                                   rt::Value(std::make_shared<game::vo::PatchTagVO>())});
    std::vector<uint8_t> bytes;
    const auto restored = lootRecordsRoundTrip(rt::Value(list), &bytes).as<rt::Array>();
    ASSERT_TRUE(restored);
    const auto& items = restored->items();
    ASSERT_EQ(items.size(), 9u);

    // as gives a null pointer when the object is of another class, so the assertion below tests
    // the restored type before any field is read.
    const auto loot2 = items[0].as<engine::LootTag>();
    ASSERT_TRUE(loot2);
    EXPECT_EQ(loot2->id, 497);
    EXPECT_EQ(loot2->getInvenCap(), 2.5);
    EXPECT_EQ(loot2->crystalElementId, -1);
    const auto upgrade2 =
        loot2->battleUpgradeInfo.as<rt::Array>()->items()[0].as<engine::vo::BattleItemUpgradeVO>();
    ASSERT_TRUE(upgrade2);
    EXPECT_EQ(upgrade2->m_BuildCosts.as<rt::Array>()->items()[0].as<engine::vo::CostVO>()->value(), 40);

    const auto collection2 = items[1].as<engine::LootCollectionTag>();
    ASSERT_TRUE(collection2);
    EXPECT_EQ(collection2->getXp(), 50);
    const auto item2 = collection2->items.as<rt::Array>()->items()[0].as<engine::vo::LootCollectionItemVO>();
    ASSERT_TRUE(item2);
    EXPECT_EQ(item2->getCost(), 7);
    // Compares pointers, not contents: the item must refer to the very object at index 0. A reader
    // that made a second copy would pass the field checks but fail here.
    EXPECT_EQ(item2->lootItem, loot2);
    EXPECT_TRUE(collection2->monsters.as<rt::Array>()->items()[0].as<engine::vo::MonsterSpawnChanceVO>());

    const auto prius2 = items[2].as<engine::vo::LootTablePrius>();
    ASSERT_TRUE(prius2);
    ASSERT_TRUE(prius2->m_LootTableVO);
    EXPECT_EQ(prius2->m_LootTableVO->id, 12);
    EXPECT_EQ(prius2->m_LootTableVO->rollData->rollType, 1);
    const auto row2 = prius2->m_Rows.as<rt::Array>()->items()[0].as<engine::vo::LootTableRowPrius>();
    ASSERT_TRUE(row2);
    EXPECT_EQ(row2->m_Chance, 25);
    // The minimum was never set, and its NaN has to survive encoding instead of turning into 0.
    EXPECT_TRUE(std::isnan(row2->m_Min));
    ASSERT_TRUE(row2->m_RewardTag);
    EXPECT_EQ(row2->m_RewardTag->m_ShieldTime->getTotalSeconds(), 8 * 3600);
    // A shield reward carries no stars, which reads as -1 and not as 0.
    EXPECT_EQ(row2->m_RewardTag->getStarReward(), -1);

    EXPECT_TRUE(items[3].as<engine::vo::LootRewardVO>());
    EXPECT_TRUE(items[4].as<engine::vo::PetStatIncreaseVO>());
    EXPECT_TRUE(items[5].as<game::MacroValVO>());
    EXPECT_TRUE(items[6].as<game::Settings>());
    EXPECT_TRUE(items[7].as<game::vo::DemoTagVO>());
    EXPECT_TRUE(items[8].as<game::vo::PatchTagVO>());

    // Encoding what was decoded gives the same bytes.
    std::vector<uint8_t> again;
    // The restored list is the input this time, so a field dropped or altered in decoding shows up
    // as a difference even if no check above looks at it.
    lootRecordsRoundTrip(rt::Value(restored), &again);
    EXPECT_EQ(again, bytes);
}
