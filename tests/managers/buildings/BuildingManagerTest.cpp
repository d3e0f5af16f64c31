// The building catalogue, records and upgrades, the appointment model, and
// scheduling, costs, completion and the per-second tick without creatures.

#if VEX_HAVE_STANDIN

#include "managers/EconomyFixture.h"

#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingPerkVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/CraftableItemPrius.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/LaboratoryItemDataVO.h"
#include "generated/io2/AppointmentSaveData.h"
#include "generated/io2/ItemSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using vex::test::EconomyFixture;
namespace econ = vex::test::econ;
using BM = managers::BuildingManager;
using Job = game::tracked::BuildingAppointmentDataVO;

// Tests drive the static manager with numeric appointment types, among them 3 for a farm, 4 for an
// upgrade, 7 for a fusion, 8 for a freeze and 12 for construction. A slot argument of 0 or more
// names one slot; a negative one selects by state, such as -1 for any and -2 for an idle one.
// Scheduling answers 0 on success and a negative code on refusal.
class BuildingManagerTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        loadCatalogue(vex::test::kEconomyCatalogue, vex::test::kEconomyItemRows);
    }

    // Lets a test schedule work without giving the player the funds first.
    static managers::AppointmentOptions ignoreCosts() {
        managers::AppointmentOptions options;
        options.flags = BM::kSchedulingFlagIgnoreCosts;
        return options;
    }
    // Costs are ignored here as well, so crafting tests depend on slots and times only.
    static managers::AppointmentOptions craft(int32_t lootId) {
        auto options = ignoreCosts();
        options.lootId = lootId;
        return options;
    }
    // Carries egg data but no flag, so these appointments go through the normal cost check.
    static managers::AppointmentOptions egg() {
        managers::AppointmentOptions options;
        options.eggData = std::make_shared<managers::vo::EggDataVO>();
        return options;
    }
    std::vector<std::string> logsWith(std::string_view text) const { return logLinesWith(text); }
};

// ---- catalogue ------------------------------------------------------------------------------

TEST_F(BuildingManagerTest, ItemListsAreRebuiltFromTheRowsAndEmptyOnesGo) {
    const auto lab = BM::getTag(econ::kLab);
    const auto items = lab->items.as<rt::VectorObject>()->itemsAs<managers::vo::BuildingItemVO>();
    ASSERT_EQ(items.size(), 2u);
    // The order of the rows is kept, so callers may rely on the index.
    EXPECT_EQ(items[0]->getItemId(), econ::kLabItem);
    EXPECT_EQ(items[1]->getItemId(), econ::kLabItemOther);
    EXPECT_TRUE(BM::getTag(econ::kCrystallizer)->items.isNull());
    // The faulty row is skipped with one log line. It does not stop the list of the other building
    // from being filled.
    EXPECT_EQ(logsWith("item row 2 of building 14 has no item list").size(), 1u);
    EXPECT_TRUE(BM::inited());
    EXPECT_EQ(BM::getTag(999), nullptr);
    EXPECT_EQ(BM::getBuildingTagById(econ::kLab), lab);
}

TEST_F(BuildingManagerTest, AnEmptyItemListEndsAbsentAndAMissingKeyLeavesNoBuildings) {
    // An empty list becomes null, so readers have one way to see that a building has no items.
    loadCatalogue(R"([{"id": 20, "type": "laboratory", "items": {"$vector": "com.vexmoor.managers.vo.BuildingItemVO", "items": []}}])");
    EXPECT_TRUE(BM::getTag(20)->items.isNull());
    // The first table must be dropped before another can be loaded. Without the buildings key,
    // init still finishes and logs once.
    managers::GlobalDataManager::reset();
    loadCatalogue("[]", "[]", false);
    EXPECT_TRUE(BM::inited());
    EXPECT_EQ(logsWith("has no \"BuildingManager.buildingItemPriuses\"").size(), 1u);
}

TEST_F(BuildingManagerTest, PerksMultiplyRechargesRoundAndItemCostsClampToTheLastLevel) {
    managers::vo::BuildingUpgradeVO upgrade;
    auto perks = rt::VectorObject::create(managers::vo::BuildingPerkVO::kAlias);
    // Perks of the same type multiply: 0.8 x 0.5 = 0.4. A type without a perk gives the neutral
    // factor 1.0.
    for (double value : {0.8, 0.5}) {
        auto perk = std::make_shared<managers::vo::BuildingPerkVO>();
        perk->m_Type = BM::kBuildingPerkSpeedUpTime;
        perk->m_Value = value;
        perks->push(rt::Value(perk));
    }
    upgrade.m_Perks = rt::Value(perks);
    EXPECT_DOUBLE_EQ(upgrade.getPerkMultiplier(BM::kBuildingPerkSpeedUpTime), 0.4);
    EXPECT_DOUBLE_EQ(upgrade.getPerkMultiplier(BM::kBuildingPerkLunarBoost), 1.0);
    // The recharge is set in hours and read in seconds: 0.5 x 3600 = 1800.
    upgrade.setRecharge(0.5);
    EXPECT_EQ(upgrade.rechargeInSecs(), 1800);

    const auto item = BM::getBuildingItemFromLootId(BM::getTag(econ::kLab), econ::kLabItem);
    ASSERT_TRUE(item);
    const auto third = item->getBuildCost(2).as<rt::VectorObject>();
    // There are three levels, so 2 is the last index, and a cost asked for beyond it falls back to
    // that same list object. Build times do not fall back in this way.
    EXPECT_EQ(item->getBuildCost(99).as<rt::VectorObject>(), third);
    EXPECT_EQ(item->getBuildTimeInSeconds(99), 0) << "exact-level accessors answer 0 past the list";
    EXPECT_EQ(item->getUpgradeCount(), 3);
    EXPECT_NE(BM::kBuildingTagIdCosmicForge, BM::kTileTagIdCosmicForge);
}

