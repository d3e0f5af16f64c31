// A battle egg won in the wild, dealt with through its dialog against the
// stand-in server on loopback: sold, the queue stays empty and the lunar
// gained stays after a restart; incubated, the incubation job is read back.
// The server keeps both "new_egg" statistics.

#ifdef VEX_HAVE_STANDIN

#include "game/art/ArtTestSupport.h"
#include "game/game/GameServicesScope.h"
#include "game/game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/breeding/BattleEggDialogs.h"
#include "game/hud/breeding/NewEggDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/session/GameInstall.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/ui/DialogManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;
using game::hud::HudCreationManager;
using managers::TransactionManager;

constexpr int32_t kEggStandinIncubator = 300;
// A fixed id for the incubator tile, so its building record can be found again after the restart,
// when the tile object is gone.
constexpr int32_t kEggStandinLuid = engine::GameObj::LUID_BUILD_OFFSET + 137;
constexpr int32_t kEggStandinSpecies = 202;
// What the sale of one egg of this species is expected to add to the player's lunar.
constexpr int32_t kEggStandinPrice = 200;

// The game's playfield without the job timers over tiles, which want a GPU.
class BattleEggStandinPlayfield final : public game::GamePlayfieldServices {
public:
    std::shared_ptr<engine::TileWidget> createBuildTimer(
        const std::shared_ptr<engine::Tile>& tile,
        const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) override {
        // Names the base class on purpose: it steps past the version in GamePlayfieldServices to
        // the one in engine::PlayfieldServices.
        return engine::PlayfieldServices::createBuildTimer(tile, job);
    }
};

// Runs the egg dialogs with the game's own services, art and HUD, against a server whose stored
// data outlives the client. A test acts through the buttons, saves, restarts the client and
// compares.
class BattleEggStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // Without a working base fixture there is no server to talk to, so nothing more is set up.
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        // The game's own services: the queue check opens its dialog through them.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        // Comes after installGameServices(), so that this playfield is the one in force while the
        // test runs.
        m_Playfield = engine::PlayfieldServices::install(std::make_shared<BattleEggStandinPlayfield>());
        game::hud::HudServices::install(nullptr);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogManager::reset();
        BM::reset();
        // Starts the building manager afresh, so no building or job from an earlier test is
        // counted.
        BM::init();
    }
    void TearDown() override {
        managers::DialogManager::reset();
        managers::StatsManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        art::ArtLibrary::reset();
        BM::reset();
        PlayerRestartFixture::TearDown();
        // The playfield and the services go back after the base fixture has shut the client down,
        // the services last because they were set up first.
        engine::PlayfieldServices::install(std::move(m_Playfield));
        m_Services.reset();
    }

    // A loaded player with three pets (so a sale is allowed) and a battle egg queued.
    game::Player::PlayerPtr playerWithEgg() {
        auto player = startClient();
        // This check doesn't end the function, so the null test below is still needed before the
        // player is used.
        EXPECT_TRUE(player && player->m_PlayerDataLoaded);
        if (!player)
            return nullptr;
        // Restarts the statistics once the player has loaded, so that they are set up from the
        // data the client now has.
        managers::StatsManager::reset();
        managers::StatsManager::init();
        for (const int32_t species : {21, 484, 239})
            EXPECT_TRUE(player->newPetById(species, 3, rt::Value::null(), "", rt::Value::null()));
        EXPECT_TRUE(player->addEggToBattleEggQueue(kEggStandinSpecies));
        return player;
    }
    // Places the building at a fixed spot under the fixed id. The building data is made from the
    // tile because the incubation job is kept there, and incubations() looks it up by the same id.
    std::shared_ptr<engine::Tile> incubator(game::Player& player) {
        auto tile = player.newBuildTableTile(engine::TileTag::getTagByID(kEggStandinIncubator), kEggStandinLuid,
                                             std::make_shared<engine::IsoVec>(14, 8, 0));
        EXPECT_TRUE(tile);
        if (tile)
            BM::createBuildingDataFromTile(tile);
        return tile;
    }
    // The queue check's dialog, the player's own road to it.
    static std::shared_ptr<game::hud::dialog::NewBattleEggDialog> checkQueue(game::Player& player) {
        EXPECT_TRUE(player.checkBattleEggQueue());
        // One HUD update runs before the dialog queue is searched, between the player's request
        // and the look at its result.
        game::hud::HudManager::update();
        // Finds the dialog by its class, since others may be queued as well. The result is null if
        // no egg dialog is there.
        for (const auto& dialog : managers::DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::NewBattleEggDialog>(dialog))
                return typed;
        return nullptr;
    }
    std::vector<std::string> storedEggStats() {
        const auto event = managers::StatsManager::getEvent("new_egg");
        EXPECT_TRUE(event);
        if (!event)
            return {};
        // Statistics travel in batches: flush sends what is waiting, and the pump runs until the
        // server has answered. Reading the table earlier could miss the row.
        TransactionManager::flush();
        EXPECT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
        // One string for each stored row of the event, so the size of the result is the number of
        // "new_egg" events the server holds.
        return column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(event->id));
    }
    static int incubations(const game::Player& player) {
        const auto record = player.getBuildingData(kEggStandinLuid, managers::EconomyServices::get().getCurLevel());
        // -1 means that the building has no record at all, while 0 means that it has one without a
        // matching job. A failed test shows which it was.
        if (!record)
            return -1;
        int count = 0;
        // Counts the incubation jobs that hold an egg of the tested species; empty entries and
        // jobs without an egg are passed over.
        for (const auto& job : record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeIncubate)))
            if (job && job->getEggData() && job->getEggData()->getMonsterId() == kEggStandinSpecies)
                ++count;
        return count;
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
    std::shared_ptr<engine::PlayfieldServices> m_Playfield;
};

