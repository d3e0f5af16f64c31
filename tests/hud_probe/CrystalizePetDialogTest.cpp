// The crystallizer, its confirmations and the enhancement result over a
// scenario's home world (econ_sim's), on the bundled art: the preview of
// the centred pet's crystal and of the centred crystal's gain, the roads
// of crystallising and enhancing, and what each leaves behind.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/display/NativeDisplay.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/breeding/CrystalListVerticalCenterSelect.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/NewPetStatsDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/loot/LootManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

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
using game::hud::dialog::ConfirmationDialogCrystalPet;
using game::hud::dialog::ConfirmationDialogCrystalPetTheBest;
using game::hud::dialog::CrystalizePetDialog;
using game::hud::dialog::NewPetStatsDialog;
using game::hud::dialog::SellCrystalDialog;
using managers::DialogManager;
using BM = managers::BuildingManager;
using PetPtr = std::shared_ptr<engine::Pet>;
using Answers = std::vector<std::vector<rt::Value>>;

#ifndef VEX_HUD_PROBE_SCENARIOS
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// hud_probe's crystallizer scenario: pet 0 species 21 at level 5 (attack 54, defence 63), the
// strongest, four more at level 1; the crystallizer stores one wild crystal (attack 8, defence 7).
std::string crystallizerScenario() {
    // A file that cannot be opened reads as an empty string, so a wrong directory is not reported
    // here.
    std::ifstream file(std::string(VEX_HUD_PROBE_SCENARIOS) + "/crystallizer.json");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sets up a whole game around each test: bundled art, a home world from the scenario, the HUD
// runtime, a display with its layers and the dialog services. Much of that is shared state, so
// TearDown() has to undo what SetUp() installs or the next test starts with leftovers.
class CrystalizePetDialogTest : public ::testing::Test {
protected:
    // A fatal failure here ends SetUp() early. GoogleTest then skips the test body but still calls
    // TearDown(), which therefore has to cope with members that were not set.
    void SetUp() override {
        const auto path = m_Dir.path() / "scenario.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before EconSimHome gets its path.
        std::ofstream(path) << crystallizerScenario();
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
        // install() hands back the services that were in force, kept so that TearDown() can put
        // them back.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // Each event becomes one line of name, level and species, such as "crystalize_pet 5 21".
        // The observer captures this fixture, so it must be removed before the fixture goes.
        managers::StatsManager::setEventObserver([this](std::string_view name, const rt::ObjectPtr& params) {
            m_Statistics.push_back(std::string(name) + " " + params->get("level").toString() + " " +
                                   params->get("monster").toString());
        });
        // The home world's pets, as the game's services give them.
        m_Runtime->hudServices().m_HabitatAndCryoPets = game::Player::player()->getHabitatAndCryoPets(3);
        const auto tiles = game::Player::player()->getBuildingTiles("crystallizer");
        ASSERT_TRUE(tiles && !tiles->empty());
        m_Crystallizer = tiles->front();
    }

    // Observers go first, because they point at the fixture or at a test's local variables. The
    // home world and the art go last, after the dialogs, the HUD and the display.
    void TearDown() override {
        managers::StatsManager::setEventObserver(nullptr);
        managers::SoundManager::setPlayObserver(nullptr);
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // A null runtime means that SetUp() stopped before it saved the previous tutorial
        // services; there is then nothing to put back.
        if (m_Runtime)
            managers::TutorialServices::install(m_PreviousTutorials);
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }

    static const std::vector<PetPtr>& pets() { return game::Player::player()->pets(); }
    // Indices follow the player's current list, so once a pet is taken the same index names
    // another one; a test that needs the pet later keeps the pointer. at() throws on a bad index.
    static PetPtr pet(size_t index) { return pets().at(index); }
    static std::string msg(const char* tag) { return managers::LocalizationManager::msg(tag); }

    // Puts one crystal into the crystallizer's storage. Both callers first complete appointment 0
    // to remove the scenario's crystal. A failed ASSERT_ leaves only this helper, as in press();
    // the test itself goes on.
    void store(int32_t element, int32_t attack, int32_t defense) {
        managers::AppointmentOptions options;
        options.crystalData = std::make_shared<game::tracked::CrystalDataVO>();
        options.crystalData->setElementId(element);
        options.crystalData->setAttack(attack);
        options.crystalData->setDefense(defense);
        ASSERT_EQ(BM::scheduleAppointment(m_Crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle,
                                          options),
                  0);
    }
    // Lists the stored crystals as element:attack:defence, so the scenario's own one reads
    // "408:8:7". Vectors of such strings compare in one step and show their contents on failure.
    std::vector<std::string> stored() const {
        std::vector<std::string> crystals;
        // store() schedules into the idle slot, yet a stored crystal is found under the finished
        // slot, so this is the one to ask for.
        const auto jobs = BM::getAppointmentDatas(m_Crystallizer, BM::kAppointmentTypeCrystalStorage,
                                                  BM::kAppointmentSlotFinished, BM::kAppointmentSortNone, true);
        for (const auto& job : jobs.value_or(BM::JobList{}))
            if (job && job->getCrystalData() && job->getCrystalData()->isValid())
                crystals.push_back(std::to_string(job->getCrystalData()->getElementId()) + ":" +
                                   std::to_string(job->getCrystalData()->getAttack()) + ":" +
                                   std::to_string(job->getCrystalData()->getDefense()));
        return crystals;
    }

    // The HUD is updated once after creation, so a test reads the texts as they stand after an
    // update. The result is null while another crystallizer dialog is open.
    std::shared_ptr<CrystalizePetDialog> open() {
        auto dialog = HudCreationManager::crystalizePetDialog(m_Crystallizer, std::nullopt);
        game::hud::HudManager::update();
        return dialog;
    }

    // Looks only at direct children and compares the class name of their display symbol. Null
    // means that no child has the symbol or that the first one with it is no ButtonElement.
    static ButtonElement* button(const game::hud::HudElement& dialog, std::string_view symbol) {
        for (const auto& child : dialog.children())
            if (child->getDisplay()->qualifiedClassName() == symbol)
                return dynamic_cast<ButtonElement*>(child.get());
        return nullptr;
    }
    // Goes through pressAsPlayer() and not the click handler, so a button that does not take the
    // press fails the test. A press may open or close dialogs, hence the HUD update before the
    // caller looks.
    void press(const game::hud::HudElement& dialog, std::string_view symbol) {
        m_Runtime->wait(300);
        auto* found = button(dialog, symbol);
        ASSERT_TRUE(found) << symbol;
        ASSERT_EQ(found->pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << symbol;
        game::hud::HudManager::update();
    }
    static std::string text(const game::hud::HudElement& dialog, std::string_view name) {
        auto found = std::dynamic_pointer_cast<HudText>(dialog.getChildElementByName(name));
        return found ? found->getText() : "<none>";
    }
    // Null counts as not shown, so EXPECT_FALSE(shown(...)) also passes when the text does not
    // exist.
    static bool shown(const std::shared_ptr<HudText>& text) { return text && text->getDisplay()->visible(); }
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }
    // Null when no dialog is active or the active one has another type, so tests use it both to
    // fetch a dialog and to prove that it is not on top. The pointer does not keep the dialog
    // alive.
    template <typename T> static T* active() { return dynamic_cast<T*>(DialogManager::getActive()); }
    static std::string infoShown() {
        auto* info = active<game::hud::dialog::InfoDialog>();
        return info ? info->infoTitle() + "/" + info->infoText() : std::string("none");
    }

    // Declared first and so destroyed last, after the members that were built from the file inside
    // it.
    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::vector<std::string> m_Statistics;
    std::shared_ptr<engine::Tile> m_Crystallizer;
};

TEST_F(CrystalizePetDialogTest, TheCentredPetPreviewsItsCrystalAndAWildCrystalItsGain) {
    const auto dialog = open();
    ASSERT_TRUE(dialog) << ::testing::PrintToString(queued());
    EXPECT_EQ(dialog->m_DialogFlag, 176u);
    ASSERT_EQ(dialog->selectedPet(), pet(0));
    EXPECT_EQ(pet(0)->attack(), 54);
    EXPECT_EQ(pet(0)->defense(), 63);
    EXPECT_EQ(text(*dialog, "newCrystalStatAttack"), "3");
    EXPECT_EQ(text(*dialog, "newCrystalStatDefense"), "3");
    // max(1, round(54 + 63)) minutes at the content's multiplier 1.
    EXPECT_EQ(pet(0)->calcCrystallizationTime(), 7020);
    // 54 + 63 = 117 minutes, and 117 * 60 = 7020 seconds; the dialog shows that time as formatted
    // text.
    EXPECT_EQ(text(*dialog, "timeToCrystalize"), managers::TimeManager::secsToString(7020, -1, 0));
    const auto loot = managers::LootManager::getCrystalForCrystalData(*dialog->previewCrystal());
    ASSERT_TRUE(loot);
    EXPECT_EQ(dialog->getChildElementByName("newCrystal")->getValue("filename").toString(), loot->getFilename());
    EXPECT_EQ(text(*dialog, "info$currentCrystals"), "1");
    EXPECT_EQ(text(*dialog, "pet$name"), MonsterBinding::of(pet(0)).as<MonsterBinding>()->petName());
    // The wild card matches: power 137 becomes 175.
    EXPECT_EQ(pet(0)->power(), 137);
    // The preview adds the crystal without changing the pet: power() still reads 137, and 175 -
    // 137 = 38 is the gain in brackets.
    EXPECT_EQ(dialog->powerText()->getText(), "175");
    EXPECT_EQ(dialog->powerGainText()->getText(), "(+38)");
    EXPECT_TRUE(shown(dialog->powerText()));
    EXPECT_FALSE(shown(dialog->warningText()));
    EXPECT_FALSE(dialog->warningBackdropShown());
    ASSERT_TRUE(dialog->enhanceButton());
    EXPECT_TRUE(dialog->enhanceButton()->m_ButtonEnabled);
    // One dialog at a time.
    EXPECT_FALSE(HudCreationManager::crystalizePetDialog(m_Crystallizer, std::nullopt));
}

TEST_F(CrystalizePetDialogTest, ACrystalOfAnotherElementWarnsAndNoCrystalHidesTheEnhanceSide) {
    BM::completeAppointment(m_Crystallizer, BM::kAppointmentTypeCrystalStorage, 0);
    store(2, 8, 7);
    auto dialog = open();
    ASSERT_TRUE(dialog);
    // Guards the premise: if the pet had element 2 as well, there would be nothing to warn about.
    ASSERT_NE(pet(0)->getElementId(), 2);
    EXPECT_FALSE(shown(dialog->powerText()));
    EXPECT_TRUE(shown(dialog->warningText()));
    EXPECT_TRUE(dialog->warningBackdropShown());
    EXPECT_FALSE(dialog->enhanceButton()->m_ButtonEnabled);
    // A click that reaches it all the same is refused.
    dialog->onEnhanceClick();
    // onEnhanceClick() checks the match itself and does not rely on the disabled button; the
    // player gets an info dialog.
    EXPECT_EQ(infoShown(), msg("infodialog_27_title") + "/" + msg("infodialog_21_info"));
    // Clears the open dialogs, since a second crystallizer dialog would not open beside the first.
    DialogManager::reset();

    BM::completeAppointment(m_Crystallizer, BM::kAppointmentTypeCrystalStorage, 0);
    ASSERT_TRUE(stored().empty());
    dialog = open();
    ASSERT_TRUE(dialog);
    // Without a crystal the enhance button and the pet beside it are hidden, not just disabled,
    // and the mismatch warning stays away.
    EXPECT_TRUE(dialog->enhancingDisabled());
    EXPECT_FALSE(dialog->enhanceButton()->getDisplay()->visible());
    EXPECT_FALSE(dialog->getChildElementByName("selectedPet")->getDisplay()->visible());
    EXPECT_FALSE(shown(dialog->warningText()));
    EXPECT_EQ(text(*dialog, "info$currentCrystals"), "0");
    // The crystallising side still previews.
    EXPECT_EQ(text(*dialog, "newCrystalStatAttack"), "3");
}

TEST_F(CrystalizePetDialogTest, AWeakCrystalShowsItsTipOnceBeforeTheQuestion) {
    // A crystal of attack and defence 9 together: the weak-crystal tip once, then the question.
    BM::completeAppointment(m_Crystallizer, BM::kAppointmentTypeCrystalStorage, 0);
    store(408, 5, 4);
    // Viewed tips are remembered in the manager, so it is reset and set up anew; the check below
    // makes sure the tip counts as unseen.
    managers::TutorialManager::reset();
    managers::TutorialManager::init();
    ASSERT_FALSE(managers::TutorialManager::isTutorialDialogViewed(CrystalizePetDialog::kTutorialWeakCrystal));
    auto dialog = open();
    ASSERT_TRUE(dialog && dialog->selectedCrystal());
    press(*dialog, "EnhanceBeastButtonMC");
    EXPECT_TRUE(managers::TutorialManager::isTutorialDialogViewed(CrystalizePetDialog::kTutorialWeakCrystal));
    ASSERT_EQ(queued(), (std::vector<std::string>{"CrystalizePetDialog", "TutorialDialog"})) << "the tip only";
    // The tip is the active dialog here. It has to be closed before the second press, which then
    // leads to the question instead of the tip.
    DialogManager::getActive()->close();
    game::hud::HudManager::update();
    press(*dialog, "EnhanceBeastButtonMC");
    EXPECT_EQ(queued(), (std::vector<std::string>{"CrystalizePetDialog", "ConfirmationDialogSimple"}));
    EXPECT_EQ(stored(), std::vector<std::string>{"408:5:4"}) << "nothing used before the answer";
}

TEST_F(CrystalizePetDialogTest, EnhancingAsksThenAddsTheCrystalAndEmptiesItsSlot) {
    std::vector<std::string> sounds;
    auto dialog = open();
    ASSERT_TRUE(dialog);
    managers::SoundManager::setPlayObserver([&sounds](const std::string& sound) { sounds.push_back(sound); });
    press(*dialog, "EnhanceBeastButtonMC");
    auto* question = active<game::hud::dialog::ConfirmationDialogSimple>();
    ASSERT_TRUE(question) << ::testing::PrintToString(queued());
    EXPECT_EQ(question->infoTitle(), msg("infodialog_25_title"));
    EXPECT_EQ(question->infoText(), msg("infodialog_43_info"));
    // Read before the answer, because using the crystal raises the points by one.
    const int32_t points = pet(0)->getCrystalEnhancement();
    // Drops the sounds made so far, so the count below covers the OK press alone.
    sounds.clear();
    press(*question, "OkButtonMC");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "button_fuse_crystal_to_pet"), 1);
    // The stored crystal's values are added in full: 54 + 8 = 62 and 63 + 7 = 70. The result
    // dialog shows the same gains, and its power gain of 38 equals the one the crystallizer
    // previews.
    EXPECT_EQ(pet(0)->attack(), 62);
    EXPECT_EQ(pet(0)->defense(), 70);
    EXPECT_EQ(pet(0)->getCrystalEnhancement(), points + 1);
    EXPECT_TRUE(stored().empty());
    auto* result = active<NewPetStatsDialog>();
    ASSERT_TRUE(result) << ::testing::PrintToString(queued());
    EXPECT_EQ(result->m_DialogFlag, 2u);
    EXPECT_EQ(text(*result, "previousStats$getAttack"), "(+8)");
    EXPECT_EQ(text(*result, "previousStats$getDefense"), "(+7)");
    EXPECT_EQ(text(*result, "previousStats$getPower"), "(+38)");
    // The last crystal used: the side is hidden, the dialog stays.
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_TRUE(dialog->enhancingDisabled());
    EXPECT_FALSE(dialog->enhanceButton()->getDisplay()->visible());
    press(*result, "DoneButtonMC");
    EXPECT_TRUE(result->isClosed());
}

