// The challenge screen's road as the game installs it, over the bundled
// content and art: the map's tap and the team dialog's close open the
// dialog factory's planet, team and pre-battle stand-ins with the planet
// itself, and leaving the screen closes them and plays again.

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
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/challenge/ChallengePlanetInfoDialog.h"
#include "game/hud/challenge/OccPreBattleDialog.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/ChallengeScreenServices.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/challenge/vo/ChallengePlanetStateVO.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventServices.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/SessionServices.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Object.h"
#include "support/BundledContent.h"
#include "support/HudTestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managers::AllianceManager;
using managers::DialogManager;

// Runs the challenge screen's dialog calls against the services that installGameServices() and
// installDialogServices() bind, with real dialogs and not recorders. SetUp builds a stage with
// named layers, loads the content and art, makes the main player and installs the services last.
// The test then calls HudServices and AllianceManager and looks for the resulting dialogs in
// DialogManager. The managers are static and outlive a test, so both SetUp and TearDown reset the
// dialog, event, tutorial and display state.
class ChallengeScreenBindingTest : public vex::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "tutorial", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        DialogManager::reset();
        managers::EventManager::reset();
        managers::TutorialManager::reset();
        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        game::Macro::init();
        managers::LocalizationManager::init();
        m_Player = makeMainPlayer();
        // The scope has to exist before installGameServices() runs: releasing it in TearDown is
        // what puts the previous services back.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        game::hud::HudServices::installDialogServices();
        game::hud::HudCreationManager::reset();
    }
    void TearDown() override {
        AllianceManager::reset();
        DialogManager::reset();
        game::hud::HudCreationManager::reset();
        managers::EventManager::reset();
        managers::TutorialManager::reset();
        // The game mode is static and the test leaves it at GAME_MODE_PLAY, so it is put back for
        // whichever test runs next.
        game::Game::forceSetGameMode(game::Game::GAME_MODE_INIT);
        // The installed services go while the player, the content tables and the display they were
        // installed over still exist.
        m_Services.reset();
        m_Player.reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        m_Runtime.reset();
        art::ArtLibrary::reset();
        PlayerFixture::TearDown();
    }

    // The queued dialog of that class; null when none.
    template <typename T> static T* queued() {
        // The first match in queue order is returned. The pointer is borrowed: nothing here keeps
        // the dialog alive, so it is good only while DialogManager holds the dialog.
        for (const auto& dialog : DialogManager::queueSnapshot()) {
            if (auto* typed = dynamic_cast<T*>(dialog.get()))
                return typed;
        }
        return nullptr;
    }

    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    game::Player::PlayerPtr m_Player;

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(ChallengeScreenBindingTest, ThePlanetTeamAndPreBattleDialogsCarryThePlanetAndCloseOnLeaving) {
    // Only the id is set. No defender is named, which is the neutral case that the pre-battle step
    // further down relies on.
    auto state = std::make_shared<managers::vo::ChallengePlanetStateVO>();
    state->m_Id = 3;
    const auto planet = std::make_shared<managers::ChallengePlanet>(state, nullptr, nullptr);

    // The map's tap, without a refresh: the planet's dialog.
    game::hud::HudServices::get().viewChallengePlanet(planet, false);
    auto* info = queued<game::hud::dialog::ChallengePlanetInfoDialog>();
    ASSERT_TRUE(info);
    // Two shared pointers are compared, so this asks for the same planet object; another planet
    // with id 3 would fail.
    EXPECT_EQ(info->planet(), planet);

    // The team dialog for party 1; its close leads to the pre-battle dialog of a neutral planet.
    AllianceManager::loadoutForChallengeBattle(planet);
    auto* loadout = DialogManager::getDialogByType<game::hud::dialog::SpaceshipDialog>();
    ASSERT_TRUE(loadout);
    EXPECT_EQ(loadout->whichParty(), AllianceManager::kPartyIdAllianceChallenge);
    EXPECT_FALSE(loadout->allowNoPets());
    EXPECT_EQ(loadout->challengePlanet(), planet);
    loadout->close();
    // No frame runs between close() and this lookup, so the pre-battle dialog has to be queued
    // from within the close itself.
    auto* preBattle = queued<game::hud::dialog::OccPreBattleDialog>();
    ASSERT_TRUE(preBattle);
    EXPECT_EQ(preBattle->planet(), planet);

    // Leaving the screen in its mode closes what is open and plays again.
    AllianceManager::loadoutForChallengeBattle(planet);
    // The earlier team dialog was closed above, so a new one is opened to give the exit an open
    // dialog to close.
    ASSERT_TRUE(DialogManager::getDialogByType<game::hud::dialog::SpaceshipDialog>());
    // No challenge map was shown in this test, so the mode is forced. The last check then sees a
    // real change from the map's mode to GAME_MODE_PLAY.
    game::Game::forceSetGameMode(game::Game::GAME_MODE_CHALLENGE_MAP);
    AllianceManager::exitChallengeUiInternal();
    // The test itself closed neither the planet dialog nor the pre-battle dialog, so their absence
    // here is the exit's doing.
    EXPECT_EQ(queued<game::hud::dialog::ChallengePlanetInfoDialog>(), nullptr);
    EXPECT_EQ(DialogManager::getDialogByType<game::hud::dialog::SpaceshipDialog>(), nullptr);
    EXPECT_EQ(queued<game::hud::dialog::OccPreBattleDialog>(), nullptr);
    EXPECT_EQ(game::Game::gameMode(), game::Game::GAME_MODE_PLAY);
}

} // namespace

#endif
