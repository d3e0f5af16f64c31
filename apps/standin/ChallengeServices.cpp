/*
 * Runs alliance challenges on the server side: it keeps events, matches, planets, attacks and
 * rewards in database tables and answers the client's requests about them. A request handler first
 * checks the flag that says the game content is loaded, then works out the caller's alliance and
 * its standing in the current event, and only then reads or changes rows. Attacks take two steps:
 * a start records one pending attack per participant, and the later report is accepted only when
 * it fits that pending attack, the map the server draws for itself and a registered battle. Points
 * for holding a planet are computed from the capture time and booked when the holding stops. An
 * ended challenge is settled by the first call that looks for ended ones, and its result row keeps
 * it from being settled again. Operator commands create the events and matches that the handlers
 * work on.
 */
#include "standin/ChallengeServices.h"

#include "standin/AllianceMessageServices.h"
#include "standin/AllianceServices.h"
#include "standin/AnsweredRequests.h"
#include "standin/BattleRecordServices.h"
#include "standin/Database.h"
#include "standin/DatabaseError.h"
#include "standin/PlayerFacts.h"
#include "standin/ServiceContext.h"
#include "standin/ServiceRegistry.h"
#include "standin/Statement.h"

#include "engine/defs/Macro.h"
#include "engine/util/Rand.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/assets/SnoAssetManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengeMapGenerator.h"
#include "managers/challenge/ChallengePoints.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace standin {

