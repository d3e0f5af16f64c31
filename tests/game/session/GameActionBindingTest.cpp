// The game actions of data patches as the game binds them, on the bundled
// content and a player from the stand-in: the bundled fuel patch of the
// home level and the player's patchable fields.
#include "game/player/PlayerStandinFixture.h"

#ifdef VEX_HAVE_STANDIN

#include "engine/app/Settings.h"
#include "game/player/Player.h"
#include "game/player/PlayerPatchFields.h"
#include "game/session/Game.h"
#include "game/session/GameActionBindings.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/events/EventBindings.h"
#include "managers/events/EventManager.h"
#include "managers/events/GameActionServices.h"
#include "managers/events/vo/GameActionVO.h"

#include <gtest/gtest.h>

namespace {

using game::Game;

// Applies patch actions to a player loaded through the client, once by way of
// Settings::applyPatches() and once by calling EventManager::doGameAction() directly. SetUp
// creates the Game and sets its current level to the player's home level, which the bundled fuel
// patch waits for. Each test installs the action bindings itself, since the first one needs to see
// what happens before they exist.
class GameActionBindingTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the derived one
        // has to ask before it goes on.
        if (HasFatalFailure())
            return;
        player = startClient();
        ASSERT_TRUE(player);
        gameInstance = Game::create();
        gameInstance->curLevel = player->homeLevelID;
    }
    void TearDown() override {
        gameInstance.reset();
        Game::reset();
        // The bindings are removed before the player pointer is dropped, since the actions they
        // carry out write to that player.
        managers::GameActionServices::install(nullptr);
        managers::EventBindings::reset();
        player.reset();
        PlayerRestartFixture::TearDown();
    }
    int32_t fuel() const { return player->getGameVar("fuel"); }

    game::Player::PlayerPtr player;
    std::shared_ptr<Game> gameInstance;
};

TEST_F(GameActionBindingTest, TheBundledFuelPatchGivesFiveOncePerSessionOnTheHomeLevel) {
    ASSERT_EQ(player->homeLevelID, 244);
    // Fuel is brought to exactly 0, so that the amounts below are what the patch gave and nothing
    // else.
    player->adjustGameVar("fuel", -fuel(), "test", rt::Value::null());
    ASSERT_EQ(fuel(), 0);
    game::Settings::init();
    // The defaults know no level: the home-level patch waits.
    game::Settings::setEvents(nullptr);
    game::Settings::applyPatches();
    // The patch that had to wait is not used up by this attempt: the same call gives its 5 once
    // the bindings are in.
    EXPECT_EQ(fuel(), 0);
    managers::EventBindings::install();
    game::installGameActionBindings();
    game::Settings::applyPatches();
    EXPECT_EQ(fuel(), 5);
    game::Settings::applyPatches();
    EXPECT_EQ(fuel(), 5);
}

TEST_F(GameActionBindingTest, OnlyThePatchableFieldsOfThePlayerAreWritten) {
    game::installGameActionBindings();
    managers::vo::GameActionVO action;
    action.type = managers::EventManager::ACTION_SET_PLAYER_VAR;
    const auto set = [&action](std::string_view field, std::string_view value) {
        action.playerVariable = field;
        action.playerVariableValue = std::string(value);
        managers::EventManager::doGameAction(action, "patch");
    };
    ASSERT_EQ(player->getBattleStyle(), 0);
    set("battleStyle", "2");
    EXPECT_EQ(player->getBattleStyle(), 2);
    // A style the game does not know is left alone.
    set("battleStyle", "7");
    EXPECT_EQ(player->getBattleStyle(), 2);
    set("battleStyle", "true");
    // Text that is not a number is refused like an unknown style. The value stays 2 and does not
    // become 0 or 1.
    EXPECT_EQ(player->getBattleStyle(), 2);
    set("hasAutoBattleToggled", "TRUE");
    EXPECT_TRUE(player->getAutoBattleToggle());
    const bool firstTime = player->m_PlayerSaveData->getFirstTimePlayer();
    set("firstTimePlayer", firstTime ? "false" : "true");
    // The value is flipped from whatever the loaded player had, so the check does not depend on
    // the starting state.
    EXPECT_NE(player->m_PlayerSaveData->getFirstTimePlayer(), firstTime);
    const double currency2 = player->m_PlayerSaveData->getCurrency2();
    set("currency2", "9999");
    // The field exists on the save data but is not listed in PlayerPatchFields, and that list
    // decides what a patch may write.
    EXPECT_EQ(player->m_PlayerSaveData->getCurrency2(), currency2);
    EXPECT_FALSE(game::PlayerPatchFields::find("currency2"));
    // Each listed field must read the same through the installed services as through its own
    // getter.
    for (const game::PlayerPatchField& field : game::PlayerPatchFields::all())
        EXPECT_EQ(managers::GameActionServices::get().patchFieldValue(field.name), field.get(*player));
}

} // namespace

#endif
