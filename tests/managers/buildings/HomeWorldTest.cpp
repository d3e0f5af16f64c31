// The home world: habitat and dust harvests, the quantum booster, the
// wayward-pet repair, expansions and the build-table steps of a level load.

#if VEX_HAVE_STANDIN

#include "managers/EconomyFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/BuildingChargeVO.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/BuildingPerkVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/assets/UIManager.h"
#include "managers/assets/vo/UIImageAssetVO.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/buildings/QuantumManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

namespace {

using vex::test::EconomyFixture;
namespace econ = vex::test::econ;
using BM = managers::BuildingManager;
using HM = managers::HomeworldManager;
using QM = managers::QuantumManager;

// Wraps the items in a vector object of the given alias, the form in which the content table below
// and the booster's perks hold their lists.
rt::Value homeWorldVector(const char* alias, const std::vector<rt::Value>& items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = items;
    return rt::Value(vector);
}

// Has to stay equal to the id written in the JSON text of homeWorldCatalogue, since placeBuilding
// finds the arena by it.
constexpr int32_t kHomeWorldArena = 19;

// The shared catalogue and an arena of three levels.
std::string homeWorldCatalogue() {
    // Works on a copy, so the shared catalogue text stays as it is for other tests.
    std::string catalogue = vex::test::kEconomyCatalogue;
    // The arena goes in front of the last closing bracket and so becomes the last entry of the
    // outer array. Its text starts with a comma, which needs at least one entry before it. Without
    // any bracket rfind would give npos and insert would throw.
    catalogue.insert(catalogue.rfind(']'),
                     R"(, {"id": 19, "name": "arena", "type": "arena", "upgrades": {"$vector": )"
                     R"("com.vexmoor.managers.vo.BuildingUpgradeVO", "items": [{"name": "a1"}, {"name": "a2"}, )"
                     R"({"name": "a3"}]}})"
                     "\n");
    return catalogue;
}

// Sets up numbers small enough to check by hand. The tuning, data and catalogue hooks are filled
// first, loadCatalogue then runs with them, and the booster's level is adjusted last, on the
// loaded tag. Time moves when a test calls advance, so harvests come out exactly.
class HomeWorldTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        HM::reset();
        // The player can hold 1000 lunar. Dust collects at 360 an hour, which is 0.1 a second, and
        // stops at 100.
        m_MoreTuning = {{"gameVarCapCurrency", {1000}},
                        {"CosmicDustCollectorRate", {360}},
                        {"CosmicDustCollectorCap", {100}}};
        // This hook and the one below have to be assigned before loadCatalogue is called, as that
        // is where the extra content is taken in.
        m_MoreData = [](rt::Object& table) {
            std::vector<rt::Value> rarities;
            for (int32_t id = 1; id <= 2; ++id) {
                auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
                rarity->m_Id = id;
                rarity->m_Name = id == 1 ? "common" : "uncommon";
                // The lunar limit of a habitat comes from here. Tests lower it through
                // getRarityByOrder(0) to make a habitat full without waiting longer.
                rarity->m_HabitatLunarCapacity = 1000;
                rarities.emplace_back(rarity);
            }
            // Monsters 11, 12, 13 make 0.5, 1 and 0.25 lunar a second.
            std::vector<rt::Value> monsters;
            for (auto [id, perHour] : std::vector<std::pair<int32_t, int32_t>>{{11, 1800}, {12, 3600}, {13, 900}}) {
                auto monster = std::make_shared<engine::MonsterTag>();
                monster->id = id;
                monster->name = "monster_" + std::to_string(id);
                // All three monsters share rarity 1, so changing that one rarity's capacity
                // changes the limit for whichever of them a habitat houses.
                monster->rarityId = 1;
                monster->setLunarProductionPerHourBase(perHour);
                monsters.emplace_back(monster);
            }
            table.set(managers::MonsterRarityManager::kDataKey,
                      homeWorldVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
            table.set(managers::MonsterManager::kDataKey, homeWorldVector(engine::MonsterTag::kAlias, monsters));
            std::vector<rt::Value> images;
            // Each name gets the file ui/<name>.png, and that path is what the icon tests compare
            // with.
            for (const char* name : {"collectible_egg", "collectible_crystal", "collectible_pet", "lunar_coin",
                                     "lunar_coins", "cosmic_dust", "cosmic_dusts", "arena_swords"}) {
                auto image = std::make_shared<managers::vo::UIImageAssetVO>();
                image->m_Name = name;
                auto file = std::make_shared<engine::vo::FilenameTagVO>();
                file->_filename = std::string("ui/") + name + ".png";
                image->m_Filenames = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
                image->m_Filenames->push(rt::Value(file));
                images.emplace_back(image);
            }
            table.set(managers::UIManager::kDataKeyImageAssetList,
                      homeWorldVector(managers::vo::UIImageAssetVO::kAlias, images));
        };
        m_MoreCatalogues = [] {
            managers::MonsterRarityManager::init();
            managers::MonsterManager::init();
            managers::UIManager::init();
        };
        loadCatalogue(homeWorldCatalogue(), vex::test::kEconomyItemRows);
        // The booster: passive perk 0.5, charge multiplier 3, charge price 12.9.
        const auto level = BM::getTag(econ::kQuantum)->upgradeAt(0);
        // The values are written into the loaded tag, not into a building, so they hold for each
        // booster a test places. Charging multiplies the perk: 0.5 x 3 gives 1.5.
        auto perk = std::make_shared<managers::vo::BuildingPerkVO>();
        perk->m_Type = BM::kBuildingPerkLunarBoost;
        perk->m_Value = 0.5;
        level->m_Perks = homeWorldVector(managers::vo::BuildingPerkVO::kAlias, {rt::Value(perk)});
        level->m_Charge->m_Multiplier = 3;
        level->m_Charge->m_Costs.as<rt::VectorObject>()->itemsAs<engine::vo::CostVO>()[0]->svValue = 12.9;
    }
    void TearDown() override {
        // The test's own references to creatures are dropped before the managers are reset, and
        // the base fixture goes last.
        m_Pets.clear();
        HM::reset();
        managers::StatsManager::reset();
        managers::UIManager::reset();
        EconomyFixture::TearDown();
    }

    // Makes a creature owned by the player and also keeps it in m_Pets, so a test can reach one it
    // created inline by its order of creation.
    std::shared_ptr<engine::Pet> pet(int32_t monsterId) {
        auto made = m_Player->newPetById(monsterId, 1, rt::Value::null(), "test", rt::Value::null());
        m_Pets.push_back(made);
        return made;
    }
    // A habitat (two slots, or four at upgrade 1) housing the pets.
    std::shared_ptr<engine::Tile> habitatOf(const std::vector<std::shared_ptr<engine::Pet>>& pets,
                                            int32_t upgrade = 0) {
        auto tile = placeBuilding(econ::kHabitat, upgrade);
        // The fake services look tiles up by luid in this map, so a habitat has to be entered
        // before code that asks them for it runs.
        m_Economy->tilesByLuid[tile->luid()] = tile;
        for (const auto& housed : pets) {
            managers::AppointmentOptions options;
            options.petIndex = housed->getIndex();
            // Idle slots are filled from the front, so the creature at position n sits in slot n.
            // A result of 0 means booked, so passing more creatures than there are slots fails the
            // test here.
            EXPECT_EQ(BM::scheduleAppointment(tile, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, options), 0);
        }
        return tile;
    }
    std::shared_ptr<engine::Tile> dustCollector() {
        auto tile = placeBuilding(econ::kDust);
        // A job that already runs is left alone, because booking it again would move its start. A
        // collector without such a slot is returned as it is.
        if (const auto job = BM::getAppointmentData(tile, BM::kAppointmentTypeDust, 0); job && !job->isScheduled())
            BM::scheduleAppointment(tile, BM::kAppointmentTypeDust, 0, {});
        return tile;
    }
    // Start times of the booked farm jobs, counted from 1000000, the clock's value when a test
    // begins, so a job booked at once reads 0. Idle slots are left out, which makes the list
    // shorter than the capacity for a partly filled habitat.
    std::vector<double> farmStarts(const std::shared_ptr<engine::Tile>& tile) {
        std::vector<double> starts;
        for (int32_t slot = 0; slot < BM::getAppointmentCapacity(tile, BM::kAppointmentTypeFarm); ++slot) {
            const auto job = BM::getAppointmentData(tile, BM::kAppointmentTypeFarm, slot);
            if (job && job->isScheduled())
                starts.push_back(job->getStartTime() - 1000000);
        }
        return starts;
    }

    // In order of creation, which tests rely on when they use m_Pets[0] and m_Pets[1].
    std::vector<std::shared_ptr<engine::Pet>> m_Pets;
};

// ---- harvest ------------------------------------------------------------------------------------

