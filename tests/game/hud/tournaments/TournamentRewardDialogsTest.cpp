// The notices of an ended tournament pool and of a changed tier over the
// bundled art: the place's rewards of the pool's tier, Collect giving all of
// them and claiming them with the save in one request, the collected mark
// given back when closed without Collect, the tier notice's title and rows.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"
#include "managers/ManagerTestSupport.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "engine/defs/loot/TournamentRewardTag.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/hud/tournaments/TournamentReward.h"
#include "game/hud/tournaments/TournamentRewardDialog.h"
#include "game/hud/tournaments/TournamentTierChangeDialog.h"
#include "game/session/Game.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/loot/LootManager.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/net/FakeHttpTransport.h"

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::MPTournamentManager;

// Feeds a made-up ended pool to MPTournamentManager, opens the notices on it and reads back what
// they bind, draw, give and send. The fixture stores the reward and restriction definitions before
// the manager reads them, and pool() then passes a service reply through the manager and returns
// the pool it holds. The tests open a dialog through HudCreationManager, run HudManager::update
// and look at the variable bindings and the art's text. The managers keep static state, so SetUp
// and TearDown reset it around each test.
constexpr int32_t kRewardPoolId = 31;
constexpr int32_t kRewardOwnId = 42;
constexpr int32_t kRewardCup = 2;
constexpr int32_t kRewardRestriction = 7;

// Builds a dynamic object from key and value pairs, the shape in which pool() sends its pool entry
// and its member rows.
rt::Value rewardObject(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : fields)
        object->set(key, value);
    return rt::Value(object);
}

// One tier's rewards: second-currency rewards of those values.
rt::Value rewardTier(std::initializer_list<int32_t> values) {
    auto tier = rt::VectorObject::create(engine::RewardTag::kAlias);
    for (int32_t value : values) {
        auto reward = std::make_shared<engine::RewardTag>();
        // The type and the variable are the same for every reward, so the value alone tells
        // rewards apart. The values in the fixture's cup are therefore all different.
        reward->m_Type = engine::RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = "token";
        reward->m_Value = value;
        tier->push(rt::Value(reward));
    }
    return rt::Value(tier);
}

// Tiers 0 to 2 of a place: the values of tier 1 as given, the others one reward apart.
rt::Value rewardTable(std::initializer_list<int32_t> tierOne, int32_t other) {
    // The index in this array is the tier. rewardTable({101, 102}, 190) gives {190} for tier 0,
    // {101, 102} for tier 1 and {191} for tier 2, so a dialog reading a neighbouring tier shows a
    // value no test expects.
    auto table = rt::Array::create();
    table->push(rewardTier({other}));
    table->push(rewardTier(tierOne));
    table->push(rewardTier({other + 1}));
    return rt::Value(table);
}