namespace {

using managers::AllianceManager;

constexpr const char* kChallengeServicesLog = "ChallengeServices";
// The stand-in's own rules where the client leaves them to the server.
constexpr int64_t kChallengeClosingSeconds = 3600;
// The tier of a match made without --tier. It counts in the map inputs, in the default pools and
// in the trophies the winning alliance gains.
constexpr int64_t kChallengeDefaultTier = 1;
constexpr const char* kChallengeUnavailable = "challenge_unavailable";
constexpr const char* kChallengeRegErrorMin = "challenge_reg_error_min";
constexpr const char* kChallengeRankError = "alliance_member_rank_error";
constexpr const char* kChallengeRegClosed = "challenge_reg_closed";
constexpr const char* kChallengeAbandonRefused = "challenge_abandon_error";
constexpr const char* kChallengePlanetUnknown = "challenge_planet_error";
// The number of slots in a party, empty ones included. A victory report and the capture command
// must both supply exactly this many, and reading stored text stops after this many.
constexpr size_t kChallengePartySize = 6;
// Battles: the fuel a start needs (the maximum and the regeneration are the
// content's "challengeFuel" row for the planet count), the battle type a
// report names, the results and the refusals.
constexpr int64_t kChallengeFuelPerStart = 1;
// The value the battles table must hold in its type column before a battle can back a challenge
// report.
constexpr int64_t kChallengeBattleType = 3;
constexpr int64_t kChallengeResultVictory = 1;
constexpr int64_t kChallengeResultLoss = 2;
// Planet ids start at 0, so -1 can never equal an id that challengeWholeParam lets through. The
// schema default of challenge_attacks.planet_id must stay the same value, since a fresh row means
// no attack is under way.
constexpr int64_t kChallengeNoPendingPlanet = -1;
constexpr const char* kChallengePlanetChanged = "challenge_planet_changed";
constexpr const char* kChallengeNoFuel = "challenge_no_fuel";
constexpr const char* kChallengeNotActive = "challenge_not_active";
constexpr const char* kChallengeOwnPlanet = "challenge_own_planet";
constexpr const char* kChallengeReportRefused = "challenge_report_refused";
// The end of a challenge: the reward pools a match gets unless the operator
// names them (per tier), the tokens of the winner's side and of the other,
// how long a participant is offered the ended challenge's reward state, and
// the claim's refusal. The winner's alliance also gains the tier in trophies.
constexpr int64_t kChallengeLunarPoolPerTier = 10000;
// With the lunar constant above, a tier 3 match gets pools of 30000 lunar and 30 star gems by
// default, and a tier 0 match gets empty pools.
constexpr int64_t kChallengeStarGemsPoolPerTier = 10;
// Tokens are a flat amount per participant and do not depend on points. In a draw there is no
// winning side, so everyone gets the smaller amount.
constexpr int64_t kChallengeWinnerTokens = 3;
constexpr int64_t kChallengeOtherTokens = 1;
// Counted from the end of the event, not from the settlement. An event that ended at 1000 is
// offered from 1000 up to 87399.
constexpr int64_t kChallengeRewardStateSeconds = 86400;
constexpr const char* kChallengeClaimRefused = "challenge_claim_refused";
// Caps pools, wins, losses and trophies at the largest 32-bit signed number, although the columns
// and variables hold 64 bits.
constexpr int64_t kChallengeIntMax = std::numeric_limits<int32_t>::max();

// The gate for whatever needs the game's content tables: map drawing, point constants and fuel
// rules. The flag is atomic and is set after the tables are initialised, so a thread that reads
// true also sees the finished tables. A function-local static exists from its first use, whatever
// the start-up order of other globals.
std::atomic<bool>& challengeContentLoaded() {
    static std::atomic<bool> loaded{false};
    return loaded;
}

// One event's times in server seconds. challengeAdminEvent enforces registration < start < end,
// and the status code relies on that order. The rows are built by position, so the fields must
// keep this order.
struct ChallengeEventRow {
    int64_t id = 0;
    int64_t registration = 0;
    int64_t start = 0;
    int64_t end = 0;
};

// A copy of one challenges row at the time of the query. Later UPDATEs do not reach it, so code
// that needs new totals after booking points must read the row again, as challengeSettleOne does.
// The rarity and ships texts are kept raw, because they are sent to the client as they are and
// also parsed for the server's own map.
struct ChallengeRow {
    int64_t id = 0;
    int64_t eventId = 0;
    int64_t alliance0 = 0;
    int64_t alliance1 = 0;
    int64_t tier = 0;
    std::string rarity;
    std::string ships;
    int64_t playerCount = 0;
    int64_t points0 = 0;
    int64_t points1 = 0;
};

// challengeRowOf reads these columns by number and fills ChallengeRow by position. A column added
// or moved here must be changed in both of those places too.
constexpr const char* kChallengeColumns =
    "id, event_id, alliance_id0, alliance_id1, tier, rarity, ships, player_count, points0, points1";

// Expects a statement that has just stepped onto a row selected with kChallengeColumns.
ChallengeRow challengeRowOf(Statement& row) {
    return {row.columnInt(0),  row.columnInt(1),  row.columnInt(2), row.columnInt(3), row.columnInt(4),
            row.columnText(5), row.columnText(6), row.columnInt(7), row.columnInt(8), row.columnInt(9)};
}

// Picks the event whose registration opened last, with the higher id winning a tie; none before
// the first registration opens. If event A registers at 100 and ends at 500 and event B registers
// at 400, then B is the current event from 400 on.
std::optional<ChallengeEventRow> challengeCurrentEvent(Database& database, int64_t now) {
    Statement row =
        database.query("SELECT id, registration_at, started_at, finished_at FROM challenge_events "
                       "WHERE registration_at <= ? ORDER BY registration_at DESC, id DESC LIMIT 1",
                       now);
    if (!row.step())
        return std::nullopt;
    return ChallengeEventRow{row.columnInt(0), row.columnInt(1), row.columnInt(2), row.columnInt(3)};
}

// Only the existence of a row matters, so step() gives the answer without reading a column.
bool challengeRegistered(Database& database, int64_t eventId, int64_t allianceId) {
    Statement row = database.query(
        "SELECT 1 FROM challenge_registrations WHERE event_id = ? AND alliance_id = ?", eventId, allianceId);
    return row.step();
}

// Finds the alliance on either side of a match. challengeAdminMatch refuses a second match for an
// alliance in the same event, and the order by id keeps the choice stable in any case.
std::optional<ChallengeRow> challengeOfAlliance(Database& database, int64_t eventId, int64_t allianceId) {
    Statement row = database.query(std::string("SELECT ") + kChallengeColumns +
                                       " FROM challenges WHERE event_id = ? AND (alliance_id0 = ? OR "
                                       "alliance_id1 = ?) ORDER BY id LIMIT 1",
                                   eventId, allianceId, allianceId);
    if (!row.step())
        return std::nullopt;
    return challengeRowOf(row);
}

std::optional<ChallengeRow> challengeById(Database& database, int64_t challengeId) {
    Statement row = database.query(
        std::string("SELECT ") + kChallengeColumns + " FROM challenges WHERE id = ?", challengeId);
    if (!row.step())
        return std::nullopt;
    return challengeRowOf(row);
}

// What an alliance sees at one moment. The event can be set while the status is still none, for
// example for a caller without an alliance. The challenge is set only from the active status
// onwards, so callers can use its presence as the sign that the fight has begun.
struct ChallengeStanding {
    int64_t status = AllianceManager::kChallengeStatusNone;
    std::optional<ChallengeEventRow> event;
    std::optional<ChallengeRow> challenge;
};

// The status timeline, the one place it is decided.
ChallengeStanding challengeStanding(Database& database, int64_t allianceId, int64_t now) {
    ChallengeStanding standing;
    standing.event = challengeCurrentEvent(database, now);
    // Alliance id 0 stands for a caller who is no member: it still learns the event, with status
    // none.
    if (!standing.event || allianceId <= 0)
        return standing;
    const ChallengeEventRow& event = *standing.event;
    const bool registered = challengeRegistered(database, event.id, allianceId);
    standing.challenge = challengeOfAlliance(database, event.id, allianceId);
    // Before the start only the registration decides, even if a match already exists. With start
    // 1000, end 5000 and a match, 4999 is active, 5000 to 8599 is closing and 8600 is ended. A
    // registered alliance without a match stays in matchmaking until 5000 and then falls back to
    // none. The reset below compares numerically, so the constants for the states before the start
    // and for matchmaking must stay below the active one.
    if (now < event.start)
        standing.status = registered ? AllianceManager::kChallengeStatusRegistered
                                     : AllianceManager::kChallengeStatusRegistrationOpen;
    else if (standing.challenge)
        standing.status = now < event.end ? AllianceManager::kChallengeStatusActive
                          : now < event.end + kChallengeClosingSeconds
                              ? AllianceManager::kChallengeStatusClosing
                              : AllianceManager::kChallengeStatusEnded;
    else if (registered && now < event.end)
        standing.status = AllianceManager::kChallengeStatusMatchmaking;
    // A match shows only once the challenge has begun.
    if (standing.status < AllianceManager::kChallengeStatusActive)
        standing.challenge.reset();
    return standing;
}

// The status of the event itself, the same for every alliance, so it never reports registered or
// matchmaking. Its limits must match those in challengeStanding, or the event and the challenge in
// one reply would disagree.
int64_t challengeEventStatus(const ChallengeEventRow& event, int64_t now) {
    if (now < event.start)
        return AllianceManager::kChallengeStatusRegistrationOpen;
    if (now < event.end)
        return AllianceManager::kChallengeStatusActive;
    return now < event.end + kChallengeClosingSeconds ? AllianceManager::kChallengeStatusClosing
                                                      : AllianceManager::kChallengeStatusEnded;
}

// The planets every client draws for the challenge; none without a map.
std::optional<managers::ChallengeMapGenerator::Result> challengeGenerated(const ChallengeRow& challenge) {
    // Fills a state from the same values that challengeObject sends, so that the server arrives at
    // the map the client draws. Nothing of the map is stored: it is drawn anew on each call.
    // Changing the id, player count, tier or distributions of a running challenge can therefore
    // change the planets under the stored planet rows.
    managers::vo::ChallengeStateVO state;
    state.m_ChallengeId = static_cast<int32_t>(challenge.id);
    state.m_PlayerCount = static_cast<int32_t>(challenge.playerCount);
    state.m_Tier = static_cast<int32_t>(challenge.tier);
    state.m_RarityOrderDistribution = managers::ChallengeMapGenerator::parseDistribution(challenge.rarity);
    state.m_SpaceshipDistribution = managers::ChallengeMapGenerator::parseDistribution(challenge.ships);
    managers::ChallengeMapGenerator::Inputs inputs = managers::ChallengeMap::inputsFor(state);
    // Set after inputsFor, because it must replace whatever that call put in this field.
    inputs.stateCount = AllianceManager::kChallengeMaxPlanets;
    // The challenge id is the random seed, so the same id with the same inputs gives the same
    // planets again. This is why the operator's --seed becomes the id of the new challenge.
    engine::Rand rand(static_cast<uint32_t>(challenge.id), managers::ChallengeMapGenerator::kSpin);
    return managers::ChallengeMapGenerator::generate(rand, inputs);
}

// The planet count every client draws for the challenge; 0 without a map.
int32_t challengePlanetCount(const ChallengeRow& challenge) {
    // Draws the whole map just to count it. Callers that need the count more than once keep it in
    // a local.
    const auto generated = challengeGenerated(challenge);
    return generated ? std::min(generated->count(), AllianceManager::kChallengeMaxPlanets) : 0;
}

// Reads a stored party such as "3 -1 5 -1 -1 -1" into indexes, keeping -1 as an empty slot. A
// number outside the 32-bit range is dropped without taking a slot, so "5 3000000000 8" gives 5
// and 8. Reading stops at the first word that is no number and after six entries; the caller must
// check the size where six are required.
std::vector<int32_t> challengeParty(const std::string& text) {
    std::vector<int32_t> party;
    std::istringstream words(text);
    int64_t index = 0;
    while (party.size() < kChallengePartySize && words >> index) {
        if (index >= std::numeric_limits<int32_t>::min() && index <= std::numeric_limits<int32_t>::max())
            party.push_back(static_cast<int32_t>(index));
    }
    return party;
}

// Wraps the indexes in an array value for a reply. An empty vector gives an empty array, not a
// missing value.
rt::Value challengeInts(const std::vector<int32_t>& values) {
    auto list = rt::Array::create();
    for (const int32_t value : values)
        list->push(rt::Value(value));
    return rt::Value(list);
}

// The defaults describe a planet nobody has ever held, so callers build ChallengePlanetRow{id}
// when the table has no row. A player id of 0 means no holder. The capture count belongs to the
// planet and not to the holder: abandoning a planet leaves it as it is.
struct ChallengePlanetRow {
    int64_t planetId = 0;
    int64_t allianceId = 0;
    int64_t playerId = 0;
    std::string party;
    std::optional<int64_t> capturedAt;
    int64_t captureCount = 0;
    int64_t battleRecordId = 0;
};

// None means the planet was never captured, which is not the same as being without a holder now:
// an abandoned planet keeps its row with player id 0.
std::optional<ChallengePlanetRow> challengePlanetRow(Database& database, int64_t challengeId,
                                                     int64_t planetId) {
    Statement row =
        database.query("SELECT planet_id, alliance_id, player_id, party, captured_at, capture_count, "
                       "battle_record_id FROM challenge_planets WHERE challenge_id = ? AND planet_id = ?",
                       challengeId, planetId);
    if (!row.step())
        return std::nullopt;
    ChallengePlanetRow planet{row.columnInt(0), row.columnInt(1), row.columnInt(2), row.columnText(3),
                              std::nullopt,     row.columnInt(5), row.columnInt(6)};
    // NULL has to stay apart from the time 0, because a capture time that is present starts the
    // count of holding points.
    if (!row.isNull(4))
        planet.capturedAt = row.columnInt(4);
    return planet;
}

// Builds the client's view of one planet. The party is left out without a holder and the capture
// time is left out when there is none, so a client sees missing keys there and not zeros.
rt::Value challengePlanetObject(const ChallengePlanetRow& planet) {
    auto object = rt::Object::create();
    object->set("planetId", rt::Value::fromInteger(planet.planetId));
    object->set("defendingAllianceId", rt::Value::fromInteger(planet.allianceId));
    object->set("defendingPlayerId", rt::Value::fromInteger(planet.playerId));
    if (planet.playerId > 0)
        object->set("defendingParty", challengeInts(challengeParty(planet.party)));
    if (planet.capturedAt)
        object->set("captureTimeSec", rt::Value::fromInteger(*planet.capturedAt));
    object->set("captureCount", rt::Value::fromInteger(planet.captureCount));
    object->set("battleRecordId", rt::Value::fromInteger(planet.battleRecordId));
    return rt::Value(object);
}

// The planets, each with the time the caller last started an attack on it.
rt::Value challengePlanetsList(Database& database, const ChallengeRow& challenge, int32_t count,
                               int64_t callerId) {
    auto list = rt::Array::create();
    // Walks the drawn map and not the table, so each planet appears, captured or not, and its
    // position in the list equals its id.
    for (int32_t id = 0; id < count; ++id) {
        const auto stored = challengePlanetRow(database, challenge.id, id);
        rt::Value object = challengePlanetObject(stored ? *stored : ChallengePlanetRow{id});
        Statement attacked =
            database.query("SELECT attacked_at FROM challenge_planet_attacks WHERE challenge_id = "
                           "? AND planet_id = ? AND player_id = ?",
                           challenge.id, id, callerId);
        // The key is present only if this caller has attacked the planet in this challenge. Other
        // players' attacks are not shown.
        if (attacked.step())
            object.set("playerLastAttackTime", rt::Value::fromInteger(attacked.columnInt(0)));
        list->push(object);
    }
    return rt::Value(list);
}

// ---- the end of a challenge ----------------------------------------------------------------------

struct ChallengePools {
    int64_t lunar = 0;
    int64_t starGems = 0;
};

// The pools set at the match; a challenge matched without them has the defaults.
ChallengePools challengePools(Database& database, const ChallengeRow& challenge) {
    // Once a pool row exists it wins over the defaults, also when it holds 0.
    Statement row = database.query(
        "SELECT lunar, star_gems FROM challenge_reward_pools WHERE challenge_id = ?", challenge.id);
    if (row.step())
        return {row.columnInt(0), row.columnInt(1)};
    // The tier is limited before it is multiplied, so the product fits in 64 bits, and the result
    // is then cut to the 32-bit maximum. Tier 2 gives 20000 lunar and 20 star gems; tier 300000
    // would give 3000000000 lunar and is cut to 2147483647.
    const int64_t tier = std::clamp<int64_t>(challenge.tier, 0, kChallengeIntMax);
    return {std::min(kChallengeLunarPoolPerTier * tier, kChallengeIntMax),
            std::min(kChallengeStarGemsPoolPerTier * tier, kChallengeIntMax)};
}

// The winner (0: none) once the challenge is settled.
std::optional<int64_t> challengeWinner(Database& database, int64_t challengeId) {
    // No row means not settled yet, while a stored 0 means settled as a draw. challengeObject
    // sends 0 for both, so a client tells them apart by the status.
    Statement row =
        database.query("SELECT winner_id FROM challenge_results WHERE challenge_id = ?", challengeId);
    if (!row.step())
        return std::nullopt;
    return row.columnInt(0);
}

// The defaults are what a participant is shown before the settlement: no reward and nothing
// claimed.
struct ChallengeRewardRow {
    int64_t lunar = 0;
    int64_t starGems = 0;
    int64_t tokens = 0;
    bool claimed = false;
};

// A participant's reward once the challenge is settled.
std::optional<ChallengeRewardRow> challengeRewardRow(Database& database, int64_t challengeId,
                                                     int64_t playerId) {
    Statement row = database.query("SELECT lunar, star_gems, tokens, claimed FROM challenge_rewards WHERE "
                                   "challenge_id = ? AND player_id = ?",
                                   challengeId, playerId);
    if (!row.step())
        return std::nullopt;
    return ChallengeRewardRow{row.columnInt(0), row.columnInt(1), row.columnInt(2), row.columnInt(3) != 0};
}

// Describes one participant with points, planets held, tallies and reward. It returns none for a
// player who was not recorded at the match, and callers then leave the player out. The points are
// those booked so far; what the held planets have earned since their capture is not included.
std::optional<rt::Value> challengeParticipantObject(Database& database, const ChallengeRow& challenge,
                                                    int64_t playerId) {
    Statement row = database.query(
        "SELECT alliance_id, points FROM challenge_participants WHERE challenge_id = ? AND player_id = ?",
        challenge.id, playerId);
    if (!row.step())
        return std::nullopt;
    auto object = rt::Object::create();
    object->set("playerId", rt::Value::fromInteger(playerId));
    object->set("challengeId", rt::Value::fromInteger(challenge.id));
    object->set("allianceId", rt::Value::fromInteger(row.columnInt(0)));
    object->set("points", rt::Value::fromInteger(row.columnInt(1)));
    // The list is always sent empty.
    object->set("challengePets", rt::Value(rt::Array::create()));
    std::vector<int32_t> defending;
    int64_t owned = 0;
    Statement planets = database.query(
        "SELECT party FROM challenge_planets WHERE challenge_id = ? AND player_id = ? ORDER BY planet_id",
        challenge.id, playerId);
    // A planet counts as owned whatever its party, while only filled slots go into the defending
    // list. Two planets with parties "3 -1 5 -1 -1 -1" and "7 -1 -1 -1 -1 -1" give a count of 2
    // and the list 3, 5, 7.
    while (planets.step()) {
        ++owned;
        for (const int32_t index : challengeParty(planets.columnText(0))) {
            if (index >= 0)
                defending.push_back(index);
        }
    }
    object->set("defendingPets", challengeInts(defending));
    object->set("ownedPlanetsCount", rt::Value::fromInteger(owned));
    Statement tallies = database.query(
        "SELECT attack_count, attack_success_count, neutral_attack_count, neutral_attack_success_count, "
        "defense_count, defense_success_count FROM challenge_attacks WHERE challenge_id = ? AND player_id = "
        "?",
        challenge.id, playerId);
    // A participant who has neither attacked nor defended may have no tally row, and then each
    // tally is 0. Otherwise the names below are paired with the selected columns by position, so
    // both lists must keep the same order.
    const bool tallied = tallies.step();
    int column = 0;
    for (const char* name : {"attackCount", "attackSuccessCount", "neutralAttackCount",
                             "neutralAttackSuccessCount", "defenseCount", "defenseSuccessCount"})
        object->set(name, rt::Value::fromInteger(tallied ? tallies.columnInt(column++) : 0));
    // Falls back to zeros until the challenge is settled, so the reward keys are present in each
    // participant object.
    const ChallengeRewardRow reward =
        challengeRewardRow(database, challenge.id, playerId).value_or(ChallengeRewardRow{});
    object->set("rewardLunar", rt::Value::fromInteger(reward.lunar));
    object->set("rewardStarGems", rt::Value::fromInteger(reward.starGems));
    object->set("rewardTokens", rt::Value::fromInteger(reward.tokens));
    // Sent as the number 0 or 1, not as a boolean; claimChallengeReward answers the same key with
    // a number too.
    object->set("rewardClaimed", rt::Value(reward.claimed ? 1 : 0));
    return rt::Value(object);
}

// Builds the full challenge for a reply. The status is passed in, because the caller may derive it
// from the alliance's standing or, for a reward state, from the event alone. The caller's id
// matters only for the last attack times in the planet list.
rt::Value challengeObject(Database& database, const ChallengeRow& challenge, int64_t status, bool withPlayers,
                          int64_t callerId) {
    auto object = rt::Object::create();
    object->set("challengeEventId", rt::Value::fromInteger(challenge.eventId));
    object->set("challengeId", rt::Value::fromInteger(challenge.id));
    object->set("status", rt::Value::fromInteger(status));
    object->set("allianceId0", rt::Value::fromInteger(challenge.alliance0));
    object->set("allianceId1", rt::Value::fromInteger(challenge.alliance1));
    object->set("points0", rt::Value::fromInteger(challenge.points0));
    object->set("points1", rt::Value::fromInteger(challenge.points1));
    object->set("winnerId", rt::Value::fromInteger(challengeWinner(database, challenge.id).value_or(0)));
    object->set("playerCount", rt::Value::fromInteger(challenge.playerCount));
    object->set("tier", rt::Value::fromInteger(challenge.tier));
    const ChallengePools pools = challengePools(database, challenge);
    object->set("rewardLunarPool", rt::Value::fromInteger(pools.lunar));
    object->set("rewardStarGemsPool", rt::Value::fromInteger(pools.starGems));
    object->set("rarityOrderDistribution", rt::Value(challenge.rarity));
    object->set("spaceshipDistribution", rt::Value(challenge.ships));
    object->set("challengePlanets",
                challengePlanetsList(database, challenge, challengePlanetCount(challenge), callerId));
    if (withPlayers) {
        auto players = rt::Array::create();
        Statement row = database.query(
            "SELECT player_id FROM challenge_participants WHERE challenge_id = ? ORDER BY player_id",
            challenge.id);
        // The ids are read out completely first, because building each participant runs several
        // further queries.
        std::vector<int64_t> ids;
        while (row.step())
            ids.push_back(row.columnInt(0));
        for (const int64_t id : ids) {
            if (auto participant = challengeParticipantObject(database, challenge, id))
                players->push(*participant);
        }
        object->set("challengePlayers", rt::Value(players));
    }
    return rt::Value(object);
}

// A refusal is an ordinary reply with success false, error true and a key in errorMsg, not an
// exception. The log line names the service and the player, so a refused request can be traced on
// the server.
rt::Value challengeRefusal(ServiceContext& context, std::string_view service, const char* key) {
    rt::Log::info(kChallengeServicesLog, std::string(service) + " of player " +
                                             std::to_string(context.playerId) + " refused: " + key);
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(false));
    reply->set("error", rt::Value(true));
    reply->set("errorMsg", rt::Value(key));
    return rt::Value(reply);
}