TEST_F(HomeWorldTest, AHabitatSumsItsPetsUpToItsCapAndCollectingRestartsBothClocks) {
    // In 100 s the two make 100 x 0.5 = 50 and 100 x 1 = 100. The sum of 150 is well under the
    // limit of 1000, so it is reported whole.
    const auto habitat = habitatOf({pet(11), pet(12)});
    advance(100);
    EXPECT_EQ(BM::getBuildingHarvest(habitat, false, nullptr, false), 150);
    EXPECT_EQ(BM::getBuildingHarvestMax(habitat), 1000);

    // Lowers the limit below the 150 already made. The harvest then pays 120, and the other 30 are
    // lost, because both clocks restart at 100 all the same.
    managers::MonsterRarityManager::getRarityByOrder(0)->m_HabitatLunarCapacity = 120;
    const int32_t before = m_Player->getGameVar("currency");
    EXPECT_EQ(BM::harvestLunarFromTile(habitat, nullptr), 120);
    EXPECT_EQ(m_Player->getGameVar("currency") - before, 120);
    EXPECT_EQ(farmStarts(habitat), (std::vector<double>{100, 100}));
    EXPECT_EQ(m_Economy->screens.back(), "collectLunarAnimation 120");
}

// A creature that is breeding is passed over in both respects: its 100 lunar are missing from the
// sum, leaving 50 from the other one, and its start stays at 0 instead of moving to 100.
TEST_F(HomeWorldTest, APetThatCannotHarvestAddsNothingAndKeepsItsClock) {
    auto busy = pet(12);
    const auto habitat = habitatOf({pet(11), busy});
    busy->setInBreeding(true);
    advance(100);
    EXPECT_EQ(BM::harvestLunarFromTile(habitat, nullptr), 50);
    EXPECT_EQ(farmStarts(habitat), (std::vector<double>{100, 0}));
}

// More slots than the harvest reads in one pass: each producing slot counts
// once and restarts, an idle one keeps its clock, wherever it falls.
TEST_F(HomeWorldTest, AHabitatOfElevenSlotsSumsAndRestartsEachProducingSlot) {
    // The level record is changed before the habitat is placed, so the building gets all eleven
    // slots. Level 1 has four otherwise.
    BM::getTag(econ::kHabitat)->upgradeAt(1)->m_Capacity = 11;
    std::vector<std::shared_ptr<engine::Pet>> housed;
    // Even positions get monster 11, which makes six of them, and odd positions monster 12, which
    // makes five.
    for (int32_t index = 0; index < 11; ++index)
        housed.push_back(pet(index % 2 == 0 ? 11 : 12));
    const auto habitat = habitatOf(housed, 1);
    ASSERT_EQ(BM::getAppointmentCapacity(habitat, BM::kAppointmentTypeFarm), 11);
    // Positions 3 and 9 are both monster 12, so three of the five go on producing. In 50 s that
    // gives 6 x 25 + 3 x 50 = 300. The same two positions keep a start of 0 in the list at the
    // end, one in the first few slots and one near the last.
    housed[3]->setInBreeding(true);
    housed[9]->setInBreeding(true);
    advance(50);
    // Six at 0.5 a second and three at 1.
    EXPECT_EQ(BM::getBuildingHarvest(habitat, false, nullptr, false), 300);
    EXPECT_EQ(BM::harvestLunarFromTile(habitat, nullptr), 300);
    EXPECT_EQ(farmStarts(habitat), (std::vector<double>{50, 50, 50, 0, 50, 50, 50, 50, 50, 0, 50}));
}

TEST_F(HomeWorldTest, TheBoosterOnTheIslandRaisesTheHarvest) {
    const auto habitat = habitatOf({pet(11), pet(12)});
    const auto booster = placeBuilding(econ::kQuantum);
    // The fake services find the booster of a habitat in this map. Placing the booster building
    // alone does not link the two.
    m_Economy->boosters[habitat->luid()] = booster;
    // Without a booster this would be 150 lunar; the passive perk makes it 225.
    advance(100);
    // Passive 0.5: x 1.5.
    EXPECT_EQ(BM::getBuildingHarvest(habitat, false, nullptr, false), 225);
    // Overdrive: (1 + 0.5) x (0.5 x 3).
    ASSERT_EQ(BM::scheduleAppointment(booster, BM::kAppointmentTypeQuantumLunarBoost, 0,
                                      managers::AppointmentOptions{.flags = BM::kSchedulingFlagIgnoreCosts}),
              0);
    // The factor is 1.5 x 1.5 = 2.25, so 150 becomes 337.5, and the fraction is cut off.
    EXPECT_EQ(BM::getBuildingHarvest(habitat, false, nullptr, false), 337);
}

TEST_F(HomeWorldTest, TheStorageLimitTakesOnlyTheFreeSpaceAndNeverGoesNegative) {
    const auto habitat = habitatOf({pet(11), pet(12)});
    // With 990 held there is room for 10 of the 150 waiting. With 1005 held the room would be -5,
    // which has to count as 0 so that collecting cannot take lunar away.
    struct Case {
        int32_t held;
        int32_t collected;
    };
    // The player's storage holds 1000.
    for (const Case& c : {Case{990, 10}, Case{1005, 0}}) {
        SCOPED_TRACE(c.held);
        m_Player->m_PlayerSaveData->setCurrency(c.held);
        // Both jobs are put back to a start 100 s ago for each case, since the collection in the
        // previous case restarted them and would leave nothing to harvest.
        for (const auto& job : {BM::getAppointmentData(habitat, BM::kAppointmentTypeFarm, 0),
                                BM::getAppointmentData(habitat, BM::kAppointmentTypeFarm, 1)})
            job->startAt(now() - 100, now());
        m_Economy->screens.clear();
        // The last argument asks for the amount that fits into the player's storage; with false,
        // as below, the storage is left out of account.
        EXPECT_EQ(BM::getBuildingHarvest(habitat, false, nullptr, true), c.collected);
        EXPECT_EQ(BM::harvestLunarFromTile(habitat, nullptr), c.collected);
        EXPECT_EQ(m_Player->m_PlayerSaveData->getCurrency(), c.held + c.collected);
        // Collected or not, the clocks restart.
        EXPECT_EQ(BM::getBuildingHarvest(habitat, false, nullptr, false), 0);
        // The collecting animation is shown only when something was credited.
        EXPECT_EQ(m_Economy->screens.empty(), c.collected == 0);
    }
}

// At 0.1 a second, 95 s make 9.5, reported as 9. After 10095 s the rate alone would give 1009, but
// the amount stops at the limit of 100.
TEST_F(HomeWorldTest, DustAccruesAtItsHourlyRateUpToTheCap) {
    const auto collector = dustCollector();
    ASSERT_TRUE(BM::isAppointmentScheduled(collector, BM::kAppointmentTypeDust, 0));
    advance(95);
    EXPECT_EQ(BM::getBuildingHarvest(collector, false, nullptr, false), 9);
    advance(10000);
    EXPECT_EQ(BM::getBuildingHarvest(collector, false, nullptr, false), 100);
    EXPECT_EQ(BM::getBuildingHarvestMax(collector), 100);
}

TEST_F(HomeWorldTest, CollectionWaitsLongerAtHigherLevels) {
    // The wait grows from 5 s at level 1 to 15 s at level 2, and is the same 120 s at levels 13
    // and 20. A negative level still gives a wait of one second.
    for (auto [level, seconds] : std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 15}, {13, 120}, {20, 120}, {-5, 1}})
        EXPECT_EQ(BM::collectThresholdSeconds(level), seconds) << level;
    const auto habitat = habitatOf({pet(12)});
    // Four seconds are one short of the 5 s wait and the fifth meets it, so the limit itself
    // counts as met.
    advance(4);
    EXPECT_FALSE(BM::isHabitatThresholdMet(habitat));
    advance(1);
    EXPECT_TRUE(BM::isHabitatThresholdMet(habitat));
    // With collecting switched off in the services the answer is no, although enough time has
    // passed.
    m_Economy->lunarCollect = false;
    EXPECT_FALSE(BM::isHabitatThresholdMet(habitat));
}

TEST_F(HomeWorldTest, SettingAnAmountBackDatesEachWorkingJobByItsShare) {
    // Level 1 has four slots and three creatures work in them, so the amount is divided by three
    // and the idle slot gets no share.
    const auto habitat = habitatOf({pet(13), pet(13), pet(13)}, 1);
    advance(10);
    // The amount is turned into time: each start moves back until the job would have made its
    // share by now. With the clock at 10, 132 s back gives -122, a start before the test began.
    BM::setBuildingHarvestByAmount(habitat, 100, now());
    // 100 / 3 = 33 each; 33 / 0.25 = 132 s back from now (10).
    EXPECT_EQ(farmStarts(habitat), (std::vector<double>{-122, -122, -122}));
    BM::setBuildingHarvestPercent(habitat, 1.5, now());
    // 1.5 acts as 1: 1000 / 3 = 333 each, 1332 s back.
    EXPECT_EQ(farmStarts(habitat), (std::vector<double>{-1322, -1322, -1322}));
}

// ---- booster -----------------------------------------------------------------------------------