TEST_F(BattleEggStandinTest, ASoldBattleEggStaysSoldAfterARestart) {
    auto player = playerWithEgg();
    ASSERT_TRUE(player);
    const int32_t lunar = player->currency();
    const auto dialog = checkQueue(*player);
    ASSERT_TRUE(dialog && dialog->sellButton());
    // Selling takes two steps: this button brings up a confirmation, and the sale is made when
    // that one is accepted.
    dialog->sellButton()->trigger();
    std::shared_ptr<game::hud::dialog::ConfirmationDialogSellEgg> confirmation;
    for (const auto& queued : managers::DialogManager::queueSnapshot())
        if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::ConfirmationDialogSellEgg>(queued))
            confirmation = typed;
    ASSERT_TRUE(confirmation && confirmation->acceptButton());
    confirmation->acceptButton()->trigger();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(player->hasBattleEgg());
    // The price must have been added exactly once. The same sum is checked again after the
    // restart, against what the server kept.
    EXPECT_EQ(player->currency(), lunar + kEggStandinPrice);
    const auto stored = storedEggStats();
    // One row for the egg, holding the player's choice: "sell" here and "keep" in the test below.
    ASSERT_EQ(stored.size(), 1u) << allLog();
    EXPECT_NE(stored[0].find("sell"), std::string::npos) << stored[0];
    // The save has to reach the server before the client is dropped, since the restarted client
    // knows nothing but what is stored there. A fatal failure inside the call also ends this test.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_FALSE(player->hasBattleEgg()) << "the queue is empty";
    EXPECT_EQ(player->currency(), lunar + kEggStandinPrice);
}

TEST_F(BattleEggStandinTest, AnIncubatedBattleEggIsAnIncubationJobAfterARestart) {
    auto player = playerWithEgg();
    ASSERT_TRUE(player);
    // The incubator has to stand before the dialog opens, because the incubate button is expected
    // to be visible.
    ASSERT_TRUE(incubator(*player));
    const auto dialog = checkQueue(*player);
    ASSERT_TRUE(dialog && dialog->incubateButton());
    ASSERT_TRUE(dialog->incubateButton()->getDisplay()->visible());
    dialog->incubateButton()->trigger();
    // Incubating needs no confirmation: one press closes the dialog, empties the queue and creates
    // the job.
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(player->hasBattleEgg());
    EXPECT_EQ(incubations(*player), 1);
    const auto stored = storedEggStats();
    ASSERT_EQ(stored.size(), 1u) << allLog();
    EXPECT_NE(stored[0].find("keep"), std::string::npos) << stored[0];
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_FALSE(player->hasBattleEgg());
    // Still exactly one job, now read from the reloaded building record: the egg was neither lost
    // nor doubled by saving and loading.
    EXPECT_EQ(incubations(*player), 1) << allLog();
}

} // namespace

#endif
