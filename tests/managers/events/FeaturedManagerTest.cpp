// The featured items: their time windows and conditions, the order with
// seen items last, the seen set, and A/B variants that are current yet not
// found by id or name.

#include "managers/DataTableFixture.h"

#include "engine/app/Globals.h"
#include "engine/defs/Defs.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/FeaturedManager.h"
#include "managers/events/vo/FeaturedTagVO.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/LocalPlayerFacts.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "support/FakeEventPlayer.h"
#if VEX_HAVE_STANDIN
#include "support/BundledContent.h"
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using managers::FeaturedManager;
using managers::vo::FeaturedTagVO;

// Checks which featured items the manager offers at one fixed moment, a server time of 1000. A
// test lists its items, load turns them into tags in the data table and runs the manager's init,
// and the test then questions the static FeaturedManager. Two installed fakes supply the player:
// one gives the level that conditions are compared with, the other the list of seen ids. Manager,
// clock and A/B globals are static and outlive a test, so SetUp prepares them before load and
// TearDown resets them.
constexpr double kFeaturedNow = 1000;

// Lends the manager a plain vector as the player's seen list. The manager changes it through the
// returned pointer, so tests read m_Seen directly to check what was stored. It is mutable because
// the const featuredTable has to hand out a writable pointer.
class FeaturedTestFacts final : public managers::LocalPlayerFacts {
public:
    std::vector<int32_t>* featuredTable() const override { return &m_Seen; }
    mutable std::vector<int32_t> m_Seen;
};

struct FeaturedTestItem {
    int32_t id;
    // Both bounds are on the scale of kFeaturedNow, and either may be NaN.
    double start;
    double end;
    // A "player level" condition of this count; 0 for none.
    int32_t level = 0;
    int32_t abGroup = 0;
};

class FeaturedManagerTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        managers::TimeManager::reset();
        managers::TimeManager::setServerTime(kFeaturedNow);
        m_Facts = std::make_shared<FeaturedTestFacts>();
        m_PreviousFacts = managers::LocalPlayerFacts::install(m_Facts);
        m_Player = std::make_shared<vex::test::FakeEventPlayer>();
        // Level 3 is the border for the conditions: item 7 of the first test asks for 3 and is
        // current, item 8 asks for 4 and is not.
        m_Player->m_Level = 3;
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
    }
    void TearDown() override {
        // The earlier player and facts go back in so that no later test meets this fixture's
        // fakes; the base class is torn down last, the reverse of SetUp.
        managers::EventPlayer::install(std::move(m_PreviousPlayer));
        managers::LocalPlayerFacts::install(std::move(m_PreviousFacts));
        game::Globals::m_AbTestId = 0;
        game::Globals::m_AbTestGroupId = 0;
        FeaturedManager::reset();
        managers::EventManager::reset();
        managers::TimeManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    void load(const std::vector<FeaturedTestItem>& items) {
        auto vector = rt::VectorObject::create(FeaturedTagVO::kAlias);
        for (const FeaturedTestItem& item : items) {
            auto tag = std::make_shared<FeaturedTagVO>();
            tag->id = item.id;
            tag->name = "item_" + std::to_string(item.id);
            tag->startTimestamp = item.start;
            tag->endTimestamp = item.end;
            if (item.abGroup > 0) {
                tag->m_AbTestId = 1;
                tag->m_AbTestGroupId = item.abGroup;
            }
            if (item.level > 0) {
                auto conditions = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
                auto condition = std::make_shared<managers::vo::GameConditionVO>();
                condition->m_Type = managers::EventManager::kConditionPlayerLevel;
                condition->m_Count = item.level;
                conditions->push(rt::Value(condition));
                tag->unlockConditions = rt::Value(conditions);
            }
            vector->push(rt::Value(tag));
        }
        auto table = rt::Object::create();
        table->set(FeaturedManager::kDataKey, rt::Value(vector));
        loadDataTable(table);
        // The table has to be loaded first, since init takes the tags from it.
        FeaturedManager::init();
    }
    static std::vector<int32_t> ids(const FeaturedManager::List& list) {
        std::vector<int32_t> result;
        for (const auto& tag : list)
            result.push_back(tag->id);
        return result;
    }

    std::shared_ptr<FeaturedTestFacts> m_Facts;
    std::shared_ptr<managers::LocalPlayerFacts> m_PreviousFacts;
    std::shared_ptr<vex::test::FakeEventPlayer> m_Player;
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
};

