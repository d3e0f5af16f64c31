// The session's battles on the bundled content, against the stand-in server:
// a fresh player gets the first starter pet, starts campaign, alliance
// challenge, tournament and player-against-player battles, is refused and
// refunded, loses, leaves, and watches replays.
#include "game/GameServicesScope.h"
#include "art/ArtTestSupport.h"
#include "support/HudTestRuntime.h"
#include "game/player/PlayerStandinFixture.h"

#ifdef VEX_HAVE_STANDIN

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/BattleBackgroundVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleReplay.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleSide.h"
#include "game/battle/BattleTutorial.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/campaign/BattleInfo.h"
#include "game/hud/HudManager.h"
#include "game/hud/battle/EndChallengeBattleDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/battle/BattleAttackRecord.h"
#include "game/hud/buttons/ButtonElement.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "engine/display/NativeDisplay.h"
#include "game/player/PlayerServices.h"
#include "game/player/vo/BattleLogRecordVO.h"
#include "game/session/Game.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliance/AllianceChallengeServices.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/alliance/ChallengeScreenServices.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/challenge/ChallengeServices.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/events/EventServices.h"
#include "managers/events/TutorialManager.h"
#include "managers/loot/LootManager.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/SessionServices.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/net/CurlHttpTransport.h"
#include "rt/net/HttpRequest.h"
#include "standin/PlayerTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::Game;

// Records what the battle end asks of the dialogs, tutorials, alliances and
// tournaments; every end dialog answers at once with "battleEndChoice".
class BattleRecordingServices : public game::GameServices {
public:
    bool showThirdBattleTutorial() override { return m_ThirdTutorial; }
    // A new tag is made on each call, so a test can tell a fresh roll from a kept one by comparing
    // pointers.
    RewardPtr createDynamicBattleRewardTag(const engine::CampaignBattleTag&, double) override {
        m_Rolled = std::make_shared<engine::RewardTag>();
        return m_Rolled;
    }
    void showTutorialDialog(int32_t id) override { m_Tips.push_back(id); }
    // Everything is recorded before onClose() is called. The callback runs the rest of the
    // battle's end at once, by which time the game may have left or restarted the battle.
    void endBattleDialog(ReturnCallback onClose, game::battle::Battle&, const game::battle::EndBattleItemsVO& results,
                         const std::shared_ptr<engine::CampaignPlanetTag>&,
                         const std::shared_ptr<engine::CampaignBattleTag>& battleTag) override {
        ++m_EndDialogs;
        m_Dialogs.push_back("battle");
        m_DialogBattleTag = battleTag;
        m_MedalsDifferences.push_back(results.m_MedalsDifference);
        onClose(battleEndChoice());
    }
    void endAllianceChallengeBattleDialog(ReturnCallback onClose, game::battle::Battle&,
                                          const game::battle::EndBattleItemsVO&, const rt::Value&) override {
        m_Dialogs.push_back("challenge");
        onClose(battleEndChoice());
    }
    void endChallengeBattleDialog(ReturnCallback onClose, game::battle::Battle&, const game::battle::EndBattleItemsVO&,
                                  const rt::Value&, int32_t) override {
        m_Dialogs.push_back("single challenge");
        onClose(battleEndChoice());
    }
    void endMPTournamentBattleDialog(ReturnCallback onClose, game::battle::Battle&, const rt::Value&) override {
        m_Dialogs.push_back("tournament");
        onClose(battleEndChoice());
    }
    MonsterVector challengePlanetMonsters(const rt::Value&) override { return m_EnemyTeam; }
    // The fraction separates truncation from rounding: the timeout expected further down is built
    // from 42, not from 43.
    double challengeTimeRemaining() override { return 42.7; }
    // The parameters are kept so that a test can look for the battle's id in them. Returning no
    // value means that no rewards are added here.
    std::optional<RewardVector> endChallengeBattleCallback(game::battle::Battle&, uint32_t,
                                                           const rt::Value& params) override {
        m_CallbackParams = params;
        return std::nullopt;
    }
    bool isInAllianceChallenge() override { return true; }
    void showChallengeMap(const rt::Value&) override { m_Dialogs.push_back("challenge map"); }
    // An empty optional stands for a tournament without a restriction on the party's size.
    std::optional<int32_t> tournamentMaxParty(const rt::Value&) override { return m_MaxParty; }
    std::optional<RewardVector> tournamentBattleVictory(bool, uint32_t, const rt::Value& params) override {
        m_CallbackParams = params;
        return std::nullopt;
    }
    void tournamentDialog(int32_t mode, const rt::Value&) override {
        m_Dialogs.push_back("tournament screen " + std::to_string(mode));
    }

    bool m_ThirdTutorial = false;
    RewardPtr m_Rolled;
    std::vector<int32_t> m_Tips;
    int m_EndDialogs = 0;
    std::vector<std::string> m_Dialogs;
    std::vector<int32_t> m_MedalsDifferences;
    std::shared_ptr<engine::CampaignBattleTag> m_DialogBattleTag;
    MonsterVector m_EnemyTeam;
    std::optional<int32_t> m_MaxParty;
    rt::Value m_CallbackParams = rt::Value::null();
};

class GameBattleTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The configuration is shared by the whole process, so a choice left by another test would
        // change how the battles here end. TearDown unsets it again for the same reason.
        rt::Config::instance().unset("battleEndChoice");
        game::battle::Battle::init();
        services = std::make_shared<BattleRecordingServices>();
        // install() hands back the services it replaces, and TearDown needs them to restore the
        // earlier state.
        previous = game::GameServices::install(services);
        player = startClient();
        ASSERT_TRUE(player);
        // The default first-pet choice.
        game::PlayerServices::get().selectFirstPetDialog();
        // The battles need a pet in the default party. Checking for it here keeps a failed starter
        // choice from showing up later as a refused battle.
        ASSERT_FALSE(player->pets().empty());
        ASSERT_TRUE(player->partyCanBattle(Game::kPartyIdDefault));
        // The extra fuel lets one test start several battles in a row; the loss test below pays
        // for six.
        player->adjustGameVar("fuel", 100, "test", rt::Value::null());
        gameInstance = Game::create();
        Game::setGameMode(Game::GAME_MODE_PLAY);
        // The tag is shared with the loaded campaign and is not a copy. A test that changes one of
        // its fields has to put the old value back.
        planet = managers::CampaignManager::getCampaignPlanetTagById(386);
        ASSERT_TRUE(planet);
    }
    void TearDown() override {
        if (gameInstance) {
            // The battle's own end is cleaned up while the game and its services still exist; the
            // static instance and the previous services follow afterwards.
            gameInstance->cleanupEndBattle();
            gameInstance.reset();
        }
        Game::reset();
        managers::InputManager::reset();
        // A battle's end and the game's reward handlers queue dialogs (results, a first rune's tutorial).
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        game::GameServices::install(previous);
        rt::Config::instance().unset("battleEndChoice");
        player.reset();
        PlayerRestartFixture::TearDown();
    }

    std::shared_ptr<engine::CampaignBattleTag> battleTag(int32_t id) {
        return managers::CampaignManager::getBattleTagById(id);
    }
    // What the pre-battle dialog does before it starts a battle.
    bool start(int32_t battleId, bool prepare = true) {
        const auto tag = battleTag(battleId);
        EXPECT_TRUE(tag) << battleId;
        if (prepare)
            gameInstance->createMonstersWithBattleTagBeforeBattle(tag);
        EXPECT_TRUE(player->payBattleCosts(planet->getBattleFuelCost()));
        return gameInstance->startBattleWithBattleTag(planet, tag);
    }
    int32_t fuel() const { return player->getGameVar("fuel"); }
    // Sends what is queued and waits until nothing is left in flight.
    void send() {
        // Both counts have to be zero, because a batch may still be waiting when nothing is in
        // flight. The ASSERT leaves this function only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(exchangeUntil([] {
            return managers::TransactionManager::inFlightCount() == 0 &&
                   managers::TransactionManager::waitingBatchCount() == 0;
        })) << allLog();
    }
    // The first pet alone in that party.
    void seatInParty(int32_t party) { player->setPartySlot(0, player->pets().front()->getIndex(), party); }
    // Another player with the first pet in its default party.
    game::Player::PlayerPtr makeOpponent(int32_t medals, double id = 424242) {
        auto options = rt::Object::create();
        options->set("playerID", id);
        // The opponent's saved data is not fetched, so the loaded flag and the medals are set by
        // hand below.
        options->set("loadBlobData", false);
        auto opponent = game::Player::create(rt::Value(options));
        opponent->m_PlayerDataLoaded = true;
        opponent->m_PlayerSaveData->setMedals(medals);
        const auto pet = opponent->newPetById(engine::MonsterTag::STARTER_PET_IDS[0], engine::MonsterTag::kStartPetLevel,
                                              rt::Value::null(), "", rt::Value::null());
        EXPECT_TRUE(pet);
        if (pet)
            opponent->setPartySlot(0, pet->getIndex(), Game::kPartyIdDefault);
        return opponent;
    }
    // No enemy left: the battle is won at its next steps.
    static void win(game::battle::Battle& scene) {
        // Emptying the six enemy positions does not win the battle by itself: the simulation has
        // to notice it in update(). The loop stops after 200 frames, so a battle that never turns
        // into a victory fails a check instead of hanging.
        for (int32_t position = 0; position < 6; ++position)
            scene.removeEntity(game::battle::Battle::kSideEnemy, position);
        for (int frame = 0; frame < 200 && !scene.isVictory(); ++frame)
            scene.update();
        scene.simulation().endBattle();
    }
    std::string column1(const std::string& sql) {
        // An empty result becomes an empty string, so a missing row fails the comparison rather
        // than reading past the end.
        const auto values = column(sql);
        return values.empty() ? std::string() : values.front();
    }

    std::shared_ptr<BattleRecordingServices> services;
    std::shared_ptr<game::GameServices> previous;
    game::Player::PlayerPtr player;
    std::shared_ptr<Game> gameInstance;
    std::shared_ptr<engine::CampaignPlanetTag> planet;
};

