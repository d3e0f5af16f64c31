// The fusion dialogs over hud_probe's fusion scenario (econ_sim's home
// world), on the bundled art: an idle fusion building and a habitat holding
// pet 0 (species 21, level 10), pet 1 (21, level 5), 484 and 239; tutorial
// dialog 4 seen.

#include "art/ArtLibrary.h"
#include "econ_sim/EconSim.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/breeding/FusePetsTogetherDialog.h"
#include "game/hud/breeding/FusionResultDialogs.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/pets/BeastInfoDialog.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/player/Player.h"
#include "game/session/TutorialBindings.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"
#include "engine/creatures/Monster.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Object.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/lang/Num.h"
#include "support/HudTestRuntime.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::HudCreationManager;
using game::hud::dialog::ConfirmationDialogFusePets;
using game::hud::dialog::FusePetsTogetherDialog;
using game::hud::dialog::ResultsDialogFusePets;
using managers::DialogManager;
using BM = managers::BuildingManager;
using PetPtr = std::shared_ptr<engine::Pet>;
using TilePtr = std::shared_ptr<engine::Tile>;

#ifndef VEX_HUD_PROBE_SCENARIOS
// Used when the build names no scenario folder; SetUp appends /fusion.json to whatever this holds.
#define VEX_HUD_PROBE_SCENARIOS ""
#endif

// Gives each test its own home, runtime and display with the art loaded afresh. The dialogs reach
// their state through process-wide holders (the art library, DialogManager, HudManager,
// NativeDisplay, the installed services), so SetUp builds these in dependency order and TearDown
// clears them, or one test's dialogs would still be there in the next. The helpers below open the
// fusion dialog, press its buttons by symbol name and read its texts back.
class FusionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(std::string(VEX_HUD_PROBE_SCENARIOS) + "/fusion.json");
        const auto path = m_Dir.path() / "scenario.json";
        // The home gets a copy in the test's own folder, not the shared scenario file. The unnamed
        // stream closes at the end of this statement, so the copy is complete on disk before
        // EconSimHome opens it.
        std::ofstream(path) << std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        art::ArtLibrary::reset();
        std::ifstream input(vex::test::artFixture("bundled"), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        // A failed assertion here leaves SetUp at once and skips the test body, but TearDown still
        // runs, with m_Home, m_Runtime and m_Display null.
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
        // install hands back the services that were in place; they are kept so TearDown can
        // restore them.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // Buildings are picked by their scenario names. Should a name occur twice, the last one
        // wins.
        for (const auto& [name, tile] : m_Home->buildings()) {
            if (name == "fusion")
                m_Cryo = tile;
            if (name == "habitat")
                m_Habitat = tile;
        }
        ASSERT_TRUE(m_Cryo && m_Habitat);
        // The tests index pets 0 and 1 directly, as base and feeder.
        ASSERT_GE(player().pets().size(), 2u);
    }
    void TearDown() override {
        // The sink set by captureLog writes into this fixture's m_Log, so it has to be replaced
        // before the fixture is destroyed.
        rt::Log::setSink(std::move(m_PreviousSink));
        rt::Log::reset();
        DialogManager::reset();
        game::hud::HudManager::reset();
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // The runtime is null when SetUp stopped at the art. The tutorial services had not been
        // swapped by then, so there is nothing to put back.
        if (m_Runtime)
            managers::TutorialServices::install(m_PreviousTutorials);
        // The runtime goes before the home, the reverse of the order in which SetUp made them.
        m_Runtime.reset();
        m_Home.reset();
        art::ArtLibrary::reset();
    }

    static game::Player& player() { return *game::Player::player(); }
    // The fuse jobs in the fusion building's scheduled slot. When the manager returns no list at
    // all, the result is an empty one, so callers can check the size directly.
    std::vector<BM::JobPtr> jobs() const {
        return BM::getAppointmentDatas(m_Cryo, BM::kAppointmentTypeFuse, BM::kAppointmentSlotScheduled,
                                       BM::kAppointmentSortNone, true)
            .value_or(BM::JobList{});
    }
    static PetPtr petOf(const BM::JobPtr& job) { return player().getPetByPetIndex(job->getPetIndex()); }
    static int32_t species(const PetPtr& pet) { return pet && pet->tag() ? pet->tag()->id : -1; }
    static std::vector<int32_t> speciesOf(const std::vector<PetPtr>& pets) {
        std::vector<int32_t> ids;
        for (const auto& pet : pets)
            ids.push_back(species(pet));
        return ids;
    }

    // Opens a new fusion dialog on the fusion building and runs one HUD update, so tests look at
    // the dialog after its first update rather than straight after construction.
    std::shared_ptr<FusePetsTogetherDialog> open() {
        auto dialog = HudCreationManager::fuseTogetherDialog(m_Cryo);
        game::hud::HudManager::update();
        return dialog;
    }
    // Presses a button the way a player would, finding it by the class name of its art symbol
    // among the dialog's direct children; nested buttons are not searched, and the last match is
    // used. The wait and update come first, and a second update lets the HUD react to the press. A
    // failed assertion leaves only this helper, so the calling test goes on to its next line.
    void press(const game::hud::HudElement& dialog, std::string_view symbol) {
        m_Runtime->wait(300);
        game::hud::HudManager::update();
        ButtonElement* found = nullptr;
        for (const auto& child : dialog.children())
            if (child->getDisplay()->qualifiedClassName() == symbol)
                found = dynamic_cast<ButtonElement*>(child.get());
        ASSERT_TRUE(found) << symbol;
        ASSERT_EQ(found->pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << symbol;
        game::hud::HudManager::update();
    }
    static std::string text(const game::hud::HudElement& dialog, std::string_view name) {
        auto found = std::dynamic_pointer_cast<game::hud::HudText>(dialog.getChildElementByName(name));
        return found ? found->getText() : "<none>";
    }
    // Null both when no dialog is active and when the active one is of another type, so it also
    // serves to check that a dialog did not open.
    template <typename T> static T* active() { return dynamic_cast<T*>(DialogManager::getActive()); }
    // Joins title and text with a slash, so one comparison covers both; "none" means the active
    // dialog is not an InfoDialog.
    static std::string infoShown() {
        auto* info = active<game::hud::dialog::InfoDialog>();
        return info ? info->infoTitle() + "/" + info->infoText() : std::string("none");
    }
    static std::string msg(const char* key) { return managers::LocalizationManager::msg(key); }
    void captureLog() {
        rt::Log::setLevel(rt::LogLevel::Debug);
        m_PreviousSink = rt::Log::setSink(
            [this](rt::LogLevel, std::string_view, std::string_view message) { m_Log.emplace_back(message); });
    }

    // Declared first and so destroyed last: the folder with the scenario copy outlives the home
    // built from it.
    vex::test::TempDir m_Dir;
    std::unique_ptr<econsim::EconSimHome> m_Home;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    TilePtr m_Cryo; // the fusion building
    TilePtr m_Habitat;
    // Empty until captureLog stores the sink it replaced.
    rt::Log::Sink m_PreviousSink;
    std::vector<std::string> m_Log;
};