TEST_F(HomeWorldTest, TheBoosterAnswersFromItsLevelAndJobs) {
    // The booster is found by way of the creature's home, so the creature has to be housed first.
    // Until the habitat is linked to a booster, the answers are null, false and 0.
    const auto housed = pet(12);
    const auto habitat = habitatOf({housed});
    const auto booster = placeBuilding(econ::kQuantum);
    EXPECT_EQ(QM::getQuantum(housed), nullptr);
    EXPECT_FALSE(QM::isInPassive(housed));
    EXPECT_EQ(housed->lunarProductionBoostPerHour(), 0);

    m_Economy->boosters[habitat->luid()] = booster;
    EXPECT_EQ(QM::getQuantum(housed), booster);
    EXPECT_TRUE(QM::isInPassive(housed));
    EXPECT_FALSE(QM::isInOverdrive(housed));
    // Level -1 gives the perk of the level this booster stands at, 0.5. Level 7 does not exist and
    // gives 0.
    EXPECT_DOUBLE_EQ(QM::getPassivePerk(booster, -1), 0.5);
    EXPECT_DOUBLE_EQ(QM::getPassivePerk(booster, 7), 0);
    EXPECT_DOUBLE_EQ(QM::getOverdrivePerk(booster), 1.5);
    EXPECT_DOUBLE_EQ(QM::getOverdrivePerk(nullptr), 0);
    // The charge price of 12.9 is cut to whole units.
    EXPECT_EQ(QM::getCost(booster), 12);
    // value_or(-1) turns a missing answer into a number no boost has, so it fails the comparison.
    EXPECT_EQ(QM::boostMultiplier(housed->getIndex()).value_or(-1), 0.5);

    ASSERT_EQ(BM::scheduleAppointment(booster, BM::kAppointmentTypeQuantumLunarBoost, 0,
                                      managers::AppointmentOptions{.flags = BM::kSchedulingFlagIgnoreCosts}),
              0);
    EXPECT_TRUE(QM::isInOverdrive(housed));
    // While the boost job runs, the multiplier is the perk times the charge multiplier, 0.5 x 3 =
    // 1.5, in place of the passive 0.5.
    EXPECT_EQ(QM::boostMultiplier(housed->getIndex()).value_or(-1), 1.5);
}

TEST_F(HomeWorldTest, ALevelWithoutPerksChargeOrCostsAnswersZero) {
    const auto booster = placeBuilding(econ::kQuantum);
    const auto level = BM::getTag(econ::kQuantum)->upgradeAt(0);
    // The tag's level is stripped after the booster was placed, and the booster still sees it,
    // because the perk, multiplier and price are read from the tag at each question.
    level->m_Perks = rt::Value::null();
    level->m_Charge.reset();
    EXPECT_DOUBLE_EQ(QM::getPassivePerk(booster, -1), 0);
    EXPECT_DOUBLE_EQ(QM::getOverdrivePerk(booster), 0);
    EXPECT_EQ(QM::getCost(booster), 0);
}

// ---- wayward pets ------------------------------------------------------------------------------

TEST_F(HomeWorldTest, HomelessPetsTakeTheFreeSlotsInCollectionOrder) {
    const auto first = pet(11);
    const auto second = pet(12);
    const auto third = pet(13);
    const auto egg = pet(11);
    // A creature in incubation, or one being used up in a fusion, has no home for good reason, so
    // it must be neither counted as homeless nor given a slot.
    egg->setInIncubation(true);
    const auto feeder = pet(12);
    feeder->setInFusionAsFeeder(true);
    // At its top level, so no slot lies past the current capacity.
    const auto habitat = habitatOf({first, pet(11), pet(11)}, 1);
    // Three of the four slots are taken, so slot 3 is the one left. Of the five loose creatures
    // two count as homeless; the one collected earlier gets the slot, and the other stays without
    // a home.
    HM::findHomesForWaywardPets();
    EXPECT_EQ(logLinesWith("has no home.").size(), 2u);
    EXPECT_EQ(logLinesWith("Placed wayward pet (index:" + std::to_string(second->getIndex()) + ") in habitat").size(),
              1u);
    EXPECT_EQ(BM::getPetHome(second)->getSlot(), 3);
    EXPECT_EQ(BM::getPetHome(third), nullptr);
    EXPECT_EQ(BM::getPetHome(egg), nullptr);
    EXPECT_EQ(BM::getPetHome(feeder), nullptr);
    (void)habitat;
}

TEST_F(HomeWorldTest, SavedHabitatSlotsHoldEachCreatureOnceAndNoEmptyBooking) {
    const auto first = pet(11);
    const auto second = pet(12);
    const auto habitat = habitatOf({first, second}, 1);
    // The kept job's start and duration are copied to the two bad records, so these differ from a
    // proper booking by their creature alone.
    const auto kept = BM::getAppointmentData(habitat, BM::kAppointmentTypeFarm, 0);
    // As a saved record may hold them: slot 2 names the first creature again,
    // slot 3 a creature the player does not have.
    struct Case {
        int32_t slot;
        int32_t petIndex;
    };
    for (const Case& c : {Case{2, first->getIndex()}, Case{3, 987654}}) {
        const auto job = BM::getAppointmentData(habitat, BM::kAppointmentTypeFarm, c.slot);
        ASSERT_TRUE(job);
        // Written straight into the job, because scheduleAppointment is the booking path and this
        // state is meant to look as if it had been loaded.
        job->schedule(kept->getStartTime(), kept->getDuration());
        job->setPetIndex(c.petIndex);
    }
    // The repair clears the two bad slots and logs an error for each. The creatures in slots 0 and
    // 1 keep their bookings, so none is reported as homeless.
    HM::findHomesForWaywardPets();
    for (int32_t slot : {0, 1})
        EXPECT_TRUE(BM::getAppointmentData(habitat, BM::kAppointmentTypeFarm, slot)->isScheduled()) << slot;
    for (int32_t slot : {2, 3})
        EXPECT_FALSE(BM::getAppointmentData(habitat, BM::kAppointmentTypeFarm, slot)->isScheduled()) << slot;
    EXPECT_EQ(logLinesWith("IO2 error: habitat ").size(), 2u);
    EXPECT_EQ(logLinesWith("has no home.").size(), 0u);
    // Each creature harvests once.
    advance(100);
    // 50 from the first creature and 100 from the second. Had the duplicate in slot 2 remained,
    // the first would have counted twice and the sum would be 200.
    EXPECT_EQ(BM::getBuildingHarvest(habitat, false, nullptr, false), 150);
}

TEST_F(HomeWorldTest, TheWaywardRepairEndsTheJobsOfHomelessCreaturesOnly) {
    const auto homeless = pet(11);
    const auto housed = pet(12);
    // One of the two slots is taken, which leaves exactly one for the homeless creature at the end
    // of the test.
    habitatOf({housed});
    // Books a running breeding directly on the job, with the given creature as its first parent,
    // and then has the building taken up by the manager.
    const auto breeding = [this](const std::shared_ptr<engine::Pet>& parent) {
        const auto breeder = placeBuilding(econ::kBreeder);
        const auto job = BM::getAppointmentData(breeder, BM::kAppointmentTypeBreed, 0);
        job->schedule(now(), 100);
        job->setParentOnePetIndex(parent->getIndex());
        BM::manageBuilding(breeder);
        return job;
    };
    const auto homelessBreeding = breeding(homeless);
    const auto housedBreeding = breeding(housed);
    // The breeding whose parent has no home is ended and that parent then gets the free slot. The
    // same kind of job of a housed creature has to run on untouched.
    HM::findHomesForWaywardPets();
    EXPECT_FALSE(homelessBreeding->isScheduled());
    EXPECT_TRUE(housedBreeding->isScheduled());
    EXPECT_TRUE(BM::getPetHome(homeless)) << "then housed in the free slot";
}

// ---- icons, countdowns, habitat pets ------------------------------------------------------------

TEST_F(HomeWorldTest, IconsShowWhatCanBeCollected) {
    // An incubator of three slots, slots 0 and 2 finished, slot 1 running.
    const auto incubator = placeBuilding(econ::kIncubator, 2);
    ASSERT_EQ(BM::getAppointmentCapacity(incubator, BM::kAppointmentTypeIncubate), 3);
    // Slots 0 and 2 take 10 s and are done after the 20 s below; slot 1 takes 500 s. The finished
    // slots give one icon each, so two equal icons are expected.
    for (int32_t slot : {0, 1, 2})
        BM::getAppointmentData(incubator, BM::kAppointmentTypeIncubate, slot)->schedule(now(), slot == 1 ? 500 : 10);
    advance(20);
    EXPECT_EQ(BM::getBuildingInfoIcons(incubator),
              (std::vector<std::string>{"ui/collectible_pet.png", "ui/collectible_pet.png"}));

    const auto habitat = habitatOf({pet(12)});
    EXPECT_TRUE(BM::getBuildingInfoIcons(habitat).empty()) << "below the threshold";
    // After 100 s at 1 a second the habitat holds 100 of 1000, which shows the single coin.
    advance(100);
    EXPECT_EQ(BM::getBuildingInfoIcons(habitat), (std::vector<std::string>{"ui/lunar_coin.png"}));
    // The icon changes when the amount reaches the limit: 100 of 100 shows the pile of coins,
    // while a limit of 101 is one short and goes back to the single coin.
    managers::MonsterRarityManager::getRarityByOrder(0)->m_HabitatLunarCapacity = 100;
    EXPECT_EQ(BM::getBuildingInfoIcons(habitat), (std::vector<std::string>{"ui/lunar_coins.png"}));
    managers::MonsterRarityManager::getRarityByOrder(0)->m_HabitatLunarCapacity = 101;
    EXPECT_EQ(BM::getBuildingInfoIcons(habitat), (std::vector<std::string>{"ui/lunar_coin.png"}));
}