TEST_F(BuildingManagerTest, StartingLoadsTheBurstsArtOnce) {
    // Counts the calls and inherits everything else from the fake services.
    struct Loads : vex::test::FakeEconomyServices {
        int32_t count = 0;
        void loadExplosions() override { ++count; }
    };
    auto loads = std::make_shared<Loads>();
    managers::EconomyServices::install(loads);
    // The fixture has already started the manager, so it needs a reset before init does its work
    // again.
    BM::reset();
    BM::init();
    EXPECT_EQ(loads->count, 1);
    // Puts the fixture's own services back, because the installed services are shared and not tied
    // to this test.
    managers::EconomyServices::install(m_Economy);
}

TEST_F(BuildingManagerTest, GameLoadCompletionActsOnce) {
    BM::onGameLoadComplete();
    EXPECT_EQ(BM::tileTimerTicks(), 1000);
    EXPECT_EQ(BM::displayTimerTicks(), 5000);
    // The first argument is the display timer, the second the tile timer. Odd values make a second
    // reset visible: had the completion acted again, the timers would read 5000 and 1000.
    BM::setTimerTicks(7, 8);
    BM::onGameLoadComplete();
    EXPECT_EQ(BM::displayTimerTicks(), 7);
    EXPECT_EQ(BM::tileTimerTicks(), 8);
}

// ---- records and upgrades ---------------------------------------------------------------------

TEST_F(BuildingManagerTest, UpgradeLevelsAgainstTheCatalogue) {
    const auto tag = BM::getTag(econ::kIncubator);
    // Without a record the building counts as level 0, so the next level is the second one. In
    // getUpgrade, -1 asks for the current level.
    EXPECT_EQ(BM::nextUpgrade(tag, nullptr)->name, "i2");
    EXPECT_EQ(BM::getUpgrade(tag, nullptr, -1)->name, "i1");
    auto tile = placeBuilding(econ::kIncubator, 1);
    EXPECT_TRUE(BM::hasUpgrade(tile, -1));
    BM::buildingDataOf(tile)->setUpgrade(2);
    // Level 2 is the top one, so nothing is left to upgrade to. Names past the last level come
    // back empty.
    EXPECT_FALSE(BM::hasUpgrade(tile, -1));
    EXPECT_EQ(BM::upgradeName(tag, BM::buildingDataOf(tile), 7), "");
    // These calls take the tile tag id, which is the building id plus 1000. No laboratory has been
    // placed, so its highest level is 0.
    EXPECT_EQ(BM::getMaxBuildingUpgradeLevel(1000 + econ::kIncubator), 2);
    EXPECT_EQ(BM::getMaxBuildingUpgradeLevel(1000 + econ::kLab), 0);
    placeBuilding(econ::kIncubator, 0);
    // Counts buildings at the given level or above. With levels 2 and 0 placed, level 0 counts
    // both and level 1 counts only the first.
    EXPECT_EQ(BM::getBuildingsAtLevel(1000 + econ::kIncubator, 0), 2);
    EXPECT_EQ(BM::getBuildingsAtLevel(1000 + econ::kIncubator, 1), 1);
}

TEST_F(BuildingManagerTest, UpgradeBuildingStoresTheLevelAndTellsThePlayer) {
    auto tile = placeBuilding(econ::kShip, 2);
    const auto record = BM::buildingDataOf(tile);
    int32_t upgradeEvents = 0;
    int32_t buildingEvents = 0;
    m_Player->addEventListener("EVENT_UPGRADE_TILE", [&](gpu2d::events::Event&) { ++upgradeEvents; });
    m_Player->addEventListener("kEventBuildingUpgrade", [&](gpu2d::events::Event&) { ++buildingEvents; });
    // A negative level means one above the record's own, here 2 + 1 = 3.
    EXPECT_EQ(BM::upgradeBuilding(BM::getTag(econ::kShip), record, -3), 3);
    EXPECT_EQ(BM::upgradeBuilding(BM::getTag(econ::kShip), record, 7), 7) << "kept, the readers bound it";
    EXPECT_EQ(BM::getUpgrade(BM::getTag(econ::kShip), record, -1), nullptr);
    // Without a record the call returns 0 and sends nothing, which is why each event was seen only
    // twice over three calls.
    EXPECT_EQ(BM::upgradeBuilding(BM::getTag(econ::kShip), nullptr, 1), 0);
    EXPECT_EQ(upgradeEvents, 2);
    EXPECT_EQ(buildingEvents, 2);
    EXPECT_EQ(m_Economy->calls, (std::vector<std::string>{})) << "no game: no bars to refresh";
}

TEST_F(BuildingManagerTest, RecordsAreFoundCreatedAndRemovedByLuidAndLevel) {
    auto tile = placeBuilding(econ::kLab);
    EXPECT_EQ(BM::getBuildingDataForTile(tile->luid(), -1, nullptr), BM::buildingDataOf(tile));
    // Asking to create a record for a tile that has one returns the existing record, so a building
    // is not listed twice.
    EXPECT_EQ(BM::createBuildingDataFromTile(tile), BM::buildingDataOf(tile));
    // -1 stands for the player's current level. After the move to level 2 the record from level 1
    // is neither found nor removed, until its own level is named.
    m_Economy->level = 2;
    EXPECT_EQ(BM::getBuildingDataForTile(tile->luid(), -1, nullptr), nullptr);
    EXPECT_FALSE(BM::removeTileData(tile->luid(), -1));
    EXPECT_TRUE(BM::removeTileData(tile->luid(), 1));
    EXPECT_TRUE(m_Player->buildingTable.empty());

    // A tile that was never given an id has luid 0. It gets no record, since no later lookup could
    // tell it from other such tiles.
    auto bad = std::make_shared<engine::Tile>();
    bad->setTag(engine::TileTag::getTagByID(1000 + econ::kLab));
    EXPECT_EQ(BM::createBuildingDataFromTile(bad), nullptr);
    EXPECT_EQ(logsWith("Tried to create tag for invalid luid 0.").size(), 1u);
}

