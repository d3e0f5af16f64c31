// The pet buildings' dialogs against the stand-in server on loopback, each
// outliving a restart. A battle egg won in the wild: sold, the queue stays
// empty and the lunar gained stays; incubated, the incubation job is read
// back; the server keeps both "new_egg" statistics. The crystallizer: a pet
// enhanced with a stored crystal keeps its gain and its enhancement point; a
// crystallised pet stays gone and its job, with the crystal it makes, is read
// back; a won crystal stored through its dialog is in the crystallizer; a
// pet sold from the cryo vault stays gone with its lunar paid once. A fusion
// booked through its dialog is read back, finishes with its results once its
// time has passed, and the fused base and the spent feeder stay so. A
// breeding started through its dialog is read back, its egg sold once its
// time has passed, and the breeder stays idle with the price kept.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/GameServicesScope.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "engine/iso/IsoVec.h"
#include "engine/defs/vo/EggDataVO.h"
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
#include "engine/records/CrystalDataVO.h"
#include "game/hud/breeding/BattleEggDialogs.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/FusePetsTogetherDialog.h"
#include "game/hud/breeding/FusionResultDialogs.h"
#include "game/hud/breeding/NewEggDialog.h"
#include "game/hud/breeding/StartBreedingDialog.h"
#include "game/hud/breeding/ManageCryoPetsDialog.h"
#include "game/hud/breeding/NewCrystalDialog.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/session/GameInstall.h"
#include "game/session/PlayfieldBindings.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;
using game::hud::HudCreationManager;
using managers::TransactionManager;

// The ids select tile tags. Each building in these tests sits at its own fixed distance above
// LUID_BUILD_OFFSET, from 137 to 143, so two buildings in one test never share a luid. A fixed
// luid also lets a test find the same building record again after the restart, when the first
// client's tile can no longer be used for it.
constexpr int32_t kCrystalStandinCrystallizer = 310;
constexpr int32_t kCrystalStandinLuid = engine::GameObj::LUID_BUILD_OFFSET + 138;
constexpr int32_t kEggStandinIncubator = 300;
constexpr int32_t kEggStandinLuid = engine::GameObj::LUID_BUILD_OFFSET + 137;
constexpr int32_t kEggStandinSpecies = 202;
// The lunar that one sold egg of species 202 must bring. The sale test compares the balance
// exactly, so any other price fails it.
constexpr int32_t kEggStandinPrice = 200;

// The game's playfield without the job timers over tiles, which want a GPU.
class PetBuildingStandinPlayfield final : public game::GamePlayfieldServices {
public:
    std::shared_ptr<engine::TileWidget> createBuildTimer(
        const std::shared_ptr<engine::Tile>& tile,
        const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) override {
        // The qualified call goes straight to the engine's base version and skips the one in
        // GamePlayfieldServices. Without the qualifier the call would come back to this override
        // and recurse without end.
        return engine::PlayfieldServices::createBuildTimer(tile, job);
    }
};

// The pets the crystallizer offers, as the home world's habitats would give them.
class PetBuildingStandinHud final : public game::hud::HudServices {
public:
    // The argument is ignored and the list is returned as it stands. Tests that do not go through
    // open() leave it empty, and the answer is then an optional that holds an empty vector, not
    // nullopt.
    std::optional<std::vector<std::shared_ptr<engine::Pet>>> getHabitatAndCryoPets(int32_t) override { return pets; }
    std::vector<std::shared_ptr<engine::Pet>> pets;
};