class TournamentRewardDialogsTest : public EconomyDialogsFixture {
protected:
    void SetUp() override {
        EconomyDialogsFixture::SetUp();
        // Must be the id that pool() gives to one of its members, since the held pool's m_Player
        // is expected to be that member.
        game::Globals::playerID = kRewardOwnId;
        MPTournamentManager::reset();
        auto cup = std::make_shared<engine::TournamentRewardTag>();
        // Matches the "cup" of the entry built in pool(); the rewards are looked up by the pool's
        // cup and tier.
        cup->m_Cup = kRewardCup;
        // For tier 1 the hundreds digit names the place: 1xx first, 2xx second, 3xx third and 4xx
        // the default. A wrong place is thus readable from a failed comparison.
        cup->m_First = rewardTable({101, 102}, 190);
        cup->m_Second = rewardTable({201}, 290);
        // Five rewards, more than the dialog shows, so that the shown ones and the given ones can
        // be told apart.
        cup->m_Third = rewardTable({301, 302, 303, 304, 305}, 390);
        cup->m_Default = rewardTable({401}, 490);
        auto cups = rt::VectorObject::create(engine::TournamentRewardTag::kAlias);
        cups->push(rt::Value(cup));
        managers::GlobalDataManager::setData(MPTournamentManager::kRewardTagsKey, rt::Value(cups));
        auto restriction = std::make_shared<engine::TournamentRestrictionTag>();
        restriction->m_Id = kRewardRestriction;
        // Epic on purpose while the pool's own rarity is rare: the title then tells whether the
        // restriction or the rarity was used.
        restriction->m_Name = "tournament_rarity_epic";
        auto restrictions = rt::VectorObject::create(engine::TournamentRestrictionTag::kAlias);
        restrictions->push(rt::Value(restriction));
        managers::GlobalDataManager::setData(MPTournamentManager::kRestrictionTagsKey, rt::Value(restrictions));
        // Comes after both setData calls, because the definitions are read from the global data
        // stored there.
        MPTournamentManager::initDefinitions();
        // The reward notice shows only in the home world, the game's mode.
        m_Game = game::Game::create();
        game::Game::setGameMode(game::Game::GAME_MODE_PLAY);
    }
    void TearDown() override {
        // The dialogs are closed and the HUD updated while the tournament data and the game still
        // exist; only then are those reset.
        DialogManager::closeAll();
        HudManager::update();
        MPTournamentManager::reset();
        // The Collect test starts the transactions and installs a fake transport. Undoing both
        // here, for every test, keeps them from reaching the next one even when an assertion ended
        // the test early.
        managers::TransactionManager::setQueueObserver(nullptr);
        managers::TransactionManager::reset();
        rt::setHttpTransport(nullptr);
        // The fixture's own reference goes before the static reset, and the base fixture is taken
        // down last because the rest was built on top of it.
        m_Game.reset();
        game::Game::reset();
        EconomyDialogsFixture::TearDown();
    }

