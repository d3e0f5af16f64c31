/*
 * Exercises the static TipsManager with five tips, ids 1 to 5 in categories 1, 1, 2, 8 and 9, and
 * a fake LocalPlayerFacts that supplies the table of unlock records. Picks choose among the tips
 * by category, while unlocking, counting and the most recent tip work on the records. A record is
 * made the first time its tip's state is asked for, so each test starts with an empty table. Tips
 * and facts are installed process-wide, and the fixture clears both around each test.
 */
#include "managers/ui/TipsManager.h"

#include "engine/records/GameplayTipDataVO.h"
#include "engine/util/MathUtils.h"
#include "managers/ui/LocalPlayerFacts.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/lang/Array.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using managers::TipsManager;
using managers::vo::GameplayTipVO;

// The local player's tip table, without a player.
class TipsManagerTestFacts : public managers::LocalPlayerFacts {
public:
    std::vector<std::shared_ptr<game::tracked::GameplayTipDataVO>>* gameplayTipTable() const override {
        return &m_Table;
    }
    // Mutable because the const accessor hands out a pointer through which the manager adds
    // records.
    mutable TipsManager::TipTable m_Table;
};

class TipsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TipsManager::reset();
        m_Facts = std::make_shared<TipsManagerTestFacts>();
        managers::LocalPlayerFacts::install(m_Facts);
        std::vector<TipsManager::TipPtr> tips;
        int id = 1;
        // Ids follow this order, so id 3 is the only tip of category 2, id 4 of category 8 and id
        // 5 of category 9.
        for (uint32_t category : {1u, 1u, 2u, 8u, 9u}) {
            auto tip = std::make_shared<GameplayTipVO>();
            tip->id = id;
            tip->name = "tip" + std::to_string(id);
            tip->m_Category = category;
            tips.push_back(tip);
            ++id;
        }
        TipsManager::setTips(tips);
    }
    void TearDown() override {
        TipsManager::reset();
        managers::LocalPlayerFacts::install(nullptr);
    }
    std::shared_ptr<TipsManagerTestFacts> m_Facts;
};

TEST_F(TipsManagerTest, PicksByCategory) {
    std::set<int32_t> picked;
    // With three candidates, 200 draws leave practically no chance of missing one, so the set
    // shows which tips can be drawn: those of categories 8 and 9 stay out.
    for (int draw = 0; draw < 200; ++draw) {
        auto tip = TipsManager::getTipFromCategory(TipsManager::kCategoryAll, false);
        ASSERT_TRUE(tip);
        picked.insert(tip->id);
    }
    EXPECT_EQ(picked, (std::set<int32_t>{1, 2, 3}));
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(TipsManager::getTipFromCategory(TipsManager::kCategoryLoadingScreens, false)->id, 4);
    EXPECT_EQ(TipsManager::getNumTipsByCategory(1), 2);
    // The index counts from zero within the category: 1 is its second tip, and 2 is past the end
    // and gives null.
    EXPECT_EQ(TipsManager::getTipByCategoryAndIndex(1, 1)->id, 2);
    EXPECT_EQ(TipsManager::getTipByCategoryAndIndex(1, 2), nullptr);
    // The first-time category ignores the unlocked flag; combat tips are all locked.
    EXPECT_EQ(TipsManager::getTipFromCategory(TipsManager::kCategoryFirstTime, true)->id, 5);
    EXPECT_EQ(TipsManager::getTipFromCategoryCombat(), nullptr);
    // Asking for a combat tip made a locked record for tip 3 alone; the picks before it left the
    // table empty.
    ASSERT_EQ(m_Facts->m_Table.size(), 1u);
    EXPECT_EQ(m_Facts->m_Table[0]->id, 3);
    EXPECT_FALSE(m_Facts->m_Table[0]->unlocked());
}

TEST_F(TipsManagerTest, UnlockingIsOneWayAndAnnouncedOnce) {
    auto& table = m_Facts->m_Table;
    const auto& record = TipsManager::getGameplayTipData(table, 3);
    int unlocked = 0;
    int stampSeen = 0;
    record->addEventListener(game::tracked::GameplayTipDataVO::EVENT_UNLOCKED, [&](rt::Event&) {
        ++unlocked;
        stampSeen = record->unlockedTimestamp;
    });
    TipsManager::unlockTip(table, 3);
    const int32_t stamp = record->unlockedTimestamp;
    TipsManager::unlockTip(table, 3);
    EXPECT_EQ(unlocked, 1);
    // The event goes out before the time is written, so a listener still reads -1. The variable
    // started at 0, which also proves that the listener ran.
    EXPECT_EQ(stampSeen, -1);
    EXPECT_EQ(record->unlockedTimestamp, stamp);
    EXPECT_EQ(TipsManager::tipsCompleted(table), 1);
    // Tip 3 is unlocked now, so the combat pick that gives null for a locked tip finds it.
    EXPECT_EQ(TipsManager::getTipFromCategoryCombat()->id, 3);
}

TEST_F(TipsManagerTest, TheMostRecentUnviewedTip) {
    auto& table = m_Facts->m_Table;
    auto first = TipsManager::getGameplayTipData(table, 1);
    auto second = TipsManager::getGameplayTipData(table, 2);
    first->setUnlocked(true);
    // The stamps are written by hand after unlocking, so the order of the two does not hang on the
    // clock.
    first->unlockedTimestamp = 100;
    second->setUnlocked(true);
    second->unlockedTimestamp = 200;
    second->setViewed(true);
    // Tip 2 has the later stamp, 200, but has been viewed and is passed over; tip 1 with 100 is
    // the answer.
    EXPECT_EQ(TipsManager::getMostRecentTip(table)->id, 1);
}

TEST_F(TipsManagerTest, TheHudReachesTheStaticsThroughTheClass) {
    const auto& info = TipsManager::staticClassInfo();
    EXPECT_EQ(info.getStatic("kCategoryLoadingScreens").toInt32(), 8);
    EXPECT_TRUE(info.getStatic("getTipFromCategoryCombat").isNull());
}

} // namespace
