/*
 * Checks the definition start-up steps in two ways. The plain tests read the step list itself, its
 * order and its declared dependencies. The fixture tests, built only with VEX_HAVE_STANDIN, load
 * the bundled content table and, where they need the catalogues, register the steps, start
 * InitManager and send it a single timer event. They then ask the catalogues and the lookups bound
 * to them for answers. The managers keep their state in statics, so the fixture resets them before
 * and after each of its tests.
 */
#include "managers/session/DefsStartupSteps.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/CatalogueServices.h"
#include "engine/defs/Defs.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/loot/RewardTagLookups.h"
#include "engine/defs/loot/TournamentRewardTag.h"
#include "engine/defs/vo/BuildingChargeVO.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/tiles/TileTag.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SessionServices.h"
#include "managers/session/StatsManager.h"
#include "managers/events/SpecialEventsManager.h"
#include "reel/mold/PointRecord.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef VEX_HAVE_STANDIN // the content compiler comes with the stand-in's tests
#include "support/BundledContent.h"
#endif

namespace {

using managers::DefsStartupSteps;
using managers::InitManager;

// Start-up order of the catalogues; each step waits only for steps before it
// or for the data, localisation and A/B test steps.
constexpr std::string_view kDefsStartupOrder[] = {
    "ABTestManager",
    "Settings",
    "Macro",
    "FeaturedManager",
    "MonsterRarityManager",
    "ElementManager",
    "EffectTags",
    "SpecialEventsManager",
    "MonsterManager",
    "TileTags",
    "LootManager",
    "StoreManager",
    "LevelTags",
    "CampaignManager",
    "ChallengeManager",
    "PlayerTitleManager",
    "TalismanManager",
    "FilenameTagVO",
    "DummyPlayerTags",
    "StatsManager",
    "SkillPointManager",
    "TutorialManager",
    "DailyBonusManager",
};

// Walks the steps once with two trackers: next moves forward through kDefsStartupOrder, and known
// collects the names already passed. Names in the order list that have no step are skipped over,
// so the list may hold more than steps() does.
TEST(DefsStartupSteps, StepsFollowTheCatalogueOrderAndWaitForEarlierSteps) {
    // These two are not part of steps(), so they count as known from the beginning.
    std::vector<std::string_view> known = {"GlobalDataManager", "LocalizationManager"};
    const std::string_view* next = std::begin(kDefsStartupOrder);
    for (const DefsStartupSteps::Step& step : DefsStartupSteps::steps()) {
        // The search resumes at the last match, not at the top of the list. If MonsterManager came
        // before ElementManager, the search for ElementManager would run to the end and the
        // assertion below would stop the test.
        next = std::find(next, std::end(kDefsStartupOrder), step.name);
        ASSERT_NE(next, std::end(kDefsStartupOrder)) << step.name << " is out of order or unknown";
        for (std::string_view dependency : step.dependencies) {
            // An empty name stands for no dependency and is not looked up.
            if (!dependency.empty())
                EXPECT_NE(std::find(known.begin(), known.end(), dependency), known.end())
                    << step.name << " waits for " << dependency;
        }
        // Added only after its own dependencies were checked, so a step that waits for itself or
        // for a later step fails.
        known.push_back(step.name);
    }
}

#ifdef VEX_HAVE_STANDIN

// Ticks without the asset and HUD work of a running game.
class DefsStartupQuietServices : public managers::SessionServices {
public:
    void updateHud() override {}
    void updateAssets(double, uint32_t) override {}
};

// SetUp swaps in quiet services and a log sink that collects errors; TearDown puts the previous
// ones back.
class DefsStartupStepsTest : public testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the bindings are made, because resetAll also calls
        // CatalogueBindings::reset.
        resetAll();
        m_PreviousServices = managers::SessionServices::install(std::make_shared<DefsStartupQuietServices>());
        managers::bindEngineServices();
        m_PreviousSink =
            rt::Log::setSink([this](rt::LogLevel level, std::string_view channel, std::string_view message) {
                // Messages of other levels are dropped, so an empty m_Errors means that no error
                // was logged, not that the log was silent.
                if (level == rt::LogLevel::Error)
                    m_Errors.push_back(std::string(channel) + ": " + std::string(message));
            });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        rt::Log::setSink(m_PreviousSink);
        managers::SessionServices::install(m_PreviousServices);
        engine::CatalogueServices::install(nullptr);
        resetAll();
    }
    // BuildingManager is not reset here, so a test that calls its init also calls its reset.
    static void resetAll() {
        InitManager::reset();
        engine::Defs::current().reset();
        managers::ABTestManager::reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        managers::StatsManager::reset();
        managers::SpecialEventsManager::reset();
        managers::CatalogueBindings::reset();
    }

    // The bundled table read and every step run, as start-up does.
    void startOnTheBundledTable() {
        // The table is in place before the steps are registered. The GlobalDataManager step
        // therefore has an empty start function, and its inited check can already answer true.
        vex::test::loadContentTable();
        InitManager::registerFunction(
            "GlobalDataManager", [] {}, &managers::GlobalDataManager::inited);
        InitManager::registerFunction("LocalizationManager", &managers::LocalizationManager::init,
                                      &managers::LocalizationManager::inited, "GlobalDataManager");
        DefsStartupSteps::registerSteps();
        bool isComplete = false;
        InitManager::start([&isComplete] { isComplete = true; });
        const auto tick = rt::Event::create(rt::Event::kTimer);
        // One timer event has to carry the whole chain: a step that needed a second tick would
        // leave isComplete false.
        InitManager::update(*tick);
        // A failed ASSERT returns only from this helper, not from the test that called it. Callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE so that they stop as well.
        ASSERT_TRUE(isComplete);
    }

    // Turns the loaded table into AMF3 bytes, so that two loads can be compared as a whole instead
    // of value by value.
    static std::vector<uint8_t> encodedTable() {
        rt::ByteArray bytes;
        rt::Amf3Writer(bytes).writeValue(rt::Value(managers::GlobalDataManager::data()));
        return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.length());
    }

    std::vector<std::string> m_Errors;
    std::shared_ptr<managers::SessionServices> m_PreviousServices;
    rt::Log::Sink m_PreviousSink;
};