    // An ended pool of the rare rarity, cup 2, tier 1, the local player at `place` of five.
    std::shared_ptr<game::TournamentPool> pool(int32_t place, int32_t restriction = -1,
                                               int32_t poolId = kRewardPoolId) {
        const rt::Value entry = rewardObject({{"tournamentPoolId", rt::Value(poolId)},
                                              {"id", rt::Value(4)},
                                              {"rarity", rt::Value("rare")},
                                              {"restrict_id", rt::Value(restriction)},
                                              {"status", rt::Value(6)},
                                              {"cup", rt::Value(kRewardCup)},
                                              {"tier", rt::Value(1)},
                                              {"battles", rt::Value(rt::Array::create())}});
        auto members = rt::Array::create();
        // The standing decides everything about a member: tokens fall from 9 to 5, wins from 5 to
        // 1, and losses rise from 1 to 5. With place 3 the ids are 101, 102, 42, 104 and 105, and
        // the local player has 7 tokens, 3 wins and 3 losses.
        for (int32_t standing = 1; standing <= 5; ++standing) {
            const int32_t id = standing == place ? kRewardOwnId : 100 + standing;
            members->push(rewardObject({{"tournamentPoolId", rt::Value(poolId)},
                                        {"player_id", rt::Value(id)},
                                        {"username", rt::Value("p" + std::to_string(id))},
                                        {"token", rt::Value(10 - standing)},
                                        {"wins", rt::Value(6 - standing)},
                                        {"losses", rt::Value(standing)},
                                        {"collected", rt::Value(1)}}));
        }
        auto pools = rt::Array::create();
        pools->push(entry);
        // The reply is positional: a service name, then the pools, then the members of those
        // pools, tied to them by tournamentPoolId.
        auto reply = rt::Array::create();
        reply->push(rt::Value("service"));
        reply->push(rt::Value(pools));
        reply->push(rt::Value(members));
        MPTournamentManager::onTournamentPoolsComplete(reply);
        // Returns the manager's own pool rather than a copy, so a mark changed by a dialog can be
        // read from the result.
        auto held = MPTournamentManager::getPool(poolId);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. The place check that follows proves that the ranking agrees with the
        // standing asked for.
        EXPECT_TRUE(held && held->m_Player);
        if (held)
            EXPECT_EQ(held->getPlace(*held->m_Player), place);
        return held;
    }
    // Reads the value bound under the dialog's own element name, with an optional child. A binding
    // that was dropped reads as nullish, which the checks after closing rely on.
    static rt::Value bound(const HudElement& dialog, std::string_view name, std::string_view child = {}) {
        return HudVariableManager::getValue(dialog.getHudElementName(name, child));
    }
    static std::vector<int32_t> values(const std::vector<std::shared_ptr<engine::RewardTag>>& rewards) {
        std::vector<int32_t> shown;
        for (const auto& reward : rewards)
            shown.push_back(static_cast<int32_t>(reward->m_Value));
        return shown;
    }
    // Looks at four slots although three are filled at most, so a fourth reward would show up. An
    // empty slot gives -1: five rewards read as {301, 302, 303, -1}.
    static std::vector<int32_t> shownItems(const HudElement& dialog) {
        std::vector<int32_t> shown;
        for (int index = 0; index < 4; ++index) {
            const auto reward = bound(dialog, "reward", "item" + std::to_string(index)).as<engine::RewardTag>();
            shown.push_back(reward ? static_cast<int32_t>(reward->m_Value) : -1);
        }
        return shown;
    }
    // The frames and the cleared click lock come first so that the press is not refused as too
    // early. The update afterwards lets its effects, such as a closed dialog, settle before the
    // caller checks them.
    void press(const std::shared_ptr<game::hud::ButtonElement>& button) {
        ASSERT_TRUE(button);
        m_Runtime->runFrames(8);
        game::hud::ButtonElement::resetClickLock();
        EXPECT_EQ(button->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
        HudManager::update();
    }

    std::shared_ptr<game::Game> m_Game;
};

// The place's rewards of the pool's tier: places past 3 the default ones,
// at most three shown of any.
TEST_F(TournamentRewardDialogsTest, ThePlaceShowsItsTiersRewardsAtMostThree) {
    // The field kept is what place() returns after opening: places 1 and 3 stay as they are, while
    // 5 becomes 0, the default rewards. The field shown is padded with -1 to the four slots of
    // shownItems().
    struct Case {
        int32_t place;
        int32_t kept;
        std::vector<int32_t> rewards;
        std::vector<int32_t> shown;
        const char* english;
    };
    for (const Case& c : {Case{1, 1, {101, 102}, {101, 102, -1, -1}, "1st Place"},
                          Case{3, 3, {301, 302, 303, 304, 305}, {301, 302, 303, -1}, "3rd Place"},
                          Case{5, 0, {401}, {401, -1, -1, -1}, "5th Place"}}) {
        SCOPED_TRACE(c.place);
        const auto held = pool(c.place);
        auto dialog = HudCreationManager::tournamentRewardDialog(c.place, rt::Value(std::static_pointer_cast<rt::Object>(held)));
        HudManager::update();
        EXPECT_EQ(dialog->place(), c.kept);
        ASSERT_TRUE(dialog->rewards());
        // The dialog keeps the full list and cuts only what it shows. Collect depends on this to
        // give all five rewards of the third place.
        EXPECT_EQ(values(*dialog->rewards()), c.rewards);
        EXPECT_EQ(shownItems(*dialog), c.shown);
        // Only the slots holding a reward show.
        for (int index = 0; index < 3; ++index) {
            const auto slot = dialog->getChildElementByName("item" + std::to_string(index));
            ASSERT_TRUE(slot);
            // A slot is visible exactly when its expected value is not -1; for the third place all
            // three are, for the fifth only item0.
            EXPECT_EQ(slot->getDisplay()->visible(), c.shown[static_cast<size_t>(index)] >= 0) << index;
        }
        EXPECT_EQ(text(*dialog, "info$infoTitle"), LocalizationManager::msg("tournament_rarity_rare"));
        EXPECT_EQ(text(*dialog, "info$tier"), LocalizationManager::msg("tournaments_tier_1"));
        EXPECT_EQ(text(*dialog, "info$place"), LocalizationManager::msg("tournament_reward_" + std::to_string(c.place)) +
                                                   " " + LocalizationManager::msg("Place"));
        // Compares pointers: the bound player is the pool's own entry.
        EXPECT_EQ(bound(*dialog, "player").as<game::TournamentPlayer>(), held->m_Player);
        for (const auto& child : dialog->children()) {
            if (auto badge = std::dynamic_pointer_cast<game::hud::TournamentImages>(child))
                EXPECT_EQ(badge->shownLabel(), badge->getDisplay()->name().ends_with("Symbol") ? "MPrare" : "MPgold")
                    << badge->getDisplay()->name();
        }
        // The art reads the entry's own getters, and every place has a text of its own.
        EXPECT_EQ(text(*dialog, "player$getWins"), std::to_string(6 - c.place));
        // Wins and losses are both 3 at place 3, but at place 1 they are 5 and 1 and at place 5
        // they are 1 and 5, so mixed-up fields would be noticed.
        EXPECT_EQ(text(*dialog, "player$getLosses"), std::to_string(c.place));
        EXPECT_EQ(text(*dialog, "info$place"), c.english);
        dialog->close();
        // Nothing may stay bound after closing, or the next pass, whose dialog binds the same
        // kinds of names, could read old rewards.
        EXPECT_EQ(shownItems(*dialog), (std::vector<int32_t>{-1, -1, -1, -1})) << "the rewards' bindings dropped";
        EXPECT_TRUE(bound(*dialog, "info").isNullish());
        EXPECT_TRUE(bound(*dialog, "player").isNullish());
    }
}

// Collect gives every reward of the place, then the claim of the pool and
// the save go out in one request at once, and the dialog closes; the mark
// stays collected. Closed any other way, the mark goes back to false.
TEST_F(TournamentRewardDialogsTest, CollectGivesAllAndClaimsWithTheSaveElseTheRewardWaits) {
    managers::TransactionManager::init();
    managers::SaveDataManager::init();
    auto fake = rt::FakeHttpTransport::install();
    // No reward handler runs here: what is given waits as unclaimed rewards.
    const size_t before = managers::LootManager::unclaimedRewards().size();
    const auto given = [before] {
        std::vector<int32_t> values;
        const auto& waiting = managers::LootManager::unclaimedRewards();
        for (size_t index = before; index < waiting.size(); ++index)
            values.push_back(static_cast<int32_t>(waiting[index]->m_RewardTag->m_Value));
        return values;
    };
    const auto held = pool(3);
    // Sets the mark that closing may or may not take back. It has to be true here, or the last
    // checks of this test would prove nothing.
    held->m_Player->setCollected(true);
    auto dialog = HudCreationManager::tournamentRewardDialog(3, rt::Value(std::static_pointer_cast<rt::Object>(held)));
    HudManager::update();
    // Drops whatever opening the dialog may have sent, so the count below covers the press alone.
    fake->clearRequests();
    press(dialog->collectButton());
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(given(), (std::vector<int32_t>{301, 302, 303, 304, 305})) << "all five given";
    ASSERT_EQ(fake->requests().size(), 1u) << "sent at once, in one request";
    const DecodedRequest sent = decodeTransactionRequest(fake->requests()[0].body);
    // The order matters as well as the content: the claim stands before the save in the batch.
    EXPECT_EQ(sent.services(), (std::vector<std::string>{"claimTournamentRewards", "io2Save"}));
    // at(0) is the first call of the batch and at(1) its argument list, whose first entry is the
    // pool id, 31.
    const auto claim = sent.batch->at(0).as<rt::Array>()->at(1).as<rt::Array>();
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->at(0).toInt32(), kRewardPoolId);
    EXPECT_TRUE(held->m_Player->getCollected());

