// The player model's answers to a challenge planet, as the game installs them.

#include "game/player/PlayerFixture.h"

#include "game/session/ChallengeBindings.h"
#include "managers/challenge/ChallengeServices.h"

#include <gtest/gtest.h>

class ChallengeBindingTest : public vex::test::PlayerFixture {};

TEST_F(ChallengeBindingTest, AHeldPlanetsPartyComesFromALoadedPlayerOnly) {
    // Made before any player exists, so the answers below show that the services look players up
    // at the time of each call.
    const auto services = game::makeChallengeServices();
    const std::vector<int32_t> party = {1, 2, 3, 4, 5, 6};
    auto holder = makeOtherPlayer(7);
    // The player with id 7 exists but is not loaded, so no party is returned; setting the flag is
    // all that changes before the next call succeeds.
    EXPECT_FALSE(services->defendingMonsters(7, party)) << "not loaded yet";
    holder->m_PlayerDataLoaded = true;
    const auto monsters = services->defendingMonsters(7, party);
    ASSERT_TRUE(monsters);
    EXPECT_EQ(monsters->size(), 6u);
    EXPECT_FALSE(services->defendingMonsters(8, party)) << "nobody of that id";

    // Has to run before makeMainPlayer, since it checks the answer of 0 given while there is no
    // local player.
    EXPECT_EQ(services->totalSpaceShipSize(1), 0) << "no local player";
    const auto main = makeMainPlayer();
    EXPECT_EQ(services->totalSpaceShipSize(1), main->getTotalSpaceShipSize(1));
}