// The collection's reads without references answer what the owning ones do.
TEST_F(BuildingManagerTest, PeekedRecordsAndUpgradesAreTheOwnedOnes) {
    auto tile = placeBuilding(econ::kIncubator, 1);
    const auto record = BM::buildingDataOf(tile);
    ASSERT_TRUE(record);
    EXPECT_EQ(BM::peekBuildingData(tile), record);
    EXPECT_EQ(BM::peekBuildingData(nullptr), nullptr);
    // A tile without its record finds the owner's by luid and keeps it.
    tile->setBuildingData(nullptr);
    // The lookup also stores the record on the tile again, so the next read needs no search.
    EXPECT_EQ(BM::peekBuildingData(tile), record);
    EXPECT_EQ(tile->buildingData(), record);
    const int32_t level = m_Economy->level;
    // Records belong to a level, so a tile without a cached record must not pick one up from
    // another level. The old value is restored afterwards.
    m_Economy->level = level + 1;
    tile->setBuildingData(nullptr);
    EXPECT_EQ(BM::peekBuildingData(tile), nullptr);
    m_Economy->level = level;

    const auto tag = BM::getTag(econ::kIncubator);
    const int32_t count = tag->upgradeCount();
    ASSERT_GT(count, 1);
    // Runs from -1 to count, one step outside the valid range at each end, so both accessors are
    // compared on bad indices too.
    for (int32_t level = -1; level <= count; ++level)
        EXPECT_EQ(tag->peekUpgradeAt(level), tag->upgradeAt(level).get()) << level;
    // An entry of another class is no level: null, and no capacity.
    auto& levels = tag->upgrades.as<rt::VectorObject>()->items();
    // Swaps one entry for a plain object and puts it back later, because the catalogue tag is
    // shared with the tile under test.
    const rt::Value kept = levels[1];
    levels[1] = rt::Value(rt::Object::create());
    EXPECT_EQ(tag->peekUpgradeAt(1), nullptr);
    EXPECT_EQ(tag->upgradeAt(1), nullptr);
    EXPECT_EQ(tile->getCapacity(1), 0);
    levels[1] = kept;
    EXPECT_EQ(tile->getCapacity(1), tag->upgradeAt(1)->m_Capacity);
}

// ---- the appointment model ---------------------------------------------------------------------

TEST_F(BuildingManagerTest, SelectorsMatchByState) {
    auto tile = placeBuilding(econ::kIncubator);
    const auto job = BM::getAppointmentData(tile, 2, 0);
    ASSERT_TRUE(job);
    struct Case {
        const char* what;
        std::function<void(Job&)> arrange;
        std::vector<int32_t> matches;
    };
    // Taken once, so that all cases are laid out around the same moment.
    const double t = now();
    // Read across the rows: -1 matches any job, -2 an unscheduled one, -3 a scheduled one, -4 one
    // that has not begun, -5 a working one, -6 one paused after its start, -7 a scheduled one with
    // time left and -8 a finished one. The last two rows fix the limit: 0.001 s left still counts
    // as working, 0.0005 s as finished.
    const std::vector<Case> cases = {
        {"idle", [](Job&) {}, {-1, -2, -4}},
        {"working", [t](Job& j) { j.schedule(t - 10, 100); }, {-1, -3, -5, -7}},
        {"waiting", [t](Job& j) { j.schedule(t + 10, 100); }, {-1, -3, -4, -7}},
        {"paused before its start", [t](Job& j) { j.schedule(t + 10, 100); j.addPause(t); }, {-1, -3, -4, -7}},
        {"paused while working", [t](Job& j) { j.schedule(t - 10, 100); j.addPause(t); }, {-1, -3, -6, -7}},
        {"0.0005 s left", [t](Job& j) { j.schedule(t - 99.9995, 100); }, {-1, -3, -8}},
        {"0.001 s left", [t](Job& j) { j.schedule(t - 99.999, 100); }, {-1, -3, -5, -7}},
    };
    for (const Case& c : cases) {
        // One job serves all the rows, so times and pauses of the row before must go first.
        job->reset();
        c.arrange(*job);
        std::vector<int32_t> seen;
        // -9 is tried as well and must match nothing.
        for (int32_t selector = -1; selector >= -9; --selector) {
            if (BM::doesAppointmentDataMatchSlotType(*job, selector))
                seen.push_back(selector);
        }
        EXPECT_EQ(seen, c.matches) << c.what;
    }
}

