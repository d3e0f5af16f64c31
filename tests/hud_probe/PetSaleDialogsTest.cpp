// The sale confirmations, the naming dialog and the new-pet dialog over a
// scenario's home world (econ_sim's), on the bundled art: what each shows,
// what each answer sells, names or places, and what each leaves behind.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/NewPetStatsDialog.h"
#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"
#include "game/hud/dialog/pending/PendingPetCareDialogs.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/hud/pets/NewPetDialog.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/SetPetNameDialog.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "generated/io2/PetSaveData.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/events/TutorialServices.h"
#include "managers/loot/LootManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Application.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::HudCreationManager;
using game::hud::HudText;
using game::hud::MonsterBinding;
using game::hud::dialog::ConfirmationDialogSellPet;
using game::hud::dialog::ConfirmationDialogSellPetFromIncubation;
using game::hud::dialog::NewPetDialog;
using game::hud::dialog::SetPetNameDialog;
using managers::DialogManager;
using PetPtr = std::shared_ptr<engine::Pet>;
using Answers = std::vector<std::vector<rt::Value>>;

// Builds one scenario step as JSON text. A housed pet is placed in the habitat; otherwise the step
// is "new-pet" without a place, so saleStep(21, 1, false) gives a level 1 pet 21 that still has to
// be placed or sold.
std::string saleStep(int monster, int level, bool housed = true) {
    return std::string(R"({"at": 0, "do": ")") + (housed ? "place-pet" : "new-pet") + R"(", )" +
           (housed ? R"("in": "habitat", )" : "") + R"("monster": )" + std::to_string(monster) +
           R"(, "level": )" + std::to_string(level) + R"(, "options": ["a", ""]})";
}

// A habitat with the pets of the test's choosing.
std::string saleScenario(const std::vector<std::string>& pets) {
    // Joins the steps with commas and none before the first, since JSON allows no stray one; an
    // empty list gives an empty array. The order of the steps is the order of the pets, so it
    // decides what pet(index) returns in the tests.
    std::string steps;
    for (const auto& pet : pets)
        steps += (steps.empty() ? "" : ",") + pet;
    return R"({"player": {"level": 10, "currency": 1000, "currency2": 0, "dust": 0, "tutorials": "complete"},
        "buildings": [{"name": "habitat", "tile": 306}], "steps": [)" +
           steps + "]}";
}

// Keeps each tile selection the placement starts; the rest is the home's.
class PlacementRecorder : public managers::EconomyServices {
public:
    // Tests construct it with null and fill m_Home afterwards, because the services to forward to
    // are what install() returns when the recorder goes in. Until that is done the forwarding
    // methods have nothing to call.
    explicit PlacementRecorder(std::shared_ptr<managers::EconomyServices> home) : m_Home(std::move(home)) {}
    std::shared_ptr<managers::EconomyPlayer> mainPlayer() override { return m_Home->mainPlayer(); }
    std::shared_ptr<engine::Tile> getTileByLuid(int32_t luid) override { return m_Home->getTileByLuid(luid); }
    // Starts no real selection: it keeps the callbacks, so that a test can play the tile pick
    // itself, and ignores the unnamed callback and number.
    bool startTileSelect(TileValidate validate, TileChosen complete, std::function<void()>, TileChosen invalid,
                         int32_t, const rt::Value& options) override {
        m_Validate = std::move(validate);
        m_Complete = std::move(complete);
        m_Invalid = std::move(invalid);
        const auto object = options.as<rt::Object>();
        // Turns the options into text that is easy to compare: "null" when no options object came
        // along, or for example "showCancelButton false".
        m_Selections.push_back(object ? "showCancelButton " + object->get("showCancelButton").toString()
                                      : std::string("null"));
        // Reports a started selection, so that the dialog under test goes on as it would after a
        // real one.
        return true;
    }
    // The services that were installed before. Tests put them back at their end, so that the
    // recorder does not stay installed.
    std::shared_ptr<managers::EconomyServices> m_Home;
    std::vector<std::string> m_Selections;
    // These three hold the callbacks of the latest selection only; an earlier one's are
    // overwritten, while m_Selections keeps an entry for each.
    TileValidate m_Validate;
    TileChosen m_Complete;
    TileChosen m_Invalid;
};

// An asking dialog that records what the economy tells it.
class AskingDialog : public game::hud::dialog::Dialog, public managers::EconomyDialog {
public:
    // Borrows the art of a confirmation dialog, because a dialog needs some display. Being an
    // EconomyDialog as well is what lets the economy address it as the dialog that asked for the
    // sale.
    AskingDialog() : Dialog(createArt("ConfirmationDialogMC"), nullptr) {}
    void close() override {
        // Recorded first and then really closed, so the list tells a close apart from a refresh
        // without changing what a close does.
        m_Calls.push_back("close");
        Dialog::close();
    }
    // Passed on without being recorded, so that ordinary redraws do not mix with the calls the
    // tests compare.
    void updateDisplay() override { HudElement::updateDisplay(); }
    void updatePetList() override { m_Calls.push_back("updatePetList"); }
    std::vector<std::string> m_Calls;
};

// Unlike a fixture with a fixed scenario, this one sets nothing up by itself: each test calls
// start() first with the pets it needs, and the helpers below rely on that. The observers and
// services that start() installs are undone in TearDown.
class PetSaleDialogsTest : public ::testing::Test {
protected:
    // Stands in for SetUp. The order matters: the scenario file and the art come before the home,
    // the runtime before the display that is added to its stage, and the tutorial services last,
    // as TearDown tells by the runtime whether to restore them.
    void start(const std::string& scenario) {
        const auto path = m_Dir.path() / "scenario.json";
        // The temporary stream closes the file at the end of this statement, so the home below
        // reads it complete.
        std::ofstream(path) << scenario;
        art::ArtLibrary::reset();
        std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        ASSERT_TRUE(art::ArtLibrary::load(bytes, "bundled"));
        m_Home = std::make_unique<econsim::EconSimHome>(path.string());
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        game::hud::HudVariableManager::init();
        engine::NativeDisplay::reset();
        DialogManager::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        game::hud::HudServices::installDialogServices();
        // Keeps the services that were there before, for TearDown to put back.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // Writes a statistic as name, funnel, source and monster with spaces between, such as
        // "new_pet sell building interaction 21". It captures the fixture, so it must be removed
        // before the fixture goes.
        managers::StatsManager::setEventObserver([this](std::string_view name, const rt::ObjectPtr& params) {
            m_Statistics.push_back(std::string(name) + " " + params->get("funnel").toString() + " " +
                                   params->get("source").toString() + " " + params->get("monster").toString());
        });
    }

    // Removes the observers first, because they point into the fixture or a test's locals, then
    // clears the dialogs, the display, the runtime, the home and the art, in that order.
    void TearDown() override {
        managers::StatsManager::setEventObserver(nullptr);
        // A test that stops at a failed assertion leaves its sound observer on its gone locals.
        managers::SoundManager::setPlayObserver(nullptr);
        // One test switches to Android; this restores the desktop even if that test stopped
        // halfway.
        game::Globals::s_DeviceType = game::Globals::kDeviceTypePc;
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // Without a started runtime nothing was saved, and installing the empty pointer would wipe
        // services this fixture had not replaced.
        if (m_Runtime)
            managers::TutorialServices::install(m_PreviousTutorials);
        game::hud::dialog::PetInfoDialog::reset();
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }

    // This is the player's live list, not a copy: its size drops with a sale and the pets behind
    // the sold one move up an index.
    static const std::vector<PetPtr>& pets() { return game::Player::player()->pets(); }
    // Hands out a shared pointer of its own, so a test can still compare and look for a pet after
    // it was sold.
    static PetPtr pet(size_t index) { return pets().at(index); }
    static int32_t lunar() { return game::Player::player()->getGameVar("currency"); }
    // Counts the runes that selling this pet brings, found by its element and rarity. Tests
    // compare the count before and after a sale, so the starting stock does not matter.
    static int32_t runes(const PetPtr& sold) {
        const auto rune = managers::LootManager::getEvoRuneByElementAndRarity(sold->getElementId(),
                                                                              sold->tag()->rarityId);
        // -1 marks a pet that has no rune at all, which a plain 0 would confuse with owning none.
        if (!rune)
            return -1;
        // The home claims a rune for the player; one none claimed would wait in the queue.
        int32_t count = game::Player::player()->getEvoItemCount(rune->id);
        // Adds the runes still waiting as rewards, so that a granted rune is found whether or not
        // it was claimed; entries without a reward tag are passed over.
        for (const auto& waiting : managers::LootManager::unclaimedRewards())
            if (waiting && waiting->m_RewardTag && waiting->m_RewardTag->getId() == rune->id)
                count += waiting->m_RewardTag->getCount();
        return count;
    }
    static std::string msg(const char* tag) { return managers::LocalizationManager::msg(tag); }

    // The callback that keeps what each answer brought.
    HudCreationManager::Callback recorder(Answers& answers) {
        // Stores the arguments of each call as one entry, so the size of answers is the number of
        // callbacks. The vector is held by reference and has to outlive the dialog.
        return [&answers](const std::vector<rt::Value>& arguments) { answers.push_back(arguments); };
    }

    // Builds the options object the dialogs are opened with. fromDialog and info are left out
    // altogether when not given, which is how the tests reach the case of no asking dialog and no
    // text.
    static rt::Value options(const PetPtr& sold, const std::shared_ptr<game::hud::HudElement>& from = nullptr,
                             const char* info = nullptr) {
        auto data = rt::Object::create();
        data->set("pet", MonsterBinding::of(sold));
        if (from)
            data->set("fromDialog", rt::Value(from));
        if (info)
            data->set("info", rt::Value(info));
        // Included on purpose with every call: the sale test checks that the callback gets three
        // arguments and that this text is not handed on as a fourth.
        data->set("callbackParams", rt::Value(std::string("not passed")));
        return rt::Value(data);
    }

    // Looks among the dialog's direct children for the art class of a button and takes the first
    // hit. It gives null when there is none, or when the match is not a button; a deeper nested
    // button is not found.
    static ButtonElement* button(const game::hud::HudElement& dialog, std::string_view symbol) {
        for (const auto& child : dialog.children())
            if (child->getDisplay()->qualifiedClassName() == symbol)
                return dynamic_cast<ButtonElement*>(child.get());
        return nullptr;
    }
    // A press as the player's, past the buttons' lock against a second press at once.
    void press(const game::hud::HudElement& dialog, std::string_view symbol) {
        // Lets the runtime's time pass the lock, so that presses in a row count as separate ones.
        m_Runtime->wait(300);
        auto* found = button(dialog, symbol);
        ASSERT_TRUE(found) << symbol;
        // Demands a press that went through, so the helper does not fit a disabled button; the
        // test for one calls pressAsPlayer itself.
        ASSERT_EQ(found->pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << symbol;
    }
    static std::string text(const game::hud::HudElement& dialog, std::string_view name) {
        auto found = std::dynamic_pointer_cast<HudText>(dialog.getChildElementByName(name));
        return found ? found->getText() : "<none>";
    }
    // Lists the class names from front to back, which lets a test compare the whole queue and
    // notice a dialog it did not expect.
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }
    std::vector<std::string> tutorialCalls() const {
        std::vector<std::string> found;
        // The fragment fits both the added and the removed targets, as both call names end alike,
        // so one filter catches either.
        for (const auto& call : m_Runtime->hudServices().m_Calls)
            if (call.find("utorialTarget") != std::string::npos)
                found.push_back(call);
        return found;
    }
    // The player's way: the field takes the focus, everything in it is
    // replaced by what is typed, then the focus goes.
    void typeInto(HudText& field, std::string_view typed) {
        const auto& textField = field.textField();
        // Taking the focus is part of the test and not just a means to type: the naming dialog
        // switches between its field and the copy when the focus comes and goes.
        m_Runtime->stage().setFocus(textField.get());
        // Selects the whole content, so that the typed text replaces it; without this the new name
        // would be mixed into the old one.
        textField->setSelection(0, textField->length());
        textField->typeText(typed);
        m_Runtime->stage().setFocus(nullptr);
    }

    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::vector<std::string> m_Statistics;
};

// Opens the sale for two pets of different worth and declines each time, then checks the title,
// the optional text and the back action. No path here may sell, so the list must keep its four
// pets throughout.
TEST_F(PetSaleDialogsTest, TheSaleConfirmationShowsWhatTheSaleYieldsAndKeepingSellsNothing) {
    start(saleScenario({saleStep(21, 5), saleStep(201, 5), saleStep(484, 5), saleStep(239, 5)}));
    pet(0)->getSaveData()->setName("Comet");
    struct Case {
        size_t pet;
        const char* value;
    };
    // The pets are chosen for their prices: pet 21 at level 5 brings 50 lunar and pet 201 at the
    // same level brings 200, so a constant price would fail one of the rows.
    for (const Case& shown : {Case{0, "50"}, Case{1, "200"}}) {
        Answers answers;
        auto asking = game::hud::HudElement::create<AskingDialog>();
        // Drops the calls made so far, so that the tutorial check below judges this dialog alone.
        m_Runtime->hudServices().m_Calls.clear();
        auto dialog = HudCreationManager::confirmationDialogSellPet(recorder(answers),
                                                                    options(pet(shown.pet), asking));
        game::hud::HudManager::update();
        ASSERT_EQ(queued().front(), "ConfirmationDialogSellPet");
        EXPECT_EQ(dialog->m_DialogFlag, 10u);
        // The price sits on the sell button itself, so the text is looked up inside the button.
        const auto* sell = button(*dialog, "SellPetDialogButtonMC");
        ASSERT_TRUE(sell);
        EXPECT_EQ(text(*sell, "pet$calcSellValue"), shown.value);
        EXPECT_EQ(text(*dialog, "info$infoText"), "");
        const auto rune = managers::LootManager::getEvoRuneByElementAndRarity(pet(shown.pet)->getElementId(),
                                                                              pet(shown.pet)->tag()->rarityId);
        ASSERT_TRUE(rune);
        // Compares the pointers: the dialog must offer the very tag the loot manager gives for the
        // pet's element and rarity.
        EXPECT_EQ(dialog->getValue("loot").as<engine::LootTag>(), rune);
        EXPECT_TRUE(tutorialCalls().empty()) << tutorialCalls().front();
        press(*dialog, "NoThanksDialogButtonMC");
        ASSERT_EQ(answers.size(), 1u);
        // The answer consists of the choice, the pet and the asking dialog, in that order;
        // toEconomy's callbacks are fed the same way.
        ASSERT_EQ(answers[0].size(), 3u) << "no callback parameters";
        EXPECT_EQ(answers[0][0].toInt32(), 0);
        EXPECT_EQ(MonsterBinding::pet(answers[0][1]), pet(shown.pet));
        EXPECT_EQ(answers[0][2].as<game::hud::HudElement>(), asking);
        EXPECT_EQ(pets().size(), 4u);
        // A decline must not touch the asking dialog: neither a close nor a refresh.
        EXPECT_TRUE(asking->m_Calls.empty());
    }
    const std::string expected = msg("Sell") + " Comet?";
    auto titled = HudCreationManager::confirmationDialogSellPet(nullptr, options(pet(0), nullptr, "why"));
    // The title is ready right after creation, before any update; the drawn text follows after the
    // update.
    EXPECT_EQ(titled->infoTitle(), expected);
    game::hud::HudManager::update();
    EXPECT_EQ(text(*titled, "info$infoTitle"), expected);
    EXPECT_EQ(text(*titled, "info$infoText"), "why");

    // The back action keeps the pet as the keep button does.
    Answers answers;
    // Closes the titled dialog, so that the next one is the one on show.
    DialogManager::closeActive();
    auto back = HudCreationManager::confirmationDialogSellPet(recorder(answers), options(pet(2)));
    game::hud::HudManager::update();
    back->onAndroidBackButton();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][0].toInt32(), 0);
    EXPECT_EQ(pets().size(), 4u);
}