TEST_F(GameBattleTest, CampaignStartsThePreparedBattle) {
    const int32_t before = fuel();
    ASSERT_TRUE(start(464));
    EXPECT_EQ(fuel(), before - planet->getBattleFuelCost());
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PRE_BATTLE);
    const auto scene = gameInstance->playerBattle();
    ASSERT_TRUE(scene);
    // The difficulty is derived from the battle's index in its planet, so the expected value goes
    // through the same Macro function and not through a fixed number.
    EXPECT_EQ(scene->getDifficulty(), game::Macro::getCampaignDifficulty(battleTag(464)->m_BattleIndex));
    EXPECT_EQ(gameInstance->m_BattleMonsters, *gameInstance->m_PveBattleMonsters);
    // A second start is refused and keeps the running battle's context; its fuel comes back.
    const int32_t running = fuel();
    EXPECT_FALSE(start(464));
    EXPECT_EQ(fuel(), running);
    EXPECT_EQ(gameInstance->m_CurrentBattleTag, battleTag(464));
}

TEST_F(GameBattleTest, RefusedStartRefundsAndForgetsItsContext) {
    const int32_t before = fuel();
    // No monsters were prepared, so the game refuses after the fuel is already paid. The checks
    // below show that the refund is complete and that neither the planet nor the battle tag stays
    // behind.
    EXPECT_FALSE(start(464, false));
    EXPECT_EQ(fuel(), before);
    EXPECT_FALSE(gameInstance->m_CurrentCampaignTag);
    EXPECT_FALSE(gameInstance->m_CurrentBattleTag);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
}

TEST_F(GameBattleTest, TutorialSceneOnlyForIndexFour) {
    // The tutorial is allowed in both cases, so the battle's index is the only thing that decides
    // between them.
    services->m_ThirdTutorial = true;
    // The fixed line-up of battle 464 at the tutorial indexes.
    const auto tag = battleTag(464);
    // The tag belongs to the loaded campaign, so its index is saved here and restored at the end.
    const int32_t index = tag->m_BattleIndex;
    struct Case {
        int32_t index;
        bool tutorial;
    };
    for (const Case& c : {Case{3, false}, Case{4, true}}) {
        tag->m_BattleIndex = c.index;
        ASSERT_TRUE(start(464));
        EXPECT_EQ(std::dynamic_pointer_cast<game::battle::BattleTutorialThree>(gameInstance->m_Battle) != nullptr,
                  c.tutorial)
            << c.index;
        // A start is refused while a battle is running, so each case has to end its own before the
        // next one begins.
        gameInstance->endBattle(Game::kReturnTypeExit);
    }
    tag->m_BattleIndex = index;
}

TEST_F(GameBattleTest, LostBattleShowsNoBattleTagAndLeavingDropsTheRolledReward) {
    ASSERT_TRUE(start(464));
    // A reward is put in by hand; without it, finding none at the end would prove nothing.
    gameInstance->m_RandomRewardForBattle = std::make_shared<engine::RewardTag>();
    const auto scene = gameInstance->playerBattle();
    scene->update();
    // The simulation is stopped after one step with the enemies still standing, which counts as a
    // loss.
    scene->simulation().endBattle();
    ASSERT_FALSE(scene->isVictory());
    gameInstance->beginEndBattle();
    EXPECT_EQ(services->m_EndDialogs, 1);
    // The dialog is shown once, but a lost battle passes it no battle tag.
    EXPECT_FALSE(services->m_DialogBattleTag);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
    EXPECT_FALSE(gameInstance->m_Battle);
    EXPECT_FALSE(gameInstance->m_RandomRewardForBattle);
}

TEST_F(GameBattleTest, CrystallizerTipOnTheThirdLossFromOrderSixteen) {
    struct Case {
        int32_t order;
        std::vector<int32_t> tips;
        int32_t losses;
    };
    const int32_t order = planet->m_PlanetOrder;
    // Three losses are played at each order. At 15 no tip appears; at 16 the third loss shows the
    // tip once. In both cases the counter stands at 0 afterwards, so at 16 it has been started
    // again.
    for (const Case& c : {Case{15, {}, 0}, Case{16, {Game::kCrystallizerTip}, 0}}) {
        planet->m_PlanetOrder = c.order;
        services->m_Tips.clear();
        // The counter lives on the game and not on the battle, so it would carry over from one
        // case to the next.
        gameInstance->m_ConsecutiveLoss = 0;
        for (int loss = 0; loss < 3; ++loss) {
            ASSERT_TRUE(start(464));
            gameInstance->sceneBattle()->simulation().endBattle();
            gameInstance->beginEndBattle();
        }
        EXPECT_EQ(services->m_Tips, c.tips) << c.order;
        EXPECT_EQ(gameInstance->m_ConsecutiveLoss, c.losses) << c.order;
    }
    planet->m_PlanetOrder = order;
}

TEST_F(GameBattleTest, ReplayEndsOnceThroughExit) {
    ASSERT_TRUE(start(464));
    const auto scene = gameInstance->playerBattle();
    // The battle is played to its natural end, because the replay has to reach an end of its own.
    // The cap of 20000 steps keeps a battle that never finishes from hanging the test.
    for (int frame = 0; frame < 20000 && !scene->simulation().isBattleEnded(); ++frame)
        scene->update();
    ASSERT_TRUE(scene->simulation().isBattleEnded());
    const int32_t ticks = scene->simulation().getBattleTime();
    // The record goes through text and back, so the replay runs from the serialised form and not
    // from the live battle's record.
    const auto text = game::battle::BattleRecordData::toString(*scene->getRecord());
    gameInstance->endBattle(Game::kReturnTypeExit);

    int ends = 0;
    ASSERT_TRUE(gameInstance->startBattleReplay(game::battle::BattleRecordData::toRecord(text), [&] { ++ends; },
                                                nullptr));
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PRE_BATTLE);
    // Played at four ticks a frame, 33 ms of the test's clock each; the scene stays 2000 ms after the end.
    gameInstance->sceneBattle()->simulation().setBattleSpeed(4);
    // Two clocks are at work. The game sees 33 ms of test time for each pass, while this deadline
    // measures real time and stops the loop if the replay gets stuck.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (gameInstance->m_Battle && std::chrono::steady_clock::now() < deadline) {
        clock->advance(33);
        gameInstance->update();
        // The network and the loads it feeds move on between frames.
        rt::Application::instance().runFrame();
        curl->wait(1);
    }
    // This is gathered for the failure message alone. Once the replay has ended there is no scene
    // and the text stays empty.
    std::string state;
    if (const auto replay = gameInstance->sceneBattle())
        state = " loaded " + std::to_string(replay->isLoaded()) + " at tick " +
                std::to_string(replay->simulation().getBattleTime()) + " ended " +
                std::to_string(replay->simulation().isBattleEnded());
    // The callback has to run exactly once: 0 means that the deadline was reached first, and 2
    // that the end was handled twice.
    EXPECT_EQ(ends, 1) << "a battle of " << ticks << " ticks;" << state;
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
    // A record of another version is refused.
    auto old = game::battle::BattleRecordData::toRecord(text);
    old->m_BattleVersion = 4;
    EXPECT_FALSE(gameInstance->startBattleReplay(old, nullptr, nullptr));
}

TEST_F(GameBattleTest, AnUnreadableRecordIsNotCalledAnOldVersion) {
    auto old = std::make_shared<game::battle::BattleRecordData>();
    old->m_BattleVersion = 4;
    // A null record and a text that does not parse share one message. Only a record that was read
    // and carries another version number gets the message about the version.
    const struct {
        std::shared_ptr<game::battle::BattleRecordData> record;
        const char* says;
    } cases[] = {
        {nullptr, "trying to play a battle whose record cannot be read"},
        {game::battle::BattleRecordData::toRecord("not a record"),
         "trying to play a battle whose record cannot be read"},
        {old, "trying to play a battle with an out of date version"},
    };
    for (const auto& row : cases) {
        std::vector<std::string> errors;
        // The sink refers to this pass's `errors`, so the previous one is put back right after the
        // call, before the list goes out of scope.
        const rt::Log::Sink previous =
            rt::Log::setSink([&errors](rt::LogLevel level, std::string_view, std::string_view message) {
                if (level >= rt::LogLevel::Error)
                    errors.emplace_back(message);
            });
        EXPECT_FALSE(gameInstance->startBattleReplay(row.record, nullptr, nullptr));
        rt::Log::setSink(previous);
        // The list is searched and not compared as a whole, so other errors logged by the same
        // call do not matter.
        EXPECT_NE(std::find(errors.begin(), errors.end(), row.says), errors.end()) << row.says;
    }
}

