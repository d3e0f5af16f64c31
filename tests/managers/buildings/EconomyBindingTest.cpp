// The game's installed services reach the building and playfield managers
// over the bundled content: the playfield's economy calls and a tile's
// state changes.

#if VEX_HAVE_STANDIN

#include "game/GameServicesScope.h"
#include "game/player/PlayerFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/BuildingUpgradeVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/battle/BattleServices.h"
#include "game/hud/HudServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/buildings/PlayfieldManager.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SessionServices.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

namespace {

using BM = managers::BuildingManager;

// The incubator of the bundled content: building 1 on tile definition 300.
constexpr int32_t kIncubatorBuilding = 1;
constexpr int32_t kIncubatorTile = 300;
// SetUp makes this the current level, so records and states written through the services are
// looked up under 7. The last test uses 7 + 1 = 8 as a level for which the tile has nothing
// stored.
constexpr int32_t kLevel = 7;

// Runs each test against the real game services bound over the bundled content, with a main player
// to own the tiles. The tests act through one side, such as PlayfieldServices, GameServices or a
// tile, and then read the result from the manager or the player's table, so a call that was bound
// to nothing would show up as a missing result.
class EconomyBindingTest : public vex::test::PlayerFixture {
protected:
    // The order matters: content is loaded before the tile tags and the building catalogue are
    // initialised from it, and the game's services are bound last, once the catalogue and the
    // player exist.
    void SetUp() override {
        PlayerFixture::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        engine::TileTag::init();
        engine::GameObj::initLevelUIDs();
        // The catalogue's start caches the pet figures' art, before the game's services are bound.
        m_Models = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
        BM::reset();
        BM::init();
        m_Player = makeMainPlayer();

        // The scope opens before installGameServices, so that resetting it in TearDown covers the
        // bindings made on the next line.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        // The cast is to a reference, so it throws std::bad_cast if the install bound some other
        // type, and the test fails here instead of running without a current level.
        dynamic_cast<game::GamePlayfieldServices&>(engine::PlayfieldServices::get()).setCurLevel(kLevel);
    }
    // The services scope goes first, while the player and the managers are still there; the static
    // state is reset after it, and the base fixture is torn down last.
    void TearDown() override {
        m_Services.reset();
        engine::ModelServices::install(std::move(m_Models));
        m_Player.reset();
        BM::reset();
        managers::LocalizationManager::reset();
        engine::Tile::reset();
        engine::GameObj::initLevelUIDs();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        PlayerFixture::TearDown();
    }

    // Each call asks for a new build UID but uses the same position, (2, 3, 0). The tile has no
    // building record yet; a test that needs one must create it.
    std::shared_ptr<engine::Tile> newIncubator() {
        return m_Player->newBuildTableTile(engine::TileTag::getTagByID(kIncubatorTile),
                                           engine::GameObj::getNewBuildUID(),
                                           std::make_shared<engine::IsoVec>(2, 3, 0));
    }

    game::Player::PlayerPtr m_Player;
    // What install returned in SetUp, kept so that TearDown can put it back.
    std::shared_ptr<engine::ModelServices> m_Models;

    // Held by pointer so that it can start partway through SetUp and end as the first step of
    // TearDown.
    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(EconomyBindingTest, ThePlayfieldsEconomyCallsReachTheBuildingManager) {
    auto& services = engine::PlayfieldServices::get();
    ASSERT_TRUE(BM::getTag(kIncubatorBuilding));
    EXPECT_EQ(services.getTag(kIncubatorBuilding), BM::getTag(kIncubatorBuilding)) << "the started catalogue";
    // An id with no building must give null through the services.
    EXPECT_EQ(services.getTag(999), nullptr);

    auto incubator = newIncubator();
    services.createBuildingDataFromTile(incubator);
    const auto record = BM::getBuildingDataForTile(incubator->luid(), kLevel, nullptr);
    ASSERT_TRUE(record) << "made for the current level";
    EXPECT_EQ(record->tileId(), kIncubatorTile);
    EXPECT_EQ(services.upgradeName(incubator), "Incubator") << "its first level's name, in English";

    // A job without a countdown: its timer's text would need a GPU context.
    const auto firstUpgrade = BM::getUpgrade(BM::getTag(kIncubatorBuilding), record, 0);
    // An assertion, not an expectation, because the next line dereferences the pointer.
    ASSERT_TRUE(firstUpgrade);
    firstUpgrade->m_UpgradeTime = nullptr;
    managers::AppointmentOptions upgrade;
    upgrade.flags = BM::kSchedulingFlagIgnoreCosts;
    ASSERT_EQ(BM::scheduleAppointment(incubator, BM::kAppointmentTypeUpgrade, -2, upgrade), 0);
    BM::clearUpdateTiles();
    services.manageBuilding(incubator);
    // The job was managed through the services but is counted through BuildingManager, so a result
    // of 1 needs both to work on the same state.
    EXPECT_EQ(BM::activeCount(incubator), 1) << "its scheduled upgrade counted in";
}

TEST_F(EconomyBindingTest, ATapOnABuildingReachesTheBuildingManager) {
    auto incubator = newIncubator();
    // The record is made directly on the manager, so this test depends on the services for the
    // click alone.
    BM::createBuildingDataFromTile(incubator);
    game::GameServices::get().handleBuildingClick(incubator);
    EXPECT_EQ(logLinesWith("targetTile").size(), 1u) << "an idle building is selected";
}

TEST_F(EconomyBindingTest, ATilesStateIsKeptInThePlayersTableForItsLevel) {
    auto tile = newIncubator();
    // Checked before any state is set, so the later true result must come from the setState calls.
    EXPECT_FALSE(engine::PlayfieldServices::get().hasGameObjStateData(tile->luid(), kLevel));
    tile->setState(3, rt::Value::null());
    tile->setState(4, rt::Value::null());
    // This is the size of the whole table, so it also requires that creating the tile stored no
    // state. Setting 3 and then 4 leaves one entry, which holds 4.
    EXPECT_EQ(m_Player->gameObjStateTable.size(), 1u) << "one entry, updated";
    EXPECT_EQ(managers::PlayfieldManager::getGameObjState(tile->luid(), kLevel), 4);
    EXPECT_TRUE(engine::PlayfieldServices::get().hasGameObjStateData(tile->luid(), kLevel));
    EXPECT_FALSE(engine::PlayfieldServices::get().hasGameObjStateData(tile->luid(), kLevel + 1));
}

} // namespace

#endif
