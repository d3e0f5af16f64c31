// The alliance challenge on the stand-in, as an outside peer sees it, with the
// content's data: registration and its limits, the status timeline, the
// operator's match and capture, and the holder's abandonment booking the
// held planet's points.
#include "StandinClient.h"
#include "StandinFixture.h"

#include "engine/util/Rand.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengeMapGenerator.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "standin/AdminCommand.h"
#include "standin/ChallengeServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace standin::test {
namespace {

class ChallengeServices : public StandinFixture {
protected:
    void SetUp() override {
        std::ostringstream errors;
        const std::filesystem::path data =
            std::filesystem::path(VEX_BUILD_DIR) / "cdn" / "assets" / "xml" / "globaldataios.sno";
        ASSERT_TRUE(loadChallengeContent(data, errors)) << errors.str();
        ServerOptions options;
        options.clock = [this] { return m_Now.load(); };
        startServer(std::move(options));
    }
    void TearDown() override { dropChallengeContent(); }

    int admin(std::vector<std::string> arguments) {
        std::ostringstream out, errors;
        arguments.insert(arguments.begin(), "--db=" + databasePath().string());
        const int status = runAdminCommand(arguments, out, errors, m_Now.load());
        EXPECT_EQ(status, 0) << errors.str();
        return status;
    }
    // An alliance of a leader and `members` - 1 cadets.
    std::vector<Session> alliance(const std::string& name, int members) {
        std::vector<Session> sessions;
        for (int index = 0; index < members; ++index)
            sessions.push_back(client().start(name + "-" + std::to_string(index)));
        const rt::Value founded = answer(sessions[0], "startAlliance",
                                         {rt::Value(name), rt::Value("den"), rt::Value(3), rt::Value(1),
                                          rt::Value(0), rt::Value(0), rt::Value(0)});
        EXPECT_TRUE(founded.get("success").toBoolean());
        m_AllianceIds.push_back(founded.get("alliance_id").toInt32());
        for (int index = 1; index < members; ++index)
            answer(sessions[static_cast<size_t>(index)], "joinAlliance", {rt::Value(m_AllianceIds.back())});
        return sessions;
    }
    static std::string refusal(const rt::Value& reply) {
        return reply.get("success").toBoolean() ? "success" : reply.get("errorMsg").toString();
    }
    int allianceStatus(const Session& session) {
        return answer(session, "refreshPlayerAlliance").get("alliance_data").get("status").toInt32();
    }
    // The planet count a client draws for the challenge.
    static int32_t drawnPlanets(int32_t seed, int32_t players, int32_t tier) {
        managers::vo::ChallengeStateVO state;
        state.m_ChallengeId = seed;
        state.m_PlayerCount = players;
        state.m_Tier = tier;
        auto inputs = managers::ChallengeMap::inputsFor(state);
        inputs.stateCount = -1;
        engine::Rand rand(static_cast<uint32_t>(seed), managers::ChallengeMapGenerator::kSpin);
        const auto map = managers::ChallengeMapGenerator::generate(rand, inputs);
        return map ? map->count() : -1;
    }

