// The tournament records built from server replies, over the bundled
// rarities, creatures and interface images: change detection, standings,
// unseen battles, medals and equality.
#if VEX_HAVE_STANDIN

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/defs/Defs.h"
#include "managers/DataTableFixture.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "game/tournament/TournamentPoolBattleRecord.h"
#include "managers/assets/UIManager.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Array.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using game::TournamentEvent;
using game::TournamentPlayer;
using game::TournamentPool;

namespace {

using TournamentReplyEntry = std::pair<const char*, rt::Value>;

// Builds the dynamic object the records read by key. Keys that are left out stay absent, which
// several tests depend on.
rt::Value tournamentReply(std::initializer_list<TournamentReplyEntry> entries) {
    auto reply = rt::Object::create();
    for (const auto& [key, value] : entries)
        reply->set(key, value);
    return rt::Value(reply);
}

// The restriction key is absent on purpose, so a test can add it or leave it out. Each call
// returns a new object, so one test's changes do not reach another reply.
rt::Value tournamentEventReply() {
    return tournamentReply({{"id", rt::Value(11)},
                            {"rarity", rt::Value("rare")},
                            {"status", rt::Value(4)},
                            {"finished_at", rt::Value(3000)},
                            {"started_at", rt::Value(2000)},
                            {"registration_started_at", rt::Value(1000)},
                            {"namespace", rt::Value("default")}});
}

// Extends the event reply with the pool's own keys. "id" and "tournamentId" are both 11, the state
// in which a refresh with equal data counts as no change, while the pool's own id is 5.
rt::Value tournamentPoolReply(rt::Value battles = rt::Value(rt::Array::create())) {
    const rt::Value reply = tournamentEventReply();
    reply.asObject()->set("id", rt::Value(11));
    reply.asObject()->set("tournamentId", rt::Value(11));
    reply.asObject()->set("tournamentPoolId", rt::Value(5));
    reply.asObject()->set("cup", rt::Value(1));
    reply.asObject()->set("tier", rt::Value(2));
    reply.asObject()->set("battles", battles);
    return reply;
}

// Only medals for the rare rarity are set, which matches the rarity of the event reply. The other
// ranking values are passed in, so that standings can be worked out by hand.
rt::Value tournamentPlayerReply(int32_t id, int32_t tokens, int32_t wins, int32_t losses,
                                int32_t rareMedals = 0) {
    return tournamentReply({{"player_id", rt::Value(id)},
                            {"username", rt::Value("p" + std::to_string(id))},
                            {"token", rt::Value(tokens)},
                            {"wins", rt::Value(wins)},
                            {"losses", rt::Value(losses)},
                            {"rareMedals", rt::Value(rareMedals)}});
}

// The finishing time is sent as text, so the record has to turn it into a number before comparing
// it with the last view. All battles share the id 1 and are told apart by attacker and time.
rt::Value tournamentBattle(int32_t attacker, double finishedAt) {
    return tournamentReply({{"battle_id", rt::Value(1)},
                            {"attacker_id", rt::Value(attacker)},
                            {"finished_at", rt::Value(std::to_string(static_cast<int64_t>(finishedAt)))}});
}

} // namespace

// Loads the bundled content for records that look up rarities and images while they are built or
// read. The local player is 42 in all tests.
class TournamentRecordsTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        managers::UIManager::init();
        game::Globals::playerID = 42;
        // The point from which a new pool regards battles as unseen: one finished at 50 is old and
        // one at 200 is new. The server clock at 500 is what the last view moves to after parsing.
        game::Globals::m_LastActiveTime = 100;
        managers::TimeManager::setServerTime(500);
    }
    void TearDown() override {
        // The lookup is static and may hold a pool by shared pointer. Clearing it releases that
        // pool and keeps it from being found in a later test.
        TournamentPlayer::setPoolLookup(nullptr);
        game::Globals::playerID = -1;
        // Puts the time back to not-a-number, so that 100 is not carried over as a real time.
        game::Globals::m_LastActiveTime = std::numeric_limits<double>::quiet_NaN();
        managers::TimeManager::reset();
        managers::UIManager::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }
};

