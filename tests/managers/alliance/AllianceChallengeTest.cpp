// The alliance challenge's mirror: replies merged from a fixture of server
// bodies, registration, pets, team size, fuel and pending points, and the
// battles' start and reports, over a recording game and a fake server.
#include "managers/alliance/AllianceManager.h"

#include "managers/ManagerTestSupport.h"

#include "engine/app/Globals.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/alliance/ChallengeScreenServices.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/challenge/ChallengePoints.h"
#include "managers/challenge/ChallengeServices.h"
#include "managers/challenge/vo/ChallengeEventStateVO.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using managers::AllianceChallengeServices;
using managers::AllianceManager;
using managers::TransactionManager;

constexpr int32_t kChallengeTestPlayer = 501;
constexpr int32_t kChallengeTestAlliance = 5;
constexpr int32_t kChallengeTestRival = 6;
// The server time that the tests run at, in seconds. Other times are written as offsets from it:
// the event runs from 96400 to 103600, so the clock stands exactly in its middle.
constexpr double kChallengeTestNow = 100000;

// Notes what the alliance code tells the game, so that tests can compare lists. For the dialogs
// the first argument is dropped and the text kept, which is the server's error message in the
// tests of refused battles.
class ChallengeTestAllianceServices final : public managers::AllianceServices {
public:
    bool playerDataLoaded() override { return true; }
    // Matches the alliance that becomeMember() puts the player in, so the membership reply does
    // not look like a change of alliance.
    int32_t lastAllianceId() override { return kChallengeTestAlliance; }
    void dispatchPlayerEvent(std::string_view type) override { events.emplace_back(type); }
    void challengeInfoDialog(std::string_view, std::string_view text) override { dialogs.emplace_back(text); }
    void challengeMapInfoDialog(std::string_view, std::string_view text) override {
        mapDialogs.emplace_back(text);
    }
    // Starts and ends go into one list. The tests can then check that a loading key is cleared
    // again, and also in which order several keys were opened and closed.
    void startLoading(std::string_view key) override { loading.push_back("start " + std::string(key)); }
    void doneLoading(std::string_view key) override { loading.push_back("done " + std::string(key)); }
    std::vector<std::string> events;
    std::vector<std::string> dialogs;
    std::vector<std::string> mapDialogs;
    std::vector<std::string> loading;
};

// Stands in for the player's side of the challenge: the saved id, the fuel, party and pets, the
// loaded players and the screens. Reads come from plain fields that a test fills in, and actions
// are counted or listed.
class ChallengeTestGame final : public AllianceChallengeServices {
public:
    bool hasPlayer() override { return true; }
    int32_t localPlayerId() override { return kChallengeTestPlayer; }
    // One slot serves two purposes. A challenge that has begun stores its own id (12345), while an
    // announced event stores its id negated (-7 for event 7), so the two cannot be confused.
    int32_t lastChallengeId() override { return last; }
    void setLastChallengeId(int32_t id) override { last = id; }
    void initializeChallengeFuel(double start) override { fuelStarts.push_back(start); }
    // Gives the position of the pet in the party, or -1 when it is not in it. With the party {3,
    // 4, 8}, index 8 gives 2 and index 5 gives -1. The party id is ignored because the fake holds
    // a single party.
    int32_t partySlotOfPet(int32_t index, int32_t) override {
        const auto found = std::find(party.begin(), party.end(), index);
        return found == party.end() ? -1 : static_cast<int32_t>(found - party.begin());
    }
    void removeFromParty(int32_t index, int32_t) override {
        party.erase(std::find(party.begin(), party.end(), index));
    }
    void clearParty(int32_t partyId) override { cleared.push_back(partyId); }
    void listenForPetChanges(bool listen) override { listening = listen; }
    // Comes out in ascending order because `pets` is a std::map. The test of the available pets
    // relies on this when it expects the reverse order.
    std::vector<int32_t> petIndexes() override {
        std::vector<int32_t> indexes;
        for (const auto& [index, pet] : pets)
            indexes.push_back(index);
        return indexes;
    }
    // The result has one entry per index asked for, with nullptr for an index that has no pet, so
    // positions still match the request.
    std::vector<PetPtr> partyablePets(const std::vector<int32_t>& indexes) override {
        std::vector<PetPtr> result;
        for (const int32_t index : indexes)
            result.push_back(pets.count(index) != 0 ? pets[index] : nullptr);
        return result;
    }
    // An unknown id gives a default record instead of failing, and the code under test has to take
    // that as a player who must be loaded first.
    LoadedPlayer findPlayer(int32_t id) override {
        return players.count(id) != 0 ? players[id] : LoadedPlayer{};
    }
    // Leaves the player known but with the second flag off and a load time of NAN, as while a
    // reload is under way. The load does not finish by itself: the test runs `waiting` when it
    // wants the player to arrive.
    void reloadPlayer(int32_t id) override {
        reloads.push_back(id);
        players[id] = LoadedPlayer{true, false, false, NAN};
    }
    // Holds the newest callback and ignores the player id, so a test can have one load outstanding
    // at a time.
    void whenPlayerLoaded(int32_t, std::function<void()> callback) override { waiting = std::move(callback); }
    void challengeAnnounceDialog() override { ++announcements; }
    void beginChallengeDialog(std::string_view, std::string_view,
                              const std::shared_ptr<managers::vo::ChallengeStateVO>&) override {
        ++begins;
    }
    void exitChallengeUi() override { ++exits; }
    void updateChallengeMap() override { ++updates; }
    void consumeChallengeFuel(double amount) override { fuelSpent.push_back(amount); }
    void removeChallengeScreen() override { ++screensRemoved; }
    void startBattleWithChallengePlanet(const std::shared_ptr<managers::ChallengePlanet>& planet) override {
        battles.push_back(planet);
    }

    int32_t last = 0;
    std::vector<double> fuelStarts;
    std::vector<int32_t> party;
    std::vector<int32_t> cleared;
    bool listening = false;
    std::map<int32_t, PetPtr> pets;
    std::map<int32_t, LoadedPlayer> players;
    std::vector<int32_t> reloads;
    // Run by the tests through std::exchange, which empties it before the call. A callback that
    // starts another wait would then not have its new entry wiped.
    std::function<void()> waiting;
    int announcements = 0;
    int begins = 0;
    int exits = 0;
    int updates = 0;
    std::vector<double> fuelSpent;
    int screensRemoved = 0;
    std::vector<std::shared_ptr<managers::ChallengePlanet>> battles;
};

// Defenders of loaded players: a live pet for the indexes in `alive`.
class ChallengeTestDefenders final : public managers::ChallengeServices {
public:
    // The list has one entry per index of the party, in its order, with nullptr for an index that
    // is not in `alive`. With the party 1 to 6 and alive {4}, the fourth entry alone is a pet, so
    // the planet still has a defender.
    std::optional<MonsterList> defendingMonsters(int32_t, const std::vector<int32_t>& party) override {
        MonsterList list;
        for (const int32_t index : party)
            list.push_back(std::find(alive.begin(), alive.end(), index) != alive.end() ? pet : nullptr);
        return list;
    }
    std::vector<int32_t> alive;
    // One pet object stands for each living defender, since the tests care whether a defender is
    // there and not which one it is.
    std::shared_ptr<engine::Monster> pet;
};

// Builds the reply objects of this fixture. Members are set in the order given, and a value of
// undefined would still be set under its key.
rt::Value challengeObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return rt::Value(object);
}

rt::Value challengeList(std::vector<rt::Value> values) {
    auto list = rt::Array::create();
    for (auto& value : values)
        list->push(value);
    return rt::Value(list);
}

rt::Value challengeInts(std::vector<int32_t> values) {
    std::vector<rt::Value> items;
    for (const int32_t value : values)
        items.emplace_back(value);
    return challengeList(items);
}

// A player id of 0 means a neutral planet, and its defending party is then null. With a holder the
// party is the six pets 1 to 6. The capture time defaults to NAN, which stands for no capture.
rt::Value challengePlanet(int32_t id, int32_t alliance = 0, int32_t player = 0, double capture = NAN) {
    return challengeObject(
        {{"planetId", rt::Value(id)},
         {"defendingAllianceId", rt::Value(alliance)},
         {"defendingPlayerId", rt::Value(player)},
         {"defendingParty", player ? challengeInts({1, 2, 3, 4, 5, 6}) : rt::Value::null()},
         {"captureTimeSec", rt::Value(capture)}});
}

// The ids are 0 to count - 1 in order, so a planet's id is also its position in the list. Tests
// that replace one entry with setAt(id, ...) depend on that.
rt::Value challengePlanets(int32_t count) {
    std::vector<rt::Value> planets;
    for (int32_t id = 0; id < count; ++id)
        planets.push_back(challengePlanet(id));
    return challengeList(planets);
}

// The default planet list is built anew at each call, since C++ evaluates a default argument per
// call, so records do not share an array. The id 12345 is the same as the active challenge id that
// becomeMember() reports, and the event id 7 fits challengeEvent(7).
rt::Value challengeRecord(int32_t points0, int32_t points1, rt::Value planets = challengePlanets(10),
                          int32_t status = AllianceManager::kChallengeStatusActive) {
    return challengeObject({{"challengeEventId", rt::Value(7)},
                            {"challengeId", rt::Value(12345)},
                            {"status", rt::Value(status)},
                            {"allianceId0", rt::Value(kChallengeTestAlliance)},
                            {"allianceId1", rt::Value(kChallengeTestRival)},
                            {"points0", rt::Value(points0)},
                            {"points1", rt::Value(points1)},
                            {"playerCount", rt::Value(12)},
                            {"tier", rt::Value(2)},
                            {"rarityOrderDistribution", rt::Value("3 2 0 0")},
                            {"spaceshipDistribution", rt::Value("0 0 5")},
                            {"challengePlanets", planets}});
}

