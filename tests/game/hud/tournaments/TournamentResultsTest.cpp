// A pool's standings and the place rows over the bundled art: rows in place
// order spaced by their height plus 12, each bound to its place and player
// and showing what its place pays for the pool's cup and tier.

#include "game/hud/tournaments/TournamentResultsScrollList.h"
#include "game/hud/tournaments/TournamentReward.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/loot/TournamentRewardTag.h"
#include "game/hud/HudInputSupport.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::MPTournamentManager;
using game::hud::HudElement;

// Builds one tier as a typed vector of game-variable rewards. They differ only in value, so a
// value read back from a row tells which place and tier it came from.
rt::Value resultsTier(std::initializer_list<int32_t> values) {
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

// The position in the array is the tier number: two entries cover tiers 0 and 1, and a lookup for
// tier 2 finds nothing.
rt::Value resultsTable(std::initializer_list<rt::Value> tiers) {
    auto table = rt::Array::create();
    for (const rt::Value& tier : tiers)
        table->push(tier);
    return rt::Value(table);
}

// Fixture that defines the rewards of cup 0, builds a widget on the stage and reads back the
// rewards its rows show. The managers it fills are static, so they are reset both before and after
// each test.
class TournamentResultsTest : public vex::test::HudInputFixture {
protected:
    void SetUp() override {
        HudInputFixture::SetUp();
        loadFixture("bundled");
        managers::GlobalDataManager::reset();
        MPTournamentManager::reset();
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(rt::Object::create()));
        // Writing leaves the position at the end; rewinding lets the read start at the empty
        // object.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        managers::LocalizationManager::init();
        // Cup 0: first place four rewards at tier 0 and one at tier 1; second
        // place no entry for tier 1; third one per tier; the default one per tier.
        auto cup = std::make_shared<engine::TournamentRewardTag>();
        cup->m_Cup = 0;
        // Four rewards against three images: at tier 0 the value 4 has no place to show, so the
        // tests expect 1, 2, 3.
        cup->m_First = resultsTable({resultsTier({1, 2, 3, 4}), resultsTier({5})});
        cup->m_Second = resultsTable({resultsTier({20})});
        cup->m_Third = resultsTable({resultsTier({30}), resultsTier({31}), resultsTier({32})});
        // Used for places after the third: at tier 0 both the fourth and the fifth row show 40.
        cup->m_Default = resultsTable({resultsTier({40}), resultsTier({41}), resultsTier({42})});
        auto tags = rt::VectorObject::create(engine::TournamentRewardTag::kAlias);
        tags->push(rt::Value(cup));
        // The definitions are stored under the manager's key before its init() runs.
        managers::GlobalDataManager::setData(MPTournamentManager::kRewardTagsKey, rt::Value(tags));
        MPTournamentManager::init();
    }
    void TearDown() override {
        // Null when a test never got as far as build(). The elements are cleaned up while the
        // managers still hold their data.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        // A test may end with its pool still bound, and the next one would then find it.
        game::hud::HudVariableManager::removeHashValue("tournamentPool");
        MPTournamentManager::reset();
        managers::TransactionManager::reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        HudInputFixture::TearDown();
    }

    // A pool of the cup and tier whose players' tokens give the place order 1..n by name.
    static std::shared_ptr<game::TournamentPool> pool(int32_t tier, int32_t players) {
        auto reply = rt::Object::create();
        reply->set("tournamentPoolId", rt::Value(9));
        reply->set("tournamentId", rt::Value(3));
        // Matches the only cup defined in SetUp(); the tier is what the tests vary.
        reply->set("cup", rt::Value(0));
        reply->set("tier", rt::Value(tier));
        reply->set("battles", rt::Value(rt::Array::create()));
        auto made = std::make_shared<game::TournamentPool>(rt::Value(reply));
        // Added out of place order: the pool sorts them.
        for (int32_t p = players; p >= 1; --p) {
            auto player = rt::Object::create();
            player->set("player_id", rt::Value(100 + p));
            player->set("username", rt::Value("P" + std::to_string(p)));
            // More tokens rank higher: P1 gets 99 and P5 gets 95, so the names follow the place
            // order.
            player->set("token", rt::Value(100 - p));
            made->updatePlayer(rt::Value(player));
        }
        return made;
    }

    // The widget inside a root holder "R" on the stage, its own y at 30.
    template <typename T> std::shared_ptr<T> build(const char* symbol) {
        // Each call replaces m_Root, which is the only root TearDown() cleans up, so a test builds
        // one widget. The result can be null, which callers check.
        auto holder = rt::Sprite::create();
        holder->setName("R");
        auto widget = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(widget) << symbol;
        widget->setName("w");
        widget->setY(30);
        holder->addChild(widget);
        runtime().stage().addChild(holder);
        m_Root = HudElement::create<HudElement>(holder, nullptr);
        // One HUD update runs before the lookup, so the returned element has already been through
        // it.
        game::hud::HudManager::update();
        auto element = m_Root->getChildElement<T>();
        EXPECT_TRUE(element) << symbol;
        return element;
    }

    // Gives three entries, one per image in order. An image that is missing or has no reward bound
    // counts as -1, a value no reward in the fixture has.
    static std::vector<int32_t> shown(const HudElement& row) {
        std::vector<int32_t> values;
        for (const char* item : {"item0", "item1", "item2"}) {
            const auto image = row.getChildElementByName(item);
            const auto reward = image ? image->getValue("reward").as<engine::RewardTag>() : nullptr;
            values.push_back(reward ? static_cast<int32_t>(reward->m_Value) : -1);
        }
        return values;
    }

    std::shared_ptr<HudElement> m_Root;
};

