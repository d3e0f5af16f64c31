// The small value records: pet stat differences and their texts, the tile
// behaviour hook, and the one-way progress of a gameplay tip.

#include "engine/creatures/vo/PreviousPetStatsVO.h"
#include "engine/records/GameplayTipDataVO.h"
#include "engine/tiles/CustomTileClass.h"
#include "engine/tiles/Tile.h"
#include "rt/events/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::vo::PreviousPetStatsVO;

// The constructor takes attack, defense, health, speed, coinage and power. SubtractDifference
// takes five values with no coinage, so its last argument is measured against power: 61 against 50
// leaves 11. The result is the size of the change without its direction, as defense falling from
// 20 to 15 shows by leaving 5. Coinage keeps the 7 it was built with.
TEST(PreviousPetStatsVOTest, SubtractingLeavesTheSizeOfEachChangeButCoinage) {
    PreviousPetStatsVO stats(10, 20, 30, 40, 7, 50);
    stats.SubtractDifference(12, 15, 30, 42.5, 61);
    EXPECT_EQ(stats.m_Attack, 2);
    EXPECT_EQ(stats.m_Defense, 5);
    EXPECT_EQ(stats.m_Health, 0);
    EXPECT_EQ(stats.m_Speed, 2.5);
    EXPECT_EQ(stats.m_Power, 11);
    EXPECT_EQ(stats.m_Coinage, 7);
}

// The plus is put in front whatever the sign. Fractions are kept and a very large value is written
// with an exponent, so 1e21 gives "1e+21".
TEST(PreviousPetStatsVOTest, TextsShowTheWholeNumberAfterAPlus) {
    PreviousPetStatsVO stats(12, 2.5, -3, 0.1, 0, 1e21);
    EXPECT_EQ(stats.getAttack(), "(+12)");
    EXPECT_EQ(stats.getDefense(), "(+2.5)");
    // A difference built the other way round keeps its sign.
    EXPECT_EQ(stats.getHealth(), "(+-3)");
    EXPECT_EQ(stats.getSpeed(), "(+0.1)");
    EXPECT_EQ(stats.getPower(), "(+1e+21)");
}

namespace {

class RecordingCustomTileClass : public game::customTileClasses::CustomTileClass {
public:
    engine::Tile* m_TileAtInit = nullptr;
    int m_InitCount = 0;

protected:
    // Copies the base's tile at the moment the hook runs, so a tile stored after the hook would
    // show up as null.
    void onInitComplete() override {
        m_TileAtInit = tile;
        ++m_InitCount;
    }
};

} // namespace

TEST(CustomTileClassTest, InitKeepsTheTileBeforeTheHookRuns) {
    engine::Tile tile;
    RecordingCustomTileClass custom;
    custom.init(&tile);
    EXPECT_EQ(custom.m_TileAtInit, &tile);
    EXPECT_EQ(custom.m_InitCount, 1);
}

TEST(GameplayTipDataVOTest, UnlockedAndViewedChangeOnceAndNeverBack) {
    auto tip = std::make_shared<game::tracked::GameplayTipDataVO>();
    std::vector<std::string> events;
    // One listener serves both event types, so the list also holds the order in which they fired.
    const auto record = rt::EventListener([&events](rt::Event& event) { events.push_back(event.type()); });
    tip->addEventListener(game::tracked::GameplayTipDataVO::EVENT_UNLOCKED, record);
    tip->addEventListener(game::tracked::GameplayTipDataVO::EVENT_VIEWED, record);

    // Clearing a flag that is not set fires nothing, and neither does the second setViewed(true).
    // Viewing works on a tip that is still locked, hence the viewed event comes first in the list.
    tip->setUnlocked(false);
    tip->setViewed(true);
    tip->setViewed(true);
    tip->setUnlocked(true);
    tip->setUnlocked(false);
    EXPECT_TRUE(tip->unlocked());
    EXPECT_TRUE(tip->viewed());
    EXPECT_EQ(events, (std::vector<std::string>{"EVENT_VIEWED", "EVENT_UNLOCKED"}));
    // The setters leave the time stamps to the caller.
    EXPECT_EQ(tip->unlockedTimestamp, -1);
    EXPECT_EQ(tip->viewedTimestamp, -1);
}
