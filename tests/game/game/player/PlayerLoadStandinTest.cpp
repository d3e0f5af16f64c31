// The main player against the stand-in server on loopback: a new player is
// set up on its first load, earns and gets a pet, is saved on the timer, and
// a client that starts afresh loads it back. The bundled content supplies
// the definitions and the seeded values.

#ifdef VEX_HAVE_STANDIN

#include "PlayerStandinFixture.h"

#include "engine/IsoVec.h"
#include "engine/MonsterTag.h"
#include "engine/Pet.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "managers/SessionServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using managers::SaveDataManager;
using managers::TransactionManager;

using PlayerLoadStandinTest = vex::test::PlayerRestartFixture;

TEST_F(PlayerLoadStandinTest, ANewPlayerIsSetUpSavedAndLoadedBack) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const double playerId = player->playerID;
    EXPECT_TRUE(player->m_FirstSession);
    EXPECT_EQ((std::vector<double>{player->planetPos->x, player->planetPos->y, player->planetPos->z}),
              (std::vector<double>{-7, -5, 0}));
    const int32_t seeded = player->currency();
    EXPECT_GT(seeded, 0);

    player->adjustGameVar("currency", 50, "test");
    ASSERT_TRUE(player->newPetById(21, 1, rt::Value::null(), "", rt::Value::null()));
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->playerID, playerId);
    EXPECT_FALSE(player->m_FirstSession);
    EXPECT_EQ(player->currency(), seeded + 50);
    ASSERT_EQ(player->m_Pets.size(), 1u);
    EXPECT_EQ(player->m_Pets[0]->tag()->id, 21);
    EXPECT_EQ(player->m_PlayerSaveData->m_PlayerStatsSaveData->getTotalLogins(), 2);
    EXPECT_EQ(player->planetPos->x, -7);
}

} // namespace

#endif