// Each test acts through a first client, saves, resets the client and compares what a second
// client loads. Pets, tiles and dialogs belong to the client they came from, so only plain numbers
// such as pet indices, luids and balances are carried over the restart, and the objects are looked
// up again on the new player.
class PetBuildingStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the rest would run on a fixture that is half set up.
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        // The scope has to begin before installGameServices(), because it is what takes the
        // installed services off again when it ends in TearDown().
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        // Installing hands back the services that were in place before. m_Playfield therefore
        // holds the former playfield, not the one made here, and TearDown() puts it back.
        m_Playfield = engine::PlayfieldServices::install(std::make_shared<PetBuildingStandinPlayfield>());
        game::hud::HudServices::install(m_Hud);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogManager::reset();
        BM::reset();
        BM::init();
    }
    // GoogleTest runs this even when SetUp() stopped early, so m_Services may still be null, in
    // which case its reset does nothing. Dialogs and HUD state are dropped first, while the art,
    // the HUD services and the test's playfield are still installed.
    void TearDown() override {
        managers::DialogManager::reset();
        managers::StatsManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        art::ArtLibrary::reset();
        BM::reset();
        game::hud::HudServices::install(nullptr);
        engine::PlayfieldServices::install(std::move(m_Playfield));
        // Begun after the base fixture's set-up, the scope ends before its tear-down: else it puts
        // back the session services the base had already taken off.
        m_Services.reset();
        PlayerRestartFixture::TearDown();
    }

    // The player's crystallizer (top upgrade) storing one wild crystal 8/7, and a pet of species 21.
    std::shared_ptr<engine::Tile> crystallizer(game::Player& player) {
        auto tile = player.newBuildTableTile(engine::TileTag::getTagByID(kCrystalStandinCrystallizer),
                                             kCrystalStandinLuid, std::make_shared<engine::IsoVec>(5, 6, 0));
        // ASSERT_TRUE expands to a bare return, which does not compile in a function that returns
        // a value. The helpers of this fixture therefore pair EXPECT_TRUE with an explicit return
        // of nullptr, and the calling test asserts on the result.
        EXPECT_TRUE(tile);
        if (!tile)
            return nullptr;
        const auto record = BM::createBuildingDataFromTile(tile);
        EXPECT_TRUE(record);
        if (!record)
            return nullptr;
        record->setUpgrade(2);
        // The record the player saves is the tile's.
        EXPECT_EQ(player.getBuildingData(kCrystalStandinLuid, managers::EconomyServices::get().getCurLevel()), record);
        managers::AppointmentOptions options;
        // The numbers come back in the tests. The enhancement test expects the pet's attack to
        // rise by exactly this 8, and the storage test expects the 8 beside the won crystal's 5.
        options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
        options.crystalData->setElementId(408);
        options.crystalData->setAttack(8);
        options.crystalData->setDefense(7);
        EXPECT_EQ(BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle, options),
                  0);
        return tile;
    }
    std::shared_ptr<game::hud::dialog::CrystalizePetDialog> open(const std::shared_ptr<engine::Tile>& tile,
                                                                 const std::shared_ptr<engine::Pet>& pet) {
        // The list is replaced before the dialog is created, so this pet is the only one on offer
        // and the callers can require that selectedPet() is that very object. No frame loop runs
        // here, so HudManager::update() is called by hand after a dialog is opened or closed.
        m_Hud->pets = {pet};
        auto dialog = game::hud::HudCreationManager::crystalizePetDialog(tile, std::nullopt);
        game::hud::HudManager::update();
        return dialog;
    }
    // Lists the crystallizer's jobs of one type that carry a crystal. A stored crystal must also
    // be valid, so a storage slot that keeps its record after the crystal was used does not count.
    // For the other types the crystal's mere presence is enough.
    static std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> jobs(const game::Player& player,
                                                                                      uint32_t type) {
        std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> found;
        // The record is looked up by luid on the player passed in, not through a tile, so the same
        // call works for the first client's player and for the restarted one. When there is no
        // record the list is empty.
        const auto record =
            player.getBuildingData(kCrystalStandinLuid, managers::EconomyServices::get().getCurLevel());
        if (!record)
            return found;
        for (const auto& job : record->getAppointmentDatasForType(static_cast<int32_t>(type)))
            if (job && job->getCrystalData() &&
                (type != BM::kAppointmentTypeCrystalStorage || job->getCrystalData()->isValid()))
                found.push_back(job);
        return found;
    }

    // A loaded player with three pets (so a sale is allowed) and a battle egg queued.
    game::Player::PlayerPtr playerWithEgg() {
        auto player = startClient();
        EXPECT_TRUE(player && player->m_PlayerDataLoaded);
        if (!player)
            return nullptr;
        // The statistics are set up only in the tests that later call storedEggStats(), which has
        // to find the "new_egg" event. It must happen before the egg is sold or incubated, since
        // that is the moment the event is recorded.
        managers::StatsManager::reset();
        managers::StatsManager::init();
        for (const int32_t species : {21, 484, 239})
            EXPECT_TRUE(player->newPetById(species, 3, rt::Value::null(), "", rt::Value::null()));
        EXPECT_TRUE(player->addEggToBattleEggQueue(kEggStandinSpecies));
        return player;
    }
    // The incubation test builds this before it calls checkQueue() and then requires the incubate
    // button to be visible. The sale test does without an incubator.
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
        // The check has to report a queued egg, and the dialog it opens is then picked out of the
        // dialog queue by its dynamic type. The first match is returned, or nullptr when there is
        // none, which the tests catch with an assertion.
        EXPECT_TRUE(player.checkBattleEggQueue());
        game::hud::HudManager::update();
        for (const auto& dialog : managers::DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::NewBattleEggDialog>(dialog))
                return typed;
        return nullptr;
    }
    // Returns the stats text of each row the server holds for the "new_egg" event. The callers
    // expect exactly one row, so an event that was never sent shows as size 0 and one sent twice
    // as size 2.
    std::vector<std::string> storedEggStats() {
        const auto event = managers::StatsManager::getEvent("new_egg");
        EXPECT_TRUE(event);
        if (!event)
            return {};
        // Events may still be waiting on the client. They are flushed and the last call is awaited
        // before the table is read, or the query could run ahead of the insert. A timeout is
        // reported with the log, and the query still runs.
        TransactionManager::flush();
        EXPECT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
        return column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(event->id));
    }
    // Gives -1 when the incubator has no record at all, and otherwise the number of incubation
    // jobs holding an egg of species 202. A failed check after the restart thus tells a lost
    // building (-1) from a building that lost its egg (0).
    static int incubations(const game::Player& player) {
        const auto record = player.getBuildingData(kEggStandinLuid, managers::EconomyServices::get().getCurLevel());
        if (!record)
            return -1;
        int count = 0;
        for (const auto& job : record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeIncubate)))
            if (job && job->getEggData() && job->getEggData()->getMonsterId() == kEggStandinSpecies)
                ++count;
        return count;
    }

    // The dialogs closed and the record saved on the timer; then a restarted client's player, loaded.
    game::Player::PlayerPtr saveAndRestart() {
        // The order matters: the dialogs are closed and the HUD updated first, so that whatever
        // closing changes is part of the save, and the client is reset only once that save has
        // gone through.
        managers::DialogManager::closeAll();
        game::hud::HudManager::update();
        saveOnTimer();
        // An assertion that fails inside saveOnTimer() leaves only that function. Stopping here
        // keeps the restart from reading back an old record and blaming the feature under test.
        if (HasFatalFailure())
            return nullptr;
        resetClient();
        auto player = startClient();
        EXPECT_TRUE(player && player->m_PlayerDataLoaded);
        // A player whose data did not load is turned into nullptr, so one ASSERT_TRUE in the
        // caller covers both failures.
        return player && player->m_PlayerDataLoaded ? player : nullptr;
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
    std::shared_ptr<engine::PlayfieldServices> m_Playfield;
    // Made together with the fixture, so it exists before SetUp() installs it. It is shared with
    // the installed services, so a list set later by open() is the one the dialogs get.
    std::shared_ptr<PetBuildingStandinHud> m_Hud = std::make_shared<PetBuildingStandinHud>();
};