TEST_F(HomeWorldTest, TheArenaShowsSwordsAtItsFirstUpgradeWhileATournamentRuns) {
    const auto arena = placeBuilding(kHomeWorldArena);
    // Swords need both conditions, the upgrade being exactly 1 and a running tournament. Upgrades
    // 0 and 2 show nothing even while one runs.
    struct Case {
        int32_t upgrade;
        bool tournament;
        bool swords;
    };
    for (const Case& c : {Case{1, true, true}, Case{2, true, false}, Case{1, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.upgrade) + (c.tournament ? " running" : " none"));
        // The upgrade is set directly on the same arena, without an upgrade job, so the cases
        // differ in just these two values.
        BM::buildingDataOf(arena)->setUpgrade(c.upgrade);
        m_Economy->tournamentActive = c.tournament;
        EXPECT_EQ(BM::getBuildingInfoIcons(arena),
                  c.swords ? std::vector<std::string>{"ui/arena_swords.png"} : std::vector<std::string>{});
    }
}

TEST_F(HomeWorldTest, TheFullStateShowsBelowTheThreshold) {
    const auto habitat = habitatOf({pet(12)});
    EXPECT_FALSE(BM::isBuildingStorageFull(habitat));
    // The player's own storage is now at its limit of 1000. No time has passed, so the habitat has
    // nothing to show as an icon, yet it reports full because nothing could be credited.
    m_Player->m_PlayerSaveData->setCurrency(1000);
    EXPECT_TRUE(BM::getBuildingInfoIcons(habitat).empty());
    EXPECT_TRUE(BM::isBuildingStorageFull(habitat));
    // A laboratory answers no even though the player's lunar storage is full.
    EXPECT_FALSE(BM::isBuildingStorageFull(placeBuilding(econ::kLab)));
}

TEST_F(HomeWorldTest, ConstructionIsCountedDownBeforeAnUpgrade) {
    const auto collector = placeBuilding(econ::kDust);
    const auto upgrade = BM::getAppointmentData(collector, BM::kAppointmentTypeUpgrade, 0);
    const auto construction = BM::getAppointmentData(collector, BM::kAppointmentTypeConstruction, 0);
    // Both jobs exist on the building from the start, unscheduled, and are dereferenced below.
    ASSERT_TRUE(upgrade && construction);
    upgrade->schedule(now(), 100);
    EXPECT_EQ(BM::getCountdownJob(collector), upgrade);
    // Construction is given the longer time, 500 s against 100, to show that the kind of job
    // decides and not which one ends first.
    construction->schedule(now(), 500);
    EXPECT_EQ(BM::getCountdownJob(collector), construction);
}

TEST_F(HomeWorldTest, AHabitatHandsOverOnePetOrNonePerSlot) {
    const auto first = pet(11);
    const auto second = pet(12);
    const auto habitat = placeBuilding(econ::kHabitat, 1);
    // Slots 1 and 3 are named outright. With the idle slot the two would land in 0 and 1, and no
    // gap would be left to test.
    for (auto [slot, housed] : std::vector<std::pair<int32_t, std::shared_ptr<engine::Pet>>>{{1, first}, {3, second}}) {
        managers::AppointmentOptions options;
        options.petIndex = housed->getIndex();
        ASSERT_EQ(BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, slot, options), 0);
    }
    // The list has one entry for each slot, null where it is empty, so a position in it is also
    // the slot number.
    EXPECT_EQ(BM::getHabitatPets(habitat), (std::vector<std::shared_ptr<engine::Pet>>{nullptr, first, nullptr, second}));
    EXPECT_EQ(BM::getPetHome(second), BM::getAppointmentData(habitat, BM::kAppointmentTypeFarm, 3));
}

// ---- taps --------------------------------------------------------------------------------------

TEST_F(HomeWorldTest, TappingAReadyHabitatCollectsSilently) {
    // The habitat's tag gets a sound, so its absence from the screens below shows that collecting
    // leaves it out.
    BM::getTag(econ::kHabitat)->m_SoundId = 7;
    const auto habitat = habitatOf({pet(12)});
    advance(100);
    BM::handleBuildingClick(habitat);
    EXPECT_EQ(m_Economy->screens, (std::vector<std::string>{"collectLunarAnimation 100"}));
}

TEST_F(HomeWorldTest, AFullStoreSelectsWarnsOnceAndPlaysTheTagSound) {
    BM::getTag(econ::kHabitat)->m_SoundId = 7;
    const auto habitat = habitatOf({pet(12)});
    // With the lunar storage full a tap has nothing to collect, so it falls back to selecting the
    // building.
    m_Player->m_PlayerSaveData->setCurrency(1000);
    advance(100);
    BM::handleBuildingClick(habitat);
    BM::handleBuildingClick(habitat);
    const std::string target = "targetTile " + std::to_string(habitat->luid());
    // The first tap selects, warns and plays the sound; the second selects and plays it again but
    // gives no second warning.
    EXPECT_EQ(m_Economy->screens,
              (std::vector<std::string>{target, "infoDialog collect_max_lunar_title collect_max_lunar_info",
                                        "sound 7", target, "sound 7"}));
}

TEST_F(HomeWorldTest, ADustHarvestPlaysTheTagSound) {
    BM::getTag(econ::kDust)->m_SoundId = 9;
    const auto collector = dustCollector();
    m_Player->m_PlayerSaveData->setDust(0);
    // 100 s at 0.1 a second leave 10 dust to collect. The test fixes the sound as the last screen
    // call and leaves open what comes before it.
    advance(100);
    BM::handleBuildingClick(collector);
    ASSERT_FALSE(m_Economy->screens.empty());
    EXPECT_EQ(m_Economy->screens.back(), "sound 9");
}

TEST_F(HomeWorldTest, TheCommTowerAsksANameOnlyWhenRepairedAndUnnamed) {
    // A name needs at least two characters, and an empty one counts as missing. The last case is a
    // single accented letter, which takes two bytes in UTF-8, so the length has to be counted in
    // characters. Upgrade 0 is the unrepaired tower, which is selected whatever the name.
    struct Case {
        int32_t upgrade;
        std::string name;
        std::string screen;
    };
    for (const Case& c : {Case{0, "A", "targetTile"}, Case{1, "A", "setPlayerNameDialog"}, Case{1, "Ab", "targetTile"},
                          Case{1, "", "setPlayerNameDialog"}, Case{1, "\u00c9", "setPlayerNameDialog"}}) {
        SCOPED_TRACE(std::to_string(c.upgrade) + " '" + c.name + "'");
        m_Economy->screens.clear();
        m_Economy->name = c.name;
        BM::handleBuildingClick(placeBuilding(econ::kTower, c.upgrade));
        ASSERT_FALSE(m_Economy->screens.empty());
        // Just the start of the text is compared, because a targetTile entry goes on with the luid
        // of the newly placed tower.
        EXPECT_EQ(m_Economy->screens.front().substr(0, c.screen.size()), c.screen);
    }
}

TEST_F(HomeWorldTest, ALockedArenaSaysSoInsteadOfBeingSelected) {
    const auto arena = placeBuilding(kHomeWorldArena, 1);
    // While the arena is locked, the tap gives the explanation alone: the list holds no targetTile
    // entry. Opening it makes the same tap select it.
    m_Economy->arenaOpen = false;
    BM::handleBuildingClick(arena);
    EXPECT_EQ(m_Economy->screens, (std::vector<std::string>{"infoDialog " + managers::LocalizationManager::msg("Arena") +
                                                            " " + managers::LocalizationManager::msg("arena_locked")}));
    m_Economy->screens.clear();
    m_Economy->arenaOpen = true;
    BM::handleBuildingClick(arena);
    EXPECT_EQ(m_Economy->screens, (std::vector<std::string>{"targetTile " + std::to_string(arena->luid())}));
}

