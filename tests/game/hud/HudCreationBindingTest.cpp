// The dialog factory on the game's installed services over the bundled
// content and art: the factory's texts after start-up, the economy's
// shortfall and hand-over dialogs, and homeworld-only dialogs in play.

#ifdef VEX_HAVE_STANDIN

#include "game/GameServicesScope.h"
#include "game/player/PlayerFixture.h"

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/display/NativeDisplay.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "art/ArtTestSupport.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleView.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/common/ExpansionFlag.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/SetPlayerNameDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/battle/GettingAttackedDialog.h"
#include "game/hud/battle/LoginBattleReportDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/NewPetStatsDialog.h"
#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"
#include "game/player/vo/BattleLogRecordVO.h"
#include "game/session/Game.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "game/session/PlayfieldBindings.h"
#include "game/session/StoreBindings.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/events/EventServices.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SessionServices.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/platform/AppStoreExtension.h"
#include "support/BundledContent.h"
#include "support/HudTestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using BM = managers::BuildingManager;
using game::hud::HudCreationManager;
using managers::DialogManager;

// The level reported by the installed playfield services, set in SetUp; it is not written to the
// player here.
constexpr int32_t kHudBindingLevel = 7;
// The bundled content's breeder and laboratory tiles and the laboratory's first item.
constexpr int32_t kHudBindingBreederTile = 301;
constexpr int32_t kHudBindingLabTile = 311;
constexpr int32_t kHudBindingLabItem = 1001;
constexpr int32_t kHudBindingCrystallizerTile = 310;
constexpr int32_t kHudBindingCommTowerTile = 308;

// Runs the dialog factory behind the services the game itself installs, so a test starts from a
// game call or a building tap and checks which dialog ends up in the queue. The tests that need
// other answers swap in their own HudServices and put the previous ones back before they end.
class HudCreationBindingTest : public vex::test::PlayerFixture {
protected:
    // The stage and its layers come before the dialog manager is reset, the content table before
    // the managers that read it, and the player before the services. The store, the monsters and
    // the rarities are not initialised here; a test that needs them does it itself.
    void SetUp() override {
        PlayerFixture::SetUp();
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        DialogManager::reset();

        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        game::Macro::init();
        managers::LocalizationManager::init();
        engine::TileTag::init();
        engine::GameObj::initLevelUIDs();
        // The replaced model services are kept so that TearDown can put them back.
        m_Models = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
        BM::reset();
        BM::init();
        m_Player = makeMainPlayer();
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        game::hud::HudServices::installDialogServices();
        // The cast to a reference throws std::bad_cast if installGameServices put in playfield
        // services of another class, so SetUp fails here instead of running on with the wrong
        // level.
        dynamic_cast<game::GamePlayfieldServices&>(engine::PlayfieldServices::get())
            .setCurLevel(kHudBindingLevel);
        HudCreationManager::reset();
    }
    void TearDown() override {
        // Open dialogs go first, while the services, the player and the art behind them still
        // exist.
        DialogManager::reset();
        HudCreationManager::reset();
        game::hud::ExpansionFlag::reset();
        // This hook is a static filled during SetUp. Clearing it here means that a later test
        // finding it set knows its own SetUp did so.
        game::battle::BattleView::s_CreateBurst = nullptr;
        // Some tests switch the mode, and it is static, so it returns to the initial one whatever
        // the test did.
        game::Game::forceSetGameMode(game::Game::GAME_MODE_INIT);
        m_Services.reset();
        engine::ModelServices::install(std::move(m_Models));
        m_Player.reset();
        BM::reset();
        managers::LocalizationManager::reset();
        engine::Tile::reset();
        engine::GameObj::initLevelUIDs();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        m_Runtime.reset();
        art::ArtLibrary::reset();
        PlayerFixture::TearDown();
    }

