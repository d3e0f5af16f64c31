// Jobs with creatures: breeding, housing, crystallising and crystal fusing,
// over a small creature catalogue (three rarities, four elements, five
// monsters and their egg items).

#if VEX_HAVE_STANDIN

#include "managers/EconomyFixture.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanNameTag.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/TalismanTypeTag.h"
#include "engine/creatures/vo/BreedRuleVO.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterOutcomeVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/defs/vo/TimeLengthVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <tuple>

namespace {

using vex::test::EconomyFixture;
namespace econ = vex::test::econ;
using BM = managers::BuildingManager;

// The alias names the element type of the vector. An empty item list is fine: the talisman names
// and types below are stored that way, so that their keys are present.
rt::Value petJobsVector(const char* alias, const std::vector<rt::Value>& items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = items;
    return rt::Value(vector);
}

// Adds creatures to the economy fixture and offers short helpers for pets, job options and event
// counts. The catalogue is built anew for each test, which is why some tests change rarity records
// in place and do not put them back.
class BuildingPetJobsTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The three m_More members are filled before loadCatalogue runs, since nothing after that
        // call would pick them up.
        m_MoreData = [](rt::Object& table) { addCreatures(table); };
        m_MoreTuning = {{"petSkinRarity", {1}}};
        // Rarities and elements come before the monsters, which refer to them by id.
        m_MoreCatalogues = [] {
            managers::MonsterRarityManager::init();
            managers::ElementManager::init();
            managers::MonsterManager::init();
            managers::TalismanManager::init();
        };
        loadCatalogue(vex::test::kEconomyCatalogue, vex::test::kEconomyItemRows);
    }
    void TearDown() override {
        // The pets were made through the player, so these references are dropped before the base
        // class takes its world down.
        m_Pets.clear();
        EconomyFixture::TearDown();
    }

    // Rarities 1 common, 2 uncommon (offspring: themselves; common at the
    // top creature level: rare), 3 rare (none); element e strong against
    // e % 4 + 1; monsters 11, 12 (three skins), 13 common of elements 1, 2,
    // 3, 21 uncommon of 3, 31 rare of 1; eggs 9xx.
    static void addCreatures(rt::Object& table) {
        const char* names[] = {"common", "uncommon", "rare"};
        std::vector<rt::Value> rarities;
        for (int32_t id = 1; id <= 3; ++id) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            rarity->m_Id = id;
            rarity->m_Name = names[id - 1];
            rarity->m_SellPrice = 10;
            // A cap of 100 from player level 1 trims nothing, so caps play no part until a test
            // lowers them.
            rarity->m_BreedingCapsByPlayerLevel->set("1", rt::Value(100));
            // Rare gets no weights of its own at either end. Tests with a rare parent rely on this
            // to make the search step down to uncommon.
            if (id < 3)
                rarity->m_OffspringRarityWeightsAtMinLevel->set(std::to_string(id), rt::Value(100));
            // Old common parents breed rare children.
            if (id == 1)
                rarity->m_OffspringRarityWeightsAtMaxLevel->set("3", rt::Value(100));
            rarity->m_BreedingTime = std::make_shared<engine::vo::TimeLengthVO>();
            // 100, 200 and 300 seconds. Two common parents average 100, which the breeder's factor
            // of 0.5 turns into the 50 that the breeding tests expect.
            rarity->m_BreedingTime->m_Seconds = 100 * id;
            rarities.emplace_back(rarity);
        }
        std::vector<rt::Value> elements;
        for (int32_t id = 1; id <= 4; ++id) {
            auto element = std::make_shared<managers::vo::ElementVO>();
            element->m_Id = id;
            element->m_Name = "element" + std::to_string(id);
            element->m_Strong = rt::Vector<int32_t>::create();
            // Forms a ring: 1 beats 2, 2 beats 3, 3 beats 4 and 4 beats 1.
            element->m_Strong->push(id % 4 + 1);
            element->m_Weak = rt::Vector<int32_t>::create();
            elements.emplace_back(element);
        }
        std::vector<rt::Value> monsters;
        std::vector<rt::Value> loot;
        for (auto [id, rarity, element] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
                 {11, 1, 1}, {12, 1, 2}, {13, 1, 3}, {21, 2, 3}, {31, 3, 1}}) {
            auto monster = std::make_shared<engine::MonsterTag>();
            monster->id = id;
            monster->name = "monster_" + std::to_string(id);
            monster->rarityId = rarity;
            monster->elementId = element;
            monster->m_BreedingScarcity = 1;
            // Only this monster has skins, so it is the one the rare skin draw is tested with. Its
            // list positions 0, 1 and 2 are what skinIndex reports, not the ids 70 to 72.
            if (id == 12)
                monster->m_Skins = rt::Vector<int32_t>::create(std::vector<int32_t>{70, 71, 72});
            monsters.emplace_back(monster);
            auto egg = std::make_shared<engine::LootTag>();
            // Each monster has an egg item of the same rarity and element, with an id that follows
            // from its own: monster 13 hatches from loot 913.
            egg->id = 900 + id;
            egg->invenType = "egg";
            egg->eggRarityTypeId = rarity;
            egg->eggElementId = element;
            loot.emplace_back(egg);
        }
        // Each list goes under the data key of the manager that reads it, in the vector type of
        // its records.
        table.set(managers::MonsterRarityManager::kDataKey,
                  petJobsVector(managers::vo::MonsterRarityTagVO::kAlias, rarities));
        table.set(managers::ElementManager::kDataKey, petJobsVector(managers::vo::ElementVO::kAlias, elements));
        table.set(managers::MonsterManager::kDataKey, petJobsVector(engine::MonsterTag::kAlias, monsters));
        table.set("LootManager.lootTags", petJobsVector(engine::LootTag::kAlias, loot));
        // One talisman recipe, uncommon.
        auto recipe = std::make_shared<engine::TalismanRecipeTag>();
        recipe->id = 77;
        recipe->m_Rarity = 2;
        recipe->m_RollRarity = 100;
        table.set(managers::TalismanManager::kDataKey, petJobsVector(engine::TalismanRecipeTag::kAlias, {rt::Value(recipe)}));
        table.set(managers::TalismanManager::kDataKeyNames, petJobsVector(engine::TalismanNameTag::kAlias, {}));
        table.set(managers::TalismanManager::kDataKeyTypes, petJobsVector(engine::TalismanTypeTag::kAlias, {}));
    }

    // Makes the pet through the player, so that the player owns it, and keeps a reference so that
    // a test can still look at a pet after a job has consumed it.
    std::shared_ptr<engine::Pet> pet(int32_t monsterId, int32_t level = 1) {
        auto made = m_Player->newPetById(monsterId, level, rt::Value::null(), "test", rt::Value::null());
        m_Pets.push_back(made);
        return made;
    }
    // Breeding names its parents by object, while housing below names its pet by index.
    static managers::AppointmentOptions breed(const std::shared_ptr<engine::Pet>& one,
                                              const std::shared_ptr<engine::Pet>& two) {
        managers::AppointmentOptions options;
        options.parentOnePet = one;
        options.parentTwoPet = two;
        return options;
    }
    static managers::AppointmentOptions housing(const std::shared_ptr<engine::Pet>& pet) {
        managers::AppointmentOptions options;
        options.petIndex = pet->getIndex();
        return options;
    }
    // Returns a handle for seen(), not a count. Counting begins at this call, so events sent
    // earlier are left out; tests place the call just before the step they want to measure. The
    // listener and m_Counters share each counter.
    int32_t countEvents(std::string_view type) {
        auto counter = std::make_shared<int32_t>(0);
        m_Player->addEventListener(type, [counter](gpu2d::events::Event&) { ++*counter; });
        m_Counters.push_back(counter);
        return static_cast<int32_t>(m_Counters.size()) - 1;
    }
    int32_t seen(int32_t counter) const { return *m_Counters[static_cast<size_t>(counter)]; }

    std::vector<std::shared_ptr<engine::Pet>> m_Pets;
    std::vector<std::shared_ptr<int32_t>> m_Counters;
};

