// The alliance manager's hot calls.
//
// BM_UpdateAllianceVO: a reply of an alliance of 50 members folded into the
// records once more, every member's record already known (aim: under 100 us
// in Release). BM_CanChangeMemberRank: whether the player, a captain of the
// alliance, may set a cadet of it to lieutenant (aim: under 100 ns).
// BM_ParseChallengeResponse: a challenge reply of 40 planets and 50
// participants merged into the held challenge (aim: under 300 us).
// BM_PendingPointsForAlliance: the pending points of an alliance holding 40
// planets (aim: under 5 us).
// BM_MergeAllianceBatch: a poll's reply of 20 new chat messages merged into
// a full cache of 500 (aim: under 300 us). BM_BuildLocParams: a notice's
// three location parameters, a key, a planet tag and a name (aim: under 5 us).
// BM_EndChallengeBattle: a won challenge battle's end over a held planet, the
// six slots of side 1 read into pet indexes and the stolen planet and the
// result queued (aim: under 20 us).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=AllianceBench

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/net/FakeHttpTransport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The player's side in the benchmarks below. It must differ from kAllianceBenchRival, because
// planets and participants are shared out between the two ids.
constexpr int32_t kAllianceBenchId = 5;
// Also used as the modulus that picks chat authors, so the authors are the player ids 1000 to 1049
// that allianceBenchReply gives its members.
constexpr int32_t kAllianceBenchMembers = 50;

// The server's shape of an alliance with its members.
rt::Value allianceBenchReply() {
    // Each call builds a new graph, so a caller may change what it gets without touching an
    // earlier reply.
    auto members = rt::Array::create();
    for (int32_t index = 0; index < kAllianceBenchMembers; ++index) {
        auto member = rt::Object::create();
        member->set("player_id", rt::Value(1000 + index));
        member->set("name", rt::Value("member " + std::to_string(index)));
        // The first member has rank 0 and the other 49 have rank 4. Medals run from 100 to 149, so
        // none falls below the member_min_medals of 100 set further down.
        member->set("alliance_rank", rt::Value(index == 0 ? 0 : 4));
        member->set("medals", rt::Value(100 + index));
        member->set("level", rt::Value(10));
        members->push(rt::Value(member));
    }
    auto alliance = rt::Object::create();
    alliance->set("id", rt::Value(kAllianceBenchId));
    alliance->set("name", rt::Value("Wolves"));
    alliance->set("description", rt::Value("We hunt together"));
    alliance->set("member_min_medals", rt::Value(100));
    alliance->set("challenge_wait_time", rt::Value(30));
    alliance->set("members", rt::Value(members));
    return rt::Value(alliance);
}