    // Places the building at (2, 3, 0) and makes its building data at once, because the tests go
    // straight on to appointments, items or upgrades. The position is fixed, so a second call in
    // the same test would use the same spot.
    std::shared_ptr<engine::Tile> placeBuilding(int32_t tileTagId) {
        auto tile = m_Player->newBuildTableTile(engine::TileTag::getTagByID(tileTagId),
                                                engine::GameObj::getNewBuildUID(),
                                                std::make_shared<engine::IsoVec>(2, 3, 0));
        BM::createBuildingDataFromTile(tile);
        return tile;
    }
    // Class names in the order of the queue snapshot, so comparing with a one-element vector
    // checks both which dialog is queued and that there is no other.
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }

    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<engine::ModelServices> m_Models;

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

// Starts from the service call and not from the factory's own initialiser, so the test also covers
// the link between the two.
TEST_F(HudCreationBindingTest, TheStartUpLocalisesTheNoFuelTexts) {
    // What the HUD's start-up step asks of its services.
    game::hud::HudServices::get().initHudCreationManager();
    HudCreationManager::showNoFuelDialog();
    const auto snapshot = DialogManager::queueSnapshot();
    // Fatal, because snapshot[0] is read next.
    ASSERT_EQ(snapshot.size(), 1u);
    auto* info = dynamic_cast<game::hud::dialog::InfoDialog*>(snapshot[0].get());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoTitle(), "Out of Fuel");
    EXPECT_EQ(info->infoText(), managers::LocalizationManager::msg("infodialog_33_info"));
    // If the texts were not loaded and msg gave the tag back, the comparison above would still
    // hold with the tag on both sides. This line rules that case out.
    EXPECT_NE(info->infoText(), "infodialog_33_info");
}

// Confirms a craft with the answer already set to true, so the economy code goes on to the price
// without a question to the player. The fresh player's dust does not cover it, and the shortfall
// has to arrive as one queued dialog.
TEST_F(HudCreationBindingTest, AnUnaffordableCraftQueuesTheDustShortfallDialog) {
    const auto lab = placeBuilding(kHudBindingLabTile);
    const auto item =
        BM::getBuildingItemFromLootId(BM::getTag(lab->getBuildingTag()->id), kHudBindingLabItem);
    ASSERT_TRUE(item);
    // Checked first so that the dialog below speaks of the dust the player holds, not of a price
    // beyond what the player could store.
    ASSERT_GE(m_Player->getMaxDust(), 10) << "the item's dust price fits the cap";
    BM::beginCraftingItemConfirmation(lab, item, nullptr, 0, BM::kAnswerTrue);
    EXPECT_EQ(queued(), std::vector<std::string>{"InsufficientFundsDustDialog"});
    EXPECT_TRUE(logLinesWith("insufficientFundsDustDialog").empty()) << "no longer only a log line";
}

TEST_F(HudCreationBindingTest, AnExpansionFlagsClickOpensThePurchaseDialogWithItsStoreItem) {
    auto args = rt::Object::create();
    args->set("storeItemId", rt::Value(9001));
    // Calls the static hook directly, as no flag is drawn here. The item id travels inside the
    // argument object, and the dialog must give the same 9001 back, which shows that the arguments
    // reached it and not just that a dialog opened.
    game::hud::ExpansionFlag::s_OpenPurchaseDialog([](const rt::Value&) {}, rt::Value(args));
    ASSERT_EQ(queued(), std::vector<std::string>{"ExpansionPurchaseDialog"});
    const auto dialog = DialogManager::getDialogByType<game::hud::dialog::ExpansionPurchaseDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->storeItemId(), 9001);
    EXPECT_TRUE(logLinesWith("newExpansionPurchaseDialog storeItemId").empty()) << "no longer only a log line";
}

