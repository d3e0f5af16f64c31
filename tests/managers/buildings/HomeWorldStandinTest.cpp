// The home-world economy against the stand-in server on loopback, on the
// bundled content: harvests, hatched eggs, expansions and timed jobs are saved
// with the player and read back by a restarted client; the statistics they
// send are stored by the server.

#if VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"

#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/ModelServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/buildings/BreedingManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;

// Buildings in these tests get this value plus a small index as their luid. build() and tile()
// both derive the luid that way, so an index finds the same building again after a restart, when
// the tile objects themselves have been replaced.
constexpr int32_t kHomeStandinLuid = engine::GameObj::LUID_BUILD_OFFSET + 500;
// Bundled content: tiles of a habitat, an incubator, a breeding building and
// a laboratory; two creatures; a laboratory item and a store expansion.
constexpr int32_t kHomeStandinHabitat = 306;
constexpr int32_t kHomeStandinIncubator = 300;
constexpr int32_t kHomeStandinBreeder = 301;
constexpr int32_t kHomeStandinLab = 311;
constexpr int32_t kHomeStandinMonster = 21;
constexpr int32_t kHomeStandinOtherMonster = 484;
constexpr int32_t kHomeStandinLabItem = 1001;
constexpr int32_t kHomeStandinExpansion = 9001;
constexpr int32_t kHomeStandinEggItem = 502;

// The game's economy services with the playfield the player looks at: its
// tile selection taps the chosen building; the result dialogs are confirmed.
class HomeStandinEconomy : public game::GameEconomyServices {
public:
    bool hasPlayfield() override { return true; }
    void unlockTiles(int32_t) override {}
    std::shared_ptr<engine::Tile> getTileByLuid(int32_t luid) override {
        // The lookup goes through the current main player, so after a restart it answers with the
        // newly loaded player's tiles. It answers null while there is no player, as between two
        // clients.
        const auto& player = game::Player::player();
        return player ? player->getTileFromBuildTable(luid) : nullptr;
    }
    std::shared_ptr<engine::Tile> getBuildingOnIsland(const std::shared_ptr<engine::Tile>&,
                                                      std::string_view) override {
        return nullptr;
    }
    // The selection is answered before this call returns: a target that validate rates
    // kTileSelectValid is completed, while a missing or refused one is cancelled. That is why a
    // test can check its callback directly after starting a placement. The second TileChosen
    // callback is ignored.
    bool startTileSelect(TileValidate validate, TileChosen complete, std::function<void()> cancel, TileChosen,
                         int32_t, const rt::Value&) override {
        if (target && validate(target) == BM::kTileSelectValid)
            complete(target);
        else
            cancel();
        return true;
    }
    void newPetDialog(const std::shared_ptr<engine::Pet>&, std::string_view, std::function<void()> done) override {
        // Calling an empty std::function throws, so a caller that passes no callback is let
        // through here.
        if (done)
            done();
    }
    // The bundled loot holds an egg item for few rarity and element pairs;
    // a breeding only needs one for its egg.
    int32_t getBreedEggLootId(int32_t) override { return kHomeStandinEggItem; }
    void newEggDialog(const std::shared_ptr<managers::vo::EggDataVO>&, std::string_view, std::function<void()> done,
                      const std::shared_ptr<engine::Tile>&) override {
        if (done)
            done();
    }

    // The building the next selection taps. It has to be set before the placement starts, because
    // the selection is answered at once; null means the selection is cancelled.
    std::shared_ptr<engine::Tile> target;
};

// The main player's home world is the level shown.
class HomeStandinPlayerServices : public game::PlayfieldPlayerServices {
public:
    // This compares object addresses, and the main player is looked up on each call, so the answer
    // stays right when a restart puts another player object in place.
    bool isCurLevelOwner(const game::Player& player) override { return &player == game::Player::player().get(); }
};