TEST_F(HomeWorldTest, AFinishedBreedingWaitsForTheEggDialog) {
    const auto breeder = placeBuilding(econ::kBreeder);
    const auto job = BM::getAppointmentData(breeder, BM::kAppointmentTypeBreed, 0);
    // Takes 10 s, so it is done after the 20 s below.
    job->schedule(now(), 10);
    advance(20);
    BM::handleBuildingClick(breeder);
    EXPECT_EQ(m_Economy->screens.front(), "newEggDialog building interaction");
    // Opening the dialog does not clear the job. It still counts as finished, and so the second
    // tap opens the dialog again.
    EXPECT_TRUE(BM::isAppointmentFinished(breeder, BM::kAppointmentTypeBreed, 0));
    BM::handleBuildingClick(breeder);
    EXPECT_EQ(m_Economy->screens.size(), 2u) << "opened again, no sound (tag sound 0)";
}

// The store's egg price moves while the new creature's dialog is up (as a
// first-of-its-kind price would).
class HomeWorldPriceMovingEconomy : public vex::test::FakeEconomyServices {
public:
    void newPetDialog(const std::shared_ptr<engine::Pet>& pet, std::string_view source,
                      std::function<void()> done) override {
        // The base class records the dialog first and the price changes when that call returns, so
        // code that reads the price before and after the dialog sees the difference. The callback
        // is moved on and must not be used here afterwards.
        FakeEconomyServices::newPetDialog(pet, source, std::move(done));
        eggPrices[1] = priceAfter;
    }
    double priceAfter = 0;
};

TEST_F(HomeWorldTest, HatchingResetsTheRaritysStoreEggsOnlyWhenTheirPriceMoved) {
    // The price is 100 before the dialog. Moving to 80 has to reset the eggs; staying at 100 must
    // not.
    for (auto [after, resets] : std::vector<std::pair<double, bool>>{{80, true}, {100, false}}) {
        SCOPED_TRACE(after);
        auto economy = std::make_shared<HomeWorldPriceMovingEconomy>();
        // The new services start empty, so they are given the same player as the fixture's.
        economy->player = m_Economy->player;
        economy->eggPrices[1] = 100;
        economy->priceAfter = after;
        auto previous = managers::EconomyServices::install(economy);
        const auto incubator = placeBuilding(econ::kIncubator, 2);
        const auto job = BM::getAppointmentData(incubator, BM::kAppointmentTypeIncubate, 0);
        // Monster 11 has rarity 1, which is the key of the price above and the number in the
        // expected reset call.
        job->getEggData()->setMonsterId(11);
        job->schedule(now() - 100, 10);
        BM::handleBuildingClick(incubator);
        // The fixture's services go back in before the checks, because a failing ASSERT would
        // leave the test with these still installed.
        managers::EconomyServices::install(std::move(previous));
        ASSERT_FALSE(economy->screens.empty());
        EXPECT_EQ(economy->screens.front(), "newPetDialog building interaction");
        EXPECT_EQ(std::count(economy->screens.begin(), economy->screens.end(), "resetEggsOfRarity 1"), resets ? 1 : 0);
    }
}

TEST_F(HomeWorldTest, AFinishedLaboratoryIsOnlySelected) {
    const auto lab = placeBuilding(econ::kLab);
    const auto job = BM::getAppointmentData(lab, BM::kAppointmentTypeCraftItem, 0);
    ASSERT_TRUE(job);
    job->schedule(now(), 10);
    advance(20);
    BM::handleBuildingClick(lab);
    // The tap selects the building and does nothing more: the job is still booked afterwards, so
    // its item has not been collected.
    EXPECT_EQ(m_Economy->screens, (std::vector<std::string>{"targetTile " + std::to_string(lab->luid())}));
    EXPECT_TRUE(job->isScheduled());
}

// ---- incubators and eggs -------------------------------------------------------------------------

TEST_F(HomeWorldTest, TheFirstIncubatorWithRoomWinsElseTheSoonestToFinish) {
    auto egg = std::make_shared<managers::vo::EggDataVO>();
    egg->setMonsterId(11);
    managers::AppointmentOptions options;
    options.eggData = egg;
    // At their top level (three slots), so no slot lies past the capacity.
    const auto first = placeBuilding(econ::kIncubator, 2);
    const auto second = placeBuilding(econ::kIncubator, 2);
    const auto third = placeBuilding(econ::kIncubator, 2);
    // Fills all three slots, each ending one second after the one before, so slot 0 is the first
    // to finish: 300, 301 and 302 s for a duration of 300.
    const auto fill = [&](const std::shared_ptr<engine::Tile>& tile, double start, double duration) {
        for (int32_t slot = 0; slot < 3; ++slot)
            BM::getAppointmentData(tile, BM::kAppointmentTypeIncubate, slot)->schedule(start, duration + slot);
    };
    fill(first, now(), 300);
    // The first incubator is full and both others have room. The earlier of those two is chosen.
    EXPECT_EQ(BM::getBestIncubator(options), second);
    fill(second, now(), 300);
    fill(third, now(), 300);
    EXPECT_EQ(BM::getBestIncubator(options), first) << "ties keep the first";
    // The second's slot 0 ended 50 s ago and the third's 40 s ago, while the first has 300 s to
    // go. Both past ones count as no wait, so the one placed earlier is chosen.
    fill(second, now() - 100, 50);
    fill(third, now() - 100, 60);
    EXPECT_EQ(BM::getBestIncubator(options), second) << "a past finish counts 0";
    // This question looks at the order of placing alone: the first incubator is the answer
    // although it is full.
    EXPECT_EQ(BM::getFirstIncubator(), first);
}

TEST_F(HomeWorldTest, AnAutoPlacedEggWithEveryIncubatorFullBooksNothing) {
    auto egg = std::make_shared<managers::vo::EggDataVO>();
    egg->setMonsterId(11);
    const auto incubator = placeBuilding(econ::kIncubator, 2);
    for (int32_t slot = 0; slot < 3; ++slot)
        BM::getAppointmentData(incubator, BM::kAppointmentTypeIncubate, slot)->schedule(now(), 300);
    int32_t called = 0;
    // With automatic placement there is no tile selection to fall back on, so a full set of
    // incubators makes the call return false, leave the callback uncalled and log a line.
    EXPECT_FALSE(BM::startEggPlacement(egg, "test", [&] { ++called; }, true));
    EXPECT_EQ(called, 0);
    EXPECT_EQ(logLinesWith("No free incubator").size(), 1u);
    // Compares the egg object itself, to show that none of the running jobs was given the new egg.
    for (int32_t slot = 0; slot < 3; ++slot)
        EXPECT_NE(BM::getAppointmentData(incubator, BM::kAppointmentTypeIncubate, slot)->getEggData(), egg);
}

TEST_F(HomeWorldTest, HatchingOnlyFinishedIncubationsAndDeactivatingCancelsEveryJob) {
    const auto breeder = placeBuilding(econ::kBreeder);
    const auto breeding = BM::getAppointmentData(breeder, BM::kAppointmentTypeBreed, 0);
    breeding->schedule(now() - 100, 10);
    // The job is finished, but it is a breeding and not an incubation, so there is nothing to
    // hatch.
    EXPECT_EQ(BM::attemptEggHatch(breeding), nullptr);

    const auto habitat = habitatOf({pet(11), pet(12)});
    // Cancelling the habitat's farm jobs takes both creatures' homes away, since a home is nothing
    // more than such a job.
    BM::deactivateBuilding(habitat);
    EXPECT_EQ(BM::getPetHome(m_Pets[0]), nullptr);
    EXPECT_EQ(BM::getPetHome(m_Pets[1]), nullptr);
}

// ---- placing creatures --------------------------------------------------------------------------

TEST_F(HomeWorldTest, PlacementOffersHabitatsAndCryoAndExplainsRefusals) {
    const auto other = pet(12);
    const auto cryo = placeBuilding(econ::kCryo);
    const auto lab = placeBuilding(econ::kLab);
    // Storage is refused for now because too few creatures live in habitats; it is a possible
    // place, so the answer differs from the plain refusal a laboratory gets.
    EXPECT_EQ(BM::validPetPlacementLocation(other, nullptr, cryo), BM::kTileSelectInvalidButPossible)
        << "fewer than four housed: none may go into storage";
    BM::invalidPetLocation(cryo);
    // Four creatures in four slots reach the number needed for storage and at the same time make
    // this habitat full, so the two buildings swap answers.
    const auto full = habitatOf({pet(11), pet(13), pet(13), pet(13)}, 1);
    EXPECT_EQ(BM::validPetPlacementLocation(other, nullptr, cryo), BM::kTileSelectValid);
    EXPECT_EQ(BM::validPetPlacementLocation(other, nullptr, full), BM::kTileSelectInvalidButPossible);
    EXPECT_EQ(BM::validPetPlacementLocation(other, nullptr, lab), BM::kTileSelectInvalid);
    // Without a creature the answer is a plain refusal, whatever the building.
    EXPECT_EQ(BM::validPetPlacementLocation(nullptr, nullptr, full), BM::kTileSelectInvalid);
    EXPECT_EQ(BM::validPetPlacementLocation(other, nullptr, habitatOf({})), BM::kTileSelectValid);
    BM::invalidPetLocation(full);
    BM::invalidPetLocation(lab);
    // Three refusals were asked to explain themselves, but two dialogs came up: storage and the
    // full habitat each have a text of their own, and the laboratory shows none.
    EXPECT_EQ(m_Economy->screens, (std::vector<std::string>{"infoDialog infodialog_23_title infodialog_39_info",
                                                            "infoDialog infodialog_23_title infodialog_3_info"}));
}

