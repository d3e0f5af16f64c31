// A pet's missing runes bought with star gems, and a pet trained to the
// maximum level from its card, against the stand-in server on loopback: the
// runes are claimed by the player and spent by the evolutions; after a save
// and a restart the pets keep their stages and levels, the star gems and the
// lunar what was paid, and the server counted each training step.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "managers/session/vo/StatEventVO.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/RuneDialogs.h"
#include "game/hud/pets/TrainToMaxDialogs.h"
#include "game/hud/store/ConfirmationDialogUseStarGems.h"
#include "game/session/PlayfieldBindings.h"
#include "game/session/TutorialBindings.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/StatsManager.h"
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
using managers::DialogManager;
using managers::TransactionManager;

// Past the last tutorial.
constexpr int32_t kPetRunesStandinTutorialsDone = 200;

class PetRunesStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A fatal assertion in the base set-up leaves only that function. Without this check the
        // lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The first press needs a stage without another test's dialogs over it.
        DialogManager::reset();
        game::hud::HudManager::reset();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        m_Stage = rt::NativeStage::create(1024, 768);
        // The global holds a plain pointer while m_Stage owns the stage, so it has to be cleared
        // before m_Stage lets go.
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        // install() hands back the services it replaces. They are kept for TearDown, as are the
        // player services below.
        m_PreviousTutorials = managers::TutorialServices::install(game::playerTutorialServices());
        // The game's catalogue lookups (rune prices) and player services (rewards reach the player's handlers).
        managers::CatalogueBindings::install();
        m_PreviousServices = game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());
    }
    void TearDown() override {
        // Dialogs and HUD are dropped first, before the services, the display and the stage they
        // were built on are taken away.
        DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // Cleared before m_Stage is released, so the global does not point at a destroyed stage.
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        managers::TutorialServices::install(m_PreviousTutorials);
        managers::StatsManager::reset();
        game::hud::dialog::PetInfoDialog::reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
        game::PlayerServices::install(std::move(m_PreviousServices));
        managers::CatalogueBindings::reset();
    }

    // The client started as the game starts it: loaded, then its reward handlers.
    game::Player::PlayerPtr start() {
        // Used for the first start and again by saveAndRestart(). The stage and its scale are
        // therefore set here as well as in SetUp, and the statistics and HUD variables are set up
        // anew for each client. A client that failed to start gives null, which the callers assert
        // on with the log.
        auto player = startClient();
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        managers::StatsManager::reset();
        managers::StatsManager::init();
        game::hud::HudVariableManager::init();
        if (player)
            player->registerLootHandler();
        return player;
    }
    // A press as the player's, past the buttons' lock against a second press at once.
    void press(ButtonElement& button) {
        ButtonElement::resetClickLock();
        clock->advance(1000);
        game::hud::HudManager::update();
        ASSERT_EQ(button.pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    }
    // Returns the first queued dialog that is a T or derives from it, or null when there is none.
    // The result shares ownership, so the dialog can still be examined after it has closed and
    // left the queue.
    template <typename T> static std::shared_ptr<T> queuedOf() {
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    // Takes the player by reference because it releases the old one and puts the newly loaded one
    // in its place. Pets and dialogs held by the test belong to the old client, so the tests reset
    // those pointers before calling.
    void saveAndRestart(game::Player::PlayerPtr& player) {
        DialogManager::reset();
        // Pending transactions are sent and answered before the save, so that the restart does not
        // cut off a call still under way.
        TransactionManager::flush();
        ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
        ASSERT_NO_FATAL_FAILURE(saveOnTimer());
        // The old player goes before the client is reset, so what the test reads afterwards can
        // only come from the newly loaded one.
        player.reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        resetClient();
        player = start();
        ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    }

    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    std::shared_ptr<managers::TutorialServices> m_PreviousTutorials;
    std::shared_ptr<game::PlayerServices> m_PreviousServices;
};

// One rune of kind 7 is held and the rest must be bought. The dialog asks 56 star gems, which
// leaves 44 of 100, and the same 44, stage 1 and no runes of kind 7 or 9 are expected again after
// the restart.
TEST_F(PetRunesStandinTest, MissingRunesBoughtWithStarGemsEvolveThePetForGood) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    player->setTutorialIndex(kPetRunesStandinTutorialsDone);
    player->setTutorialId(managers::TutorialManager::kTutorialSaveIdEnd);
    player->setLevel(10);
    player->setCurrency(2000);
    player->setCurrency2(100);
    // The loaded player may already hold runes. They are taken away so that the price depends only
    // on the single rune given below. A count of zero is skipped, as there is nothing to take.
    for (const int32_t rune : {7, 9})
        if (const int32_t held = player->getEvoItemCount(rune); held > 0)
            player->decEvoItemCount(rune, held);
    player->incEvoItemCount(7, 1);
    auto pet = player->newPetById(202, 10, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    // The skill choice of stage 0 is made up front, so that it is not left open when the pet
    // evolves.
    pet->setEvolutionSkillOption(0, "a");
    // Trained through the top of its stage: only runes keep it from evolving.
    pet->setTrainingXp(4);
    // A check on the test's own set-up: if anything besides runes held the pet back, the purchase
    // below could not lead to an evolution.
    ASSERT_TRUE(pet->canEvolveWithoutRunes());
    // Kept as a number because the pet itself is released before the restart. The index finds it
    // again in the reloaded player.
    const int32_t index = pet->getIndex();

    // Declared before the dialog, since the callback writes to it by reference and it must outlive
    // that local pointer. Each call adds one entry, so the vector records how often the callback
    // ran as well as its value.
    std::vector<int32_t> answers;
    auto dialog = game::hud::HudCreationManager::purchaseRemainingRunesDialog(
        pet, [&answers](const std::vector<rt::Value>& a) { answers.push_back(a.at(0).toInt32()); });
    ASSERT_TRUE(dialog && dialog->purchaseRunesButton());
    game::hud::HudManager::update();
    ASSERT_EQ(dialog->remainingRunesToStargems(), 56);
    ASSERT_NO_FATAL_FAILURE(press(*dialog->purchaseRunesButton()));
    // The purchase button does not pay by itself. It queues a request for consent, and only
    // accepting that one spends the star gems.
    const auto consent = queuedOf<game::hud::dialog::ConfirmationDialogUseStarGems>();
    ASSERT_TRUE(consent && consent->acceptButton());
    ASSERT_NO_FATAL_FAILURE(press(*consent->acceptButton()));
    // A single entry of 1 shows that the callback ran exactly once; a second call would make the
    // vector longer.
    EXPECT_EQ(answers, std::vector<int32_t>{1});
    EXPECT_EQ(player->getCurrencyByType("currency2"), 44);
    EXPECT_EQ(pet->getEvolutionStage(), 1);
    dialog.reset();
    pet.reset();

    ASSERT_NO_FATAL_FAILURE(saveAndRestart(player));
    EXPECT_EQ(player->getCurrencyByType("currency2"), 44);
    const auto readBack = player->getPetByPetIndex(index);
    ASSERT_TRUE(readBack) << allLog();
    EXPECT_EQ(readBack->id(), 202);
    EXPECT_EQ(readBack->getEvolutionStage(), 1);
    // Both kinds are at zero: the rune that was held and those that were bought all went into the
    // evolution, and the save recorded it.
    EXPECT_EQ(player->getEvoItemCount(7), 0);
    EXPECT_EQ(player->getEvoItemCount(9), 0);
}

// Covers training from level 3 to 25 through two evolutions in one purchase. With 300 star gems
// held and 245 asked, 55 remain.
TEST_F(PetRunesStandinTest, APetTrainedToTheMaximumFromItsCardStaysThereAfterARestart) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    player->setTutorialIndex(kPetRunesStandinTutorialsDone);
    player->setTutorialId(managers::TutorialManager::kTutorialSaveIdEnd);
    player->setLevel(10);
    player->setCurrency(1000);
    player->setCurrency2(300);
    // Emptied first, then one rune of kind 7 and one of kind 301 are given. That leaves 300 as the
    // only kind to be bought, which is what the expected price rests on.
    for (const int32_t rune : {7, 300, 301})
        if (const int32_t held = player->getEvoItemCount(rune); held > 0)
            player->decEvoItemCount(rune, held);
    player->incEvoItemCount(7, 1);
    player->incEvoItemCount(301, 1);
    auto pet = player->newPetById(21, 3, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    pet->setEvolutionSkillOption(0, "a");
    const int32_t index = pet->getIndex();
    // Only this test's steps are counted.
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    const auto gain = managers::StatsManager::getEvent("xp_monster_gain");
    ASSERT_TRUE(gain) << allLog();
    // The query is kept as text because it runs twice, before and after the training. Only the
    // difference in rows is judged, so rows already in the table do no harm.
    const std::string rows = "SELECT stats FROM stat_events WHERE event_id = " + std::to_string(gain->id);
    const size_t before = column(rows).size();

    auto card = std::dynamic_pointer_cast<game::hud::dialog::PetInfoDialog>(game::hud::HudCreationManager::petInfoDialog(
        game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, pet, nullptr, 0));
    ASSERT_TRUE(card);
    game::hud::HudManager::update();
    // The button is found by the class name of its art. The plain pointer is owned by the card, so
    // it is good only while the card is held.
    ButtonElement* toMax = nullptr;
    for (const auto& child : card->children())
        if (child->getDisplay()->qualifiedClassName() == "LevelToMaxButtonMC")
            toMax = dynamic_cast<ButtonElement*>(child.get());
    ASSERT_TRUE(toMax);
    // Three presses make up the purchase: the card's button queues the preview, confirming that
    // queues the offer with its price, and the offer's own button pays and trains. Each dialog is
    // looked up only after the press that queues it.
    ASSERT_NO_FATAL_FAILURE(press(*toMax));
    const auto preview = queuedOf<game::hud::dialog::PrepurchaseTrainToMaxDialog>();
    ASSERT_TRUE(preview && preview->confirmButton());
    ASSERT_NO_FATAL_FAILURE(press(*preview->confirmButton()));
    const auto offer = queuedOf<game::hud::dialog::PurchaseTrainToMaxDialog>();
    ASSERT_TRUE(offer && offer->purchaseRunesButton());
    // 20 for rune 300 and 225 for the 7440 lunar missing of the 8440.
    EXPECT_EQ(offer->remainingRunesToStargems(), 245);
    ASSERT_NO_FATAL_FAILURE(press(*offer->purchaseRunesButton()));
    EXPECT_EQ(pet->level(), 25);
    EXPECT_EQ(pet->getEvolutionStage(), 2);
    EXPECT_EQ(player->getCurrencyByType("currency2"), 55);
    // Every lunar held went; the player's second level-up on the way paid 100.
    EXPECT_EQ(player->currency(), 100);
    card->close();
    card.reset();
    pet.reset();
    // The statistics travel as transactions, so they are flushed and answered before the rows are
    // counted again.
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    // One row for each of the 22 steps from level 3 to 25.
    EXPECT_EQ(column(rows).size() - before, 22u);

    ASSERT_NO_FATAL_FAILURE(saveAndRestart(player));
    const auto readBack = player->getPetByPetIndex(index);
    ASSERT_TRUE(readBack) << allLog();
    EXPECT_EQ(readBack->level(), 25);
    EXPECT_EQ(readBack->getEvolutionStage(), 2);
    EXPECT_EQ(player->currency(), 100);
    EXPECT_EQ(player->getCurrencyByType("currency2"), 55);
    // The rune of kind 7 is still there, as this training had no use for it. The bought 300 and
    // the held 301 were both spent.
    EXPECT_EQ(player->getEvoItemCount(7), 1);
    EXPECT_EQ(player->getEvoItemCount(300), 0);
    EXPECT_EQ(player->getEvoItemCount(301), 0);
}

} // namespace

#endif
