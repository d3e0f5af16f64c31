// The tournaments hub against the stand-in server on loopback: a common
// event open for registration, six common pets at the top level housed at
// home; registering through the panel and the party editor lists the player
// at the server and the hub shows the registered view; cancelling through
// the confirmation drops the registration there and the hub shows the open
// view again.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/tournaments/MPTournamentRegisterElements.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/session/GameInstall.h"
#include "game/session/PlayfieldBindings.h"
#include "game/tournament/TournamentEvent.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "standin/AdminCommand.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::MPTournamentManager;
using game::hud::ButtonElement;
using game::hud::MPTournamentRegisterElements;
using game::hud::dialog::TournamentDialog;
using managers::DialogManager;
using managers::TransactionManager;

// The add-tournament command in the test is given no id, so the test relies on the new event being
// stored under this one.
constexpr int32_t kHubStandinEventId = 1;
constexpr int32_t kHubStandinPetId = 21;
// Only pets at the top level of the event's rarity may enter.
constexpr int32_t kHubStandinPetLevel = 25;
// Two of these are placed, and each has to take three idle pets for the six to be housed.
constexpr int32_t kHubStandinHabitatTile = 306;

// The game's playfield without the job timers over tiles, which want a GPU.
class HubStandinPlayfield final : public game::GamePlayfieldServices {
public:
    // The call names the engine base class explicitly, which steps over the version in
    // GamePlayfieldServices. An unqualified call would come straight back to this override.
    std::shared_ptr<engine::TileWidget> createBuildTimer(
        const std::shared_ptr<engine::Tile>& tile,
        const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) override {
        return engine::PlayfieldServices::createBuildTimer(tile, job);
    }
};

// The managers and HUD classes used here keep their state in statics, so the fixture resets them
// both before and after a test. What it replaces globally, the playfield services and the player
// name, is saved in members on the way in and put back on the way out.
class TournamentHubStandinTest : public vex::test::HudStandinFixture {
protected:
    void SetUp() override {
        HudStandinFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be checked here before anything is built on top of it.
        if (HasFatalFailure())
            return;
        putOnStage();
        // The game's services and the buildings, for the pets' homes.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        // install hands back the services that were bound until now. They are kept for TearDown,
        // so this has to follow installGameServices for the saved object to be the one that call
        // left in place.
        m_Playfield = engine::PlayfieldServices::install(std::make_shared<HubStandinPlayfield>());
        managers::BuildingManager::reset();
        managers::BuildingManager::init();
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        MPTournamentManager::reset();
        TournamentDialog::reset();
        // The test overwrites this global, so the value found here is restored in TearDown.
        m_PreviousName = game::Globals::playerName;
    }
    void TearDown() override {
        // The fixture's own share of the hub is let go first, while the dialog manager and HUD
        // statics it was built with are still in place.
        m_Hub.reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        // The confirmation dialog is held in a static of the panel class, so releasing the hub
        // does not release it.
        MPTournamentRegisterElements::s_CancelDialog.reset();
        TournamentDialog::reset();
        MPTournamentManager::reset();
        // Both service bindings made in SetUp are cleared, dialog services before HUD services,
        // once the dialogs and managers above have been reset.
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        game::Globals::playerName = m_PreviousName;
        managers::BuildingManager::reset();
        // The scope began after the stand-in fixture's services were bound:
        // it ends before that fixture unbinds them, or it would bind them again.
        engine::PlayfieldServices::install(std::move(m_Playfield));
        m_Services.reset();
        HudStandinFixture::TearDown();
    }