TEST_F(BuildingManagerTest, SlotListsGrowToTheTopLevelsCapacity) {
    auto incubator = placeBuilding(econ::kIncubator);
    const auto* list = BM::getAppointmentDatasForType(incubator, 2);
    ASSERT_TRUE(list);
    // The list is sized for the top level from the start, so slots need not be added when the
    // building is upgraded. The capacity at level 0 is only 1.
    ASSERT_EQ(list->size(), 3u);
    for (int32_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ((*list)[static_cast<size_t>(slot)]->getSlot(), slot);
    EXPECT_EQ(BM::getAppointmentCapacity(incubator, 2), 1);
    // The last valid slot is 2, so slot 3 gives null instead of growing the list.
    EXPECT_EQ(BM::getAppointmentData(incubator, 2, 3), nullptr);

    (*list)[1]->schedule(now(), 100);
    // Slot 1 has a job now. Fetching with -1 returns the first slot, which is idle, while asking
    // whether something is scheduled with -1 looks at all slots and finds slot 1.
    EXPECT_EQ(BM::getAppointmentData(incubator, 2, -1)->getSlot(), 0);
    EXPECT_TRUE(BM::isAppointmentScheduled(incubator, 2, -1));
    EXPECT_EQ(BM::getAppointmentData(incubator, 2, -2)->getSlot(), 0);

    auto lab = placeBuilding(econ::kLab, 1);
    // The maximum belongs to the top level, the plain capacity to the current one: 4 against 2 at
    // level 1.
    EXPECT_EQ(BM::getAppointmentCapacityMax(lab, 5), 4);
    EXPECT_EQ(BM::getAppointmentCapacity(lab, 5), 2);

    auto ship = placeBuilding(econ::kShip);
    // A ship has no appointments of its own. Its default type is 0, and each lookup with that type
    // reports nothing instead of failing.
    EXPECT_EQ(BM::getAppointmentTypeDefaultForTile(ship), 0u);
    EXPECT_EQ(BM::getAppointmentDatasForType(ship, 0), nullptr);
    EXPECT_FALSE(BM::hasAppointment(ship, 0, -1));
    EXPECT_FALSE(BM::isAppointmentScheduled(ship, 0, -1));
    EXPECT_EQ(BM::getAppointmentDatas(ship, 0, -1, 0, true), std::nullopt);
    EXPECT_EQ(BM::getAppointmentDatas(lab, 5, -3, 0, true), std::nullopt) << "no match is null, not empty";
}

TEST_F(BuildingManagerTest, ErrorTexts) {
    EXPECT_EQ(BM::getAppointmentErrorString(0), "none");
    // The known codes run from 0 down to -10. One step outside at either end gives no text.
    EXPECT_EQ(BM::getAppointmentErrorString(-10), "limit reached");
    EXPECT_EQ(BM::getAppointmentErrorString(1), std::nullopt);
    EXPECT_EQ(BM::getAppointmentErrorString(-11), std::nullopt);
}

// ---- scheduling --------------------------------------------------------------------------------

TEST_F(BuildingManagerTest, BusySlotsAndNoIdleSlot) {
    auto incubator = placeBuilding(econ::kIncubator);
    // -2 is the code for a named slot that is busy, -1 for a selector that finds no slot. The
    // incubator has three slots, so two further requests for an idle one succeed and the next
    // fails.
    EXPECT_EQ(BM::scheduleAppointment(incubator, 2, 0, egg()), 0);
    EXPECT_EQ(BM::scheduleAppointment(incubator, 2, 0, egg()), -2);
    EXPECT_EQ(BM::scheduleAppointment(incubator, 2, -2, egg()), 0);
    EXPECT_EQ(BM::scheduleAppointment(incubator, 2, -2, egg()), 0);
    EXPECT_EQ(BM::scheduleAppointment(incubator, 2, -2, egg()), -1);
    EXPECT_EQ(BM::scheduleAppointment(incubator, 2, 1, managers::AppointmentOptions{}), -2);
    EXPECT_EQ(BM::activeCount(incubator), 3);
}

TEST_F(BuildingManagerTest, ConstructionBlocksEverythingButItself) {
    auto dust = placeBuilding(econ::kDust);
    // While construction runs, other work on the building is refused with -7.
    EXPECT_EQ(BM::scheduleAppointment(dust, 12, -2, {}), 0);
    EXPECT_EQ(BM::scheduleAppointment(dust, 14, -2, {}), -7);
    EXPECT_EQ(BM::canScheduleAppointment(dust, 12, -2, {}), -1) << "its one slot is taken";
}

TEST_F(BuildingManagerTest, UpgradesBlockRecipesAndCrystallisingAndPauseOnlyTheirTypes) {
    auto forge = placeBuilding(econ::kForge);
    // An upgrade has to be running first; it is what makes the recipe below fail with -7.
    ASSERT_EQ(BM::scheduleAppointment(forge, 4, -2, ignoreCosts()), 0);
    managers::AppointmentOptions recipe;
    recipe.recipe = std::make_shared<engine::TalismanRecipeTag>();
    EXPECT_EQ(BM::scheduleAppointment(forge, 15, -2, recipe), -7);

    auto crystallizer = placeBuilding(econ::kCrystallizer);
    ASSERT_EQ(BM::scheduleAppointment(crystallizer, 4, -2, ignoreCosts()), 0);
    managers::AppointmentOptions crystallise;
    crystallise.petIndex = 3;
    EXPECT_EQ(BM::scheduleAppointment(crystallizer, 11, -2, crystallise), -7);

    auto lab = placeBuilding(econ::kLab);
    // The craft starts before the upgrade, and the order matters: the upgrade pauses the craft
    // that is already running but not itself.
    ASSERT_EQ(BM::scheduleAppointment(lab, 5, -2, craft(econ::kLabItem)), 0);
    ASSERT_EQ(BM::scheduleAppointment(lab, 4, -2, ignoreCosts()), 0);
    EXPECT_TRUE(BM::getAppointmentData(lab, 5, 0)->isPaused());
    EXPECT_FALSE(BM::getAppointmentData(lab, 4, 0)->isPaused());
    EXPECT_EQ(BM::lastBuildingAnimation(lab), std::make_pair(1, BM::kBuildingAnimationConstruction))
        << "the level being built";
    // There is a single upgrade slot, so a second upgrade finds no idle one.
    EXPECT_EQ(BM::scheduleAppointment(lab, 4, -2, ignoreCosts()), -1);
    auto top = placeBuilding(econ::kLab, 3);
    // Level 3 is the laboratory's top level, which gives -10 for the limit. If the caller names a
    // starting level other than the building's own, here 2 instead of 3, the answer is -4.
    EXPECT_EQ(BM::canScheduleAppointment(top, 4, -2, ignoreCosts()), -10);
    managers::AppointmentOptions wrongLevel = ignoreCosts();
    wrongLevel.fromLevel = 2;
    EXPECT_EQ(BM::canScheduleAppointment(top, 4, -2, wrongLevel), -4);
}

TEST_F(BuildingManagerTest, CraftsQueueCancelsAndSpeedUpsMoveOnlyLaterJobs) {
    // Level 3 offers four crafting slots, enough for three jobs in a queue.
    auto lab = placeBuilding(econ::kLab, 3);
    const double t = now();
    // The middle job makes the other item and takes 50 s, the outer two 100 s each. Each job
    // starts when the one before it ends: 0, 100 and 150.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(BM::scheduleAppointment(lab, 5, -2, craft(i == 1 ? econ::kLabItemOther : econ::kLabItem)), 0);
    const auto start = [&](int32_t slot) { return BM::getAppointmentData(lab, 5, slot)->getStartTime() - t; };
    EXPECT_EQ(start(0), 0);
    EXPECT_EQ(start(1), 100);
    EXPECT_EQ(start(2), 150);
    BM::speedUpAppointment(lab, 5, 1);
    EXPECT_EQ(start(0), 0);
    EXPECT_EQ(start(2), 100) << "moved by the 50 s the sped-up job still needed";
    EXPECT_TRUE(BM::isAppointmentFinished(lab, 5, 1));
    // Cancelling the first job gives its 100 s back, so the third moves from 100 to 0. The
    // finished second job no longer holds it up.
    EXPECT_EQ(BM::cancelAppointment(lab, 5, 0), 0);
    EXPECT_EQ(start(2), 0);
    // A slot that does not exist is refused with -1 and changes nothing.
    EXPECT_EQ(BM::cancelAppointment(lab, 5, 9), -1);
}

TEST_F(BuildingManagerTest, BuildingWorkSoundsExceptAHabitatsUpgrade) {
    struct Case {
        const char* what;
        int32_t building;
        uint32_t type;
        long sounds;
    };
    const std::vector<Case> cases = {
        {"a habitat's upgrade", econ::kHabitat, 4, 0},
        {"a laboratory's upgrade", econ::kLab, 4, 1},
        {"a collector's construction", econ::kDust, 12, 1},
    };
    const auto played = [this](std::string_view sound) {
        // The fake services note each sound as a line of text, which is counted here by its exact
        // name.
        return std::count(m_Economy->screens.begin(), m_Economy->screens.end(), "sound " + std::string(sound));
    };
    for (const Case& c : cases) {
        // Drops the sounds of the previous row, so each count belongs to one appointment.
        m_Economy->screens.clear();
        ASSERT_EQ(BM::scheduleAppointment(placeBuilding(c.building), c.type, -2, ignoreCosts()), 0) << c.what;
        EXPECT_EQ(played("building_construction"), c.sounds) << c.what;
    }
    auto lab = placeBuilding(econ::kLab);
    ASSERT_EQ(BM::scheduleAppointment(lab, 5, -2, craft(econ::kLabItem)), 0);
    BM::speedUpAppointment(lab, 5, 0);
    EXPECT_EQ(played("speed_up_contract"), 1);
}

// ---- durations and costs ------------------------------------------------------------------------

TEST_F(BuildingManagerTest, DurationsFollowTheBuildingsOwnPerkOnly) {
    auto breeder = placeBuilding(econ::kBreeder);
    EXPECT_EQ(BM::appointmentTime(breeder, 4, {}), 3600) << "an upgrade is not the breeder's own job";
    auto habitat = placeBuilding(econ::kHabitat);
    // A farm has no end. The largest 32-bit integer stands for that open end.
    EXPECT_EQ(BM::appointmentTime(habitat, 3, {}), 2147483647);
    auto lab = placeBuilding(econ::kLab);
    // Errors come back through the same integer as times: -3 when no item is named, -4 when the
    // item is unknown. Callers must check for a negative value before using it as a duration.
    EXPECT_EQ(BM::appointmentTime(lab, 5, {}), -3);
    EXPECT_EQ(BM::appointmentTime(lab, 5, craft(777)), -4);
    EXPECT_EQ(BM::appointmentTime(lab, 5, craft(econ::kLabItem)), 100);
    // The same item takes 100 s to craft and 40 s to upgrade, so the type decides which list of
    // times is read.
    EXPECT_EQ(BM::appointmentTime(lab, 6, craft(econ::kLabItem)), 40);
    auto dust = placeBuilding(econ::kDust);
    EXPECT_EQ(BM::appointmentTime(dust, 12, {}), 60);
    auto quantum = placeBuilding(econ::kQuantum);
    EXPECT_EQ(BM::appointmentTime(quantum, 0, {}), 3600);
    EXPECT_EQ(BM::getGainSourceForAppointmentType(0), "building interaction");
    EXPECT_EQ(BM::getSpendSourceForAppointmentType(12), "building upgrade");
}

TEST_F(BuildingManagerTest, ADurationPastTheIntRangeStaysOpenEnded) {
    loadCatalogue(R"([{"id": 30, "type": "habitat", "upgrades": {"$vector": "com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [
      {"m_Capacity": 2, "m_Perks": {"$vector": "com.vexmoor.managers.vo.BuildingPerkVO", "items": [{"m_Type": 1, "m_Value": 1.5}]}}]}}])");
    const auto habitat = placeBuilding(30);
    // The perk would raise the open end to about 3.2 billion, past what 32 bits can hold. The
    // result is held at the maximum.
    EXPECT_EQ(BM::appointmentTime(habitat, 0, {}), 2147483647) << "1.5 x the open end, not a wrapped negative";
}