// The caller's alliance when it is a member; none otherwise.
std::optional<StoredAlliance> challengeMember(ServiceContext& context) {
    // Belonging to an alliance is not enough: the stored rank must also pass rankIsMember.
    // Handlers treat a player with any other rank like one without an alliance.
    const StoredAlliance stored = storedAlliance(context.database, context.playerId);
    if (stored.allianceId <= 0 || !AllianceManager::rankIsMember(static_cast<int32_t>(stored.rank)))
        return std::nullopt;
    return stored;
}

// Declared early because challengeReply settles ended challenges before it reads anything, while
// the definition stands with the other reward code further down.
void challengeSettle(Database& database, int64_t now);

// The common answer of the info requests, of abandoning and of battle reports. Handlers that
// change rows call it after their last write, so the client gets the new state in the same reply.
rt::ObjectPtr challengeReply(ServiceContext& context, bool withPlayers) {
    // Must come first: the first request after the end of an event then already shows the winner,
    // the final points and the rewards.
    challengeSettle(context.database, context.serverTime);
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    const auto member = challengeMember(context);
    const ChallengeStanding standing =
        challengeStanding(context.database, member ? member->allianceId : 0, context.serverTime);
    reply->set("status", rt::Value::fromInteger(standing.status));
    // Sent to callers without an alliance as well, so that they can see the event's times.
    if (standing.event) {
        auto event = rt::Object::create();
        event->set("challengeEventId", rt::Value::fromInteger(standing.event->id));
        event->set("status",
                   rt::Value::fromInteger(challengeEventStatus(*standing.event, context.serverTime)));
        event->set("startTimeSec", rt::Value::fromInteger(standing.event->start));
        event->set("endTimeSec", rt::Value::fromInteger(standing.event->end));
        reply->set("challengeEvent", rt::Value(event));
    }
    // The challenge itself goes only to members. A member who joined after the match gets the
    // challenge but no challengePlayer, since there is no participant row for that player.
    if (member && standing.challenge) {
        reply->set("challenge", challengeObject(context.database, *standing.challenge, standing.status,
                                                withPlayers, context.playerId));
        if (auto participant =
                challengeParticipantObject(context.database, *standing.challenge, context.playerId))
            reply->set("challengePlayer", *participant);
    }
    return reply;
}

// The lighter form of the info request: it leaves out the list of participants, whose cost grows
// by several queries per player.
ServiceResult getChallengeInfo(ServiceContext& context, const rt::Array&) {
    if (!challengeContentLoaded())
        return challengeRefusal(context, "getChallengeInfo", kChallengeUnavailable);
    return rt::Value(challengeReply(context, false));
}

// Adds challengePlayers, one object per participant of both alliances, in order of player id.
ServiceResult getChallengeInfoWithPlayers(ServiceContext& context, const rt::Array&) {
    if (!challengeContentLoaded())
        return challengeRefusal(context, "getChallengeInfoWithPlayers", kChallengeUnavailable);
    return rt::Value(challengeReply(context, true));
}

// Reads a planet id from the request: a whole number from 0 to just below the planet limit. Values
// such as 12.5, "12" as text or a missing parameter give none.
std::optional<int64_t> challengeWholeParam(const rt::Array& params, uint32_t index) {
    if (params.length() <= index || !params.at(index).isNumber())
        return std::nullopt;
    const double number = params.at(index).toNumber();
    // Written as a negated range so that NaN, for which each comparison is false, is refused too.
    // The range is tested before the conversion, because converting a number that does not fit the
    // integer type is undefined.
    if (!(number >= 0 && number < AllianceManager::kChallengeMaxPlanets) ||
        number != static_cast<int64_t>(number))
        return std::nullopt;
    return static_cast<int64_t>(number);
}

// The caller's active challenge and the planet id asked, when both hold.
struct ChallengePlanetAsk {
    // The challenge here may also be closing or already ended. A handler that needs a running
    // challenge has to check the status itself.
    ChallengeRow challenge;
    int64_t planetId = 0;
    std::optional<StoredAlliance> member;
};

// Takes the planet id from the first parameter. Unlike challengeWholeParam alone, it also compares
// the id with the planets actually drawn for this challenge, so an id past the end of a small map
// is refused.
std::optional<ChallengePlanetAsk> challengePlanetAsk(ServiceContext& context, const rt::Array& params) {
    const auto member = challengeMember(context);
    const auto planetId = challengeWholeParam(params, 0);
    if (!member || !planetId)
        return std::nullopt;
    const ChallengeStanding standing =
        challengeStanding(context.database, member->allianceId, context.serverTime);
    if (!standing.challenge || *planetId >= challengePlanetCount(*standing.challenge))
        return std::nullopt;
    return ChallengePlanetAsk{*standing.challenge, *planetId, member};
}

ServiceResult getChallengePlanetInfo(ServiceContext& context, const rt::Array& params) {
    if (!challengeContentLoaded())
        return challengeRefusal(context, "getChallengePlanetInfo", kChallengeUnavailable);
    const auto ask = challengePlanetAsk(context, params);
    if (!ask)
        return challengeRefusal(context, "getChallengePlanetInfo", kChallengePlanetUnknown);
    // A planet without a row is a valid answer: it is described as never held.
    const auto stored = challengePlanetRow(context.database, ask->challenge.id, ask->planetId);
    const ChallengePlanetRow planet = stored ? *stored : ChallengePlanetRow{ask->planetId};
    rt::Value object = challengePlanetObject(planet);
    // The battle record is added only when the second parameter asks for it. It travels as a list
    // with one entry, and the key is left out when the planet names no record or the record is not
    // found.
    const bool wantRecord = params.length() > 1 && params.at(1).toBoolean();
    if (wantRecord && planet.battleRecordId > 0) {
        if (auto record = storedBattleRecord(context.database, planet.battleRecordId)) {
            auto list = rt::Array::create();
            list->push(*record);
            object.set("battleRecord", rt::Value(list));
        }
    }
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("challengePlanet", object);
    return rt::Value(reply);
}

// Both directions share the checks: the content, a rank that may manage challenges, and a time
// before the start. From the start second on, registrations can no longer be added or withdrawn.
ServiceResult changeChallengeRegistration(ServiceContext& context, bool registering) {
    const char* service = registering ? "registerForChallenge" : "deregisterFromChallenge";
    if (!challengeContentLoaded())
        return challengeRefusal(context, service, kChallengeUnavailable);
    const auto member = challengeMember(context);
    if (!member || !AllianceManager::rankManagesChallenges(static_cast<int32_t>(member->rank)))
        return challengeRefusal(context, service, kChallengeRankError);
    const auto event = challengeCurrentEvent(context.database, context.serverTime);
    if (!event || context.serverTime >= event->start)
        return challengeRefusal(context, service, kChallengeRegClosed);
    if (registering) {
        // Counts the ranks from 0 up to the cadet constant, the same range from which
        // challengeAdminMatch later takes the participants. The minimum applies only to
        // registering, so an alliance that has shrunk can still withdraw.
        Statement members = context.database.query(
            "SELECT COUNT(*) FROM alliance_members WHERE alliance_id = ? AND rank >= 0 AND rank <= ?",
            member->allianceId, AllianceManager::kAllianceRankCadet);
        const int64_t count = members.step() ? members.columnInt(0) : 0;
        if (count < AllianceManager::kChallengeMinMembers)
            return challengeRefusal(context, service, kChallengeRegErrorMin);
        // The primary key of event and alliance makes a repeat a silent no-op that keeps the first
        // registration time.
        context.database
            .query(
                "INSERT OR IGNORE INTO challenge_registrations (event_id, alliance_id, registered_at) VALUES "
                "(?, ?, ?)",
                event->id, member->allianceId, context.serverTime)
            .run();
    } else {
        context.database
            .query("DELETE FROM challenge_registrations WHERE event_id = ? AND alliance_id = ?", event->id,
                   member->allianceId)
            .run();
    }
    // Must be read directly after the write, because it reports on the latest statement.
    // Registering twice or withdrawing without a registration still succeeds, with changed false.
    const bool changed = context.database.changes() > 0;
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("changed", rt::Value(changed));
    return rt::Value(reply);
}

ServiceResult registerForChallenge(ServiceContext& context, const rt::Array&) {
    return changeChallengeRegistration(context, true);
}