TEST_F(PetBuildingStandinTest, ASoldBattleEggStaysSoldAfterARestart) {
    auto player = playerWithEgg();
    ASSERT_TRUE(player);
    const int32_t lunar = player->currency();
    const auto dialog = checkQueue(*player);
    ASSERT_TRUE(dialog && dialog->sellButton());
    dialog->sellButton()->trigger();
    std::shared_ptr<game::hud::dialog::ConfirmationDialogSellEgg> confirmation;
    // The sell button sells nothing yet: it queues a confirmation, and the sale takes place when
    // that is accepted. The loop keeps the last dialog of this type in the queue.
    for (const auto& queued : managers::DialogManager::queueSnapshot())
        if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::ConfirmationDialogSellEgg>(queued))
            confirmation = typed;
    ASSERT_TRUE(confirmation && confirmation->acceptButton());
    confirmation->acceptButton()->trigger();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(player->hasBattleEgg());
    EXPECT_EQ(player->currency(), lunar + kEggStandinPrice);
    const auto stored = storedEggStats();
    ASSERT_EQ(stored.size(), 1u) << allLog();
    EXPECT_NE(stored[0].find("sell"), std::string::npos) << stored[0];
    // The macro ends the test when the save fails, which the call alone would not do, since a
    // fatal assertion returns only from the function it stands in.
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_FALSE(player->hasBattleEgg()) << "the queue is empty";
    // The same sum as before the restart. A sale paid again on loading would show as lunar + 400
    // instead of lunar + 200.
    EXPECT_EQ(player->currency(), lunar + kEggStandinPrice);
}

