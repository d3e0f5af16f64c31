#include "PlayerFixture.h"

#include "generated/io2/PlayerSaveData.h"

namespace {

using PlayerCoreTest = vex::test::PlayerFixture;

TEST_F(PlayerCoreTest, RegistryFindsPlayersByIdAndMinusOneIsTheMainPlayer) {
    auto main = makeMainPlayer();
    auto other = makeOtherPlayer(7);
    EXPECT_EQ(game::Player::getPlayerIndex(-1), 0);
    EXPECT_EQ(game::Player::getInstance(7), other);
    EXPECT_EQ(game::Player::getInstance(8), nullptr);
    EXPECT_TRUE(main->isMainPlayer());
    EXPECT_FALSE(other->isMainPlayer());
    EXPECT_EQ(main->m_PartyPetIds[0][5], -1);
    EXPECT_EQ(main->homeLevelID, 244);
}

} // namespace