    // The manager's whole cycle of loads, answered.
    void reload() {
        // loadInfo starts the requests and loadCount tells how many are still unanswered, so zero
        // means the whole cycle is in. The frames afterwards let the display catch up. A failed
        // wait returns only from this helper, which is why the test wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        MPTournamentManager::loadInfo();
        ASSERT_TRUE(exchangeUntil([] { return MPTournamentManager::loadCount() == 0; })) << allLog();
        frames();
    }
    // The registrations the server holds for the player.
    std::vector<int32_t> registrations() {
        // This asks the server again instead of reading MPTournamentManager, so the test can
        // compare the client's belief with what is really stored.
        std::vector<int32_t> ids;
        bool answered = false;
        TransactionManager::queueList(
            MPTournamentManager::kGetTournamentRegistrationInfo,
            [&](const rt::ArrayPtr& entry) {
                // The ids are a list in the second element of the reply. A missing, short or
                // differently shaped reply gives a null list, and the loop then adds nothing.
                const auto list = entry && entry->length() > 1 ? entry->at(1).as<rt::Array>() : nullptr;
                for (uint32_t index = 0; list && index < list->length(); ++index)
                    ids.push_back(list->at(index).toInt32());
                // An empty list is a valid answer, so arrival is tracked by its own flag and not
                // by whether ids has entries.
                answered = true;
            },
            {});
        EXPECT_TRUE(exchangeUntil([&answered] { return answered; })) << allLog();
        return ids;
    }
    // Usable only once m_Hub is set and its register panel exists, since both pointers are
    // dereferenced unchecked.
    MPTournamentRegisterElements& panel() { return *m_Hub->registerPanel(); }
    // Six common pets at the top level, housed in two new habitats.
    static void housePets(game::Player& player) {
        using BM = managers::BuildingManager;
        std::vector<std::shared_ptr<engine::Tile>> habitats;
        for (int32_t index = 0; index < 2; ++index) {
            // Each habitat gets its own id and place: index 0 uses offset 141 at x 22, index 1
            // uses offset 142 at x 28.
            auto habitat = player.newBuildTableTile(engine::TileTag::getTagByID(kHubStandinHabitatTile),
                                                    engine::GameObj::LUID_BUILD_OFFSET + 141 + index,
                                                    std::make_shared<engine::IsoVec>(22 + 6 * index, 4, 0));
            // The building data has to exist before the upgrade is set on it in the next step, and
            // before any appointment is made there.
            ASSERT_TRUE(habitat && BM::createBuildingDataFromTile(habitat));
            habitat->buildingData()->setUpgrade(1);
            habitats.push_back(habitat);
        }
        for (int32_t index = 0; index < game::Player::kMaxPetsInParty; ++index) {
            auto pet = player.newPetById(kHubStandinPetId, kHubStandinPetLevel, rt::Value::null(), "", rt::Value::null());
            ASSERT_TRUE(pet);
            managers::AppointmentOptions home;
            home.petIndex = pet->getIndex();
            // Dividing by 3 sends pets 0 to 2 to the first habitat and pets 3 to 5 to the second.
            // A party limit above six would index past the two habitats. A result of 0 means the
            // appointment was accepted.
            ASSERT_EQ(BM::scheduleAppointment(habitats[static_cast<size_t>(index / 3)], BM::kAppointmentTypeFarm,
                                              BM::kAppointmentSlotIdle, home),
                      0)
                << "pet " << index;
        }
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
    // Holds the services that were bound before the fixture's own playfield, not the
    // HubStandinPlayfield itself.
    std::shared_ptr<engine::PlayfieldServices> m_Playfield;
    std::shared_ptr<TournamentDialog> m_Hub;
    std::string m_PreviousName;
};

TEST_F(TournamentHubStandinTest, RegisteringAndCancellingThroughTheHubReachTheServer) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    // The global takes a plain pointer; the fixture's m_Stage keeps ownership.
    game::Globals::nativeStage = m_Stage.get();
    game::Globals::setGlobalStageScale(1024, 768);
    game::hud::HudVariableManager::init();
    // The name must be set before the hub is created, because the multiplayer mode checked below
    // depends on the player having one.
    game::Globals::playerName = "Zo";
    player->setGameVar("level", 20);
    // The event's times are taken from the client's view of server time, so the registration
    // window is open on the clock the game uses.
    const int64_t now = static_cast<int64_t>(managers::TimeManager::getServerTime());
    {
        std::ostringstream out;
        std::ostringstream errors;
        // The command writes to the database file the server uses. With now at 1000000,
        // registration opened at 999990, the start is at 1003600 and the finish at 1100000, so the
        // event stays open for registration throughout the test.
        ASSERT_EQ(standin::runAdminCommand({"add-tournament", "--db=" + serverFolder.file("standin.db").string(),
                                            "--rarity", "common", "--register", std::to_string(now - 10), "--start",
                                            std::to_string(now + 3600), "--finish", std::to_string(now + 100000)},
                                           out, errors, now),
                  0)
            << errors.str();
    }
    ASSERT_NO_FATAL_FAILURE(housePets(*player));
    // The definitions are set up and the loads answered before the event is looked up; the event
    // was added beforehand so that this cycle brings it in.
    MPTournamentManager::initDefinitions();
    ASSERT_NO_FATAL_FAILURE(reload());
    const auto event = MPTournamentManager::getEvent(kHubStandinEventId);
    ASSERT_TRUE(event) << allLog();
    // Checked ahead of the interface steps, so that a housing problem shows up here and not as an
    // editor that cannot be confirmed.
    ASSERT_GE(MPTournamentManager::countOfEligiblePets(*event), 6) << "six pets at home for the event";