TEST_F(DefsStartupStepsTest, OnTheBundledTableEveryStepCompletesInOneTick) {
    vex::test::loadContentTable();
    // The data steps, as DataStartupSteps registers them, already done or synchronous.
    InitManager::registerFunction(
        "GlobalDataManager", [] {}, &managers::GlobalDataManager::inited);
    InitManager::registerFunction("LocalizationManager", &managers::LocalizationManager::init,
                                  &managers::LocalizationManager::inited, "GlobalDataManager");
    DefsStartupSteps::registerSteps();
    bool isComplete = false;
    InitManager::start([&isComplete] { isComplete = true; });
    const auto tick = rt::Event::create(rt::Event::kTimer);
    InitManager::update(*tick);

    EXPECT_TRUE(isComplete);
    for (const DefsStartupSteps::Step& step : DefsStartupSteps::steps())
        EXPECT_TRUE(step.inited()) << step.name;
    // The message is evaluated only when the expectation fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(m_Errors.empty()) << m_Errors.front();
    // Statistics events are sent only once their definitions are read.
    EXPECT_TRUE(managers::StatsManager::getEvent("breedComplete"));
}

TEST_F(DefsStartupStepsTest, TheLevelAndBuildingLookupsAnswerFromTheCataloguesAndTheGame) {
    ASSERT_NO_FATAL_FAILURE(startOnTheBundledTable());
    // BuildingManager is not one of the start-up steps, so it is initialised by hand once they are
    // done.
    managers::BuildingManager::init();
    engine::WorldDefsNeighbours& neighbours = engine::WorldDefsNeighbours::current();
    // The bundled quantum lunar booster (building 7) is a building; tile 307 stands for it.
    struct Case {
        int32_t buildingId;
        bool isKnown;
    };
    // The ids 0 and 987654 make sure that the lookup really searches the catalogue and does not
    // answer true for whatever it is given.
    for (const Case& c : {Case{7, true}, Case{1, true}, Case{0, false}, Case{987654, false}})
        EXPECT_EQ(neighbours.hasBuildingTag(c.buildingId), c.isKnown) << c.buildingId;
    const auto booster = engine::TileTag::getTagByID(307);
    ASSERT_TRUE(booster);
    EXPECT_TRUE(booster->getForceBuildTable());

    // The game's answers once it has set them; the defaults before.
    EXPECT_EQ(neighbours.getCurLevel(), -1);
    EXPECT_EQ(neighbours.levelTable(), nullptr);
    engine::WorldDefsNeighbours::LevelTable table;
    managers::CatalogueBindings::setGameLookups({[] { return 244; }, [&table] { return &table; }});
    EXPECT_EQ(neighbours.getCurLevel(), 244);
    EXPECT_EQ(neighbours.levelTable(), &table);
    // The call finds the table through the lookup set above. The table starts empty and ends with
    // one entry, found at index 0 and not at 244.
    engine::LevelTag::giveLevelCoords(244);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_TRUE(table[0]->hasCoords);
    // The second lookup points at the local table, so the lookups are cleared before it goes out
    // of scope.
    managers::CatalogueBindings::setGameLookups({});
    managers::BuildingManager::reset();
}