// Connects the confirmation to the economy's real sale functions and follows lunar, runes, the pet
// list and the asking dialog. The ordinary sale and the cryo sale differ in what they do with the
// asking dialog.
TEST_F(PetSaleDialogsTest, SellingThroughTheEconomyPaysOnceAndTellsTheAskingDialog) {
    start(saleScenario({saleStep(21, 5), saleStep(484, 5), saleStep(239, 5), saleStep(21, 7)}));
    const auto sold = pet(0);
    const int32_t before = lunar();
    // Taken before the sale, because the check after it is a difference of one.
    const int32_t runesBefore = runes(sold);

    // From the card: the card closes.
    auto card = HudCreationManager::petInfoDialog(game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, sold, nullptr,
                                                  0);
    game::hud::HudManager::update();
    // toEconomy turns an economy function into the dialog's callback. The card goes in as
    // fromDialog, which is how the economy learns what to close.
    auto dialog = HudCreationManager::confirmationDialogSellPet(
        ConfirmationDialogSellPet::toEconomy(&managers::BuildingManager::sellPetConfirmation), options(sold, card));
    game::hud::HudManager::update();
    press(*dialog, "SellPetDialogButtonMC");
    EXPECT_EQ(lunar(), before + 50);
    EXPECT_EQ(runes(sold), runesBefore + 1);
    EXPECT_EQ(pets().size(), 3u);
    // The list is searched for the pet itself, because a smaller size alone would not prove that
    // the right one went.
    EXPECT_EQ(std::find(pets().begin(), pets().end(), sold), pets().end());
    EXPECT_TRUE(card->isClosed());
    // The first rune's tip, never viewed here, is all that is left.
    EXPECT_EQ(queued(), std::vector<std::string>{"TutorialDialog"});
    // Clears the tip, so that it does not stand in front of the next confirmation.
    DialogManager::reset();

    // From the cryo storage: its list is redrawn, nothing closes.
    auto asking = game::hud::HudElement::create<AskingDialog>();
    auto cryo = HudCreationManager::confirmationDialogSellPet(
        ConfirmationDialogSellPet::toEconomy(&managers::BuildingManager::sellCryoPetConfirmation),
        options(pet(0), asking));
    game::hud::HudManager::update();
    press(*cryo, "SellPetDialogButtonMC");
    // The exact list says two things at once: the pet list was refreshed a single time, and no
    // close came.
    EXPECT_EQ(asking->m_Calls, std::vector<std::string>{"updatePetList"});
    // pet(0) is now 484, as the sold pet's place was filled. It brings 50 as well, so the two
    // sales add up to 100.
    EXPECT_EQ(lunar(), before + 100);
    EXPECT_EQ(pets().size(), 2u);
}