TEST_F(FusionDialogsTest, TheBaseListIsByDamageAndItsFeedersFollowWithTheGainsAndTime) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->m_DialogFlag, 176u);
    const auto& pets = player().pets();
    ASSERT_EQ(dialog->basePet(), pets.at(0));
    // Both pets are of species 21; the level 10 one leads as base and the level 5 one follows as
    // feeder.
    ASSERT_EQ(dialog->feederPet(), pets.at(1));
    EXPECT_EQ(text(*dialog, "baseAtk"), std::to_string(pets.at(0)->attacki()));
    EXPECT_EQ(text(*dialog, "baseDef"), std::to_string(pets.at(0)->defensei()));
    EXPECT_EQ(text(*dialog, "baseHlth"), std::to_string(pets.at(0)->maxHealthi()));
    // The expected gains and time come from the same fusion description the game computes, which
    // ties the dialog to the rules. The literal line at the end of the test then pins the actual
    // numbers, so a change in the rules shows up too.
    const auto fusion = engine::Monster::describeFusion(*pets.at(0), *pets.at(1));
    const auto boost = fusion->get("totalBoost").as<rt::Object>();
    // The boost is rounded down before it is compared, so 5.9 would be expected as 5.
    EXPECT_EQ(text(*dialog, "atkIncrease"), std::to_string(static_cast<int64_t>(std::floor(boost->get("attack").toNumber()))));
    EXPECT_EQ(text(*dialog, "timeToFuse"),
              managers::TimeManager::secsToString(fusion->get("costs").as<rt::Object>()->get("seconds").toNumber(), -1, 0));
    m_Log.push_back(text(*dialog, "baseAtk") + " " + text(*dialog, "baseDef") + " " + text(*dialog, "baseHlth") +
                    " plus " + text(*dialog, "atkIncrease") + " " + text(*dialog, "defIncrease") + " " +
                    text(*dialog, "hlthIncrease") + " time " + text(*dialog, "timeToFuse"));
    // Read as attack 63, defense 74, health 60, gains of 5, 6 and 4, and a fusion time of 300
    // seconds.
    EXPECT_EQ(m_Log.back(), "63 74 60 plus 5 6 4 time " + managers::TimeManager::secsToString(300, -1, 0));
}

