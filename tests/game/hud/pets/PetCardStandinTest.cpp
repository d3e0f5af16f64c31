// The pet card against the stand-in server on loopback: a level-3 pet trained
// twice with the card's train button, saved on the timer, is read back by a
// restarted client at level 5 with the two steps' lunar paid once each and
// both experience gains counted by the server. A card shared with its share
// button is stored by the server, whose links open the share dialog; a card
// the server refuses opens nothing. The wait ends either way.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/social/PetShareCompleteDialog.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/PetSkillsDialog.h"
#include "game/hud/pets/PetSkillsInfo.h"
#include "game/session/TutorialBindings.h"
#include "generated/io2/PetSaveData.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::ButtonElement;
using game::hud::dialog::PetInfoDialog;
using managers::DialogManager;
using managers::TransactionManager;

// Plays the pet card and the skill dialog through their buttons against a running server, then
// checks the server's tables or a freshly started client. The fixture sets up stage, layers and
// services, and start() begins a client session on them. A test that saves follows a fixed order:
// act, drop the dialogs, flush the transactions and wait for the last, save on the timer, release
// pet and player, reset the client and start again. Player, dialogs and HUD variables live in
// global state, so skipping the reset would let the second session see values that never came from
// the server.
constexpr int32_t kPetCardStandinLunar = 1000;
// Past the last tutorial, so the card may train.
constexpr int32_t kPetCardStandinTutorialsDone = 200;

class PetCardStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before building on a session that did not come up.
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        m_Stage = rt::NativeStage::create(1024, 768);
        // A bare pointer: m_Stage is the owner, so TearDown sets this to null before it lets the
        // stage go.
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        // The layers are made under these names before any dialog is created.
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        // Hands back the services that were installed before, which TearDown puts in place again
        // so that later tests find what they had.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
    }
    void TearDown() override {
        // Dialogs and HUD go first, while the services, display and stage they were built on still
        // exist; the owners follow after their users.
        DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        managers::TutorialServices::install(m_PreviousTutorials);
        managers::StatsManager::reset();
        PetInfoDialog::reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    game::Player::PlayerPtr start() {
        auto player = startClient();
        // A restarted client forgets its globals; the stage stays.
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        // Statistics start afresh with each session, so that nothing recorded before a restart is
        // carried into the next one.
        managers::StatsManager::reset();
        managers::StatsManager::init();
        game::hud::HudVariableManager::init();
        return player;
    }

    // The train button tapped as the player taps it, then the 24 frames of its animation.
    void train(PetInfoDialog& card) {
        // Found by the class name of its art. If the card has no such child the pointer stays null
        // and the assertion below ends the helper.
        ButtonElement* button = nullptr;
        for (const auto& child : card.children())
            if (child->getDisplay()->qualifiedClassName() == "TrainBeastButtonMC")
                button = dynamic_cast<ButtonElement*>(child.get());
        ASSERT_TRUE(button);
        // Two presses follow closely in these tests. The lock is released and the clock moved on
        // by a second, so that the second press is not taken for a repeat of the first.
        ButtonElement::resetClickLock();
        clock->advance(1000);
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        // Both halves of a frame are run by hand: the stage's frame events and then the HUD's
        // update.
        for (int frame = 0; frame < 24; ++frame) {
            m_Stage->runFrameEvents();
            game::hud::HudManager::update();
        }
        // A fatal failure here leaves just this helper, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(card.trainAnimationRunning());
    }

    // The share button tapped as the player taps it, then frames until the reply is handled.
    void share(PetInfoDialog& card) {
        ButtonElement* button = nullptr;
        for (const auto& child : card.children())
            if (child->getDisplay()->qualifiedClassName() == "ShareButtonMC")
                button = dynamic_cast<ButtonElement*>(child.get());
        ASSERT_TRUE(button);
        ButtonElement::resetClickLock();
        clock->advance(1000);
        ASSERT_EQ(button->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        // Read right after the press, before any exchange with the server: exactly one wait is
        // open under this name. The space at the end belongs to the summary's format.
        EXPECT_EQ(game::hud::HudManager::loadingSummary(), "petinfodialog::shareThisPet(x1) ");
        // The wait is closed for a stored card and for a refused one alike, so an empty summary is
        // a sign of the end that suits both cases.
        ASSERT_TRUE(exchangeUntil([] { return game::hud::HudManager::loadingSummary().empty(); })) << allLog();
        // One more update after the reply, before the caller counts the dialogs.
        game::hud::HudManager::update();
    }
    // Counts by type, so the pet card or another dialog in the queue does not disturb the result.
    static int sharedDialogs() {
        int count = 0;
        for (const auto& dialog : DialogManager::queueSnapshot())
            count += std::dynamic_pointer_cast<game::hud::dialog::PetShareCompleteDialog>(dialog) ? 1 : 0;
        return count;
    }

    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
};

TEST_F(PetCardStandinTest, TwoTrainingStepsAreSavedPaidAndCountedOnce) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    player->setTutorialIndex(kPetCardStandinTutorialsDone);
    player->setTutorialId(managers::TutorialManager::kTutorialSaveIdEnd);
    // A known balance, so that the price of the training can be read off exactly later on.
    player->setCurrency(kPetCardStandinLunar);
    auto pet = player->newPetById(21, 3, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    pet->setEvolutionSkillOption(0, "a");
    // Kept as a plain number, because the pet is released before the restart and the new session
    // has to find its own copy.
    const int32_t index = pet->getIndex();

    auto card = std::dynamic_pointer_cast<PetInfoDialog>(
        game::hud::HudCreationManager::petInfoDialog(PetInfoDialog::kPetInfoTypeNormal, pet, nullptr, 0));
    ASSERT_TRUE(card);
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(train(*card));
    ASSERT_NO_FATAL_FAILURE(train(*card));
    EXPECT_EQ(pet->level(), 5);
    // The two steps cost 40 together, which leaves 960 of the 1000.
    EXPECT_EQ(player->currency(), kPetCardStandinLunar - 40);
    card->close();
    card.reset();
    DialogManager::reset();
    // The statistics go first; the save follows once they are answered.
    TransactionManager::flush();
    // The save must not be started while a call is still open, so the queue is pumped until the
    // last one is complete.
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    // The client knows the event by name and the server's table by id, so the id is looked up here
    // and used in the query.
    const auto gain = managers::StatsManager::getEvent("xp_monster_gain");
    ASSERT_TRUE(gain) << allLog();
    // One row for each training step: a lost report would give 1 and a repeated one 3 or more.
    EXPECT_EQ(column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(gain->id)).size(), 2u);

    // The test's own pointers are dropped before the client is reset, so nothing of the old
    // session is kept alive by them.
    pet.reset();
    player.reset();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    resetClient();
    player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    // This pet belongs to the new session, so its level 5 has been through the server and back.
    const auto readBack = player->getPetByPetIndex(index);
    ASSERT_TRUE(readBack) << allLog();
    EXPECT_EQ(readBack->id(), 21);
    EXPECT_EQ(readBack->level(), 5);
    // Still 960: the restart neither gives the payment back nor takes it a second time.
    EXPECT_EQ(player->currency(), kPetCardStandinLunar - 40);
}