TEST_F(PetBuildingStandinTest, AnIncubatedBattleEggIsAnIncubationJobAfterARestart) {
    auto player = playerWithEgg();
    ASSERT_TRUE(player);
    ASSERT_TRUE(incubator(*player));
    const auto dialog = checkQueue(*player);
    ASSERT_TRUE(dialog && dialog->incubateButton());
    // The button is triggered from code, which does not show that a player could have clicked it,
    // so its visibility is asserted on its own.
    ASSERT_TRUE(dialog->incubateButton()->getDisplay()->visible());
    dialog->incubateButton()->trigger();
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
    // One job and no queued egg, as before the restart. Together the two checks show that the egg
    // was moved: it is neither lost nor present in both places.
    EXPECT_EQ(incubations(*player), 1) << allLog();
}

TEST_F(PetBuildingStandinTest, AnEnhancementSurvivesARestart) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto tile = crystallizer(*player);
    ASSERT_TRUE(tile);
    const auto pet = player->newPetById(21, 5, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    // Index and attack are noted before the fusion. The index is the only handle to the pet after
    // the restart, and the attack is the base for the expected gain.
    const int32_t index = pet->getIndex();
    const double attack = pet->attack();
    auto dialog = open(tile, pet);
    ASSERT_TRUE(dialog) << allLog();
    ASSERT_TRUE(dialog->selectedPet() == pet && dialog->selectedCrystal()) << allLog();
    // The callback is called directly, without a click. The assertion above has already made sure
    // that the dialog holds both a pet and a crystal.
    dialog->fuseCrystalToPetCallback(1);
    EXPECT_EQ(pet->attack(), attack + 8);
    EXPECT_EQ(pet->getCrystalEnhancement(), 1);
    EXPECT_TRUE(jobs(*player, BM::kAppointmentTypeCrystalStorage).empty()) << "the crystal used";
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto back = player->getPetByPetIndex(index);
    ASSERT_TRUE(back);
    // The gain must be there once. A bonus that was lost would give the old attack, and one
    // applied again on loading would give attack + 16.
    EXPECT_EQ(back->attack(), attack + 8);
    EXPECT_EQ(back->getCrystalEnhancement(), 1);
    EXPECT_TRUE(jobs(*player, BM::kAppointmentTypeCrystalStorage).empty());
}

TEST_F(PetBuildingStandinTest, ACrystallisedPetStaysGoneAndItsJobIsReadBack) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto tile = crystallizer(*player);
    ASSERT_TRUE(tile);
    // Two more pets, so the crystallised one is not the player's last.
    for (const int32_t species : {484, 239})
        ASSERT_TRUE(player->newPetById(species, 1, rt::Value::null(), "", rt::Value::null()));
    const auto pet = player->newPetById(21, 5, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    const int32_t index = pet->getIndex();
    auto dialog = open(tile, pet);
    ASSERT_TRUE(dialog && dialog->selectedPet() == pet);
    // The preview's attack is read before the pet is given up. The test then requires the same
    // number from the scheduled job and from the job read back, so the crystal shown to the player
    // is the one that is made.
    const int32_t attack = dialog->previewCrystal()->getAttack();
    dialog->crystalizePetBestConfirmation(1, dialog->getValue("pet"), rt::Value(dialog), dialog->getValue("tile"));
    std::shared_ptr<game::hud::dialog::ConfirmationDialogCrystalPet> question;
    for (const auto& queued : managers::DialogManager::queueSnapshot())
        if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::ConfirmationDialogCrystalPet>(queued))
            question = typed;
    ASSERT_TRUE(question && question->acceptButton());
    question->acceptButton()->trigger();
    // The pet goes as soon as the question is accepted, not when the job ends. From then on the
    // job's crystal data is what remains of it, which is why both are checked before and after the
    // restart.
    EXPECT_FALSE(player->getPetByPetIndex(index));
    // Only jobs of the crystallize type are counted, so the wild crystal that crystallizer() put
    // into storage does not disturb the expected count of one.
    const auto scheduled = jobs(*player, BM::kAppointmentTypeCrystallize);
    ASSERT_EQ(scheduled.size(), 1u) << allLog();
    EXPECT_EQ(scheduled[0]->getCrystalData()->getAttack(), attack);
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_FALSE(player->getPetByPetIndex(index)) << "gone";
    const auto read = jobs(*player, BM::kAppointmentTypeCrystallize);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->getCrystalData()->getAttack(), attack);
}

