/*
 * Covers the records that describe tiles, levels, battles, planets and store tabs. One test sends
 * a set of them through AMF and checks that classes, typed lists and defaults come back. The
 * others check cloning, tuned costs and store tab counting, with a fake neighbour object supplying
 * tuning values and store contents. That object is installed globally, so each test that uses it
 * removes it at the end.
 */
#include "engine/creatures/vo/SpawnInfoDynamicElementVO.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/BattleFormationTag.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/AutoTuneVO.h"
#include "engine/defs/vo/BackgroundTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CollectVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/StoreTabItemVO.h"
#include "engine/defs/vo/StoreTabVO.h"
#include "engine/defs/vo/TileCustomColorVO.h"
#include "engine/tiles/TileTag.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// The position is set back to the start, because writing leaves it at the end.
rt::Value worldRecordsRoundTrip(const rt::Value& value) {
    rt::ByteArray bytes;
    bytes.writeObject(value);
    bytes.setPosition(0);
    return bytes.readObject();
}

// The alias names the element class of the list, which lets the reader restore a typed list
// instead of a plain array.
rt::Value worldRecordsVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

// Tuning values and a store whose tabs and items the test names.
class WorldRecordsNeighbours : public engine::WorldDefsNeighbours {
public:
    // An unknown name gives 0, not 1, so a cost multiplied by a value the test did not set becomes
    // 0.
    double tuningValue(std::string_view name) override {
        const auto found = m_Tuning.find(std::string(name));
        return found == m_Tuning.end() ? 0 : found->second;
    }
    std::shared_ptr<managers::vo::StoreTabVO> getStoreTabByID(int32_t tabId) override {
        const auto found = m_Tabs.find(tabId);
        return found == m_Tabs.end() ? nullptr : found->second;
    }
    bool isStoreItemShown(int32_t itemId) override { return itemId == m_ShownItem; }
    bool isUnlockedAndUnseen(int32_t itemId) override { return itemId == m_UnseenItem; }

    std::map<std::string, double> m_Tuning;
    std::map<int32_t, std::shared_ptr<managers::vo::StoreTabVO>> m_Tabs;
    // -1 matches none of the item ids used here, so nothing is shown or unseen until a test says
    // so.
    int32_t m_ShownItem = -1;
    int32_t m_UnseenItem = -1;
};

std::shared_ptr<game::vo::StoreTabItemVO> worldRecordsEntry(int32_t type, int32_t id) {
    auto entry = std::make_shared<game::vo::StoreTabItemVO>();
    entry->m_Type = type;
    entry->m_Id = id;
    return entry;
}

} // namespace