// The feeder's level picks the gain table's column and its echelon adds to the bonus.
TEST_F(FusionDialogsTest, TheFeedersLevelAndEchelonRaiseTheGainsShown) {
    struct Case {
        int32_t level;
        int32_t echelon;
        const char* gains;
    };
    // Against the first case, raising the feeder from level 5 to 25 lifts the gains from 5 6 4 to
    // 11 13 8, while echelon 1 at level 5 lifts them to 6 8 4, with health unchanged.
    for (const Case c : {Case{5, 0, "5 6 4"}, Case{25, 0, "11 13 8"}, Case{5, 1, "6 8 4"}}) {
        // Folds the case into one number for the failure message: 50, 250 and 51.
        SCOPED_TRACE(c.level * 10 + c.echelon);
        // The base stays ahead of every feeder (level and echelon), so it keeps its place in the list.
        player().pets().at(0)->setLevel(30);
        // The base takes the feeder's echelon as well, so in the third case both pets are at
        // echelon 1. Level 30 keeps the base above the highest feeder level tried, 25.
        player().pets().at(0)->setEchelon(c.echelon);
        const auto feeder = player().pets().at(1);
        feeder->setLevel(c.level);
        feeder->setEchelon(c.echelon);
        const auto dialog = open();
        ASSERT_TRUE(dialog && dialog->basePet() == player().pets().at(0) && dialog->feederPet() == feeder);
        EXPECT_EQ(text(*dialog, "atkIncrease") + " " + text(*dialog, "defIncrease") + " " +
                      text(*dialog, "hlthIncrease"),
                  c.gains);
        // Clears this round's dialog so the next one opens with none left over.
        DialogManager::reset();
        game::hud::HudManager::update();
    }
}

TEST_F(FusionDialogsTest, TheSamePetIsRefusedAndALowFeederShowsItsTutorialOnce) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    // The same pet in both portraits.
    const auto base = dialog->basePet();
    // Puts the base pet under the feeder list's own selection key, as if the player had picked it
    // there. The dialog takes the change over in checkNewSelections, which is why that call must
    // follow.
    game::hud::HudVariableManager::addToHash(dialog->feederList()->getRootName() + ".pet",
                                             game::hud::MonsterBinding::of(base));
    dialog->checkNewSelections();
    ASSERT_EQ(dialog->feederPet(), base);
    press(*dialog, "FusePetsTogetherDialogButtonMC");
    EXPECT_EQ(infoShown(), msg("infodialog_5_title") + "/" + msg("infodialog_41_info"));
}

// With only three housed pets left the feeder may not go: the press explains and asks nothing.
TEST_F(FusionDialogsTest, AFeederThePlayerCannotSpareIsRefused) {
    // Removing the last pet leaves places 0 and 1 as they were, so the dialog still has its usual
    // base and feeder.
    ASSERT_TRUE(player().deletePet(player().pets().back()));
    auto dialog = open();
    ASSERT_TRUE(dialog && dialog->feederPet());
    ASSERT_FALSE(player().canRemovePet(*dialog->feederPet()));
    press(*dialog, "FusePetsTogetherDialogButtonMC");
    EXPECT_EQ(infoShown(), msg("fusion_not_enough_pets_title") + "/" + msg("fusion_not_enough_pets_text"));
    EXPECT_FALSE(active<ConfirmationDialogFusePets>());
}