TEST_F(BuildingManagerTest, RecipeCostsAreTheirFirstDustCostOnly) {
    auto forge = placeBuilding(econ::kForge);
    managers::AppointmentOptions options;
    options.recipe = std::make_shared<engine::TalismanRecipeTag>();
    options.recipe->m_Costs = rt::VectorObject::create(engine::vo::CostVO::kAlias);
    options.recipe->m_Costs->push(rt::Value(std::make_shared<engine::vo::CostVO>(1, 40)));
    // The single cost is not dust, so the result is an empty list. That differs from no value,
    // which the call gives when the recipe itself is missing.
    EXPECT_EQ(BM::getCostsForAppointment(forge, 15, -2, options)->size(), 0u);
    options.recipe->m_Costs->items().clear();
    options.recipe->m_Costs->push(rt::Value(std::make_shared<engine::vo::CostVO>(12, 30)));
    options.recipe->m_Costs->push(rt::Value(std::make_shared<engine::vo::CostVO>(1, 40)));
    const auto costs = BM::getCostsForAppointment(forge, 15, -2, options);
    // With dust first and another cost after it, only the dust entry is returned.
    ASSERT_EQ(costs->size(), 1u);
    EXPECT_EQ((*costs)[0]->m_Type, 12u);
    EXPECT_EQ(BM::getCostsForAppointment(forge, 15, -2, {}), std::nullopt);
    EXPECT_EQ(BM::getCostsForAppointment(forge, 7, -2, {}), std::nullopt) << "a fusion without both pets";
}

