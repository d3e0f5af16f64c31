// The new-crystal dialog over hud_probe's new_crystal scenarios (econ_sim's
// home world), on the bundled art: a wild crystal (attack 5, defence 4,
// sells for 23) waits in the cargo queue; new_crystal.json has an idle
// crystallizer, new_crystal_full.json none.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/display/NativeDisplay.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/NewCrystalDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "support/FakeHudServices.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::HudCreationManager;
using game::hud::dialog::NewCrystalDialog;
using managers::DialogManager;
using BM = managers::BuildingManager;
using CrystalPtr = std::shared_ptr<game::tracked::CrystalDataVO>;
using TilePtr = std::shared_ptr<engine::Tile>;

#ifndef VEX_HUD_PROBE_SCENARIOS
// Fallback for a build that does not define the scenario directory; load() joins it with a slash
// and the scenario's file name.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// The tile tag id from which addCrystallizer() makes a further building; crystallizers() in turn
// looks buildings up by the name "crystallizer".
constexpr int32_t kNewCrystalTile = 310;
// load() checks this against the crystal's own sell value, so the balances the sale test expects
// rest on a verified number. The question's text spells out 23 by itself and has to change along
// with it.
constexpr int32_t kNewCrystalPrice = 23;

// The main HUD's cargo refreshes.
class NewCrystalHudServices final : public vex::test::FakeHudServices {
public:
    // Counts the call and does nothing else. A press may refresh the cargo more than once, so the
    // tests compare with greater-than against a count taken before it.
    void checkCargo() override { ++cargo; }
    int cargo = 0;
};

// There is no SetUp(): the scenario differs from test to test, so each test calls load() itself.
// Tests that loop over cases call TearDown() at the end of every pass, and the framework calls it
// once more afterwards, so it has to cope with members that are already released.
class NewCrystalDialogTest : public ::testing::Test {
protected:
    // Builds the whole world for one scenario. The art comes first, then the simulated home, the
    // runtime, the display and the services, since the dialog opened later draws on all of them.
    // The last step takes the crystal from the player's queue.
    void load(const char* scenario) {
        std::ifstream file(std::string(VEX_HUD_PROBE_SCENARIOS) + "/" + scenario);
        const auto path = m_Dir.path() / "scenario.json";
        // The unnamed stream is closed at the end of this statement, so the copy is completely
        // written before EconSimHome opens its path further down. Later passes of a looping test
        // overwrite the same file.
        std::ofstream(path) << std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        art::ArtLibrary::reset();
        std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(art::ArtLibrary::load(bytes, "bundled"));
        // The home gets the path of the copy in the temporary directory, not that of the shared
        // scenario file.
        m_Home = std::make_unique<econsim::EconSimHome>(path.string());
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        game::hud::HudVariableManager::init();
        engine::NativeDisplay::reset();
        DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        // The layers are added under their names before the display goes on the stage, so they are
        // in place when the first dialog is opened.
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        m_Hud = std::make_shared<NewCrystalHudServices>();
        game::hud::HudServices::install(m_Hud);
        game::hud::HudServices::installDialogServices();
        // install() hands back the services that were active before; they are kept for TearDown()
        // to put back.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        NewCrystalDialog::reset();
        // This is the queue's own object and not a duplicate. Tests can therefore see a sale or a
        // storage on m_Crystal itself, whose isValid() turns false.
        m_Crystal = player().getFirstCrystalData();
        // The tests below expect "5:4" and a price of 23 as fixed values, so a changed scenario
        // stops here and not in a puzzling comparison later.
        ASSERT_TRUE(m_Crystal && m_Crystal->getAttack() == 5 && m_Crystal->getDefense() == 4);
        ASSERT_EQ(m_Crystal->getSellValue(), kNewCrystalPrice);
    }
    // Lets go of the dialogs and HUD before the runtime, and of the runtime before the home, the
    // reverse of the order in load().
    void TearDown() override {
        NewCrystalDialog::reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // A runtime exists only between load() and TearDown(). The check keeps a second call, or
        // one after a load() that stopped at the art, from installing tutorial services again.
        if (m_Runtime)
            managers::TutorialServices::install(m_PreviousTutorials);
        m_Runtime.reset();
        m_Hud.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }

    static game::Player& player() { return *game::Player::player(); }
    // The lookup may give no value at all; that becomes an empty list, so callers check empty()
    // before they take front().
    static std::vector<TilePtr> crystallizers() {
        return player().getBuildingTiles("crystallizer").value_or(std::vector<TilePtr>{});
    }
    // Adds a building in two steps: the tile with a fresh build UID, then the building data made
    // from that tile. The tests take the existing crystallizer before calling this, so they can
    // tell the two apart.
    static TilePtr addCrystallizer() {
        auto tile = player().newBuildTableTile(engine::TileTag::getTagByID(kNewCrystalTile),
                                               engine::GameObj::getNewBuildUID(),
                                               std::make_shared<engine::IsoVec>(20, 20, 0));
        BM::createBuildingDataFromTile(tile);
        return tile;
    }
    // Puts a filler crystal into an idle storage slot. Callers pass an attack of 1, the value
    // stored() leaves out, so fillers do not show up among the results. scheduleAppointment()
    // returns 0 on success.
    static void store(const TilePtr& tile, int32_t attack) {
        managers::AppointmentOptions options;
        options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
        options.crystalData->setElementId(408);
        options.crystalData->setAttack(attack);
        options.crystalData->setDefense(1);
        ASSERT_EQ(BM::scheduleAppointment(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle, options),
                  0);
    }
    // The number of free storage slots; a lookup without a value counts as 0.
    static int idleSlots(const TilePtr& tile) {
        const auto jobs = BM::getAppointmentDatas(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle,
                                                  BM::kAppointmentSortNone, true);
        return jobs ? static_cast<int>(jobs->size()) : 0;
    }
    // Every store() takes one idle slot, so the loop counts down to the number wanted. With leave
    // 0 the building ends up full; if it has no more than leave idle slots to begin with, nothing
    // is stored.
    static void fill(const TilePtr& tile, int leave) {
        while (idleSlots(tile) > leave)
            store(tile, 1);
    }
    // The stored crystals of a building as attack:defence, in slot order.
    static std::vector<std::string> stored(const TilePtr& tile) {
        std::vector<std::string> crystals;
        const auto jobs = BM::getAppointmentDatas(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotAny,
                                                  BM::kAppointmentSortNone, true);
        // Skips slots without a valid crystal and the fillers of attack 1. A building filled up by
        // fill() therefore gives an empty list, and one that also took the dialog's crystal gives
        // just "5:4".
        for (const auto& job : jobs.value_or(BM::JobList{}))
            if (job && job->getCrystalData() && job->getCrystalData()->isValid() &&
                job->getCrystalData()->getAttack() != 1)
                crystals.push_back(std::to_string(job->getCrystalData()->getAttack()) + ":" +
                                   std::to_string(job->getCrystalData()->getDefense()));
        return crystals;
    }

    // Opens the dialog with a callback that records its answer, then runs one HUD update so the
    // tests look at a dialog that has been through a frame.
    std::shared_ptr<NewCrystalDialog> open(const CrystalPtr& crystal) {
        auto dialog = HudCreationManager::newCrystalDialog(
            crystal, [this](const std::vector<rt::Value>& arguments) {
                // An answer has exactly one argument, the return type. Any other number of
                // arguments is recorded as -1, which makes the comparison with the expected type
                // fail.
                m_Answers.push_back(arguments.size() == 1 ? arguments.front().toInt32() : -1);
            });
        game::hud::HudManager::update();
        return dialog;
    }
    // Presses as a player could: a hidden button fails the test before any click. The wait gets
    // past the buttons' lock after a previous press, and the closing update lets the effects of
    // the click through.
    void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->getDisplay()->visible());
        m_Runtime->wait(300);
        game::hud::HudManager::update();
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        game::hud::HudManager::update();
    }
    static bool shown(const std::shared_ptr<ButtonElement>& button) {
        return button && button->getDisplay()->visible();
    }
    // done, crystallizer, sell, cargo: which are shown.
    static std::string buttons(const NewCrystalDialog& dialog) {
        // One digit per button in the order of the list below. "1100" means done and crystallizer
        // are shown, "0011" means sell and cargo are.
        std::string shownButtons;
        for (const auto* button : {&dialog.closeButton(), &dialog.toCrystalizerButton(), &dialog.sellButton(),
                                   &dialog.cargoButton()})
            shownButtons += shown(*button) ? '1' : '0';
        return shownButtons;
    }
    // Collects every queued dialog of type T, derived types included, so a test can check that
    // there is exactly one and not merely at least one.
    template <typename T> static std::vector<std::shared_ptr<T>> queuedOf() {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                found.push_back(typed);
        return found;
    }
    static int32_t currency() { return player().getCurrencyByType("currency"); }

    // Declared first and so destroyed last: the directory outlives the home that was given a path
    // inside it.
    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<NewCrystalHudServices> m_Hud;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    CrystalPtr m_Crystal;
    // Neither load() nor TearDown() empties this, so tests that go through several cases clear it
    // themselves after each one.
    std::vector<int32_t> m_Answers;
};