// The window reaches one hour to either side of the test's clock. At that clock half of it has
// passed and 3600 seconds remain.
rt::Value challengeEvent(int32_t id) {
    return challengeObject({{"challengeEventId", rt::Value(id)},
                            {"status", rt::Value(1)},
                            {"startTimeSec", rt::Value(kChallengeTestNow - 3600)},
                            {"endTimeSec", rt::Value(kChallengeTestNow + 3600)}});
}

// Carries no points and no rewardClaimed member. A test that needs either adds it to the object,
// and a participant's shown points come from pending ones alone.
rt::Value challengeParticipant(int32_t id, std::vector<int32_t> defending = {}) {
    return challengeObject({{"playerId", rt::Value(id)},
                            {"allianceId", rt::Value(kChallengeTestAlliance)},
                            {"defendingPets", challengeInts(std::move(defending))}});
}

// A reply body; an undefined part is left out.
rt::Value challengeReply(int32_t status, rt::Value event, rt::Value record, rt::Value player) {
    // Leaving a member out is different from sending it empty: a reply without "challenge" ends
    // the held challenge, which several tests use on purpose.
    auto body = rt::Object::create();
    body->set("success", rt::Value(true));
    body->set("status", rt::Value(status));
    if (!event.isUndefined())
        body->set("challengeEvent", event);
    if (!record.isUndefined())
        body->set("challenge", record);
    if (!player.isUndefined())
        body->set("challengePlayer", player);
    return rt::Value(body);
}

// Makes a typed vector under a class alias, the form in which the definition tables are written to
// and read from the byte array.
rt::Value challengeVector(const char* alias, std::vector<rt::Value> items) {
    auto vector = rt::VectorObject::create(alias);
    vector->items() = std::move(items);
    return rt::Value(vector);
}

// Each row becomes a vector of doubles of its own, so rows of one macro may differ in length, as
// {{5}} and {{4, 2, 30}, {8, 5, 45}} do across the macros loaded below.
rt::Value challengeMacro(int32_t id, std::string_view name, std::vector<std::vector<double>> rows) {
    auto record = std::make_shared<game::MacroValVO>();
    record->id = id;
    record->name = std::string(name);
    auto list = rt::Array::create();
    for (auto& row : rows)
        list->push(rt::Value(rt::Vector<double>::create(row)));
    record->valArr = rt::Value(list);
    return rt::Value(record);
}

// A null file leaves m_Filenames as the tag was created, which gives one definition in the table a
// planet without any picture.
rt::Value challengePlanetTag(int32_t id, const char* file) {
    auto tag = std::make_shared<managers::ChallengePlanetTag>();
    tag->id = id;
    tag->m_LocName = "planet_" + std::to_string(id);
    if (file) {
        auto filename = std::make_shared<engine::vo::FilenameTagVO>();
        filename->_filename = file;
        tag->m_Filenames = challengeVector(engine::vo::FilenameTagVO::kAlias, {rt::Value(filename)});
    }
    return rt::Value(tag);
}

// Feeds server replies straight into AllianceManager and watches three sides of it: the held
// state, the calls to the recording services and the requests that reach the fake server. A test
// usually makes the player a member first, since a challenge reply without a fitting alliance
// record is turned away.
class AllianceChallengeTest : public vex::test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        game::Globals::phpSessID = "sess-1";
        game::Globals::setSessionKey("key-1");
        TransactionManager::init();
        // Must stand before anything is sent, so that requests made by a test's first steps find
        // an answer.
        answerTransactionsWithGoodReplies();
        alliance = std::make_shared<ChallengeTestAllianceServices>();
        managers::AllianceServices::install(alliance);
        AllianceChallengeServices::install(game);
        managers::ChallengeServices::install(defenders);
        // Set at the end of the setup, so the rules of a test start from 100000 whatever the steps
        // before did to the clock.
        managers::TimeManager::setServerTime(kChallengeTestNow);
    }
    // The services go first, so that the resets after them cannot call into this test's objects.
    // Definitions and global data are cleared as well because loadDefinitions() fills process-wide
    // tables that the next test would otherwise inherit.
    void TearDown() override {
        managers::ChallengeServices::install(nullptr);
        AllianceChallengeServices::install(nullptr);
        managers::AllianceServices::install(nullptr);
        AllianceManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        ManagerTest::TearDown();
    }
    // The map's definitions: 12 players give 6 planets for the fixture's seed.
    void loadDefinitions() {
        engine::Defs::current().reset();
        // The aliases have to be registered before the table is written and read back, since AMF
        // uses them to restore a typed record as its own class and not as a plain object.
        managers::RegisterClassAliases::registerClassAliases();
        auto table = rt::Object::create();
        // The rows are small enough to follow by hand. A map of 6 planets falls in the team size
        // row {6, 10, 3}, which gives 3 pets. For the fuel the row {4, 2, 30} ends below 6, so {8,
        // 5, 45} applies, with a maximum of 5 and 45 minutes.
        table->set(game::Macro::kDataKey,
                   challengeVector(
                       game::MacroValVO::kAlias,
                       {challengeMacro(1, game::Macro::kChallengeMapPlanetCounts, {{10, 6, 8}, {20, 10, 14}}),
                        challengeMacro(2, game::Macro::kChallengeTeamSize, {{1, 5, 2}, {6, 10, 3}}),
                        challengeMacro(3, game::Macro::kChallengeFuel, {{4, 2, 30}, {8, 5, 45}}),
                        challengeMacro(4, game::Macro::kChallengeFuelCostStarGems, {{5}})}));
        // Tags 201 and 203 share the file "a", and 205 has no file at all, so the map is built
        // from definitions with a repeated and a missing picture.
        table->set(AllianceManager::kDataKeyChallengePlanets,
                   challengeVector(managers::ChallengePlanetTag::kAlias,
                                   {challengePlanetTag(201, "a"), challengePlanetTag(202, "b"),
                                    challengePlanetTag(203, "a"), challengePlanetTag(204, "c"),
                                    challengePlanetTag(205, nullptr)}));
        // Rarity ids 1 to 6 in rarity order (epic, id 5, is order 4).
        std::vector<rt::Value> rarities;
        for (int32_t order = 0; order < managers::MonsterRarityManager::kRarityCount; ++order) {
            auto rarity = std::make_shared<managers::vo::MonsterRarityTagVO>();
            // The id is the order plus one. Rarity caps on planets work with the order while a
            // pet's tag holds the id, so a test has to keep the two apart: id 5 is above a cap of
            // 3, id 4 is exactly at it.
            rarity->m_Id = order + 1;
            rarity->m_Name =
                std::string(managers::MonsterRarityManager::kRarityTagsInOrder[static_cast<size_t>(order)]);
            rarities.emplace_back(rarity);
        }
        table->set(managers::MonsterRarityManager::kDataKey,
                   challengeVector(managers::vo::MonsterRarityTagVO::kAlias, std::move(rarities)));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the data, so it is set back to 0 for the read
        // that follows.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        // The three init calls come after the table has been read because they take their values
        // from it.
        game::Macro::init();
        managers::MonsterRarityManager::init();
        AllianceManager::init();
    }
    // The defaults describe someone who may do everything: rank 0 can manage challenges, and nine
    // members are above the eight that registration needs. The challenge status given here must
    // agree with the replies a test sends later, or those replies are turned away as stale.
    void becomeMember(int32_t status, int32_t rank = 0, int32_t members = 9,
                      int32_t activeChallenge = 12345) {
        AllianceManager::onPlayerAllianceResponse(challengeObject(
            {{"success", rt::Value(true)},
             {"refresh_time", rt::Value(kChallengeTestNow)},
             {"alliance_id", rt::Value(kChallengeTestAlliance)},
             {"alliance_rank", rt::Value(rank)},
             {"alliance_data", challengeObject({{"id", rt::Value(kChallengeTestAlliance)},
                                                {"status", rt::Value(status)},
                                                {"member_count", rt::Value(members)},
                                                {"active_challenge_id", rt::Value(activeChallenge)}})}}));
    }
    // An active challenge with the local player taking part.
    bool enterChallenge(rt::Value planets = challengePlanets(10), std::vector<int32_t> defending = {}) {
        // The membership has to come first. Without an alliance record whose status is active, the
        // reply below would just cause a refresh of the alliance and leave no challenge held. The
        // method returns what the parse returned, true when the challenge is new.
        becomeMember(AllianceManager::kChallengeStatusActive);
        return AllianceManager::parseChallengeResponse(challengeReply(
            AllianceManager::kChallengeStatusActive, challengeEvent(7), challengeRecord(0, 0, planets),
            challengeParticipant(kChallengeTestPlayer, std::move(defending))));
    }
    // Flushes the queue, lets five frames pass and returns the service names of the requests since
    // the last call, with the batches joined into one list. Because it flushes by itself, it shows
    // what was queued and not whether the code flushed it.
    std::vector<std::string> sent() {
        TransactionManager::flush();
        runFrames(5);
        std::vector<std::string> names;
        for (size_t index = seen; index < transactionRequests.size(); ++index) {
            for (const std::string& name : transactionRequests[index].services())
                names.push_back(name);
        }
        // Moves on so that the next call starts with new requests. Tests also call sent() for this
        // effect alone, to skip traffic they do not care about.
        seen = transactionRequests.size();
        // Server replies move the clock; the rules read it.
        managers::TimeManager::setServerTime(kChallengeTestNow);
        return names;
    }
    static bool has(const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Builds a pet outside a player's record. The argument is the rarity id and not the order, so
    // pet(5) is an epic of order 4.
    static std::shared_ptr<engine::Pet> pet(int32_t rarity = 1) {
        auto tag = std::make_shared<engine::MonsterTag>();
        tag->id = 1;
        tag->rarityId = rarity;
        return std::make_shared<engine::Pet>(tag, 1, rt::Value::null());
    }

    std::shared_ptr<ChallengeTestAllianceServices> alliance;
    std::shared_ptr<ChallengeTestGame> game = std::make_shared<ChallengeTestGame>();
    std::shared_ptr<ChallengeTestDefenders> defenders = std::make_shared<ChallengeTestDefenders>();
    // Index of the first request that sent() has not returned yet.
    size_t seen = 0;
};