// This variant gives its caller no answer to read: the callback comes without arguments, and only
// for a sale. The test pins the order of callback, sale and close, on which a caller depends that
// still wants to look at the pet.
TEST_F(PetSaleDialogsTest, TheIncubationSaleCallsBackFirstThenSellsThenClosesTheAskingDialog) {
    start(saleScenario({saleStep(21, 5), saleStep(484, 5), saleStep(239, 5), saleStep(21, 1, false)}));
    // The unplaced pet, last in the scenario and therefore at index 3.
    const auto sold = pet(3);
    const int32_t before = lunar();

    // Keeping calls nothing and sells nothing.
    int calls = 0;
    auto keep = HudCreationManager::confirmationDialogSellPetFromIncubation(
        [&calls](const std::vector<rt::Value>&) { ++calls; }, options(sold));
    game::hud::HudManager::update();
    EXPECT_EQ(keep->m_DialogFlag, 14u);
    press(*keep, "NoThanksDialogButtonMC");
    // Here a decline is silent, where the ordinary sale confirmation answers with 0.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(pets().size(), 4u);

    auto asking = game::hud::HudElement::create<AskingDialog>();
    std::vector<std::string> order;
    // Records the state at the moment of the call, since the order of the steps can't be told from
    // the end result.
    auto dialog = HudCreationManager::confirmationDialogSellPetFromIncubation(
        [&](const std::vector<rt::Value>& arguments) {
            order.push_back("callback " + std::to_string(arguments.size()) + " pets " +
                            std::to_string(pets().size()) + " asking " + std::to_string(asking->m_Calls.size()));
        },
        options(sold, asking));
    game::hud::HudManager::update();
    press(*dialog, "SellPetDialogButtonMC");
    // Read as: no arguments, all four pets still there, the asking dialog not yet touched. A
    // single entry also proves a single call.
    EXPECT_EQ(order, std::vector<std::string>{"callback 0 pets 4 asking 0"});
    EXPECT_EQ(pets().size(), 3u);
    EXPECT_EQ(lunar(), before + 50);
    EXPECT_EQ(asking->m_Calls, std::vector<std::string>{"close"});
    EXPECT_TRUE(dialog->isClosed());

    // Without an asking dialog only the confirmation closes.
    auto alone = HudCreationManager::confirmationDialogSellPetFromIncubation(nullptr, options(pet(2)));
    // The callback is null here as well, so the sale must work without either partner.
    game::hud::HudManager::update();
    press(*alone, "SellPetDialogButtonMC");
    EXPECT_TRUE(alone->isClosed());
    EXPECT_EQ(pets().size(), 2u);
}