ServiceResult deregisterFromChallenge(ServiceContext& context, const rt::Array&) {
    return changeChallengeRegistration(context, false);
}

// Looks up the four constants by name in the loaded content, so it may run only after the content
// is initialised. They fill the struct by position: period length, points per period, maximum and
// meta period count must stay in this order.
managers::ChallengePoints::Constants challengePointsConstants() {
    const auto constant = [](std::string_view name) {
        return AllianceManager::getChallengeConstant(name).toInt32();
    };
    return {constant("kChallengePointsHoldPlanetPeriodMinutes"),
            constant("kChallengePointsHoldPlanetPeriodPoints"),
            constant("kChallengePointsHoldPlanetPeriodPointsMax"),
            constant("kChallengePointsHoldPlanetMetaPeriodCount")};
}

// Gives up a planet the caller holds and books what it has earned so far. Anything else, such as
// another player's planet, one never captured or a challenge past its end, gets the same refusal.
ServiceResult abandonChallengePlanet(ServiceContext& context, const rt::Array& params) {
    if (!challengeContentLoaded())
        return challengeRefusal(context, "abandonChallengePlanet", kChallengeUnavailable);
    const auto ask = challengePlanetAsk(context, params);
    // The standing is worked out again because challengePlanetAsk also accepts closing and ended
    // challenges, whereas only an active one may be changed here.
    const ChallengeStanding standing = challengeStanding(
        context.database, ask && ask->member ? ask->member->allianceId : 0, context.serverTime);
    const auto planet =
        ask ? challengePlanetRow(context.database, ask->challenge.id, ask->planetId) : std::nullopt;
    if (!ask || standing.status != AllianceManager::kChallengeStatusActive || !planet ||
        planet->playerId != context.playerId)
        return challengeRefusal(context, "abandonChallengePlanet", kChallengeAbandonRefused);
    // Computed before the row is cleared below, since the capture time is the only record of what
    // the holding has earned.
    const int64_t points =
        planet->capturedAt
            ? managers::ChallengePoints::pending(
                  static_cast<double>(context.serverTime - *planet->capturedAt), challengePointsConstants())
            : 0;
    Database& database = context.database;
    database
        .query(
            "UPDATE challenge_participants SET points = points + ? WHERE challenge_id = ? AND player_id = ?",
            points, ask->challenge.id, context.playerId)
        .run();
    // The column name is one of two fixed texts, so nothing from the request enters the SQL text.
    // The points go to the side stored with the planet.
    const char* column = planet->allianceId == ask->challenge.alliance0 ? "points0" : "points1";
    database
        .query(std::string("UPDATE challenges SET ") + column + " = " + column + " + ? WHERE id = ?", points,
               ask->challenge.id)
        .run();
    // Clearing the capture time ends the earning; leaving it would let the same span be booked
    // again. The row itself and its capture count stay.
    database
        .query("UPDATE challenge_planets SET alliance_id = 0, player_id = 0, party = '', captured_at = NULL, "
               "battle_record_id = 0 WHERE challenge_id = ? AND planet_id = ?",
               ask->challenge.id, ask->planetId)
        .run();
    rt::Log::info(kChallengeServicesLog, "planet " + std::to_string(ask->planetId) + " of challenge " +
                                             std::to_string(ask->challenge.id) + " abandoned by " +
                                             std::to_string(context.playerId) + ": " +
                                             std::to_string(points) + " points booked");
    return rt::Value(challengeReply(context, false));
}

// ---- challenge battles ----------------------------------------------------------------------------

// The server's count of a participant: the one pending attack and the battle
// tallies (the fuel columns are no longer read: the client's saved fuel counts).
struct ChallengeAttackRow {
    int64_t fuel = 0;
    int64_t fuelAt = 0;
    // The planet of the one attack under way. A new start overwrites it and an accepted report
    // sets it back to -1.
    int64_t planetId = kChallengeNoPendingPlanet;
    int64_t defenderId = 0;
    int64_t startedAt = 0;
    // The holder named by planetStolen for this attack, or 0. It only decides whether a capture
    // writes alliance notices.
    int64_t stolenHolderId = 0;
};

// Used to fill the fuel time of a new attack row. A missing challenge gives 0.
int64_t challengeCreatedAt(Database& database, int64_t challengeId) {
    Statement row = database.query("SELECT created_at FROM challenges WHERE id = ?", challengeId);
    return row.step() ? row.columnInt(0) : 0;
}

// Creates the participant's row if there is none and then reads it. The insert matters even to
// callers that ignore the result: the UPDATEs on challenge_attacks would otherwise match no row
// and quietly lose the attack or the tally. An existing row is left untouched.
ChallengeAttackRow challengeAttackRow(Database& database, const ChallengeRow& challenge, int64_t playerId) {
    const int32_t count = challengePlanetCount(challenge);
    database
        .query("INSERT OR IGNORE INTO challenge_attacks (challenge_id, player_id, fuel, fuel_at) VALUES (?, "
               "?, ?, ?)",
               challenge.id, playerId, game::Macro::getChallengeFuelMax(count),
               challengeCreatedAt(database, challenge.id))
        .run();
    Statement row =
        database.query("SELECT fuel, fuel_at, planet_id, defender_id, started_at, stolen_holder_id "
                       "FROM challenge_attacks WHERE challenge_id = ? AND player_id = ?",
                       challenge.id, playerId);
    if (!row.step())
        return {};
    return {row.columnInt(0), row.columnInt(1), row.columnInt(2),
            row.columnInt(3), row.columnInt(4), row.columnInt(5)};
}

// Adds one to each named tally of the participant.
void challengeCount(Database& database, const ChallengeRow& challenge, int64_t playerId,
                    std::initializer_list<const char*> columns) {
    // A planet without a holder has player id 0, so the defender's tally can be requested without
    // checking for a neutral planet first.
    if (playerId <= 0)
        return;
    // A defender may never have attacked, so the row might not exist before this call.
    challengeAttackRow(database, challenge, playerId);
    // The column names become part of the SQL text. They must stay literals of this code and never
    // come from a request.
    for (const char* column : columns) {
        database
            .query(std::string("UPDATE challenge_attacks SET ") + column + " = " + column +
                       " + 1 WHERE challenge_id = ? AND player_id = ?",
                   challenge.id, playerId)
            .run();
    }
}

// The challenge fuel the client saved, regenerated to now as the client
// counts it (one unit per period up to the maximum). The client owns its
// fuel as it owns its wallet: it buys fuel with star gems and spends it when
// a start succeeds, so a start refused here after a purchase would lose what
// the player paid. A participant whose client saved none yet starts full.
int64_t challengeSavedFuel(Database& database, int64_t playerId, int32_t planetCount, int64_t now) {
    const double max = game::Macro::getChallengeFuelMax(planetCount);
    const rt::ObjectPtr saved = PlayerFacts::savedRecord(
        database, playerId,
        std::to_string(playerId) + "/" + std::string(io2::PlayerSaveData::kFieldLabelChallengeSaveData));
    // The maximum is raised to 0 if it is negative, so the result is never below 0.
    if (!saved)
        return static_cast<int64_t>(std::max(max, 0.0));
    // Missing, non-numeric or infinite values count as 0, so an incomplete record still gives a
    // usable amount.
    const auto number = [&saved](std::string_view key) {
        // The client sends numbers above 1000000000 as decimal text.
        const rt::Value value = saved->get(std::string(key));
        const double read = value.isNumber() || value.isString() ? value.toNumber() : 0;
        return std::isfinite(read) ? read : 0.0;
    };
    // A period of 0 or less would divide by zero or run backwards, so it is taken as one second.
    // With 30 minutes the period is 1800 seconds: 2 units saved at 1000 and read at 4600 give 2 +
    // 3600 / 1800 = 4, if the maximum allows it.
    const double minutes = game::Macro::getChallengeFuelRegenPeriodMinutes(planetCount);
    const double period = minutes <= 0 ? 1.0 : 60.0 * minutes;
    const double stamp = number(io2::PlayerChallengeSaveData::kFieldLabelChallengeFuelSts);
    // A stamp later than the server's time counts as no time passed, so the clock difference
    // cannot take fuel away.
    const double since = static_cast<double>(now) > stamp ? static_cast<double>(now) - stamp : 0;
    // The upper limit must not be below the lower one, or clamp would be undefined; hence the
    // inner maximum with 0.
    const double fuel =
        std::clamp(number(io2::PlayerChallengeSaveData::kFieldLabelChallengeFuel) + since / period, 0.0,
                   std::max(max, 0.0));
    // Only whole units count for a start: 0.9 becomes 0 and is refused.
    return static_cast<int64_t>(std::floor(fuel));
}

// Books points for a player and for the side given, so the two totals rise together. Zero or
// negative points and a missing player change nothing, which lets callers pass a neutral planet.
void challengeAddPoints(Database& database, const ChallengeRow& challenge, int64_t allianceId,
                        int64_t playerId, int64_t points) {
    if (points <= 0 || playerId <= 0)
        return;
    database
        .query(
            "UPDATE challenge_participants SET points = points + ? WHERE challenge_id = ? AND player_id = ?",
            points, challenge.id, playerId)
        .run();
    // An alliance that is neither side has no column to add to, so in that case only the player's
    // own total rises.
    if (allianceId != challenge.alliance0 && allianceId != challenge.alliance1)
        return;
    const char* column = allianceId == challenge.alliance0 ? "points0" : "points1";
    database
        .query(std::string("UPDATE challenges SET ") + column + " = " + column + " + ? WHERE id = ?", points,
               challenge.id)
        .run();
}

// What a holding has earned up to the given time, without storing it. Each capture sets a new
// capture time and abandoning clears it, so a span is booked once, when the planet is lost, given
// up or settled. Settlement passes the event's end here and not the current time.
int64_t challengePendingPoints(const ChallengePlanetRow& planet, int64_t now) {
    return planet.playerId > 0 && planet.capturedAt
               ? managers::ChallengePoints::pending(static_cast<double>(now - *planet.capturedAt),
                                                    challengePointsConstants())
               : 0;
}

// The caller's challenge while it is active, with its participant record.
struct ChallengeAttacker {
    // The side stored at the match, which need not be the alliance the player is in now.
    ChallengeRow challenge;
    int64_t allianceId = 0;
};

// To attack, a player must be a member now, the alliance's challenge must be active, and the
// player must have been recorded as a participant at the match. A member who joined later fails
// the last test and is refused like someone without a challenge.
std::optional<ChallengeAttacker> challengeAttacker(ServiceContext& context) {
    const auto member = challengeMember(context);
    if (!member)
        return std::nullopt;
    const ChallengeStanding standing =
        challengeStanding(context.database, member->allianceId, context.serverTime);
    if (standing.status != AllianceManager::kChallengeStatusActive || !standing.challenge)
        return std::nullopt;
    Statement participant = context.database.query(
        "SELECT alliance_id FROM challenge_participants WHERE challenge_id = ? AND player_id = ?",
        standing.challenge->id, context.playerId);
    if (!participant.step())
        return std::nullopt;
    return ChallengeAttacker{*standing.challenge, participant.columnInt(0)};
}