TEST_F(CrystalizePetDialogTest, ACrystalInNoStorageSlotIsNeitherPaidNorApplied) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    // The list offers a crystal that no storage slot holds (a copy of the stored one).
    const auto crystal = dialog->selectedCrystal();
    ASSERT_TRUE(crystal && dialog->crystalSelector());
    // Holds the same values but is another object. The storage slot has to be found by the crystal
    // itself, not by its values, and the callback must stop when there is none.
    auto copy = std::make_shared<game::tracked::CrystalDataVO>();
    copy->copy(*crystal);
    // The selector's centred crystal is read from the variable hash under its root name;
    // overwriting the entry makes selectedCrystal() return the copy, as the assertion confirms.
    game::hud::HudVariableManager::addToHash(dialog->crystalSelector()->getRootName() + ".crystal", rt::Value(copy));
    ASSERT_EQ(dialog->selectedCrystal(), copy);
    const double attack = pet(0)->attack();
    // Called directly with 1, the answer an accepted question gives, to skip the question.
    dialog->fuseCrystalToPetCallback(1);
    // Nothing may be half done: the pet is unchanged, no enhancement is scheduled, the stored
    // crystal stays and no result is shown.
    EXPECT_EQ(pet(0)->attack(), attack);
    EXPECT_FALSE(BM::hasAppointment(m_Crystallizer, BM::kAppointmentTypeCrystalEnhance, BM::kAppointmentSlotScheduled));
    EXPECT_EQ(stored(), std::vector<std::string>{"408:8:7"});
    EXPECT_FALSE(active<NewPetStatsDialog>());
}