// ---- the merge ---------------------------------------------------------------------------------

TEST_F(AllianceChallengeTest, TheFirstChallengeAppearsFetchesTheRivalThenMergesInPlace) {
    // The return value says whether the challenge appeared or went away. It is true here and again
    // at the end when the record is dropped, and false for the merges in between.
    EXPECT_TRUE(enterChallenge());
    const auto names = sent();
    // The alliance record of the player is known from becomeMember(), but the rival's is not, so
    // the merge has to ask for it.
    EXPECT_TRUE(has(names, "getAlliance"));
    const auto held = AllianceManager::getChallengeState();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->m_ChallengePlanetStates.size(), 10u);
    EXPECT_EQ(game->begins, 1);
    EXPECT_EQ(game->last, 12345);
    ASSERT_EQ(game->fuelStarts.size(), 1u);
    // The fuel starts from the event's start, 96400, and not from the moment the player first saw
    // the challenge.
    EXPECT_EQ(game->fuelStarts[0], kChallengeTestNow - 3600);
    EXPECT_TRUE(game->listening);
    // The new event left whatever challenge screen was up.
    EXPECT_EQ(game->exits, 1);

    // Only a planet differs: merged in place, the map neither refreshed nor left.
    const auto planet3 = held->m_ChallengePlanetStates[3];
    // The list names planet 3 alone. Planets are matched by id and not by position, and the other
    // nine stay as they are.
    auto planets = challengeList({challengePlanet(3, kChallengeTestRival, 77, kChallengeTestNow)});
    const rt::Value player = challengeParticipant(kChallengeTestPlayer);
    EXPECT_FALSE(AllianceManager::parseChallengeResponse(
        challengeReply(4, challengeEvent(7), challengeRecord(0, 0, planets), player)));
    // The same objects must still be held after the merge, because maps and screens keep pointers
    // to them. Replacing the state would leave those showing old data.
    EXPECT_EQ(AllianceManager::getChallengeState(), held);
    EXPECT_EQ(held->m_ChallengePlanetStates[3], planet3);
    EXPECT_EQ(planet3->m_DefendingPlayerId, 77);
    EXPECT_EQ(game->updates, 0);
    EXPECT_EQ(game->exits, 1);
    EXPECT_EQ(game->begins, 1);
    // New points refresh the map.
    EXPECT_FALSE(AllianceManager::parseChallengeResponse(
        challengeReply(4, challengeEvent(7), challengeRecord(3, 0, challengeList({})), player)));
    // A planet change alone left the count at 0, so this single update is due to the points going
    // from 0 to 3. The empty planet list takes nothing away from the held planets.
    EXPECT_EQ(game->updates, 1);
    // Without "challenge" the record goes and the screens are left.
    EXPECT_TRUE(AllianceManager::parseChallengeResponse(
        challengeReply(4, challengeEvent(7), rt::Value::undefined(), rt::Value::undefined())));
    EXPECT_FALSE(AllianceManager::getChallengeState());
    EXPECT_FALSE(AllianceManager::getChallengePlayerState());
    // Listening to pet changes makes sense while the player takes part, so it has to end together
    // with the participant's state.
    EXPECT_FALSE(game->listening);
    EXPECT_EQ(game->exits, 2);
}

TEST_F(AllianceChallengeTest, ANewEventClearsTheChallengeTheMapAndPartyOne) {
    loadDefinitions();
    ASSERT_TRUE(enterChallenge());
    ASSERT_TRUE(AllianceManager::getChallengeMap());
    // Entering event 7 may itself have cleared a party. Emptying the list here makes sure that the
    // {1} checked below comes from event 8.
    game->cleared.clear();
    AllianceManager::parseChallengeResponse(
        challengeReply(4, challengeEvent(8), rt::Value::undefined(), rt::Value::undefined()));
    EXPECT_FALSE(AllianceManager::getChallengeState());
    EXPECT_FALSE(AllianceManager::getChallengePlayerState());
    ASSERT_TRUE(AllianceManager::getChallengeEventState());
    EXPECT_EQ(AllianceManager::getChallengeEventState()->m_ChallengeEventId, 8);
    EXPECT_EQ(game->cleared, (std::vector<int32_t>{1}));
    // The map was built for the challenge of event 7. Keeping it would show planets that belong to
    // no held challenge.
    EXPECT_FALSE(AllianceManager::getChallengeMap());
    EXPECT_GE(game->exits, 1);
}

TEST_F(AllianceChallengeTest, AStaleOrMissingAllianceRecordOnlyRefreshesTheAlliance) {
    // One reply is used for both attempts. It says status 4, so it fits neither a missing alliance
    // record nor one that still says registered.
    const rt::Value reply =
        challengeReply(4, challengeEvent(7), challengeRecord(0, 0), rt::Value::undefined());
    // No alliance record at all.
    EXPECT_FALSE(AllianceManager::parseChallengeResponse(reply));
    // The comparison is with the whole list, so it also proves that nothing else went out, such as
    // a fetch of the rival.
    EXPECT_EQ(sent(), (std::vector<std::string>{"refreshPlayerAlliance"}));
    becomeMember(AllianceManager::kChallengeStatusRegistered);
    EXPECT_FALSE(AllianceManager::parseChallengeResponse(reply));
    EXPECT_EQ(sent(), (std::vector<std::string>{"refreshPlayerAlliance"}));
    EXPECT_FALSE(AllianceManager::getChallengeState());
    // Even the event of the refused reply is not kept. A half-accepted reply would make the next,
    // valid one look like an event already known.
    EXPECT_FALSE(AllianceManager::getChallengeEventState());
}

// The same reply arrives twice for event 7 and then once for event 9. The saved id is what stops
// the second announcement, and a different event id opens a new one.
TEST_F(AllianceChallengeTest, TheAnnouncementOpensOncePerEvent) {
    becomeMember(AllianceManager::kChallengeStatusRegistrationOpen);
    const rt::Value reply =
        challengeReply(1, challengeEvent(7), rt::Value::undefined(), rt::Value::undefined());
    AllianceManager::parseChallengeResponse(reply);
    AllianceManager::parseChallengeResponse(reply);
    EXPECT_EQ(game->announcements, 1);
    // The event id is saved negated, which keeps it apart from the positive id that a begun
    // challenge stores in the same slot.
    EXPECT_EQ(game->last, -7);
    AllianceManager::parseChallengeResponse(
        challengeReply(1, challengeEvent(9), rt::Value::undefined(), rt::Value::undefined()));
    EXPECT_EQ(game->announcements, 2);
}

TEST_F(AllianceChallengeTest, ABeginWithoutAnEventRecordSkipsOnlyTheFuel) {
    becomeMember(AllianceManager::kChallengeStatusActive);
    AllianceManager::parseChallengeResponse(challengeReply(4, rt::Value::undefined(), challengeRecord(0, 0),
                                                           challengeParticipant(kChallengeTestPlayer)));
    // The fuel needs the event's start time, and there is none to read. The begin dialog and the
    // saved id do not depend on it and must still happen.
    EXPECT_TRUE(game->fuelStarts.empty());
    EXPECT_EQ(game->begins, 1);
    EXPECT_EQ(game->last, 12345);
}

TEST_F(AllianceChallengeTest, DistributionsAndRewardClaimedReadAsTheServerMeansThem) {
    // The same texts go through both distribution readers. Trailing zeros are dropped, so "3 2 0
    // 0" gives {3, 2}. A text with nothing left gives {1} and not an empty list, and a part that
    // is no number counts as 0 but keeps its place, so "4 x 2" gives {4, 0, 2}.
    const std::vector<std::pair<rt::Value, std::vector<int32_t>>> texts = {{rt::Value("3 2 0 0"), {3, 2}},
                                                                           {rt::Value("0 0"), {1}},
                                                                           {rt::Value(""), {1}},
                                                                           {rt::Value::null(), {1}},
                                                                           {rt::Value("4 x 2"), {4, 0, 2}}};
    for (const auto& [text, expected] : texts) {
        managers::vo::ChallengeStateVO state;
        AllianceManager::updateChallengeStateRarityOrderDistribution(state, text);
        AllianceManager::updateChallengeStateSpaceshipDistribution(state, text);
        EXPECT_EQ(state.m_RarityOrderDistribution, expected) << text.toString();
        EXPECT_EQ(state.m_SpaceshipDistribution, expected) << text.toString();
    }
    // A missing flag reads as claimed. The mistake this avoids is the costly one, a payment for a
    // reward whose state the server did not give.
    const std::vector<std::pair<rt::Value, bool>> claimed = {{rt::Value(0), false},
                                                             {rt::Value(false), false},
                                                             {rt::Value(1), true},
                                                             {rt::Value(true), true},
                                                             {rt::Value::undefined(), true}};
    for (const auto& [value, expected] : claimed) {
        managers::vo::ChallengeStateVO state;
        auto data = challengeParticipant(9).asObject();
        // Undefined is left out of the object here and not set, so this case tests a key that is
        // really absent.
        if (!value.isUndefined())
            data->set("rewardClaimed", value);
        EXPECT_EQ(AllianceManager::updateChallengePlayerState(state, rt::Value(data))->m_RewardClaimed,
                  expected)
            << value.toString();
    }
}