TEST_F(FeaturedManagerTest, CurrentItemsAreInsideTheirWindowWithTheirConditionsComplete) {
    const double nan = rt::num::kNaN;
    // Items 2 and 3 drop out because a NaN bound does not count as an open one. Item 4 starts
    // exactly at 1000 and is not current yet, while item 5 ends exactly at 1000 and still is: the
    // start must lie before now, the end may equal it. Item 6 ended at 999.
    load({{1, 0, 2000},
          {2, nan, 2000},
          {3, 0, nan},
          {4, kFeaturedNow, 2000},
          {5, 0, kFeaturedNow},
          {6, 0, 999},
          {7, 0, 2000, 3},
          {8, 0, 2000, 4}});
    EXPECT_EQ(ids(FeaturedManager::getCurrentFeatured()), (std::vector<int32_t>{1, 5, 7}));
    ASSERT_TRUE(FeaturedManager::inited());
    EXPECT_EQ(FeaturedManager::allTags().size(), 8u);
    EXPECT_EQ(FeaturedManager::getTag(rt::Value(5))->toString(), "[item_5]");
}

TEST_F(FeaturedManagerTest, SeenItemsMoveToTheEndInTheOrderMet) {
    load({{1, 0, 2000}, {2, 0, 2000}, {3, 0, 2000}, {4, 0, 2000}});
    FeaturedManager::markViewed(3);
    FeaturedManager::markViewed(1);
    // Marking 1 twice must not store it twice, or the seen list would be 3, 1, 1.
    FeaturedManager::markViewed(1);
    EXPECT_EQ(m_Facts->m_Seen, (std::vector<int32_t>{3, 1}));
    FeaturedManager::List list = FeaturedManager::getCurrentFeatured();
    FeaturedManager::orderFeatured(list);
    // The seen items keep the order they have in the list, 1 before 3, and not the order 3, 1 in
    // which they were marked.
    EXPECT_EQ(ids(list), (std::vector<int32_t>{2, 4, 1, 3}));
    EXPECT_FALSE(FeaturedManager::viewedAll());
    // Clearing an id that was not marked changes nothing.
    FeaturedManager::clearViewed(9);
    FeaturedManager::clearViewed(3);
    EXPECT_EQ(m_Facts->m_Seen, std::vector<int32_t>{1});
    for (int32_t id : {2, 3, 4})
        FeaturedManager::markViewed(id);
    EXPECT_TRUE(FeaturedManager::viewedAll());
    FeaturedManager::clearAllViewed();
    EXPECT_TRUE(m_Facts->m_Seen.empty());
    EXPECT_FALSE(FeaturedManager::isViewed(2));
}

TEST_F(FeaturedManagerTest, AnItemOfAnotherGroupIsCurrentButNotFound) {
    game::Globals::m_AbTestId = 1;
    game::Globals::m_AbTestGroupId = 1;
    load({{1, 0, 2000}, {2, 0, 2000, 0, 1}, {3, 0, 2000, 0, 2}});
    // The current list does not look at the group, so item 3 of group 2 stays in it; the lookups
    // by id and by name do, and refuse it to a player of group 1.
    EXPECT_EQ(ids(FeaturedManager::getCurrentFeatured()), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(FeaturedManager::getTag(rt::Value(2)));
    EXPECT_TRUE(FeaturedManager::getTag(rt::Value("item_2")));
    EXPECT_FALSE(FeaturedManager::getTag(rt::Value(3)));
    EXPECT_FALSE(FeaturedManager::getTag(rt::Value("item_3")));
}

TEST_F(FeaturedManagerTest, NoCurrentItemsMeansAllViewedAndNoPlayerSeesNothing) {
    load({{1, 0, 999}});
    EXPECT_TRUE(FeaturedManager::getCurrentFeatured().empty());
    EXPECT_TRUE(FeaturedManager::viewedAll());
    // Without facts there is no seen list to write to, so marking has no effect and the item still
    // counts as not seen. TearDown puts the earlier facts back.
    managers::LocalPlayerFacts::install(nullptr);
    FeaturedManager::markViewed(1);
    EXPECT_FALSE(FeaturedManager::isViewed(1));
}

#if VEX_HAVE_STANDIN
TEST_F(FeaturedManagerTest, TheBundledItemsLoadThroughTheirAlias) {
    vex::test::loadContentTable();
    FeaturedManager::init();
    const auto all = FeaturedManager::allTags();
    ASSERT_EQ(all.size(), 7u);
    std::set<std::string> types;
    for (const auto& tag : all)
        types.insert(tag->type);
    EXPECT_EQ(types.size(), 5u);
    const auto gear = FeaturedManager::getTag(rt::Value("featured_avatar_gear"));
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->type, FeaturedManager::FEATURE_TYPE_NEW_AVATAR_GEAR);
    EXPECT_EQ(gear->messageTag, "featured_avatar_gear_message");
    // The A/B variant is not this player's.
    EXPECT_FALSE(FeaturedManager::getTag(rt::Value("featured_new_pet_early")));
    // The bundled table does hold a NaN start, which keeps an item from being current, as the
    // first test shows.
    EXPECT_TRUE(std::isnan(FeaturedManager::getTag(rt::Value(6))->startTimestamp));
}
#endif

} // namespace