// Reads a whole number from 0 to the 32-bit maximum. Zero is allowed on purpose: it is how a
// client names the holder of a planet nobody holds. Callers that need a real player check for 0
// themselves.
std::optional<int64_t> challengeIdParam(const rt::Array& params, uint32_t index) {
    if (params.length() <= index || !params.at(index).isNumber())
        return std::nullopt;
    const double number = params.at(index).toNumber();
    if (!(number >= 0 && number <= std::numeric_limits<int32_t>::max()) ||
        number != static_cast<int64_t>(number))
        return std::nullopt;
    return static_cast<int64_t>(number);
}

// The short answer for requests that do not send the challenge back.
rt::Value challengeSuccess() {
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("error", rt::Value(false));
    return rt::Value(reply);
}

// Opens an attack on a planet. The refusals come before the first write, so a refused start leaves
// an earlier pending attack as it was. The parameters are the planet id and the holder the client
// believes it is attacking.
ServiceResult startChallengeBattle(ServiceContext& context, const rt::Array& params) {
    constexpr const char* service = "startChallengeBattle";
    if (!challengeContentLoaded())
        return challengeRefusal(context, service, kChallengeUnavailable);
    const auto attacker = challengeAttacker(context);
    if (!attacker)
        return challengeRefusal(context, service, kChallengeNotActive);
    const ChallengeRow& challenge = attacker->challenge;
    const int32_t count = challengePlanetCount(challenge);
    const auto planetId = challengeWholeParam(params, 0);
    const auto defenderId = challengeIdParam(params, 1);
    if (!planetId || *planetId >= count || !defenderId)
        return challengeRefusal(context, service, kChallengePlanetChanged);
    Database& database = context.database;
    const auto stored = challengePlanetRow(database, challenge.id, *planetId);
    const ChallengePlanetRow planet = stored ? *stored : ChallengePlanetRow{*planetId};
    // The client's map may be out of date. If it names holder 0 and another player has captured
    // the planet since, the start is refused as changed, so nobody fights the wrong party.
    if (planet.playerId != *defenderId)
        return challengeRefusal(context, service, kChallengePlanetChanged);
    if (planet.playerId > 0 && planet.allianceId == attacker->allianceId)
        return challengeRefusal(context, service, kChallengeOwnPlanet);
    // Fuel is only checked here. Nothing is deducted on the server, since the amount comes from
    // the client's saved record.
    const int64_t fuel = challengeSavedFuel(database, context.playerId, count, context.serverTime);
    if (fuel < kChallengeFuelPerStart)
        return challengeRefusal(context, service, kChallengeNoFuel);
    // Called for its side effect: it makes sure the row exists that the next statement updates.
    challengeAttackRow(database, challenge, context.playerId);
    // A new start replaces the pending attack, and its stolen report with it.
    database
        .query("UPDATE challenge_attacks SET planet_id = ?, defender_id = ?, started_at = ?, "
               "stolen_holder_id = 0 WHERE challenge_id = ? AND player_id = ?",
               *planetId, *defenderId, context.serverTime, challenge.id, context.playerId)
        .run();
    // Keeps one row per planet and player with the latest time. challengePlanetsList reads it back
    // as playerLastAttackTime.
    database
        .query("INSERT INTO challenge_planet_attacks (challenge_id, planet_id, player_id, attacked_at) "
               "VALUES (?, ?, "
               "?, ?) ON CONFLICT (challenge_id, planet_id, player_id) DO UPDATE SET attacked_at = "
               "excluded.attacked_at",
               challenge.id, *planetId, context.playerId, context.serverTime)
        .run();
    rt::Log::info(kChallengeServicesLog, "player " + std::to_string(context.playerId) + " attacks planet " +
                                             std::to_string(*planetId) + " of challenge " +
                                             std::to_string(challenge.id) + ", saved fuel " +
                                             std::to_string(fuel));
    return challengeSuccess();
}

// Notes that the planet under attack is being taken from a holder, so that a later victory can
// tell the alliances. It does not move the planet. Unlike the other handlers, it has no separate
// refusal for missing content: that case falls into the same ignored branch.
ServiceResult planetStolen(ServiceContext& context, const rt::Array& params) {
    const auto holderId = challengeIdParam(params, 0);
    const auto attacker = challengeContentLoaded() ? challengeAttacker(context) : std::nullopt;
    std::optional<ChallengeAttackRow> pending;
    if (attacker)
        pending = challengeAttackRow(context.database, attacker->challenge, context.playerId);
    // Holder 0 is turned away because a neutral planet has nobody to steal from. The holder must
    // also be the defender recorded at the start, so a report about another player is ignored.
    if (!holderId || *holderId == 0 || !pending || pending->planetId == kChallengeNoPendingPlanet ||
        pending->defenderId != *holderId) {
        rt::Log::info(kChallengeServicesLog, "planetStolen of player " + std::to_string(context.playerId) +
                                                 " ignored: no pending attack on that holder");
        auto reply = rt::Object::create();
        reply->set("success", rt::Value(false));
        return rt::Value(reply);
    }
    context.database
        .query("UPDATE challenge_attacks SET stolen_holder_id = ? WHERE challenge_id = ? AND player_id = ?",
               *holderId, attacker->challenge.id, context.playerId)
        .run();
    return challengeSuccess();
}

// A victory's party: six entries, each -1 or a distinct index that defends no
// other planet of the caller, at least one index. The stored text, or none.
std::optional<std::string> challengeVictoryParty(Database& database, const ChallengeRow& challenge,
                                                 int64_t playerId, int64_t planetId, const rt::Value& value) {
    // For example, 3, -1, 5, -1, -1, -1 is stored as "3 -1 5 -1 -1 -1". The same party with 3
    // twice, with six times -1 or with only five entries gives none.
    const rt::ArrayPtr list = value.as<rt::Array>();
    if (!list || list->length() != kChallengePartySize)
        return std::nullopt;
    std::vector<int32_t> indexes;
    for (uint32_t slot = 0; slot < list->length(); ++slot) {
        const rt::Value entry = list->at(slot);
        if (!entry.isNumber())
            return std::nullopt;
        const double number = entry.toNumber();
        if (number == -1)
            continue;
        // After the empty-slot test any other negative number is an error, as are fractions and
        // NaN. As elsewhere, the range is checked before the conversion.
        if (!(number >= 0 && number <= std::numeric_limits<int32_t>::max()) ||
            number != static_cast<int64_t>(number))
            return std::nullopt;
        const auto index = static_cast<int32_t>(number);
        if (std::find(indexes.begin(), indexes.end(), index) != indexes.end())
            return std::nullopt;
        indexes.push_back(index);
    }
    if (indexes.empty())
        return std::nullopt;
    // The planet being captured is left out of the comparison, because its row is about to be
    // overwritten with this party.
    Statement planets = database.query(
        "SELECT party FROM challenge_planets WHERE challenge_id = ? AND player_id = ? AND planet_id != ?",
        challenge.id, playerId, planetId);
    while (planets.step()) {
        for (const int32_t defending : challengeParty(planets.columnText(0))) {
            if (defending >= 0 && std::find(indexes.begin(), indexes.end(), defending) != indexes.end())
                return std::nullopt;
        }
    }
    // Empty slots are written as well, so each index keeps its position when challengeParty reads
    // the text back.
    std::string stored;
    for (uint32_t slot = 0; slot < list->length(); ++slot)
        stored += (slot ? " " : "") + std::to_string(static_cast<int64_t>(list->at(slot).toNumber()));
    return stored;
}

// The caller's challenge battle against the pending attack's defender,
// registered since the start and not reported yet.
bool challengeBattleUnreported(Database& database, int64_t battleId, int64_t playerId,
                               const ChallengeAttackRow& pending) {
    // For a neutral planet the defender id is 0 in the pending attack and must be 0 in the battle
    // too. The subquery keeps one battle from backing two reports.
    Statement battle =
        database.query("SELECT 1 FROM battles WHERE id = ? AND type = ? AND attacker_id = ? AND defender_id "
                       "= ? AND battle_time >= "
                       "? AND id NOT IN (SELECT battle_id FROM challenge_reported_battles)",
                       battleId, kChallengeBattleType, playerId, pending.defenderId, pending.startedAt);
    return battle.step();
}