TEST_F(AllianceChallengeTest, PlanetIdsOutsideTheMapAreSkippedAndGapsHeldNeutral) {
    managers::vo::ChallengeStateVO state;
    // Fills positions 0 to 2 in order, so that the ids tried next are clearly outside the list or
    // leave a gap.
    for (int32_t id : {0, 1, 2})
        AllianceManager::updateChallengePlanetState(state, challengePlanet(id, 5, 9));
    // An id that is too large or negative gives no state and must not change the list. Growing the
    // list up to any id a server sends would let one bad number allocate without bound.
    EXPECT_FALSE(AllianceManager::updateChallengePlanetState(state, challengePlanet(150, 5, 9)));
    EXPECT_FALSE(AllianceManager::updateChallengePlanetState(state, challengePlanet(-1, 5, 9)));
    EXPECT_EQ(state.m_ChallengePlanetStates.size(), 3u);
    const auto five = AllianceManager::updateChallengePlanetState(state, challengePlanet(5, 5, 9));
    // Id 5 after ids 0 to 2 makes the list six long. Positions 3 and 4 are filled with neutral
    // planets that carry their own id, so a planet's id stays equal to its index.
    ASSERT_EQ(state.m_ChallengePlanetStates.size(), 6u);
    EXPECT_EQ(state.m_ChallengePlanetStates[5], five);
    for (size_t id : {3u, 4u}) {
        EXPECT_EQ(state.m_ChallengePlanetStates[id]->m_Id, static_cast<int32_t>(id));
        EXPECT_EQ(state.m_ChallengePlanetStates[id]->m_DefendingPlayerId, 0);
    }
    EXPECT_EQ(countLog("challenge planet id 150 skipped"), 1);
}

// The battle record belongs to the pair of planet and defender. It may outlast replies that do not
// repeat it, but not a change of defender.
TEST_F(AllianceChallengeTest, APlanetKeepsItsRecordForTheSameDefenderOnly) {
    managers::vo::ChallengeStateVO state;
    auto data = challengePlanet(0, 5, 9).asObject();
    // The record arrives as a list, and its first entry is the one that is held.
    data->set("battleRecord", challengeList({challengeObject({{"battleId", rt::Value(44)}})}));
    const auto planet = AllianceManager::updateChallengePlanetState(state, rt::Value(data));
    ASSERT_TRUE(planet->m_BattleRecord);
    EXPECT_EQ(planet->m_BattleRecord->m_Id, 44);
    const auto record = planet->m_BattleRecord;
    // An empty list, or none with the same defender, keeps it.
    data->set("battleRecord", challengeList({}));
    AllianceManager::updateChallengePlanetState(state, rt::Value(data));
    EXPECT_EQ(planet->m_BattleRecord, record);
    AllianceManager::updateChallengePlanetState(state, challengePlanet(0, 5, 9));
    EXPECT_EQ(planet->m_BattleRecord, record);
    // A clone shares the record with its origin: the pointers compare equal.
    EXPECT_EQ(planet->clone()->m_BattleRecord, record);
    EXPECT_EQ(planet->clone()->m_CaptureCount, 0);
    // Another defender without a record drops it.
    AllianceManager::updateChallengePlanetState(state, challengePlanet(0, 6, 10));
    EXPECT_FALSE(planet->m_BattleRecord);
}

TEST_F(AllianceChallengeTest, DefendingPetsLeavePartyOneAndTheStandingsOrder) {
    game->party = {3, 4, 8};
    managers::vo::ChallengeStateVO state;
    // Pets 4 and 8 now defend a planet and cannot fight in party one as well, so of {3, 4, 8} pet
    // 3 remains. The fake finds a pet by its index, so removing 4 does not disturb the removal of
    // 8.
    AllianceManager::updateChallengePlayerState(state, challengeParticipant(kChallengeTestPlayer, {4, 8}));
    EXPECT_EQ(game->party, (std::vector<int32_t>{3}));
    // Another player's defenders are not the local party's business.
    game->party = {4};
    AllianceManager::updateChallengePlayerState(state, challengeParticipant(77, {4}));
    EXPECT_EQ(game->party, (std::vector<int32_t>{4}));

    managers::vo::ChallengePlayerStateVO a, b;
    a.m_PlayerId = 30;
    b.m_PlayerId = 20;
    // Points and the number of defenders are equal on both sides, so the order falls to the player
    // id, and the lower id 20 stands before 30.
    a.m_DefendingPets = b.m_DefendingPets = {1};
    EXPECT_EQ(managers::vo::ChallengePlayerStateVO::compareByRanking(a, b), 1);
    EXPECT_EQ(managers::vo::ChallengePlayerStateVO::compareByRanking(b, a), -1);
    a.m_Points = 1;
    // One point outweighs the id, so the same pair now sorts the other way round. Comparing an
    // entry with itself has to give 0 for the order to be usable in a sort.
    EXPECT_EQ(managers::vo::ChallengePlayerStateVO::compareByRanking(a, b), -1);
    EXPECT_EQ(managers::vo::ChallengePlayerStateVO::compareByRanking(a, a), 0);
}

TEST_F(AllianceChallengeTest, HighlightsFollowTheEventAndZeroAttacksGiveZeroPercent) {
    managers::vo::ChallengePlayerStateVO one, other;
    // The kinds are derived from the event id and not from the player, so two participants of
    // event 7 see the same three highlights although their player ids differ.
    one.m_ChallengeEventId = other.m_ChallengeEventId = 7;
    other.m_PlayerId = 99;
    for (int32_t index = 0; index < 3; ++index)
        EXPECT_EQ(one.getHighlightKind(index), other.getHighlightKind(index));
    EXPECT_EQ(
        (std::vector<int32_t>{one.getHighlightKind(0), one.getHighlightKind(1), one.getHighlightKind(2)}),
        (std::vector<int32_t>{6, 2, 3}));
    // An index past the available highlights gives -1 and not a read beyond the list.
    EXPECT_EQ(one.getHighlightKind(7), -1);
    // No attacks would mean a division by zero, so that case is answered with 0.
    EXPECT_EQ(one.attackSuccessPercentage(), 0);
    one.m_AttackCount = 3;
    one.m_AttackSuccessCount = 2;
    // Two successes in three attacks are 66.67 percent, and the fraction is cut off and not
    // rounded up to 67.
    EXPECT_EQ(one.attackSuccessPercentage(), 66);
}

// Callers use the callbacks to take down loading marks, so they have to run even when the reply is
// useless. A callback added while the callbacks run belongs to the next refresh and must not be
// called in the same pass.
TEST_F(AllianceChallengeTest, TheRefreshCallsItsCallbacksOnceWhateverTheReply) {
    int first = 0, second = 0, inner = 0;
    AllianceManager::refreshChallenge([&] { ++first; });
    AllianceManager::refreshChallenge([&] {
        ++second;
        // Waits for the next reply.
        AllianceManager::refreshChallenge([&] { ++inner; });
    });
    // The fake server answers 1: no body, only the log line.
    const auto names = sent();
    sent();
    EXPECT_EQ(names.front(), "getChallengeInfo");
    EXPECT_EQ((std::vector<int>{first, second, inner}), (std::vector<int>{1, 1, 1}));
    // Each of the two replies leaves one such line, which shows that the inner callback waited for
    // a reply of its own.
    EXPECT_GE(countLog("Error attempting to refresh challenge."), 2);
}

// A player record is good enough when it was loaded after the planet's capture and is at most 300
// seconds old. A holder who changed the defence at the capture would otherwise be fought with an
// outdated team.
TEST_F(AllianceChallengeTest, ADefendingPlayerIsReloadedWhenStale) {
    struct Case {
        double loaded, capture;
        bool reload;
    };
    // The last two rows sit on either side of the age limit: 301 seconds cause a reload and 300 do
    // not. Their capture lies before the load, so the age alone decides.
    const std::vector<Case> cases = {
        {kChallengeTestNow - 50, kChallengeTestNow - 100, false},  // loaded after the capture, recently
        {kChallengeTestNow - 200, kChallengeTestNow - 100, true},  // captured since the load
        {kChallengeTestNow - 301, kChallengeTestNow - 400, true},  // loaded too long ago
        {kChallengeTestNow - 300, kChallengeTestNow - 400, false}, // just young enough
    };
    for (const Case& c : cases) {
        auto planet = std::make_shared<managers::vo::ChallengePlanetStateVO>();
        planet->m_DefendingPlayerId = 77;
        planet->m_CaptureTime = c.capture;
        game->players[77] = {true, true, false, c.loaded};
        game->reloads.clear();
        int calls = 0;
        AllianceManager::refreshChallengePlanetPlayer(planet, [&] { ++calls; });
        // When a reload is needed the callback waits in the fake until the player arrives,
        // otherwise it has already run. Running what waits lets the check below expect exactly one
        // call for both ways.
        if (game->waiting)
            std::exchange(game->waiting, nullptr)();
        EXPECT_EQ(game->reloads.size(), c.reload ? 1u : 0u) << c.loaded;
        EXPECT_EQ(calls, 1) << c.loaded;
    }
    // An unknown player is loaded first.
    game->players.clear();
    game->reloads.clear();
    auto planet = std::make_shared<managers::vo::ChallengePlanetStateVO>();
    planet->m_DefendingPlayerId = 78;
    // The callback is optional, so a null one must not stop the load from being asked for.
    AllianceManager::refreshChallengePlanetPlayer(planet, nullptr);
    EXPECT_EQ(game->reloads, (std::vector<int32_t>{78}));
}

// ---- the rules ---------------------------------------------------------------------------------