TEST_F(PetBuildingStandinTest, AWonCrystalStoredThroughItsDialogIsInTheCrystallizerAfterARestart) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto tile = crystallizer(*player);
    ASSERT_TRUE(tile);
    // One crystal is stored already, so the won one has to be added beside it: attacks 5 and 8 at
    // the end, where an overwritten slot would leave a single value.
    ASSERT_EQ(jobs(*player, BM::kAppointmentTypeCrystalStorage).size(), 1u);
    game::tracked::CrystalDataVO won;
    won.setElementId(408);
    won.setAttack(5);
    won.setDefense(4);
    ASSERT_TRUE(player->addCrystalToBattleQueue(won));
    // The player's own road: the queue check opens the dialog, its done button stores.
    ASSERT_TRUE(player->checkBattleCrystalQueue());
    game::hud::HudManager::update();
    std::shared_ptr<game::hud::dialog::NewCrystalDialog> dialog;
    for (const auto& queued : managers::DialogManager::queueSnapshot())
        if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::NewCrystalDialog>(queued))
            dialog = typed;
    ASSERT_TRUE(dialog && dialog->closeButton());
    dialog->closeButton()->trigger();
    game::hud::HudManager::update();
    // The attacks are sorted so that the slot order does not matter: 8 then 5 and 5 then 8 both
    // give {5, 8}. The lambda needs no capture because jobs() is static, and it serves both
    // players.
    const auto storedAttacks = [](const game::Player& owner) {
        std::vector<int32_t> attacks;
        for (const auto& job : jobs(owner, BM::kAppointmentTypeCrystalStorage))
            attacks.push_back(job->getCrystalData()->getAttack());
        std::sort(attacks.begin(), attacks.end());
        return attacks;
    };
    EXPECT_EQ(storedAttacks(*player), (std::vector<int32_t>{5, 8}));
    EXPECT_FALSE(player->getFirstCrystalData()) << "the queue emptied";
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(storedAttacks(*player), (std::vector<int32_t>{5, 8}));
    EXPECT_FALSE(player->getFirstCrystalData()) << "not offered again";
}

TEST_F(PetBuildingStandinTest, APetSoldFromCryoStaysGoneAndItsLunarStaysAfterARestart) {
    constexpr int32_t kCryoVault = 303;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // Enough pets that one may be sold.
    for (const int32_t species : {484, 239, 202})
        ASSERT_TRUE(player->newPetById(species, 2, rt::Value::null(), "", rt::Value::null()));
    const auto frozen = player->newPetById(21, 5, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(frozen);
    const int32_t index = frozen->getIndex();
    auto vault = player->newBuildTableTile(engine::TileTag::getTagByID(kCryoVault),
                                           engine::GameObj::LUID_BUILD_OFFSET + 139,
                                           std::make_shared<engine::IsoVec>(18, 4, 0));
    ASSERT_TRUE(vault && BM::createBuildingDataFromTile(vault));
    managers::AppointmentOptions options;
    // The freeze job refers to the pet by its index, and this is how the vault's dialog comes to
    // offer it as the selected pet.
    options.petIndex = index;
    ASSERT_EQ(BM::scheduleAppointment(vault, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotIdle, options), 0);
    // The expected balance is worked out while the pet still exists, since its sell value is asked
    // of the pet itself. The same figure serves after the sale and after the restart, so a second
    // payment would fail the last check.
    const int32_t lunar = player->currency() + frozen->calcSellValue();

    auto dialog = HudCreationManager::manageCryoPetsDialog(vault);
    game::hud::HudManager::update();
    ASSERT_TRUE(dialog && dialog->selectedPet() == frozen);
    // Looks for a button by the class name of its artwork, among the direct children only. The
    // result is nullptr when nothing matches or when the match is no ButtonElement. The pointer
    // belongs to the owner and must not outlive it.
    const auto button = [](const game::hud::HudElement& owner, const char* art) -> game::hud::ButtonElement* {
        for (const auto& child : owner.children())
            if (child->getDisplay()->qualifiedClassName() == art)
                return dynamic_cast<game::hud::ButtonElement*>(child.get());
        return nullptr;
    };
    ASSERT_TRUE(button(*dialog, "SellDialogButtonMC"));
    button(*dialog, "SellDialogButtonMC")->trigger();
    game::hud::HudManager::update();
    std::shared_ptr<game::hud::dialog::ConfirmationDialogSellPet> question;
    for (const auto& queued : managers::DialogManager::queueSnapshot())
        if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::ConfirmationDialogSellPet>(queued))
            question = typed;
    ASSERT_TRUE(question && button(*question, "SellPetDialogButtonMC"));
    button(*question, "SellPetDialogButtonMC")->trigger();
    game::hud::HudManager::update();
    EXPECT_FALSE(player->getPetByPetIndex(index));
    EXPECT_EQ(player->currency(), lunar);
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_FALSE(player->getPetByPetIndex(index)) << "gone";
    EXPECT_EQ(player->currency(), lunar) << "paid once";
}