// The HUD's buying calls and the expansion flag's purchase reach the store.
TEST_F(HudCreationBindingTest, TheHudsBuyingCallsAndTheExpansionFlagGoThroughTheStore) {
    // The shared SetUp leaves the store out, so this test initialises it and its bindings and
    // clears both at its end.
    managers::StoreManager::reset();
    managers::StoreManager::init();
    game::installStoreBindings();
    m_Player->setCurrency2(100);
    const auto pack = managers::StoreManager::getItemById(103);
    ASSERT_TRUE(pack);
    const int32_t price = managers::StoreManager::getCostByType(pack->getCosts(), 2);
    // With a price of 0 the balance would be unchanged by a purchase, and the check of 100 - price
    // below would prove nothing.
    ASSERT_GT(price, 0);
    // Stays at -1 until the callback writes the code it was given.
    int32_t result = -1;
    // The callback holds a reference to a local variable and the result is checked on the next
    // statement, so despite its name the call has to finish before it returns in this set-up.
    game::hud::HudServices::get().startPurchaseAsync(
        rt::Value(std::static_pointer_cast<rt::Object>(pack)),
        [&result](const rt::Value& item, int32_t code) {
            EXPECT_EQ(item.as<managers::vo::StoreItemVO>()->id, 103);
            result = code;
        },
        rt::Value::null());
    EXPECT_EQ(result, managers::StoreManager::kStartPurchaseResultSuccess);
    // The balance is read back through the game variable, not the setter's counterpart. A price of
    // 30, for example, would leave 70.
    EXPECT_EQ(m_Player->getGameVar("currency2"), 100 - price);
    // Too dear a top-up: the shortfall dialog, and false.
    EXPECT_FALSE(game::hud::HudServices::get().buyRemainingLunarFromStargems(
        100000000, rt::Value(std::static_pointer_cast<rt::Object>(pack))));
    // Same amount as before the refused top-up: a refusal must not take part of the price.
    EXPECT_EQ(m_Player->getGameVar("currency2"), 100 - price);
    // The hook's return value tells a known expansion from one that cannot be bought: 12 goes
    // through, 99999 does not.
    EXPECT_TRUE(game::hud::ExpansionFlag::s_BuyExpansion(12));
    EXPECT_FALSE(game::hud::ExpansionFlag::s_BuyExpansion(99999));

    // TearDown resets none of these hooks by name, so the test clears them itself before the store
    // they lead to is reset.
    rt::LinuxAppStoreExtension::setSessionSource(nullptr);
    managers::StorePurchaseServices::install(nullptr);
    managers::EventServices::install(nullptr);
    managers::StoreManager::s_OpenVipPromotionDialog = nullptr;
    managers::StoreManager::reset();
}

// The burst itself needs a GPU context (the world overlays' tests make one).
TEST_F(HudCreationBindingTest, AHitChestsBurstIsInstalledWithTheGamesServices) {
    // Checks that the hook is set and does not call it. TearDown empties it after each test, so a
    // value found here comes from this test's own SetUp.
    EXPECT_TRUE(game::battle::BattleView::s_CreateBurst);
}

// A tap on a breeder with a finished job offers the egg but does not collect it. The job has to
// read as finished before the tap, while the dialog is open and after it is closed; otherwise
// closing the dialog would lose the egg.
TEST_F(HudCreationBindingTest, AFinishedBreedingsEggStaysInTheBuildingWhenItsDialogIsClosed) {
    const auto breeder = placeBuilding(kHudBindingBreederTile);
    const auto job = BM::getAppointmentData(breeder, BM::kAppointmentTypeBreed, 0);
    ASSERT_TRUE(job);
    job->schedule(managers::TimeManager::getServerTime(), 10);
    // Moves the clock past the end of the job of length 10. The assertion that follows confirms
    // it, since a tap on an unfinished job would test something else.
    m_Runtime->clock().advance(20000);
    ASSERT_TRUE(BM::isAppointmentFinished(breeder, BM::kAppointmentTypeBreed, 0));
    BM::handleBuildingClick(breeder);
    ASSERT_EQ(queued(), std::vector<std::string>{"NewEggDialog"});
    EXPECT_TRUE(BM::isAppointmentFinished(breeder, BM::kAppointmentTypeBreed, 0)) << "waiting for the player";
    // Closes the dialog through the active one, which is the egg's, the queue having just been
    // shown to hold nothing else.
    DialogManager::getActive()->close();
    EXPECT_TRUE(BM::isAppointmentFinished(breeder, BM::kAppointmentTypeBreed, 0))
        << "only incubating or selling takes the egg";
    EXPECT_TRUE(queued().empty());
    BM::handleBuildingClick(breeder);
    EXPECT_EQ(queued(), std::vector<std::string>{"NewEggDialog"}) << "the next tap offers it again";
}