TEST_F(AllianceChallengeTest, RegistrationNeedsEightMembersAndAManagingRank) {
    // Seven members are one short. The player is told in a dialog and no request goes out.
    becomeMember(1, 0, 7);
    AllianceManager::registerForChallenge(1);
    EXPECT_EQ(alliance->dialogs.size(), 1u);
    EXPECT_TRUE(sent().empty());
    becomeMember(1, 0, 8);
    // An event id of 0 is no event, so nothing is sent even though rank and member count would
    // allow it.
    AllianceManager::registerForChallenge(0);
    EXPECT_TRUE(sent().empty());
    AllianceManager::registerForChallenge(1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"registerForChallenge"}));
    // Nine members are enough, so the rank alone stands in the way here. Registering and
    // deregistering are both held back by it.
    becomeMember(1, AllianceManager::kAllianceRankCadet, 9);
    AllianceManager::registerForChallenge(1);
    AllianceManager::deregisterFromChallenge(1);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(AllianceManager::canManageChallenges());
    becomeMember(2, AllianceManager::kAllianceRankCaptain, 9);
    EXPECT_TRUE(AllianceManager::canManageChallenges());
    AllianceManager::deregisterFromChallenge(1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"deregisterFromChallenge"}));
}

TEST_F(AllianceChallengeTest, HeldPlanetsEarnPendingPointsOnlyInTheActiveChallenge) {
    // The default rules count full hours: the first six earn 1 point each, the next six 2, then 3,
    // and from there on 4.
    const managers::ChallengePoints::Constants constants;
    // Twelve hours give 6 x 1 + 6 x 2 = 18 and a whole day gives 6 x (1 + 2 + 3 + 4) = 60. A
    // started hour earns nothing, so 5:59 gives 5 and 59 minutes give 0. A capture in the future
    // or an unknown one (NAN) gives 0 as well.
    const std::vector<std::pair<double, int32_t>> held = {
        {5 * 3600 + 59 * 60, 5}, {12 * 3600, 18}, {24 * 3600, 60}, {59 * 60, 0}, {-3600, 0}, {NAN, 0}};
    for (const auto& [seconds, points] : held)
        EXPECT_EQ(managers::ChallengePoints::pending(seconds, constants), points) << seconds;
    // The result is capped, because converting so large a double to int32_t would be undefined
    // behaviour.
    EXPECT_EQ(managers::ChallengePoints::pending(1e300, constants), INT32_MAX);
    // A step of no periods counts as one: 1 + 2 + 3 + 4 per hour after.
    EXPECT_EQ(managers::ChallengePoints::pending(1e9, {60, 1, 4, 0}), 1111102);
    // A period of no length cannot be counted, so it gives 0 and avoids a division by zero.
    EXPECT_EQ(managers::ChallengePoints::pending(1e9, {0, 1, 4, 6}), 0);

    auto planets = challengePlanets(10).as<rt::Array>();
    // Our planet has been held for 12 hours and so is worth 18, and the rival's below for 24 hours
    // and so 60. The different amounts show that each planet is counted for its own side.
    planets->setAt(
        2, challengePlanet(2, kChallengeTestAlliance, kChallengeTestPlayer, kChallengeTestNow - 12 * 3600));
    planets->setAt(4, challengePlanet(4, kChallengeTestRival, 77, kChallengeTestNow - 24 * 3600));
    enterChallenge(rt::Value(planets));
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForPlayer(kChallengeTestPlayer), 18);
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForAlliance(kChallengeTestAlliance), 18);
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForAlliance(kChallengeTestRival), 60);
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForAlliance(99), 0);
    // The record holds no earned points for the player, so the 18 shown are the pending ones added
    // on top. The alliance's points further down work the same way, from a points0 of 0.
    EXPECT_EQ(AllianceManager::getChallengePlayerState()->getPoints(), 18);
    ASSERT_TRUE(AllianceManager::playerAlliance());
    EXPECT_EQ(AllianceManager::playerAlliance()->points(), 18);
    // Outside the active challenge nothing is pending.
    AllianceManager::getChallengeState()->m_Status = AllianceManager::kChallengeStatusClosing;
    // The planets and their capture times are unchanged, so the 0 comes from the status alone.
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForPlayer(kChallengeTestPlayer), 0);
    EXPECT_EQ(AllianceManager::getChallengePendingPointsForAlliance(kChallengeTestAlliance), 0);
}