// Runs a table of typed texts through the dialog and checks two things separately: what the field
// keeps while typing, and what the callback gets afterwards.
TEST_F(PetSaleDialogsTest, TheNamingDialogLimitsTheNameAndCallsBackOnlyForANewOne) {
    start(saleScenario({saleStep(21, 5), saleStep(484, 5), saleStep(239, 5)}));
    pet(0)->getSaveData()->setName("Comet");
    pet(1)->getSaveData()->setName("");
    // The saved name is empty, so the dialog has to fall back on the name the pet is shown with
    // instead of opening with an empty field.
    EXPECT_EQ(HudCreationManager::confirmationDialogSetPetNameDialog(nullptr, options(pet(1)))->input()->getText(),
              pet(1)->petName())
        << "no saved name: the shown one";
    DialogManager::closeActive();

    // A null typed leaves the field alone, an empty answer means that no callback came, and kept
    // is the field's content after its own limits were applied.
    struct Case {
        const char* typed;
        bool accept;
        std::string answer;
        const char* kept;
    };
    // Spaces stay in the field but are trimmed for the answer; a cancelled change still answers,
    // with 0; an unchanged or blank name answers nothing. The 20 letters A to T are cut to 16,
    // ending at P, and the € is dropped while Cyrillic letters pass.
    const std::vector<Case> cases = {
        {"  Nova  ", true, "1 Nova", "  Nova  "},
        {"Nova", false, "0 Nova", "Nova"},
        {nullptr, true, "", "Comet"},
        {"Comet", true, "", "Comet"},
        {"    ", true, "", "    "},
        {"ABCDEFGHIJKLMNOPQRST", true, "1 ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"Zo€", true, "1 Zo", "Zo"},
        {"Ёжик", true, "1 Ёжик", "Ёжик"},
    };
    for (const Case& row : cases) {
        const std::string label = row.typed ? row.typed : "(nothing typed)";
        Answers answers;
        auto dialog = HudCreationManager::confirmationDialogSetPetNameDialog(recorder(answers), options(pet(0)));
        game::hud::HudManager::update();
        ASSERT_EQ(queued().front(), "SetPetNameDialog") << label;
        EXPECT_EQ(dialog->m_DialogFlag, 6u);
        ASSERT_TRUE(dialog->input());
        // Each round starts from Comet again: the dialog only reports the new name and leaves
        // saving it to the callback, and the recorder does not save.
        EXPECT_EQ(dialog->input()->getText(), "Comet") << label;
        EXPECT_EQ(dialog->input()->textField()->type(), "input");
        if (row.typed)
            typeInto(*dialog->input(), row.typed);
        EXPECT_EQ(dialog->input()->getText(), row.kept) << label;
        press(*dialog, row.accept ? "ConfirmButtonMC" : "CancelButtonMC");
        EXPECT_TRUE(dialog->isClosed()) << label;
        // Strings all callbacks together with a semicolon between, so that a second one would show
        // up in the comparison.
        std::string answer;
        for (const auto& arguments : answers)
            answer += (answer.empty() ? "" : "; ") + arguments.at(0).toString() + " " + arguments.at(1).toString();
        EXPECT_EQ(answer, row.answer) << label;
    }
}

// The dialog has two fields for one name: the input, seen while it has the focus, and a copy, seen
// once the focus is gone. The second half uses art without the copy, where the dialog has to do
// with the input alone.
TEST_F(PetSaleDialogsTest, TheNamingDialogsCopyFollowsTheFocusAndItWorksWithoutOne) {
    start(saleScenario({saleStep(21, 5), saleStep(484, 5), saleStep(239, 5)}));
    pet(0)->getSaveData()->setName("Comet");
    auto dialog = HudCreationManager::confirmationDialogSetPetNameDialog(nullptr, options(pet(0)));
    game::hud::HudManager::update();
    const auto& input = dialog->input();
    const auto& faux = dialog->fauxInput();
    ASSERT_TRUE(input && faux);
    // The input is hidden through its alpha and the copy through its visibility, so the two have
    // to be checked differently. Before the first focus neither one shows.
    EXPECT_EQ(input->getDisplay()->alpha(), 0);
    EXPECT_FALSE(faux->getDisplay()->visible());
    EXPECT_EQ(text(*dialog, "pet$petNameAndLevel"), pet(0)->petNameAndLevel());
    m_Runtime->stage().setFocus(input->textField().get());
    EXPECT_EQ(input->getDisplay()->alpha(), 1);
    EXPECT_FALSE(faux->getDisplay()->visible());
    input->textField()->setSelection(0, input->textField()->length());
    input->textField()->typeText("  Nova ");
    // Losing the focus is what fills the copy, so the checks below must come after this line.
    m_Runtime->stage().setFocus(nullptr);
    EXPECT_EQ(input->getDisplay()->alpha(), 0);
    EXPECT_TRUE(faux->getDisplay()->visible());
    // The copy shows the trimmed name, while the typed text had spaces on both sides.
    EXPECT_EQ(faux->getText(), "Nova");
    DialogManager::closeActive();

    // Art without the copy (the test library's): the name still comes back.
    art::ArtLibrary::reset();
    // Only the art is exchanged; the home and its pets go on, so pet(0) is still named Comet and "
    // Nova" counts as a change.
    std::ifstream testArt(vex::test::artFixture("hud_test"), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(testArt), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(art::ArtLibrary::load(bytes, "hud_test"));
    Answers answers;
    auto bare = HudCreationManager::confirmationDialogSetPetNameDialog(recorder(answers), options(pet(0)));
    game::hud::HudManager::update();
    ASSERT_TRUE(bare->input());
    // A missing copy leaves a null pointer, which the dialog's focus handling has to allow for, as
    // the typing below sets and drops the focus.
    EXPECT_FALSE(bare->fauxInput());
    typeInto(*bare->input(), " Nova");
    press(*bare, "ConfirmButtonMC");
    ASSERT_EQ(answers.size(), 1u);
    // The trimming belongs to the answer and does not depend on the copy being there.
    EXPECT_EQ(answers[0].at(1).toString(), "Nova");
}

// On Android the dialog listens for keys at the application, which outlives it. The test makes
// sure that this listener leaves with the dialog, since a later Enter would otherwise answer a
// closed dialog a second time.
TEST_F(PetSaleDialogsTest, AnEnterAfterTheCloseReachesNoNamingDialog) {
    start(saleScenario({saleStep(21, 5), saleStep(484, 5), saleStep(239, 5)}));
    pet(0)->getSaveData()->setName("Comet");
    auto& application = rt::Application::instance();
    // Counted first, because the application may already have listeners of its own; the checks use
    // the difference.
    const auto before = application.listenerCount();
    // Has to be set before the dialog is created: the device type decides whether a listener is
    // added.
    game::Globals::s_DeviceType = game::Globals::kDeviceTypeAndroid;
    Answers answers;
    auto dialog = HudCreationManager::confirmationDialogSetPetNameDialog(recorder(answers), options(pet(0)));
    game::hud::HudManager::update();
    EXPECT_EQ(application.listenerCount(), before + 1);
    typeInto(*dialog->input(), "Nova");
    press(*dialog, "CancelButtonMC");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(application.listenerCount(), before) << "the key listener goes with the dialog";
    rt::KeyboardEvent enter(rt::KeyboardEvent::kKeyDown, false, false, 13, SetPetNameDialog::kEnterKeyCode);
    application.dispatchEvent(enter);
    // Still the one answer from the cancel. A listener left behind would have added a second for
    // the Enter.
    EXPECT_EQ(answers.size(), 1u);

    // While open, Enter accepts; on the desktop no listener is added.
    auto open = HudCreationManager::confirmationDialogSetPetNameDialog(recorder(answers), options(pet(0)));
    game::hud::HudManager::update();
    typeInto(*open->input(), "Nova");
    // The same event as before, now with a dialog open: this proves that the silence above came
    // from the closed dialog and not from an event nobody would react to.
    application.dispatchEvent(enter);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].at(0).toInt32(), 1);
    EXPECT_TRUE(open->isClosed());
    game::Globals::s_DeviceType = game::Globals::kDeviceTypePc;
    auto desktop = HudCreationManager::confirmationDialogSetPetNameDialog(nullptr, options(pet(0)));
    // With the dialog open the count equals the one at the start, so the Android dialog that Enter
    // closed has removed its listener too.
    EXPECT_EQ(application.listenerCount(), before);
    desktop->close();
}

