// The tutorials as the game installs them, over the bundled content: targets
// registered through the HUD's and the playfield's services reach the
// manager's registry, the daily bonus follows the gate, the lessons open the
// tutorial dialog, and the bundled set starts at its first tutorial.

#ifdef VEX_HAVE_STANDIN

#include "game/GameServicesScope.h"
#include "game/player/PlayerFixture.h"

#include "art/ArtLibrary.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/display/NativeDisplay.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "art/ArtTestSupport.h"
#include "game/battle/BattleServices.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "game/tutorials/TutorialArrow.h"
#include "gpu2d/display/Sprite.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventServices.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/events/vo/TutorialTag.h"
#include "managers/events/vo/TutorialTarget.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SessionServices.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Vector.h"
#include "support/BundledContent.h"
#include "support/HudTestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::DialogManager;
using managers::TutorialManager;

// Drives the tutorials through the services the game installs and checks the effect on
// TutorialManager, the player and the dialog queue. The fixture builds a stage with the named
// layers, loads art and content, starts the tutorial manager, then creates the player and installs
// the bindings. Targets and dialogs can be tested right away, but the tests that depend on the
// current tutorial first make the game-load call. Finishing all tutorials is done with
// debugCompleteTutorial, which opens what the gate held back. TearDown clears the static managers,
// the game mode and the display.
class TutorialBindingTest : public vex::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        art::ArtLibrary::reset();
        // Fatal, because the display and dialogs built afterwards depend on this art.
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        // Layers are found by these names, so the list has to contain those the HUD, dialogs and
        // tutorial use. The display joins the stage once they are in.
        for (const char* name : {"hud", "dialogs", "tutorial", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        DialogManager::reset();
        managers::EventManager::reset();
        TutorialManager::reset();
        // The class aliases are registered before the content is loaded, so that they are known by
        // the time its objects are read.
        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        game::Macro::init();
        managers::LocalizationManager::init();
        // Has to follow loadContentTable, since the tutorials come from the bundled content.
        TutorialManager::init();
        m_Player = makeMainPlayer();
        // The bindings are installed last, over managers and a player that already exist.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        game::hud::HudServices::installDialogServices();
        game::hud::HudCreationManager::reset();
    }
    void TearDown() override {
        TutorialManager::reset();
        DialogManager::reset();
        game::hud::HudCreationManager::reset();
        managers::EventManager::reset();
        // The game mode is static, so a test that changed it would otherwise pass it on to the
        // next one.
        game::Game::forceSetGameMode(game::Game::GAME_MODE_INIT);
        m_Services.reset();
        m_Player.reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        engine::NativeDisplay::reset();
        // The fixture holds its own reference beside the static one, so both are dropped, and
        // before the runtime whose stage the display was added to.
        m_Display.reset();
        m_Runtime.reset();
        art::ArtLibrary::reset();
        PlayerFixture::TearDown();
    }

    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    // The current player, kept here so that tests can read the tutorial progress stored on it.
    game::Player::PlayerPtr m_Player;

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(TutorialBindingTest, TargetsOfTheHudAndThePlayfieldReachTheRegistry) {
    const auto close = rt::Sprite::create();
    const auto habitat = std::make_shared<gpu2d::display::Sprite>();
    // The HUD registers a native sprite and the playfield a framework display object. Both land in
    // one registry, keyed by name, where the kind decides which of the two fields, native or
    // framework, is filled.
    game::hud::HudServices::get().addTutorialTarget(TutorialManager::kTargetCloseDialog, close);
    engine::PlayfieldServices::get().addTutorialTarget(
        TutorialManager::kTargetStartingHabitat,
        std::static_pointer_cast<gpu2d::display::DisplayObject>(habitat));
    EXPECT_EQ(TutorialManager::registeredTarget("close dialog").native, close);
    EXPECT_EQ(TutorialManager::registeredTarget("starting habitat").framework, habitat);
    // Removal goes by name: with no object given, the target is still taken out, whichever one was
    // registered.
    game::hud::HudServices::get().removeTutorialTarget(TutorialManager::kTargetCloseDialog, nullptr);
    engine::PlayfieldServices::get().removeTutorialTarget(TutorialManager::kTargetStartingHabitat, nullptr);
    EXPECT_FALSE(TutorialManager::hasRegisteredTarget("close dialog"));
    EXPECT_FALSE(TutorialManager::hasRegisteredTarget("starting habitat"));
}

TEST_F(TutorialBindingTest, TheBundledSetStartsAtItsFirstTutorialAndGatesTheDailyBonus) {
    game::GameServices& services = game::GameServices::get();
    // Chooses the tutorial to start with, so the ids below are read only after it.
    services.tutorialOnGameLoadComplete();
    // The first lesson is the starter's (it opens training); the store's follows.
    EXPECT_EQ(m_Player->getTutorialId(), TutorialManager::kTutorialTrainBeastStart);
    EXPECT_EQ(m_Player->getTutorialLastId(), TutorialManager::kTutorialLAST);
    EXPECT_EQ(TutorialManager::currentTutorial(), TutorialManager::kTutorialTrainBeastStart);
    const auto first = TutorialManager::getTutorial(TutorialManager::kTutorialTrainBeastStart);
    ASSERT_TRUE(first);
    // No start conditions means that nothing has to happen first, which lets this tutorial begin
    // as soon as the game has loaded.
    EXPECT_FALSE(first->m_StartConditions);
    const auto tag = TutorialManager::getTutorial(1);
    // Tests the tag, its target list and the list's size in that order, and stops the test on
    // failure, so that front() below is never called on a missing or empty list.
    ASSERT_TRUE(tag && tag->m_Targets && !tag->m_Targets->items().empty());
    EXPECT_EQ(tag->m_Targets->items().front().as<managers::vo::TutorialTarget>()->m_Target, "store button");
    EXPECT_FALSE(tag->m_StartConditions);
    // The daily bonus is held back while tutorials remain. The player and event services must give
    // the same answer about the last one.
    EXPECT_FALSE(services.tutorialShowDailyBonus());
    EXPECT_FALSE(game::PlayerServices::get().tutorialComplete(TutorialManager::kTutorialLAST));
    EXPECT_FALSE(managers::EventServices::get().tutorialComplete(TutorialManager::kTutorialLAST));
    // Completes the whole set in one call instead of playing through it. Each answer checked above
    // turns true afterwards.
    game::PlayerServices::get().debugCompleteTutorial();
    EXPECT_TRUE(services.tutorialShowDailyBonus());
    EXPECT_TRUE(services.tutorialFinished());
    EXPECT_TRUE(managers::EventServices::get().tutorialComplete(TutorialManager::kTutorialLAST));
    // The finished state is stored as a separate end id, not as the id of the last tutorial.
    EXPECT_EQ(m_Player->getTutorialId(), TutorialManager::kTutorialSaveIdEnd);
}

TEST_F(TutorialBindingTest, TheArrowsAreTheOnboardingArtAndTheAnnouncementsWaitForTheLastTutorial) {
    auto& arrows = managers::TutorialArrowServices::get();
    const auto arrow = arrows.createArrow();
    // The service returns a general object, so the cast proves that the game's own arrow was bound
    // and not some other implementation.
    auto* plain = dynamic_cast<game::tutorials::TutorialArrow*>(arrow.get());
    ASSERT_NE(plain, nullptr);
    arrows.setDirection(*arrow, "top left");
    // The direction is given in words and becomes an angle: "top left" turns the arrow to 120.
    EXPECT_EQ(plain->rotation(), 120);
    const auto box = arrows.createArrowText();
    auto* speech = dynamic_cast<game::tutorials::TutorialArrowText*>(box.get());
    ASSERT_NE(speech, nullptr);
    arrows.setText(*box, "Tap the shop.");
    arrows.setDirection(*box, "bottom left");
    // A text box is not turned like the arrow. The words choose which tail is shown, so "bottom
    // left" shows the one named bottomLeft.
    EXPECT_EQ(speech->visibleTail(), "bottomLeft");

    game::GameServices::get().tutorialOnGameLoadComplete();
    // Uses the same gate as the daily bonus: closed after loading, open once the last tutorial is
    // complete.
    EXPECT_FALSE(game::PlayerServices::get().canViewTournamentAnnouncementDialogs());
    game::PlayerServices::get().debugCompleteTutorial();
    EXPECT_TRUE(game::PlayerServices::get().canViewTournamentAnnouncementDialogs());
}

TEST_F(TutorialBindingTest, ALessonOpensTheTutorialDialogOnce) {
    game::GameServices::get().showTutorialDialog(TutorialManager::kDialogFirstCosmicDust);
    const auto queued = DialogManager::queueSnapshot();
    // Stops the test unless exactly one dialog is queued, since the first entry is read next.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->dialogClassName(), "TutorialDialog");
    // Marked by hand here, as closing the dialog is not part of this test. The economy service
    // writes the mark and reads it back.
    managers::EconomyServices::get().setTutorialDialogViewed(TutorialManager::kDialogFirstCosmicDust);
    EXPECT_TRUE(
        managers::EconomyServices::get().isTutorialDialogViewed(TutorialManager::kDialogFirstCosmicDust));
    // The viewed lessons are bits of one number on the player, and this lesson owns bit 7, the
    // value 128.
    EXPECT_NE(m_Player->getTutorialDialogs() & (1u << 7), 0u);
    // Empties the queue so that the check at the end means something: it stays empty because of
    // the viewed bit, which lives on the player and outlasts this reset.
    DialogManager::reset();
    game::GameServices::get().showTutorialDialog(TutorialManager::kDialogFirstCosmicDust);
    EXPECT_TRUE(DialogManager::queueSnapshot().empty());
}

} // namespace

#endif