TEST_F(AllianceChallengeTest, AvailablePetsComeReversedWithoutDefendersAndWithinTheCap) {
    loadDefinitions();
    const auto first = pet(), second = pet(), defender = pet();
    // Pet 2 will defend a planet and index 4 has no pet behind it. Neither may be offered.
    game->pets = {{1, first}, {2, defender}, {3, second}, {4, nullptr}};
    // Without a challenge there is nothing to choose pets for, so the list is empty although pets
    // exist.
    EXPECT_TRUE(AllianceManager::getAvailableChallengePets(nullptr).empty());
    enterChallenge(challengePlanets(10), {2});
    // The indexes come in ascending order and are offered from the last to the first, so pet 3
    // stands before pet 1.
    EXPECT_EQ(AllianceManager::getAvailableChallengePets(nullptr),
              (std::vector<AllianceManager::PetPtr>{second, first}));
    // A planet capped at rarity order 3 takes no epic (order 4); without a planet it is offered.
    const auto epic = pet(5), elite = pet(4);
    game->pets = {{5, epic}, {6, elite}};
    const auto map = AllianceManager::getChallengeMap();
    ASSERT_TRUE(map && map->getPlanetCount() > 0);
    const auto capped = map->getPlanets()[0];
    // The cap is an order, not an id. The elite (id 4, order 3) is exactly at the cap and passes,
    // the epic (id 5, order 4) is above it.
    capped->setRarityCap(3);
    EXPECT_EQ(AllianceManager::getAvailableChallengePets(capped.get()),
              (std::vector<AllianceManager::PetPtr>{elite}));
    EXPECT_EQ(AllianceManager::getAvailableChallengePets(nullptr),
              (std::vector<AllianceManager::PetPtr>{elite, epic}));
    EXPECT_TRUE(AllianceManager::hasSetChallengePets());
    int called = 0;
    // Choosing pets in advance is switched off. The call logs that and still runs its callback, so
    // a caller waiting for it goes on, and hasSetChallengePets() answers true for the same reason.
    AllianceManager::setChallengePets({}, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(countLog("kChallengePreselectChallengePets is false"), 1);
}

TEST_F(AllianceChallengeTest, TeamSizeFuelAndChargesComeFromTheMapsPlanetCount) {
    loadDefinitions();
    // Before there is a map the planet count is unknown, and the values fall back to a team of 0,
    // a fuel maximum of 1 and no regeneration. The charge cost does not depend on the map: 3
    // charges at 5 star gems each are 15.
    EXPECT_EQ(AllianceManager::getChallengePlayerTeamSize(), 0);
    EXPECT_EQ(AllianceManager::getChallengeFuelMax(), 1);
    EXPECT_EQ(AllianceManager::getChallengeFuelRegenPeriodMinutes(), 0);
    EXPECT_EQ(AllianceManager::getChallengeAttackChargeCost(3), 15);
    ASSERT_TRUE(enterChallenge());
    EXPECT_TRUE(AllianceManager::isInAllianceChallenge());
    const auto map = AllianceManager::getChallengeMap();
    ASSERT_TRUE(map);
    // The server's record lists ten planets, but the map is built from the 12 players and the
    // challenge's seed and has six. The sizes checked below follow from the six.
    EXPECT_EQ(map->getPlanetCount(), 6);
    // The checksum covers the generated map. If the generation changes in any step, this number
    // changes with it, and the client would no longer draw the map the server means.
    EXPECT_EQ(countLog("ChallengeMap checksum: -1270772956"), 1);
    EXPECT_EQ(AllianceManager::getChallengePlayerTeamSize(), 3);
    EXPECT_EQ(AllianceManager::getChallengeFuelMax(), 5);
    EXPECT_EQ(AllianceManager::getChallengeFuelRegenPeriodMinutes(), 45);
    // The same value as the team size above, this time asked for by its name as a text.
    EXPECT_EQ(AllianceManager::getChallengeConstant("kChallengePlayerTeamSize").toInt32(), 3);
    // The event began 3600 seconds before the clock and lasts 7200, so half of it is over.
    EXPECT_EQ(AllianceManager::getChallengeTimeCompletedNormalized(), 0.5);
    EXPECT_EQ(AllianceManager::getChallengeTimeRemaining(), 3600);
}

TEST_F(AllianceChallengeTest, AChatNoticeNamesAPlanetOfTheCurrentMap) {
    loadDefinitions();
    ASSERT_TRUE(enterChallenge());
    const auto map = AllianceManager::getChallengeMap();
    ASSERT_TRUE(map && map->getPlanetCount() > 1);
    const auto planet = map->getPlanets()[1];
    ASSERT_FALSE(planet->getName().empty());
    auto notice = rt::Object::create();
    notice->set("type", rt::Value(managers::vo::AllianceMessageVO::kMessageTypeSystem));
    notice->set("loc_params",
                rt::Value("planetName{" + std::to_string(planet->getId()) + "}|planetName{99}"));
    // The planet's name is not in the message, just its id, so it has to be looked up in the
    // current map. Id 99 is on no planet of a six-planet map and becomes "---", which keeps the
    // second parameter in its place.
    const rt::ArrayPtr params = AllianceManager::buildAllianceMessageLocParams(rt::Value(notice));
    ASSERT_TRUE(params);
    ASSERT_EQ(params->length(), 2u);
    EXPECT_EQ(params->at(0).toString(), planet->getName());
    EXPECT_EQ(params->at(1).toString(), "---");
}

TEST_F(AllianceChallengeTest, TheLastDefenderGoneAbandonsThePlanet) {
    loadDefinitions();
    auto planets = challengePlanets(10).as<rt::Array>();
    planets->setAt(1, challengePlanet(1, kChallengeTestAlliance, kChallengeTestPlayer, kChallengeTestNow));
    // The player both holds planet 1 and lists the pets 1 to 6 as defenders, as the server would
    // report it after a won battle.
    ASSERT_TRUE(enterChallenge(rt::Value(planets), {1, 2, 3, 4, 5, 6}));
    // The alliance fetches of the merge go out in more than one batch.
    sent();
    sent();
    defenders->pet = pet();
    defenders->alive = {4};
    // Pet 4 is still alive, so the planet is still defended and nothing may be sent.
    AllianceManager::onChallengePetChanged();
    EXPECT_TRUE(sent().empty());
    defenders->alive.clear();
    AllianceManager::onChallengePetChanged();
    EXPECT_EQ(sent(), (std::vector<std::string>{"abandonChallengePlanet"}));
    // The first parameter of the batch's first entry is the id of the planet that is given up.
    EXPECT_EQ(transactionRequests.back().batch->at(0).as<rt::Array>()->at(1).as<rt::Array>()->at(0).toInt32(),
              1);
}

// ---- battles -----------------------------------------------------------------------------------

class AllianceChallengeBattlesTest : public AllianceChallengeTest {
protected:
    // Answers each named service with its body (others with 1).
    void answerWith(std::map<std::string, rt::Value> bodies) {
        // Replaces the good replies from the setup, so it is called after the map has been
        // entered. The bodies are copied into the responder, and `decoded` is moved away only
        // after its names have been used for the reply.
        fake->setResponder(
            [this, bodies](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
                if (request.url != vex::test::kTransactionsUrl)
                    return std::nullopt;
                vex::test::DecodedRequest decoded = vex::test::decodeTransactionRequest(request.body);
                auto header = rt::Object::create();
                header->set("time", 1000);
                auto body = rt::Array::create();
                for (const std::string& name : decoded.services()) {
                    const auto found = bodies.find(name);
                    body->push(
                        vex::test::replyEntry(name, {found == bodies.end() ? rt::Value(1) : found->second}));
                }
                transactionRequests.push_back(std::move(decoded));
                return rt::FakeHttpReply::ok(vex::test::frameReply(header, body));
            });
    }
    // A map whose planet 1 the rival's player 77 holds.
    std::shared_ptr<managers::ChallengeMap> heldMap() {
        // The definitions come first, since the map is built from them when the challenge is
        // entered.
        loadDefinitions();
        auto planets = challengePlanets(10).as<rt::Array>();
        planets->setAt(1, challengePlanet(1, kChallengeTestRival, 77, kChallengeTestNow - 60));
        EXPECT_TRUE(enterChallenge(rt::Value(planets)));
        // Called twice for the alliance fetches, which take more than one batch. A test that
        // compares the whole list of sent names needs them out of the way.
        sent();
        sent();
        const auto map = AllianceManager::getChallengeMap();
        // The tests use planets 0 and 2 as neutral ones and planet 1 as the held one, so a map
        // with fewer than three would not do.
        EXPECT_TRUE(map && map->getPlanetCount() > 2);
        return map;
    }
    // The parameters of the batch's entry.
    rt::ArrayPtr params(size_t entry) const {
        // Reads the newest request, so it has to be called after the sent() that delivered it and
        // before the next one.
        return transactionRequests.back()
            .batch->at(static_cast<uint32_t>(entry))
            .as<rt::Array>()
            ->at(1)
            .as<rt::Array>();
    }
};

TEST_F(AllianceChallengeBattlesTest, AnAcceptedStartSpendsThePlanetsFuelAndStartsTheBattle) {
    const auto map = heldMap();
    ASSERT_TRUE(map);
    const auto planet = map->getPlanet(1);
    answerWith({{"startChallengeBattle", challengeObject({{"success", rt::Value(true)}})}});
    AllianceManager::startChallengeBattle(planet);
    EXPECT_EQ(sent(), (std::vector<std::string>{"startChallengeBattle"}));
    EXPECT_EQ(params(0)->at(0).toInt32(), 1);
    // The holder the player saw goes along with the planet's id, so the server can notice when the
    // planet has changed hands in the meantime.
    EXPECT_EQ(params(0)->at(1).toInt32(), 77);
    // Fuel, screen and battle follow the server's yes and not the tap: the refused start in the
    // next test leaves the three untouched.
    EXPECT_EQ(game->fuelSpent, (std::vector<double>{1}));
    EXPECT_EQ(game->screensRemoved, 1);
    ASSERT_EQ(game->battles.size(), 1u);
    // The battle must get the very planet object that was passed in, since its stars and cap are
    // read again when the result is reported.
    EXPECT_EQ(game->battles[0], planet);
    EXPECT_EQ(alliance->loading,
              (std::vector<std::string>{"start startChallengeBattle:onStartChallengeBattleComplete",
                                        "done startChallengeBattle:onStartChallengeBattleComplete"}));
}

TEST_F(AllianceChallengeBattlesTest, ARefusedStartShowsTheErrorAndKeepsTheScreen) {
    const auto map = heldMap();
    ASSERT_TRUE(map);
    answerWith({{"startChallengeBattle", challengeObject({{"success", rt::Value(false)},
                                                          {"error", rt::Value(true)},
                                                          {"errorMsg", rt::Value("challenge_no_fuel")}})}});
    // Planet 0 is neutral, so this shows that the refusal is handled the same way without a
    // holder.
    AllianceManager::startChallengeBattle(map->getPlanet(0));
    EXPECT_EQ(sent(), (std::vector<std::string>{"startChallengeBattle"}));
    EXPECT_EQ(alliance->mapDialogs, (std::vector<std::string>{"challenge_no_fuel"}));
    EXPECT_TRUE(game->fuelSpent.empty());
    EXPECT_EQ(game->screensRemoved, 0);
    EXPECT_TRUE(game->battles.empty());
    ASSERT_EQ(alliance->loading.size(), 2u);
    // The loading mark has to be taken down on the way of the error too, or the player would be
    // left behind it.
    EXPECT_EQ(alliance->loading[1], "done startChallengeBattle:onStartChallengeBattleComplete");
}

// ---- the challenge screen ----------------------------------------------------------------------

// A dialog of the road to a battle: its close tells its listeners.
class ChallengeTestDialog final : public managers::ManagedDialog {
public:
    explicit ChallengeTestDialog(std::string name) : m_Name(std::move(name)) {}
    const std::shared_ptr<rt::DisplayObject>& dialogDisplay() const override { return m_Display; }
    bool doesDialogHaveFlag(uint32_t) const override { return false; }
    void onAndroidBackButton() override {}
    void close() override {
        // Closing again does nothing, so the listeners hear one close. The flag is set before the
        // event goes out, so a listener that looks for open dialogs no longer finds this one.
        if (closed)
            return;
        closed = true;
        rt::Event event(std::string(managers::DialogManager::kEventTypeClose));
        m_Events->dispatchEvent(event);
    }
    void updateDialogDisplay() override {}
    rt::EventDispatcher& dialogEvents() override { return *m_Events; }
    // The name given by openDialog(), so a dialog can be told apart by kind.
    std::string dialogClassName() const override { return m_Name; }
    bool closed = false;

private:
    std::string m_Name;
    std::shared_ptr<rt::DisplayObject> m_Display;
    // Held by pointer because dialogEvents() hands out a reference that the code under test adds
    // its close listener to.
    std::shared_ptr<rt::EventDispatcher> m_Events = std::make_shared<rt::EventDispatcher>();
};

// The game's side of the screen: the mode, the curtain (run when the test
// says), the screen and the dialogs, each step noted.
class ChallengeTestScreen final : public managers::ChallengeScreenServices {
public:
    bool isLoading() override { return loading; }
    int32_t gameMode() override { return mode; }
    void setGameMode(int32_t newMode) override {
        mode = newMode;
        steps.push_back("mode " + std::to_string(newMode));
    }
    void doneLoadingHard() override { steps.emplace_back("done loading hard"); }
    // The work is stored and not run, so a test can look at the state between the request and the
    // moment the curtain covers the screen.
    void behindHudCurtain(std::function<void()> work) override { curtain.push_back(std::move(work)); }
    void onceHudTransitionFinished(std::function<void()> callback) override {
        finished.push_back(std::move(callback));
    }
    void purgeNonMainPlayers() override { steps.emplace_back("purge"); }
    bool hasScreen() override { return shown; }
    void showScreen(const std::shared_ptr<managers::ChallengeMap>&, const PlanetPtr& planet,
                    int32_t showMode) override {
        // The step holds the planet's id, or -1 without one, and the mode, so "show 1 mode 1" is
        // planet 1 in the mode that opens its dialog.
        shown = true;
        steps.push_back("show " + std::to_string(planet ? planet->getId() : -1) + " mode " +
                        std::to_string(showMode));
    }
    void removeScreen() override {
        // Notes a step just when a screen was up, so a "remove" in the list means that something
        // really went away.
        if (shown)
            steps.emplace_back("remove");
        shown = false;
    }
    void updateScreen() override { steps.emplace_back("update"); }
    void setMapEnabled(bool enabled) override { steps.push_back(enabled ? "enable" : "disable"); }
    void scrollToPlanet(const PlanetPtr& planet) override {
        steps.push_back("scroll " + std::to_string(planet ? planet->getId() : -1));
    }
    managers::ManagedDialog* openDialog(Dialog kind, const PlanetPtr& planet) override {
        auto dialog = std::make_shared<ChallengeTestDialog>(name(kind));
        // The map of dialogs owns the dialog, and the caller gets a plain pointer. Dialogs stay in
        // the list after they close, so tests can still read `closed` and count how many were
        // opened.
        dialogs[kind].push_back(dialog);
        steps.push_back("open " + name(kind) + " " + std::to_string(planet ? planet->getId() : -1));
        return dialog.get();
    }
    managers::ManagedDialog* findDialog(Dialog kind) override {
        auto& list = dialogs[kind];
        // Searches from the newest to the oldest and skips closed ones, so a dialog opened again
        // hides the earlier one of its kind.
        for (auto each = list.rbegin(); each != list.rend(); ++each) {
            if (!(*each)->closed)
                return each->get();
        }
        return nullptr;
    }
    // Runs what waits behind the curtain, as it becomes opaque, then the finish.
    void raiseCurtain() {
        while (!curtain.empty()) {
            // Each piece of work is taken out of the list before it runs, so work that queues more
            // does not disturb the loop and is still run in the same pass.
            auto work = std::move(curtain.front());
            curtain.erase(curtain.begin());
            work();
        }
        // The callbacks are moved out first. One that registers another finish then waits for the
        // next curtain and does not extend the list being walked.
        auto callbacks = std::move(finished);
        finished.clear();
        for (auto& callback : callbacks)
            callback();
    }
    // The newest dialog of a kind whether open or closed, unlike findDialog(), because tests close
    // a dialog and then check it.
    ChallengeTestDialog* last(Dialog kind) {
        auto& list = dialogs[kind];
        return list.empty() ? nullptr : list.back().get();
    }
    static std::string name(Dialog kind) {
        switch (kind) {
        case Dialog::PlanetInfo:
            return "planet";
        case Dialog::Loadout:
            return "loadout";
        case Dialog::OccupationPreBattle:
            return "pre-battle";
        }
        return "?";
    }

    bool loading = false;
    int32_t mode = AllianceManager::kGameModePlay;
    bool shown = false;
    std::vector<std::string> steps;
    std::vector<std::function<void()>> curtain;
    std::vector<std::function<void()>> finished;
    std::map<Dialog, std::vector<std::shared_ptr<ChallengeTestDialog>>> dialogs;
};

class AllianceChallengeScreenTest : public AllianceChallengeBattlesTest {
protected:
    using Dialog = managers::ChallengeScreenServices::Dialog;
    // The screen is added on top of the battle fixture, so it goes in after the base is ready and
    // comes out before the base is torn down.
    void SetUp() override {
        AllianceChallengeBattlesTest::SetUp();
        managers::ChallengeScreenServices::install(screen);
    }
    void TearDown() override {
        managers::ChallengeScreenServices::install(nullptr);
        AllianceChallengeBattlesTest::TearDown();
    }
    // The screen up in mode 34 over the held map.
    std::shared_ptr<managers::ChallengeMap> shownMap() {
        auto map = heldMap();
        // Asked for without a refresh, so no request is needed and raising the curtain is enough
        // to bring the screen up.
        AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, false);
        screen->raiseCurtain();
        EXPECT_TRUE(screen->shown);
        // The marks and steps of opening are dropped, so a test's lists start with its own first
        // action.
        alliance->loading.clear();
        screen->steps.clear();
        return map;
    }
    std::shared_ptr<ChallengeTestScreen> screen = std::make_shared<ChallengeTestScreen>();
};