// Takes the dialog through its three exits and then through the limits at few pets. The indices
// move on the way: five pets, four after the sale, three after the direct sale, so pet 201 goes
// from index 4 to 3 to 2.
TEST_F(PetSaleDialogsTest, TheNewPetDialogPlacesSellsOrLooksUpThePet) {
    start(saleScenario({saleStep(21, 5), saleStep(484, 5), saleStep(239, 5), saleStep(21, 1, false),
                        saleStep(201, 1, false)}));
    auto recorder = std::make_shared<PlacementRecorder>(nullptr);
    // Installing returns the services in place until now, which become the recorder's target; from
    // here on the dialogs reach the home through the recorder.
    recorder->m_Home = managers::EconomyServices::install(recorder);
    // 5 pets, a species owned before: sell enabled, no marker, the placement cancellable.
    int calls = 0;
    // Checks in passing that the callback comes without arguments, wherever it is used.
    const auto counted = [&calls](const std::vector<rt::Value>& arguments) {
        EXPECT_TRUE(arguments.empty());
        ++calls;
    };
    // A reference to the runtime's own list, so calls made later appear in it without being
    // fetched again.
    auto& hudCalls = m_Runtime->hudServices().m_Calls;
    hudCalls.clear();
    auto dialog = HudCreationManager::newPetDialog(pet(3), "building interaction", counted);
    game::hud::HudManager::update();
    EXPECT_EQ(dialog->m_DialogFlag, 10u);
    EXPECT_EQ(queued(), std::vector<std::string>{"NewPetDialog"});
    // No marker for this one, because the player already has another 21, the one at index 0.
    EXPECT_FALSE(dialog->getDisplayAsContainer()->getChildByName("newText")->visible());
    EXPECT_EQ(text(*dialog, "petRarity"), pet(3)->getRarityName());
    EXPECT_EQ(text(*dialog, "pet$petName"), pet(3)->petName());
    EXPECT_TRUE(button(*dialog, "SellDialogButtonMC")->m_ButtonEnabled);
    EXPECT_NE(std::find(hudCalls.begin(), hudCalls.end(), "addTutorialTarget place beast button"), hudCalls.end());

    // More information opens above it; once that closes its buttons still work.
    m_Runtime->wait(300);
    dialog->moreInfoButton()->pressAsPlayer();
    // The information joins the queue and the new-pet dialog stays in it, so both are counted.
    ASSERT_EQ(queued().size(), 2u);
    std::shared_ptr<game::hud::dialog::BeastInfoDialog> info;
    for (const auto& queuedDialog : DialogManager::queueSnapshot())
        if (auto beast = std::dynamic_pointer_cast<game::hud::dialog::BeastInfoDialog>(queuedDialog))
            info = beast;
    ASSERT_TRUE(info);
    EXPECT_EQ(info->evoLevel(), 0);
    info->close();
    game::hud::HudManager::update();
    EXPECT_EQ(queued(), std::vector<std::string>{"NewPetDialog"});
    press(*dialog, "PlacePetButtonMC");
    EXPECT_TRUE(dialog->isClosed());
    // No options were passed with five pets, which the recorder writes as "null"; compare the last
    // selection in this test.
    EXPECT_EQ(recorder->m_Selections, std::vector<std::string>{"null"});
    // The target added on opening has to be taken away again, or the tutorial would point at a
    // button that is gone.
    EXPECT_NE(std::find(hudCalls.begin(), hudCalls.end(), "removeTutorialTarget place beast button null"),
              hudCalls.end());
    EXPECT_EQ(calls, 0) << "the placement calls back once the pet is placed";

    // A species never owned: the marker shows. No callback: place only closes.
    auto unowned = HudCreationManager::newPetDialog(pet(4), "egg", nullptr);
    game::hud::HudManager::update();
    EXPECT_TRUE(unowned->getDisplayAsContainer()->getChildByName("newText")->visible());
    press(*unowned, "PlacePetButtonMC");
    EXPECT_TRUE(unowned->isClosed());
    // Still the one selection from before: without a callback the place button starts none.
    EXPECT_EQ(recorder->m_Selections.size(), 1u);

    // A sale: the statistic and the callback come before the pet goes.
    auto selling = HudCreationManager::newPetDialog(pet(3), "building interaction", [&](const std::vector<rt::Value>&) {
        ++calls;
        // Checked inside the callback, as only there can the order be seen: the pet is still in
        // the list and the statistic has already been sent.
        EXPECT_EQ(pets().size(), 5u);
        EXPECT_EQ(m_Statistics, std::vector<std::string>{"new_pet sell building interaction 21"});
    });
    game::hud::HudManager::update();
    press(*selling, "SellDialogButtonMC");
    std::shared_ptr<ConfirmationDialogSellPetFromIncubation> confirmation;
    for (const auto& queuedDialog : DialogManager::queueSnapshot())
        if (auto found = std::dynamic_pointer_cast<ConfirmationDialogSellPetFromIncubation>(queuedDialog))
            confirmation = found;
    ASSERT_TRUE(confirmation) << ::testing::PrintToString(queued());
    // Pressing sell only asks. The dialog stays open beneath the confirmation and closes with the
    // actual sale further down.
    EXPECT_FALSE(selling->isClosed());
    // The expected text is built with the price 50 in an array, made on the spot by a lambda that
    // is called at once.
    EXPECT_EQ(confirmation->infoText(), managers::LocalizationManager::msg("sell_pet_for_lunar", [] {
        auto values = rt::Array::create();
        values->push(rt::Value(50));
        return rt::Value(values);
    }()));
    // Makes sure the price really appears: if the message had no place for it, both sides above
    // would still be equal.
    EXPECT_NE(confirmation->infoText().find("50"), std::string::npos);
    const int32_t before = lunar();
    game::hud::HudManager::update();
    press(*confirmation, "SellPetDialogButtonMC");
    // Counts only the sale's callback. Neither the earlier placement nor the press on the sell
    // button has called back.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pets().size(), 4u);
    EXPECT_EQ(lunar(), before + 50);
    EXPECT_TRUE(selling->isClosed());
    // The first rune's tip, never viewed here, is all that is left.
    EXPECT_EQ(queued(), std::vector<std::string>{"TutorialDialog"});
    DialogManager::reset();

    // Four pets left, then three: the sale is refused, the placement offers no cancel.
    auto last = HudCreationManager::newPetDialog(pet(3), "egg", counted);
    game::hud::HudManager::update();
    // Four pets are the smallest number at which a sale is still offered; with three the button is
    // disabled below.
    EXPECT_TRUE(button(*last, "SellDialogButtonMC")->m_ButtonEnabled) << "4 pets";
    last->close();
    // Sold directly through the player, because only the number of pets matters here and not the
    // dialogs.
    game::Player::player()->sellPet(pet(0));
    auto three = HudCreationManager::newPetDialog(pet(2), "egg", counted);
    game::hud::HudManager::update();
    EXPECT_FALSE(button(*three, "SellDialogButtonMC")->m_ButtonEnabled);
    // Pressed without the helper, which would demand that the press goes through.
    EXPECT_EQ(button(*three, "SellDialogButtonMC")->pressAsPlayer(), ButtonElement::PlayerPress::Disabled);
    press(*three, "PlacePetButtonMC");
    // The first entry is from the placement with five pets. With three the dialog passes options
    // that forbid cancelling, so the player can't back out of placing a pet that may not be sold.
    EXPECT_EQ(recorder->m_Selections, (std::vector<std::string>{"null", "showCancelButton false"}));
    managers::EconomyServices::install(recorder->m_Home);
}