TEST_F(GameBattleTest, JackLootOfZeroPlacesNoTreasure) {
    struct Case {
        int32_t jack;
    };
    const int32_t jack = planet->m_JackLoot;
    for (const Case& c : {Case{0}, Case{10}}) {
        planet->m_JackLoot = c.jack;
        ASSERT_TRUE(start(464));
        // The planet's amount times the multiplier of 1 must arrive twice, in the record for
        // replays and on the enemy side that holds it in the fight: 10 gives 10, and 0 gives 0.
        const auto scene = gameInstance->playerBattle();
        // The bundled multiplier is 1.
        EXPECT_EQ(scene->getRecord()->m_LunarJack, c.jack);
        const auto* enemy = scene->simulation().getBattleSide(game::battle::Battle::kSideEnemy);
        ASSERT_TRUE(enemy);
        EXPECT_EQ(enemy->getLunarJackAmount(), c.jack);
        gameInstance->endBattle(Game::kReturnTypeExit);
    }
    planet->m_JackLoot = jack;
}

TEST_F(GameBattleTest, AllianceChallengeAndTournamentTakeTheirOwnRoads) {
    // With this choice the end dialog's answer leads on to the challenge map or the tournament
    // screen, so each road has a second entry to record.
    rt::Config::instance().set("battleEndChoice", "continue");
    // One pet is seated for each road, and a tournament party below six starts only when the
    // restriction asks for exactly that number.
    services->m_MaxParty = 1;
    services->m_EnemyTeam = gameInstance->createMonstersWithBattleTagBeforeBattle(battleTag(464));
    auto opponent = rt::Object::create();
    opponent->set("m_PlayerId", rt::Value(0));
    auto pool = rt::Object::create();
    pool->set("m_PoolId", rt::Value(7));
    const rt::Value challengePlanet(rt::Object::create());
    // battleIdParam is the place of the battle's id in the parameters that the end callback
    // receives: 1 for a challenge and 4 for a tournament. serverTimeout is in seconds from now: 42
    // from the remaining challenge time and 120 for a tournament.
    struct Case {
        const char* road;
        int32_t party;
        int32_t serverTimeout;
        uint32_t battleIdParam;
        std::vector<std::string> dialogs;
    };
    for (const Case& c : {Case{"challenge", Game::kPartyIdAllianceChallenge, 42, 1, {"challenge", "challenge map"}},
                          Case{"tournament", Game::kPartyIdTournament, 120, 4,
                               {"tournament", "tournament screen 1"}}}) {
        SCOPED_TRACE(c.road);
        seatInParty(c.party);
        services->m_Dialogs.clear();
        // This is the reward of an earlier campaign roll. Both roads have to drop it at the start,
        // or it could be paid out for a battle it was not rolled for.
        gameInstance->m_RandomRewardForBattle = std::make_shared<engine::RewardTag>();
        const bool challenge = std::string(c.road) == "challenge";
        ASSERT_TRUE(challenge ? gameInstance->startBattleWithChallengePlanet(challengePlanet)
                              : gameInstance->startBattleWithMultiplayer(services->m_EnemyTeam, rt::Value(opponent),
                                                                         rt::Value(pool), 3));
        EXPECT_FALSE(gameInstance->m_RandomRewardForBattle);
        const auto scene = gameInstance->playerBattle();
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->getDifficulty(), 75);
        EXPECT_EQ(scene->getClientTimeout(), 2700);
        EXPECT_EQ(scene->getServerTimeout(),
                  rt::num::toInt32(c.serverTimeout + managers::TimeManager::getServerTime()));
        // The server's id reaches the battle and its callback's parameters.
        ASSERT_NO_FATAL_FAILURE(send());
        const int32_t battleId = gameInstance->m_BattleId;
        ASSERT_GT(battleId, 0);
        const std::string id = std::to_string(battleId);
        EXPECT_EQ(column1("SELECT type FROM battles WHERE id = " + id),
                  std::to_string(challenge ? managers::PvpManager::kBattleTypeChallenge
                                           : managers::PvpManager::kBattleTypeTournament));

        scene->simulation().endBattle();
        gameInstance->beginEndBattle();
        // The order matters: first the result dialog, then the screen that its answer leads to.
        EXPECT_EQ(services->m_Dialogs, c.dialogs);
        const auto params = services->m_CallbackParams.as<rt::Array>();
        ASSERT_TRUE(params && params->length() > c.battleIdParam);
        EXPECT_EQ(params->at(c.battleIdParam).toInt32(), battleId);
        EXPECT_FALSE(gameInstance->m_Battle);
        // The recording showChallengeMap() does not change the mode, so a challenge stays at the
        // end of battle here. The tournament road sets GAME_MODE_PLAY itself.
        EXPECT_EQ(Game::gameMode(), challenge ? Game::GAME_MODE_END_OF_BATTLE : Game::GAME_MODE_PLAY);
        EXPECT_TRUE(gameInstance->m_CurrentChallengePlanet.isNullish());
        EXPECT_TRUE(gameInstance->m_TournamentMultiplayerPool.isNullish());
        // The id is cleared together with the planet and the pool, so that the next battle cannot
        // report under it.
        EXPECT_EQ(gameInstance->m_BattleId, -1);
        ASSERT_NO_FATAL_FAILURE(send());
        EXPECT_EQ(column1("SELECT finalized FROM battles WHERE id = " + id), "1");
    }
}

TEST_F(GameBattleTest, TournamentPartyBelowSixFightsOnlyAtTheRestrictionsCount) {
    seatInParty(Game::kPartyIdTournament);
    auto opponent = rt::Object::create();
    opponent->set("m_PlayerId", rt::Value(0));
    const rt::Value pool(rt::Object::create());
    struct Case {
        std::optional<int32_t> maxParty;
        bool starts;
    };
    // One pet is seated. No restriction and a restriction to 2 are both refused, and 1 matches.
    // The case that starts comes last, since its running battle would make the game refuse any
    // later one.
    for (const Case& c : {Case{std::nullopt, false}, Case{2, false}, Case{1, true}}) {
        services->m_MaxParty = c.maxParty;
        EXPECT_EQ(gameInstance->startBattleWithMultiplayer({}, rt::Value(opponent), pool, 1), c.starts)
            << c.maxParty.value_or(-1);
        // A refused start keeps nothing of the tournament.
        EXPECT_EQ(gameInstance->m_TournamentMultiplayerPool.isNullish(), !c.starts);
    }
}

TEST_F(GameBattleTest, PvpLossesCostAtMostTheMedalsHeldAndFlagTheFirstAndFifthMatch) {
    game::Globals::s_ProfileId = game::Globals::kProfileStore;
    managers::StatsManager::init();
    // With 3 medals against 94 a loss is worth -10, but only the 3 that are held can go. The
    // differences are therefore -3 for the first match and 0 for the four after it.
    player->m_PlayerSaveData->setMedals(3);
    // A stronger opponent: a loss is worth ten medals.
    ASSERT_EQ(managers::PvpManager::getRankChange(3, 94, false), -10);
    for (int match = 0; match < 5; ++match) {
        ASSERT_TRUE(gameInstance->startBattleWithPlayer(makeOpponent(94), -1)) << match;
        EXPECT_EQ(gameInstance->m_PvpBattleType, managers::PvpManager::kBattleTypePvp);
        gameInstance->sceneBattle()->simulation().endBattle();
        gameInstance->beginEndBattle();
        // The opponent has to be forgotten after each match, before the next one is made.
        EXPECT_FALSE(gameInstance->m_BattlePlayer);
    }
    EXPECT_EQ(services->m_MedalsDifferences, (std::vector<int32_t>{-3, 0, 0, 0, 0}));
    EXPECT_EQ(player->getMedals(), 0);
    ASSERT_NO_FATAL_FAILURE(send());
    const int32_t eventId = managers::StatsManager::getEvent("pvpBattleProgress")->id;
    std::vector<int32_t> flags;
    for (const auto& entry : serverLog()) {
        // The log holds the other services' calls as well, and the parameters mix objects with
        // plain values, so both are filtered before the event id is compared. An event without
        // flags shows up as -1.
        if (entry.value("service", "") != "statEvent")
            continue;
        for (const auto& event : entry["params"]) {
            if (event.is_object() && event.value("eventID", 0) == eventId)
                flags.push_back(event.value("flags", -1));
        }
    }
    // The five entries follow the five matches in order, so the flag is set on the first and the
    // fifth and on none between them.
    EXPECT_EQ(flags, (std::vector<int32_t>{1, 0, 0, 0, 1}));
    managers::StatsManager::reset();
}