TEST_F(CrystalizePetDialogTest, CrystallisingATopPetAsksTwiceThenTakesThePet) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    // Kept as a pointer, since pet(0) names another pet once this one is gone.
    const auto crystallised = pet(0);
    press(*dialog, "CrystalizeBeastButtonMC");
    auto* warning = active<ConfirmationDialogCrystalPetTheBest>();
    ASSERT_TRUE(warning) << ::testing::PrintToString(queued());
    EXPECT_EQ(warning->infoTitle(), msg("tutorial_dialog_496_title"));
    EXPECT_EQ(warning->infoText(), msg("tutorial_dialog_119_desc"));
    // Declining ends it.
    press(*warning, "CancelButtonMC");
    EXPECT_FALSE(active<ConfirmationDialogCrystalPet>());
    EXPECT_EQ(queued(), std::vector<std::string>{"CrystalizePetDialog"});

    // The declined answer is not remembered: the same press brings the warning again, and only
    // accepting it leads on to the second question.
    press(*dialog, "CrystalizeBeastButtonMC");
    warning = active<ConfirmationDialogCrystalPetTheBest>();
    ASSERT_TRUE(warning);
    press(*warning, "OkButtonMC");
    auto* confirmation = active<ConfirmationDialogCrystalPet>();
    ASSERT_TRUE(confirmation) << ::testing::PrintToString(queued());
    auto values = rt::Array::create();
    values->push(rt::Value(managers::TimeManager::secsToString(7020, -1, 0)));
    EXPECT_EQ(confirmation->infoTitle(), msg("infodialog_12_title"));
    EXPECT_EQ(confirmation->infoText(), managers::LocalizationManager::msg("infodialog_13_info", rt::Value(values)));
    EXPECT_EQ(text(*confirmation, "newCrystalStatAttack"), "3");
    EXPECT_EQ(text(*confirmation, "newCrystalStatDefense"), "3");
    press(*confirmation, "OkButtonMC");
    EXPECT_EQ(m_Statistics, std::vector<std::string>{"crystalize_pet 5 21"});
    EXPECT_EQ(std::find(pets().begin(), pets().end(), crystallised), pets().end());
    // Unlike enhancing, which leaves the crystallizer open, crystallising closes it and leaves a
    // scheduled job whose crystal has the previewed attack.
    EXPECT_TRUE(dialog->isClosed());
    const auto job = BM::getAppointmentData(m_Crystallizer, BM::kAppointmentTypeCrystallize, BM::kAppointmentSlotScheduled);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->getCrystalData()->getAttack(), 3);
}

