// The alliance challenge on the stand-in, as an outside peer sees it, with the
// content's data: registration and its limits, the status timeline, the
// operator's match and capture, the holder's abandonment booking the held
// planet's points, and the battles: starts, fuel, reports and stolen planets.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "engine/util/Crc.h"
#include "engine/util/Rand.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengeMapGenerator.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/ChallengeServices.h"
#include "standin/Statement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

// Tests drive three things together: client calls through answer(), operator commands through
// admin(), which work on the same database file, and the time in m_Now. The challenge content is
// loaded per test and dropped afterwards.
class ChallengeServices : public StandinFixture {
protected:
    // The content comes from the build folder, so that data must have been built. If it cannot be
    // loaded, the ASSERT ends the set-up before a server is started and the test body is skipped.
    void SetUp() override {
        std::ostringstream errors;
        const std::filesystem::path data =
            std::filesystem::path(VEX_BUILD_DIR) / "cdn" / "assets" / "xml" / "globaldataios.sno";
        ASSERT_TRUE(loadChallengeContent(data, errors)) << errors.str();
        ServerOptions options;
        // The server asks the fixture for the time at each call, so a test moves the whole
        // challenge forward by assigning m_Now. It is atomic because the server may read it while
        // the test writes.
        options.clock = [this] { return m_Now.load(); };
        startServer(std::move(options));
    }
    void TearDown() override { dropChallengeContent(); }

    // Runs an operator command at the tests' time, not the real one, so that server and command
    // agree on what has started or ended. It expects status 0; a test of a refused command calls
    // runAdminCommand itself.
    int admin(std::vector<std::string> arguments) {
        std::ostringstream out, errors;
        arguments.insert(arguments.begin(), "--db=" + databasePath().string());
        const int status = runAdminCommand(arguments, out, errors, m_Now.load());
        EXPECT_EQ(status, 0) << errors.str();
        return status;
    }
    // An alliance of a leader and `members` - 1 cadets.
    std::vector<Session> alliance(const std::string& name, int members) {
        // Players are named after the alliance and their index, Wolves-0 to Wolves-7 for eight
        // members. Index 0 founds the alliance and is its leader, which tests rely on when they
        // register.
        std::vector<Session> sessions;
        for (int index = 0; index < members; ++index)
            sessions.push_back(client().start(name + "-" + std::to_string(index)));
        const rt::Value founded = answer(sessions[0], "startAlliance",
                                         {rt::Value(name), rt::Value("den"), rt::Value(3), rt::Value(1),
                                          rt::Value(0), rt::Value(0), rt::Value(0)});
        EXPECT_TRUE(founded.get("success").toBoolean());
        // Stored before the others join, since they join the id at the back. The order of
        // alliance() calls therefore fixes the index: the first alliance is m_AllianceIds[0].
        m_AllianceIds.push_back(founded.get("alliance_id").toInt32());
        for (int index = 1; index < members; ++index)
            answer(sessions[static_cast<size_t>(index)], "joinAlliance", {rt::Value(m_AllianceIds.back())});
        return sessions;
    }
    // Turns a reply into one comparable word, so that an unexpected success and a wrong refusal
    // both show up in the same EXPECT_EQ.
    static std::string refusal(const rt::Value& reply) {
        return reply.get("success").toBoolean() ? "success" : reply.get("errorMsg").toString();
    }
    int allianceStatus(const Session& session) {
        return answer(session, "refreshPlayerAlliance").get("alliance_data").get("status").toInt32();
    }
    // The planet count a client draws for the challenge.
    static int32_t drawnPlanets(int32_t seed, int32_t players, int32_t tier) {
        managers::vo::ChallengeStateVO state;
        // The challenge's id is the seed of its map; together with player count and tier it
        // determines the draw. This lets a test compute the planets without asking the server.
        state.m_ChallengeId = seed;
        state.m_PlayerCount = players;
        state.m_Tier = tier;
        auto inputs = managers::ChallengeMap::inputsFor(state);
        inputs.stateCount = -1;
        engine::Rand rand(static_cast<uint32_t>(seed), managers::ChallengeMapGenerator::kSpin);
        const auto map = managers::ChallengeMapGenerator::generate(rand, inputs);
        // -1 when no map could be drawn, which the caller's check for more than 0 catches.
        return map ? map->count() : -1;
    }

    // The map a client draws for the challenge.
    static managers::ChallengeMapGenerator::Result drawnMap(int32_t seed, int32_t players, int32_t tier) {
        managers::vo::ChallengeStateVO state;
        state.m_ChallengeId = seed;
        state.m_PlayerCount = players;
        state.m_Tier = tier;
        auto inputs = managers::ChallengeMap::inputsFor(state);
        inputs.stateCount = -1;
        engine::Rand rand(static_cast<uint32_t>(seed), managers::ChallengeMapGenerator::kSpin);
        const auto map = managers::ChallengeMapGenerator::generate(rand, inputs);
        // A fatal ASSERT cannot be used in a function that returns a value. The failure is noted
        // here and an empty map returned, which the set-up's planet count check then stops on.
        EXPECT_TRUE(map);
        return map ? *map : managers::ChallengeMapGenerator::Result{};
    }

    // Seconds, as the day lengths of 86400 show.
    std::atomic<int64_t> m_Now{kServerTime};
    // Ids in the order the alliances were founded.
    std::vector<int32_t> m_AllianceIds;
};