TEST_F(BuildingPetJobsTest, BreedingTakesTheParentsAndRollsTheEgg) {
    auto breeder = placeBuilding(econ::kBreeder);
    auto one = pet(11);
    auto two = pet(12);
    const int32_t swaps = countEvents("EVENT_SWAP_INVENTORY_CRITTER");
    // Type 0 leaves the kind of job to the building: the breeder files it as type 1, a habitat as
    // type 3 and a crystallizer as type 11. Slot -2 names no slot, and the job is then found in
    // slot 0.
    ASSERT_EQ(BM::scheduleAppointment(breeder, 0, -2, breed(one, two)), 0);
    EXPECT_TRUE(one->inBreeding());
    EXPECT_TRUE(two->inBreeding());
    // One event for the whole job, not one for each parent.
    EXPECT_EQ(seen(swaps), 1);
    // The parents have elements 1 and 2 and offer only common children. That leaves 11, 12 and 13
    // as candidates; 11 and 12 share a parent's element, so 13 is the sole choice and the roll
    // cannot change the result.
    const auto job = BM::getAppointmentData(breeder, 1, 0);
    EXPECT_EQ(job->getEggData()->getMonsterId(), 13) << "neither parent's element nor one strong against them";
    EXPECT_EQ(job->getEggData()->getLootId(), 913);
    EXPECT_EQ(job->getEggData()->getVariantChance(), 1.0);
    EXPECT_EQ(job->getDuration(), 50) << "(100 + 100) / 2 at the breeder's 0.5";
    // The refusal differs from the -4 for unfit parents: the same pair was accepted a moment ago.
    EXPECT_EQ(BM::scheduleAppointment(breeder, 0, -2, breed(one, two)), -1);
}