    // Closed without Collect (the back key): offered again later, nothing given or sent.
    auto again = HudCreationManager::tournamentRewardDialog(3, rt::Value(std::static_pointer_cast<rt::Object>(held)));
    HudManager::update();
    // Taken after the Collect above, so it already holds the five rewards; the back key must leave
    // the list equal to it.
    const std::vector<int32_t> collected = given();
    fake->clearRequests();
    again->onAndroidBackButton();
    HudManager::update();
    EXPECT_TRUE(again->isClosed());
    // The mark was still true after Collect, so only this closing can have set it to false.
    EXPECT_FALSE(held->m_Player->getCollected());
    EXPECT_EQ(given(), collected) << "nothing more given";
    EXPECT_TRUE(fake->requests().empty());
}

// The caption of Collect shows its text, moved down by half the room the
// text leaves in its field.
TEST_F(TournamentRewardDialogsTest, TheCollectCaptionIsCentredInItsField) {
    // A separate copy of the button's art gives the field's bundled position, before any dialog
    // has moved it.
    const auto art = art::ArtLibrary::create("MPTournamentRewardButtonMC");
    ASSERT_TRUE(art);
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(art.get());
    ASSERT_TRUE(container);
    auto field = std::dynamic_pointer_cast<rt::TextField>(container->getChildByName("collect_rewards_label"));
    ASSERT_TRUE(field);
    const double artY = field->y();
    // The text must be set before measuring, because textHeight depends on it.
    field->setText(LocalizationManager::msg("Collect Rewards"));
    // With a field 40 high and a text 33 high, half the room is 3.5, which rounds to 4, so the
    // field would sit 4 below its place in the art.
    const double expected = artY + std::round((field->height() - field->textHeight()) * 0.5);
    auto dialog = HudCreationManager::tournamentRewardDialog(1, rt::Value(std::static_pointer_cast<rt::Object>(pool(1))));
    HudManager::update();
    EXPECT_EQ(text(*dialog->collectButton(), "collect_rewards_label"), LocalizationManager::msg("Collect Rewards"));
    auto* shown = dynamic_cast<rt::TextField*>(child(*dialog->collectButton(), "collect_rewards_label"));
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(shown->y(), expected);
    // Without a difference here the position check above would also pass for a caption that was
    // never moved.
    EXPECT_NE(expected, artY) << "the bundled field leaves room";
    EXPECT_EQ(text(*dialog, "wins_label"), LocalizationManager::msg("Wins"));
    EXPECT_EQ(text(*dialog, "losses_label"), LocalizationManager::msg("Losses"));
}

