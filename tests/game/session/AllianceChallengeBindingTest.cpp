// The alliance challenge's bindings of start-up, on the bundled content: in a
// matched challenge the economy, the game and the player model see the
// challenge and the map's fuel.

#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/records/DDLRegistry.h"
#include "game/battle/BattleServices.h"
#include "game/GameServicesScope.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "managers/DataTableFixture.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "generated/io2/Io2Global.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/ChallengeScreenServices.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/events/EventServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using managers::AllianceManager;

// Builds a server reply object from key and value pairs. It returns a Value rather than an object
// pointer, so one call can be nested as a member of another.
rt::Value challengeBindingObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return rt::Value(object);
}

// Runs the alliance manager against the real service bindings and the bundled content tables, so a
// reply given to the manager can be observed through the economy, game, player and HUD services.
class AllianceChallengeBindingTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        // Definitions left by an earlier test are dropped before the bundled table is loaded; the
        // macros and the alliance manager are initialised after it, with the content in place.
        engine::Defs::current().reset();
        vex::test::loadContentTable();
        // The scope has to exist before the game's services are installed, and TearDown releases
        // it after the managers have been reset.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        game::Macro::init();
        AllianceManager::init();
    }
    void TearDown() override {
        AllianceManager::reset();
        // The bound game queues its dialogs (rewards, offers) on the shared managers.
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        m_Services.reset();
        // The server time is static and one test moves it to 50000, so it goes back to 0 for
        // whatever runs next.
        managers::TimeManager::setServerTime(0);
        engine::Defs::current().reset();
        DataTableTest::TearDown();
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(AllianceChallengeBindingTest, AMatchedChallengeIsSeenWithTheMapsFuel) {
    auto& economy = managers::EconomyServices::get();
    auto& services = game::GameServices::get();
    auto& player = game::PlayerServices::get();
    // Before any reply there is no challenge: the regeneration period is 0 and the fuel limit 1.
    // That limit of 1 is also the value the matched challenge must exceed further down.
    EXPECT_FALSE(economy.isInAllianceChallenge());
    EXPECT_FALSE(services.isInAllianceChallenge());
    EXPECT_EQ(player.challengeFuelRegenPeriodMinutes(), 0);
    EXPECT_EQ(player.challengeFuelMax(), 1);

    // Set before the replies and halfway through the event that runs from 40000 to 60000; the
    // normalised time and the time remaining below both follow from it.
    managers::TimeManager::setServerTime(50000);
    // The membership reply comes first. It puts the player in alliance 5 and names 4242 as the
    // active challenge, the same ids that the challenge reply carries next.
    AllianceManager::onPlayerAllianceResponse(challengeBindingObject(
        {{"success", rt::Value(true)},
         {"alliance_id", rt::Value(5)},
         {"alliance_rank", rt::Value(0)},
         {"alliance_data",
          challengeBindingObject(
              {{"id", rt::Value(5)}, {"status", rt::Value(4)}, {"active_challenge_id", rt::Value(4242)}})}}));
    // One planet for each id from 0 to kChallengeMaxPlanets - 1, carrying nothing but its id.
    auto planets = rt::Array::create();
    for (int32_t id = 0; id < AllianceManager::kChallengeMaxPlanets; ++id)
        planets->push(challengeBindingObject({{"planetId", rt::Value(id)}}));
    // The parts of this reply agree with each other: event 3 appears in both the event and the
    // challenge, and alliance 5 is both allianceId0 and the alliance of the challenge player.
    // Alliance 6 is therefore the opponent.
    AllianceManager::parseChallengeResponse(challengeBindingObject(
        {{"success", rt::Value(true)},
         {"status", rt::Value(4)},
         {"challengeEvent", challengeBindingObject({{"challengeEventId", rt::Value(3)},
                                                    {"startTimeSec", rt::Value(40000)},
                                                    {"endTimeSec", rt::Value(60000)}})},
         {"challenge", challengeBindingObject({{"challengeEventId", rt::Value(3)},
                                               {"challengeId", rt::Value(4242)},
                                               {"status", rt::Value(4)},
                                               {"allianceId0", rt::Value(5)},
                                               {"allianceId1", rt::Value(6)},
                                               {"playerCount", rt::Value(17)},
                                               {"tier", rt::Value(2)},
                                               {"challengePlanets", rt::Value(planets)}})},
         {"challengePlayer",
          challengeBindingObject({{"playerId", rt::Value(77)}, {"allianceId", rt::Value(5)}})}}));

    const auto map = AllianceManager::getChallengeMap();
    // Stops the test here if no map was generated, since the checks below dereference it.
    ASSERT_TRUE(map && map->isGenerated());
    EXPECT_TRUE(economy.isInAllianceChallenge());
    EXPECT_TRUE(services.isInAllianceChallenge());
    // The expected fuel is computed from the map's own planet count, so a change to the macro
    // values in the content does not break the test. The check against 1 then rules out the answer
    // given without a challenge.
    EXPECT_EQ(player.challengeFuelMax(), game::Macro::getChallengeFuelMax(map->getPlanetCount()));
    EXPECT_GT(player.challengeFuelMax(), 1);
    EXPECT_EQ(player.challengeFuelRegenPeriodMinutes(),
              game::Macro::getChallengeFuelRegenPeriodMinutes(map->getPlanetCount()));
    EXPECT_TRUE(player.isInAllianceChallenge());
    // (50000 - 40000) / (60000 - 40000) = 0.5, and 60000 - 50000 leaves the 10000 seconds checked
    // next.
    EXPECT_EQ(player.getChallengeTimeCompletedNormalized(), 0.5);
    EXPECT_EQ(services.challengeTimeRemaining(), 10000);
    EXPECT_EQ(game::hud::HudServices::get().getChallengeStatus(), 4);
    ASSERT_TRUE(player.getChallengeState());
    EXPECT_EQ(player.getChallengeState()->m_AllianceId1, 6);
}

// Delivers one reward reply twice and expects a single credit in each balance, with tokens held to
// their limit.
TEST_F(AllianceChallengeBindingTest, AFinishedChallengesRewardReachesTheSavedWalletOnce) {
    engine::DDLRegistry::reset();
    io2::Io2Global::init();
    game::Player::reset();
    auto options = rt::Object::create();
    options->set("mainPlayer", true);
    options->set("loadBlobData", false);
    const auto player = game::Player::create(rt::Value(options));
    game::Player::setPlayer(player);
    // The player is created without loading blob data, so it is marked as loaded by hand. Its id
    // 501 must match the playerId of the participant below for the reward to be its own.
    player->m_PlayerDataLoaded = true;
    player->playerID = 501;
    // Tokens one below their limit: the credit stops there.
    player->setChallengeTokens(game::Player::getMaxChallengeToken() - 1);
    // Balances are read before the reply, so the checks compare differences and do not depend on
    // what a new player starts with.
    const int32_t lunar = player->currency();
    const int32_t gems = player->getCurrency2();
    const int32_t wins = player->getTotalChallengeBattlesWon();
    // The participant's alliance 5 is also the winnerId of the reply, so the reward counts as a
    // won challenge and the total of wins rises by one. The reward is marked as not yet claimed.
    const auto participant = challengeBindingObject({{"playerId", rt::Value(501)},
                                                     {"challengeId", rt::Value(4343)},
                                                     {"allianceId", rt::Value(5)},
                                                     {"rewardLunar", rt::Value(100)},
                                                     {"rewardStarGems", rt::Value(2)},
                                                     {"rewardTokens", rt::Value(5)},
                                                     {"rewardClaimed", rt::Value(0)}});
    auto players = rt::Array::create();
    players->push(participant);
    // The reply places the player in no alliance (-1), yet still carries the reward of a finished
    // challenge, which must be paid all the same.
    const auto reply = challengeBindingObject(
        {{"success", rt::Value(true)},
         {"alliance_id", rt::Value(-1)},
         {"alliance_rank", rt::Value(-1)},
         {"rewardChallengeState", challengeBindingObject({{"challengeId", rt::Value(4343)},
                                                          {"winnerId", rt::Value(5)},
                                                          {"challengePlayers", rt::Value(players)}})}});
    AllianceManager::onPlayerAllianceResponse(reply);
    // The repeat must add nothing: lunar ends 100 above its start, not 200, and wins rise by one,
    // not two.
    AllianceManager::onPlayerAllianceResponse(reply);
    EXPECT_EQ(player->currency(), lunar + 100);
    EXPECT_EQ(player->getCurrency2(), gems + 2);
    // Five tokens are awarded with room for one, so the balance stops at the maximum instead of
    // passing it by four.
    EXPECT_EQ(player->getChallengeTokens(), game::Player::getMaxChallengeToken());
    EXPECT_EQ(player->getTotalChallengeBattlesWon(), wins + 1);
    EXPECT_EQ(player->getLastRewardChallengeId(), 4343);
    // The TearDown above has no player reset, so the test that created a player clears it here.
    AllianceManager::reset();
    game::Player::reset();
}

} // namespace