TEST_F(BuildingPetJobsTest, BreedingRefusals) {
    auto breeder = placeBuilding(econ::kBreeder);
    auto one = pet(11);
    // Built straight from the tag instead of through the player. Monster 12 is otherwise a valid
    // partner for 11, so ownership is the only thing that can refuse it.
    auto stranger = std::make_shared<engine::Pet>(managers::MonsterManager::getTagById(12), 1, rt::Value::null(), 7);
    struct Case {
        const char* what;
        managers::AppointmentOptions options;
        int32_t code;
    };
    const std::vector<Case> cases = {
        {"no parents", {}, -3},
        {"itself", breed(one, one), -4},
        {"not the player's", breed(one, stranger), -4},
    };
    // canScheduleAppointment only asks and books nothing, so the cases can share one breeder and
    // one pet.
    for (const Case& c : cases)
        EXPECT_EQ(BM::canScheduleAppointment(breeder, 0, -2, c.options), c.code) << c.what;
}

// The uncommon parent is the stronger, so the child must be uncommon. The only uncommon monster is
// 21, whose element 3 is also that parent's element, so no candidate is left.
TEST_F(BuildingPetJobsTest, ABreedingWithoutAPossibleChildChangesNothing) {
    auto breeder = placeBuilding(econ::kBreeder);
    auto one = pet(11);
    auto two = pet(21);
    EXPECT_EQ(BM::scheduleAppointment(breeder, 0, -2, breed(one, two)), -4);
    // The child is settled before anything is booked: on refusal neither parent is marked and no
    // job remains.
    EXPECT_FALSE(one->inBreeding());
    EXPECT_FALSE(two->inBreeding());
    EXPECT_FALSE(BM::isAppointmentScheduled(breeder, 1, -1));
    EXPECT_EQ(logLinesWith("breeding refused, no child").size(), 1u);
}

TEST_F(BuildingPetJobsTest, ARareParentStepsDownToALessRareRaritysWeights) {
    const auto rare = managers::MonsterManager::getTagById(31);
    const auto common = managers::MonsterManager::getTagById(11);
    // The common parent is older, 5 against 1, which shows that rarity outranks level. The result
    // lists each rarity, with 0 for those that cannot come up.
    const auto weights = managers::BreedingManager::getChildRarityWeights(rare, common, 1, 5, 1);
    EXPECT_EQ(weights, (managers::BreedingManager::Weights{{1, 0}, {2, 100}, {3, 0}}))
        << "the rare parent (stepped down to uncommon) is still the stronger";
}

