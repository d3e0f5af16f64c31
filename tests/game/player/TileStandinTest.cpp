// A tile of the main player's build table against the stand-in server on
// loopback: moved in default mode its record takes the new cell and the
// tile loads there after a restart; moved while being dragged (moving mode)
// it writes nothing.

#ifdef VEX_HAVE_STANDIN

#include "game/player/PlayerStandinFixture.h"

#include "engine/iso/IsoVec.h"
#include "engine/records/DDLArray.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/TileSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TileStandinTest = vex::test::PlayerRestartFixture;

constexpr int32_t kTileStandinLuid = engine::GameObj::LUID_BUILD_OFFSET + 77;

std::shared_ptr<io2::TileSaveData> tileStandinRecord(const game::Player& player) {
    const auto& tiles = player.m_PlayerSaveData->m_Tiles;
    for (int32_t i = 0; tiles && i < tiles->length(); ++i) {
        auto record = tiles->recordAt<io2::TileSaveData>(i);
        if (record && record->getLuid() == kTileStandinLuid)
            return record;
    }
    return nullptr;
}

TEST_F(TileStandinTest, AMoveInDefaultModeIsSavedAndAMoveWhileDraggedIsNot) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    auto tile = player->newBuildTableTile(engine::TileTag::getTagByID(11), kTileStandinLuid,
                                          std::make_shared<engine::IsoVec>(3, 4, 0));
    ASSERT_TRUE(tile);
    tile->setPlayfieldMode(engine::Tile::kPlayfieldModeMoving);
    tile->setPosition(20, 21, 0, -1);
    auto record = tileStandinRecord(*player);
    ASSERT_TRUE(record);
    EXPECT_EQ((std::vector<int32_t>{record->getX(), record->getY(), record->getZ()}), (std::vector<int32_t>{3, 4, 0}));
    tile->setPlayfieldMode(engine::Tile::kPlayfieldModeDefault);
    tile->setPosition(12.6, 13.2, 1, -1);
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    record = tileStandinRecord(*player);
    ASSERT_TRUE(record) << allLog();
    auto loaded = engine::Tile::io2Constructor(record);
    EXPECT_EQ((std::vector<double>{loaded->pos.x, loaded->pos.y, loaded->pos.z}), (std::vector<double>{12, 13, 1}));
    EXPECT_EQ(loaded->id(), 11);
    EXPECT_EQ(loaded->rot(), 0);
}

} // namespace

#endif // VEX_HAVE_STANDIN