    m_Hub = game::hud::HudCreationManager::tournamentDialog(rt::Value::null());
    frames();
    ASSERT_EQ(m_Hub->mode(), TournamentDialog::kModeMultiplayer) << "a named player with an event open";
    ASSERT_EQ(panel().view(), MPTournamentRegisterElements::View::Open);
    press(panel().registerButton());
    auto* editor = DialogManager::getDialogByType<game::hud::dialog::SpaceshipDialog>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->whichParty(), game::Player::kPartyIdTournament);
    // The party of the six, confirmed.
    const auto pets = MPTournamentManager::getAvailableTournamentPets(*event);
    // Guards the indexing in the loop below, which takes one pet for each party slot.
    ASSERT_GE(pets.size(), 6u);
    for (int32_t slot = 0; slot < game::Player::kMaxPetsInParty; ++slot)
        player->setPartySlot(slot, pets[static_cast<size_t>(slot)]->getIndex(), game::Player::kPartyIdTournament);
    press(editor->confirmButton());
    // The registration is awaited first and the load count second: the count could already read
    // zero before the answer to the registration sets off further loads. Only then are frames run,
    // so the panel is judged on settled data.
    ASSERT_TRUE(exchangeUntil([] { return MPTournamentManager::isRegistered(kHubStandinEventId); })) << allLog();
    ASSERT_TRUE(exchangeUntil([] { return MPTournamentManager::loadCount() == 0; })) << allLog();
    frames();
    // Comparing the whole list also catches a duplicate or a foreign registration.
    EXPECT_EQ(registrations(), std::vector<int32_t>{kHubStandinEventId});
    EXPECT_EQ(panel().view(), MPTournamentRegisterElements::View::Registered);
    EXPECT_TRUE(panel().cancelButton()->getDisplay()->visible());

    press(panel().cancelButton());
    // Pressing cancel only raises the question; the registration is dropped after its accept
    // button is pressed.
    auto* question = DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_TRUE(question);
    press(question->acceptButton());
    // The same two waits as for registering, with the condition reversed, before the server and
    // the panel are checked again.
    ASSERT_TRUE(exchangeUntil([] { return !MPTournamentManager::isRegistered(kHubStandinEventId); })) << allLog();
    ASSERT_TRUE(exchangeUntil([] { return MPTournamentManager::loadCount() == 0; })) << allLog();
    frames();
    EXPECT_TRUE(registrations().empty());
    EXPECT_EQ(panel().view(), MPTournamentRegisterElements::View::Open);
    EXPECT_TRUE(panel().registerButton()->getDisplay()->visible());
}

} // namespace

#endif