TEST_F(BuildingPetJobsTest, AHousedParentIsPausedWhileBreedingAndResumedAfter) {
    auto habitat = placeBuilding(econ::kHabitat);
    auto breeder = placeBuilding(econ::kBreeder);
    auto one = pet(11);
    auto two = pet(12);
    // The pet has to be housed before it breeds, so that there is a running home job to pause.
    ASSERT_EQ(BM::scheduleAppointment(habitat, 0, -2, housing(two)), 0);
    ASSERT_EQ(BM::scheduleAppointment(breeder, 0, -2, breed(one, two)), 0);
    // The same job object is checked again after the breeding, so the home is resumed and not
    // booked anew.
    const auto home = BM::getAppointmentData(habitat, 3, 0);
    EXPECT_TRUE(home->isPaused());
    // Registered after the breeding was booked, so the single event counted below comes from its
    // completion.
    const int32_t swaps = countEvents("EVENT_SWAP_INVENTORY_CRITTER");
    // Exactly the length of the breeding: the mean of 100 and 100, times 0.5.
    advance(50);
    BM::completeAppointment(breeder, 1, 0);
    EXPECT_FALSE(home->isPaused());
    EXPECT_EQ(seen(swaps), 1);
    EXPECT_FALSE(two->inBreeding());
    EXPECT_FALSE(BM::isAppointmentScheduled(breeder, 1, -1));
}

TEST_F(BuildingPetJobsTest, CancellingJobsOfAPetCancelsItsHomeAndItsBreeding) {
    auto habitat = placeBuilding(econ::kHabitat);
    auto breeder = placeBuilding(econ::kBreeder);
    auto one = pet(11);
    auto two = pet(12);
    ASSERT_EQ(BM::scheduleAppointment(habitat, 0, -2, housing(two)), 0);
    ASSERT_EQ(BM::scheduleAppointment(breeder, 0, -2, breed(one, two)), 0);
    // Only the second parent's index is given, yet the breeding as a whole ends, so the first
    // parent is released too.
    BM::cancelAppointmentsUsingPet(two->getIndex());
    EXPECT_FALSE(BM::isAppointmentScheduled(habitat, 3, -1));
    EXPECT_FALSE(BM::isAppointmentScheduled(breeder, 1, -1));
    EXPECT_FALSE(one->inBreeding());
    EXPECT_TRUE(BM::isBuildingIdle(habitat));
}

// The two buildings follow different rules during an upgrade, job type 4. A home job is accepted
// but stands still from the start, while a breeding booked in the same state keeps running. A
// change to the pausing has to keep both.
TEST_F(BuildingPetJobsTest, FarmingDuringAHabitatUpgradeStartsPausedAndBreedingDuringABreederUpgradeRuns) {
    auto habitat = placeBuilding(econ::kHabitat);
    managers::AppointmentOptions upgrade;
    upgrade.flags = 1;
    ASSERT_EQ(BM::scheduleAppointment(habitat, 4, -2, upgrade), 0);
    ASSERT_EQ(BM::scheduleAppointment(habitat, 0, -2, housing(pet(11))), 0);
    EXPECT_TRUE(BM::getAppointmentData(habitat, 3, 0)->isPaused());
    auto breeder = placeBuilding(econ::kBreeder);
    ASSERT_EQ(BM::scheduleAppointment(breeder, 4, -2, upgrade), 0);
    ASSERT_EQ(BM::scheduleAppointment(breeder, 0, -2, breed(pet(11), pet(12))), 0);
    EXPECT_FALSE(BM::getAppointmentData(breeder, 1, 0)->isPaused());
}