// The tier notice: the restriction's name as its title when the pool has
// one, else the rarity's; the three rows on places 1 to 3 of the pool's tier
// and cup; Done closes.
TEST_F(TournamentRewardDialogsTest, TheTierNoticeShowsTheTitleAndTheFirstThreePlaces) {
    struct Case {
        int32_t restriction;
        std::string title;
    };
    for (const Case& c : {Case{kRewardRestriction, LocalizationManager::msg("tournament_rarity_epic")},
                          Case{-1, LocalizationManager::msg("tournament_rarity_rare")}}) {
        SCOPED_TRACE(c.restriction);
        // The pool id follows the restriction, 31 + 1 + 7 = 39 and 31 + 1 - 1 = 31, so the two
        // cases use separate pools. The local player's place, 2, has no part in what the rows
        // show.
        auto dialog = HudCreationManager::tournamentTierChangeDialog(
            rt::Value(std::static_pointer_cast<rt::Object>(pool(2, c.restriction, kRewardPoolId + 1 + c.restriction))));
        HudManager::update();
        EXPECT_EQ(text(*dialog, "info$infoTitle"), c.title);
        EXPECT_EQ(text(*dialog, "info$infoDesc"), LocalizationManager::msg("tournament_tier_change"));
        EXPECT_EQ(text(*dialog, "info$tier"), LocalizationManager::msg("tournaments_tier_1"));
        std::vector<int32_t> places;
        std::vector<int32_t> firstItems;
        for (const char* name : {"first", "second", "third"}) {
            auto row = std::dynamic_pointer_cast<game::hud::TournamentReward>(dialog->getChildElementByName(name));
            ASSERT_TRUE(row) << name;
            places.push_back(row->place());
            // Each row binds its rewards under its own element name, so the three rows do not
            // overwrite each other's item0.
            const auto reward = bound(*row, "reward", "item0").as<engine::RewardTag>();
            firstItems.push_back(reward ? static_cast<int32_t>(reward->m_Value) : -1);
        }
        EXPECT_EQ(places, (std::vector<int32_t>{1, 2, 3}));
        // The first tier 1 reward of each place. Tier 0 would give 190, 290 and 390 instead.
        EXPECT_EQ(firstItems, (std::vector<int32_t>{101, 201, 301}));
        press(dialog->doneButton());
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_TRUE(bound(*dialog, "info").isNullish());
    }
}

} // namespace
} // namespace vex::test

#endif