TEST(WorldDefsRecords, RestoreFromAmfAsTheirClassesWithStoredFields) {
    // Has to come first: without the aliases the bytes would not lead back to these classes.
    managers::RegisterClassAliases::registerClassAliases();
    auto tile = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_RESOURCE, 77);
    // The amount 12.9 is fractional on purpose; value() must give 12 after the trip.
    tile->collectibles = worldRecordsVector(engine::vo::CollectVO::kAlias,
                                            {std::make_shared<engine::vo::CollectVO>("currency", 12.9)});
    tile->customColors = worldRecordsVector(engine::vo::TileCustomColorVO::kAlias,
                                            {std::make_shared<engine::vo::TileCustomColorVO>()});
    auto level = std::make_shared<engine::LevelTag>();
    level->id = 244;
    level->autoTune = std::make_shared<managers::vo::AutoTuneVO>();
    level->backgroundTags = worldRecordsVector(engine::vo::BackgroundTagVO::kAlias,
                                               {std::make_shared<engine::vo::BackgroundTagVO>()});
    auto battle = std::make_shared<engine::CampaignBattleTag>();
    battle->m_FormationId = 44;
    battle->m_SpawnInfo = worldRecordsVector(managers::vo::SpawnInfoVO::kAlias,
                                             {std::make_shared<managers::vo::SpawnInfoVO>()});
    auto upgrade = std::make_shared<managers::vo::BuildingUpgradeVO>();
    upgrade->setRecharge(2.5);

    const rt::Value restored = worldRecordsRoundTrip(
        rt::Value(rt::Array::of({rt::Value(tile), rt::Value(level), rt::Value(battle), rt::Value(upgrade)})));
    // This refers into the array that restored holds, so restored must stay in scope. The order is
    // the one written: tile, level, battle, upgrade.
    const auto& items = restored.as<rt::Array>()->items();
    const auto tileBack = items[0].as<engine::TileTag>();
    ASSERT_NE(tileBack, nullptr);
    EXPECT_EQ(tileBack->id, 77);
    // NaN marks a scale that was not set. It never equals itself, so the test needs isnan instead
    // of a comparison.
    EXPECT_TRUE(std::isnan(tileBack->scale));
    const auto collect = tileBack->collectibles.as<rt::VectorObject>()->itemsAs<engine::vo::CollectVO>();
    ASSERT_EQ(collect.size(), 1u);
    EXPECT_EQ(collect[0]->type, "currency");
    EXPECT_EQ(collect[0]->value(), 12);
    const auto colours =
        tileBack->customColors.as<rt::VectorObject>()->itemsAs<engine::vo::TileCustomColorVO>();
    ASSERT_EQ(colours.size(), 1u);
    // The colour was written with its defaults, and 128 is the default green.
    EXPECT_EQ(colours[0]->g, 128);

    const auto levelBack = items[1].as<engine::LevelTag>();
    ASSERT_NE(levelBack, nullptr);
    EXPECT_TRUE(levelBack->m_IsLive);
    ASSERT_NE(levelBack->autoTune, nullptr);
    EXPECT_EQ(levelBack->autoTune->multiplier, 1.0);
    // A list that was never filled stays null, so readers have to check before using it.
    EXPECT_TRUE(levelBack->levelSwaps.isNull());

    const auto battleBack = items[2].as<engine::CampaignBattleTag>();
    ASSERT_NE(battleBack, nullptr);
    EXPECT_EQ(battleBack->m_FormationId, 44);
    EXPECT_TRUE(std::isnan(battleBack->m_RewardProbability));
    EXPECT_EQ(battleBack->m_SpawnInfo.as<rt::VectorObject>()->itemsAs<managers::vo::SpawnInfoVO>().size(),
              1u);

    const auto upgradeBack = items[3].as<managers::vo::BuildingUpgradeVO>();
    ASSERT_NE(upgradeBack, nullptr);
    EXPECT_EQ(upgradeBack->recharge(), 2.5);
    // The test puts nothing into the costs, yet they come back as a list that still knows its
    // element class.
    EXPECT_EQ(upgradeBack->costs.as<rt::VectorObject>()->typeName(), "com.vexmoor.engine.vo.CostVO");
}

TEST(WorldDefsRecords, SpawnInfoCopiesNumbersAndSharesItsRules) {
    managers::vo::SpawnInfoVO source;
    source.m_SpawnType = managers::vo::SpawnInfoVO::kSpawnTypeDynamic;
    source.m_MinLevel = 3;
    source.m_MaxLevel = 9;
    source.m_DesiredPower = 250;
    auto rule = std::make_shared<managers::vo::SpawnInfoDynamicElementVO>();
    rule->m_Op = managers::vo::SpawnInfoDynamicElementVO::kOpWorse;
    rule->m_GroupIndex = 2;
    source.m_DynamicElements = worldRecordsVector(managers::vo::SpawnInfoDynamicElementVO::kAlias, {rule});
    const auto copy = source.clone();
    EXPECT_EQ(copy->m_SpawnType, managers::vo::SpawnInfoVO::kSpawnTypeDynamic);
    EXPECT_EQ(copy->m_MaxLevel, 9);
    EXPECT_EQ(copy->m_DesiredPower, 250);
    // Both sides hold the same list object, so changing a rule through the copy changes the source
    // too.
    EXPECT_EQ(copy->m_DynamicElements.asObject(), source.m_DynamicElements.asObject());
    const auto ruleCopy = rule->clone();
    // Cloning a rule directly does make a separate object, which is the way to get an independent
    // one.
    EXPECT_NE(ruleCopy, rule);
    EXPECT_EQ(ruleCopy->m_Op, managers::vo::SpawnInfoDynamicElementVO::kOpWorse);
    EXPECT_EQ(ruleCopy->m_GroupIndex, 2);
}