TEST_F(NewCrystalDialogTest, StorableCrystalsOfferDoneAndTheCrystallizerOthersSellAndCargo) {
    struct Case {
        const char* name;
        const char* scenario;
        int leaveIdle;     // idle storage slots left on the crystallizer (-1: as the scenario has them)
        bool crystallizing;
        bool queued;       // the dialog's crystal is the queue's
        const char* buttons;
    };
    // The third and fourth rows differ in one slot only: with a crystallizing job running, one
    // idle slot is not enough to store the crystal and two are. In the last row a crystal from
    // outside the queue gets done and crystallizer although there is no building for it.
    const Case cases[] = {
        {"a free slot", "new_crystal.json", -1, false, true, "1100"},
        {"the last idle slot", "new_crystal.json", 1, false, true, "1100"},
        {"the last idle slot while crystallizing", "new_crystal.json", 1, true, true, "0011"},
        {"two idle slots while crystallizing", "new_crystal.json", 2, true, true, "1100"},
        {"every slot taken", "new_crystal.json", 0, false, true, "0011"},
        {"no crystallizer", "new_crystal_full.json", -1, false, true, "0011"},
        {"no crystallizer, a crystal not in the queue", "new_crystal_full.json", -1, false, false, "1100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.scenario);
        const auto tiles = crystallizers();
        if (!tiles.empty()) {
            // A negative value leaves the slots as the scenario has them. The filling comes before
            // the crystallizing job, so leaveIdle counts slots before that job is scheduled.
            if (c.leaveIdle >= 0)
                fill(tiles.front(), c.leaveIdle);
            if (c.crystallizing) {
                managers::AppointmentOptions options;
                // A crystallizing job is scheduled for a particular pet; the player's first one
                // serves here.
                options.petIndex = player().pets().front()->getIndex();
                ASSERT_EQ(BM::scheduleAppointment(tiles.front(), BM::kAppointmentTypeCrystallize,
                                                  BM::kAppointmentSlotIdle, options),
                          0);
            }
        }
        CrystalPtr crystal = m_Crystal;
        if (!c.queued) {
            // A separate object with the values of the queue's crystal, so the different buttons
            // of that row cannot come from its attack or defence.
            crystal = std::make_shared<game::tracked::CrystalDataVO>();
            crystal->copy(*m_Crystal);
        }
        const auto dialog = open(crystal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->m_DialogFlag, 2u);
        EXPECT_EQ(buttons(*dialog), c.buttons);
        // Takes this case's world down by hand, because the next pass calls load() again.
        TearDown();
    }
}

TEST_F(NewCrystalDialogTest, DoneStoresTheCrystalInTheFirstCrystallizerWithRoom) {
    for (const bool firstFull : {false, true}) {
        SCOPED_TRACE(firstFull ? "the first crystallizer full" : "the first crystallizer idle");
        load("new_crystal.json");
        const TilePtr first = crystallizers().front();
        const TilePtr second = addCrystallizer();
        // With no idle slot left in the first building, the crystal has to go to the second;
        // otherwise the first takes it although both have room.
        if (firstFull)
            fill(first, 0);
        const auto dialog = open(m_Crystal);
        ASSERT_TRUE(dialog);
        const int cargoBefore = m_Hud->cargo;
        press(dialog->closeButton());
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(m_Answers, std::vector<int32_t>{NewCrystalDialog::kReturnTypeDone});
        EXPECT_EQ(stored(firstFull ? second : first), std::vector<std::string>{"5:4"});
        // For the filled building this still holds, because stored() leaves the fillers out.
        EXPECT_TRUE(stored(firstFull ? first : second).empty());
        // The queue slot is empty, the cargo refreshed.
        EXPECT_FALSE(m_Crystal->isValid());
        EXPECT_FALSE(player().hasBattleCrystal());
        EXPECT_GT(m_Hud->cargo, cargoBefore);
        TearDown();
        m_Answers.clear();
    }
}

TEST_F(NewCrystalDialogTest, CargoKeepsTheCrystalInTheQueue) {
    // Without a crystallizer the crystal cannot be stored, which is the situation in which the
    // cargo button is shown.
    load("new_crystal_full.json");
    const auto dialog = open(m_Crystal);
    const int cargoBefore = m_Hud->cargo;
    press(dialog->cargoButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(m_Answers, std::vector<int32_t>{NewCrystalDialog::kReturnTypeCargo});
    EXPECT_TRUE(m_Crystal->isValid());
    // Compares pointers: the very same object must still be at the head of the queue.
    EXPECT_EQ(player().getFirstCrystalData(), m_Crystal);
    EXPECT_GT(m_Hud->cargo, cargoBefore);
}

TEST_F(NewCrystalDialogTest, SellingAsksWithThePriceAndPaysOnceOnAcceptance) {
    load("new_crystal_full.json");
    const int32_t before = currency();
    auto dialog = open(m_Crystal);
    press(dialog->sellButton());
    auto questions = queuedOf<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front()->infoTitle(), "Please Confirm");
    EXPECT_EQ(questions.front()->infoText(), "Sell this crystal for 23 lunar?");
    // Declined: nothing sold, the dialog stays.
    press(questions.front()->declineButton());
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_TRUE(m_Answers.empty());
    EXPECT_EQ(currency(), before);
    EXPECT_TRUE(m_Crystal->isValid());

    // Taken after the first click has created the options, to compare with what the second click
    // uses.
    const auto options = NewCrystalDialog::s_SellOptions;
    press(dialog->sellButton());
    questions = queuedOf<game::hud::dialog::ConfirmationDialogSimple>();
    // Still one: the declined question has left the queue, and the second click has added its own.
    ASSERT_EQ(questions.size(), 1u);
    // One options object for the whole run.
    EXPECT_EQ(NewCrystalDialog::s_SellOptions, options);
    press(questions.front()->acceptButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(m_Answers, std::vector<int32_t>{NewCrystalDialog::kReturnTypeSell});
    EXPECT_EQ(currency(), before + kNewCrystalPrice);
    EXPECT_FALSE(m_Crystal->isValid());
    EXPECT_FALSE(player().hasBattleCrystal());

    // A second dialog on the emptied slot sells nothing more.
    dialog = open(m_Crystal);
    // Calls the handler directly, as if a second sale had been accepted. The crystal is no longer
    // valid, so the balance stays at one price above the start, 23 and not 46.
    dialog->onCloseConfirm(game::hud::dialog::ConfirmationDialog::kReturnTypeTrue);
    EXPECT_EQ(currency(), before + kNewCrystalPrice);
}

TEST_F(NewCrystalDialogTest, TheSaleTitleIsTheTextOfTheFirstSellClick) {
    load("new_crystal_full.json");
    auto dialog = open(m_Crystal);
    press(dialog->sellButton());
    ASSERT_TRUE(NewCrystalDialog::s_SellOptions);
    // A later change of the text does not reach the shared title.
    NewCrystalDialog::s_SellOptions->set("title", rt::Value("first"));
    // Drops the first dialog with its open question, so the single question counted below belongs
    // to the second dialog.
    DialogManager::reset();
    dialog = open(m_Crystal);
    press(dialog->sellButton());
    const auto questions = queuedOf<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front()->infoTitle(), "first");
}

TEST_F(NewCrystalDialogTest, TheCrystallizerButtonStoresAndOpensTheCrystallizerWhenItIsFree) {
    struct Case {
        const char* name;
        const char* scenario;
        uint32_t scheduled;   // a job type scheduled on the crystallizer, 0 for none
        bool opens;
    };
    const Case cases[] = {
        {"an idle crystallizer", "new_crystal.json", 0, true},
        {"crystallizing", "new_crystal.json", BM::kAppointmentTypeCrystallize, false},
        {"no crystallizer", "new_crystal_full.json", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.scenario);
        if (c.scheduled) {
            managers::AppointmentOptions options;
            options.petIndex = player().pets().front()->getIndex();
            ASSERT_EQ(BM::scheduleAppointment(crystallizers().front(), c.scheduled, BM::kAppointmentSlotIdle, options),
                      0);
        }
        // load() has replaced both the player's home and the fake services, so the pet list has to
        // be handed over again in every case.
        m_Hud->m_HabitatAndCryoPets = player().getHabitatAndCryoPets(3);
        const auto dialog = open(m_Crystal);
        // Noted before the button is forced visible below, because press() refuses a hidden one.
        const bool storable = shown(dialog->toCrystalizerButton());
        if (!storable) {
            // Without a crystallizer the button is hidden; a click that reaches it only closes.
            dialog->toCrystalizerButton()->getDisplay()->setVisible(true);
        }
        press(dialog->toCrystalizerButton());
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(m_Answers, std::vector<int32_t>{NewCrystalDialog::kReturnTypeCrystalizer});
        // Storing does not depend on the crystallizer being free. The crystallizing case also ends
        // with "5:4" in the building; it only does without the pet dialog checked below.
        if (!crystallizers().empty())
            EXPECT_EQ(stored(crystallizers().front()), std::vector<std::string>{"5:4"});
        else
            EXPECT_TRUE(m_Crystal->isValid());
        EXPECT_EQ(queuedOf<game::hud::dialog::CrystalizePetDialog>().size(), c.opens ? 1u : 0u);
        TearDown();
        m_Answers.clear();
    }
}

TEST_F(NewCrystalDialogTest, TheBackKeyIsTheDoneButton) {
    load("new_crystal.json");
    const auto dialog = open(m_Crystal);
    // The handler is called directly and not through press(), so the HUD update that press() would
    // run follows by hand.
    dialog->onAndroidBackButton();
    game::hud::HudManager::update();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(m_Answers, std::vector<int32_t>{NewCrystalDialog::kReturnTypeDone});
    EXPECT_EQ(stored(crystallizers().front()), std::vector<std::string>{"5:4"});
}

} // namespace