// Goes through the card's sell and move buttons for a busy pet, a free pet and the last three
// pets. The move is then finished by hand through the recorded callbacks, as the recorder starts
// no real selection.
TEST_F(PetSaleDialogsTest, TheCardSellsOnlyAFreePetAndMovesItThroughATileSelection) {
    // Written out here because a move needs a second habitat as its target, which saleScenario
    // does not offer.
    start(R"({"player": {"level": 10, "currency": 1000, "currency2": 0, "dust": 0, "tutorials": "complete"},
        "buildings": [{"name": "habitat", "tile": 306}, {"name": "second", "tile": 306}], "steps": [)" +
          saleStep(21, 5) + "," + saleStep(484, 5) + "," + saleStep(239, 5) + "," + saleStep(21, 7) + "]}");
    auto recorder = std::make_shared<PlacementRecorder>(nullptr);
    recorder->m_Home = managers::EconomyServices::install(recorder);
    using game::hud::dialog::InfoDialog;
    using game::hud::dialog::PetInfoDialog;
    const auto openCard = [](const PetPtr& shown) {
        auto card = std::dynamic_pointer_cast<PetInfoDialog>(
            HudCreationManager::petInfoDialog(PetInfoDialog::kPetInfoTypeNormal, shown, nullptr, 0));
        game::hud::HudManager::update();
        return card;
    };
    // Gives title and text of the first information dialog in the queue, or "none", so that a
    // failed check prints which refusal came up instead.
    const auto refusal = []() -> std::string {
        for (const auto& queuedDialog : DialogManager::queueSnapshot())
            if (auto info = std::dynamic_pointer_cast<InfoDialog>(queuedDialog))
                return info->infoTitle() + " / " + info->infoText();
        return "none";
    };
    // The setter is a pointer to a member function, so one loop can switch on breeding or fusion
    // and switch it off again afterwards.
    struct Case {
        const char* name;
        void (engine::Pet::*set)(bool);
        const char* sell;
        const char* place;
    };
    const std::vector<Case> busy = {
        {"breeding", &engine::Pet::setInBreeding, "infodialog_9_info", "infodialog_9_info"},
        {"fusion", &engine::Pet::setInFusion, "infodialog_53_info", "infodialog_53_info"},
    };
    for (const Case& row : busy) {
        ((*pet(0)).*row.set)(true);
        // A busy pet gets the same refusal for selling and for moving, and the card stays open
        // both times so the player can go on from there.
        for (const char* symbol : {"SellPetInfoButtonMC", "MovePetInfoButtonMC"}) {
            auto card = openCard(pet(0));
            ASSERT_TRUE(card);
            press(*card, symbol);
            EXPECT_EQ(refusal(), msg("infodialog_8_title") + " / " + msg(row.sell)) << row.name << " " << symbol;
            EXPECT_FALSE(card->isClosed()) << row.name;
            // Clears the card together with the refusal, so that the next round finds only its own
            // dialogs in the queue.
            DialogManager::closeAll();
            game::hud::HudManager::update();
        }
        ((*pet(0)).*row.set)(false);
    }
    // Checked after all busy rounds: none of the four presses may have reached a tile selection.
    EXPECT_TRUE(recorder->m_Selections.empty());

    // A free pet: the sale confirmation holds the card; selling closes it.
    const auto sold = pet(3);
    const int32_t before = lunar();
    auto card = openCard(sold);
    press(*card, "SellPetInfoButtonMC");
    std::shared_ptr<ConfirmationDialogSellPet> confirmation;
    for (const auto& queuedDialog : DialogManager::queueSnapshot())
        if (auto found = std::dynamic_pointer_cast<ConfirmationDialogSellPet>(queuedDialog))
            confirmation = found;
    ASSERT_TRUE(confirmation) << ::testing::PrintToString(queued());
    EXPECT_EQ(confirmation->infoText(), "");
    // The confirmation must hold the pet of the card, since the sale below goes by it.
    EXPECT_EQ(confirmation->pet(), sold);
    game::hud::HudManager::update();
    press(*confirmation, "SellPetDialogButtonMC");
    EXPECT_TRUE(card->isClosed());
    EXPECT_EQ(lunar(), before + 50);
    EXPECT_EQ(std::find(pets().begin(), pets().end(), sold), pets().end());
    DialogManager::closeAll();
    game::hud::HudManager::update();

    // Three pets left: no sale, but a move; the card closes once the selection started.
    auto kept = openCard(pet(0));
    press(*kept, "SellPetInfoButtonMC");
    // With three pets left the refusal takes its title from one message and its text from another,
    // so both parts are compared.
    EXPECT_EQ(refusal(), msg("infodialog_10_title") + " / " + msg("infodialog_11_info"));
    DialogManager::closeAll();
    game::hud::HudManager::update();
    auto moved = openCard(pet(0));
    press(*moved, "MovePetInfoButtonMC");
    // Moving is allowed with three pets although selling is not, and it passes no options, so the
    // selection can be cancelled: the pet still has its home.
    EXPECT_EQ(recorder->m_Selections, std::vector<std::string>{"null"});
    EXPECT_TRUE(moved->isClosed());
    // The pick decides: the other habitat takes the pet, its own home stays as it was until then.
    const auto oldHome = managers::BuildingManager::getPetHome(pet(0));
    // All three are needed for the steps below, which call the recorded callbacks directly.
    ASSERT_TRUE(oldHome && recorder->m_Validate && recorder->m_Complete);
    std::shared_ptr<engine::Tile> other;
    // A missing list of habitats becomes an empty one, and the test then stops at the assertion
    // after the loop.
    for (const auto& tile : game::Player::player()->getBuildingTiles("habitat").value_or(
             std::vector<std::shared_ptr<engine::Tile>>{}))
        if (tile && tile->luid() != oldHome->getTileLuid())
            other = tile;
    ASSERT_TRUE(other);
    // Plays the player's pick in its two steps: first the tile is judged, then the completion
    // moves the pet.
    EXPECT_EQ(recorder->m_Validate(other), managers::BuildingManager::kTileSelectValid);
    recorder->m_Complete(other);
    const auto newHome = managers::BuildingManager::getPetHome(pet(0));
    ASSERT_TRUE(newHome);
    EXPECT_EQ(newHome->getTileLuid(), other->luid());
    EXPECT_TRUE(recorder->m_Invalid) << "an invalid pick goes to the economy's refusal";
    managers::EconomyServices::install(recorder->m_Home);
}