// Each restart replaces m_Player and with it the build table, creatures and jobs. Pointers taken
// before a restart still refer to the old client's objects, so tests look buildings and jobs up
// again by index and use the old ones just for values such as a pet index.
class HomeWorldStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before the services are swapped.
        if (HasFatalFailure())
            return;
        m_Economy = std::make_shared<HomeStandinEconomy>();
        // install hands back what was there before; it is kept so that TearDown can put it back
        // for the next test.
        m_PreviousEconomy = managers::EconomyServices::install(m_Economy);
        m_PreviousPlayerServices = game::PlayerServices::install(std::make_shared<HomeStandinPlayerServices>());
        // The building catalogue caches the pet figures' art in the model cache.
        m_PreviousModels = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
    }
    void TearDown() override {
        // The player and client go first and the managers are reset while this test's services are
        // still installed. The previous services come back after that, and the base fixture is
        // torn down last.
        m_Player.reset();
        resetClient();
        BM::reset();
        managers::BreedingManager::reset();
        managers::HomeworldManager::reset();
        engine::Tile::reset();
        managers::EconomyServices::install(std::move(m_PreviousEconomy));
        game::PlayerServices::install(std::move(m_PreviousPlayerServices));
        engine::ModelServices::install(std::move(m_PreviousModels));
        PlayerRestartFixture::TearDown();
    }

    // A client started afresh: the economy's catalogues, then the player
    // from the server, its buildings taken up as a level load would.
    void start() {
        // restart() comes through here with the previous client's catalogues still loaded, so they
        // are dropped before they are loaded again.
        BM::reset();
        managers::BreedingManager::reset();
        BM::init();
        managers::BreedingManager::init();
        m_Player = startClient();
        // An ASSERT leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
        // the test as well.
        ASSERT_TRUE(m_Player && m_Player->m_PlayerDataLoaded) << allLog();
        for (const auto& tile : m_Player->buildTable)
            BM::manageBuilding(tile);
    }
    void restart() {
        // The save has to come before the player is dropped: the next client sees only what the
        // server holds by then.
        ASSERT_NO_FATAL_FAILURE(saveOnTimer());
        m_Player.reset();
        resetClient();
        ASSERT_NO_FATAL_FAILURE(start());
    }

    std::shared_ptr<engine::Tile> build(int32_t tileId, int32_t index) {
        // Buildings stand four apart along the first axis: index 0 at 0, index 1 at 4, index 2 at
        // 8.
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(tileId), kHomeStandinLuid + index,
                                                std::make_shared<engine::IsoVec>(index * 4, 0, 0));
        // The building data is created within the check, and not attempted for a null tile. A
        // failure is reported but does not stop the test.
        EXPECT_TRUE(tile && BM::createBuildingDataFromTile(tile)) << tileId;
        return tile;
    }
    std::shared_ptr<engine::Tile> tile(int32_t index) { return m_Player->getTileFromBuildTable(kHomeStandinLuid + index); }
    std::shared_ptr<game::tracked::BuildingAppointmentDataVO> job(int32_t index, uint32_t type, int32_t slot) {
        const auto building = tile(index);
        // The result is null both when the building is missing from the build table and when it
        // has no such job, so tests assert on it before using it.
        return building ? BM::getAppointmentData(building, type, slot) : nullptr;
    }
    std::shared_ptr<engine::Pet> pet(int32_t monsterId) {
        return m_Player->newPetById(monsterId, 1, rt::Value::null(), "test", rt::Value::null());
    }
    // Seconds, the unit of job start times and durations; clock->advance and BM::update take
    // milliseconds instead.
    double now() const { return managers::TimeManager::getServerTime(); }
    // Seconds of play: the clock runs on and the per-second tick follows.
    void play(double seconds) {
        // The fraction is cut off, so 52.7 plays 52 ticks, and zero or less plays none. Stepping
        // by one second gives each second its own tick, unlike a bare clock->advance, which moves
        // the time without ticking.
        for (int32_t second = 0; second < static_cast<int32_t>(seconds); ++second) {
            clock->advance(1000);
            BM::update(1000);
        }
    }

    // The statistics the server stored, by name.
    std::vector<std::string> storedStatistics() {
        std::vector<std::string> names;
        for (const std::string& id : column("SELECT event_id FROM stat_events ORDER BY id")) {
            const auto event = managers::StatsManager::getEvent(id);
            // An id without a known event is kept under a telling name, so it shows up in the list
            // instead of vanishing.
            names.push_back(event ? event->name : "unknown " + id);
        }
        return names;
    }

    std::shared_ptr<HomeStandinEconomy> m_Economy;
    std::shared_ptr<managers::EconomyServices> m_PreviousEconomy;
    std::shared_ptr<game::PlayerServices> m_PreviousPlayerServices;
    std::shared_ptr<engine::ModelServices> m_PreviousModels;
    game::Player::PlayerPtr m_Player;
};