TEST_F(BuildingPetJobsTest, CrystalsNeedStorageAndElement408FitsAll) {
    auto crystallizer = placeBuilding(econ::kCrystallizer);
    // Makes a new crystal on each call, so no two jobs share one.
    const auto crystal = [](int32_t element) {
        auto made = std::make_shared<game::tracked::CrystalDataVO>();
        made->setElementId(element);
        return made;
    };
    managers::AppointmentOptions enhance;
    enhance.petIndex = pet(11)->getIndex();
    // Monster 11 has element 1, so a crystal of element 2 is refused with -9. The same pet and
    // options pass once the crystal has element 408.
    enhance.crystalData = crystal(2);
    EXPECT_EQ(BM::canScheduleAppointment(crystallizer, 9, -2, enhance), -9);
    enhance.crystalData = crystal(408);
    EXPECT_EQ(BM::canScheduleAppointment(crystallizer, 9, -2, enhance), 0);

    managers::AppointmentOptions crystallise;
    crystallise.petIndex = pet(12)->getIndex();
    ASSERT_EQ(BM::scheduleAppointment(crystallizer, 0, -2, crystallise), 0);
    // The pet is gone as soon as the job is booked, not when it completes. The index in the
    // options outlives it and is used here to show that nothing is found.
    EXPECT_EQ(m_Player->getPetByPetIndex(*crystallise.petIndex), nullptr) << "consumed";
    // The storage fills before the crystal is done: the crystal waits.
    for (int32_t slot = 0; slot < 2; ++slot) {
        managers::AppointmentOptions store;
        store.crystalData = crystal(1);
        ASSERT_EQ(BM::scheduleAppointment(crystallizer, 10, slot, store), 0);
    }
    // With no storage free, completing does not end the job: it stays booked and holds the
    // finished crystal, and one log line tells why.
    BM::completeAppointment(crystallizer, 11, 0);
    const auto job = BM::getAppointmentData(crystallizer, 11, 0);
    EXPECT_TRUE(job->isScheduled());
    EXPECT_TRUE(job->getCrystalData()->isValid());
    EXPECT_EQ(logLinesWith("no idle crystal storage").size(), 1u);
    crystallise.petIndex = pet(13)->getIndex();
    // Frees the crystallizer's own slot first, so the -8 that follows can only come from the full
    // storage. A new job is thus refused at the start, although a running one may wait at its end.
    BM::cancelAppointment(crystallizer, 11, 0);
    EXPECT_EQ(BM::canScheduleAppointment(crystallizer, 0, -2, crystallise), -8);
}

TEST_F(BuildingPetJobsTest, AFusionWithoutALunarCostIsAffordableButWaitsForAnUpgrade) {
    auto fusion = placeBuilding(econ::kFusion);
    managers::AppointmentOptions options;
    options.basePet = pet(11);
    options.feederPet = pet(12);
    // The player has nothing to pay with, so the affordable result below has to come from the
    // absence of a cost.
    ASSERT_LE(m_Player->getGameVar("currency"), 0) << "no lunar";
    // An empty optional means that there is nothing to pay, and the cost check then passes. Both
    // are asked before the upgrade is booked, so the later -7 is not about costs.
    EXPECT_EQ(BM::getCostsForAppointment(fusion, 7, -2, options), std::nullopt);
    EXPECT_TRUE(BM::checkCostsForAppointment(fusion, 7, -2, options));
    managers::AppointmentOptions upgrade;
    // Without this flag the upgrade could be refused for its price, since the player has no
    // currency.
    upgrade.flags = BM::kSchedulingFlagIgnoreCosts;
    ASSERT_EQ(BM::scheduleAppointment(fusion, 4, -2, upgrade), 0);
    EXPECT_EQ(BM::scheduleAppointment(fusion, 7, -2, options), -7) << "not while the chamber upgrades";
}

TEST_F(BuildingPetJobsTest, EggsSellForAtLeastOneAndHatchIntoLevelOnePets) {
    // The egg is filled by hand and belongs to no job, which shows that selling and hatching need
    // only the data it carries.
    managers::vo::EggDataVO egg;
    egg.setMonsterId(13);
    egg.setLootId(913);
    EXPECT_EQ(egg.calcSellValue(), 1);
    const auto hatched = managers::BreedingManager::hatchEgg(egg);
    ASSERT_TRUE(hatched);
    EXPECT_EQ(hatched->level(), 1);
    egg.reset();
    EXPECT_FALSE(egg.isValid());
    // A loot id alone makes the egg valid again; the monster id was cleared by the reset.
    egg.setLootId(5);
    EXPECT_TRUE(egg.isValid());
}