TEST_F(CrystalizePetDialogTest, ThePetConfirmationsCallBackWithPetDialogAndTileButNoParameters) {
    Answers answers;
    const auto record = [&answers](const std::vector<rt::Value>& arguments) { answers.push_back(arguments); };
    auto params = rt::Array::create();
    params->push(rt::Value(std::string("not passed")));
    // Without a pet and a tile the dialog still opens, with blank title and text, and the callback
    // gets empty values in their places.
    auto bare = rt::Object::create();
    bare->set("callbackParams", rt::Value(params));
    auto warning = HudCreationManager::confirmationDialogCrystalPetTheBest(record, rt::Value(bare));
    game::hud::HudManager::update();
    EXPECT_EQ(warning->infoTitle(), "");
    EXPECT_EQ(warning->infoText(), "");
    EXPECT_EQ(warning->m_DialogFlag, 2u);
    press(*warning, "CancelButtonMC");
    ASSERT_EQ(answers.size(), 1u);
    // The answer comes first, the pet second and the tile fourth; the third is empty in both
    // calls. The entry in callbackParams would make a fifth, so a count of four shows that it is
    // left out.
    ASSERT_EQ(answers[0].size(), 4u);
    EXPECT_EQ(answers[0][0].toInt32(), 0);
    for (size_t index = 1; index < 4; ++index)
        EXPECT_TRUE(answers[0][index].isNullish()) << index;

    auto full = rt::Object::create();
    full->set("pet", MonsterBinding::of(pet(0)));
    full->set("tile", game::hud::TileValue::wrap(m_Crystallizer));
    full->set("callbackParams", rt::Value(params));
    auto confirmation = HudCreationManager::confirmationDialogCrystalPet(record, rt::Value(full));
    game::hud::HudManager::update();
    EXPECT_EQ(confirmation->previewCrystal()->getAttack(), 3);
    press(*confirmation, "OkButtonMC");
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_EQ(answers[1].size(), 4u);
    EXPECT_EQ(answers[1][0].toInt32(), 1);
    EXPECT_EQ(MonsterBinding::pet(answers[1][1]), pet(0));
    EXPECT_TRUE(answers[1][2].isNullish());
    EXPECT_EQ(game::hud::TileValue::unwrap(answers[1][3]), m_Crystallizer);
}