TEST_F(TournamentRecordsTest, AnEventReadsItsRestrictionOnceAndItsRarityInAnyCase) {
    const struct {
        rt::Value restriction;
        // An absent key and a 0 both mean no restriction and are read as -1. Any other number,
        // such as 7, is kept.
        int32_t expected;
    } restrictions[] = {{rt::Value(), -1}, {rt::Value(0), -1}, {rt::Value(7), 7}};
    for (const auto& c : restrictions) {
        const rt::Value reply = tournamentEventReply();
        // An undefined value stands for a reply without the key, so the key is not set at all.
        if (!c.restriction.isUndefined())
            reply.asObject()->set("restrict_id", c.restriction);
        EXPECT_EQ(std::make_shared<TournamentEvent>(reply)->m_RestrictionId, c.expected);
    }
    const auto lower = std::make_shared<TournamentEvent>(tournamentEventReply());
    const rt::Value upper = tournamentEventReply();
    upper.asObject()->set("rarity", rt::Value("RARE"));
    EXPECT_EQ(std::make_shared<TournamentEvent>(upper)->m_RarityId, lower->m_RarityId);
    EXPECT_EQ(lower->m_RarityId, 3) << "the bundled rare";

    // An unknown rarity does not fail the record. It is built with rarity -1, and one line is
    // logged with the name that was not found.
    upper.asObject()->set("rarity", rt::Value("shiny"));
    EXPECT_EQ(std::make_shared<TournamentEvent>(upper)->m_RarityId, -1);
    EXPECT_EQ(countLog("tournament rarity shiny names no rarity"), 1);
}

TEST_F(TournamentRecordsTest, AnEventRefreshReportsChangesAndAMissingKeyAlways) {
    const auto event = std::make_shared<TournamentEvent>(tournamentEventReply());
    // The return value of update tells whether anything changed, so equal data must give false.
    // Otherwise dialogs would be told of changes on each poll.
    EXPECT_FALSE(event->update(tournamentEventReply()));
    const rt::Value renamed = tournamentEventReply();
    renamed.asObject()->set("namespace", rt::Value("other"));
    EXPECT_TRUE(event->update(renamed));
    EXPECT_EQ(event->m_Namespace.toString(), "other");
    // A number equals the text of its digits.
    const rt::Value text = tournamentEventReply();
    text.asObject()->set("namespace", rt::Value("other"));
    // The stored status is the number 4 and the reply has the text "4". They are compared loosely
    // and count as equal, so a server that switches between the two forms causes no false change.
    text.asObject()->set("status", rt::Value("4"));
    EXPECT_FALSE(event->update(text));

    // Leaving out one of these keys counts as a change, and the second refresh shows that this
    // does not settle: the same incomplete reply is reported again.
    for (const char* key : {"id", "status", "finished_at", "started_at", "registration_started_at"}) {
        const auto refreshed = std::make_shared<TournamentEvent>(tournamentEventReply());
        const rt::Value lacking = tournamentEventReply();
        lacking.asObject()->deleteProperty(key);
        EXPECT_TRUE(refreshed->update(lacking)) << key;
        EXPECT_TRUE(refreshed->update(lacking)) << key << ", again";
    }
}

// With "id" at 99 and "tournamentId" at 11, the refresh reports a change, and reports it again for
// the very same reply, because the two ids go on disagreeing.
TEST_F(TournamentRecordsTest, APoolWhoseIdDiffersFromItsTournamentAlwaysChanges) {
    const auto pool = std::make_shared<TournamentPool>(tournamentPoolReply());
    EXPECT_EQ(pool->m_PoolId, 5);
    EXPECT_EQ(pool->m_Cup, 1);
    EXPECT_FALSE(pool->update(tournamentPoolReply()));
    const rt::Value differing = tournamentPoolReply();
    differing.asObject()->set("id", rt::Value(99));
    EXPECT_TRUE(pool->update(differing));
    EXPECT_TRUE(pool->update(differing));
}