TEST_F(BuildingManagerTest, IgnoringCostsBooksTheUnaffordableAndStillPays) {
    auto lab = placeBuilding(econ::kLab);
    // The item costs 30 dust, so 10 is not enough and the first attempt must fail without a
    // payment.
    m_Player->setDust(10);
    managers::AppointmentOptions options;
    options.lootId = econ::kLabItem;
    EXPECT_EQ(BM::payForAndScheduleAppointment(lab, 5, -2, options), -5);
    EXPECT_EQ(logsWith("payForAndStartAppointment - error - insufficient funds").size(), 1u);
    EXPECT_TRUE(m_Economy->payments.empty());
    options.flags = 1;
    EXPECT_EQ(BM::payForAndScheduleAppointment(lab, 5, -2, options), 0);
    // The payment is still recorded at the full 30, although the player had only 10.
    EXPECT_EQ(m_Economy->payments, (std::vector<std::string>{"[12:30] building interaction"}));
    EXPECT_EQ(m_Player->getDust(), 0) << "paid down to nothing, not below";
}

TEST_F(BuildingManagerTest, SpeedUpPrices) {
    auto lab = placeBuilding(econ::kLab);
    // The slot is idle and has no time left, yet the price does not drop below 1.
    EXPECT_EQ(BM::getStargemCostForSpeedUpAppointment(lab, 5, 0), 1) << "nothing left costs the least";
    ASSERT_EQ(BM::scheduleAppointment(lab, 5, -2, craft(econ::kLabItem)), 0);
    m_Economy->speedUpBase = 2;
    m_Economy->speedUpExponent = 1.5;
    // 20 of the 100 s have passed, which leaves 80. The price of 4.35 is cut to 4.
    advance(20);
    EXPECT_EQ(BM::getStargemCostForSpeedUpAppointment(lab, 5, 0), 4) << "(2 x 80 / 60)^1.5 = 4.35";
    // -8 selects a finished job and there is none yet, so no slot is found. Slot 0 does exist, but
    // there the player lacks the funds.
    EXPECT_EQ(BM::payForAndSpeedUpAppointment(lab, 5, -8), -1);
    EXPECT_EQ(logsWith("payForAndSpeedUpAppointment - error - no such slot").size(), 1u);
    EXPECT_EQ(BM::payForAndSpeedUpAppointment(lab, 5, 0), -5);
    EXPECT_EQ(logsWith("payForAndSpeedUpAppointment - error - cannot afford to speed up appointment").size(), 1u);
}

TEST_F(BuildingManagerTest, ASavedUpgradeReadsWithinTheDefinitionsLevels) {
    auto lab = placeBuilding(econ::kLab);
    const int32_t last = BM::getTag(econ::kLab)->upgradeCount() - 1;
    ASSERT_GE(last, 0);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t saved;
        int32_t level;
    };
    // Saved levels outside the definition are read as the nearest valid one: below 0 as 0, above
    // the last as the last. The record keeps its own number.
    for (const Case& c :
         {Case{0, 0}, Case{last, last}, Case{last + 1, last}, Case{kMax, last}, Case{-5, 0}}) {
        SCOPED_TRACE(c.saved);
        BM::buildingDataOf(lab)->setUpgrade(c.saved);
        EXPECT_EQ(BM::getUpgradeLevel(lab), c.level);
        EXPECT_EQ(BM::hasUpgrade(lab, -1), c.level < last);
        // The laboratory's crafting capacity is its level plus one, so this also shows that
        // capacity goes by the bounded level.
        EXPECT_EQ(BM::getAppointmentCapacity(lab, BM::kAppointmentTypeCraftItem), c.level + 1);
    }
    // Adding one to the largest integer would overflow, so "is there a next level" must be
    // answered without it.
    EXPECT_FALSE(BM::hasUpgrade(lab, kMax));
    BM::buildingDataOf(lab)->setUpgrade(kMax);
    EXPECT_EQ(BM::nextUpgrade(BM::getTag(econ::kLab), BM::buildingDataOf(lab)), nullptr);
    // The step up by one stops at the maximum instead of wrapping to a negative level.
    EXPECT_EQ(BM::upgradeBuilding(BM::getTag(econ::kLab), BM::buildingDataOf(lab), -1), kMax);
}

// ---- completion -----------------------------------------------------------------------------------