TEST_F(HudCreationBindingTest, TheAnnouncementsShowTheirBundledTutorialRecords) {
    auto start = std::dynamic_pointer_cast<game::hud::dialog::TutorialDialog>(
        HudCreationManager::tournamentStartAnnounceDialog());
    auto signup = std::dynamic_pointer_cast<game::hud::dialog::TutorialDialog>(
        HudCreationManager::tournamentSignupAnnounceDialog());
    // Both casts give null if the factory returned nothing or another class, so this guards the
    // calls below as well.
    ASSERT_TRUE(start && signup);
    // The title elements are looked at after an update pass, and they are checked for null before
    // their texts are read.
    game::hud::HudManager::update();
    ASSERT_TRUE(start->title() && signup->title());
    EXPECT_EQ(start->title()->getText(), "Tournament Begins");
    EXPECT_EQ(signup->title()->getText(), "Tournament Sign-up");
}

TEST_F(HudCreationBindingTest, AHomeworldOnlyDialogShowsInPlayAndIsHeldOtherwise) {
    struct Case {
        int32_t mode;
        bool shown;
    };
    // The same dialog is made under two modes, so the mode is the one thing that can explain the
    // difference.
    for (const Case& c : {Case{game::Game::GAME_MODE_INIT, false}, Case{game::Game::GAME_MODE_PLAY, true}}) {
        // Removes the first round's dialog; if it stayed, it could hold back the second one and
        // hide the effect of the mode.
        DialogManager::reset();
        // The mode is set before the dialog is made, because the parent is checked straight after
        // creation, with no update pass between.
        game::Game::forceSetGameMode(c.mode);
        // The tournament announcement is for the home world only.
        auto dialog = HudCreationManager::tournamentStartAnnounceDialog();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->doesDialogHaveFlag(game::hud::dialog::Dialog::kDialogFlagHomeworldOnly));
        // A dialog that is shown has a parent on the stage's layer; one that is held back exists
        // but has none.
        EXPECT_EQ(dialog->getDisplay()->parent() != nullptr, c.shown) << c.mode;
    }
}

// The player's habitat and cryo pets as a test gives them; the rest as the default.
class HudBindingPetServices final : public game::hud::HudServices {
public:
    // Records the flags it is asked with and returns the test's list. An empty optional and an
    // empty list are different answers, and m_Pets starts as the former.
    std::optional<std::vector<std::shared_ptr<engine::Pet>>> getHabitatAndCryoPets(int32_t flags) override {
        m_Flags = flags;
        return m_Pets;
    }
    std::optional<std::vector<std::shared_ptr<engine::Pet>>> m_Pets;
    int32_t m_Flags = -1;
};