TEST_F(GameBattleTest, ChallengeLogReplaysOnItsBackgroundOrTheDefault) {
    ASSERT_TRUE(start(464));
    const auto scene = gameInstance->playerBattle();
    scene->update();
    scene->simulation().endBattle();
    const std::string text = game::battle::BattleRecordData::toString(*scene->getRecord());
    gameInstance->endBattle(Game::kReturnTypeExit);
    const auto fileOf = [](const std::shared_ptr<engine::BattleBackgroundVO>& background) {
        return background ? background->m_FilenameTagVO : nullptr;
    };
    const auto defaultFile = fileOf(managers::CampaignManager::getDefaultBattleBackground());
    const auto pvpFile = fileOf(managers::CampaignManager::getPvpBattleBackground());
    // The two files must differ, otherwise the cases below could not tell the default background
    // from the other one.
    ASSERT_TRUE(defaultFile && pvpFile && defaultFile != pvpFile);
    struct Case {
        int32_t type;
        int32_t backgroundId;
        std::shared_ptr<engine::vo::FilenameTagVO> expected;
    };
    // A challenge log with background id 0 falls back to the default, while id 614 is looked up.
    // The log of a player's raid gets the player battle background.
    for (const Case& c : {Case{managers::PvpManager::kBattleTypeChallenge, 0, defaultFile},
                          Case{managers::PvpManager::kBattleTypeChallenge, 614, pvpFile},
                          Case{managers::PvpManager::kBattleTypePvp, 613, pvpFile}}) {
        // A new copy is read for each case, because the background id is changed in it before it
        // is turned into text again.
        const auto copy = game::battle::BattleRecordData::toRecord(text);
        ASSERT_TRUE(copy);
        copy->m_BackgroundId = c.backgroundId;
        game::vo::BattleLogRecordVO log;
        log.m_Type = c.type;
        log.m_AttackRecord = game::battle::BattleRecordData::toString(*copy);
        gameInstance->startBattleReplayFromLog(log, nullptr);
        // The call returns nothing, so the only sign that the log was accepted is the replay now
        // held by the game.
        const auto replay = std::dynamic_pointer_cast<game::battle::BattleReplay>(gameInstance->m_Battle);
        ASSERT_TRUE(replay) << c.type << " " << c.backgroundId;
        EXPECT_EQ(replay->getBackground(), c.expected) << c.type << " " << c.backgroundId;
        gameInstance->endBattle(Game::kReturnTypeExit);
    }
}

// The HUD's tournament replay reaches the game through the session's
// services: the replay under both names, its way back run when it ends.
TEST_F(GameBattleTest, TheHudsTournamentReplayReachesTheGame) {
    ASSERT_TRUE(start(464));
    const auto scene = gameInstance->playerBattle();
    scene->update();
    scene->simulation().endBattle();
    const auto record = game::battle::BattleRecordData::toRecord(
        game::battle::BattleRecordData::toString(*scene->getRecord()));
    gameInstance->endBattle(Game::kReturnTypeExit);
    ASSERT_TRUE(record);
    // The game's services until the test ends; then the fixture's again.
    const vex::test::GameServicesScope scope;
    game::installGameServices();
    int backs = 0;
    game::hud::HudServices::get().startBattleReplayFromTournamentLog("Ann", "Bo", record, [&backs] { ++backs; });
    const auto replay = std::dynamic_pointer_cast<game::battle::BattleReplay>(gameInstance->m_Battle);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->firstPlayerName(), "Ann");
    EXPECT_EQ(replay->secondPlayerName(), "Bo");
    // The way back must not run when the replay starts. It runs once, when the replay is ended
    // below.
    EXPECT_EQ(backs, 0);
    gameInstance->endBattle(Game::kReturnTypeExit);
    EXPECT_EQ(backs, 1);
    // Installing the game's services may have tied loot handlers to the player, and these live in
    // a static manager that would keep the player alive.
    managers::LootManager::reset();
}

TEST_F(GameBattleTest, TheSessionsServicesGrantLootFromTheLoadedTable) {
    // The game's services until the test ends; then the fixture's again.
    const vex::test::GameServicesScope scope;
    game::installGameServices();
    // The player loaded before the loot service was bound: its handlers join it now.
    player->registerLootHandler();
    constexpr int32_t kRune = 7;
    auto loot = std::make_shared<engine::RewardTag>();
    loot->m_Type = engine::RewardTag::kRewardTypeLoot;
    loot->setId(kRune);
    loot->setCount(2);
    // The fresh player may already own some of this item, so the check is on the difference of 2
    // and not on a total.
    const int32_t before = player->getEvoItemCount(kRune);
    game::GameServices::get().giveReward(loot, "pve battle victory");
    const int32_t after = player->getEvoItemCount(kRune);
    // The handlers hold the player, which the fixture's reset does not clean up.
    managers::LootManager::reset();
    EXPECT_EQ(after, before + 2);
}

TEST_F(GameBattleTest, SinglePlayerChallengePaysItsDifficultyOnceWon) {
    seatInParty(Game::kPartyIdChallenge);
    const auto challenge = managers::ChallengeManager::getChallenge(101);
    ASSERT_TRUE(challenge);
    // The value is made from the tag's base object, which is the form in which the game takes a
    // challenge.
    const rt::Value tag(std::static_pointer_cast<rt::Object>(challenge));
    const auto enemies = gameInstance->createMonstersWithBattleTagBeforeBattle(battleTag(464));
    struct Case {
        int32_t difficulty;
        bool won;
        int32_t tokens;
        bool complete;
    };
    // Normal: a loss pays nothing, the first win five tokens, a second win nothing more.
    for (const Case& c : {Case{1, false, 0, false}, Case{1, true, 5, true}, Case{1, true, 0, true}}) {
        const auto reward = std::make_shared<engine::RewardTag>();
        gameInstance->m_RandomRewardForBattle = reward;
        ASSERT_TRUE(gameInstance->startBattleWithSinglePlayerChallenge(tag, c.difficulty, enemies));
        EXPECT_EQ(gameInstance->m_RandomRewardForBattle, reward) << "the rolled reward is not touched";
        // The placed reward has served its purpose and is removed, so that the tokens counted
        // below come from the challenge alone.
        gameInstance->m_RandomRewardForBattle.reset();
        const auto scene = gameInstance->playerBattle();
        EXPECT_EQ(scene->getDifficulty(), 75);
        // Read anew for each case, since the tokens of the earlier win stay with the player.
        const int32_t before = player->getGameVar("token");
        if (c.won)
            win(*scene);
        else
            scene->simulation().endBattle();
        ASSERT_EQ(scene->isVictory(), c.won);
        gameInstance->beginEndBattle();
        EXPECT_EQ(player->getGameVar("token") - before, c.tokens) << c.won;
        EXPECT_EQ(managers::ChallengeManager::isChallengeComplete(*challenge, c.difficulty), c.complete);
        EXPECT_FALSE(gameInstance->m_Battle);
    }
    // The hard difficulty raises the battle's difficulty from the 75 seen above to 100.
    ASSERT_TRUE(gameInstance->startBattleWithSinglePlayerChallenge(tag, managers::ChallengeManager::kDifficultyHard,
                                                                   enemies));
    EXPECT_EQ(gameInstance->playerBattle()->getDifficulty(), 100);
}

TEST_F(GameBattleTest, FightingAgainPaysAndRollsAnewOrLeavesWithoutFuel) {
    rt::Config::instance().set("battleEndChoice", "again");
    struct Case {
        bool hasFuel;
        bool restarted;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        // The loot is rolled before the start, in the order the game uses for campaign battles, so
        // that there is a first reward to compare the second roll with.
        gameInstance->rollRandomLootBeforePveBattle(battleTag(464));
        ASSERT_TRUE(start(464));
        const auto scene = gameInstance->m_Battle;
        const auto first = gameInstance->m_RandomRewardForBattle;
        ASSERT_TRUE(first);
        // The fuel is taken away after the first start has been paid, so it is the second battle
        // that cannot be afforded.
        if (!c.hasFuel)
            player->adjustGameVar("fuel", -fuel(), "test", rt::Value::null());
        const int32_t before = fuel();
        gameInstance->sceneBattle()->simulation().endBattle();
        gameInstance->beginEndBattle();
        if (c.restarted) {
            // `scene` and `first` hold shared pointers, so neither object can be freed and its
            // address reused. Equal pointers therefore mean the same scene, and different ones a
            // new roll.
            EXPECT_EQ(gameInstance->m_Battle, scene) << "the same scene, restarted";
            EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PRE_BATTLE);
            EXPECT_EQ(fuel(), before - planet->getBattleFuelCost());
            EXPECT_TRUE(gameInstance->m_RandomRewardForBattle);
            EXPECT_NE(gameInstance->m_RandomRewardForBattle, first);
            gameInstance->endBattle(Game::kReturnTypeExit);
        } else {
            EXPECT_FALSE(gameInstance->m_Battle);
            EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
            // Without fuel the wish to fight again turns into leaving: nothing is paid, and the
            // reward that was rolled is dropped.
            EXPECT_EQ(fuel(), before);
            EXPECT_FALSE(gameInstance->m_RandomRewardForBattle);
        }
    }
}

TEST_F(GameBattleTest, ATournamentLeftAnyWayLeavesTheNextBattleItsOwnRoad) {
    seatInParty(Game::kPartyIdTournament);
    services->m_MaxParty = 1;
    auto opponent = rt::Object::create();
    opponent->set("m_PlayerId", rt::Value(0));
    const rt::Value pool(rt::Object::create());
    for (const char* choice : {"exit", "continue"}) {
        rt::Config::instance().set("battleEndChoice", choice);
        services->m_Dialogs.clear();
        ASSERT_TRUE(gameInstance->startBattleWithMultiplayer({}, rt::Value(opponent), pool, 1)) << choice;
        gameInstance->sceneBattle()->simulation().endBattle();
        gameInstance->beginEndBattle();
        EXPECT_TRUE(gameInstance->m_TournamentMultiplayerPool.isNullish()) << choice;
        // The tournament's choice has been answered by now. Back at "exit", the campaign battle
        // that follows ends without asking for more.
        rt::Config::instance().set("battleEndChoice", "exit");
        ASSERT_TRUE(start(464));
        gameInstance->sceneBattle()->simulation().endBattle();
        gameInstance->beginEndBattle();
        // A pool left behind would send this campaign battle's end down the tournament road, and
        // the last entry would then be "tournament".
        EXPECT_EQ(services->m_Dialogs.back(), "battle") << choice;
    }
}