TEST_F(TournamentResultsTest, APoolOfFiveGivesRowsInPlaceOrderWithTheirPlacesRewards) {
    const auto five = pool(0, 5);
    // The list is handed no pool; it finds it under this key, so the binding comes before build().
    game::hud::HudVariableManager::addToHash("tournamentPool", rt::Value(five));
    auto list = build<game::hud::TournamentResultsScrollList>("TournamentResultListScrollMC");
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->items());
    const auto& rows = *list->items();
    ASSERT_EQ(rows.size(), 5u);
    // Position and height are taken from the first row, so the check holds for any art size: with
    // a height of 50 the third row would sit 124 below the first.
    const double firstY = rows[0]->getDisplay()->y();
    const double height = rows[0]->getDisplay()->height();
    const std::vector<std::vector<int32_t>> rewards = {
        {1, 2, 3}, {20, -1, -1}, {30, -1, -1}, {40, -1, -1}, {40, -1, -1}};
    for (size_t c = 0; c < rows.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_DOUBLE_EQ(rows[c]->getDisplay()->y(), firstY + static_cast<double>(c) * (height + 12));
        // The bound index is the place, counted from 1, while the rows count from 0.
        EXPECT_EQ(rows[c]->getValue("info").get("index").toInt32(), static_cast<int32_t>(c + 1));
        const auto player = rows[c]->getValue("player").as<game::TournamentPlayer>();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->m_PlayerName, "P" + std::to_string(c + 1));
        EXPECT_EQ(shown(*rows[c]), rewards[c]);
    }

    // Without a bound pool the rows stay.
    game::hud::HudVariableManager::removeHashValue("tournamentPool");
    list->createList();
    ASSERT_TRUE(list->items());
    // The same element in front shows that the rows were kept, not rebuilt as equal ones.
    EXPECT_EQ(list->items()->front(), rows.front());
    EXPECT_EQ(list->items()->size(), 5u);

    // Clearing cleans every row and unbinds it.
    const auto kept = *list->items();
    // The copy above holds on to the rows, since items() is null after this call.
    list->clearList();
    EXPECT_FALSE(list->items());
    for (const auto& row : kept) {
        EXPECT_TRUE(row->isCleanedUp());
        EXPECT_TRUE(row->getValue("player").isNullish());
    }
}

TEST_F(TournamentResultsTest, ARowWhosePlaceHasNoEntryForTheTierShowsNoRewardsAndOneLogLine) {
    // Tier 1: first place one reward, second place no entry at all.
    game::hud::HudVariableManager::addToHash("tournamentPool", rt::Value(pool(1, 2)));
    // Cleared just before the build, so the count below covers only what building the list logs.
    logLines.clear();
    auto list = build<game::hud::TournamentResultsScrollList>("TournamentResultListScrollMC");
    ASSERT_TRUE(list && list->items());
    ASSERT_EQ(list->items()->size(), 2u);
    EXPECT_EQ(shown(*list->items()->at(0)), (std::vector<int32_t>{5, -1, -1}));
    EXPECT_EQ(shown(*list->items()->at(1)), (std::vector<int32_t>{-1, -1, -1}));
    // Exactly one: the first row finds its tier 1 entry, and the second does not log again during
    // the update.
    EXPECT_EQ(loggedCount("cup 0 place 2 has no rewards for tier 1"), 1);
}

TEST_F(TournamentResultsTest, APlaceRowNamesTheFirstThreePlacesAndRebindsFromTheFirstImage) {
    auto row = build<game::hud::TournamentReward>("TournamentRewardMC");
    ASSERT_TRUE(row);
    const auto text = std::dynamic_pointer_cast<game::hud::HudText>(row->getChildElementByName("place"));
    ASSERT_TRUE(text);
    // The arguments are place, tier, cup; place 4 at tier 1 below gives 41.
    row->setPlace(1, 0, 0);
    EXPECT_EQ(text->getText(), managers::LocalizationManager::msg("tournament_reward_1"));
    EXPECT_EQ(shown(*row), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(row->place(), 1);

    // Another place: the text stays, the default rewards of the tier from "item0".
    row->setPlace(4, 1, 0);
    EXPECT_EQ(text->getText(), managers::LocalizationManager::msg("tournament_reward_1"));
    // The first image held 1 and now holds 41, so a new place starts again at the first image.
    EXPECT_EQ(shown(*row)[0], 41);
    EXPECT_EQ(row->place(), 4);

    // After a place that left the text alone, one of the first three sets it again.
    row->setPlace(3, 2, 0);
    EXPECT_EQ(text->getText(), managers::LocalizationManager::msg("tournament_reward_3"));
    EXPECT_EQ(shown(*row)[0], 32);
}

} // namespace