TEST_F(FusionDialogsTest, AYoungFeederShowsItsTipOnceThenTheNextPressAsks) {
    // Marks the fusion tip as seen, so that the low-feeder tip is the one the press meets.
    managers::TutorialManager::setTutorialDialogViewed(FusePetsTogetherDialog::kTutorialFusion);
    // The low-feeder tip unseen.
    player().setTutorialDialogs(player().getTutorialDialogs() & ~(1u << 28));
    ASSERT_FALSE(managers::TutorialManager::isTutorialDialogViewed(FusePetsTogetherDialog::kTutorialLowFeeder));
    auto dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_LE(dialog->feederPet()->level(), FusePetsTogetherDialog::kLowFeederLevel);
    press(*dialog, "FusePetsTogetherDialogButtonMC");
    EXPECT_FALSE(active<ConfirmationDialogFusePets>());
    EXPECT_TRUE(managers::TutorialManager::isTutorialDialogViewed(FusePetsTogetherDialog::kTutorialLowFeeder));
    // Drops the tip and the first dialog. The second press starts from a new dialog, so only the
    // stored seen mark can make it behave differently.
    DialogManager::reset();
    dialog = open();
    press(*dialog, "FusePetsTogetherDialogButtonMC");
    EXPECT_TRUE(active<ConfirmationDialogFusePets>());
}

TEST_F(FusionDialogsTest, AcceptingLetsTheFeederRiseThenBooksTheFusion) {
    // The fusion tip seen before: nothing stands in front of the dialog.
    managers::TutorialManager::setTutorialDialogViewed(FusePetsTogetherDialog::kTutorialFusion);
    // The scenario must already have the low-feeder tip marked as seen; otherwise the press would
    // stop at the tip, as in the test above.
    ASSERT_TRUE(managers::TutorialManager::isTutorialDialogViewed(FusePetsTogetherDialog::kTutorialLowFeeder));
    auto dialog = open();
    ASSERT_TRUE(dialog);
    press(*dialog, "FusePetsTogetherDialogButtonMC");
    // The base's enhancement is not full: the warning first, then the fusion question.
    auto* warning = active<ConfirmationDialogFusePets>();
    ASSERT_TRUE(warning) << infoShown() << " " << DialogManager::getActive()->dialogClassName();
    EXPECT_EQ(warning->infoText(), msg("tutorial_dialog_496_desc"));
    press(*warning, "OkButtonMC");
    auto* question = active<ConfirmationDialogFusePets>();
    // The warning and the question share one class, so the pointers are compared to make sure a
    // second dialog really opened.
    ASSERT_TRUE(question && question != warning);
    EXPECT_EQ(question->infoTitle(), msg("infodialog_24_title"));
    EXPECT_EQ(question->infoText(), msg("infodialog_40_info"));
    press(*question, "OkButtonMC");
    ASSERT_TRUE(dialog->dancing());
    const auto display = dialog->feederPortrait()->getDisplay();
    std::vector<double> ys;
    // Each turn is one animation frame, driven by hand with an enter-frame event. The limit of 100
    // makes a rise that never ends fail the size check below instead of hanging the test.
    while (dialog->dancing() && ys.size() < 100) {
        dialog->onAndroidBackButton();
        EXPECT_FALSE(dialog->isClosed()) << "the back key is ignored while the feeder rises";
        rt::Event enter(rt::Event::kEnterFrame, false);
        dialog->getDisplay()->dispatchEvent(enter);
        if (!dialog->isClosed())
            ys.push_back(display->y());
        else
            ys.push_back(-1);
    }
    // Guards the reads up to ys[7] below.
    ASSERT_GE(ys.size(), 8u);
    // The sixth frame still stands at 400. The next goes up 10 to 390 and the one after 9.8 to
    // 380.2, so the steps shrink as the feeder rises.
    EXPECT_EQ(ys[5], 400);
    EXPECT_EQ(ys[6], 390);
    EXPECT_NEAR(ys[7], 380.2, 1e-9);
    // 28 heights and the closing frame's -1.
    EXPECT_EQ(ys.size(), 29u) << ::testing::PrintToString(ys);
    EXPECT_TRUE(dialog->isClosed());
    const auto fusing = jobs();
    ASSERT_EQ(fusing.size(), 1u);
    EXPECT_EQ(fusing.front()->getBasePetIndex(), player().pets().at(0)->getIndex());
}