TEST_F(BuildingManagerTest, ALateUpgradeCompletionResumesPausedJobsFromItsFinish) {
    auto lab = placeBuilding(econ::kLab);
    ASSERT_EQ(BM::scheduleAppointment(lab, 5, -2, craft(econ::kLabItem)), 0);
    // The craft has worked for 10 of its 100 s when the upgrade pauses it, so 90 s remain.
    advance(10);
    ASSERT_EQ(BM::scheduleAppointment(lab, 4, -2, ignoreCosts()), 0);
    // The upgrade takes 1000 s and ended 50 s ago when the check runs. The craft resumes from that
    // end and not from the check: 90 - 50 = 40 s remain.
    advance(1000 + 50);
    BM::checkTileUpdates();
    EXPECT_EQ(BM::getUpgradeLevel(lab), 1);
    const auto craftJob = BM::getAppointmentData(lab, 5, 0);
    EXPECT_FALSE(craftJob->isPaused());
    EXPECT_DOUBLE_EQ(craftJob->getTimeRemaining(now()), 40) << "worked since the upgrade's finish, 50 s ago";
    EXPECT_EQ(BM::activeCount(lab), 1) << "the craft waits for the player";
}

TEST_F(BuildingManagerTest, ADustCollectorBuiltForANewDustOwnerStartsCollecting) {
    auto dust = placeBuilding(econ::kDust);
    // -1 marks a player who has never owned dust, which is different from having 0. It is written
    // straight to the save data.
    m_Player->m_PlayerSaveData->setDust(-1);
    ASSERT_EQ(m_Player->getDust(), -1);
    ASSERT_EQ(BM::scheduleAppointment(dust, 12, -2, {}), 0);
    advance(60);
    BM::checkTileUpdates();
    // Completion turns -1 into 0, so this player now counts as an owner and the first-time dialog
    // is shown and marked as seen.
    EXPECT_EQ(m_Player->getDust(), 0);
    EXPECT_EQ(m_Economy->calls, (std::vector<std::string>{"updateMainHudDisplay", "showTutorialDialog 328",
                                                          "setTutorialDialogViewed 328"}));
    // Collecting begins by itself in slot 0 of type 14, with an open end.
    const auto collecting = BM::getAppointmentData(dust, 14, 0);
    EXPECT_TRUE(collecting->isScheduled());
    EXPECT_EQ(collecting->getDuration(), 2147483647);
}

TEST_F(BuildingManagerTest, ItemLevelsStopAtFour) {
    auto lab = placeBuilding(econ::kLab);
    // The item already stands at its highest level, 4. Completing another upgrade leaves it there,
    // but still frees the slot and counts as a use of the building.
    m_Player->createItemUpgradeData(econ::kLabItem, 4);
    ASSERT_EQ(BM::scheduleAppointment(lab, 6, -2, craft(econ::kLabItem)), 0);
    BM::completeAppointment(lab, 6, 0);
    EXPECT_EQ(m_Player->getItemUpgradeData(econ::kLabItem)->getUpgradeLevel(), 4);
    EXPECT_FALSE(BM::getAppointmentData(lab, 6, 0)->isScheduled());
    EXPECT_EQ(BM::buildingDataOf(lab)->timesUsed(), 1);
}

TEST_F(BuildingManagerTest, FarmsAndFreezesEndOnlyByCancelling) {
    m_XpFactor = 1;
    loadCatalogue(vex::test::kEconomyCatalogue, vex::test::kEconomyItemRows);
    struct Case {
        int32_t building;
        uint32_t type;
        const char* log;
    };
    const std::vector<Case> cases = {{econ::kHabitat, 3, "Farm appointments cannot be completed"},
                                     {econ::kCryo, 8, "Freeze appointments cannot be completed"}};
    const int32_t xp = m_Player->getXp();
    for (const Case& c : cases) {
        auto tile = placeBuilding(c.building);
        auto job = BM::getAppointmentData(tile, c.type, 0);
        job->setPetIndex(4);
        job->schedule(now(), 100);
        // Completing is refused with a log line before anything changes: the job stays scheduled
        // and the building's use count stays 0.
        BM::completeAppointment(tile, c.type, 0);
        EXPECT_TRUE(job->isScheduled()) << c.log << ": stopped after the diagnostic";
        EXPECT_EQ(BM::buildingDataOf(tile)->timesUsed(), 0) << c.log;
        EXPECT_EQ(logsWith(c.log).size(), 1u);
    }
    EXPECT_EQ(m_Player->getXp(), xp) << "no experience for an open end";
}

// ---- the tick ----------------------------------------------------------------------------------------

TEST_F(BuildingManagerTest, CountdownsKeepTheirCadenceAfterALongFrame) {
    BM::setTimerTicks(5000, 1000);
    // Both timers run out by far, but each gets one interval back per update: 5000 - 12000 + 5000
    // = -2000 and 1000 - 12000 + 1000 = -10000. The missed rounds are worked off in later frames
    // instead of all at once.
    BM::update(12000);
    EXPECT_EQ(BM::displayTimerTicks(), -2000);
    EXPECT_EQ(BM::tileTimerTicks(), -10000);
    // No time passes, so any change comes from the overdue part alone: -2000 + 5000 = 3000.
    BM::update(0);
    EXPECT_EQ(BM::displayTimerTicks(), 3000) << "the overdue refresh runs on the next frame";
    // Nine more frames after the one above make ten, each adding 1000 to -10000, which ends at 0.
    // A timer at exactly 0 is not overdue yet, as the last update shows.
    for (int frame = 1; frame < 10; ++frame)
        BM::update(0);
    EXPECT_EQ(BM::tileTimerTicks(), 0) << "checked once a frame, ten frames";
    BM::update(0);
    EXPECT_EQ(BM::tileTimerTicks(), 0) << "no longer overdue";
}