// ---- breeding rules ------------------------------------------------------------------------------

TEST_F(BuildingPetJobsTest, TheStrongerParentGivesTheChildsRarityWeights) {
    using Weights = managers::BreedingManager::Weights;
    // Each case gives the two monster ids with their levels and the weights expected for the
    // child.
    struct Case {
        const char* what;
        int32_t one, levelOne, two, levelTwo;
        Weights weights;
    };
    // The stronger parent's weights count fully ("breedingStrongBeastWeight" 1).
    // A common parent at level 13 offers common 75, rare 25; at 25 rare only.
    const std::vector<Case> cases = {
        // The same weights either way: nothing tells the parents apart.
        {"equal rarity and level", 11, 1, 12, 1, {{1, 100}, {2, 0}, {3, 0}}},
        {"equal rarity, parent one older", 11, 25, 12, 1, {{1, 0}, {2, 0}, {3, 100}}},
        {"equal rarity, parent two older", 11, 1, 12, 25, {{1, 0}, {2, 0}, {3, 100}}},
        {"rarer parent one at a lower level", 21, 1, 11, 13, {{1, 0}, {2, 100}, {3, 0}}},
        {"rarer parent two at a lower level", 11, 13, 21, 1, {{1, 0}, {2, 100}, {3, 0}}},
    };
    // For example, with parent one at level 25 and parent two at level 1, both common, the older
    // one is the stronger. Its top level weights offer rare 100, and the younger one's common 100
    // does not count. Player level 1 has caps of 100, so nothing is trimmed.
    for (const Case& c : cases) {
        EXPECT_EQ(managers::BreedingManager::getChildRarityWeights(managers::MonsterManager::getTagById(c.one),
                                                                   managers::MonsterManager::getTagById(c.two),
                                                                   c.levelOne, c.levelTwo, 1),
                  c.weights)
            << c.what;
    }
}

TEST_F(BuildingPetJobsTest, CapsMoveTheExcessToTheNextLessRareRarity) {
    // Returns the catalogue's own record, so the weights and caps set through it are the ones the
    // breeding rules read.
    const auto rarity = [](int32_t id) { return managers::MonsterRarityManager::getRarity(rt::Value(id)); };
    // Common parents offering common 20, uncommon 50, rare 30.
    for (const auto& [id, weight] : std::vector<std::pair<int32_t, int32_t>>{{1, 20}, {2, 50}, {3, 30}})
        rarity(1)->m_OffspringRarityWeightsAtMinLevel->set(std::to_string(id), rt::Value(weight));
    const auto common = managers::MonsterManager::getTagById(11);
    struct Case {
        std::vector<double> caps; // common, uncommon, rare
        managers::BreedingManager::Weights weights;
        std::vector<std::string> logs;
    };
    // Caps are applied from rare downwards on 20, 50, 30. In the first case rare keeps 10 and
    // passes 20 on, so uncommon has 70. In the second uncommon also keeps 10 and passes 60 on, so
    // common has 80. In the third common keeps 50 and the last 30 have nowhere to go, which leaves
    // a total of 70.
    const std::vector<Case> cases = {
        {{100, 100, 10}, {{1, 20}, {2, 70}, {3, 10}}, {}},
        {{100, 10, 10}, {{1, 80}, {2, 10}, {3, 10}}, {}},
        {{50, 10, 10},
         {{1, 50}, {2, 10}, {3, 10}},
         {"BreedingManager left with overflow of 30 when capping breeding by player level 1",
          "BreedingManager total weights amounted to 70"}},
    };
    for (const Case& c : cases) {
        for (int32_t id = 1; id <= 3; ++id)
            rarity(id)->m_BreedingCapsByPlayerLevel->set("1", rt::Value(c.caps[static_cast<size_t>(id - 1)]));
        // Lines of the case before would otherwise be counted again.
        m_LogLines.clear();
        // The logs are compared right after this call, because the weights asked for next apply
        // the same caps and may log as well.
        const auto table = managers::BreedingManager::getChildRarityRollTableByTag(common, common, 1, 1, 1);
        EXPECT_EQ(logLinesWith("BreedingManager "), c.logs) << c.caps[0];
        EXPECT_EQ(managers::BreedingManager::getChildRarityWeights(common, common, 1, 1, 1), c.weights) << c.caps[0];
        // The roll table must hold a rarity exactly when its weight is above 0, which here is true
        // of all three in each case.
        for (const auto& [id, weight] : c.weights)
            EXPECT_EQ(table.hasIndexChance(id), weight > 0) << c.caps[0] << " " << id;
    }
}