TEST_F(HomeWorldTest, ASelectionBooksTheTappedHabitatAndMovingKeepsAHome) {
    const auto moved = pet(12);
    // All four slots are taken, so this habitat is refused in the selection below, and the other
    // one has two free slots for both creatures of the test.
    const auto from = habitatOf({moved, pet(11), pet(11), pet(11)}, 1);
    const auto to = habitatOf({});
    const auto homeless = pet(13);
    int32_t called = 0;
    // Starts the selection without booking anything yet; the creature gets its home when
    // playTileSelect taps a tile.
    BM::startPetPlacement(homeless->getIndex(), [&] { ++called; }, rt::Value::null());
    const auto codes = m_Economy->playTileSelect({from, to, placeBuilding(econ::kLab)}, to);
    // One code for each offered tile in order: 2 for the full habitat, a possible place but not
    // now, 0 for the valid one and 1 for the laboratory.
    EXPECT_EQ(codes, (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(m_Economy->screens.back(), "sound habitat_selected");
    EXPECT_EQ(BM::getPetHome(homeless)->getTileLuid(), to->luid());

    const auto home = BM::getPetHome(moved);
    ASSERT_TRUE(home);
    // Moves the creature from its old job to the new habitat. It has to have a home afterwards,
    // and that home has to be the new one.
    BM::finalizePlacePet(from, home, to);
    ASSERT_TRUE(BM::getPetHome(moved));
    EXPECT_EQ(BM::getPetHome(moved)->getTileLuid(), to->luid());
}

TEST_F(HomeWorldTest, ANewPetJoinsThePartyOnlyWhileThePlayerHasAtMostThree) {
    for (auto [count, joins] : std::vector<std::pair<size_t, bool>>{{3, true}, {4, false}}) {
        SCOPED_TRACE(count);
        // Adds creatures until the player owns the wanted number, so the second case adds one to
        // those of the first.
        while (m_Player->m_Pets.size() < count)
            pet(11);
        // Every party slot free, so only the count decides.
        for (const auto& owned : m_Player->m_Pets)
            m_Player->removeFromParty(owned->getIndex(), 0);
        const auto newest = m_Player->m_Pets.back();
        // The newest creature is already among those counted: with three owned including it, it
        // joins the party, and with four it does not. A null callback is accepted.
        BM::completeNewPetPlacement(newest->getIndex(), "test", nullptr);
        EXPECT_EQ(m_Player->petInParty(newest->getIndex(), 0), joins);
    }
}

TEST_F(HomeWorldTest, ANewMonsterJoinsThePartyFromAHabitatButNotFromCryo) {
    const auto habitat = placeBuilding(econ::kHabitat, 1);
    const auto cryo = placeBuilding(econ::kCryo);
    for (auto [home, joins] : std::vector<std::pair<std::shared_ptr<engine::Tile>, bool>>{{habitat, true},
                                                                                          {cryo, false}}) {
        SCOPED_TRACE(joins);
        // Empties the party for each case, so the monster added in the first case cannot hold a
        // place that matters in the second.
        for (const auto& owned : m_Player->m_Pets)
            m_Player->removeFromParty(owned->getIndex(), 0);
        // A monster is not yet one of the player's creatures. The placement makes a creature from
        // it, which is why it is looked up as the last of m_Pets afterwards.
        const auto monster =
            std::make_shared<engine::Monster>(managers::MonsterManager::getTagById(11), 1, rt::Value::null());
        int32_t called = 0;
        BM::completeNewMonsterPlacement(monster, "test", [&called] { ++called; }, home);
        ASSERT_EQ(called, 1);
        const auto placed = m_Player->m_Pets.back();
        ASSERT_TRUE(BM::getPetHome(placed));
        // A creature in storage has a home too, at the storage building, although it does not join
        // the party from there.
        EXPECT_EQ(BM::getPetHome(placed)->getTileLuid(), home->luid());
        EXPECT_EQ(m_Player->petInParty(placed->getIndex(), 0), joins);
    }
}

TEST_F(HomeWorldTest, APetsHomeIsItsSlotsJobAndNoneForACreatureOnlyIncubating) {
    const auto housed = pet(12);
    const auto habitat = placeBuilding(econ::kHabitat, 1);
    managers::AppointmentOptions options;
    options.petIndex = housed->getIndex();
    // Slot 2 is named outright, with empty slots before it, so the answer has to come from the job
    // that holds the creature and not from the first slot.
    ASSERT_EQ(BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, 2, options), 0);
    EXPECT_EQ(BM::getPetHome(housed), BM::getAppointmentData(habitat, BM::kAppointmentTypeFarm, 2));
    const auto hatching = pet(11);
    const auto incubator = placeBuilding(econ::kIncubator, 2);
    const auto incubation = BM::getAppointmentData(incubator, BM::kAppointmentTypeIncubate, 0);
    incubation->schedule(now(), 300);
    // The incubation job names the creature just as a farm job would, but it must not pass for a
    // home.
    incubation->setPetIndex(hatching->getIndex());
    hatching->setInIncubation(true);
    EXPECT_EQ(BM::getPetHome(hatching), nullptr);
}

TEST_F(HomeWorldTest, FinishedLaboratoryJobsAreAnnouncedAndTheNextIsCountedDown) {
    int32_t announced = 0;
    m_Player->addEventListener("kEventCraftLabItem", [&announced](gpu2d::events::Event&) { ++announced; });
    const auto lab = placeBuilding(econ::kLab, 3);
    ASSERT_GE(BM::getAppointmentCapacity(lab, BM::kAppointmentTypeCraftItem), 3);
    // The first job ended 90 s ago and the second 80 s ago; the third has 420 s left.
    BM::getAppointmentData(lab, BM::kAppointmentTypeCraftItem, 0)->schedule(now() - 100, 10);
    BM::getAppointmentData(lab, BM::kAppointmentTypeCraftItem, 1)->schedule(now() - 90, 10);
    const auto running = BM::getAppointmentData(lab, BM::kAppointmentTypeCraftItem, 2);
    running->schedule(now() - 80, 500);
    // Asking for the countdown has a side effect: the finished jobs are announced through the
    // player's event, one call for each, before the running one is returned.
    EXPECT_EQ(BM::getCountdownJob(lab), running);
    EXPECT_EQ(announced, 2);
}

// ---- confirmations ----------------------------------------------------------------------------

TEST_F(HomeWorldTest, BuildingsCompareByUpgradeDistance) {
    struct Case {
        int32_t a;
        int32_t b;
        int32_t result;
    };
    // The result is the upgrade of the first minus that of the second minus one, but not less than
    // -1: 4 against 2 gives 1, 3 against 2 gives 0, and 1 against 3 stays at -1 instead of -3.
    for (const Case& c : {Case{2, 2, -1}, Case{3, 2, 0}, Case{4, 2, 1}, Case{1, 3, -1}})
        EXPECT_EQ(BM::buildingCompareByUpgrade(placeBuilding(econ::kLab, c.a), placeBuilding(econ::kLab, c.b)),
                  c.result)
            << c.a << " " << c.b;
}

TEST_F(HomeWorldTest, AStarGemCraftNeedsTheWholePriceAndBooksNothingWithout) {
    const auto lab = placeBuilding(econ::kLab);
    const auto item = BM::getBuildingItemFromLootId(BM::getTag(econ::kLab), econ::kLabItem);
    ASSERT_TRUE(item);
    // Enough dust for the item's normal price of 30, so a refusal can come only from the star
    // gems.
    m_Player->m_PlayerSaveData->setDust(100);
    // 100 s at base 2, exponent 1: 3 star gems.
    m_Player->m_PlayerSaveData->setCurrency2(2);
    auto dialog = std::make_shared<vex::test::FakeEconomyDialog>();
    // One star gem short. Nothing is taken and nothing is booked, and the dialog object hears
    // nothing, as the single event counted later shows.
    BM::beginCraftingItemConfirmation(lab, item, dialog, 0, BM::kAnswerStarGems);
    EXPECT_EQ(m_Economy->screens, (std::vector<std::string>{"insufficientFundsStargemsDialog infodialog_7_info"}));
    EXPECT_FALSE(BM::isAppointmentScheduled(lab, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotScheduled));

    m_Player->m_PlayerSaveData->setCurrency2(3);
    // With exactly three the whole balance is spent. The job is booked and already finished,
    // because star gems pay for the waiting time.
    BM::beginCraftingItemConfirmation(lab, item, dialog, 0, BM::kAnswerStarGems);
    EXPECT_EQ(m_Player->getGameVar("currency2"), 0);
    ASSERT_EQ(dialog->events.size(), 1u);
    // rfind with position 0 matches at the start of the text alone, so this is a check of the
    // prefix.
    EXPECT_EQ(dialog->events[0].rfind("onCraftStarted", 0), 0u);
    EXPECT_TRUE(BM::isAppointmentFinished(lab, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotAny));
}

TEST_F(HomeWorldTest, AnUnaffordableCraftShowsTheDustDialogWithItsPriceAndBooksNothing) {
    const auto lab = placeBuilding(econ::kLab);
    const auto item = BM::getBuildingItemFromLootId(BM::getTag(econ::kLab), econ::kLabItem);
    ASSERT_TRUE(item);
    // One dust below the price of 30.
    m_Player->m_PlayerSaveData->setDust(29);
    auto dialog = std::make_shared<vex::test::FakeEconomyDialog>();
    BM::beginCraftingItemConfirmation(lab, item, dialog, 0, BM::kAnswerTrue);
    // The item is priced in dust: the dust shortage dialog, for the whole price.
    EXPECT_EQ(m_Economy->screens, (std::vector<std::string>{"insufficientFundsDustDialog 30"}));
    EXPECT_TRUE(dialog->events.empty());
    EXPECT_FALSE(BM::isAppointmentScheduled(lab, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotScheduled));
    // The refused craft leaves the dust as it was; there is no part payment.
    EXPECT_EQ(m_Player->getGameVar("dust"), 29);
}

// A craft or an item upgrade the player cannot pay offers the currency its first cost is in.
TEST_F(HomeWorldTest, AnUnaffordableCraftOrItemUpgradeOffersTheCurrencyOfItsPrice) {
    struct Case {
        uint32_t type;
        std::string screen;
    };
    const std::vector<Case> cases = {
        {engine::vo::CostVO::kCostTypeDust, "insufficientFundsDustDialog 40"},
        {engine::vo::CostVO::kCostTypeCurrency, "insufficientFundsLunarDialog 40"},
        {engine::vo::CostVO::kCostTypeCurrency2,
         "insufficientFundsStargemsDialog " + managers::LocalizationManager::msg("infodialog_7_info")},
    };
    const auto lab = placeBuilding(econ::kLab);
    const auto item = BM::getBuildingItemFromLootId(BM::getTag(econ::kLab), econ::kLabItem);
    ASSERT_TRUE(item);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A new price of 40 in the currency of the case replaces both the craft and the first
        // upgrade price of the item, so the same screen is expected from either action.
        auto price = rt::VectorObject::create(engine::vo::CostVO::kAlias);
        price->push(rt::Value(std::make_shared<engine::vo::CostVO>(c.type, 40)));
        item->setBuildCost(0, rt::Value(price));
        item->setUpgradeCost(0, rt::Value(price));
        // All three balances are 1, below the price in each case, so the screen depends on the
        // currency of the cost and not on what the player happens to have.
        m_Player->m_PlayerSaveData->setCurrency(1);
        m_Player->m_PlayerSaveData->setCurrency2(1);
        m_Player->m_PlayerSaveData->setDust(1);
        // Neither action gets a dialog object here, so the shortage has to be shown without one.
        for (const bool upgrade : {false, true}) {
            m_Economy->screens.clear();
            if (upgrade)
                BM::beginUpgradingItemConfirmation(lab, item, nullptr, BM::kAnswerTrue);
            else
                BM::beginCraftingItemConfirmation(lab, item, nullptr, 0, BM::kAnswerTrue);
            EXPECT_EQ(m_Economy->screens, std::vector<std::string>{c.screen}) << (upgrade ? "upgrade" : "craft");
        }
        EXPECT_FALSE(BM::getCraftItemAppointmentById(lab, econ::kLabItem));
        EXPECT_FALSE(BM::getUpgradeItemAppointmentById(lab, econ::kLabItem));
    }
}