TEST_F(PetBuildingStandinTest, AFusionBookedThroughItsDialogFinishesAfterARestartAndStaysFused) {
    constexpr int32_t kHabitat = 306;
    constexpr int32_t kFusionCore = 302;
    constexpr int32_t kFusionLuid = engine::GameObj::LUID_BUILD_OFFSET + 140;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    player->setGameVar("level", 20);
    player->setGameVar("currency", 50000);
    // Two of species 21 (the base outranks the feeder) and two others, all housed: the feeder may go.
    std::vector<std::shared_ptr<engine::Pet>> pets;
    // The order is relied on below: pets[0] at level 10 has to be offered as the base and pets[1]
    // at level 5 as the feeder. The levels make the choice between the two of species 21
    // predictable.
    for (const auto& [species, level] : {std::pair{21, 10}, std::pair{21, 5}, std::pair{484, 5}, std::pair{239, 5}}) {
        pets.push_back(player->newPetById(species, level, rt::Value::null(), "", rt::Value::null()));
        ASSERT_TRUE(pets.back());
    }
    auto habitat = player->newBuildTableTile(engine::TileTag::getTagByID(kHabitat),
                                             engine::GameObj::LUID_BUILD_OFFSET + 141,
                                             std::make_shared<engine::IsoVec>(22, 4, 0));
    ASSERT_TRUE(habitat && BM::createBuildingDataFromTile(habitat));
    habitat->buildingData()->setUpgrade(1);
    for (const auto& pet : pets) {
        managers::AppointmentOptions options;
        options.petIndex = pet->getIndex();
        // Every pet in the loop expects 0 although each takes a place of its own, so the return
        // value is a result, not a slot number.
        ASSERT_EQ(BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, options), 0);
    }
    auto core = player->newBuildTableTile(engine::TileTag::getTagByID(kFusionCore), kFusionLuid,
                                          std::make_shared<engine::IsoVec>(26, 8, 0));
    ASSERT_TRUE(core && BM::createBuildingDataFromTile(core));
    // The test answers exactly two questions further down, so this tutorial is marked as seen
    // before the dialog opens.
    managers::TutorialManager::setTutorialDialogViewed(game::hud::dialog::FusePetsTogetherDialog::kTutorialLowFeeder);
    const int32_t base = pets[0]->getIndex();
    const int32_t feeder = pets[1]->getIndex();
    const double attack = pets[0]->attack();
    const int32_t lunar = player->currency();
    // Unlike jobs(), this returns the fusion records unfiltered, including one that no longer
    // names a feeder. The last check of the test allows for that.
    const auto fusions = [](const game::Player& owner) {
        const auto record = owner.getBuildingData(kFusionLuid, managers::EconomyServices::get().getCurLevel());
        return record ? record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeFuse))
                      : std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>>{};
    };
    const auto button = [](const game::hud::HudElement& owner, const char* art) -> game::hud::ButtonElement* {
        for (const auto& child : owner.children())
            if (child->getDisplay()->qualifiedClassName() == art)
                return dynamic_cast<game::hud::ButtonElement*>(child.get());
        return nullptr;
    };
    // Two questions of the same class follow each other, and an answered one may still be in the
    // queue. Closed dialogs are skipped so that the second pass does not press the button of the
    // first question again.
    const auto question = [] {
        std::shared_ptr<game::hud::dialog::ConfirmationDialogFusePets> found;
        for (const auto& queued : managers::DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::ConfirmationDialogFusePets>(queued))
                if (!typed->isClosed())
                    found = typed;
        return found;
    };

    auto dialog = HudCreationManager::fuseTogetherDialog(core);
    game::hud::HudManager::update();
    ASSERT_TRUE(dialog && dialog->basePet() == pets[0] && dialog->feederPet() == pets[1]) << allLog();
    ASSERT_TRUE(button(*dialog, "FusePetsTogetherDialogButtonMC"));
    button(*dialog, "FusePetsTogetherDialogButtonMC")->trigger();
    game::hud::HudManager::update();
    // The warning, then the fusion question.
    for (int answered = 0; answered < 2; ++answered) {
        const auto asked = question();
        ASSERT_TRUE(asked && button(*asked, "OkButtonMC")) << answered;
        button(*asked, "OkButtonMC")->trigger();
        game::hud::HudManager::update();
    }
    ASSERT_TRUE(dialog->dancing());
    // The dialog closes itself at the end of its animation, which advances on enter-frame events.
    // With no stage here the test sends them itself, at most 100, so a dialog that never closes
    // fails the next assertion and does not hang the test.
    for (int frame = 0; frame < 100 && !dialog->isClosed(); ++frame) {
        rt::Event enter(rt::Event::kEnterFrame, false);
        dialog->getDisplay()->dispatchEvent(enter);
    }
    ASSERT_TRUE(dialog->isClosed());
    ASSERT_EQ(fusions(*player).size(), 1u) << allLog();
    // The price is measured, not written down, so the test holds whatever a fusion costs. After
    // the restart the balance must still be lunar - paid, and a second charge would show.
    const int32_t paid = lunar - player->currency();
    dialog.reset();
    player = saveAndRestart();
    ASSERT_TRUE(player);
    ASSERT_EQ(fusions(*player).size(), 1u) << "the booked fusion is read back";
    EXPECT_EQ(fusions(*player).front()->getBasePetIndex(), base);
    EXPECT_EQ(player->currency(), lunar - paid) << "paid once";
    // A margin: the restarted client takes the stand-in's time again.
    clock->advance((300 + 60) * 1000.0);
    const auto read = player->getTileFromBuildTable(kFusionLuid);
    ASSERT_TRUE(read);
    // A click on the building, as the player would make it, collects the fusion whose time has
    // passed and brings up the results dialog.
    BM::handleBuildingClick(read);
    game::hud::HudManager::update();
    auto* results = managers::DialogManager::getDialogByType<game::hud::dialog::ResultsDialogFusePets>();
    ASSERT_TRUE(results) << allLog();
    ASSERT_TRUE(player->getPetByPetIndex(base));
    EXPECT_EQ(player->getPetByPetIndex(base)->getEchelon(), 1);
    const double fused = player->getPetByPetIndex(base)->attack();
    // Before the restart the test only asks that the attack grew, without fixing by how much. The
    // value reached is kept in fused and must come back exactly after the second restart.
    EXPECT_GT(fused, attack);
    player = saveAndRestart();
    ASSERT_TRUE(player);
    const auto back = player->getPetByPetIndex(base);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getEchelon(), 1);
    EXPECT_EQ(back->attack(), fused);
    EXPECT_FALSE(player->getPetByPetIndex(feeder)) << "the feeder was spent";
    // An idle fusion core may have no fusion record left or may keep one whose feeder index is -1.
    // Both count as finished.
    EXPECT_TRUE(fusions(*player).empty() || fusions(*player).front()->getFeederPetIndex() == -1);
}