// Closes the pending attack with a win or a loss. Everything the client sent is checked before the
// first write, and the failed checks share one refusal key. A win moves the planet, books the old
// holder's points and awards the capture; a loss changes only tallies.
ServiceResult reportChallengeBattleResult(ServiceContext& context, const rt::Array& params) {
    constexpr const char* service = "reportChallengeBattleResult";
    if (!challengeContentLoaded())
        return challengeRefusal(context, service, kChallengeUnavailable);
    const auto attacker = challengeAttacker(context);
    if (!attacker)
        return challengeRefusal(context, service, kChallengeReportRefused);
    const ChallengeRow& challenge = attacker->challenge;
    Database& database = context.database;
    const ChallengeAttackRow pending = challengeAttackRow(database, challenge, context.playerId);
    // The parameters in order: planet, result, party, stars, rarity cap, name tag and battle id.
    // The party, at position 2, is read later and only for a win.
    const auto planetId = challengeWholeParam(params, 0);
    const auto result = challengeIdParam(params, 1);
    const auto stars = challengeIdParam(params, 3);
    const auto cap = challengeIdParam(params, 4);
    const auto tag = challengeIdParam(params, 5);
    const auto battleId = challengeIdParam(params, 6);
    const auto generated = challengeGenerated(challenge);
    // With no attack pending the stored planet is -1, which equals no valid id, so a report
    // without a start ends here.
    if (!planetId || pending.planetId != *planetId || !result ||
        (*result != kChallengeResultVictory && *result != kChallengeResultLoss) || !stars || !cap || !tag ||
        !battleId || !generated || *planetId >= generated->count())
        return challengeRefusal(context, service, kChallengeReportRefused);
    // The index has just been checked against the drawn count.
    const auto& drawn = generated->planets[static_cast<size_t>(*planetId)];
    // The client repeats the planet's stars, cap and tag as it drew them. A difference means that
    // its map is not the server's, and the result is then not taken over.
    if (*stars != drawn.stars || *cap != drawn.rarityCap || *tag != drawn.nameTagId ||
        !challengeBattleUnreported(database, *battleId, context.playerId, pending))
        return challengeRefusal(context, service, kChallengeReportRefused);
    const auto stored = challengePlanetRow(database, challenge.id, *planetId);
    const ChallengePlanetRow planet = stored ? *stored : ChallengePlanetRow{*planetId};
    // The holder changed since the start: the battle was fought against another.
    if (planet.playerId != pending.defenderId)
        return challengeRefusal(context, service, kChallengeReportRefused);
    const bool victory = *result == kChallengeResultVictory;
    std::optional<std::string> party;
    // The party is needed only for a win, since it becomes the planet's defence. A loss is
    // accepted without one.
    if (victory) {
        party = challengeVictoryParty(database, challenge, context.playerId, *planetId,
                                      params.length() > 2 ? params.at(2) : rt::Value());
        if (!party)
            return challengeRefusal(context, service, kChallengeReportRefused);
    }
    // From here on the report counts. Recording the battle and clearing the pending attack each
    // make a second report of it fail.
    database.query("INSERT INTO challenge_reported_battles (battle_id) VALUES (?)", *battleId).run();
    // The local copy in pending still holds the stolen holder after this update, and the notice at
    // the end depends on it.
    database
        .query("UPDATE challenge_attacks SET planet_id = ?, stolen_holder_id = 0 WHERE challenge_id = ? AND "
               "player_id = ?",
               kChallengeNoPendingPlanet, challenge.id, context.playerId)
        .run();
    const bool neutral = planet.playerId <= 0;
    if (!victory) {
        // A loss is one attack for the caller and one successful defence for the holder. On a
        // neutral planet the second call does nothing, because the player id is 0.
        challengeCount(database, challenge, context.playerId,
                       neutral ? std::initializer_list<const char*>{"attack_count", "neutral_attack_count"}
                               : std::initializer_list<const char*>{"attack_count"});
        challengeCount(database, challenge, planet.playerId, {"defense_count", "defense_success_count"});
        return rt::Value(challengeReply(context, false));
    }
    // Must run before the planet row is overwritten: it pays the old holder for the time since the
    // capture, which the new row no longer knows.
    challengeAddPoints(database, challenge, planet.allianceId, planet.playerId,
                       challengePendingPoints(planet, context.serverTime));
    // The old holder's defence counts as fought but not as successful.
    challengeCount(database, challenge, planet.playerId, {"defense_count"});
    challengeCount(database, challenge, context.playerId,
                   neutral ? std::initializer_list<const char*>{"attack_count", "attack_success_count",
                                                                "neutral_attack_count",
                                                                "neutral_attack_success_count"}
                           : std::initializer_list<const char*>{"attack_count", "attack_success_count"});
    const auto& points = AllianceManager::kChallengePointsCaptureNeutralPlanet;
    // The table starts at one star, so a planet with 2 stars earns entry 1. A star count outside
    // the table earns nothing. The same table is used whether or not the planet had a holder.
    const int64_t earned =
        drawn.stars >= 1 && drawn.stars <= static_cast<int32_t>(points.size()) ? points[drawn.stars - 1] : 0;
    challengeAddPoints(database, challenge, attacker->allianceId, context.playerId, earned);
    // A first capture inserts the row with a count of 1, and a later one replaces the holder,
    // party, time and battle and raises the count. The new capture time is where the next span of
    // holding points begins.
    database
        .query("INSERT INTO challenge_planets (challenge_id, planet_id, alliance_id, player_id, party, "
               "captured_at, "
               "capture_count, battle_record_id) VALUES (?, ?, ?, ?, ?, ?, 1, ?) ON CONFLICT (challenge_id, "
               "planet_id) DO UPDATE SET alliance_id = excluded.alliance_id, player_id = excluded.player_id, "
               "party = "
               "excluded.party, captured_at = excluded.captured_at, capture_count = capture_count + 1, "
               "battle_record_id = excluded.battle_record_id",
               challenge.id, *planetId, attacker->allianceId, context.playerId, *party, context.serverTime,
               *battleId)
        .run();
    // Written only if planetStolen was reported for this attack. The attacker's alliance is told,
    // and the old holder's alliance too when it is a different one, so the same alliance does not
    // get the notice twice.
    if (!neutral && pending.stolenHolderId == planet.playerId) {
        writeAllianceChallengeNotice(database, attacker->allianceId, context.playerId, *planetId,
                                     context.serverTime);
        if (planet.allianceId != attacker->allianceId)
            writeAllianceChallengeNotice(database, planet.allianceId, context.playerId, *planetId,
                                         context.serverTime);
    }
    rt::Log::info(kChallengeServicesLog, "planet " + std::to_string(*planetId) + " of challenge " +
                                             std::to_string(challenge.id) + " captured by " +
                                             std::to_string(context.playerId) + " for " +
                                             std::to_string(earned) + " points");
    return rt::Value(challengeReply(context, false));
}

// ---- the end and the rewards ----------------------------------------------------------------------

int64_t challengeSaturatedSum(int64_t a, int64_t b) {
    // Adds two totals that are not negative. If the sum does not fit, it stays at the largest
    // value and does not wrap to a negative total, which would leave everyone without a share.
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<int64_t>::max() : sum;
}

// `pool` times points / total, rounded down; 0 without points.
int64_t challengeShare(int64_t pool, int64_t points, int64_t total) {
    // A pool of 10000 with 1 of 3 points gives 3333; three equal players get 9999 together and the
    // remaining 1 is not handed out. The product is formed in 128 bits because pool times points
    // can exceed 64 bits. The first test also avoids dividing by zero when nobody scored.
    if (total <= 0 || points <= 0 || pool <= 0)
        return 0;
    return static_cast<int64_t>(static_cast<__int128>(pool) * points / total);
}

// Settles one challenge in a fixed order: holding points, winner, rewards, alliance records,
// result row. The first three build on each other, since the points booked for held planets can
// decide both the winner and the shares.
void challengeSettleOne(Database& database, const ChallengeRow& matched, int64_t end, int64_t now) {
    // The holders' points as of the end.
    std::vector<int64_t> heldPlanets;
    {
        // The ids are collected in their own block, so this statement is gone before the loop
        // below starts writing.
        Statement planets = database.query("SELECT planet_id FROM challenge_planets WHERE challenge_id = ? "
                                           "AND player_id > 0 ORDER BY planet_id",
                                           matched.id);
        while (planets.step())
            heldPlanets.push_back(planets.columnInt(0));
    }
    // Points run to the end of the event, not to now, so it makes no difference how late someone
    // first asks.
    for (const int64_t planetId : heldPlanets) {
        if (const auto planet = challengePlanetRow(database, matched.id, planetId))
            challengeAddPoints(database, matched, planet->allianceId, planet->playerId,
                               challengePendingPoints(*planet, end));
    }
    // The totals in matched are older than the points just booked, so the row is read again before
    // the two sides are compared.
    const ChallengeRow challenge = challengeById(database, matched.id).value_or(matched);
    // Equal points give 0, which stands for a draw throughout this code.
    const int64_t winner = challenge.points0 > challenge.points1   ? challenge.alliance0
                           : challenge.points1 > challenge.points0 ? challenge.alliance1
                                                                   : 0;
    // The part of a participant row that the rewards need, kept in memory because the total must
    // be known before the first share can be worked out.
    struct Participant {
        int64_t playerId;
        int64_t allianceId;
        int64_t points;
    };
    std::vector<Participant> participants;
    int64_t total = 0;
    {
        Statement rows = database.query(
            "SELECT player_id, alliance_id, points FROM challenge_participants WHERE challenge_id = ?",
            challenge.id);
        while (rows.step()) {
            // A negative total counts as 0, so it cannot shrink the sum and enlarge the other
            // shares.
            const Participant participant{rows.columnInt(0), rows.columnInt(1),
                                          std::max<int64_t>(rows.columnInt(2), 0)};
            total = challengeSaturatedSum(total, participant.points);
            participants.push_back(participant);
        }
    }
    const ChallengePools pools = challengePools(database, challenge);
    for (const Participant& participant : participants) {
        // The side is the one stored at the match, so a player who has changed alliance since is
        // still paid for the side they fought on. A participant without points gets tokens but no
        // share of the pools.
        const int64_t tokens =
            winner != 0 && participant.allianceId == winner ? kChallengeWinnerTokens : kChallengeOtherTokens;
        database
            .query(
                "INSERT OR IGNORE INTO challenge_rewards (challenge_id, player_id, lunar, star_gems, tokens, "
                "claimed) VALUES (?, ?, ?, ?, ?, 0)",
                challenge.id, participant.playerId, challengeShare(pools.lunar, participant.points, total),
                challengeShare(pools.starGems, participant.points, total), tokens)
            .run();
    }
    // A draw changes no alliance's wins, losses or trophies. Otherwise the winner gains one win
    // and as many trophies as the tier: a tier 3 match adds 3.
    if (winner != 0) {
        const int64_t loser = winner == challenge.alliance0 ? challenge.alliance1 : challenge.alliance0;
        database
            .query(
                "UPDATE alliances SET wins = MIN(wins + 1, ?), trophies = MIN(trophies + ?, ?) WHERE id = ?",
                kChallengeIntMax, std::clamp<int64_t>(challenge.tier, 0, kChallengeIntMax), kChallengeIntMax,
                winner)
            .run();
        database
            .query("UPDATE alliances SET losses = MIN(losses + 1, ?) WHERE id = ?", kChallengeIntMax, loser)
            .run();
    }
    // This row marks the challenge as settled: challengeSettle skips challenges that have one.
    // Without it, the next request would book points and trophies a second time.
    database
        .query("INSERT INTO challenge_results (challenge_id, winner_id, settled_at) VALUES (?, ?, ?)",
               challenge.id, winner, now)
        .run();
    rt::Log::info(kChallengeServicesLog, "challenge " + std::to_string(challenge.id) + " ended " +
                                             std::to_string(challenge.points0) + " to " +
                                             std::to_string(challenge.points1) + ", winner " +
                                             std::to_string(winner));
}

// Every challenge whose event has ended is settled once, the first time
// anyone asks after the end.
void challengeSettle(Database& database, int64_t now) {
    // Without content the point constants cannot be read, so nothing is settled yet. The
    // challenges stay without a result row and are found again once the content is there.
    if (!challengeContentLoaded())
        return;
    std::vector<std::pair<int64_t, int64_t>> ended;
    {
        // The event's end second itself already counts as ended, as it does in challengeStanding.
        // Events are not limited to the current one, so older challenges are caught up as well, in
        // order of id.
        Statement rows = database.query(
            "SELECT challenges.id, challenge_events.finished_at FROM challenges JOIN challenge_events ON "
            "challenge_events.id = challenges.event_id WHERE challenge_events.finished_at <= ? AND "
            "challenges.id "
            "NOT IN (SELECT challenge_id FROM challenge_results) ORDER BY challenges.id",
            now);
        // The list is completed before any settlement starts, because settling adds rows to
        // challenge_results, which this query reads.
        while (rows.step())
            ended.emplace_back(rows.columnInt(0), rows.columnInt(1));
    }
    for (const auto& [id, end] : ended) {
        if (const auto challenge = challengeById(database, id))
            challengeSettleOne(database, *challenge, end, now);
    }
}

// Marks the caller's reward as claimed. Only the claimed flag is written here; no balance is
// changed on the server.
ServiceResult claimChallengeReward(ServiceContext& context, const rt::Array& params) {
    constexpr const char* service = "claimChallengeReward";
    if (!challengeContentLoaded())
        return challengeRefusal(context, service, kChallengeUnavailable);
    const auto challengeId = challengeIdParam(params, 0);
    if (!challengeId)
        return challengeRefusal(context, service, kChallengeClaimRefused);
    // The claim may be the first request after the end, and the reward row exists only once the
    // challenge is settled.
    challengeSettle(context.database, context.serverTime);
    // One test covers an unknown challenge, one that has not been settled and a player who took no
    // part.
    if (!challengeRewardRow(context.database, *challengeId, context.playerId))
        return challengeRefusal(context, service, kChallengeClaimRefused);
    // The condition on claimed lets the update take effect once. A repeated claim is answered with
    // success and rewardClaimed 1 as well, but with changed false.
    context.database
        .query("UPDATE challenge_rewards SET claimed = 1 WHERE challenge_id = ? AND player_id = ? AND "
               "claimed = 0",
               *challengeId, context.playerId)
        .run();
    const bool changed = context.database.changes() > 0;
    if (changed)
        rt::Log::info(kChallengeServicesLog, "reward of challenge " + std::to_string(*challengeId) +
                                                 " claimed by " + std::to_string(context.playerId));
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    reply->set("rewardClaimed", rt::Value(1));
    reply->set("changed", rt::Value(changed));
    return rt::Value(reply);
}