TEST_F(AllianceChallengeScreenTest, WhileLoadingNothingHappensAndWithoutAChallengeOnlyTheKeyClears) {
    // The screen may not be opened in the middle of loading. No request, loading mark, step or
    // curtain work may come from the call.
    screen->loading = true;
    AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, true);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(alliance->loading.empty());
    EXPECT_TRUE(screen->steps.empty());
    EXPECT_TRUE(screen->curtain.empty());

    // Refreshed first, then again without a refresh: no challenge, no screen.
    screen->loading = false;
    // This time a refresh is asked for. The answer brings no challenge, so the way ends after the
    // loading mark is taken down, and the mode stays in play.
    AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, true);
    EXPECT_EQ(sent(), (std::vector<std::string>{"getChallengeInfo"}));
    EXPECT_EQ(alliance->loading, (std::vector<std::string>{"start showChallengeMap:refreshChallenge",
                                                           "done showChallengeMap:refreshChallenge"}));
    EXPECT_EQ(screen->mode, AllianceManager::kGameModePlay);
    EXPECT_TRUE(screen->steps.empty());
    EXPECT_TRUE(screen->curtain.empty());
    EXPECT_TRUE(screen->finished.empty());
}

TEST_F(AllianceChallengeScreenTest, TheMapComesBehindTheCurtainInItsModeAndModeOneOpensThePlanet) {
    const auto map = heldMap();
    const auto planet = map->getPlanet(1);
    AllianceManager::showChallengeMap(planet, AllianceManager::kShowChallengeMapShowPlanetInfo, false);
    // The mode changes at once, while the screen itself waits for the curtain. Showing it earlier
    // would let the player see the change.
    EXPECT_EQ(screen->mode, AllianceManager::kGameModeChallengeMap);
    EXPECT_FALSE(screen->shown) << "only behind the curtain";
    ASSERT_EQ(screen->curtain.size(), 1u);
    ASSERT_EQ(screen->finished.size(), 1u);
    screen->raiseCurtain();
    // The refresh key is cleared although no refresh was asked for, which is why the list opens
    // with a "done". The planet's own key begins before the map's key ends, so there is no gap
    // between the two loading marks.
    EXPECT_EQ(alliance->loading,
              (std::vector<std::string>{"done showChallengeMap:refreshChallenge",
                                        "start showChallengeMap:showChallengeMapInternal",
                                        "start viewChallengePlanet:refreshChallengePlanet",
                                        "done showChallengeMap:showChallengeMapInternal"}));
    // The planet is refreshed before its dialog opens.
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"mode 34", "show 1 mode 1"}));
    EXPECT_EQ(sent(), (std::vector<std::string>{"getChallengePlanetInfo"}));
    // The map is disabled before the dialog opens, so a tap cannot reach a planet beneath it.
    EXPECT_EQ(screen->steps,
              (std::vector<std::string>{"mode 34", "show 1 mode 1", "disable", "open planet 1"}));
    EXPECT_EQ(alliance->loading.back(), "done viewChallengePlanet:refreshChallengePlanet");

    // Shown again: the old screen goes at once, the finish is heard once more.
    screen->steps.clear();
    AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, false);
    screen->raiseCurtain();
    // The old screen goes before the curtain work runs, and the new one comes without a planet,
    // hence -1, and in mode 0.
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"remove", "mode 34", "show -1 mode 0"}));
    EXPECT_EQ(std::count(alliance->loading.begin(), alliance->loading.end(),
                         "done showChallengeMap:showChallengeMapInternal"),
              2);
}

TEST_F(AllianceChallengeScreenTest, TheLoadoutsCloseButtonLeadsBackAnyOtherCloseToThePreBattleDialog) {
    const auto map = shownMap();
    const auto planet = map->getPlanet(1);
    AllianceManager::loadoutForChallengeBattle(planet);
    EXPECT_EQ(AllianceManager::getCurrentChallengePlanet(), planet);
    ChallengeTestDialog* loadout = screen->last(Dialog::Loadout);
    ASSERT_TRUE(loadout);
    // This stands for the loadout's close button and has to come before the close. It marks the
    // close that follows as a step back to the planet, where a plain close leads on to the battle.
    AllianceManager::cancelLoadoutForChallengeBattle();
    loadout->close();
    // Going back refreshes the planet first, since it may have changed hands while the player
    // chose pets.
    EXPECT_EQ(sent(), (std::vector<std::string>{"getChallengePlanetInfo"}));
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"open loadout 1", "disable", "open planet 1"}));
    EXPECT_EQ(screen->last(Dialog::OccupationPreBattle), nullptr);

    // Any other close: the stale holder is loaded first, then the pre-battle dialog.
    screen->steps.clear();
    game->reloads.clear();
    alliance->loading.clear();
    AllianceManager::loadoutForChallengeBattle(planet);
    screen->last(Dialog::Loadout)->close();
    // No record of player 77 is loaded, so the pre-battle dialog has to wait. The steps checked
    // next show that it has not been opened yet.
    EXPECT_EQ(game->reloads, (std::vector<int32_t>{77}));
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"open loadout 1"}));
    ASSERT_TRUE(game->waiting);
    std::exchange(game->waiting, nullptr)();
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"open loadout 1", "open pre-battle 1"}));
    EXPECT_EQ(alliance->loading,
              (std::vector<std::string>{"start showOccupationPreBattleDialog:refreshChallengePlanetPlayer",
                                        "done showOccupationPreBattleDialog:refreshChallengePlanetPlayer"}));
    // The close listener went with the close; the close button without a loadout does nothing.
    AllianceManager::cancelLoadoutForChallengeBattle();
    EXPECT_EQ(screen->steps.size(), 2u);

    // A neutral planet needs no holder: the pre-battle dialog at once.
    screen->steps.clear();
    AllianceManager::loadoutForChallengeBattle(map->getPlanet(0));
    screen->last(Dialog::Loadout)->close();
    // There is no holder to load for planet 0, so both dialogs follow each other without a wait,
    // and nothing is sent.
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"open loadout 0", "open pre-battle 0"}));
    EXPECT_TRUE(sent().empty());
}

