// A place's rewards of a multiplayer tournament: the cup's definition, the
// place's table by tier, at most three shown; no definition or no entry for
// the tier gives none with one error line.

#include "game/hud/tournaments/TournamentPlaceRewards.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/loot/TournamentRewardTag.h"
#include "art/ArtTestSupport.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::MPTournamentManager;

// One tier's rewards: game-variable rewards of those values.
rt::Value placeRewardsTier(std::initializer_list<int32_t> values) {
    auto tier = rt::VectorObject::create(engine::RewardTag::kAlias);
    for (int32_t value : values) {
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "currency";
        reward->m_Value = value;
        tier->push(rt::Value(reward));
    }
    return rt::Value(tier);
}

rt::Value placeRewardsTable(std::initializer_list<rt::Value> tiers) {
    auto table = rt::Array::create();
    for (const rt::Value& tier : tiers)
        table->push(tier);
    return rt::Value(table);
}

class TournamentPlaceRewardsTest : public vex::test::ArtLibraryFixture {
protected:
    void SetUp() override {
        ArtLibraryFixture::SetUp();
        managers::GlobalDataManager::reset();
        MPTournamentManager::reset();
        // An empty table read first, as at start-up; the definitions are set after.
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(rt::Object::create()));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // Cup 0: first place four rewards at tier 0 and one at tier 1, no second place,
        // the others one per tier 0 to 2.
        auto cup = std::make_shared<engine::TournamentRewardTag>();
        cup->m_Cup = 0;
        cup->m_First = placeRewardsTable({placeRewardsTier({1, 2, 3, 4}), placeRewardsTier({5})});
        cup->m_Default =
            placeRewardsTable({placeRewardsTier({10}), placeRewardsTier({11}), placeRewardsTier({12})});
        auto tags = rt::VectorObject::create(engine::TournamentRewardTag::kAlias);
        tags->push(rt::Value(cup));
        managers::GlobalDataManager::setData(MPTournamentManager::kRewardTagsKey, rt::Value(tags));
        MPTournamentManager::init();
    }
    void TearDown() override {
        MPTournamentManager::reset();
        managers::TransactionManager::reset();
        managers::GlobalDataManager::reset();
        ArtLibraryFixture::TearDown();
    }
    int loggedCount(std::string_view text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

TEST_F(TournamentPlaceRewardsTest, APlaceShowsItsTiersRewardsAtMostThree) {
    struct Case {
        int32_t cup, place, tier;
        std::vector<int32_t> shown;
        const char* logged;
    };
    const Case cases[] = {
        {0, 1, 0, {1, 2, 3}, nullptr},
        {0, 1, 1, {5}, nullptr},
        // The place's table has no entry for the tier.
        {0, 1, 2, {}, "cup 0 place 1 has no rewards for tier 2"},
        {0, 2, 0, {}, "cup 0 place 2 has no rewards for tier 0"},
        {0, 4, 2, {12}, nullptr},
        {0, 5, -1, {}, "cup 0 place 5 has no rewards for tier -1"},
        {9, 1, 0, {}, "no reward definition for cup 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cup) + " " + std::to_string(c.place) + " " + std::to_string(c.tier));
        logLines.clear();
        std::vector<int32_t> values;
        for (const auto& reward : game::hud::tournamentPlaceRewards(c.cup, c.place, c.tier))
            values.push_back(static_cast<int32_t>(reward->m_Value));
        EXPECT_EQ(values, c.shown);
        if (c.logged)
            EXPECT_EQ(loggedCount(c.logged), 1);
        else
            EXPECT_TRUE(logLines.empty());
    }
}

} // namespace