TEST_F(HudCreationBindingTest, TheCrystallizerTakesPetsUpToItsQualityAndOpensOnce) {
    // Building a pet needs its monster tag, so these three managers are initialised here from the
    // content table that SetUp has loaded.
    managers::MonsterRarityManager::init();
    managers::ElementManager::init();
    managers::MonsterManager::init();
    const auto crystallizer = placeBuilding(kHudBindingCrystallizerTile);
    // Makes a pet from a monster id. Only the id differs between the two pets, so the rarity
    // behind it decides which one is kept.
    auto pet = [](int32_t monsterId) {
        return std::make_shared<engine::Pet>(managers::MonsterManager::getTagByID(monsterId), 1,
                                             rt::Value::null());
    };
    const auto common = pet(21);
    const auto uncommon = pet(201);
    using game::hud::dialog::CrystalizePetDialog;
    // From {uncommon, common, uncommon} the filter must leave {common}: it removes matches on both
    // sides of the kept pet, so a loop that skips an entry after a removal would show.
    const auto kept = CrystalizePetDialog::removeImproperCrystalPets(
        crystallizer, CrystalizePetDialog::PetList{uncommon, common, uncommon});
    ASSERT_TRUE(kept) << "the first upgrade takes the lowest rarity";
    EXPECT_EQ(*kept, CrystalizePetDialog::PetList{common});
    // When no pet is left the result is an empty optional, not an empty list, and a missing input
    // list gives the same. Callers can test the result itself.
    EXPECT_FALSE(
        CrystalizePetDialog::removeImproperCrystalPets(crystallizer, CrystalizePetDialog::PetList{uncommon}));
    EXPECT_FALSE(CrystalizePetDialog::removeImproperCrystalPets(crystallizer, std::nullopt));

    auto services = std::make_shared<HudBindingPetServices>();
    services->m_Pets = CrystalizePetDialog::PetList{uncommon, common};
    // From here the factory gets its pets from the test's services. The previous ones are kept and
    // put back at the end of the test.
    auto previous = game::hud::HudServices::install(services);
    // With no list passed in, the factory asks the services for one and filters it, which is why
    // validPets holds the common pet alone although two were supplied.
    auto first = HudCreationManager::crystalizePetDialog(crystallizer, std::nullopt);
    EXPECT_EQ(services->m_Flags, 3) << "free of breeding and fusion";
    ASSERT_TRUE(first);
    EXPECT_EQ(first->validPets(), CrystalizePetDialog::PetList{common}) << "the freshly computed list";
    EXPECT_EQ(first->crystallizer(), crystallizer);
    // While the first dialog is open a second request gives null. The queue check after it shows
    // that nothing else was queued in its place.
    EXPECT_EQ(HudCreationManager::crystalizePetDialog(crystallizer, std::nullopt), nullptr);
    EXPECT_EQ(queued(), std::vector<std::string>{"CrystalizePetDialog"}) << "no second dialog, no message";
    game::hud::HudServices::install(previous);
}

// The alliance screen; the rest as the default.
class HudBindingAllianceServices final : public game::hud::HudServices {
public:
    // Each call adds an entry, so the vector's size gives the number of calls and its content the
    // flag of each.
    void displayAllianceUI(bool ignoreQueue) override { m_AllianceUi.push_back(ignoreQueue); }
    std::vector<bool> m_AllianceUi;
};

// The continuation the naming dialog was made with (the bundled art has no
// confirm button to press).
struct HudBindingNameContinuation : game::hud::dialog::SetPlayerNameDialog {
    // A derived class may name a protected member through its own type, and the resulting pointer
    // has the type of the class that declares the member. It can therefore be applied to a real
    // SetPlayerNameDialog; no object of this struct is made.
    static auto member() { return &HudBindingNameContinuation::m_CompleteCallback; }
};

TEST_F(HudCreationBindingTest, ANamelessPlayersCommTowerAsksForTheNameThenOpensTheAllianceScreen) {
    // playerName is a global that TearDown does not restore, so the old value is saved and written
    // back at the end.
    const std::string name = game::Globals::playerName;
    // The one-letter name "A" is a case in which the player is still asked for a name.
    game::Globals::playerName = "A";
    const auto tower = placeBuilding(kHudBindingCommTowerTile);
    // The tower needs its first upgrade before the tap; at upgrade 0 alliances are not available
    // at all.
    BM::buildingDataOf(tower)->setUpgrade(1);
    BM::handleBuildingClick(tower);
    ASSERT_EQ(queued(), std::vector<std::string>{"SetPlayerNameDialog"});
    EXPECT_TRUE(logLinesWith("setPlayerNameDialog").empty()) << "no longer only a log line";

    auto services = std::make_shared<HudBindingAllianceServices>();
    // Swapped in after the dialog was made, so the continuation has to look the services up when
    // it runs. If it kept the earlier ones, the list below would stay empty.
    auto previous = game::hud::HudServices::install(services);
    auto* dialog = DialogManager::getDialogByType<game::hud::dialog::SetPlayerNameDialog>();
    ASSERT_TRUE(dialog);
    const auto& continuation = dialog->*HudBindingNameContinuation::member();
    // An empty std::function would throw when called, so it is checked first.
    ASSERT_TRUE(continuation);
    EXPECT_TRUE(services->m_AllianceUi.empty()) << "only once the name is accepted";
    continuation();
    // One entry with the value false: the screen is opened once and the queue is respected.
    EXPECT_EQ(services->m_AllianceUi, std::vector<bool>{false});
    game::hud::HudServices::install(previous);
    game::Globals::playerName = name;
}