TEST_F(AllianceChallengeScreenTest, ARefusedStartShowsTheErrorKeepsTheScreenAndClearsTheLoading) {
    const auto map = shownMap();
    answerWith(
        {{"startChallengeBattle", challengeObject({{"success", rt::Value(false)},
                                                   {"error", rt::Value(true)},
                                                   {"errorMsg", rt::Value("challenge_planet_changed")}})}});
    // The same refusal as in the battle tests, now with the real screen services behind it: the
    // screen must stay up and in its mode so the player can choose again.
    AllianceManager::startChallengeBattle(map->getPlanet(1));
    EXPECT_EQ(sent(), (std::vector<std::string>{"startChallengeBattle"}));
    EXPECT_EQ(alliance->mapDialogs, (std::vector<std::string>{"challenge_planet_changed"}));
    EXPECT_TRUE(screen->shown);
    EXPECT_EQ(screen->mode, AllianceManager::kGameModeChallengeMap);
    EXPECT_TRUE(screen->steps.empty());
    EXPECT_EQ(alliance->loading,
              (std::vector<std::string>{"start startChallengeBattle:onStartChallengeBattleComplete",
                                        "done startChallengeBattle:onStartChallengeBattleComplete"}));
}

TEST_F(AllianceChallengeScreenTest, LeavingInItsModeClosesTheThreeDialogsDropsOtherPlayersAndPlays) {
    const auto map = shownMap();
    const auto planet = map->getPlanet(0);
    // Opened without a refresh, so the planet dialog is there at once and the three kinds are open
    // together.
    AllianceManager::viewChallengePlanet(planet, false);
    AllianceManager::loadoutForChallengeBattle(planet);
    screen->openDialog(Dialog::OccupationPreBattle, planet);
    screen->steps.clear();

    AllianceManager::exitChallengeUi();
    // Just the hard loading ends right away. Closing dialogs, dropping players and changing the
    // mode wait for the curtain.
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"done loading hard"}));
    screen->raiseCurtain();
    for (const Dialog kind : {Dialog::PlanetInfo, Dialog::Loadout, Dialog::OccupationPreBattle})
        EXPECT_TRUE(screen->last(kind)->closed) << ChallengeTestScreen::name(kind);
    // The loadout's abort does not lead on to a pre-battle dialog.
    EXPECT_EQ(screen->dialogs[Dialog::OccupationPreBattle].size(), 1u);
    // Other players are dropped and the mode is changed before the screen is removed, and the
    // order is part of the check.
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"done loading hard", "purge", "mode 15", "remove"}));
    EXPECT_FALSE(screen->shown);

    // Outside its mode leaving does nothing; the inner step only hides.
    screen->steps.clear();
    AllianceManager::exitChallengeUi();
    EXPECT_TRUE(screen->curtain.empty());
    screen->shown = true;
    // The mode is no longer the challenge map's, so neither a purge nor a mode change may follow.
    // The screen set up by hand is removed and nothing more.
    AllianceManager::exitChallengeUiInternal();
    screen->raiseCurtain();
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"remove"}));
}

TEST_F(AllianceChallengeScreenTest, TheMirrorsChangesReachTheShownScreenOnly) {
    const auto map = shownMap();
    AllianceManager::updateChallengeMap();
    AllianceManager::setChallengeMapEnabled(true);
    AllianceManager::scrollToPlanetOnMap(map->getPlanet(1));
    AllianceManager::enterChallengeUi(map->getPlanet(1), true);
    // Four calls leave three steps. Entering while the screen is already up adds no second "show"
    // and no change of mode.
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"update", "enable", "scroll 1"}));
    // Takes the screen away at once, without waiting for raiseCurtain(). The hide that follows
    // finds no screen and must not lower a curtain for nothing.
    AllianceManager::hideChallengeMapWithoutTransition();
    EXPECT_FALSE(screen->shown);
    screen->steps.clear();
    AllianceManager::hideChallengeMap();
    EXPECT_TRUE(screen->curtain.empty()) << "nothing to hide";
}

// ---- battles: the reports ----------------------------------------------------------------------

TEST_F(AllianceChallengeBattlesTest, SideOnesSlotsGiveSixEntriesAndMinusOneWithoutAPet) {
    // A pet built outside a player's record keeps no index; a creature that
    // is not a pet and an empty slot give -1 as well, and slots past the
    // sixth are never asked.
    const auto creature = pet();
    // Shares the pet's tag but is a plain Monster, so the difference in the result comes from the
    // type and not from the data.
    const auto monster = std::make_shared<engine::Monster>(creature->tag(), 1, rt::Value::null());
    std::vector<int32_t> asked;
    const auto indexes =
        AllianceManager::challengePetIndexes([&](int32_t slot) -> std::shared_ptr<engine::Monster> {
            asked.push_back(slot);
            return slot == 0 ? std::shared_ptr<engine::Monster>(creature) : slot == 1 ? monster : nullptr;
        });
    // Slot 0 gives whatever index the pet itself reports. The length is six in any case, because
    // the server's report has one place for each slot.
    EXPECT_EQ(indexes, (std::vector<int32_t>{creature->getIndex(), -1, -1, -1, -1, -1}));
    EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    // Without a function to ask there are no pets to find, which gives six times -1 and not an
    // empty list.
    EXPECT_EQ(AllianceManager::challengePetIndexes(nullptr), std::vector<int32_t>(6, -1));
}

TEST_F(AllianceChallengeBattlesTest, AWinOverAHeldPlanetReportsTheStolenPlanetFirstInOneBatch) {
    const auto map = heldMap();
    ASSERT_TRUE(map);
    const auto neutral = map->getPlanet(0);
    const auto held = map->getPlanet(1);
    // Four pets are given and the report needs six places, so the last two are filled with -1. A
    // neutral planet has no one to lose it, so no planetStolen goes out.
    AllianceManager::endChallengeBattleCallback(true, {3, 3, 3, 3}, *neutral, 41);
    EXPECT_EQ(sent(), (std::vector<std::string>{"reportChallengeBattleResult"}));
    const rt::ArrayPtr won = params(0);
    // The seven values, then the request id the server answers once.
    ASSERT_EQ(won->length(), 8u);
    EXPECT_EQ(won->at(0).toInt32(), 0);
    EXPECT_EQ(won->at(1).toInt32(), AllianceManager::kChallengeBattleResultVictory);
    const rt::ArrayPtr indexes = won->at(2).as<rt::Array>();
    ASSERT_TRUE(indexes);
    ASSERT_EQ(indexes->length(), 6u);
    for (uint32_t slot = 0; slot < 6; ++slot)
        EXPECT_EQ(indexes->at(slot).toInt32(), slot < 4 ? 3 : -1);
    // Stars, cap and name tag are taken from the planet, so the server can compare them with the
    // map it knows.
    EXPECT_EQ(won->at(3).toInt32(), neutral->getStars());
    EXPECT_EQ(won->at(4).toInt32(), neutral->getRarityOrderCap());
    EXPECT_EQ(won->at(5).toInt32(), neutral->m_PlanetTagForName->id);
    EXPECT_EQ(won->at(6).toInt32(), 41);
    const std::string wonId = won->at(7).toString();
    // The request id is 32 characters long. It lets a report that is sent again be recognised as
    // the same one, so a later report must have a different id.
    EXPECT_EQ(wonId.size(), 32u);

    AllianceManager::endChallengeBattleCallback(true, {1, 2, 3, 4, 5, 6}, *held, 42);
    // The message to the old holder stands before the result in the same batch. Once the result is
    // handled the planet belongs to the winner, and the holder 77 could no longer be read from it.
    EXPECT_EQ(sent(), (std::vector<std::string>{"planetStolen", "reportChallengeBattleResult"}));
    EXPECT_EQ(params(0)->at(0).toInt32(), 77);
    EXPECT_EQ(params(0)->at(1).toString(), held->getName());
    EXPECT_EQ(params(1)->at(0).toInt32(), 1);
    EXPECT_NE(params(1)->at(7).toString(), wonId) << "each report a request of its own";

    AllianceManager::endChallengeBattleCallback(false, {1, 2}, *held, 43);
    EXPECT_EQ(sent(), (std::vector<std::string>{"reportChallengeBattleResult"}));
    EXPECT_EQ(params(0)->at(1).toInt32(), AllianceManager::kChallengeBattleResultLoss);
    // A lost battle leaves no defenders behind, so null takes the place of the list even though
    // two indexes were passed in.
    EXPECT_TRUE(params(0)->at(2).isNull());
}

TEST_F(AllianceChallengeBattlesTest, TheResultsReplyMergesTheChallengeOrShowsTheRefusal) {
    const auto map = heldMap();
    ASSERT_TRUE(map);
    auto planets = challengePlanets(10).as<rt::Array>();
    planets->setAt(0, challengePlanet(0, kChallengeTestAlliance, kChallengeTestPlayer, kChallengeTestNow));
    answerWith({{"reportChallengeBattleResult",
                 challengeReply(AllianceManager::kChallengeStatusActive, challengeEvent(7),
                                challengeRecord(5, 0, rt::Value(planets)),
                                challengeParticipant(kChallengeTestPlayer, {3}))}});
    // The result is reported for a planet that the reply then shows as ours, with pet 3 as the
    // defender.
    AllianceManager::endChallengeBattleCallback(true, {3}, *map->getPlanet(0), 41);
    sent();
    // The reply to the report is merged like any other challenge reply, so the map held since the
    // start of the test shows the new holder without being fetched again.
    EXPECT_EQ(map->getPlanet(0)->getDefendingPlayerId(), kChallengeTestPlayer);
    EXPECT_TRUE(alliance->mapDialogs.empty());
    answerWith({{"reportChallengeBattleResult",
                 challengeObject({{"success", rt::Value(false)},
                                  {"error", rt::Value(true)},
                                  {"errorMsg", rt::Value("challenge_report_refused")}})}});
    // Planet 2 is neutral and the battle is lost, so one report goes out, and its refusal reaches
    // the player as the server's text.
    AllianceManager::endChallengeBattleCallback(false, {}, *map->getPlanet(2), 44);
    sent();
    EXPECT_EQ(alliance->mapDialogs, (std::vector<std::string>{"challenge_report_refused"}));
}

} // namespace