TEST_F(HomeWorldStandinTest, HarvestsHatchedEggsAndExpansionsAreSavedAndCounted) {
    ASSERT_NO_FATAL_FAILURE(start());
    // A player past the first lessons: the habitats' lunar waits for the
    // training lesson.
    managers::TutorialManager::debugCompleteTutorial();
    const auto habitat = build(kHomeStandinHabitat, 0);
    const auto incubator = build(kHomeStandinIncubator, 1);

    // A new creature housed by a tap on the habitat, collected 100 s later.
    const auto housed = pet(kHomeStandinMonster);
    ASSERT_TRUE(housed);
    // Set before the placement starts, since the fake selection taps this building at once.
    m_Economy->target = habitat;
    int32_t placed = 0;
    BM::startNewPetPlacement(housed->getIndex(), "test", [&placed] { ++placed; }, rt::Value::null());
    EXPECT_EQ(placed, 1);
    ASSERT_TRUE(BM::getPetHome(housed));
    // Read after the placement, so the later difference is the harvest alone.
    const int32_t lunar = m_Player->getGameVar("currency");
    const double perSecond = housed->lunarProductionPerSecond();
    ASSERT_GT(perSecond, 0);
    play(100);
    BM::handleBuildingClick(habitat);
    // The clock moves when the test advances it, so this is the moment the harvest restarted the
    // farm job. It is compared again after the restart.
    const double tap = now();
    const int32_t credited = m_Player->getGameVar("currency");
    // The cast cuts the fraction: 0.125 a second would give 12, not 12.5. A rate below 0.01 would
    // give 0 and pass with nothing collected, which the next check rules out.
    EXPECT_EQ(credited, lunar + static_cast<int32_t>(100 * perSecond));
    EXPECT_GT(credited, lunar);

    // An egg placed in the free incubator at once, hatched by a tap.
    auto egg = std::make_shared<managers::vo::EggDataVO>();
    egg->setMonsterId(kHomeStandinOtherMonster);
    // The last argument asks for automatic placement, so the egg goes to the incubator although
    // the selection target is still the habitat.
    ASSERT_TRUE(BM::startEggPlacement(egg, "test", [] {}, true));
    const auto incubation = BM::getAppointmentData(incubator, BM::kAppointmentTypeIncubate, 0);
    ASSERT_TRUE(incubation && incubation->isScheduled());
    // One second past the end, converted to milliseconds. No tick runs here, so it is the tap that
    // hatches the egg.
    clock->advance((incubation->getDuration() + 1) * 1000);
    BM::handleBuildingClick(incubator);
    // The lambda reads m_Player on each call, so the same count works on the new player's
    // creatures after the restart.
    const auto hatchedCount = [this] {
        return std::count_if(m_Player->m_Pets.begin(), m_Player->m_Pets.end(), [](const auto& candidate) {
            return candidate->tag() && candidate->tag()->id == kHomeStandinOtherMonster;
        });
    };
    ASSERT_EQ(hatchedCount(), 1) << allLog();
    EXPECT_FALSE(BM::getAppointmentData(incubator, BM::kAppointmentTypeIncubate, 0)->isScheduled());

    ASSERT_TRUE(managers::HomeworldManager::purchaseExpansion(game::makeEconomyPlayer(m_Player),
                                                              kHomeStandinExpansion, rt::Value::null()));

    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_EQ(m_Player->getGameVar("currency"), credited);
    EXPECT_EQ(hatchedCount(), 1);
    EXPECT_EQ(m_Player->homeworldExpansions, std::vector<int32_t>{kHomeStandinExpansion});
    // The farm clock starts at the tap.
    const auto farm = job(0, BM::kAppointmentTypeFarm, 0);
    ASSERT_TRUE(farm && farm->isScheduled());
    EXPECT_EQ(farm->getStartTime(), tap);
    EXPECT_EQ(farm->getPetIndex(), housed->getIndex());
    const auto stored = storedStatistics();
    // Exactly one of each: the restart neither loses a statistic nor sends it twice.
    for (const char* name : {"new_pet", "new_egg", "homeworld_expansion"})
        EXPECT_EQ(std::count(stored.begin(), stored.end(), name), 1) << name;
}

