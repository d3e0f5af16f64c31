// A new player against the stand-in server on loopback, with the game's own
// services: a player without pets is offered the starter choice; the kind
// confirmed is a level-1 pet in party 0 that a restarted client reads back,
// the choice is not offered again, and the server keeps the pick's statistic.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/GameServicesScope.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/pets/SelectFirstPetDialog.h"
#include "game/session/GameInstall.h"
#include "managers/session/StatsManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeHudServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using game::hud::dialog::SelectFirstPetDialog;
using managers::DialogManager;
using managers::TransactionManager;

// Runs a player without pets through the starter choice with the game's services installed inside
// a scope. start() is used for both the first client and the restarted one, and offered() asks the
// same question of each, so the two answers can be compared directly.
class StarterStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        // The scope is opened before the game's services are installed, so that ending it can undo
        // them. The fake HUD services come afterwards, which lets them replace any that the
        // installation put in.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        game::hud::HudServices::install(std::make_shared<vex::test::FakeHudServices>());
        game::hud::HudServices::installDialogServices();
        m_Stage = rt::NativeStage::create(1024, 768);
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Stage->addChild(m_Display);
    }
    void TearDown() override {
        DialogManager::reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        managers::DialogServices::install(nullptr);
        game::hud::HudServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        // No later test may reach the stage that goes here.
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        managers::StatsManager::reset();
        art::ArtLibrary::reset();
        // Begun after the base fixture's set-up, the scope ends before its tear-down: else it puts
        // back the session services the base had already taken off.
        m_Services.reset();
        PlayerRestartFixture::TearDown();
    }

    // The stage, its scale, the statistics and the HUD variables are set for each client, because
    // the test resets them between its two starts.
    game::Player::PlayerPtr start() {
        auto player = startClient();
        game::Globals::nativeStage = m_Stage.get();
        game::Globals::setGlobalStageScale(1024, 768);
        managers::StatsManager::reset();
        managers::StatsManager::init();
        game::hud::HudVariableManager::init();
        return player;
    }
    // The choice the player is offered after a level load, if any.
    static std::shared_ptr<SelectFirstPetDialog> offered() {
        game::Player::checkForNoPets();
        game::hud::HudManager::update();
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (auto choice = std::dynamic_pointer_cast<SelectFirstPetDialog>(dialog))
                return choice;
        return nullptr;
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<engine::NativeDisplay> m_Display;
};

// The test never picks a kind itself. It confirms the one the dialog already has selected and
// follows that kind through the pet, the statistic and the restart.
TEST_F(StarterStandinTest, TheConfirmedStarterIsThePlayersAfterARestartAndIsNotOfferedAgain) {
    auto player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    ASSERT_TRUE(player->pets().empty()) << "a new player";
    auto choice = offered();
    ASSERT_TRUE(choice) << allLog();
    ASSERT_TRUE(choice->storedAnswer());
    // Copied out, since the dialog is released before the kind is compared for the last time.
    const int32_t kind = choice->storedAnswer()->id;
    game::hud::ButtonElement* confirm = nullptr;
    for (const auto& child : choice->children())
        if (child->getDisplay()->qualifiedClassName() == "ConfirmButtonMC")
            confirm = dynamic_cast<game::hud::ButtonElement*>(child.get());
    ASSERT_TRUE(confirm);
    confirm->trigger();
    game::hud::HudManager::update();
    EXPECT_TRUE(choice->isClosed());
    // Fatal, because front() needs a pet to be there; it also shows that one confirmation gives
    // just one.
    ASSERT_EQ(player->pets().size(), 1u);
    const auto pet = player->pets().front();
    EXPECT_EQ(pet->tag()->id, kind);
    EXPECT_EQ(pet->level(), 1);
    EXPECT_GE(player->getPartySlotFromPet(pet->getIndex(), 0), 0) << "in party 0";
    const int32_t index = pet->getIndex();
    // The test's pointer and the queue both let go of the dialog before the client is saved and
    // reset.
    choice.reset();
    DialogManager::reset();
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());
    const auto picked = managers::StatsManager::getEvent("starterBeastPicked");
    ASSERT_TRUE(picked);
    const auto stored = column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(picked->id));
    // Exactly one row, so the pick was reported once; the row must also contain the number of the
    // chosen kind.
    ASSERT_EQ(stored.size(), 1u) << allLog();
    EXPECT_NE(stored[0].find(std::to_string(kind)), std::string::npos) << stored[0];

    // The HUD and its variables are reset along with the old player, so the second start does not
    // build on what the first left behind.
    player.reset();
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    resetClient();
    player = start();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded) << allLog();
    ASSERT_EQ(player->pets().size(), 1u);
    EXPECT_EQ(player->pets().front()->tag()->id, kind);
    EXPECT_EQ(player->pets().front()->level(), 1);
    // The index from before the restart and the one the loaded pet reports must lead to the same
    // slot. Two negative answers would be equal as well, so the next line also requires a real
    // slot.
    EXPECT_EQ(player->getPartySlotFromPet(index, 0), player->getPartySlotFromPet(player->pets().front()->getIndex(), 0));
    EXPECT_GE(player->getPartySlotFromPet(player->pets().front()->getIndex(), 0), 0);
    EXPECT_FALSE(offered()) << "not offered again";
}

} // namespace

#endif