TEST(WorldDefsRecords, CampaignCostsIconsAndFormation) {
    auto neighbours = std::make_shared<WorldRecordsNeighbours>();
    engine::WorldDefsNeighbours::install(neighbours);
    engine::CampaignPlanetTag planet;
    planet.m_BattleFuelCost = 3;
    planet.m_JackLoot = 10;
    neighbours->m_Tuning = {{"campaignFuelCostMultiplier", 1.5}, {"jackLootMultiplier", 0.25}};
    // The fraction is dropped: 3 * 1.5 = 4.5 gives 4, and 10 * 0.25 = 2.5 gives 2.
    EXPECT_EQ(planet.getBattleFuelCost(), 4);
    EXPECT_EQ(planet.getJackLoot(), 2);
    // Tuning is read again on each call, so the change takes effect on the same planet. A
    // multiplier of 0 is used as it is and makes the battle free.
    neighbours->m_Tuning["campaignFuelCostMultiplier"] = 0;
    EXPECT_EQ(planet.getBattleFuelCost(), 0);
    EXPECT_EQ(planet.getFilename(), "");
    EXPECT_TRUE(std::isnan(planet.m_Scale));

    engine::CampaignBattleTag battle;
    // Without portraits the path is empty, so an absent list must not be dereferenced.
    EXPECT_EQ(battle.getIconPath(), "");
    auto portrait = std::make_shared<engine::vo::FilenameTagVO>();
    portrait->_filename = "portraits/captain.png";
    battle.m_Portrait = worldRecordsVector(engine::vo::FilenameTagVO::kAlias, {portrait});
    EXPECT_EQ(battle.getIconPath(), "portraits/captain.png");
    EXPECT_EQ(engine::BattleFormationTag::kDefaultFormation, 44);
    engine::WorldDefsNeighbours::install(nullptr);
}

TEST(WorldDefsRecords, StoreTabsCountThroughSubTabsAndSkipOtherEntries) {
    using game::vo::StoreTabItemVO;
    auto neighbours = std::make_shared<WorldRecordsNeighbours>();
    engine::WorldDefsNeighbours::install(neighbours);
    // Tab 2 holds the single real store item, 501.
    auto sub = std::make_shared<managers::vo::StoreTabVO>();
    sub->m_Items =
        worldRecordsVector(StoreTabItemVO::kAlias, {worldRecordsEntry(StoreTabItemVO::kTypeStoreItem, 501)});
    // Tab 1 holds three entries: one of type 3 with the same id 501, a link to tab 2, and a link
    // to itself. Links are ids resolved through the neighbours, and the one to itself must not
    // send the count round in circles.
    auto top = std::make_shared<managers::vo::StoreTabVO>();
    top->m_Items =
        worldRecordsVector(StoreTabItemVO::kAlias,
                           {worldRecordsEntry(3, 501), worldRecordsEntry(StoreTabItemVO::kTypeStoreTab, 2),
                            worldRecordsEntry(StoreTabItemVO::kTypeStoreTab, 1)});
    neighbours->m_Tabs = {{1, top}, {2, sub}};
    neighbours->m_UnseenItem = 501;
    // The single hit comes from item 501 inside tab 2. Counting the type-3 entry as an item would
    // give 2.
    EXPECT_EQ(top->getUnlockedAndUnseenItemCount(), 1) << "the type-3 entry and the tab itself count nothing";
    EXPECT_FALSE(top->hasShownItems());
    // The item becomes visible in the sub tab only, and that is enough for the parent tab to
    // report shown items.
    neighbours->m_ShownItem = 501;
    EXPECT_TRUE(top->hasShownItems());
    EXPECT_EQ(top->getFilename(), "");
    // A tab whose item list was never set counts as empty.
    EXPECT_EQ(managers::vo::StoreTabVO().getUnlockedAndUnseenItemCount(), 0);
    // There is no fixture here, so the test itself takes the fake out of the global slot.
    engine::WorldDefsNeighbours::install(nullptr);
}