TEST_F(GameBattleTest, AnIdAnsweredAfterItsBattleEndedIsNoOtherBattlesId) {
    auto database = openDatabase();
    ASSERT_TRUE(database);
    // The id is kept as a double because player ids are passed that way to makeOpponent(); it is
    // cast back to an integer for the query.
    const auto defender = static_cast<double>(standin::PlayerTable::create(*database, "defender-uuid", 1, false, "en").id);
    // The search offered the defender (a raid is begun only on such a player).
    database
        ->query("INSERT OR REPLACE INTO pvp_offers (viewer_id, player_id, offered_at) VALUES (?, ?, ?)",
                int64_t{rt::num::toInt32(player->playerID)}, static_cast<int64_t>(defender), server->now())
        .run();
    // The raid ends before the server has answered its registration.
    ASSERT_TRUE(gameInstance->startBattleWithPlayer(makeOpponent(0, defender), -1));
    gameInstance->sceneBattle()->simulation().endBattle();
    gameInstance->beginEndBattle();
    ASSERT_FALSE(gameInstance->m_Battle);
    ASSERT_NO_FATAL_FAILURE(send());
    const std::string raid = column1("SELECT id FROM battles WHERE type = 1");
    ASSERT_FALSE(raid.empty());
    // The reply with the raid's id arrived during send(), when its battle was already over. It
    // must be ignored, since storing it would hand it to the next battle.
    EXPECT_EQ(gameInstance->m_BattleId, -1);

    // An alliance challenge then reports under its own id only.
    seatInParty(Game::kPartyIdAllianceChallenge);
    services->m_EnemyTeam = gameInstance->createMonstersWithBattleTagBeforeBattle(battleTag(464));
    ASSERT_TRUE(gameInstance->startBattleWithChallengePlanet(rt::Value(rt::Object::create())));
    gameInstance->sceneBattle()->simulation().endBattle();
    gameInstance->beginEndBattle();
    ASSERT_NO_FATAL_FAILURE(send());
    // The second exchange delivers what the replies of the first one caused to be queued.
    ASSERT_NO_FATAL_FAILURE(send());
    const std::string challenge = column1("SELECT id FROM battles WHERE type = 3");
    ASSERT_FALSE(challenge.empty());
    // Had the challenge reported under the raid's id, the raid would be the finalised one here.
    EXPECT_EQ(column1("SELECT finalized FROM battles WHERE id = " + raid), "0");
    EXPECT_EQ(column1("SELECT finalized FROM battles WHERE id = " + challenge), "1");
    const auto params = services->m_CallbackParams.as<rt::Array>();
    ASSERT_TRUE(params && params->length() > 1);
    // The callback ran before the server had answered, so it saw -1. The server's row is finalised
    // all the same, as the check above shows.
    EXPECT_EQ(params->at(1).toInt32(), -1) << "ended before its own answer";
}

// Hands every request to curl and keeps the services of each batch.
class ChallengeBattleTransport final : public rt::HttpTransport {
public:
    explicit ChallengeBattleTransport(std::shared_ptr<rt::CurlHttpTransport> curl)
        : m_Curl(std::move(curl)) {}
    rt::HttpTransferId start(const rt::HttpRequest& request,
                             std::shared_ptr<rt::HttpReceiver> receiver) override {
        // The body is decoded before the request is handed on, so the batches stand in the order
        // in which they were sent. Requests to other addresses pass through without being kept.
        if (request.url.find(managers::TransactionManager::kTransactionsPath) != std::string::npos)
            batches.push_back(vex::test::decodeTransactionRequest(request.body));
        return m_Curl->start(request, std::move(receiver));
    }
    void cancel(rt::HttpTransferId id) override { m_Curl->cancel(id); }
    void poll() override { m_Curl->poll(); }
    std::size_t activeTransfers() const override { return m_Curl->activeTransfers(); }

    std::vector<vex::test::DecodedRequest> batches;

private:
    std::shared_ptr<rt::CurlHttpTransport> m_Curl;
};

// The challenge screen as the game shows it: the modes it was shown in.
class ChallengeBattleScreen final : public managers::ChallengeScreenServices {
public:
    bool isLoading() override { return false; }
    int32_t gameMode() override { return Game::gameMode(); }
    void setGameMode(int32_t mode) override { Game::setGameMode(mode); }
    // Follows showScreen() and removeScreen(), so the code under test sees a screen that is there
    // only between the two.
    bool hasScreen() override { return shown; }
    void showScreen(const std::shared_ptr<managers::ChallengeMap>&, const PlanetPtr& planet,
                    int32_t mode) override {
        shown = true;
        modes.push_back(mode);
        planets.push_back(planet);
    }
    void removeScreen() override {
        shown = false;
        // Each call is counted, even when no screen is up; the test on returning to the map relies
        // on this for its count of 2.
        ++removed;
    }

    bool shown = false;
    int removed = 0;
    std::vector<int32_t> modes;
    std::vector<PlanetPtr> planets;
};

rt::Value challengeBattleObject(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return rt::Value(object);
}

// The session's services as start-up installs them, over a challenge held
// in the mirror (the map drawn from the bundled planet tags; planet 1 held by
// a stored player of the rival alliance): a challenge battle runs through the game
// from the mirror's start to the reports at its end.
class GameChallengeBattleTest : public GameBattleTest {
protected:
    // Builds a running challenge from two replies made by hand. The first puts the player in
    // alliance 5 with active challenge 4242, and the second describes that challenge. The ids have
    // to agree between the two: 4242 for the challenge, 3 for its event, and 5 and 6 for the
    // alliances.
    void SetUp() override {
        GameBattleTest::SetUp();
        if (HasFatalFailure())
            return;
        // The game's bindings, with the fixture's own session left answering.
        auto fixtureSession = managers::SessionServices::install(nullptr);
        // The fixture's session was taken out one line earlier and goes back in after
        // installGameServices(), which would otherwise leave the game's own session services in
        // its place.
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        managers::SessionServices::install(std::move(fixtureSession));
        // The recorder wraps the fixture's curl transport, so requests still reach the server
        // while the batches are kept.
        m_Transport = std::make_shared<ChallengeBattleTransport>(curl);
        rt::setHttpTransport(m_Transport);
        game::Macro::init();
        managers::AllianceManager::init();
        const int32_t self = rt::num::toInt32(player->playerID);
        // The holder is a stored player: the server registers battles against it.
        auto database = openDatabase();
        ASSERT_TRUE(database);
        holder =
            static_cast<int32_t>(standin::PlayerTable::create(*database, "holder-uuid", 1, false, "en").id);
        managers::AllianceManager::onPlayerAllianceResponse(challengeBattleObject(
            {{"success", rt::Value(true)},
             {"alliance_id", rt::Value(5)},
             {"alliance_rank", rt::Value(0)},
             {"alliance_data", challengeBattleObject({{"id", rt::Value(5)},
                                                      {"status", rt::Value(4)},
                                                      {"active_challenge_id", rt::Value(4242)}})}}));
        const double now = managers::TimeManager::getServerTime();
        auto planets = rt::Array::create();
        // Each planet needs an entry, even when it is empty. Planet 1 alone has a defender, from
        // the rival alliance 6, who took it ten minutes ago; the others are neutral.
        for (int32_t id = 0; id < managers::AllianceManager::kChallengeMaxPlanets; ++id)
            planets->push(id == 1 ? challengeBattleObject({{"planetId", rt::Value(id)},
                                                           {"defendingAllianceId", rt::Value(6)},
                                                           {"defendingPlayerId", rt::Value(holder)},
                                                           {"captureTimeSec", rt::Value(now - 600)}})
                                  : challengeBattleObject({{"planetId", rt::Value(id)}}));
        // The event runs from an hour before now to an hour after it, so the challenge is open for
        // the whole test.
        managers::AllianceManager::parseChallengeResponse(challengeBattleObject(
            {{"success", rt::Value(true)},
             {"status", rt::Value(4)},
             {"challengeEvent", challengeBattleObject({{"challengeEventId", rt::Value(3)},
                                                       {"startTimeSec", rt::Value(now - 3600)},
                                                       {"endTimeSec", rt::Value(now + 3600)}})},
             {"challenge", challengeBattleObject({{"challengeEventId", rt::Value(3)},
                                                  {"challengeId", rt::Value(4242)},
                                                  {"status", rt::Value(4)},
                                                  {"allianceId0", rt::Value(5)},
                                                  {"allianceId1", rt::Value(6)},
                                                  {"playerCount", rt::Value(16)},
                                                  {"tier", rt::Value(2)},
                                                  {"challengePlanets", rt::Value(planets)}})},
             {"challengePlayer",
              challengeBattleObject({{"playerId", rt::Value(self)}, {"allianceId", rt::Value(5)}})}}));
        map = managers::AllianceManager::getChallengeMap();
        // The tests use planets 0 and 1, so a map that was not built properly is caught here and
        // not by a null planet later.
        ASSERT_TRUE(map && map->getPlanetCount() > 2);
        ASSERT_TRUE(managers::AllianceManager::isInAllianceChallenge());
    }
    void TearDown() override {
        managers::AllianceManager::reset();
        // The result dialogs go before the game's services they call.
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        // The scope ends before the base TearDown runs, since that one installs the earlier
        // services and would otherwise be working against the scope.
        m_Services.reset();
        managers::LootManager::reset();
        GameBattleTest::TearDown();
    }