// The reply is built once before the loop, so creating its 50 member objects is not part of the
// measured time.
void BM_UpdateAllianceVO(benchmark::State& state) {
    // Log lines on the console would add their own cost to the timing and mix with the benchmark's
    // report.
    rt::Log::setConsoleOutput(false);
    // The manager is reached through static calls and the benchmarks of this program share one
    // process, so each clears it first rather than rely on the order they run in.
    managers::AllianceManager::reset();
    const rt::Value reply = allianceBenchReply();
    // This untimed call creates the records that the timed calls find again. Its result is checked
    // so that a refused reply ends in an error instead of a fast time for little work.
    const auto record = managers::AllianceManager::updateAllianceVO(reply);
    if (!record || !record->members || record->members->size() != kAllianceBenchMembers) {
        state.SkipWithError("the alliance's members were not taken");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(managers::AllianceManager::updateAllianceVO(reply));
    managers::AllianceManager::reset();
}
BENCHMARK(BM_UpdateAllianceVO)->Unit(benchmark::kMicrosecond);

// The check needs the player's rank and alliance on one side and a member record on the other. The
// reply supplies the first, the hand-built cadet the second.
void BM_CanChangeMemberRank(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    managers::AllianceManager::reset();
    // The clock is set to the same 10000 that the reply carries as its refresh_time, so neither
    // lies ahead of the other.
    managers::TimeManager::setServerTime(10000);
    // The alliance data has no member list; the record to be judged is passed to the call
    // directly.
    auto data = rt::Object::create();
    data->set("id", rt::Value(kAllianceBenchId));
    data->set("name", rt::Value("Wolves"));
    auto response = rt::Object::create();
    response->set("success", rt::Value(true));
    response->set("refresh_time", rt::Value(10000));
    response->set("alliance_id", rt::Value(kAllianceBenchId));
    response->set("alliance_rank", rt::Value(managers::AllianceManager::kAllianceRankCaptain));
    response->set("alliance_data", rt::Value(data));
    managers::AllianceManager::onPlayerAllianceResponse(rt::Value(response));
    // A local record, not one taken from the manager. Its allianceId is set to the player's
    // alliance, and its rank 4 is one step from the rank 3 asked for.
    managers::FriendsInfoVO cadet(managers::FriendsInfoVO::TYPE_PLAYER, "cadet", 1, "", 77);
    cadet.allianceId = kAllianceBenchId;
    cadet.allianceRank = 4;
    // The measured answer must be yes. A refusal could come from an earlier condition and would
    // time a shorter path than the one meant.
    if (!managers::AllianceManager::canChangeMemberRank(cadet, 3)) {
        state.SkipWithError("the captain may not raise a cadet");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(managers::AllianceManager::canChangeMemberRank(cadet, 3));
    managers::AllianceManager::reset();
}
BENCHMARK(BM_CanChangeMemberRank);

constexpr int32_t kAllianceBenchRival = 6;
constexpr int32_t kAllianceBenchPlanets = 40;
constexpr int32_t kAllianceBenchParticipants = 50;
// The bench's clock in seconds. It must exceed the longest hold, 40 planets at an hour a step or
// 144000 s, for the earliest capture time to stay positive: 200000 - 144000 = 56000.
constexpr double kAllianceBenchNow = 200000;

// Remembers the begin of the challenge, as the saved player record does.
class AllianceBenchPlayer final : public managers::AllianceChallengeServices {
public:
    bool hasPlayer() override { return true; }
    int32_t lastChallengeId() override { return m_Last; }
    void setLastChallengeId(int32_t id) override { m_Last = id; }
    // The calls from here on do nothing, so party, fuel, dialog and map work adds nothing to the
    // measured time.
    void initializeChallengeFuel(double) override {}
    void listenForPetChanges(bool) override {}
    void clearParty(int32_t) override {}
    void exitChallengeUi() override {}
    void updateChallengeMap() override {}
    void beginChallengeDialog(std::string_view, std::string_view,
                              const std::shared_ptr<managers::vo::ChallengeStateVO>&) override {}

private:
    // Lives as long as this object. The set-up installs a new one each time, so an id remembered
    // in one benchmark is not carried into the next.
    int32_t m_Last = 0;
};

// Lets a nested reply be written as one expression, since the returned value can itself be a
// member of another call's list.
rt::Value allianceBenchObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return rt::Value(object);
}

// The player's alliance in an active challenge against a cached rival, and
// the reply with every planet held and every participant.
rt::Value allianceBenchChallengeSetUp() {
    // The order matters: old state is cleared, then the services and the clock are put in place
    // before any reply arrives, and both alliances are cached before the player's own reply names
    // the active challenge. The challenge reply is returned unmerged, so the caller decides when
    // to merge it.
    managers::AllianceManager::reset();
    managers::AllianceChallengeServices::install(std::make_shared<AllianceBenchPlayer>());
    managers::TimeManager::setServerTime(kAllianceBenchNow);
    managers::AllianceManager::updateAllianceVO(allianceBenchReply());
    // A second build gives a graph of its own, so the rival's id written here does not reach the
    // reply already handed over for the player's alliance.
    auto rival = allianceBenchReply().asObject();
    rival->set("id", rt::Value(kAllianceBenchRival));
    managers::AllianceManager::updateAllianceVO(rt::Value(rival));
    // Status 4 and challenge id 4242 return in the challenge reply built below; change them in
    // both places together.
    managers::AllianceManager::onPlayerAllianceResponse(allianceBenchObject(
        {{"success", rt::Value(true)},
         {"alliance_id", rt::Value(kAllianceBenchId)},
         {"alliance_rank", rt::Value(0)},
         {"alliance_data", allianceBenchObject({{"id", rt::Value(kAllianceBenchId)},
                                                {"status", rt::Value(4)},
                                                {"active_challenge_id", rt::Value(4242)}})}}));
    auto planets = rt::Array::create();
    // Odd ids go to the player's alliance and even ones to the rival, 20 planets each. Each planet
    // has been held an hour longer than the one before: planet 0 was taken at 196400, planet 39 at
    // 56000.
    for (int32_t id = 0; id < kAllianceBenchPlanets; ++id) {
        // Every planet gets its own party array of the slots 0 to 5, so no two planets share one.
        auto party = rt::Array::create();
        for (int32_t slot = 0; slot < 6; ++slot)
            party->push(rt::Value(slot));
        planets->push(allianceBenchObject(
            {{"planetId", rt::Value(id)},
             {"defendingAllianceId", rt::Value(id % 2 ? kAllianceBenchId : kAllianceBenchRival)},
             {"defendingPlayerId", rt::Value(1000 + id)},
             {"defendingParty", rt::Value(party)},
             {"captureTimeSec", rt::Value(kAllianceBenchNow - 3600.0 * (id + 1))}}));
    }
    // The participants are split by the same odd and even rule, 25 to each side, with points from
    // 0 to 49.
    auto players = rt::Array::create();
    for (int32_t id = 0; id < kAllianceBenchParticipants; ++id)
        players->push(
            allianceBenchObject({{"playerId", rt::Value(1000 + id)},
                                 {"allianceId", rt::Value(id % 2 ? kAllianceBenchId : kAllianceBenchRival)},
                                 {"points", rt::Value(id)}}));
    // playerCount comes from the same constant as the loop above, so it agrees with the length of
    // challengePlayers.
    const rt::Value challenge = allianceBenchObject({{"challengeEventId", rt::Value(3)},
                                                     {"challengeId", rt::Value(4242)},
                                                     {"status", rt::Value(4)},
                                                     {"allianceId0", rt::Value(kAllianceBenchId)},
                                                     {"allianceId1", rt::Value(kAllianceBenchRival)},
                                                     {"playerCount", rt::Value(kAllianceBenchParticipants)},
                                                     {"rarityOrderDistribution", rt::Value("3 2 1")},
                                                     {"challengePlanets", rt::Value(planets)},
                                                     {"challengePlayers", rt::Value(players)}});
    // The event runs from 113600 to 286400, a day either side of the bench's clock, so it is under
    // way. The player's entry, 1001, is the participant with id 1, which the odd rule puts in the
    // player's alliance.
    return allianceBenchObject(
        {{"success", rt::Value(true)},
         {"status", rt::Value(4)},
         {"challengeEvent", allianceBenchObject({{"challengeEventId", rt::Value(3)},
                                                 {"startTimeSec", rt::Value(kAllianceBenchNow - 86400)},
                                                 {"endTimeSec", rt::Value(kAllianceBenchNow + 86400)}})},
         {"challenge", challenge},
         {"challengePlayer", allianceBenchObject({{"playerId", rt::Value(1001)},
                                                  {"allianceId", rt::Value(kAllianceBenchId)}})}});
}

void allianceBenchChallengeTearDown() {
    managers::AllianceManager::reset();
    managers::AllianceChallengeServices::install(nullptr);
}

void BM_ParseChallengeResponse(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    // The clock, the services and both alliances are in place once this returns, which the first
    // merge needs.
    const rt::Value reply = allianceBenchChallengeSetUp();
    // The first merge creates the challenge; the measured ones find it held.
    managers::AllianceManager::parseChallengeResponse(reply);
    const auto held = managers::AllianceManager::getChallengeState();
    // All 40 planets must have been taken, since a partial merge would leave less work to measure.
    if (!held || held->m_ChallengePlanetStates.size() != static_cast<size_t>(kAllianceBenchPlanets)) {
        state.SkipWithError("the challenge was not taken");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(managers::AllianceManager::parseChallengeResponse(reply));
    allianceBenchChallengeTearDown();
}
BENCHMARK(BM_ParseChallengeResponse)->Unit(benchmark::kMicrosecond);

void BM_PendingPointsForAlliance(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    // The set-up runs in full as the argument before the merge is called, so the alliances are
    // known when the challenge arrives.
    managers::AllianceManager::parseChallengeResponse(allianceBenchChallengeSetUp());
    // The alliance holds the 20 odd planets, taken between 2 and 40 hours before the bench's
    // clock, so a sum of zero means the challenge or its hold times were not taken in.
    if (managers::AllianceManager::getChallengePendingPointsForAlliance(kAllianceBenchId) <= 0) {
        state.SkipWithError("no pending points");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            managers::AllianceManager::getChallengePendingPointsForAlliance(kAllianceBenchId));
    allianceBenchChallengeTearDown();
}
// No unit is set, so the time is reported in nanoseconds: the aim of 5 us reads as 5000.
BENCHMARK(BM_PendingPointsForAlliance);
// A reply of `count` chat messages from `firstId` on, a second apart.
rt::ArrayPtr allianceBenchMessages(int32_t firstId, int32_t count) {
    // The id range leaves out its end: firstId 501 with a count of 20 gives the messages 501 to
    // 520.
    auto list = rt::Array::create();
    for (int32_t id = firstId; id < firstId + count; ++id) {
        auto message = rt::Object::create();
        message->set("id", rt::Value(id));
        // For id 501 the author is 1000 + 501 % 50 = 1001, a member of the alliance.
        message->set("player_id", rt::Value(1000 + id % kAllianceBenchMembers));
        message->set("type", rt::Value(1));
        message->set("sub_type", rt::Value(0));
        message->set("content", rt::Value("message number " + std::to_string(id)));
        // Time rises with the id, so sorting by either gives the same order.
        message->set("timestamp", rt::Value(1'700'000'000.0 + id));
        list->push(rt::Value(message));
    }
    // The reply has two parts: an empty object at index 0 and the message list at index 1.
    auto reply = rt::Array::create();
    reply->push(rt::Value(rt::Object::create()));
    reply->push(rt::Value(list));
    return reply;
}

void BM_MergeAllianceBatch(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    managers::AllianceManager::reset();
    managers::AllianceManager::init();
    // The player leads the alliance: every author is a member.
    auto response = rt::Object::create();
    response->set("success", rt::Value(true));
    // Later than the messages' timestamps, which are 1,700,000,000 plus the id, and still within
    // the range of int32_t.
    response->set("refresh_time", rt::Value(2'000'000'000));
    response->set("alliance_id", rt::Value(kAllianceBenchId));
    response->set("alliance_rank", rt::Value(managers::AllianceManager::kAllianceRankLeader));
    response->set("alliance_data", allianceBenchReply());
    managers::AllianceManager::onPlayerAllianceResponse(rt::Value(response));
    // Ids 1 to 500 fill the cache. The check below wants exactly kMaxCachedMessages, so if that
    // limit rises above 500 this count has to rise with it.
    managers::AllianceManager::onMessageCallComplete(nullptr, allianceBenchMessages(1, 500));
    if (managers::AllianceManager::getCachedMessages().size() !=
        managers::AllianceManager::kMaxCachedMessages) {
        state.SkipWithError("the cache was not filled");
        return;
    }
    // The first id not yet used. Each round moves on by 20 (501 to 520, then 521 to 540), so no
    // batch repeats an id and every message is new to the cache.
    int32_t next = 501;
    for (auto _ : state) {
        // Building the 20 messages is kept out of the measured time; the merge alone is timed.
        state.PauseTiming();
        const rt::ArrayPtr reply = allianceBenchMessages(next, 20);
        next += 20;
        state.ResumeTiming();
        managers::AllianceManager::onMessageCallComplete(nullptr, reply);
    }
    // The size must be the same as before the loop. A cache that grew would make later rounds
    // slower than earlier ones and the average would depend on the number of rounds.
    if (managers::AllianceManager::getCachedMessages().size() !=
        managers::AllianceManager::kMaxCachedMessages)
        state.SkipWithError("the cache did not stay bounded");
    managers::AllianceManager::reset();
}
BENCHMARK(BM_MergeAllianceBatch)->Unit(benchmark::kMicrosecond);

void BM_BuildLocParams(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    managers::AllianceManager::reset();
    auto notice = rt::Object::create();
    notice->set("id", rt::Value(1));
    notice->set("type", rt::Value(managers::vo::AllianceMessageVO::kMessageTypeSystem));
    // The two bars separate the three parameters counted by the check below.
    notice->set("loc_params", rt::Value("`alliance_rank_captain|planetTagName{4}|Bob"));
    const rt::Value data(notice);
    const rt::ArrayPtr params = managers::AllianceManager::buildAllianceMessageLocParams(data);
    // The null test comes first, so a failed build is reported as an error and not dereferenced.
    if (!params || params->length() != 3) {
        state.SkipWithError("the parameters were not built");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(managers::AllianceManager::buildAllianceMessageLocParams(data));
    managers::AllianceManager::reset();
}
BENCHMARK(BM_BuildLocParams)->Unit(benchmark::kMicrosecond);

void BM_EndChallengeBattle(benchmark::State& state) {
    rt::Log::setConsoleOutput(false);
    // The battle's end queues requests here, so the queue must start empty for the in-flight count
    // checked below to mean anything.
    managers::TransactionManager::reset();
    managers::TransactionManager::init();
    // Nothing polls the fake: the first batch stays in flight unanswered and
    // every later flush leaves the two requests queued.
    rt::FakeHttpTransport::install();
    // The rival defends the planet, so a win by the player's side takes it from another alliance,
    // which is what makes the end queue a stolen planet beside the result.
    auto planetState = std::make_shared<managers::vo::ChallengePlanetStateVO>();
    planetState->m_Id = 3;
    planetState->m_DefendingAllianceId = kAllianceBenchRival;
    planetState->m_DefendingPlayerId = 1001;
    const managers::ChallengePlanet planet(planetState, nullptr, nullptr);
    auto tag = std::make_shared<engine::MonsterTag>();
    tag->id = 1;
    std::vector<std::shared_ptr<engine::Monster>> slots;
    // Slots 0 to 3 hold pets that share one tag and slots 4 and 5 are null, so reading the indexes
    // meets both filled and empty slots.
    for (int32_t slot = 0; slot < 6; ++slot)
        slots.push_back(slot < 4 ? std::make_shared<engine::Pet>(tag, 1, rt::Value::null()) : nullptr);
    // Captures the slots by reference and does not check the index, so the vector must outlive the
    // lambda and the slot must lie between 0 and 5.
    const auto monsterInSlot = [&slots](int32_t slot) { return slots[static_cast<size_t>(slot)]; };
    // The first end sends its two requests; the later ones wait behind them.
    managers::AllianceManager::endChallengeBattleCallback(
        true, managers::AllianceManager::challengePetIndexes(monsterInSlot), planet, 41);
    // Both requests must leave in the same batch; any other count means the end did not take the
    // path to be measured.
    if (managers::TransactionManager::inFlightCount() != 2) {
        state.SkipWithError("the stolen planet and the result were not sent together");
        return;
    }
    // Counts ends since the queue was last emptied. Each end adds two requests, so emptying after
    // 1000 ends keeps the backlog near 2000 however many rounds are run.
    int64_t sinceEmptied = 0;
    for (auto _ : state) {
        // The slots are read again each round because turning them into indexes is part of the
        // measured work.
        const auto indexes = managers::AllianceManager::challengePetIndexes(monsterInSlot);
        managers::AllianceManager::endChallengeBattleCallback(true, indexes, planet, 41);
        if (++sinceEmptied == 1000) {
            state.PauseTiming();
            // Emptied with the timer paused, since dropping some 2000 requests is not part of a
            // battle's end.
            managers::TransactionManager::reset();
            managers::TransactionManager::init();
            sinceEmptied = 0;
            state.ResumeTiming();
        }
    }
    // The queue is emptied while the fake transport is still in place, and the fake is removed
    // after that.
    managers::TransactionManager::reset();
    rt::setHttpTransport(nullptr);
}
BENCHMARK(BM_EndChallengeBattle);

} // namespace

BENCHMARK_MAIN();