TEST_F(TournamentRecordsTest, StandingsGoByTokensThenWinsMinusLossesThenMedals) {
    const auto pool = std::make_shared<TournamentPool>(tournamentPoolReply());
    // Player 1 has the most wins but a difference of only 6 - 3 = 3, while player 2 has 5 - 1 = 4.
    // Players 3 and 4 also have 3, so medals separate them from player 1: 9, then 2, then 0.
    // Player 5 leads on 12 tokens without having won a battle.
    pool->updatePlayer(tournamentPlayerReply(1, 10, 6, 3));
    pool->updatePlayer(tournamentPlayerReply(2, 10, 5, 1));
    pool->updatePlayer(tournamentPlayerReply(3, 10, 4, 1, 2));
    pool->updatePlayer(tournamentPlayerReply(4, 10, 4, 1, 9));
    pool->updatePlayer(tournamentPlayerReply(5, 12, 0, 0));
    std::vector<int32_t> order;
    for (const auto& player : pool->getPlayers())
        order.push_back(player->m_PlayerId);
    EXPECT_EQ(order, (std::vector<int32_t>{5, 2, 4, 3, 1}));
    // Places count from 1. A player who is not in the pool gets 0, which is therefore not a valid
    // place.
    EXPECT_EQ(pool->getPlace(*pool->getPlayer(4)), 3);
    EXPECT_EQ(pool->getPlace(TournamentPlayer(tournamentPlayerReply(9, 0, 0, 0))), 0) << "a stranger";

    const auto entry = pool->getPlayer(2);
    // The entry knows only its pool's id and must ask the lookup for the pool itself. With no
    // lookup set the answer is -1, different from the 0 given to a stranger.
    EXPECT_EQ(entry->getPlace(), -1) << "no pool to be found";
    // The lambda holds the pool by shared pointer and answers only for id 5, the pool id in the
    // reply.
    TournamentPlayer::setPoolLookup([pool](int32_t id) { return id == 5 ? pool : nullptr; });
    EXPECT_EQ(entry->getPlace(), 2);
    EXPECT_EQ(pool->getPlayer(4)->getMedals(), 9);
}

TEST_F(TournamentRecordsTest, BattlesAfterTheLastViewCountUnlessTheLocalPlayerStartedThem) {
    // With the last view at 100, the battles at 200 and 400 count. The one at 300 was started by
    // the local player 42, and the one at 50 is older than the view, so the count is 2.
    auto battles = rt::Array::create({tournamentBattle(7, 200), tournamentBattle(42, 300),
                                      tournamentBattle(8, 400), tournamentBattle(9, 50)});
    const auto pool = std::make_shared<TournamentPool>(tournamentPoolReply(rt::Value(battles)));
    EXPECT_EQ(pool->m_UnseenReplaysCount, 2);
    // The filter concerns the count only. All four battles stay in the log, including the two that
    // were not counted.
    EXPECT_EQ(pool->getBattles().size(), 4u);
    EXPECT_EQ(pool->m_LastViewTime, 500);
    // The last view is now 500 and none of the battles is later, so nothing is added. The earlier
    // 2 is kept until the log is reset, so parsing does not itself mark battles as seen.
    pool->parseBattles(rt::Value(battles));
    EXPECT_EQ(pool->m_UnseenReplaysCount, 2) << "the last view moved on";
    pool->resetBattleLog();
    EXPECT_EQ(pool->m_UnseenReplaysCount, 0);
}

TEST_F(TournamentRecordsTest, APlayerRefreshReportsOnlyMedalChanges) {
    const auto pool = std::make_shared<TournamentPool>(tournamentPoolReply());
    // Adding a player is not reported as a change either. The entry becomes m_Player because its
    // id equals the local player's.
    EXPECT_FALSE(pool->updatePlayer(tournamentPlayerReply(42, 3, 0, 0)));
    ASSERT_NE(pool->m_Player, nullptr) << "the local player's entry";
    EXPECT_EQ(pool->m_Player->m_PoolId, 5);
    EXPECT_FALSE(pool->updatePlayer(tournamentPlayerReply(7, 3, 0, 0)));
    // Adding player 7 afterwards must not displace the local entry.
    EXPECT_EQ(pool->m_Player->m_PlayerId, 42);

    // Tokens fall from 3 to 2 and are stored, yet the call returns false. A caller that needs to
    // react to tokens cannot rely on this return value.
    EXPECT_FALSE(pool->updatePlayer(tournamentPlayerReply(7, 2, 0, 0)));
    EXPECT_EQ(pool->getPlayer(7)->getTokens(), 2);
    // Medals rise from 0 to 4 with all else equal, and this alone turns the result true.
    EXPECT_TRUE(pool->updatePlayer(tournamentPlayerReply(7, 2, 0, 0, 4)));
    EXPECT_EQ(pool->getPlayer(7)->getMedalsForEvent(*pool), 4);
    // -1 is the rarity of an event whose rarity was not recognised, and it gives no medals.
    EXPECT_EQ(pool->getPlayer(7)->getMedalsForRarity(-1), 0);
}