    // Pets in the challenge party's first `count` slots: the first pet and new starters.
    std::vector<int32_t> seatChallengeParty(int32_t count) {
        // Returns the pets' indexes in slot order, which is the order the battle report must
        // repeat. If a pet cannot be made the list ends early, so a caller that needs a certain
        // number checks the size.
        std::vector<int32_t> indexes;
        for (int32_t slot = 0; slot < count; ++slot) {
            auto pet = slot == 0 ? player->pets().front()
                                 : player->newPetById(engine::MonsterTag::STARTER_PET_IDS[0],
                                                      engine::MonsterTag::kStartPetLevel, rt::Value::null(),
                                                      "", rt::Value::null());
            EXPECT_TRUE(pet);
            if (!pet)
                break;
            player->setPartySlot(slot, pet->getIndex(), Game::kPartyIdAllianceChallenge);
            indexes.push_back(pet->getIndex());
        }
        return indexes;
    }
    // The battle started as the mirror starts it once the server agreed.
    std::shared_ptr<game::battle::PlayerBattle>
    startOn(const std::shared_ptr<managers::ChallengePlanet>& planet) {
        // Calls the service directly and skips the request that would normally ask the server
        // first. The scene may be null after a failed start, so callers check it before using it.
        managers::AllianceChallengeServices::get().startBattleWithChallengePlanet(planet);
        auto scene = gameInstance->playerBattle();
        EXPECT_TRUE(scene);
        return scene;
    }
    // The services of the batches sent since the last call.
    // Statistics events left out.
    std::vector<std::vector<std::string>> batchesSince() {
        std::vector<std::vector<std::string>> services;
        // m_Seen marks how far earlier calls have read. Calling this and ignoring the result is
        // how a test skips the batches sent so far. A batch that held nothing but statistics stays
        // in the result as an empty list.
        for (size_t index = m_Seen; index < m_Transport->batches.size(); ++index) {
            services.push_back(m_Transport->batches[index].services());
            std::erase(services.back(), "statEvent");
        }
        m_Seen = m_Transport->batches.size();
        return services;
    }
    // The parameters of the last batch's `service`.
    rt::ArrayPtr lastParams(std::string_view service) const {
        if (m_Transport->batches.empty())
            return nullptr;
        // Only the newest batch is searched. Null means that nothing was sent or that this batch
        // lacks the service, even if an earlier one had it.
        const auto& batch = m_Transport->batches.back().batch;
        for (uint32_t entry = 0; batch && entry < batch->length(); ++entry) {
            const auto pair = batch->at(entry).as<rt::Array>();
            if (pair && pair->at(0).toString() == service)
                return pair->at(1).as<rt::Array>();
        }
        return nullptr;
    }

    std::shared_ptr<managers::ChallengeMap> map;
    int32_t holder = 0;
    std::shared_ptr<ChallengeBattleTransport> m_Transport;
    size_t m_Seen = 0;

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(GameChallengeBattleTest, ThePlanetsImageTagGivesTheBattleItsBackground) {
    seatChallengeParty(1);
    std::shared_ptr<managers::ChallengePlanet> planet;
    // The loop does not stop at a match, so the last planet with this picture is used.
    for (const auto& candidate : map->getPlanets()) {
        if (candidate && candidate->m_PlanetTagForImage && candidate->m_PlanetTagForImage->id == 2)
            planet = candidate;
    }
    ASSERT_TRUE(planet) << "no planet shows the picture of planet tag 2";
    const auto scene = startOn(planet);
    ASSERT_TRUE(scene);
    const auto options = gameInstance->m_StartBattleOptionsVO.as<game::battle::StartBattleOptionsVO>();
    ASSERT_TRUE(options && options->m_BackgroundFilenameTagVO);
    // The background is followed from the planet's picture tag to id 614, then to its file, and
    // finally into the record, where a replay will look for it.
    EXPECT_EQ(options->m_BackgroundId, 614);
    EXPECT_EQ(options->m_BackgroundFilenameTagVO->getFilename(), "battle/backgrounds/ember_caves.png");
    ASSERT_TRUE(scene->getRecord());
    EXPECT_EQ(scene->getRecord()->m_BackgroundId, 614);
    // The planet's defenders fight, registered against its holder (none: 0).
    EXPECT_EQ(gameInstance->m_BattleMonsters, planet->getBattleMonsters());
    // The registration has to reach the server before its row can be read.
    ASSERT_NO_FATAL_FAILURE(send());
    EXPECT_EQ(column1("SELECT defender_id FROM battles WHERE type = 3"),
              std::to_string(planet->getDefendingPlayerId()));
}

TEST_F(GameChallengeBattleTest, TheBattlesQuestionsAreAnsweredByTheCarriedPlanet) {
    auto& services = game::GameServices::get();
    const auto held = map->getPlanet(1);
    ASSERT_GT(held->getPointValue(), 0);
    // The services take a plain rt::Value, and wrap() puts the planet into one so that they can
    // get it back out.
    const rt::Value carried = managers::ChallengePlanetValue::wrap(held);
    EXPECT_EQ(services.challengePlanetDefenderId(carried), holder);
    EXPECT_EQ(services.challengePlanetPointValue(carried), held->getPointValue());
    EXPECT_EQ(services.challengePlanetMonsters(carried), held->getBattleMonsters());
    // An empty list would also equal another empty list, so the defenders are checked to exist as
    // well.
    EXPECT_FALSE(services.challengePlanetMonsters(carried).empty());
    EXPECT_EQ(services.challengePlanetBattleBackground(carried).id,
              held->m_PlanetTagForImage->m_BattleBackgroundId);
    // Anything else is no planet.
    for (const rt::Value& other : {rt::Value(rt::Object::create()), rt::Value::null()}) {
        EXPECT_EQ(services.challengePlanetDefenderId(other), 0);
        EXPECT_EQ(services.challengePlanetPointValue(other), 0);
        EXPECT_TRUE(services.challengePlanetMonsters(other).empty());
        EXPECT_EQ(services.challengePlanetBattleBackground(other).id, 0);
        EXPECT_FALSE(services.challengePlanetBattleBackground(other).art);
    }
}

TEST_F(GameChallengeBattleTest, ContinuingAfterTheBattleReturnsToTheMapInItsPostBattleMode) {
    const auto screen = std::make_shared<ChallengeBattleScreen>();
    const auto previousScreen = managers::ChallengeScreenServices::install(screen);
    // An accepted start and a replay take the screen away at once.
    managers::AllianceChallengeServices::get().removeChallengeScreen();
    game::GameServices::get().hideChallengeMapWithoutTransition();
    EXPECT_EQ(screen->removed, 2);
    rt::Config::instance().set("battleEndChoice", "continue");
    seatChallengeParty(1);
    const auto planet = map->getPlanet(0);
    const auto scene = startOn(planet);
    ASSERT_TRUE(scene);
    ASSERT_NO_FATAL_FAILURE(send());
    // Drops the batches of the start, so that the search at the end covers only what was sent once
    // the battle was over.
    batchesSince();
    win(*scene);
    gameInstance->beginEndBattle();
    ASSERT_NO_FATAL_FAILURE(send());
    // The end dialog answers on the game's next frame.
    ASSERT_TRUE(exchangeUntil([&] {
        // The dialog's answer is queued on the game, so each pass moves the clock and runs that
        // queue. Waiting for the battle to be gone as well as for a shown mode covers both halves
        // of the return.
        clock->advance(1);
        gameInstance->updateFuncQueue();
        return !gameInstance->m_Battle && !screen->modes.empty();
    })) << allLog();
    managers::ChallengeScreenServices::install(previousScreen);
    // The whole list is compared, so the map must be shown exactly once and in the mode for coming
    // back from a battle, with the planet that was fought over.
    EXPECT_EQ(screen->modes, (std::vector<int32_t>{managers::AllianceManager::kShowChallengeMapPostBattle}));
    EXPECT_EQ(screen->planets, (std::vector<ChallengeBattleScreen::PlanetPtr>{planet}));
    EXPECT_EQ(Game::gameMode(), managers::AllianceManager::kGameModeChallengeMap);
    // A fresh challenge was asked for first (this server, without challenge
    // content, refuses it, which leaves the mirror as it was).
    bool refreshed = false;
    for (const auto& batch : batchesSince())
        refreshed = refreshed || std::find(batch.begin(), batch.end(), "getChallengeInfo") != batch.end();
    EXPECT_TRUE(refreshed);
}

TEST_F(GameChallengeBattleTest, TheBattlesEndReportsTheResultWithSideOnesIndexes) {
    const std::vector<int32_t> party = seatChallengeParty(4);
    ASSERT_EQ(party.size(), 4u);
    const auto neutral = map->getPlanet(0);
    const auto held = map->getPlanet(1);
    ASSERT_EQ(held->getDefendingPlayerId(), holder);
    struct Case {
        const char* name;
        std::shared_ptr<managers::ChallengePlanet> planet;
        bool win;
        std::vector<std::string> reports;
    };
    // A stolen planet is reported only when it was held and the battle was won. A neutral planet
    // has nobody to steal from, and a loss takes nothing.
    for (const Case& c : {Case{"neutral won", neutral, true, {"reportChallengeBattleResult"}},
                          Case{"held won", held, true, {"planetStolen", "reportChallengeBattleResult"}},
                          Case{"held lost", held, false, {"reportChallengeBattleResult"}}}) {
        SCOPED_TRACE(c.name);
        const auto scene = startOn(c.planet);
        ASSERT_TRUE(scene);
        ASSERT_NO_FATAL_FAILURE(send());
        const int32_t battleId = gameInstance->m_BattleId;
        ASSERT_GT(battleId, 0) << allLog();
        // Skips the registration, so that the first batch read below is the one sent at the
        // battle's end.
        batchesSince();
        if (c.win)
            win(*scene);
        else
            scene->simulation().endBattle();
        ASSERT_EQ(scene->isVictory(), c.win);
        gameInstance->beginEndBattle();
        ASSERT_NO_FATAL_FAILURE(send());
        // The battle's own report, then the challenge's in the same batch, the stolen planet first.
        const auto batches = batchesSince();
        ASSERT_FALSE(batches.empty());
        std::vector<std::string> expected{"finalizeBattle"};
        expected.insert(expected.end(), c.reports.begin(), c.reports.end());
        // The order within the batch counts: finalizeBattle comes first, and planetStolen goes
        // before the result that it belongs to.
        EXPECT_EQ(batches.front(), expected);
        const rt::ArrayPtr report = lastParams("reportChallengeBattleResult");
        ASSERT_TRUE(report && report->length() == 8u);
        EXPECT_EQ(report->at(7).toString().size(), 32u) << "the request id";
        EXPECT_EQ(report->at(0).toInt32(), c.planet->getId());
        EXPECT_EQ(report->at(1).toInt32(), c.win ? managers::AllianceManager::kChallengeBattleResultVictory
                                                 : managers::AllianceManager::kChallengeBattleResultLoss);
        if (c.win) {
            const auto indexes = report->at(2).as<rt::Array>();
            ASSERT_TRUE(indexes && indexes->length() == 6u);
            // The report has six slots whatever the party's size. With four pets, slots 0 to 3
            // carry their indexes and slots 4 and 5 carry -1.
            for (uint32_t slot = 0; slot < 6; ++slot)
                EXPECT_EQ(indexes->at(slot).toInt32(), slot < party.size() ? party[slot] : -1) << slot;
        } else {
            // After a loss no pets stay behind to defend, and the report says so with null and not
            // with a list of -1.
            EXPECT_TRUE(report->at(2).isNull());
        }
        EXPECT_EQ(report->at(3).toInt32(), c.planet->getStars());
        EXPECT_EQ(report->at(6).toInt32(), battleId);
        // Two reports are expected in the "held won" case alone; there the former holder and the
        // planet's name have to be passed on.
        if (c.reports.size() == 2) {
            const rt::ArrayPtr stolen = lastParams("planetStolen");
            ASSERT_TRUE(stolen && stolen->length() == 2u);
            EXPECT_EQ(stolen->at(0).toInt32(), holder);
            EXPECT_EQ(stolen->at(1).toString(), c.planet->getName());
        }
        gameInstance->endBattle(Game::kReturnTypeExit);
    }
}

// The campaign battle button over the bundled art with the HUD's services as
// start-up installs them: a tap starts the battle through the game, whose end
// returns to play. The battle's monsters are ready, as the pre-battle dialog
// around the button leaves them.
class GameBattleButtonTest : public GameBattleTest {
protected:
    // Puts the HUD on its own stage beside the fixture's. Creating the runtime replaces the global
    // stage, so the old one is remembered first and put back right afterwards, and once more in
    // TearDown.
    void SetUp() override {
        GameBattleTest::SetUp();
        if (HasFatalFailure())
            return;
        // The HUD's stage is the runtime's; the battle draws on the fixture's world.
        m_World = game::Globals::stage;
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        game::Globals::stage = m_World;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        // The fixture's session is set aside and put back around installGameServices(), so that
        // requests are still answered by the session the player was loaded with.
        auto fixtureSession = managers::SessionServices::install(nullptr);
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        managers::SessionServices::install(std::move(fixtureSession));
        // The battle's end dialogs stay the fixture's.
        game::GameServices::install(services);
    }
    void TearDown() override {
        // The button is cleaned up first, while the stage, the art and the services it uses are
        // still there.
        if (m_Button)
            m_Button->cleanup();
        m_Button.reset();
        if (gameInstance)
            gameInstance->cleanupEndBattle();
        // The result dialogs go before the game's services they call.
        managers::DialogManager::reset();
        game::hud::HudManager::reset();
        m_Services.reset();
        m_Runtime.reset();
        game::Globals::stage = m_World;
        art::ArtLibrary::reset();
        GameBattleTest::TearDown();
    }
    // The button of a battle of planet 386, on the stage and drawn.
    game::hud::BattleInfo& button(int32_t battleId) {
        auto display = art::ArtLibrary::create("BattleInfoMC");
        EXPECT_TRUE(display);
        display->setName("battle");
        display->setX(100);
        display->setY(100);
        m_Runtime->stage().addChild(display);
        // The button finds its planet and its battle under its display's name, "battle", followed
        // by the variable's name. Both have to be stored before create() builds the element.
        game::hud::HudVariableManager::addToHash("battle.planet", rt::Value(planet));
        game::hud::HudVariableManager::addToHash("battle.battleTag", rt::Value(battleTag(battleId)));
        m_Button = game::hud::HudElement::create<game::hud::BattleInfo>(display, nullptr);
        // The listener captures the fixture, which outlives the button because TearDown cleans the
        // button up.
        m_Button->addEventListener(game::hud::BattleInfo::kBattleInitiated, [this](rt::Event&) { ++m_Initiated; });
        m_Runtime->runFrame();
        // Past the buttons' shared lock against quick presses.
        m_Runtime->runFrames(8);
        // The reference is good as long as m_Button holds this element; another call replaces it.
        return *m_Button;
    }