// Goes through three states with one services reference: no tower, a tower at upgrade 0 and a
// tower at upgrade 1. The last one alone gives true, so the answer is worked out on each call and
// not kept from the first.
TEST_F(HudCreationBindingTest, AlliancesAreAvailableOnceTheCommTowerIsUpgraded) {
    auto& hud = game::hud::HudServices::get();
    EXPECT_FALSE(hud.getAlliancesAvailable());
    const auto tower = placeBuilding(kHudBindingCommTowerTile);
    EXPECT_FALSE(hud.getAlliancesAvailable()) << "a tower still at its first level";
    BM::buildingDataOf(tower)->setUpgrade(1);
    EXPECT_TRUE(hud.getAlliancesAvailable());
}

TEST_F(HudCreationBindingTest, TheSessionsWaitTournamentAndBattleReportDialogsComeFromTheFactory) {
    game::GameServices& services = game::GameServices::get();
    // The session asks its own services for these dialogs, so this checks that its calls end in
    // the HUD's factory.
    const auto waiting = services.gettingAttackedDialog();
    ASSERT_TRUE(waiting);
    // The waiting dialog accepts a new end time while it is open, and the queue still holds just
    // that one.
    waiting->updateEndTime(1234);
    ASSERT_EQ(queued(), std::vector<std::string>{"GettingAttackedDialog"});

    auto pool = rt::Object::create();
    pool->set("id", rt::Value(77));
    services.tournamentDialog(1, rt::Value(pool));
    // The second call differs in mode and passes null for the pool, so the two dialogs can be told
    // apart by their options.
    services.tournamentDialog(0, rt::Value::null());
    auto record = std::make_shared<game::vo::BattleLogRecordVO>();
    record->m_Id = 5;
    services.loginBattleReportDialog({record});
    std::vector<std::shared_ptr<game::hud::dialog::TournamentDialog>> tournaments;
    std::shared_ptr<game::hud::dialog::LoginBattleReportDialog> report;
    // Picks the dialogs out of the snapshot by type, since the waiting dialog is in the queue too.
    // The tournaments keep the order of the two calls, which the indices below rely on.
    for (const auto& dialog : DialogManager::queueSnapshot()) {
        if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::TournamentDialog>(dialog))
            tournaments.push_back(typed);
        if (auto typed = std::dynamic_pointer_cast<game::hud::dialog::LoginBattleReportDialog>(dialog))
            report = typed;
    }
    ASSERT_EQ(tournaments.size(), 2u) << testing::PrintToString(queued());
    const auto& tournament = tournaments[0];
    const auto& arena = tournaments[1];
    EXPECT_EQ(tournament->options().get("mode").toInt32(), 1);
    EXPECT_EQ(tournament->options().get("event").get("id").toInt32(), 77);
    EXPECT_EQ(arena->options().get("mode").toInt32(), 0);
    // A null pool must leave the property out altogether. Reading it with get could not show the
    // difference between a missing entry and a stored null.
    EXPECT_FALSE(arena->options().as<rt::Object>()->hasOwnProperty("event"));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->mostRecentRecords().size(), 1u);
    // Compares pointers: the report shows the record it was given, not a copy.
    EXPECT_EQ(report->mostRecentRecords()[0], record);

    waiting->close();
    // A second close must change nothing more. Of the four dialogs one is gone, and the two
    // tournaments and the report remain, which gives 3.
    waiting->close();
    EXPECT_FALSE(DialogManager::getDialogByType<game::hud::dialog::GettingAttackedDialog>());
    EXPECT_EQ(queued().size(), 3u);
}

} // namespace

#endif