TEST_F(HomeWorldTest, ACancelledCraftRefundsHalfItsFirstCostInLunar) {
    const auto lab = placeBuilding(econ::kLab);
    const auto item = BM::getBuildingItemFromLootId(BM::getTag(econ::kLab), econ::kLabItem);
    m_Player->m_PlayerSaveData->setDust(100);
    auto dialog = std::make_shared<vex::test::FakeEconomyDialog>();
    BM::beginCraftingItemConfirmation(lab, item, dialog, 0, BM::kAnswerTrue);
    const auto job = BM::getCraftItemAppointmentById(lab, econ::kLabItem);
    ASSERT_TRUE(job);
    // Read after the craft was paid, so the difference below is the refund alone.
    const int32_t before = m_Player->getGameVar("currency");
    // The last number is handed through unchanged to the dialog's cancel event, where it shows up
    // again as 4.
    BM::cancelItemCraftingCallBack(BM::kAnswerTrue, lab, job, dialog, 4);
    // The first cost is 30 dust: 15 back, as lunar.
    EXPECT_EQ(m_Player->getGameVar("currency") - before, 15);
    EXPECT_FALSE(job->isScheduled());
    EXPECT_EQ(dialog->events.back(), "onCancelCraftingItem 4");
    EXPECT_EQ(m_Economy->screens.back(), "infoDialog infodialog_7_title infodialog_8_info");
}

TEST_F(HomeWorldTest, ARefusedFusionSaysSoAndARecipeWithoutForgeDoesNothing) {
    // The second creature is missing, so the fusion cannot be booked and the player gets the
    // dialog for a bad appointment.
    BM::fuseTwoPetsConfirmation(BM::kAnswerTrue, pet(11), nullptr, nullptr, placeBuilding(econ::kFusion));
    EXPECT_EQ(m_Economy->screens,
              (std::vector<std::string>{"infoDialog infodialog_5_title infodialog_bad_appointment"}));
    m_Economy->screens.clear();
    // The first argument is an empty forge tile. The call returns without a screen, even though
    // the answer was yes.
    BM::craftRecipeConfirmation({}, std::make_shared<engine::TalismanRecipeTag>(), nullptr, BM::kAnswerTrue);
    EXPECT_TRUE(m_Economy->screens.empty());
}

TEST_F(HomeWorldTest, ALowLevelCrystalliseWarnsFirst) {
    const auto crystallizer = placeBuilding(econ::kCrystallizer);
    const auto low = pet(11);
    // The first confirmation stops at the warning. It shows the dialog, marks it as viewed and
    // books nothing.
    BM::crystalizePetConfirmation(BM::kAnswerTrue, low, nullptr, crystallizer);
    EXPECT_EQ(m_Economy->calls, (std::vector<std::string>{"showTutorialDialog 316", "setTutorialDialogViewed 316"}));
    EXPECT_FALSE(BM::isAppointmentScheduled(crystallizer, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotScheduled));
    // The mark left by the first attempt lets the second one through, so the same call now adds
    // one more entry instead of the two for the warning.
    BM::crystalizePetConfirmation(BM::kAnswerTrue, low, nullptr, crystallizer);
    EXPECT_EQ(m_Economy->calls.size(), 2u + 1u) << "then it books (the crystalliser tutorial is marked)";
}

// ---- expansions --------------------------------------------------------------------------------

class HomeWorldExpansionTest : public HomeWorldTest {
protected:
    void SetUp() override {
        HomeWorldTest::SetUp();
        // One statistic is defined by hand, and tracing is switched on so that sending it leaves a
        // log line that tests can count.
        auto event = std::make_shared<managers::vo::StatEventVO>();
        event->id = 22;
        event->name = "homeworld_expansion";
        event->stats = rt::VectorObject::create();
        managers::StatsManager::loadFinalize({event}, {});
        managers::StatsManager::debugTraceStats = true;
        // Expansions are refused while no playfield is shown, so the tests here start with one.
        m_Economy->playfield = true;
    }
    std::shared_ptr<managers::EconomyPlayer> economyPlayer() { return game::makeEconomyPlayer(m_Player); }
};

TEST_F(HomeWorldExpansionTest, APurchaseRecordsUnlocksTellsAndCounts) {
    int32_t told = 0;
    m_Player->addEventListener(HM::kEventPurchaseExpansion, [&](gpu2d::events::Event&) { ++told; });
    habitatOf({});
    EXPECT_TRUE(HM::canPurchaseExpansion(economyPlayer(), 7));
    // A purchase does four things: it records the id with the player, unlocks the tiles, sends the
    // event and counts a statistic.
    EXPECT_TRUE(HM::purchaseExpansion(economyPlayer(), 7, rt::Value::null()));
    EXPECT_EQ(m_Player->homeworldExpansions, (std::vector<int32_t>{7}));
    EXPECT_EQ(m_Economy->playfieldCalls, (std::vector<std::string>{"unlockTiles 7"}));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(logLinesWith("STAT EVENT: homeworld_expansion").size(), 1u);

    // Owning the expansion makes both calls refuse. The two together log a single line, and the
    // list of owned ones does not grow.
    EXPECT_FALSE(HM::canPurchaseExpansion(economyPlayer(), 7));
    EXPECT_FALSE(HM::purchaseExpansion(economyPlayer(), 7, rt::Value::null()));
    EXPECT_EQ(logLinesWith("Tried to purchase homeworld expansion storeItem 7 but player already had it.").size(), 1u);
    EXPECT_EQ(m_Player->homeworldExpansions.size(), 1u);

    auto quiet = rt::Object::create();
    // This option holds back the statistic alone: the count of log lines stays at 1 while the
    // event is sent a second time.
    quiet->set("fireStats", false);
    EXPECT_TRUE(HM::purchaseExpansion(economyPlayer(), 8, rt::Value(quiet)));
    EXPECT_EQ(logLinesWith("STAT EVENT: homeworld_expansion").size(), 1u);
    EXPECT_EQ(told, 2);
}