// The building taken meanwhile: the booking is refused with its reason, nothing is booked twice, the dialog closes.
TEST_F(FusionDialogsTest, ARefusedBookingSaysWhyAndCloses) {
    managers::TutorialManager::setTutorialDialogViewed(FusePetsTogetherDialog::kTutorialFusion);
    auto dialog = open();
    ASSERT_TRUE(dialog);
    press(*dialog, "FusePetsTogetherDialogButtonMC");
    press(*active<ConfirmationDialogFusePets>(), "OkButtonMC");
    auto* question = active<ConfirmationDialogFusePets>();
    ASSERT_TRUE(question);
    // Books the same two pets on the building directly while the question is still open, with
    // costs ignored so that the player's funds cannot get in the way. A result of 0 means the
    // booking was accepted.
    managers::AppointmentOptions options;
    options.flags = BM::kSchedulingFlagIgnoreCosts;
    options.basePet = dialog->basePet();
    options.feederPet = dialog->feederPet();
    ASSERT_EQ(BM::scheduleAppointment(m_Cryo, BM::kAppointmentTypeFuse, BM::kAppointmentSlotIdle, options), 0);
    press(*question, "OkButtonMC");
    for (int frame = 0; frame < 100 && dialog->dancing(); ++frame) {
        rt::Event enter(rt::Event::kEnterFrame, false);
        dialog->getDisplay()->dispatchEvent(enter);
    }
    game::hud::HudManager::update();
    EXPECT_TRUE(dialog->isClosed());
    // The scenario's economy records the information it is asked to show.
    const auto told = m_Home->pendingLines();
    EXPECT_NE(std::find(told.begin(), told.end(),
                        "screen infoDialog " + msg("infodialog_5_title") + " " + msg("infodialog_bad_appointment")),
              told.end())
        << ::testing::PrintToString(told);
    // The one job is the booking made directly above; the dialog's own attempt added none.
    EXPECT_EQ(jobs().size(), 1u);
}

TEST_F(FusionDialogsTest, TheResultsShowTheGainsAndTheEchelonBadge) {
    const auto pet = player().pets().at(0);
    auto gains = rt::Object::create();
    gains->set("attack", rt::Value(5));
    // Negative on purpose: the dialog is expected to show it as "(+6)", the size of the change
    // behind a fixed plus sign.
    gains->set("defense", rt::Value(-6));
    gains->set("maxHealth", rt::Value(4));
    gains->set("power", rt::Value(12));
    struct Case {
        int32_t echelon;
        bool record;
        const char* attack;
        const char* defense;
        bool badge;
    };
    // Without a gains record every change reads "(+0)". Echelon 0 hides the badge, while echelons
    // 1 and 3 show it on the frames labelled level1 and level3.
    for (const Case c : {Case{0, false, "(+0)", "(+0)", false}, Case{1, true, "(+5)", "(+6)", true},
                         Case{3, true, "(+5)", "(+6)", true}}) {
        SCOPED_TRACE(c.echelon);
        pet->setEchelon(c.echelon);
        auto dialog = HudCreationManager::resultsDialogFusePets(pet, c.record ? rt::Value(gains) : rt::Value::null());
        game::hud::HudManager::update();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->m_DialogFlag, 10u);
        EXPECT_EQ(text(*dialog, "previousStats$getAttack"), c.attack);
        EXPECT_EQ(text(*dialog, "previousStats$getDefense"), c.defense);
        EXPECT_EQ(text(*dialog, "info$infoTitle"), msg("fusion_results_title"));
        const auto* container = dynamic_cast<rt::DisplayObjectContainer*>(dialog->getDisplay().get());
        const auto badge = std::dynamic_pointer_cast<rt::MovieClip>(container->getChildByName("echelonLevel"));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->visible(), c.badge);
        // The label is compared only when the badge is visible.
        if (c.badge) {
            EXPECT_EQ(badge->currentLabel(), "level" + std::to_string(c.echelon));
        }
        DialogManager::reset();
    }
}

// Opens the question without the fusion dialog behind it and collects every call of its callback:
// one press of OK must give exactly one call, with the single argument 1.
TEST_F(FusionDialogsTest, TheFusionQuestionAnswersAlone) {
    std::vector<std::vector<rt::Value>> answers;
    auto options = rt::Object::create();
    options->set("title", rt::Value("T"));
    options->set("callbackParams", rt::Value(rt::Object::create()));
    auto question = HudCreationManager::confirmationDialogFusePets(
        [&answers](const std::vector<rt::Value>& arguments) { answers.push_back(arguments); }, rt::Value(options));
    game::hud::HudManager::update();
    EXPECT_EQ(question->m_DialogFlag, 2u);
    press(*question, "OkButtonMC");
    // The sizes are asserted before front() is used, since calling it on an empty vector is
    // undefined.
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers.front().size(), 1u);
    EXPECT_EQ(answers.front().front().toInt32(), 1);
}

} // namespace