TEST_F(DefsStartupStepsTest, TheBundledBuildingsUpgradeAndTheBoosterBoosts) {
    ASSERT_NO_FATAL_FAILURE(startOnTheBundledTable());
    managers::BuildingManager::init();
    using BM = managers::BuildingManager;
    // Pairs a building with the number of levels its tag must report through upgradeCount.
    struct Case {
        int32_t buildingId;
        int32_t levels;
    };
    // Incubator, breeder, fusion chamber, cryo vault, habitat, booster.
    for (const Case& c : {Case{1, 3}, Case{2, 2}, Case{3, 2}, Case{4, 2}, Case{6, 6}, Case{7, 2}}) {
        const auto tag = BM::getTag(c.buildingId);
        ASSERT_TRUE(tag) << c.buildingId;
        EXPECT_EQ(tag->upgradeCount(), c.levels) << c.buildingId;
        // Levels count from 1 here and the last one is left out: a building with 3 levels is asked
        // for its cost at 1 and 2. The loops over upgradeAt further down count from 0 instead.
        for (int32_t level = 1; level < tag->upgradeCount(); ++level)
            EXPECT_TRUE(BM::upgradeCost(tag, nullptr, level)) << c.buildingId << " level " << level;
    }
    // Anything above 1 passes, so the exact value can be tuned in the content without a change
    // here.
    EXPECT_GT(BM::getTag(2)->getPerkMultiplier(1, BM::kBuildingPerkBreedVariants), 1);
    // The space ship carries at least a full party of six common beasts at every level:
    // a ship of no room refuses every party the player picks.
    const auto ship = BM::getTag(36);
    ASSERT_TRUE(ship);
    // Each level is checked, not just the first, because every upgrade record carries its own slot
    // count.
    for (int32_t level = 0; level < ship->upgradeCount(); ++level) {
        ASSERT_TRUE(ship->upgradeAt(level)) << level;
        EXPECT_GE(ship->upgradeAt(level)->spaceShipSlots, 6) << "space ship level " << level;
    }
    for (int32_t level = 0; level < 2; ++level) {
        const auto booster = BM::getTag(7)->upgradeAt(level);
        ASSERT_TRUE(booster);
        EXPECT_GT(booster->getPerkMultiplier(BM::kBuildingPerkLunarBoost), 0) << level;
        // The multiplier may lie above or below 1, but exactly 1 would leave the boosted value as
        // it was. Together with the line before, this accepts any positive value that has an
        // effect.
        EXPECT_NE(booster->getPerkMultiplier(BM::kBuildingPerkLunarBoost), 1) << level;
        ASSERT_TRUE(booster->m_Charge) << level;
        EXPECT_GT(booster->m_Charge->m_Multiplier, 1);
        EXPECT_TRUE(booster->m_Charge->m_DurationTime);
    }
    BM::reset();
}

// The order test checks only the dependencies a step declares, so it would still pass if this one
// were dropped from MonsterManager. Here the name itself has to be present.
TEST(DefsStartupSteps, TheMonsterCatalogueWaitsForTheRarities) {
    const auto steps = DefsStartupSteps::steps();
    const auto monsters = std::find_if(steps.begin(), steps.end(), [](const DefsStartupSteps::Step& step) {
        return step.name == "MonsterManager";
    });
    ASSERT_NE(monsters, steps.end());
    EXPECT_NE(std::find(monsters->dependencies.begin(), monsters->dependencies.end(), "MonsterRarityManager"),
              monsters->dependencies.end());
}

TEST_F(DefsStartupStepsTest, TheDefinitionsLookupsAnswerFromTheBundledCatalogues) {
    ASSERT_NO_FATAL_FAILURE(startOnTheBundledTable());
    // The tuning multiplier 1.5 on a base cost of 3.
    const auto planet = managers::CampaignManager::getCampaignPlanetTagById(386);
    ASSERT_TRUE(planet);
    // 3 * 1.5 is 4.5 and the expected cost is 4, so the half is not rounded up.
    EXPECT_EQ(planet->getBattleFuelCost(), 4);

    // The reward gets only a type and an id. Its icon path therefore has to come from the tile
    // catalogue, through the bound lookup.
    auto tileReward = std::make_shared<engine::RewardTag>();
    tileReward->m_Type = engine::RewardTag::kRewardTypeTile;
    tileReward->setId(1);
    EXPECT_EQ(tileReward->getIconPath(), std::optional<std::string>("tiles/grass_floor.png"));

    auto spawn = std::make_shared<managers::vo::SpawnInfoVO>();
    spawn->m_MonsterId = 1;
    EXPECT_EQ(engine::RewardTagLookups::current().getEggLootId(spawn),
              managers::CampaignManager::getEggLootId(*spawn));
    // The comparison above would also hold if both sides answered -1, so this rules out that both
    // simply found nothing.
    EXPECT_NE(engine::RewardTagLookups::current().getEggLootId(spawn), -1);
    EXPECT_TRUE(m_Errors.empty()) << m_Errors.front();
}