TEST_F(PetBuildingStandinTest, ABreedingStartedThroughItsDialogEndsInASoldEggThatStaysSold) {
    constexpr int32_t kHabitat = 306;
    constexpr int32_t kBreeder = 301;
    constexpr int32_t kBreederLuid = engine::GameObj::LUID_BUILD_OFFSET + 142;
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    managers::StatsManager::reset();
    managers::StatsManager::init();
    for (const int32_t species : {21, 484, 202})
        ASSERT_TRUE(player->newPetById(species, 5, rt::Value::null(), "", rt::Value::null()));
    player->setGameVar("level", 20);
    // Past the breeding lessons, so the dialog may start.
    player->setTutorialIndex(200);
    // The three pets housed: two of them breed.
    auto habitat = player->newBuildTableTile(engine::TileTag::getTagByID(kHabitat),
                                             engine::GameObj::LUID_BUILD_OFFSET + 143,
                                             std::make_shared<engine::IsoVec>(22, 4, 0));
    ASSERT_TRUE(habitat && BM::createBuildingDataFromTile(habitat));
    habitat->buildingData()->setUpgrade(1);
    for (const auto& pet : player->pets()) {
        managers::AppointmentOptions options;
        options.petIndex = pet->getIndex();
        ASSERT_EQ(BM::scheduleAppointment(habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle, options), 0);
    }
    auto breeder = player->newBuildTableTile(engine::TileTag::getTagByID(kBreeder), kBreederLuid,
                                             std::make_shared<engine::IsoVec>(26, 8, 0));
    ASSERT_TRUE(breeder && BM::createBuildingDataFromTile(breeder));
    // The breeder's slots that hold a pair (an idle slot keeps its record without parents).
    const auto breedings = [](const game::Player& owner) {
        // Index 0 is a real pet, so a parent index of 0 or more counts as a pair and only a
        // negative one marks an idle slot.
        std::vector<std::shared_ptr<game::tracked::BuildingAppointmentDataVO>> held;
        const auto record = owner.getBuildingData(kBreederLuid, managers::EconomyServices::get().getCurLevel());
        if (record)
            for (const auto& job : record->getAppointmentDatasForType(static_cast<int32_t>(BM::kAppointmentTypeBreed)))
                if (job && job->getParentOnePetIndex() >= 0)
                    held.push_back(job);
        return held;
    };

    // The lists centre their pets on a stage, frame by frame.
    const auto stage = rt::NativeStage::create(1024, 768);
    // The display is reset and created afresh, then given its named layers before the breeding
    // dialog is opened, so the dialog has a place to be shown. The stage is a local and stays
    // alive to the end of the test.
    engine::NativeDisplay::reset();
    const auto display = engine::NativeDisplay::create();
    for (const char* name : {"hud", "dialogs", "loadingUi"})
        display->addLayer(rt::Sprite::create(), name);
    stage->addChild(display);
    auto dialog = HudCreationManager::startBreedingDialog(breeder);
    // Each pass runs the stage's frame events and then the HUD update, so the lists have settled
    // on their pets before the dialog is asked whether it is ready.
    for (int frame = 0; frame < 5; ++frame) {
        stage->runFrameEvents();
        game::hud::HudManager::update();
    }
    ASSERT_TRUE(dialog && dialog->startButton()) << allLog();
    ASSERT_TRUE(dialog->isReady()) << "two parents offered";
    // Ready parents and the tutorial's permission are asserted apart, before the click, so a
    // breeding that does not start can be traced to the condition that failed.
    ASSERT_TRUE(managers::TutorialManager::canBreed());
    dialog->startButton()->trigger();
    game::hud::HudManager::update();
    EXPECT_TRUE(dialog->isClosed());
    ASSERT_EQ(breedings(*player).size(), 1u) << allLog();
    // Start and duration are copied as plain numbers. After the restart both must match exactly,
    // so a job that began anew on loading would be noticed by its later start.
    const double start = breedings(*player).front()->getStartTime();
    const double duration = breedings(*player).front()->getDuration();
    dialog.reset();
    player = saveAndRestart();
    ASSERT_TRUE(player);
    ASSERT_EQ(breedings(*player).size(), 1u) << "the breeding is read back";
    EXPECT_EQ(breedings(*player).front()->getStartTime(), start);
    EXPECT_EQ(breedings(*player).front()->getDuration(), duration);
    // The sale takes place in the restarted client, so the statistics are set up again here,
    // before the egg is sold and storedEggStats() looks for the event.
    managers::StatsManager::reset();
    managers::StatsManager::init();
    // Durations are in seconds and the clock takes milliseconds. A job of 120 would advance it by
    // (120 + 60) * 1000 = 180000, one minute past its end. The duration comes from the job itself,
    // so no breeding time is fixed here.
    clock->advance((duration + 60) * 1000.0);
    const auto read = player->getTileFromBuildTable(kBreederLuid);
    ASSERT_TRUE(read);
    BM::handleBuildingClick(read);
    game::hud::HudManager::update();
    std::shared_ptr<game::hud::dialog::NewEggDialog> egg;
    for (const auto& queued : managers::DialogManager::queueSnapshot())
        if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::NewEggDialog>(queued))
            egg = typed;
    ASSERT_TRUE(egg && egg->sellButton()) << allLog();
    // The balance is taken just before the sale, and the test asks only for a rise, since it does
    // not fix which egg the pair gives. The sum reached is kept in sold and compared exactly after
    // the last restart.
    const int32_t lunar = player->currency();
    egg->sellButton()->trigger();
    game::hud::HudManager::update();
    std::shared_ptr<game::hud::dialog::ConfirmationDialogSellEgg> question;
    for (const auto& queued : managers::DialogManager::queueSnapshot())
        if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::ConfirmationDialogSellEgg>(queued))
            question = typed;
    ASSERT_TRUE(question && question->acceptButton());
    question->acceptButton()->trigger();
    game::hud::HudManager::update();
    const int32_t sold = player->currency();
    EXPECT_GT(sold, lunar) << "the price credited";
    EXPECT_TRUE(egg->isClosed());
    const auto stored = storedEggStats();
    ASSERT_EQ(stored.size(), 1u) << allLog();
    EXPECT_NE(stored[0].find("sell"), std::string::npos) << stored[0];
    // These pointers would otherwise keep the first player's dialogs alive across the reset, so
    // they are let go before the client is restarted.
    egg.reset();
    question.reset();
    player = saveAndRestart();
    ASSERT_TRUE(player);
    // Empty here means that no slot holds a pair. The breeder may still keep its slot record,
    // which the lambda leaves out.
    EXPECT_TRUE(breedings(*player).empty()) << "the breeder is idle";
    EXPECT_EQ(player->currency(), sold) << "the price kept";
}

} // namespace

#endif