TEST_F(HomeWorldExpansionTest, NoPlayfieldGrantsNothing) {
    m_Economy->playfield = false;
    // Being unable to open any tiles, the purchase has to leave the player's list untouched as
    // well.
    EXPECT_FALSE(HM::canPurchaseExpansion(economyPlayer(), 7));
    EXPECT_FALSE(HM::purchaseExpansion(economyPlayer(), 7, rt::Value::null()));
    EXPECT_TRUE(m_Player->homeworldExpansions.empty());
    EXPECT_TRUE(m_Economy->playfieldCalls.empty());
}

// The store's expansion item: paid once, granted through the player's rewards.
TEST_F(HomeWorldExpansionTest, AStoreExpansionItemIsPaidAndOwned) {
    // Replaces the player services with the ones the game uses for a playfield, and keeps the
    // previous ones for the end of the test.
    auto previous = game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
    // Starts with no loot handlers, then registers the one of this player, through which the
    // bought reward is granted.
    managers::LootManager::reset();
    m_Player->registerLootHandler();
    auto item = std::make_shared<managers::vo::StoreItemVO>();
    item->id = 7;
    auto reward = std::make_shared<engine::RewardTag>();
    reward->m_Type = engine::RewardTag::kRewardTypeExpansion;
    // The reward's id is the expansion that ends up with the player.
    reward->setId(7);
    reward->setValue(1);
    auto rewards = rt::VectorObject::create(engine::RewardTag::kAlias);
    rewards->items().emplace_back(reward);
    item->m_Rewards = rt::Value(rewards);
    auto costs = rt::VectorObject::create(engine::vo::CostVO::kAlias);
    costs->items().emplace_back(
        std::make_shared<engine::vo::CostVO>(engine::vo::CostVO::kCostTypeCurrency, 600, -1));
    item->m_Costs = rt::Value(costs);

    // 100 short of the price of 600, so the purchase has to grant nothing and take nothing. The
    // balance is checked first, since a game variable may be limited when it is set.
    m_Player->setGameVar("currency", 500);
    ASSERT_EQ(m_Player->getGameVar("currency"), 500);
    managers::StoreManager::buyExpansion(item);
    EXPECT_FALSE(m_Player->hasHomeworldExpansion(7));
    EXPECT_EQ(m_Player->getGameVar("currency"), 500);
    // Enough for the price and below the lunar limit of 1000; 900 - 600 leaves the 300 checked
    // below.
    m_Player->setGameVar("currency", 900);
    ASSERT_EQ(m_Player->getGameVar("currency"), 900) << "within the lunar cap";
    managers::StoreManager::buyExpansion(item);
    EXPECT_TRUE(m_Player->hasHomeworldExpansion(7));
    EXPECT_EQ(m_Player->getGameVar("currency"), 300);
    EXPECT_EQ(m_Economy->playfieldCalls, (std::vector<std::string>{"unlockTiles 7"}));
    // The handler registered above belongs to this test's player, so it is dropped before the test
    // ends.
    managers::LootManager::reset();
    game::PlayerServices::install(std::move(previous));
}

// ---- the build table on a level load -----------------------------------------------------------

TEST_F(HomeWorldExpansionTest, AnEmptyQueueStillSortsAndPlacedTilesGoToRegionZero) {
    HM::init();
    // With nothing queued there are no calls for tiles, but the sorting and the redraw mark still
    // follow.
    HM::updateAddedTiles();
    EXPECT_EQ(m_Economy->playfieldCalls, (std::vector<std::string>{"queueSort true true", "setDisplayListDirty"}));
    m_Economy->playfieldCalls.clear();
    const auto tile = placeBuilding(econ::kLab);
    // The layer comes back as the last number of the addTile and updateTilePosition calls.
    tile->layer = 1;
    HM::addTiles({tile});
    EXPECT_EQ(HM::addedTiles().size(), 1u);
    // Each queued tile gets its region, is added and is positioned, in that order; sorting and the
    // redraw mark come once at the end. The queue is empty afterwards.
    HM::updateAddedTiles();
    const std::string luid = std::to_string(tile->luid());
    EXPECT_EQ(m_Economy->playfieldCalls,
              (std::vector<std::string>{"setTileRegion " + luid + " 0", "addTile " + luid + " 1",
                                        "updateTilePosition " + luid + " 1", "queueSort true true",
                                        "setDisplayListDirty"}));
    EXPECT_TRUE(HM::addedTiles().empty());
    HM::addTile(tile);
    // Empties the queue without placing anything.
    HM::clearAddedTiles();
    EXPECT_TRUE(HM::addedTiles().empty());
}

TEST_F(HomeWorldExpansionTest, StaleBuildTableEntriesGo) {
    const auto built = placeBuilding(econ::kLab);
    const auto stale = placeBuilding(econ::kLab);
    // Moves this entry and the next to the low luids 5 and 6, away from the ones given to placed
    // buildings. What keeps the second in the table is its mark as coming from the level data.
    stale->setLuid(5);
    const auto fromLevel = placeBuilding(econ::kLab);
    fromLevel->setLuid(6);
    fromLevel->m_InWorldBuilderData = true;
    HM::checkHomeworldChanges(nullptr);
    EXPECT_EQ(m_Player->buildTable, (std::vector<std::shared_ptr<engine::Tile>>{built, fromLevel}));

    // A fixed level tile with the same luid wins over the saved entry.
    auto levelTile = std::make_shared<engine::Tile>();
    levelTile->setTag(engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_NATURAL, 3000));
    levelTile->setLuid(6);
    // The setting is the text false, not a boolean. It marks the level tile as one that cannot be
    // moved.
    levelTile->tileGameData()->homeworldMove = "false";
    // The saved entry with luid 6 survived the first check, but now the level brings its own fixed
    // tile with that luid, so the entry goes and the other building stays.
    HM::checkPlayfieldTable({levelTile}, nullptr);
    EXPECT_EQ(m_Player->buildTable, (std::vector<std::shared_ptr<engine::Tile>>{built}));
}

// A beast sent as a reward gift needs a home first: the gift waits through the
// placement (a cancelled one keeps it) and leaves once the beast is housed.
TEST_F(HomeWorldTest, ABeastRewardGiftWaitsForItsHomeAndLeavesOnceHoused) {
    using Gifts = game::hud::FriendsScrollCollection;
    // The gift list is shared by the whole process, so it is emptied at the start and again at the
    // end.
    Gifts::reset();
    auto beast = std::make_shared<engine::RewardTag>();
    beast->m_Type = engine::RewardTag::kRewardTypeBeast;
    beast->setId(12);
    beast->setMonsterLevel(3);
    Gifts::addRewardGift("beast", Gifts::kGiftSourceReferred, beast, "Ada", 1);
    // Counted before the claim, so that both the cancelled and the completed placement can be
    // compared with it.
    const size_t owned = m_Player->m_Pets.size();
    const auto home = habitatOf({});

    // Claiming opens a tile selection and gives nothing yet: the creature is not created until a
    // home is chosen.
    Gifts::claimRewardGift("beast");
    EXPECT_EQ(m_Economy->screens.back(), "startTileSelect 1");
    // A null tap stands for cancelling. The gift stays and no creature has been added.
    m_Economy->playTileSelect({home}, nullptr);
    EXPECT_EQ(Gifts::rewardGiftIds(), std::vector<std::string>{"beast"}) << "a cancelled placement keeps the gift";
    EXPECT_EQ(m_Player->m_Pets.size(), owned);

    // The same gift can be claimed again after the cancelled attempt, and it stays in the list
    // until the habitat is tapped.
    Gifts::claimRewardGift("beast");
    EXPECT_EQ(Gifts::rewardGiftIds(), std::vector<std::string>{"beast"}) << "kept while the placement runs";
    m_Economy->playTileSelect({home}, home);
    EXPECT_TRUE(Gifts::rewardGiftIds().empty());
    ASSERT_EQ(m_Player->m_Pets.size(), owned + 1);
    // The creature takes its kind and level from the reward, 12 and 3, and lives in the habitat
    // that was tapped.
    EXPECT_EQ(m_Player->m_Pets.back()->id(), 12);
    EXPECT_EQ(m_Player->m_Pets.back()->level(), 3);
    EXPECT_EQ(BM::getPetHome(m_Player->m_Pets.back())->getTileLuid(), home->luid());
    Gifts::reset();
}

} // namespace

#endif