TEST_F(HomeWorldStandinTest, ACraftABreedingAndAnUpgradeSurviveARestartAndTheTickFinishesTheUpgrade) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Pays for the craft, the one job here booked with payment; the breeding and the upgrade
    // ignore their costs.
    m_Player->setDust(100);
    const auto lab = build(kHomeStandinLab, 0);
    const auto breeder = build(kHomeStandinBreeder, 1);
    const auto incubator = build(kHomeStandinIncubator, 2);
    managers::AppointmentOptions craft;
    craft.lootId = kHomeStandinLabItem;
    ASSERT_EQ(BM::payForAndScheduleAppointment(lab, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle, craft),
              0)
        << allLog();
    managers::AppointmentOptions breed;
    breed.parentOnePet = pet(kHomeStandinMonster);
    breed.parentTwoPet = pet(kHomeStandinOtherMonster);
    breed.flags = BM::kSchedulingFlagIgnoreCosts;
    ASSERT_EQ(BM::scheduleAppointment(breeder, BM::kAppointmentTypeBreed, BM::kAppointmentSlotIdle, breed), 0)
        << allLog();
    managers::AppointmentOptions upgrade;
    upgrade.flags = BM::kSchedulingFlagIgnoreCosts;
    ASSERT_EQ(BM::scheduleAppointment(incubator, BM::kAppointmentTypeUpgrade, 0, upgrade), 0) << allLog();
    // Plain copies of the booking, because the job objects belong to the player that the restart
    // drops.
    struct Booked {
        int32_t index;
        uint32_t type;
        double start;
        double duration;
    };
    std::vector<Booked> booked;
    // The indexes follow the build order above: 0 the laboratory, 1 the breeding building, 2 the
    // incubator.
    for (auto [index, type] : std::vector<std::pair<int32_t, uint32_t>>{
             {0, BM::kAppointmentTypeCraftItem}, {1, BM::kAppointmentTypeBreed}, {2, BM::kAppointmentTypeUpgrade}}) {
        const auto scheduled = job(index, type, 0);
        ASSERT_TRUE(scheduled && scheduled->isScheduled()) << type;
        booked.push_back({index, type, scheduled->getStartTime(), scheduled->getDuration()});
    }
    const int32_t level = BM::getUpgradeLevel(incubator);

    ASSERT_NO_FATAL_FAILURE(restart());
    for (const Booked& expected : booked) {
        const auto loaded = job(expected.index, expected.type, 0);
        ASSERT_TRUE(loaded && loaded->isScheduled()) << expected.type;
        EXPECT_EQ(loaded->getStartTime(), expected.start) << expected.type;
        EXPECT_EQ(loaded->getDuration(), expected.duration) << expected.type;
    }
    EXPECT_EQ(BM::getUpgradeLevel(tile(2)), level);
    // Plays the time left on the upgrade plus two seconds. With a start of 1000, a duration of 60
    // and a clock at 1010 that is 52 ticks, ending at 1062. The spare seconds also cover the
    // fraction that play() cuts off.
    play(booked[2].start + booked[2].duration - now() + 2);
    EXPECT_EQ(BM::getUpgradeLevel(tile(2)), level + 1) << allLog();
    EXPECT_FALSE(job(2, BM::kAppointmentTypeUpgrade, 0)->isScheduled());
    // The upgrade ended after the restart's save, so another save is needed before its statistic
    // is looked for on the server.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    const auto stored = storedStatistics();
    EXPECT_EQ(std::count(stored.begin(), stored.end(), "buildingUpgrade"), 1);
}

} // namespace

#endif // VEX_HAVE_STANDIN