// Answers success so that the client can go on, but applies nothing: the server keeps the
// constants of its own content.
ServiceResult setChallengeConstantOverrides(ServiceContext& context, const rt::Array&) {
    rt::Log::info(kChallengeServicesLog,
                  "setChallengeConstantOverrides of player " + std::to_string(context.playerId) + " ignored");
    auto reply = rt::Object::create();
    reply->set("success", rt::Value(true));
    return rt::Value(reply);
}

// ---- the operator's commands --------------------------------------------------------------------

std::optional<int64_t> challengeAdminSeconds(const AdminOptions& options, std::string_view name) {
    // Despite its name it also reads the tier and the pool sizes: any whole number from 0 to the
    // 32-bit maximum. A missing option and a bad value both give none, so callers test
    // options.count first where the option may be left out.
    const auto value = adminOptionWhole(options, name);
    if (!value || *value < 0 || *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return value;
}

std::optional<int64_t> challengeAdminId(const AdminOptions& options, std::string_view name) {
    // Starts at 1 because 0 means no alliance, no player or no winner in the tables.
    const auto value = adminOptionWhole(options, name);
    if (!value || *value < 1 || *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return value;
}

std::string challengeAdminText(const AdminOptions& options, std::string_view name) {
    // A missing option gives an empty text. For rarity and ships that is also the column default.
    const auto found = options.find(name);
    return found == options.end() ? std::string() : found->second;
}

// Ship counts a map can mean: whole numbers from 0 to the most planets a map
// has, as the clients would draw them; anything else is refused at the match.
bool challengeAdminShipsFit(const std::string& text) {
    // Splits at single spaces and tests each piece. "5 3 0" passes, while "5 2.5" and "5 -1" do
    // not. Empty pieces are skipped, so an empty text or a doubled space is accepted.
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(' ', begin);
        const std::string piece =
            text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const double count = rt::Value(piece).toNumber();
        // The negated test also refuses a piece that converts to NaN.
        if (!piece.empty() &&
            !(count >= 0 && count <= AllianceManager::kChallengeMaxPlanets && count == std::trunc(count)))
            return false;
        if (end == std::string::npos)
            return true;
        begin = end + 1;
    }
}

// The commands return 0 when done, 2 for wrong options and 1 when the request does not fit the
// stored data. The three times must rise strictly, because the status timeline takes for granted
// that registration opens before the start and the end follows it.
int challengeAdminEvent(Database& database, const AdminOptions& options, std::ostream& out,
                        std::ostream& errors) {
    const auto registration = challengeAdminSeconds(options, "register");
    const auto start = challengeAdminSeconds(options, "start");
    const auto end = challengeAdminSeconds(options, "end");
    if (!registration || !start || !end || *registration >= *start || *start >= *end) {
        errors
            << "standin admin: challenge-event needs --register, --start and --end (server seconds, in that "
               "order)\n";
        return 2;
    }
    database
        .query("INSERT INTO challenge_events (registration_at, started_at, finished_at) VALUES (?, ?, ?)",
               *registration, *start, *end)
        .run();
    out << "challenge event " << database.lastInsertId() << " added\n";
    return 0;
}

int challengeAdminMatch(Database& database, const AdminOptions& options,
                        const std::vector<std::string>& operands, std::ostream& out, std::ostream& errors,
                        int64_t now) {
    // Creates a challenge between two alliances and fixes what belongs to it: map inputs, pools
    // and participants. The operator's choice decides, and registrations are not consulted.
    const auto eventId = challengeAdminId(options, "event");
    const auto first = challengeAdminId(options, "alliances");
    // --alliances carries only the first id; the second arrives as a loose operand. It is put
    // under the same option name so that both go through the same check.
    AdminOptions second;
    if (operands.size() == 1)
        second.emplace("alliances", operands.front());
    const auto other = challengeAdminId(second, "alliances");
    // For each optional value, leaving it out gives a default while a bad value gives none and
    // ends in the usage message. For the seed both cases give none, so the test below looks at
    // options.count again.
    const auto tier = options.count("tier") ? challengeAdminSeconds(options, "tier")
                                            : std::optional<int64_t>(kChallengeDefaultTier);
    const auto seed = options.count("seed") ? challengeAdminId(options, "seed") : std::optional<int64_t>();
    // Here -1 means not given. A given pool is 0 or more, so an explicit 0 is kept and not
    // replaced by the default.
    const auto lunarPool = options.count("lunar-pool") ? challengeAdminSeconds(options, "lunar-pool")
                                                       : std::optional<int64_t>(-1);
    const auto gemsPool =
        options.count("gems-pool") ? challengeAdminSeconds(options, "gems-pool") : std::optional<int64_t>(-1);
    if (!eventId || !first || !other || *first == *other || !tier || (options.count("seed") && !seed) ||
        !lunarPool || !gemsPool) {
        errors
            << "standin admin: challenge-match needs --event <id> --alliances <a> <b> and optionally --tier "
               "<t>, --rarity <text>, --ships <text>, --seed <n>, --lunar-pool <n>, --gems-pool <n>\n";
        return 2;
    }
    // Checked before anything is stored, because the ships text is saved as typed and parsed again
    // whenever the map is drawn.
    if (!challengeAdminShipsFit(challengeAdminText(options, "ships"))) {
        errors << "standin admin: challenge-match: --ships takes counts from 0 to "
               << AllianceManager::kChallengeMaxPlanets << ", one a level\n";
        return 2;
    }
    Statement event = database.query("SELECT 1 FROM challenge_events WHERE id = ?", *eventId);
    if (!event.step()) {
        errors << "standin admin: no challenge event " << *eventId << "\n";
        return 1;
    }
    // Both alliances are checked before the first insert, so a refusal leaves no half-made match
    // behind.
    for (const int64_t allianceId : {*first, *other}) {
        Statement alliance = database.query("SELECT 1 FROM alliances WHERE id = ?", allianceId);
        if (!alliance.step()) {
            errors << "standin admin: no alliance " << allianceId << "\n";
            return 1;
        }
        if (challengeOfAlliance(database, *eventId, allianceId)) {
            errors << "standin admin: alliance " << allianceId << " already has a challenge in event "
                   << *eventId << "\n";
            return 1;
        }
    }
    // The seed is stored as the challenge id, since the map is drawn from the id. An id already in
    // use breaks the primary key and the insert fails.
    if (seed) {
        database
            .query("INSERT INTO challenges (id, event_id, alliance_id0, alliance_id1, tier, rarity, ships, "
                   "player_count, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)",
                   *seed, *eventId, *first, *other, *tier, challengeAdminText(options, "rarity"),
                   challengeAdminText(options, "ships"), now)
            .run();
    } else {
        // Without a seed the table assigns the next id, and that id then decides the map.
        database
            .query("INSERT INTO challenges (event_id, alliance_id0, alliance_id1, tier, rarity, ships, "
                   "player_count, created_at) VALUES (?, ?, ?, ?, ?, ?, 0, ?)",
                   *eventId, *first, *other, *tier, challengeAdminText(options, "rarity"),
                   challengeAdminText(options, "ships"), now)
            .run();
    }
    // Must be read before the inserts into other tables below, which would change it. It gives the
    // id in both cases, chosen or assigned.
    const int64_t challengeId = database.lastInsertId();
    // The new challenge has no pool row yet, so challengePools returns the defaults for its tier.
    // Each pool falls back on its own: --gems-pool alone leaves the lunar default in place.
    if (const auto row = challengeById(database, challengeId)) {
        // The pools are fixed at the match too.
        const ChallengePools defaults = challengePools(database, *row);
        database
            .query("INSERT INTO challenge_reward_pools (challenge_id, lunar, star_gems) VALUES (?, ?, ?)",
                   challengeId, *lunarPool >= 0 ? *lunarPool : defaults.lunar,
                   *gemsPool >= 0 ? *gemsPool : defaults.starGems)
            .run();
    }
    // The participants are fixed now; members who join later watch.
    database
        .query(
            "INSERT INTO challenge_participants (challenge_id, player_id, alliance_id, points) SELECT ?, "
            "player_id, alliance_id, 0 FROM alliance_members WHERE alliance_id IN (?, ?) AND rank >= 0 AND "
            "rank <= ?",
            challengeId, *first, *other, AllianceManager::kAllianceRankCadet)
        .run();
    // The count can be set only after the participants are inserted. It is one of the map inputs,
    // so it must be final before the map is first drawn.
    database
        .query("UPDATE challenges SET player_count = (SELECT COUNT(*) FROM challenge_participants WHERE "
               "challenge_id = ?) WHERE id = ?",
               challengeId, challengeId)
        .run();
    const auto row = challengeById(database, challengeId);
    out << "challenge " << challengeId << " of event " << *eventId << " matched: alliances " << *first
        << " and " << *other << ", " << (row ? row->playerCount : 0) << " players\n";
    return 0;
}

// Puts a planet into a participant's hands without a battle. Only the planet row is written;
// points and tallies stay as they are.
int challengeAdminCapture(Database& database, const AdminOptions& options, std::ostream& out,
                          std::ostream& errors, int64_t now) {
    const auto challengeId = challengeAdminId(options, "challenge");
    const auto planet = adminOptionWhole(options, "planet");
    const auto playerId = challengeAdminId(options, "player");
    // Moves the capture into the past, which gives the holding a head start: at 10000, --ago 7200
    // stores 2800 and the holding points count from there.
    const auto ago = options.count("ago") ? challengeAdminSeconds(options, "ago") : std::optional<int64_t>(0);
    const std::string partyText = challengeAdminText(options, "party");
    const std::vector<int32_t> party = challengeParty(partyText);
    if (!challengeId || !planet || *planet < 0 || *planet >= AllianceManager::kChallengeMaxPlanets ||
        !playerId || !ago || party.size() != kChallengePartySize) {
        errors << "standin admin: challenge-capture needs --challenge <id> --planet <0..99> --player <id> "
                  "--party "
                  "\"<six indexes>\" and optionally --ago <seconds>\n";
        return 2;
    }
    Statement participant = database.query(
        "SELECT alliance_id FROM challenge_participants WHERE challenge_id = ? AND player_id = ?",
        *challengeId, *playerId);
    if (!participant.step()) {
        errors << "standin admin: player " << *playerId << " takes no part in challenge " << *challengeId
               << "\n";
        return 1;
    }
    // The side comes from the participant row and not from an option, so planet and player cannot
    // end up on different sides.
    const int64_t allianceId = participant.columnInt(0);
    // Written anew from the parsed numbers, so extra spaces or words after the sixth index do not
    // reach the table.
    std::string stored;
    for (const int32_t index : party)
        stored += (stored.empty() ? "" : " ") + std::to_string(index);
    database
        .query("INSERT INTO challenge_planets (challenge_id, planet_id, alliance_id, player_id, party, "
               "captured_at, "
               "capture_count, battle_record_id) VALUES (?, ?, ?, ?, ?, ?, 1, 0) ON CONFLICT (challenge_id, "
               "planet_id) DO UPDATE SET alliance_id = excluded.alliance_id, player_id = excluded.player_id, "
               "party "
               "= excluded.party, captured_at = excluded.captured_at, capture_count = capture_count + 1",
               *challengeId, *planet, allianceId, *playerId, stored, now - *ago)
        .run();
    out << "planet " << *planet << " of challenge " << *challengeId << " held by player " << *playerId
        << "\n";
    return 0;
}

} // namespace