    decltype(game::Globals::stage) m_World = nullptr;
    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::unique_ptr<vex::test::GameServicesScope> m_Services;
    std::shared_ptr<game::hud::BattleInfo> m_Button;
    int m_Initiated = 0;
};

TEST_F(GameBattleButtonTest, ATapStartsTheBattleThroughTheGameAndItsEndReturnsToPlay) {
    // The tap itself prepares no monsters. Without this line the game would refuse the battle and
    // return the fuel.
    gameInstance->createMonstersWithBattleTagBeforeBattle(battleTag(464));
    const int32_t before = fuel();
    // Inside this test the name hides the fixture's start() helper.
    game::hud::BattleInfo& start = button(464);
    ASSERT_EQ(start.pressAsPlayer(), game::hud::BattleInfo::PlayerPress::Pressed);
    EXPECT_EQ(fuel(), before - planet->getBattleFuelCost());
    EXPECT_EQ(m_Initiated, 1);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PRE_BATTLE);
    EXPECT_EQ(gameInstance->m_CurrentBattleTag, battleTag(464));
    const auto scene = gameInstance->playerBattle();
    ASSERT_TRUE(scene);
    scene->update();
    scene->simulation().endBattle();
    gameInstance->beginEndBattle();
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
    EXPECT_FALSE(gameInstance->m_Battle);
}

// The tutorial's arrow points at the start of the bundled campaign's first
// battle: the button of the first planet's first battle is the "first
// campaign start battle".
TEST_F(GameBattleButtonTest, TheBundledFirstBattlesButtonIsTheTutorialsFirstCampaignStart) {
    const auto target = managers::TutorialManager::kTargetFirstCampaignStart;
    // Clears a registration that another test may have left, so that the target found below is the
    // one this button made.
    managers::TutorialManager::removeTarget(target, managers::TutorialManager::NativePtr());
    const auto ids = engine::TagListFields::numbers(planet->m_BattleIds);
    ASSERT_FALSE(ids.empty());
    game::hud::BattleInfo& first = button(static_cast<int32_t>(ids.front()));
    EXPECT_EQ(managers::TutorialManager::registeredTarget(target).native, first.getDisplay())
        << "battle " << ids.front();
    first.cleanup();
    // The cleanup has to withdraw the target too, or the tutorial would keep pointing at a display
    // that is gone.
    EXPECT_FALSE(managers::TutorialManager::hasRegisteredTarget(target));
    // The button was cleaned up above; dropping it here keeps TearDown from doing so a second
    // time.
    m_Button.reset();
}

TEST_F(GameBattleButtonTest, WithTheDefaultServicesATapStartsNothing) {
    gameInstance->createMonstersWithBattleTagBeforeBattle(battleTag(464));
    // Installing null brings back the default HUD services, which start no battle. The press still
    // counts as a press, so the result alone does not tell whether a battle began.
    game::hud::HudServices::install(nullptr);
    game::hud::BattleInfo& start = button(464);
    EXPECT_EQ(start.pressAsPlayer(), game::hud::BattleInfo::PlayerPress::Pressed);
    EXPECT_EQ(m_Initiated, 0);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
    EXPECT_FALSE(gameInstance->m_Battle);
    EXPECT_FALSE(gameInstance->m_CurrentBattleTag);
}