TEST_F(TournamentRecordsTest, CollectedVictoryAndTheAllianceIcon) {
    const struct {
        rt::Value value;
        bool collected;
    } collected[] = {
        {rt::Value(0), false}, {rt::Value(1), true}, {rt::Value(), true}, {rt::Value("0"), false}};
    for (const auto& c : collected) {
        const rt::Value reply = tournamentPlayerReply(1, 0, 0, 0);
        if (!c.value.isUndefined())
            reply.asObject()->set("collected", c.value);
        EXPECT_EQ(TournamentPlayer(reply).getCollected(), c.collected) << c.value.toString();
    }
    const struct {
        rt::Value value;
        bool victory;
    } victories[] = {
        {rt::Value(1), true}, {rt::Value("1"), true}, {rt::Value(2), false}, {rt::Value(), false}};
    for (const auto& c : victories) {
        const rt::Value reply = tournamentReply({{"victory", c.value}});
        EXPECT_EQ(game::TournamentPoolBattleRecord(reply).victory, c.victory) << c.value.toString();
    }

    // Has no alliance id, which selects the image for players outside an alliance.
    const rt::Value loner = tournamentPlayerReply(1, 0, 0, 0);
    EXPECT_EQ(TournamentPlayer(loner).getIconFilename(),
              managers::UIManager::getImageFilename("no alliance icon").value_or("?"));
    loner.asObject()->set("alliance_id", rt::Value(3));
    // The alliance is set but this icon id names no known image, so the general alliance picture
    // is used instead.
    loner.asObject()->set("icon_id", rt::Value(999999));
    EXPECT_EQ(TournamentPlayer(loner).getIconFilename(),
              managers::UIManager::getImageFilename("No mascot but alliance").value_or("?"));
    // Compares with the file name itself, so the result does not rest only on the same lookup that
    // the record uses.
    EXPECT_EQ(TournamentPlayer(loner).getIconFilename(), "ui/no_mascot_alliance_icon.png");
}

TEST_F(TournamentRecordsTest, PoolsAreEqualOnlyWithLocalEntriesEqualPlayersAndBattles) {
    auto battles = rt::Array::create({tournamentBattle(7, 200), tournamentBattle(8, 300)});
    // Makes a pool with the first battleCount of the two battles, so the count must not exceed 2.
    // Player 7 is in both variants, and the local flag decides only whether player 42 is added.
    const auto make = [&battles](bool local, size_t battleCount) {
        auto list = rt::Array::create(std::vector<rt::Value>(
            battles->items().begin(), battles->items().begin() + static_cast<long>(battleCount)));
        auto pool = std::make_shared<TournamentPool>(tournamentPoolReply(rt::Value(list)));
        if (local)
            pool->updatePlayer(tournamentPlayerReply(42, 3, 1, 0));
        pool->updatePlayer(tournamentPlayerReply(7, 3, 0, 1));
        return pool;
    };
    // The two pools are separate objects built from equal data, so equality goes by content and
    // not by address.
    EXPECT_TRUE(make(true, 2)->equals(*make(true, 2)));
    EXPECT_FALSE(make(true, 2)->equals(*make(true, 1))) << "the other has fewer battle records";
    // Both pools have the same content, yet without a local entry they do not count as equal.
    EXPECT_FALSE(make(false, 2)->equals(*make(false, 2))) << "no local entry";
    // The event is built from a full pool reply but is not a pool object, and that type difference
    // is enough to make them unequal.
    EXPECT_FALSE(make(true, 2)->equals(TournamentEvent(tournamentPoolReply()))) << "no pool";

    const auto changed = make(true, 2);
    // Raises player 7's medals from 0 to 5 and leaves tokens, wins and battles alone, so the
    // medals must be part of the comparison of players.
    changed->updatePlayer(tournamentPlayerReply(7, 3, 0, 1, 5));
    EXPECT_FALSE(make(true, 2)->equals(*changed)) << "medals differ";
}

#endif