// Serves both as the seed of the map and as the id given to --challenge.
constexpr int32_t kBattlesSeed = 12345;

// Two alliances of 8 matched with seed 12345 and tier 2, the challenge active.
class ChallengeBattles : public ChallengeServices {
protected:
    // The order matters: the leaders register while the clock is still before the start, then the
    // clock passes the start, then the operator matches the two alliances. The alliance named
    // first in the match is the side of points0, so wolves score there and bears in points1.
    void SetUp() override {
        ChallengeServices::SetUp();
        m_Wolves = alliance("Wolves", 8);
        m_Bears = alliance("Bears", 8);
        const int64_t start = kServerTime + 1000;
        admin({"challenge-event", "--register", std::to_string(kServerTime - 100), "--start",
               std::to_string(start), "--end", std::to_string(start + 7 * 86400)});
        answer(m_Wolves[0], "registerForChallenge");
        answer(m_Bears[0], "registerForChallenge");
        m_Now = start + 10;
        admin({"challenge-match", "--event", "1", "--alliances", std::to_string(m_AllianceIds[0]),
               std::to_string(m_AllianceIds[1]), "--tier", "2", "--seed", std::to_string(kBattlesSeed)});
        // The same seed, tier and player count (8 + 8) as the match, so stars, rarity caps and
        // name tags in the reports agree with the server's map. The tests use planets 0 to 3,
        // hence more than three are needed.
        m_Map = drawnMap(kBattlesSeed, 16, 2);
        ASSERT_GT(m_Map.count(), 3);
    }

    // The defender is the holder the client believes in; 0 stands for a neutral planet.
    rt::Value start(const Session& session, int32_t planet, int64_t defender) {
        return answer(session, "startChallengeBattle", {rt::Value(planet), rt::Value::fromInteger(defender)});
    }
    // The challenge fuel the client saves: its "challengeSaveData" record below the main record.
    void saveFuel(const Session& session, double fuel, int64_t stamp) {
        // The record's path is the player's id with the name below it, so player 12 saves to
        // 12/challengeSaveData. The parent is named by the CRC of its path and the envelope
        // carries the CRC of the full path, both written as decimal text.
        const std::string root = std::to_string(session.playerId);
        const std::string path = root + "/challengeSaveData";
        auto data = rt::Object::create();
        data->set("ddlObjectParent", rt::Value(std::to_string(engine::Crc::crc(root))));
        data->set("challengeFuel", rt::Value(fuel));
        // The time the fuel value belongs to. An older stamp lets fuel regenerate up to now, which
        // the fuel test uses.
        data->set("challengeFuelSts", rt::Value::fromInteger(stamp));
        auto envelope = rt::Object::create();
        envelope->set("saveObjectFieldSpecification", rt::Value(path));
        envelope->set("saveObjectFieldSpecificationHash", rt::Value(std::to_string(engine::Crc::crc(path))));
        envelope->set("type", rt::Value("update"));
        envelope->set("data", rt::Value(data));
        // Checks that a reply came, not what it says; the starts that follow show whether the fuel
        // was taken over.
        ASSERT_TRUE(client().sendBatch(
            session, StandinClient::batch({{"io2Save", {rt::Value(65536), rt::Value(1003),
                                                        rt::Value(rt::Array::create({rt::Value(envelope)}))}}})));
    }
    // Makes no offer first, so a caller registering type 1 has to call offer() itself. With the
    // default defender 0 the battle is against nobody.
    int32_t initBattle(const Session& session, int32_t type, int64_t defender = 0) {
        auto request = rt::Object::create();
        request->set("attackerId", rt::Value::fromInteger(session.playerId));
        request->set("defenderId", rt::Value::fromInteger(defender));
        request->set("battleType", rt::Value(type));
        return answer(session, "initBattle", {rt::Value(request)}).toInt32();
    }
    static rt::Value ints(std::initializer_list<int32_t> values) {
        auto list = rt::Array::create();
        for (const int32_t value : values)
            list->push(rt::Value(value));
        return rt::Value(list);
    }
    // The report's parameters with the map's values for the planet.
    std::vector<rt::Value> report(int32_t planet, int32_t result, rt::Value indexes, int32_t battle) const {
        // The planet indexes the drawn map directly and has to be below its count. Tests spoil a
        // single value by position: entry 3 is the stars, entry 5 the name tag.
        const auto& drawn = m_Map.planets[static_cast<size_t>(planet)];
        return {rt::Value(planet),      rt::Value(result),          std::move(indexes),
                rt::Value(drawn.stars), rt::Value(drawn.rarityCap), rt::Value(drawn.nameTagId),
                rt::Value(battle)};
    }
    // One star gives 3 points, two give 5, three give 10. Any other star count gives 0, which the
    // capture test rules out before it compares.
    int32_t pointsFor(int32_t planet) const {
        const int32_t stars = m_Map.planets[static_cast<size_t>(planet)].stars;
        return stars == 1 ? 3 : stars == 2 ? 5 : stars == 3 ? 10 : 0;
    }
    // Position in the list equals planet id, which the registration test checks for a whole map.
    static rt::Value planetOf(const rt::Value& reply, int32_t planet) {
        return reply.get("challenge")
            .get("challengePlanets")
            .as<rt::Array>()
            ->at(static_cast<uint32_t>(planet));
    }