// Follows the crystallize button through a refusal, a cancelled warning and an accepted one. As
// only four pets exist, pet(0) is among the ten best and the extra warning comes up before the
// real confirmation.
TEST_F(PetSaleDialogsTest, CrystallisingFromTheCardChecksThePetThenAsksTwiceForATopPet) {
    const std::string pets = saleStep(21, 5) + "," + saleStep(484, 5) + "," + saleStep(239, 5) + "," + saleStep(21, 7);
    // The crystallizer has to be among the buildings, because the accepted pet goes into its
    // schedule, which the last check reads.
    start(R"({"player": {"level": 10, "currency": 1000, "currency2": 0, "dust": 0, "tutorials": "complete"},
        "buildings": [{"name": "habitat", "tile": 306}, {"name": "crystallizer", "tile": 310}], "steps": [)" +
          pets + "]}");
    using game::hud::dialog::PetInfoDialog;
    std::vector<std::string> sounds;
    // The observer writes into a local vector, so it is removed at the end of the test.
    managers::SoundManager::setPlayObserver([&sounds](const std::string& sound) { sounds.push_back(sound); });
    auto card = std::dynamic_pointer_cast<PetInfoDialog>(
        HudCreationManager::petInfoDialog(PetInfoDialog::kPetInfoTypeNormal, pet(0), nullptr, 0));
    game::hud::HudManager::update();
    ASSERT_TRUE(card);

    // Breeding: refused, the button's sound played all the same.
    pet(0)->setInBreeding(true);
    // The breeding flag is set after the card was opened, so the refusal shows that the pet's
    // state is read at the press and not when the card is made.
    press(*card, "CrystalizePetInfoButtonMC");
    EXPECT_FALSE(sounds.empty());
    auto* info = managers::DialogManager::getDialogByType<game::hud::dialog::InfoDialog>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->infoText(), msg("infodialog_9_info"));
    info->close();
    pet(0)->setInBreeding(false);
    game::hud::HudManager::update();

    // One of the ten best: the warning first; 0 ends it, 1 brings the confirmation with the time.
    press(*card, "CrystalizePetInfoButtonMC");
    auto* warning = managers::DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_TRUE(warning) << ::testing::PrintToString(queued());
    EXPECT_EQ(warning->infoTitle(), msg("tutorial_dialog_496_title"));
    game::hud::HudManager::update();
    press(*warning, "CancelButtonMC");
    // Cancelling the warning must end the whole attempt; the confirmation may not follow.
    EXPECT_FALSE(managers::DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogCrystalPet>());
    game::hud::HudManager::update();
    press(*card, "CrystalizePetInfoButtonMC");
    // A new warning was made by the second press, so the pointer is fetched again; the old one
    // belonged to the dialog that was cancelled.
    warning = managers::DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_TRUE(warning);
    game::hud::HudManager::update();
    press(*warning, "OkButtonMC");
    auto* confirmation = managers::DialogManager::getDialogByType<game::hud::dialog::ConfirmationDialogCrystalPet>();
    ASSERT_TRUE(confirmation) << ::testing::PrintToString(queued());
    auto values = rt::Array::create();
    // The time is cut to whole seconds before it is turned into text, so that the expected message
    // has no fraction to differ by.
    values->push(rt::Value(managers::TimeManager::secsToString(
        static_cast<double>(static_cast<int64_t>(pet(0)->calcCrystallizationTime())), -1, 0)));
    EXPECT_EQ(confirmation->infoText(), managers::LocalizationManager::msg("infodialog_13_info", rt::Value(values)));
    EXPECT_EQ(confirmation->infoTitle(), msg("infodialog_12_title"));
    // Accepted: the crystallizer takes the pet, the card closes, the statistic goes out once.
    const auto crystallised = pet(0);
    // Forgets the earlier statistics, so that the count of one below belongs to the acceptance
    // alone.
    m_Statistics.clear();
    game::hud::HudManager::update();
    press(*confirmation, "OkButtonMC");
    // The pet leaves the player's list as soon as it is accepted, not only when the crystallizer
    // is done.
    EXPECT_EQ(std::find(game::Player::player()->pets().begin(), game::Player::player()->pets().end(), crystallised),
              game::Player::player()->pets().end());
    EXPECT_TRUE(card->isClosed());
    ASSERT_EQ(m_Statistics.size(), 1u);
    // Searching backwards from position 0 tests for the beginning of the text. Only the name and,
    // below, the monster id 21 at the end are fixed; funnel and source in between stay open.
    EXPECT_EQ(m_Statistics[0].rfind("crystalize_pet ", 0), 0u) << m_Statistics[0];
    EXPECT_EQ(m_Statistics[0].substr(m_Statistics[0].size() - 3), " 21") << m_Statistics[0];
    const auto crystallizer = game::Player::player()->getBuildingTiles("crystallizer")->front();
    // The appointment in the scheduled slot shows that the pet was really taken in, and not merely
    // removed from the list.
    EXPECT_TRUE(managers::BuildingManager::getAppointmentData(
        crystallizer, managers::BuildingManager::kAppointmentTypeCrystallize,
        managers::BuildingManager::kAppointmentSlotScheduled));
    managers::SoundManager::setPlayObserver(nullptr);
}

} // namespace