    std::atomic<int64_t> m_Now{kServerTime};
    std::vector<int32_t> m_AllianceIds;
};

TEST_F(ChallengeServices, RegistrationMatchCaptureAndAbandonment) {
    const auto wolves = alliance("Wolves", 9);
    const auto bears = alliance("Bears", 7);
    const int64_t start = kServerTime + 1000;
    admin({"challenge-event", "--register", std::to_string(kServerTime - 100), "--start",
           std::to_string(start), "--end", std::to_string(start + 86400)});

    EXPECT_EQ(refusal(answer(bears[0], "registerForChallenge")), "challenge_reg_error_min");
    EXPECT_EQ(refusal(answer(wolves[3], "registerForChallenge")), "alliance_member_rank_error");
    EXPECT_EQ(allianceStatus(wolves[0]), 1);
    const rt::Value first = answer(wolves[0], "registerForChallenge");
    EXPECT_TRUE(first.get("changed").toBoolean());
    EXPECT_FALSE(answer(wolves[0], "registerForChallenge").get("changed").toBoolean());
    EXPECT_EQ(allianceStatus(wolves[0]), 2);
    const Session late = client().start("Bears-late");
    answer(late, "joinAlliance", {rt::Value(m_AllianceIds[1])});
    EXPECT_TRUE(answer(bears[0], "registerForChallenge").get("changed").toBoolean());

    m_Now = start + 10;
    EXPECT_EQ(refusal(answer(wolves[0], "deregisterFromChallenge")), "challenge_reg_closed");
    EXPECT_EQ(answer(wolves[1], "getChallengeInfo").get("status").toInt32(), 3);
    admin({"challenge-match", "--event", "1", "--alliances", std::to_string(m_AllianceIds[0]),
           std::to_string(m_AllianceIds[1]), "--tier", "2", "--seed", "4242"});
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
    const int32_t count = drawnPlanets(4242, 17, 2);
    ASSERT_GT(count, 0);
    ASSERT_EQ(static_cast<int32_t>(planets->length()), count);
    for (uint32_t index = 0; index < planets->length(); ++index) {
        EXPECT_EQ(planets->at(index).get("planetId").toInt32(), static_cast<int32_t>(index));
        EXPECT_EQ(planets->at(index).get("defendingPlayerId").toInt32(), 0);
    }
    EXPECT_EQ(challenge.get("challengePlayers").as<rt::Array>()->length(), 17u);
    EXPECT_EQ(info.get("challengePlayer").get("playerId").toInt32(), static_cast<int32_t>(bears[2].playerId));

    admin({"challenge-capture", "--challenge", "4242", "--planet", "1", "--player",
           std::to_string(wolves[4].playerId), "--party", "1 2 3 4 5 6", "--ago", "43200"});
    const rt::Value held = answer(wolves[4], "getChallengeInfo");
    EXPECT_EQ(held.get("challengePlayer").get("points").toInt32(), 0);
    EXPECT_EQ(held.get("challenge")
                  .get("challengePlanets")
                  .as<rt::Array>()
                  ->at(1)
                  .get("defendingPlayerId")
                  .toInt32(),
              static_cast<int32_t>(wolves[4].playerId));
    EXPECT_EQ(held.get("challengePlayer").get("defendingPets").as<rt::Array>()->length(), 6u);
    EXPECT_EQ(refusal(answer(wolves[5], "abandonChallengePlanet", {rt::Value(1)})),
              "challenge_abandon_error");
    const rt::Value abandoned = answer(wolves[4], "abandonChallengePlanet", {rt::Value(1)});
    ASSERT_TRUE(abandoned.get("success").toBoolean());
    EXPECT_EQ(abandoned.get("challengePlayer").get("points").toInt32(), 18);
    EXPECT_EQ(abandoned.get("challenge").get("points0").toInt32(), 18);
    EXPECT_EQ(abandoned.get("challenge")
                  .get("challengePlanets")
                  .as<rt::Array>()
                  ->at(1)
                  .get("defendingPlayerId")
                  .toInt32(),
              0);
    EXPECT_EQ(refusal(answer(wolves[4], "abandonChallengePlanet", {rt::Value(1)})),
              "challenge_abandon_error");
    EXPECT_TRUE(answer(wolves[0], "setChallengeConstantOverrides", {rt::Value(rt::Object::create())})
                    .get("success")
                    .toBoolean());
}

TEST_F(ChallengeServices, WithoutContentTheChallengeIsUnavailable) {
    dropChallengeContent();
    const Session session = client().start("nobody");
    for (const char* service : {"getChallengeInfo", "registerForChallenge", "abandonChallengePlanet"}) {
        const rt::Value reply = answer(session, service, {rt::Value(0)});
        EXPECT_TRUE(reply.get("error").toBoolean()) << service;
        EXPECT_EQ(refusal(reply), "challenge_unavailable") << service;
    }
}

} // namespace
} // namespace standin::test