// Checks the class the positions were decoded to, not their coordinates: a point restored as some
// other object fails the cast, and the message names the class it got.
TEST_F(DefsStartupStepsTest, ThePlanetsBattlePositionsRestoreAsPointsBeforeAnyAnimationLibrary) {
    ASSERT_NO_FATAL_FAILURE(startOnTheBundledTable());
    int points = 0;
    for (const auto& planet : managers::CampaignManager::planetTags()) {
        if (!planet)
            continue;
        const auto positions = planet->m_BattleIdPositions.as<rt::VectorObject>();
        if (!positions)
            continue;
        for (const rt::Value& position : positions->items()) {
            EXPECT_TRUE(position.as<reel::mold::PointRecord>()) << rt::getQualifiedClassName(position);
            ++points;
        }
    }
    // Null tags and planets without positions are skipped above. Without this count the test would
    // pass even if no position had been looked at.
    EXPECT_EQ(points, 6);
}

TEST_F(DefsStartupStepsTest, TheBundledTournamentRewardsGiveEachPlaceItsList) {
    // No start-up step runs in this test, because the reward tags are read by key straight from
    // the loaded table.
    vex::test::loadContentTable();
    const auto tags =
        managers::GlobalDataManager::getData("MPTournamentManager.s_RewardTags").as<rt::VectorObject>();
    ASSERT_TRUE(tags);
    // One per cup, in cup order.
    ASSERT_EQ(tags->items().size(), 4u);
    for (int32_t cup = 0; cup < 4; ++cup) {
        const auto tag = tags->items()[static_cast<size_t>(cup)].as<engine::TournamentRewardTag>();
        ASSERT_TRUE(tag);
        // The position in the list doubles as the cup number, so a list in another order fails
        // even when all four tags are there.
        EXPECT_EQ(tag->m_Cup, cup);
    }
    const auto bronze = tags->items()[0].as<engine::TournamentRewardTag>();
    ASSERT_TRUE(bronze);
    // Place -> the value of the first reward of tier 0: any place but 1-3 takes the default list.
    const std::pair<int32_t, double> places[] = {{1, 30}, {2, 20}, {3, 10}, {0, 250}, {4, 250}, {-1, 250}};
    for (const auto& [place, expected] : places) {
        const rt::Value tiers = bronze->getPlaceRewards(place);
        // Tiers are keyed by text, so tier 0 is asked for as "0". For place 2 the first reward of
        // that tier is worth 20, and for place 4 it is 250.
        const auto rewards = tiers.get("0").as<rt::VectorObject>();
        ASSERT_TRUE(rewards) << place;
        const auto reward = rewards->items().at(0).as<engine::RewardTag>();
        ASSERT_TRUE(reward) << place;
        EXPECT_EQ(reward->m_Value, expected) << place;
    }
}

// Notes which class each alias leads to and how the table encodes, registers everything again, and
// then compares both.
TEST_F(DefsStartupStepsTest, RegisteringTheAliasesAgainChangesNothing) {
    auto& registry = rt::ClassRegistry::instance();
    managers::RegisterClassAliases::registerClassAliases();
    // The entries are compared by address, so a second registration that put a new ClassInfo
    // behind an alias would show even if the two looked alike.
    std::vector<const rt::ClassInfo*> classes;
    for (const auto& row : managers::RegisterClassAliases::rows())
        classes.push_back(registry.byAlias(row.alias));
    vex::test::loadContentTable();
    const std::vector<uint8_t> firstBytes = encodedTable();

    // Start-up registers them once more; the data file is decoded after that.
    DefsStartupSteps::registerSteps();
    managers::RegisterClassAliases::registerClassAliases();
    // Both loops walk rows() in the same order, so index pairs each alias with the class noted for
    // it earlier.
    size_t index = 0;
    for (const auto& row : managers::RegisterClassAliases::rows())
        EXPECT_EQ(registry.byAlias(row.alias), classes[index++]) << row.alias;
    // The table is loaded afresh, so that it is decoded with the aliases as the repeated
    // registration left them.
    vex::test::loadContentTable();
    EXPECT_EQ(encodedTable(), firstBytes);
}

#endif

} // namespace