TEST_F(BuildingManagerTest, TheAnimationFollowsTheWorkingJobs) {
    struct Case {
        const char* what;
        int32_t building;
        int32_t upgrade;
        std::function<void(const BM::TilePtr&)> arrange;
        std::pair<int32_t, int32_t> animation;
    };
    // Each row gives the expected pair of art level and animation. An upgrade shows the level
    // being built, so level 0 gives 1, while first construction stays at 0. An upgrade also takes
    // priority over a waiting craft.
    const std::vector<Case> cases = {
        {"idle", econ::kLab, 1, [](const BM::TilePtr&) {}, {1, BM::kBuildingAnimationIdle}},
        {"crafting", econ::kLab, 1,
         [](const BM::TilePtr& lab) { ASSERT_EQ(BM::scheduleAppointment(lab, 5, -2, craft(econ::kLabItem)), 0); },
         {1, BM::kBuildingAnimationWorking}},
        {"upgrading while a craft waits", econ::kLab, 0,
         [](const BM::TilePtr& lab) {
             ASSERT_EQ(BM::scheduleAppointment(lab, 5, -2, craft(econ::kLabItem)), 0);
             ASSERT_EQ(BM::scheduleAppointment(lab, 4, -2, ignoreCosts()), 0);
         },
         {1, BM::kBuildingAnimationConstruction}},
        {"under construction", econ::kDust, 0,
         [](const BM::TilePtr& dust) { ASSERT_EQ(BM::scheduleAppointment(dust, 12, -2, {}), 0); },
         {0, BM::kBuildingAnimationConstruction}},
        {"its own job paused", econ::kHabitat, 0,
         [this](const BM::TilePtr& habitat) {
             // Schedules the job directly, past the manager, so that it is already under way when
             // it is paused. A paused job does not count as work.
             const auto job = BM::getAppointmentData(habitat, 3, 0);
             job->schedule(now() - 10, 100);
             job->addPause(now());
         },
         {0, BM::kBuildingAnimationIdle}},
        {"a comm tower in an alliance challenge", econ::kTower, 0,
         [this](const BM::TilePtr&) { m_Economy->inChallenge = true; }, {0, BM::kBuildingAnimationWorking}},
    };
    for (const Case& c : cases) {
        const auto tile = placeBuilding(c.building, c.upgrade);
        // An ASSERT that fails inside one of these functions ends only that function, so the row
        // still goes on to the comparison below.
        c.arrange(tile);
        BM::updateBuildingAnimation(tile);
        EXPECT_EQ(BM::lastBuildingAnimation(tile), c.animation) << c.what;
    }
}

TEST_F(BuildingManagerTest, ATileSwitchesItsArtOnlyWhenTheChoiceChanges) {
    auto lab = placeBuilding(econ::kLab, 1);
    // The test's tiles have no art for any level, and say so on each switch.
    const auto warnings = [this] { return logsWith("not configured for upgrade level").size(); };
    BM::updateBuildingAnimation(lab);
    const size_t first = warnings();
    EXPECT_GT(first, 0u);
    // A repeated call with the same choice must not switch again. The crafting job below changes
    // the choice, and scheduling it updates the art without an explicit call.
    BM::updateBuildingAnimation(lab);
    EXPECT_EQ(warnings(), first) << "still idle";
    ASSERT_EQ(BM::scheduleAppointment(lab, 5, -2, craft(econ::kLabItem)), 0);
    EXPECT_GT(warnings(), first) << "now working";
}

TEST_F(BuildingManagerTest, NothingCompletesOutsidePlay) {
    auto lab = placeBuilding(econ::kLab);
    ASSERT_EQ(BM::scheduleAppointment(lab, 4, -2, ignoreCosts()), 0);
    // The upgrade needs 1000 s, so it is long overdue and only the game's mode can hold it back.
    advance(2000);
    m_Economy->game = true;
    // In mode 3 the check completes nothing. The job is not lost: the next check in mode 15
    // completes it.
    m_Economy->mode = 3;
    BM::checkTileUpdates();
    EXPECT_EQ(BM::getUpgradeLevel(lab), 0);
    m_Economy->mode = 15;
    BM::checkTileUpdates();
    EXPECT_EQ(BM::getUpgradeLevel(lab), 1);
    EXPECT_TRUE(BM::isBuildingIdle(lab));
}

TEST_F(BuildingManagerTest, ManagingCountsScheduledJobsAndClearingForgetsThem) {
    auto incubator = placeBuilding(econ::kLab, 3);
    ASSERT_EQ(BM::scheduleAppointment(incubator, 5, -2, craft(econ::kLabItem)), 0);
    ASSERT_EQ(BM::scheduleAppointment(incubator, 5, -2, craft(econ::kLabItem)), 0);
    // Clearing drops the manager's count but not the jobs themselves, so managing the building
    // again counts both of them anew.
    BM::clearUpdateTiles();
    EXPECT_TRUE(BM::isBuildingIdle(incubator));
    BM::manageBuilding(incubator);
    EXPECT_EQ(BM::activeCount(incubator), 2);
    EXPECT_EQ(BM::cancelAppointment(incubator, 5, 0), 0);
    // One of the two jobs is left after the cancel, so the building is still busy.
    EXPECT_FALSE(BM::isBuildingIdle(incubator));
    BM::unmanageBuilding(incubator);
    EXPECT_TRUE(BM::isBuildingIdle(incubator));
    BM::manageBuilding(incubator);
    // One second on, the remaining job is working. It had moved up to the start when the first was
    // cancelled.
    advance(1);
    const auto working = BM::getAppointmentsByType(5);
    ASSERT_TRUE(working);
    EXPECT_EQ(working->size(), 1u);
    BM::clearUpdateTiles();
    // With no tiles managed the answer is no value, not an empty list.
    EXPECT_EQ(BM::getAppointmentsByType(5), std::nullopt);
}

TEST_F(BuildingManagerTest, ATileLeavesTheTableWhenItGoes) {
    auto incubator = placeBuilding(econ::kIncubator);
    ASSERT_EQ(BM::scheduleAppointment(incubator, 2, -2, egg()), 0);
    EXPECT_EQ(BM::activeTiles().size(), 1u);
    // Both references must go, the one in the player's table and the local one. The list of active
    // tiles does not keep a tile alive, so it is empty as soon as the last owner lets go.
    m_Player->buildTable.clear();
    incubator.reset();
    EXPECT_TRUE(BM::activeTiles().empty());
}

} // namespace

#endif