// With the installed services and no choice given, a trial's end opens its
// own result dialog and waits for the player; its Done leads to the trials' hub.
TEST_F(GameBattleButtonTest, TheEndOfATrialOpensItsResultDialogWhoseDoneLeadsToTheHub) {
    // Replaces the recording services that SetUp had put back, because those would answer the end
    // dialog at once and no dialog would open.
    game::installGameServices();
    engine::NativeDisplay::reset();
    const auto display = engine::NativeDisplay::create();
    display->addLayer(rt::Sprite::create(), "dialogs");
    m_Runtime->stage().addChild(display);
    managers::DialogManager::reset();
    seatInParty(Game::kPartyIdChallenge);
    const auto challenge = managers::ChallengeManager::getChallenge(101);
    ASSERT_TRUE(challenge);
    const auto enemies = gameInstance->createMonstersWithBattleTagBeforeBattle(battleTag(464));
    ASSERT_TRUE(gameInstance->startBattleWithSinglePlayerChallenge(
        rt::Value(std::static_pointer_cast<rt::Object>(challenge)), 1, enemies));
    const auto scene = gameInstance->playerBattle();
    ASSERT_TRUE(scene);
    // A won trial is used, so the result dialog belongs to a real victory.
    win(*scene);
    gameInstance->beginEndBattle();
    game::hud::HudManager::update();
    auto* dialog = managers::DialogManager::getDialogByType<game::hud::dialog::EndChallengeBattleDialog>();
    ASSERT_TRUE(dialog) << "the trial's own dialog, not the answering default";
    // Ten frames pass without a press. The battle must still be there afterwards, which shows that
    // the dialog waits and does not answer by itself.
    for (int frame = 0; frame < 10; ++frame) {
        clock->advance(33);
        gameInstance->updateFuncQueue();
        m_Runtime->runFrame();
    }
    ASSERT_TRUE(gameInstance->m_Battle) << "waiting for the player";
    EXPECT_FALSE(managers::DialogManager::getDialogByType<game::hud::dialog::TournamentDialog>());
    // The buttons share a lock against quick presses; it is lifted so that the press below is not
    // swallowed.
    game::hud::ButtonElement::resetClickLock();
    ASSERT_EQ(dialog->acceptButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_FALSE(gameInstance->m_Battle);
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
    auto* hub = managers::DialogManager::getDialogByType<game::hud::dialog::TournamentDialog>();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->options().get("mode"), rt::Value(0));
    // The hub and the result dialog are removed while the services and the display layers they use
    // are still installed.
    managers::DialogManager::reset();
    engine::NativeDisplay::reset();
}

// The session's HUD services as start-up binds them: the trial pre-battle
// dialog's start reaches the running game, whose battle fields the enemies it
// is handed at the trial's difficulty.
class GameTrialStartTest : public GameBattleTest {
protected:
    // Binds the game's services but keeps the fixture's session, as the other fixtures built on
    // GameBattleTest do, so the HUD's call travels the same way as in the running game.
    void SetUp() override {
        GameBattleTest::SetUp();
        if (HasFatalFailure())
            return;
        auto fixtureSession = managers::SessionServices::install(nullptr);
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        managers::SessionServices::install(std::move(fixtureSession));
    }
    void TearDown() override {
        // The services go before the loot manager is reset, and both go before the base TearDown
        // drops the player that the loot handlers hold.
        m_Services.reset();
        managers::LootManager::reset();
        GameBattleTest::TearDown();
    }

    std::unique_ptr<vex::test::GameServicesScope> m_Services;
};

TEST_F(GameTrialStartTest, TheHudsTrialStartFieldsTheEnemiesItIsHanded) {
    seatInParty(Game::kPartyIdChallenge);
    const auto challenge = managers::ChallengeManager::getChallenge(101);
    ASSERT_TRUE(challenge);
    const auto enemies = gameInstance->createMonstersWithBattleTagBeforeBattle(battleTag(464));
    ASSERT_FALSE(enemies.empty());
    auto& hud = game::hud::HudServices::get();
    // A null trial has to be refused without leaving a battle behind; the next line checks this.
    EXPECT_FALSE(hud.startBattleWithSinglePlayerChallenge(nullptr, 2, enemies)) << "no trial, no battle";
    EXPECT_FALSE(gameInstance->m_Battle);
    ASSERT_TRUE(hud.startBattleWithSinglePlayerChallenge(challenge, managers::ChallengeManager::kDifficultyHard, enemies));
    EXPECT_EQ(gameInstance->m_BattleMonsters, enemies);
    ASSERT_TRUE(gameInstance->playerBattle());
    EXPECT_EQ(gameInstance->playerBattle()->getDifficulty(), 100);
    // The battle started above is still running, so a valid trial is refused as well.
    EXPECT_FALSE(hud.startBattleWithSinglePlayerChallenge(challenge, 1, enemies)) << "one battle at a time";
}

// A row of the inbox replays a battle fought on this client with the installed
// services: the curtain, the replay through the game, and its end back in PLAY
// with the inbox reopened on the defence tab.
TEST_F(GameBattleButtonTest, ABattleLogRowsReplayRunsThroughTheInstalledGameAndReopensTheInbox) {
    ASSERT_TRUE(start(464));
    const auto fought = gameInstance->playerBattle();
    for (int frame = 0; frame < 20000 && !fought->simulation().isBattleEnded(); ++frame)
        fought->update();
    ASSERT_TRUE(fought->simulation().isBattleEnded());
    // The text is taken before the battle is ended and is all that the log entry below needs from
    // it.
    const std::string text = game::battle::BattleRecordData::toString(*fought->getRecord());
    gameInstance->endBattle(Game::kReturnTypeExit);
    ASSERT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);

    // The fixture installed the game's services (its own end-of-battle answers kept).
    engine::NativeDisplay::reset();
    const auto layers = engine::NativeDisplay::create();
    for (const char* name : {"hud", "dialogs", "loadingUi"})
        layers->addLayer(rt::Sprite::create(), name);
    m_Runtime->stage().addChild(layers);
    managers::DialogManager::reset();
    // A raid on the player, as its log entry brings it.
    auto entry = rt::Object::create();
    entry->set("battleId", rt::Value(700));
    entry->set("battleType", rt::Value(managers::PvpManager::kBattleTypePvp));
    entry->set("attackerId", rt::Value(424242));
    entry->set("defenderId", rt::Value(game::Globals::playerID));
    entry->set("battleTime", rt::Value(static_cast<int32_t>(managers::TimeManager::getServerTime()) - 60));
    entry->set("finalized", rt::Value(1));
    entry->set("record", rt::Value(text));
    const auto record = managers::PvpManager::recordFromObject(rt::Value(entry));
    ASSERT_TRUE(record);
    auto art = art::ArtLibrary::create("BattleAttackRecordMC");
    ASSERT_TRUE(art);
    art->setName("logRow");
    art->setX(100);
    art->setY(100);
    m_Runtime->stage().addChild(art);
    // The row looks for its record under its display's name, "logRow", so the name set above and
    // this key have to match. The value has to be stored before the row is created.
    game::hud::HudVariableManager::addToHash(
        "logRow.attackRecord",
        rt::Value(std::make_shared<game::hud::dialog::PendingArgument>(record, "$battleLogRecord", record->m_Id)));
    auto row = game::hud::HudElement::create<game::hud::BattleAttackRecord>(art, nullptr);
    m_Runtime->runFrame();
    m_Runtime->runFrames(8);
    const auto replay = std::dynamic_pointer_cast<game::hud::ButtonElement>(row->getChildElementByName("replayButton"));
    // The button is checked to be enabled first, so that a row which refuses the replay fails here
    // and not as a press without effect.
    ASSERT_TRUE(replay && replay->m_ButtonEnabled);
    game::hud::ButtonElement::resetClickLock();
    ASSERT_EQ(replay->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    // The curtain comes down before the replay starts, so the battle is not there right after the
    // press. Up to 60 frames are allowed for it.
    for (int frame = 0; frame < 60 && !gameInstance->m_Battle; ++frame) {
        clock->advance(33);
        m_Runtime->runFrame();
    }
    ASSERT_TRUE(gameInstance->m_Battle) << "the replay started through the installed services";
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PRE_BATTLE);
    // The row has done its work and is taken down before the replay runs, so it plays no part in
    // the end that is checked below.
    row->cleanup();
    gameInstance->sceneBattle()->simulation().setBattleSpeed(4);
    // This limit is in real time, while the game advances by 33 ms of test time on each pass. A
    // stuck replay ends the loop and fails with the state described below.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (gameInstance->m_Battle && std::chrono::steady_clock::now() < deadline) {
        clock->advance(33);
        gameInstance->update();
        // The HUD's stage runs its frames too: the battle's end goes through the installed HUD.
        m_Runtime->runFrame();
        rt::Application::instance().runFrame();
        curl->wait(1);
    }
    std::string state;
    if (const auto replayed = gameInstance->sceneBattle())
        state = " loaded " + std::to_string(replayed->isLoaded()) + " at tick " +
                std::to_string(replayed->simulation().getBattleTime()) + " ended " +
                std::to_string(replayed->simulation().isBattleEnded());
    EXPECT_FALSE(gameInstance->m_Battle) << state;
    EXPECT_EQ(Game::gameMode(), Game::GAME_MODE_PLAY);
    // The inbox is opened by the replay's end but needs the HUD's update before it can be seen in
    // the queue.
    game::hud::HudManager::update();
    std::vector<std::string> queued;
    // The reopened inbox fetches its log behind a loading indicator of its own.
    for (const auto& dialog : managers::DialogManager::queueSnapshot())
        if (dialog->dialogClassName() != "CourtesyLoadingDialog")
            queued.push_back(dialog->dialogClassName());
    // Comparing the whole list also catches an inbox that was opened twice and any other dialog
    // left in the queue.
    EXPECT_EQ(queued, std::vector<std::string>{"InboxDialog"}) << "the inbox reopened once";
    // The variables are held statically, so the entry would outlive this test and keep its record
    // alive.
    game::hud::HudVariableManager::removeHashValue("logRow.attackRecord");
    managers::DialogManager::reset();
    engine::NativeDisplay::reset();
}

} // namespace

#endif