    std::vector<Session> m_Wolves;
    std::vector<Session> m_Bears;
    managers::ChallengeMapGenerator::Result m_Map;
};

TEST_F(ChallengeBattles, ANeutralPlanetIsTakenOnceWithTheMapsValues) {
    const Session outsider = client().start("outsider");
    // A player outside the matched alliances has no active challenge, whatever planet is named.
    EXPECT_EQ(refusal(start(outsider, 0, 0)), "challenge_not_active");
    ASSERT_EQ(refusal(start(m_Wolves[1], 0, 0)), "success");
    const int32_t battle = initBattle(m_Wolves[1], 3);
    ASSERT_GT(battle, 0);
    const auto& drawn = m_Map.planets[0];
    // The party has six places and -1 fills the empty ones, so this one sends pets 1 and 2.
    std::vector<rt::Value> wrongStars = report(0, 1, ints({1, 2, -1, -1, -1, -1}), battle);
    // One star more than the map draws: values that differ from the server's own map are refused.
    // A refusal does not use up the start or the battle, as the correct report with the same
    // battle is accepted below.
    wrongStars[3] = rt::Value(drawn.stars + 1);
    EXPECT_EQ(refusal(answer(m_Wolves[1], "reportChallengeBattleResult", wrongStars)),
              "challenge_report_refused");
    std::vector<rt::Value> wrongTag = report(0, 1, ints({1, 2, -1, -1, -1, -1}), battle);
    wrongTag[5] = rt::Value(drawn.nameTagId + 1000);
    EXPECT_EQ(refusal(answer(m_Wolves[1], "reportChallengeBattleResult", wrongTag)),
              "challenge_report_refused");

    const rt::Value taken = answer(m_Wolves[1], "reportChallengeBattleResult",
                                   report(0, 1, ints({1, 2, -1, -1, -1, -1}), battle));
    ASSERT_TRUE(taken.get("success").toBoolean()) << refusal(taken);
    const rt::Value planet = planetOf(taken, 0);
    EXPECT_EQ(planet.get("defendingPlayerId").toInt32(), static_cast<int32_t>(m_Wolves[1].playerId));
    EXPECT_EQ(planet.get("defendingAllianceId").toInt32(), m_AllianceIds[0]);
    EXPECT_EQ(planet.get("battleRecordId").toInt32(), battle);
    EXPECT_EQ(planet.get("captureCount").toInt32(), 1);
    EXPECT_EQ(planet.get("playerLastAttackTime").toNumber(), static_cast<double>(m_Now.load()));
    const rt::Value player = taken.get("challengePlayer");
    // Were the planet worth nothing, the two comparisons after this would also hold if no points
    // were booked.
    EXPECT_GT(pointsFor(0), 0);
    EXPECT_EQ(player.get("points").toInt32(), pointsFor(0));
    EXPECT_EQ(taken.get("challenge").get("points0").toInt32(), pointsFor(0));
    EXPECT_EQ(player.get("attackSuccessCount").toInt32(), 1);
    EXPECT_EQ(player.get("neutralAttackSuccessCount").toInt32(), 1);
    // Two pets, not six: the -1 entries are not stored.
    EXPECT_EQ(player.get("defendingPets").as<rt::Array>()->length(), 2u);
    // Once: the same report again is refused.
    EXPECT_EQ(refusal(answer(m_Wolves[1], "reportChallengeBattleResult",
                             report(0, 1, ints({1, 2, -1, -1, -1, -1}), battle))),
              "challenge_report_refused");
    // The planet is now the wolves' own; the bears must name its holder.
    EXPECT_EQ(refusal(start(m_Wolves[2], 0, m_Wolves[1].playerId)), "challenge_own_planet");
    // The bears still believe the planet is neutral, so their start is out of date. The count
    // itself, one past the last planet id, is answered in the same way.
    EXPECT_EQ(refusal(start(m_Bears[2], 0, 0)), "challenge_planet_changed");
    EXPECT_EQ(refusal(start(m_Bears[2], m_Map.count(), 0)), "challenge_planet_changed");
}