// Reads a data file from disk for a server that has no client in its process. It returns false
// with a message if the file is missing or cannot be read; the content flag is then not set.
bool loadChallengeContent(const std::filesystem::path& dataFile, std::ostream& errors) {
    std::ifstream file(dataFile, std::ios::binary);
    if (!file) {
        errors << "standin: no data file " << dataFile.string() << "\n";
        return false;
    }
    const std::vector<uint8_t> content((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
    try {
        managers::bindEngineServices();
        // The asset manager may already be running in this process, and then it is not initialised
        // a second time.
        if (!managers::SnoAssetManager::inited())
            managers::SnoAssetManager::init();
        rt::ByteArray bytes(content);
        // The data file as a client reads it: unscrambled, inflated under the cap.
        managers::SnoAssetManager::decrypt(bytes);
        managers::SnoAssetManager::inflateCapped(bytes);
        // The steps before leave the position wherever they ended, so it is set back to the start
        // of the data before parsing.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
    } catch (const rt::Error& failure) {
        errors << "standin: data file " << dataFile.string() << ": " << failure.what() << "\n";
        return false;
    }
    // Reached only after the whole file was parsed, so a broken file never opens the challenge
    // requests.
    useLoadedChallengeContent();
    return true;
}

// Expects the global data to be loaded already. The flag is set last, because other threads may
// start answering challenge requests as soon as it is true.
void useLoadedChallengeContent() {
    game::Macro::init();
    AllianceManager::init();
    challengeContentLoaded() = true;
}

// Sets only the flag. The caller must make sure that the macro and alliance tables are already
// initialised in this process.
void shareChallengeContentWithClient() {
    challengeContentLoaded() = true;
}

// Closes the gate but frees nothing: the loaded tables stay in memory, and handlers refuse or
// ignore requests until the flag is set again.
void dropChallengeContent() {
    challengeContentLoaded() = false;
}

// Lets other code trigger the settlement that challengeReply runs for itself. It does nothing
// without content or when no ended challenge is open.
void settleEndedChallenges(Database& database, int64_t now) {
    challengeSettle(database, now);
}

// Gives the challenge a player may still want a reward from: the latest one that ended within the
// reward window and in which the player took part. It goes by the participant row, so a player who
// has left the alliance still gets it. A claimed reward does not hide it; the participant object
// says whether it was claimed.
std::optional<rt::Value> challengeRewardState(Database& database, int64_t playerId, int64_t now) {
    if (!challengeContentLoaded() || playerId <= 0)
        return std::nullopt;
    // Settling first makes sure that the object built below already carries the winner and the
    // rewards.
    challengeSettle(database, now);
    Statement row = database.query(
        "SELECT challenges.id, challenge_events.id, challenge_events.registration_at, "
        "challenge_events.started_at, challenge_events.finished_at FROM challenges JOIN "
        "challenge_participants "
        "ON challenge_participants.challenge_id = challenges.id JOIN challenge_events ON challenge_events.id "
        "= "
        "challenges.event_id WHERE challenge_participants.player_id = ? AND challenge_events.finished_at <= "
        "? "
        "AND challenge_events.finished_at > ? ORDER BY challenge_events.finished_at DESC, challenges.id DESC "
        "LIMIT 1",
        playerId, now, now - kChallengeRewardStateSeconds);
    if (!row.step())
        return std::nullopt;
    const ChallengeEventRow event{row.columnInt(1), row.columnInt(2), row.columnInt(3), row.columnInt(4)};
    const auto challenge = challengeById(database, row.columnInt(0));
    if (!challenge)
        return std::nullopt;
    // The status comes from the event alone, because the alliance's standing may already belong to
    // a newer event. The participants are always included.
    return challengeObject(database, *challenge, challengeEventStatus(event, now), true, playerId);
}

// Adds the challenge status to an object built elsewhere. It needs no content and settles nothing.
// The challenge id is 0 before the start and without a match, and it stays set while the challenge
// is closing or ended.
void addChallengeStanding(Database& database, int64_t allianceId, int64_t now, rt::Object& object) {
    const ChallengeStanding standing = challengeStanding(database, allianceId, now);
    object.set("status", rt::Value::fromInteger(standing.status));
    object.set("active_challenge_id",
               rt::Value::fromInteger(standing.challenge ? standing.challenge->id : 0));
}

// The dispatch in runChallengeAdminCommand treats whatever is not an event or a match as a
// capture, so a new name added here needs its own branch there.
bool isChallengeAdminCommand(std::string_view command) {
    return command == "challenge-event" || command == "challenge-match" || command == "challenge-capture";
}

int runChallengeAdminCommand(std::string_view command, const AdminOptions& options,
                             const std::vector<std::string>& operands, std::ostream& out,
                             std::ostream& errors, int64_t now) {
    const auto dbPath = options.find("db");
    if (dbPath == options.end() || dbPath->second.empty()) {
        errors << "standin admin: --db is required\n";
        return 2;
    }
    // Only the match command takes an operand, the second alliance. Any other loose word is
    // reported, so a mistyped option does not go unnoticed.
    if (!operands.empty() && !(command == "challenge-match" && operands.size() == 1)) {
        errors << "standin admin: " << command << ": unexpected " << operands.front() << "\n";
        return 2;
    }
    const auto database = openAdminStorage(dbPath->second, errors);
    if (!database)
        return 1;
    // A database failure in any of the commands, such as a seed that is already taken, ends as a
    // message and exit code 1.
    try {
        if (command == "challenge-event")
            return challengeAdminEvent(*database, options, out, errors);
        if (command == "challenge-match")
            return challengeAdminMatch(*database, options, operands, out, errors, now);
        return challengeAdminCapture(*database, options, out, errors, now);
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
}

// Declares the tables and binds the request names to their handlers. The primary keys carry rules
// used above: one registration per alliance and event, one row per planet, one attack row and one
// reward per participant, and one result per challenge. The upserts and the ignored inserts depend
// on them.
void registerChallengeServices(ServiceRegistry& services) {
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS challenge_events (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            registration_at INTEGER NOT NULL,
            started_at INTEGER NOT NULL,
            finished_at INTEGER NOT NULL
        );
        CREATE TABLE IF NOT EXISTS challenge_registrations (
            event_id INTEGER NOT NULL,
            alliance_id INTEGER NOT NULL,
            registered_at INTEGER NOT NULL,
            PRIMARY KEY (event_id, alliance_id)
        );
        CREATE TABLE IF NOT EXISTS challenges (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            event_id INTEGER NOT NULL,
            alliance_id0 INTEGER NOT NULL,
            alliance_id1 INTEGER NOT NULL,
            tier INTEGER NOT NULL DEFAULT 1,
            rarity TEXT NOT NULL DEFAULT '',
            ships TEXT NOT NULL DEFAULT '',
            player_count INTEGER NOT NULL DEFAULT 0,
            points0 INTEGER NOT NULL DEFAULT 0,
            points1 INTEGER NOT NULL DEFAULT 0,
            created_at INTEGER NOT NULL
        );
        CREATE TABLE IF NOT EXISTS challenge_participants (
            challenge_id INTEGER NOT NULL,
            player_id INTEGER NOT NULL,
            alliance_id INTEGER NOT NULL,
            points INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (challenge_id, player_id)
        );
        CREATE TABLE IF NOT EXISTS challenge_planets (
            challenge_id INTEGER NOT NULL,
            planet_id INTEGER NOT NULL,
            alliance_id INTEGER NOT NULL DEFAULT 0,
            player_id INTEGER NOT NULL DEFAULT 0,
            party TEXT NOT NULL DEFAULT '',
            captured_at INTEGER,
            capture_count INTEGER NOT NULL DEFAULT 0,
            battle_record_id INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (challenge_id, planet_id)
        ))sql");
    // Each participant's fuel, pending attack and tallies; each planet's last
    // attack by each participant; every battle a result was accepted for.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS challenge_attacks (
            challenge_id INTEGER NOT NULL,
            player_id INTEGER NOT NULL,
            fuel INTEGER NOT NULL,
            fuel_at INTEGER NOT NULL,
            planet_id INTEGER NOT NULL DEFAULT -1,
            defender_id INTEGER NOT NULL DEFAULT 0,
            started_at INTEGER NOT NULL DEFAULT 0,
            stolen_holder_id INTEGER NOT NULL DEFAULT 0,
            attack_count INTEGER NOT NULL DEFAULT 0,
            attack_success_count INTEGER NOT NULL DEFAULT 0,
            neutral_attack_count INTEGER NOT NULL DEFAULT 0,
            neutral_attack_success_count INTEGER NOT NULL DEFAULT 0,
            defense_count INTEGER NOT NULL DEFAULT 0,
            defense_success_count INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (challenge_id, player_id)
        );
        CREATE TABLE IF NOT EXISTS challenge_planet_attacks (
            challenge_id INTEGER NOT NULL,
            planet_id INTEGER NOT NULL,
            player_id INTEGER NOT NULL,
            attacked_at INTEGER NOT NULL,
            PRIMARY KEY (challenge_id, planet_id, player_id)
        );
        CREATE TABLE IF NOT EXISTS challenge_reported_battles (
            battle_id INTEGER PRIMARY KEY
        ))sql");
    // The end: each challenge's pools (set at the match), its result once
    // settled, and each participant's reward and claim.
    services.addSchema(R"sql(
        CREATE TABLE IF NOT EXISTS challenge_reward_pools (
            challenge_id INTEGER PRIMARY KEY,
            lunar INTEGER NOT NULL,
            star_gems INTEGER NOT NULL
        );
        CREATE TABLE IF NOT EXISTS challenge_results (
            challenge_id INTEGER PRIMARY KEY,
            winner_id INTEGER NOT NULL,
            settled_at INTEGER NOT NULL
        );
        CREATE TABLE IF NOT EXISTS challenge_rewards (
            challenge_id INTEGER NOT NULL,
            player_id INTEGER NOT NULL,
            lunar INTEGER NOT NULL,
            star_gems INTEGER NOT NULL,
            tokens INTEGER NOT NULL,
            claimed INTEGER NOT NULL DEFAULT 0,
            PRIMARY KEY (challenge_id, player_id)
        ))sql");
    services.add("getChallengeInfo", getChallengeInfo);
    services.add("getChallengeInfoWithPlayers", getChallengeInfoWithPlayers);
    services.add("getChallengePlanetInfo", getChallengePlanetInfo);
    services.add("registerForChallenge", registerForChallenge);
    services.add("deregisterFromChallenge", deregisterFromChallenge);
    services.add("abandonChallengePlanet", abandonChallengePlanet);
    services.add("startChallengeBattle", startChallengeBattle);
    // The one handler here wrapped in AnsweredRequests::once. Run a second time for the same
    // battle, the handler itself would refuse, because the first run records the battle and clears
    // the pending attack.
    services.add("reportChallengeBattleResult",
                 AnsweredRequests::once("reportChallengeBattleResult", 7, reportChallengeBattleResult));
    services.add("planetStolen", planetStolen);
    services.add("claimChallengeReward", claimChallengeReward);
    services.add("setChallengeConstantOverrides", setChallengeConstantOverrides);
}

} // namespace standin