TEST_F(CrystalizePetDialogTest, TheSaleShowsTheCrystalsPriceAndItsButtonAccepts) {
    struct Case {
        int32_t attack;
        int32_t defense;
        const char* price;
        const char* button;
        int32_t answer;
    };
    // The loop variable hides the fixture's helper shown() inside the loop. Each case pairs a
    // price with an answer: selling gives 1, cancelling 0.
    for (const Case& shown : {Case{5, 4, "23", "sellButton", 1}, Case{8, 7, "35", "CancelButtonMC", 0}}) {
        auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
        crystal->setElementId(408);
        crystal->setAttack(shown.attack);
        crystal->setDefense(shown.defense);
        Answers answers;
        auto dialog = HudCreationManager::sellCrystalDialog(
            crystal, [&answers](const std::vector<rt::Value>& arguments) { answers.push_back(arguments); });
        game::hud::HudManager::update();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->m_DialogFlag, 6u);
        ASSERT_TRUE(dialog->sellButton());
        EXPECT_EQ(text(*dialog->sellButton(), "crystal$getSellValue"), shown.price);
        EXPECT_EQ(text(*dialog, "crystal$getAttack"), std::to_string(shown.attack));
        // press() finds buttons by symbol name among direct children; the sale button is reached
        // through its accessor instead, so the wait is made by hand.
        if (std::string(shown.button) == "sellButton") {
            m_Runtime->wait(300);
            ASSERT_EQ(dialog->sellButton()->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        } else {
            press(*dialog, shown.button);
        }
        ASSERT_EQ(answers.size(), 1u);
        // The answer is the only argument here, unlike the four of the pet confirmations.
        EXPECT_EQ(answers[0], std::vector<rt::Value>{rt::Value(shown.answer)});
    }
}