// A single start on planet 1 stays pending through all the refused reports. Each row differs from
// an acceptable report in one point, and the loss at the end shows that the pending battle was
// still usable.
TEST_F(ChallengeBattles, ReportsOutsideTheStartedBattleAreRefused) {
    const Session& wolf = m_Wolves[3];
    const int32_t early = initBattle(wolf, 3);
    EXPECT_EQ(refusal(answer(wolf, "reportChallengeBattleResult",
                             report(1, 1, ints({0, -1, -1, -1, -1, -1}), early))),
              "challenge_report_refused");
    // Moves the clock on, so that the early battle is registered before the start and not in the
    // same second.
    m_Now = m_Now.load() + 10;
    // Puts the wolf's pet 7 on planet 2. The row that sends pets 0 and 7 against planet 1 needs it
    // to be busy there.
    admin({"challenge-capture", "--challenge", std::to_string(kBattlesSeed), "--planet", "2", "--player",
           std::to_string(wolf.playerId), "--party", "7 -1 -1 -1 -1 -1"});
    ASSERT_EQ(refusal(start(wolf, 1, 0)), "success");
    // A raid needs its defender to have been offered; without it no type 1 battle would exist for
    // the first row.
    offer(wolf, m_Bears[0].playerId);
    const int32_t pvp = initBattle(wolf, 1, m_Bears[0].playerId);
    const int32_t battle = initBattle(wolf, 3);
    ASSERT_GT(pvp, 0);
    struct Case {
        const char* what;
        int32_t planet;
        rt::Value indexes;
        int32_t battle;
    };
    // Result 1 is a win, so each row claims the planet and needs a valid party: six entries, at
    // least one index, none twice and none already defending elsewhere.
    const Case cases[] = {
        {"a battle of type 1", 1, ints({0, -1, -1, -1, -1, -1}), pvp},
        {"a battle before the start", 1, ints({0, -1, -1, -1, -1, -1}), early},
        {"another planet", 3, ints({0, -1, -1, -1, -1, -1}), battle},
        {"five entries", 1, ints({0, -1, -1, -1, -1}), battle},
        {"no index", 1, ints({-1, -1, -1, -1, -1, -1}), battle},
        {"an index twice", 1, ints({0, 0, -1, -1, -1, -1}), battle},
        {"a pet defending another planet", 1, ints({0, 7, -1, -1, -1, -1}), battle},
        {"no list", 1, rt::Value::null(), battle},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(refusal(answer(wolf, "reportChallengeBattleResult",
                                 report(entry.planet, 1, entry.indexes, entry.battle))),
                  "challenge_report_refused")
            << entry.what;
    // A loss needs no party and counts the attack.
    const rt::Value lost =
        answer(wolf, "reportChallengeBattleResult", report(1, 2, rt::Value::null(), battle));
    ASSERT_TRUE(lost.get("success").toBoolean()) << refusal(lost);
    EXPECT_EQ(planetOf(lost, 1).get("defendingPlayerId").toInt32(), 0);
    EXPECT_EQ(lost.get("challengePlayer").get("attackCount").toInt32(), 1);
    EXPECT_EQ(lost.get("challengePlayer").get("attackSuccessCount").toInt32(), 0);
}

TEST_F(ChallengeBattles, AStolenPlanetMovesAndNoticesBothAlliances) {
    const Session& bear = m_Bears[4];
    const Session& wolf = m_Wolves[5];
    // The bear has held planet 2 for half a day (43200 seconds) when the attack begins, which
    // decides the points booked to it.
    admin({"challenge-capture", "--challenge", std::to_string(kBattlesSeed), "--planet", "2", "--player",
           std::to_string(bear.playerId), "--party", "1 2 3 4 5 6", "--ago", "43200"});
    // Naming nobody as holder fails now that the planet is held; the start that names the bear
    // succeeds.
    EXPECT_EQ(refusal(start(wolf, 2, 0)), "challenge_planet_changed");
    ASSERT_EQ(refusal(start(wolf, 2, bear.playerId)), "success");
    const int32_t battle = initBattle(wolf, 3, bear.playerId);
    // A battle registered against nobody was not fought against the holder.
    const int32_t neutralBattle = initBattle(wolf, 3);
    EXPECT_EQ(refusal(answer(wolf, "reportChallengeBattleResult",
                             report(2, 1, ints({4, 5, 6, 7, -1, -1}), neutralBattle))),
              "challenge_report_refused");
    std::vector<rt::Value> stolen{rt::Value::fromInteger(bear.playerId), rt::Value("Planet")};
    // Both calls go in one batch, the notice before the report, so the attack on this holder is
    // still pending when planetStolen is handled.
    const auto body =
        client().sendBatch(wolf, StandinClient::batch({{"planetStolen", stolen},
                                                       {"reportChallengeBattleResult",
                                                        report(2, 1, ints({4, 5, 6, 7, -1, -1}), battle)}}));
    ASSERT_TRUE(body);
    const rt::ArrayPtr replies = StandinClient::decodeReply(*body);
    ASSERT_TRUE(replies);
    // Element 1 of the reply lists the calls' entries. The next index picks the second call, the
    // report, and the last one the result within its entry.
    const rt::Value taken = replies->at(1).as<rt::Array>()->at(1).as<rt::Array>()->at(1);
    ASSERT_TRUE(taken.get("success").toBoolean()) << refusal(taken);
    EXPECT_EQ(planetOf(taken, 2).get("defendingPlayerId").toInt32(), static_cast<int32_t>(wolf.playerId));
    // The operator's capture was the first, this one the second.
    EXPECT_EQ(planetOf(taken, 2).get("captureCount").toInt32(), 2);
    // The former holder's half day of holding is booked: 18 as an abandonment books it.
    EXPECT_EQ(taken.get("challenge").get("points1").toInt32(), 18);
    // The attackers' side gains just the planet's capture points; the 18 for holding go to the
    // former holder's side.
    EXPECT_EQ(taken.get("challenge").get("points0").toInt32(), pointsFor(2));
    const rt::Value bearInfo = answer(bear, "getChallengeInfo");
    EXPECT_EQ(bearInfo.get("challengePlayer").get("points").toInt32(), 18);
    EXPECT_EQ(bearInfo.get("challengePlayer").get("defenseCount").toInt32(), 1);
    // The two leaders took no part in the battle, so the notice is shown to reach the alliance and
    // not just the players involved.
    for (const Session* member : {&m_Wolves[0], &m_Bears[0]}) {
        const rt::ArrayPtr messages = answer(*member, "getAllianceMessages", {rt::Value(0)}).as<rt::Array>();
        ASSERT_TRUE(messages);
        int notices = 0;
        for (uint32_t index = 0; index < messages->length(); ++index) {
            const rt::Value message = messages->at(index);
            // Other messages in the chat are passed over; just the theft's sub type is counted and
            // checked.
            if (message.get("sub_type").toInt32() != 3)
                continue;
            ++notices;
            EXPECT_EQ(message.get("type").toInt32(), 5);
            EXPECT_EQ(message.get("player_id").toInt32(), static_cast<int32_t>(wolf.playerId));
            EXPECT_NE(message.get("loc_params").toString().find("planetName{2}"), std::string::npos);
        }
        // Exactly one per alliance, although the batch held both a planetStolen call and a winning
        // report.
        EXPECT_EQ(notices, 1);
    }
    // A stolen report without a pending attack on that holder changes nothing.
    EXPECT_FALSE(answer(m_Wolves[6], "planetStolen", stolen).get("success").toBoolean());
}

TEST_F(ChallengeBattles, StartsCountTheFuelTheClientSaved) {
    const Session& wolf = m_Wolves[7];
    // Nothing saved yet: the client starts the challenge full.
    EXPECT_EQ(refusal(start(wolf, 3, 0)), "success");
    struct Case {
        const char* label;
        double fuel;
        int64_t savedAgo;
        const char* answer;
    };
    // One start needs a whole unit of fuel: 0.99 is refused and 1 is enough. In the last row the
    // saved fuel is 0, but its stamp is a day old, and what has regenerated since covers the
    // start.
    for (const Case& c : {Case{"spent", 0, 0, "challenge_no_fuel"},
                          Case{"a fraction short", 0.99, 0, "challenge_no_fuel"},
                          Case{"bought with star gems", 1, 0, "success"},
                          Case{"regenerated over a day", 0, 86400, "success"}}) {
        SCOPED_TRACE(c.label);
        saveFuel(wolf, c.fuel, m_Now.load() - c.savedAgo);
        EXPECT_EQ(refusal(start(wolf, 3, 0)), c.answer);
        // The client spends its fuel on success: a start sent again (its reply lost) takes nothing.
        EXPECT_EQ(refusal(start(wolf, 3, 0)), c.answer);
    }
}

TEST_F(ChallengeServices, RegistrationMatchCaptureAndAbandonment) {
    // Nine wolves and seven bears: seven is one too few to register. The latecomer makes the bears
    // eight, and the match then counts 17 players.
    const auto wolves = alliance("Wolves", 9);
    const auto bears = alliance("Bears", 7);
    const int64_t start = kServerTime + 1000;
    admin({"challenge-event", "--register", std::to_string(kServerTime - 100), "--start",
           std::to_string(start), "--end", std::to_string(start + 86400)});

    EXPECT_EQ(refusal(answer(bears[0], "registerForChallenge")), "challenge_reg_error_min");
    // An ordinary member may not register the alliance, even when it is large enough.
    EXPECT_EQ(refusal(answer(wolves[3], "registerForChallenge")), "alliance_member_rank_error");
    // The status runs through the test: 1 before registering, 2 when registered, 3 once the event
    // has started without a match, 4 when matched.
    EXPECT_EQ(allianceStatus(wolves[0]), 1);
    const rt::Value first = answer(wolves[0], "registerForChallenge");
    EXPECT_TRUE(first.get("changed").toBoolean());
    // Registering again is no error; the reply just says that nothing changed.
    EXPECT_FALSE(answer(wolves[0], "registerForChallenge").get("changed").toBoolean());
    EXPECT_EQ(allianceStatus(wolves[0]), 2);
    const Session late = client().start("Bears-late");
    answer(late, "joinAlliance", {rt::Value(m_AllianceIds[1])});
    EXPECT_TRUE(answer(bears[0], "registerForChallenge").get("changed").toBoolean());

    m_Now = start + 10;
    // Ten seconds after the start the registration is fixed: an alliance can no longer withdraw.
    EXPECT_EQ(refusal(answer(wolves[0], "deregisterFromChallenge")), "challenge_reg_closed");
    EXPECT_EQ(answer(wolves[1], "getChallengeInfo").get("status").toInt32(), 3);
    admin({"challenge-match", "--event", "1", "--alliances", std::to_string(m_AllianceIds[0]),
           std::to_string(m_AllianceIds[1]), "--tier", "2", "--seed", "4242"});
    // The seed given to the match comes back as the active challenge's id, also for the member who
    // joined last.
    EXPECT_EQ(allianceStatus(wolves[0]), 4);
    EXPECT_EQ(answer(late, "refreshPlayerAlliance").get("alliance_data").get("active_challenge_id").toInt32(),
              4242);

    const rt::Value info = answer(bears[2], "getChallengeInfoWithPlayers");
    EXPECT_EQ(info.get("status").toInt32(), 4);
    const rt::Value challenge = info.get("challenge");
    EXPECT_EQ(challenge.get("playerCount").toInt32(), 17);
    EXPECT_EQ(challenge.get("tier").toInt32(), 2);
    const rt::ArrayPtr planets = challenge.get("challengePlanets").as<rt::Array>();
    ASSERT_TRUE(planets);
    // The server must hold as many planets as the client draws from the same id, 17 players and
    // tier 2. Otherwise planet ids would mean different planets on the two sides.
    const int32_t count = drawnPlanets(4242, 17, 2);
    ASSERT_GT(count, 0);
    ASSERT_EQ(static_cast<int32_t>(planets->length()), count);
    for (uint32_t index = 0; index < planets->length(); ++index) {
        // Ids run from 0 in list order and all planets begin without a holder.
        EXPECT_EQ(planets->at(index).get("planetId").toInt32(), static_cast<int32_t>(index));
        EXPECT_EQ(planets->at(index).get("defendingPlayerId").toInt32(), 0);
    }
    EXPECT_EQ(challenge.get("challengePlayers").as<rt::Array>()->length(), 17u);
    EXPECT_EQ(info.get("challengePlayer").get("playerId").toInt32(), static_cast<int32_t>(bears[2].playerId));

    admin({"challenge-capture", "--challenge", "4242", "--planet", "1", "--player",
           std::to_string(wolves[4].playerId), "--party", "1 2 3 4 5 6", "--ago", "43200"});
    const rt::Value held = answer(wolves[4], "getChallengeInfo");
    // The half day of holding is not yet in the points; it is booked when the holding ends.
    EXPECT_EQ(held.get("challengePlayer").get("points").toInt32(), 0);
    EXPECT_EQ(held.get("challenge")
                  .get("challengePlanets")
                  .as<rt::Array>()
                  ->at(1)
                  .get("defendingPlayerId")
                  .toInt32(),
              static_cast<int32_t>(wolves[4].playerId));
    EXPECT_EQ(held.get("challengePlayer").get("defendingPets").as<rt::Array>()->length(), 6u);
    // Another wolf cannot give the planet up: it takes the holder, not just the same alliance.
    EXPECT_EQ(refusal(answer(wolves[5], "abandonChallengePlanet", {rt::Value(1)})),
              "challenge_abandon_error");
    const rt::Value abandoned = answer(wolves[4], "abandonChallengePlanet", {rt::Value(1)});
    ASSERT_TRUE(abandoned.get("success").toBoolean());
    // Half a day of holding is worth 18, booked once to the player and once to the alliance's
    // side.
    EXPECT_EQ(abandoned.get("challengePlayer").get("points").toInt32(), 18);
    EXPECT_EQ(abandoned.get("challenge").get("points0").toInt32(), 18);
    EXPECT_EQ(abandoned.get("challenge")
                  .get("challengePlanets")
                  .as<rt::Array>()
                  ->at(1)
                  .get("defendingPlayerId")
                  .toInt32(),
              0);
    // The planet is neutral after the first call, so a repeat has nothing to give up and books no
    // second 18.
    EXPECT_EQ(refusal(answer(wolves[4], "abandonChallengePlanet", {rt::Value(1)})),
              "challenge_abandon_error");
    EXPECT_TRUE(answer(wolves[0], "setChallengeConstantOverrides", {rt::Value(rt::Object::create())})
                    .get("success")
                    .toBoolean());
}

// One planet is held for the last day and another for the last half day. The expected shares,
// winner and tokens all follow from these two holdings.
TEST_F(ChallengeServices, TheEndBooksTheHeldPointsSharesThePoolsAndTheClaimCountsOnce) {
    const auto wolves = alliance("Wolves", 8);
    const auto bears = alliance("Bears", 8);
    const Session outsider = client().start("outsider");
    const int64_t start = kServerTime + 1000;
    const int64_t end = start + 2 * 86400;
    admin({"challenge-event", "--register", std::to_string(kServerTime - 100), "--start",
           std::to_string(start), "--end", std::to_string(end)});
    answer(wolves[0], "registerForChallenge");
    answer(bears[0], "registerForChallenge");
    m_Now = start + 10;
    // A lunar pool at the int limit: the shares are still exact.
    admin({"challenge-match", "--event", "1", "--alliances", std::to_string(m_AllianceIds[0]),
           std::to_string(m_AllianceIds[1]), "--tier", "3", "--seed", "4343", "--lunar-pool", "2147483647",
           "--gems-pool", "7"});
    // The clock is moved before each capture, since a capture without --ago begins at the current
    // time.
    m_Now = end - 86400;
    admin({"challenge-capture", "--challenge", "4343", "--planet", "0", "--player",
           std::to_string(wolves[1].playerId), "--party", "1 -1 -1 -1 -1 -1"});
    m_Now = end - 43200;
    admin({"challenge-capture", "--challenge", "4343", "--planet", "1", "--player",
           std::to_string(bears[2].playerId), "--party", "1 -1 -1 -1 -1 -1"});
    // Before the end there is nothing to claim, and the alliance reply does not carry the reward
    // state at all.
    EXPECT_EQ(refusal(answer(wolves[1], "claimChallengeReward", {rt::Value(4343)})),
              "challenge_claim_refused");
    EXPECT_TRUE(answer(wolves[1], "refreshPlayerAlliance").get("rewardChallengeState").isUndefined());

    // Asked five hours after the end: the points are booked as of the end.
    m_Now = end + 5 * 3600;
    // Holding time does not score evenly: a full day gives 60, half a day 18. Had the five hours
    // after the end counted, both figures would be higher.
    const int64_t day = 60, halfDay = 18, total = day + halfDay;
    const rt::Value state = answer(wolves[1], "refreshPlayerAlliance").get("rewardChallengeState");
    ASSERT_TRUE(state.isObject());
    EXPECT_EQ(state.get("challengeId").toInt32(), 4343);
    EXPECT_EQ(state.get("status").toInt32(), 6);
    EXPECT_EQ(state.get("points0").toInt32(), day);
    EXPECT_EQ(state.get("points1").toInt32(), halfDay);
    EXPECT_EQ(state.get("winnerId").toInt32(), m_AllianceIds[0]);
    // Read as a number and compared with the largest 32-bit integer, so a pool cut or wrapped on
    // the way would show.
    EXPECT_EQ(state.get("rewardLunarPool").toNumber(), 2147483647.0);
    std::map<int64_t, rt::Value> players;
    const rt::ArrayPtr participants = state.get("challengePlayers").as<rt::Array>();
    ASSERT_TRUE(participants);
    // Keyed by player id, because the checks should not depend on the order in which participants
    // are listed.
    for (const rt::Value& player : participants->items())
        players[static_cast<int64_t>(player.get("playerId").toNumber())] = player;
    ASSERT_EQ(players.size(), 16u);
    struct Case {
        int64_t playerId;
        int64_t lunar;
        int64_t gems;
        int64_t tokens;
    };
    // Shares are rounded down: of 7 gems the wolf gets 7 * 60 / 78 = 5 and the bear 7 * 18 / 78 =
    // 1, so one is left over. The lunar product exceeds 32 bits, hence the int64_t. Players
    // without points get no share, but tokens go by side: 3 for the winners, 1 for the losers.
    const Case cases[] = {{wolves[1].playerId, int64_t{2147483647} * day / total, 7 * day / total, 3},
                          {bears[2].playerId, int64_t{2147483647} * halfDay / total, 7 * halfDay / total, 1},
                          {wolves[0].playerId, 0, 0, 3},
                          {bears[0].playerId, 0, 0, 1}};
    for (const Case& c : cases) {
        const rt::Value& player = players[c.playerId];
        EXPECT_EQ(player.get("rewardLunar").toNumber(), static_cast<double>(c.lunar)) << c.playerId;
        EXPECT_EQ(player.get("rewardStarGems").toNumber(), static_cast<double>(c.gems)) << c.playerId;
        EXPECT_EQ(player.get("rewardTokens").toNumber(), static_cast<double>(c.tokens)) << c.playerId;
        EXPECT_EQ(player.get("rewardClaimed").toNumber(), 0) << c.playerId;
    }

    const rt::Value claimed = answer(wolves[1], "claimChallengeReward", {rt::Value(4343)});
    EXPECT_EQ(claimed.get("rewardClaimed").toInt32(), 1);
    EXPECT_TRUE(claimed.get("changed").toBoolean());
    // The second claim is answered without an error and changes nothing, so a client may send it
    // again.
    EXPECT_FALSE(answer(wolves[1], "claimChallengeReward", {rt::Value(4343)}).get("changed").toBoolean());
    const rt::ArrayPtr after = answer(wolves[1], "refreshPlayerAlliance")
                                   .get("rewardChallengeState")
                                   .get("challengePlayers")
                                   .as<rt::Array>();
    ASSERT_TRUE(after);
    // The comparison on the right gives 1 for the claimer and 0 for all others: a claim marks one
    // player, not the alliance.
    for (const rt::Value& player : after->items())
        EXPECT_EQ(player.get("rewardClaimed").toInt32(),
                  player.get("playerId").toNumber() == wolves[1].playerId);
    // This wolf took part and has not claimed, so the refusals come from the ids: zero, a
    // challenge that does not exist, text instead of a number, and a negative value.
    for (const rt::Value& bad : {rt::Value(0), rt::Value(4344), rt::Value("4343"), rt::Value(-1)})
        EXPECT_EQ(refusal(answer(wolves[2], "claimChallengeReward", {bad})), "challenge_claim_refused");
    EXPECT_EQ(refusal(answer(outsider, "claimChallengeReward", {rt::Value(4343)})),
              "challenge_claim_refused");

    // Settled once, however often asked.
    const rt::Value winner = answer(wolves[0], "getAlliance", {rt::Value(m_AllianceIds[0])});
    // The reward state has been asked for several times by now; settling on each request would
    // have counted more than one win.
    EXPECT_EQ(winner.get("challenges_won").toInt32(), 1);
    EXPECT_EQ(winner.get("challenges_lost").toInt32(), 0);
    EXPECT_EQ(winner.get("trophies").toInt32(), 3);
    const rt::Value loser = answer(wolves[0], "getAlliance", {rt::Value(m_AllianceIds[1])});
    EXPECT_EQ(loser.get("challenges_won").toInt32(), 0);
    EXPECT_EQ(loser.get("challenges_lost").toInt32(), 1);
    EXPECT_EQ(loser.get("trophies").toInt32(), 0);
    const auto body = client().sendBatch(
        outsider, StandinClient::batch({{"getLeaderboardTopPlayersAndAlliances", {rt::Value(false)}}}));
    ASSERT_TRUE(body);
    const rt::ArrayPtr reply = StandinClient::decodeReply(*body);
    ASSERT_TRUE(reply);
    // Here the whole entry of the call is needed, not a single result, because the rankings sit at
    // fixed positions among its seven elements.
    const rt::ArrayPtr entry = reply->at(1).as<rt::Array>()->at(0).as<rt::Array>();
    ASSERT_TRUE(entry && entry->length() == 7) << *body;
    for (const uint32_t ranking : {4u, 5u}) {
        const rt::ArrayPtr list = entry->at(ranking).as<rt::Array>();
        // The winner stands alone in both rankings; the losing alliance, with no win and no
        // trophies, is not listed.
        ASSERT_TRUE(list && list->length() == 1) << ranking;
        EXPECT_EQ(list->at(0).get("id").toInt32(), m_AllianceIds[0]);
        EXPECT_EQ(list->at(0).get("challenges_won").toInt32(), 1);
    }

    // A day after the end the reward state is no longer offered.
    m_Now = end + 86400;
    // The state was offered five hours after the end and is gone exactly one day after it.
    EXPECT_TRUE(answer(wolves[1], "refreshPlayerAlliance").get("rewardChallengeState").isUndefined());
}

// Nobody captures a planet, so the challenge ends 0 to 0.
TEST_F(ChallengeServices, EqualPointsNameNoWinnerAndMoveNoAlliance) {
    const auto wolves = alliance("Wolves", 8);
    const auto bears = alliance("Bears", 8);
    const int64_t start = kServerTime + 1000;
    admin({"challenge-event", "--register", std::to_string(kServerTime - 100), "--start",
           std::to_string(start), "--end", std::to_string(start + 86400)});
    answer(wolves[0], "registerForChallenge");
    answer(bears[0], "registerForChallenge");
    m_Now = start + 10;
    admin({"challenge-match", "--event", "1", "--alliances", std::to_string(m_AllianceIds[0]),
           std::to_string(m_AllianceIds[1]), "--seed", "77"});
    // The end second itself already counts as ended, as the reward state is there.
    m_Now = start + 86400;
    const rt::Value state = answer(bears[3], "refreshPlayerAlliance").get("rewardChallengeState");
    ASSERT_TRUE(state.isObject());
    EXPECT_EQ(state.get("winnerId").toInt32(), 0);
    // Tier 1 by default: the default pools of one tier.
    EXPECT_EQ(state.get("rewardLunarPool").toInt32(), 10000);
    EXPECT_EQ(state.get("rewardStarGemsPool").toInt32(), 10);
    const rt::ArrayPtr players = state.get("challengePlayers").as<rt::Array>();
    ASSERT_TRUE(players);
    for (const rt::Value& player : players->items()) {
        // Without a winner both sides get the single token. With no points on either side there is
        // nothing to share the pools by, so the lunar reward is 0 despite the pool of 10000.
        EXPECT_EQ(player.get("rewardTokens").toInt32(), 1);
        EXPECT_EQ(player.get("rewardLunar").toInt32(), 0);
    }
    for (const int32_t id : m_AllianceIds) {
        const rt::Value object = answer(wolves[0], "getAlliance", {rt::Value(id)});
        // A draw enters neither count, so wins and losses together can be fewer than the
        // challenges fought.
        EXPECT_EQ(object.get("challenges_won").toInt32(), 0);
        EXPECT_EQ(object.get("challenges_lost").toInt32(), 0);
    }
}

TEST_F(ChallengeServices, TheMatchRefusesShipCountsNoMapCanMean) {
    alliance("Wolves", 8);
    alliance("Bears", 8);
    admin({"challenge-event", "--register", std::to_string(kServerTime - 100), "--start",
           std::to_string(kServerTime + 1000), "--end", std::to_string(kServerTime + 2000)});
    // Calls the command directly because admin() expects status 0, and here the refusal is the
    // point. The ship list is passed as one argument, even when it holds several numbers.
    const auto match = [this](const char* ships) {
        std::ostringstream out, errors;
        return runAdminCommand({"--db=" + databasePath().string(), "challenge-match", "--event", "1",
                                "--alliances", std::to_string(m_AllianceIds[0]),
                                std::to_string(m_AllianceIds[1]), "--ships", ships},
                               out, errors, m_Now.load());
    };
    // Each list is refused as a whole: in "1 101" the first number does not save the second, and a
    // fraction is not rounded.
    for (const char* ships : {"2147483647", "30000000", "-1", "1 101", "1.5"})
        EXPECT_EQ(match(ships), 2) << ships;
    const auto file = openFile();
    // A refused match leaves no row behind, not even a partly written one.
    Statement none = file->query("SELECT COUNT(*) FROM challenges");
    ASSERT_TRUE(none.step());
    EXPECT_EQ(none.columnInt(0), 0) << "nothing matched";
    // The same alliances and event match with a proper list, so the refusals above were due to the
    // ship counts alone.
    EXPECT_EQ(match("0 0 5"), 0);
}

TEST_F(ChallengeServices, WithoutContentTheChallengeIsUnavailable) {
    // Dropped while the server is running: the next call already finds no content. TearDown drops
    // it once more.
    dropChallengeContent();
    const Session session = client().start("nobody");
    // Reading, registering and abandoning give the same error, so a client can recognise the
    // missing challenge from whichever call it makes first.
    for (const char* service : {"getChallengeInfo", "registerForChallenge", "abandonChallengePlanet"}) {
        const rt::Value reply = answer(session, service, {rt::Value(0)});
        EXPECT_TRUE(reply.get("error").toBoolean()) << service;
        EXPECT_EQ(refusal(reply), "challenge_unavailable") << service;
    }
}

} // namespace
} // namespace standin::test