TEST_F(BuildingPetJobsTest, WithoutWeightsDownToTheLeastRareTheChildHasNone) {
    // Rare has no weights from the start. With common and uncommon emptied too, the step down from
    // rare finds nothing at any rarity.
    for (int32_t id = 1; id <= 2; ++id) {
        const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(id));
        rarity->m_OffspringRarityWeightsAtMinLevel = rt::Object::create();
        rarity->m_OffspringRarityWeightsAtMaxLevel = rt::Object::create();
    }
    const auto rare = managers::MonsterManager::getTagById(31);
    // The result still names the three rarities, each with 0, instead of being empty.
    EXPECT_EQ(managers::BreedingManager::getChildRarityWeights(rare, rare, 1, 1, 1),
              (managers::BreedingManager::Weights{{1, 0}, {2, 0}, {3, 0}}));
    auto breeder = placeBuilding(econ::kBreeder);
    auto one = pet(31);
    auto two = pet(31);
    // With all weights at 0 no child can be rolled, so the booking is refused with the same -4 as
    // a pair without a fitting monster, and the parents stay free.
    EXPECT_EQ(BM::scheduleAppointment(breeder, 0, -2, breed(one, two)), -4);
    EXPECT_FALSE(one->inBreeding());
}

TEST_F(BuildingPetJobsTest, TheRareSkinDrawNeverPicksTheOrdinarySkin) {
    struct Case {
        const char* what;
        int32_t monsterId;
        double variantChance;
        std::set<int32_t> skinIndexes;
    };
    // "petSkinRarity" 1: a variant chance of 1 always draws, 0 never.
    const std::vector<Case> cases = {
        {"no skins", 13, 1.0, {0}},
        {"no chance", 12, 0.0, {0}},
        {"a sure draw among three skins", 12, 1.0, {1, 2}},
    };
    // A fixed seed gives the same draws on each run. The random source holds this object by
    // reference, so it is usable only while the test runs.
    engine::Rand seeded(7);
    auto previous = engine::MathUtils::setRandomSource([&seeded] { return seeded.random(); });
    managers::vo::EggDataVO egg;
    for (const Case& c : cases) {
        // One egg serves all cases, so both values that steer the draw are set again for each.
        egg.setMonsterId(c.monsterId);
        egg.setVariantChance(c.variantChance);
        std::set<int32_t> seen;
        // Comparing the whole set after 50 hatches checks two things at once: index 0 does not
        // turn up in the sure draw, and both other skins do.
        for (int i = 0; i < 50; ++i) {
            const auto hatched = managers::BreedingManager::hatchEgg(egg);
            ASSERT_TRUE(hatched) << c.what;
            seen.insert(hatched->skinIndex());
        }
        EXPECT_EQ(seen, c.skinIndexes) << c.what;
    }
    engine::MathUtils::setRandomSource(std::move(previous));
}