TEST_F(CrystalizePetDialogTest, TheResultShowsTheEnhancementAsAWholePercent) {
    auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
    crystal->setElementId(408);
    crystal->setAttack(5);
    crystal->setDefense(4);
    const auto fresh = pet(1);
    ASSERT_EQ(fresh->getCrystalEnhancement(), 0);
    auto none = HudCreationManager::newPetStatsDialog(fresh, crystal);
    game::hud::HudManager::update();
    const std::string artText = text(*none, "crystalizationLevel");
    // At 0 the dialog leaves the text of the art in place and writes no "0%".
    EXPECT_EQ(artText.find('%'), std::string::npos) << artText;
    // The gains come from the crystal passed in; opening this dialog does not enhance the pet.
    EXPECT_EQ(text(*none, "previousStats$getAttack"), "(+5)");
    EXPECT_EQ(text(*none, "previousStats$getDefense"), "(+4)");
    none->close();
    // Also guards the division below, which cuts off the fraction: a maximum of 30 would give 100
    // / 30 = 3, shown as "3%".
    ASSERT_GT(fresh->getCrystalEnhancementMax(), 0);
    fresh->incCrystalEnhancement(1);
    const int32_t expected = 100 / fresh->getCrystalEnhancementMax();
    auto one = HudCreationManager::newPetStatsDialog(fresh, crystal);
    game::hud::HudManager::update();
    EXPECT_EQ(text(*one, "crystalizationLevel"), std::to_string(expected) + "%");
}

} // namespace