TEST_F(PetCardStandinTest, ASharedCardIsStoredAndItsLinksOpenAndARefusedOneOpensNothing) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    player->setTutorialIndex(kPetCardStandinTutorialsDone);
    player->setTutorialId(managers::TutorialManager::kTutorialSaveIdEnd);
    auto pet = player->newPetById(21, 3, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    // As a stored record names it (the naming dialog's filter is another round trip).
    pet->getSaveData()->setName("Sparky");
    pet->setEvolutionSkillOption(0, "a");
    auto card = std::dynamic_pointer_cast<PetInfoDialog>(
        game::hud::HudCreationManager::petInfoDialog(PetInfoDialog::kPetInfoTypeNormal, pet, nullptr, 0));
    ASSERT_TRUE(card);
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(share(*card));
    // Asks for this pet's cards by its index; exactly one row shows that a single tap stored a
    // single card.
    const auto cards = column("SELECT card FROM shared_pets WHERE pet_index = " + std::to_string(pet->getIndex()));
    ASSERT_EQ(cards.size(), 1u) << allLog();
    // The 18 values: names, index, image, element, echelon, percent, level, stats, skills, rarity.
    EXPECT_EQ(cards[0].rfind("[\"\",\"Sparky\"," + std::to_string(pet->getIndex()) + ",\"http", 0), 0u) << cards[0];
    // The values after the image are the element, then 0, 0 and the level 3 at which the pet was
    // made.
    EXPECT_NE(cards[0].find("_full.png\",\"flame\",0,0,3,"), std::string::npos) << cards[0];
    EXPECT_EQ(sharedDialogs(), 1) << "the links' dialog";
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "") << "the wait ended";

    // A name the server refuses: no row, no dialog, the wait ended too.
    managers::DialogManager::closeAll();
    game::hud::HudManager::update();
    // The first card has just been closed, so the second share needs a new one over the same pet.
    card = std::dynamic_pointer_cast<PetInfoDialog>(
        game::hud::HudCreationManager::petInfoDialog(PetInfoDialog::kPetInfoTypeNormal, pet, nullptr, 0));
    ASSERT_TRUE(card);
    game::hud::HudManager::update();
    // Set directly on the save data, so the 300 characters reach the server through the share and
    // it is the server that refuses them.
    pet->getSaveData()->setName(std::string(300, 'x'));
    ASSERT_NO_FATAL_FAILURE(share(*card));
    // Counts the whole table, not this pet's rows, so a card stored under any index would show.
    // The one row is that of the first share.
    EXPECT_EQ(column("SELECT card FROM shared_pets").size(), 1u);
    EXPECT_EQ(sharedDialogs(), 0);
    EXPECT_EQ(game::hud::HudManager::loadingSummary(), "");
    card->close();
}

// The skill choice's "b" for evolution 1, made through the dialog, and the bestiary's owned bit
// of the pet's form travel with the save and come back after a restart.
TEST_F(PetCardStandinTest, TheSkillChoiceAndTheOwnedFormSurviveARestart) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    player->setTutorialIndex(kPetCardStandinTutorialsDone);
    player->setTutorialId(managers::TutorialManager::kTutorialSaveIdEnd);
    auto pet = player->newPetById(21, 15, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    pet->setEvolutionSkillOption(0, "a");
    pet->setEvolutionStage(1);
    pet->setEvolutionSkillOption(1, "");
    player->resetMonsterEncounterData();
    // Noted while the pet is at hand; after the restart it is the way to the same pet.
    const int32_t index = pet->getIndex();

    auto choice = game::hud::HudCreationManager::createPetSkillsDialog(pet);
    game::hud::HudManager::update();
    // The button's name joins the option's letter and the evolution it belongs to: "b$1" sets
    // option "b" for evolution 1.
    auto* optionB = dynamic_cast<ButtonElement*>(choice->getChildElementByName("b$1").get());
    ASSERT_TRUE(optionB);
    ButtonElement::resetClickLock();
    clock->advance(1000);
    ASSERT_EQ(optionB->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    // Closing is a second press straight after the first, so lock and clock are prepared again.
    ButtonElement::resetClickLock();
    clock->advance(1000);
    ASSERT_EQ(choice->closeButton()->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    ASSERT_TRUE(choice->isClosed());
    // Checked after the dialog is closed and before saving, so a later failure points to the save
    // or the restart and not to the dialog.
    EXPECT_EQ(pet->getEvolutionSkillOption(1), "b");
    EXPECT_TRUE(player->hasOwnedMonsterByIdAndEvolution(21, 1));
    choice.reset();
    DialogManager::reset();
    // Calls already waiting are sent and answered before the timed save carries the choice and the
    // owned form to the server.
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    pet.reset();
    player.reset();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    resetClient();
    player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    const auto readBack = player->getPetByPetIndex(index);
    ASSERT_TRUE(readBack) << allLog();
    // Stage and option are read from the new session's pet, while the owned form comes from the
    // player's own records, so both parts of the save are covered.
    EXPECT_EQ(readBack->getEvolutionStage(), 1);
    EXPECT_EQ(readBack->getEvolutionSkillOption(1), "b");
    EXPECT_FALSE(readBack->hasUndeterminedEvolutionSkillOption(-1));
    EXPECT_TRUE(player->hasOwnedMonsterByIdAndEvolution(21, 1));
}

} // namespace

#endif // VEX_HAVE_STANDIN