TEST_F(BuildingPetJobsTest, XmlRulesWithoutAnIdAndOutcomesWithoutAMonsterAreDropped) {
    pugi::xml_document document;
    // Four rules go in and two remain. The one with id 0 and the one without an id are dropped; 4
    // and 5 are kept in their order. The second outcome of rule 4 has a rarity but no monster, so
    // only that outcome is dropped, not its rule.
    ASSERT_TRUE(document.load_string(R"(<rules>
        <breed_rule><id>0</id><parent_one_id>11</parent_one_id><outcome><monster_id>13</monster_id></outcome></breed_rule>
        <breed_rule><id>4</id><parent_one_id>11</parent_one_id><parent_two_id>12</parent_two_id><override>true</override>
          <outcome><monster_id>13</monster_id><rarity>1</rarity></outcome><outcome><rarity>2</rarity></outcome></breed_rule>
        <breed_rule><parent_one_id>12</parent_one_id></breed_rule>
        <breed_rule><id>5</id></breed_rule>
    </rules>)"));
    managers::BreedingManager::parseXML(document.child("rules"));
    const auto& rules = managers::BreedingManager::allBreedRules();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0]->id, 4);
    EXPECT_EQ(rules[0]->parentOne, 11);
    EXPECT_EQ(rules[0]->parentTwo, 12);
    EXPECT_TRUE(rules[0]->ruleOverride);
    const auto outcomes = rules[0]->outcome.as<rt::VectorObject>()->itemsAs<managers::vo::MonsterOutcomeVO>();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0]->id, 13);
    EXPECT_EQ(outcomes[0]->rarity, 1);
    EXPECT_EQ(rules[1]->id, 5);
    // A missing parent reads as -1, and a missing override as false.
    EXPECT_EQ(rules[1]->parentOne, -1);
    EXPECT_FALSE(rules[1]->ruleOverride);
    // Parsing also stores the rules in the data table under the manager's own key, and only the
    // two that were kept.
    const auto stored = managers::GlobalDataManager::getData(managers::BreedingManager::kDataKey);
    ASSERT_TRUE(stored.as<rt::VectorObject>());
    EXPECT_EQ(stored.as<rt::VectorObject>()->items().size(), 2u);
}

TEST_F(BuildingPetJobsTest, AForgeUpgradeOpensTheRecipeDialogOnlyForARecipe) {
    auto forge = placeBuilding(econ::kForge);
    const auto tag = BM::getTag(econ::kForge);
    // Recipe 77 is the only one in the catalogue, so this first upgrade has just one recipe it can
    // give.
    BM::upgradeBuilding(tag, BM::buildingDataOf(forge), -1);
    EXPECT_EQ(m_Economy->calls, (std::vector<std::string>{"talismanRecipeDialog 77"})) << "uncommon, the level's order";
    EXPECT_TRUE(managers::TalismanManager::doesOwnRecipe(77));
    // Cleared so that the last check sees only the two upgrades that follow. By then 77 is owned,
    // and an upgrade without a recipe to give opens no dialog.
    m_Economy->calls.clear();
    BM::upgradeBuilding(tag, BM::buildingDataOf(forge), -1);
    BM::upgradeBuilding(tag, BM::buildingDataOf(forge), 1);
    EXPECT_TRUE(m_Economy->calls.empty()) << "no rare recipe; the uncommon one is owned";
}

TEST_F(BuildingPetJobsTest, BreedableRaritiesByPlayerLevel) {
    const auto rare = managers::MonsterRarityManager::getRarity(rt::Value(3));
    // Each rarity has a cap from level 1 on, so the rarest one is the answer.
    EXPECT_EQ(managers::BreedingManager::getHighestBreedRarityAtPlayerLevel(1), rare);
    rare->m_BreedingCapsByPlayerLevel = rt::Object::create();
    // The first level with a cap is the first at which the rarity can be bred. With rare starting
    // at 7, a player at level 1 gets only as far as uncommon, id 2.
    rare->m_BreedingCapsByPlayerLevel->set("7", rt::Value(5));
    EXPECT_EQ(managers::BreedingManager::getLowestPlayerLevelToBreedRarity(rare), 7);
    EXPECT_EQ(managers::BreedingManager::getHighestBreedRarityAtPlayerLevel(1)->m_Id, 2);
    rare->m_BreedingCapsByPlayerLevel = rt::Object::create();
    EXPECT_EQ(managers::BreedingManager::getLowestPlayerLevelToBreedRarity(rare), 100) << "never breedable";
    // Rare was emptied above. Once common and uncommon have no caps either, no rarity is breedable
    // and the result is null, which a caller has to expect.
    for (int32_t id = 1; id <= 2; ++id)
        managers::MonsterRarityManager::getRarity(rt::Value(id))->m_BreedingCapsByPlayerLevel = rt::Object::create();
    EXPECT_EQ(managers::BreedingManager::getHighestBreedRarityAtPlayerLevel(1), nullptr);
}

} // namespace

#endif
