// Game: starting battles of every kind, the random extra reward rolled
// before one, restarts, and the server's battle id.

#include "game/session/Game.h"

#include "engine/creatures/Monster.h"
#include "engine/defs/BattleBackgroundVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/display/Display.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleTutorial.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/GameServices.h"
#include "gpu2d/display/Sprite.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/StartBattleActionVO.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace game {

namespace {

using battle::StartBattleOptionsVO;
using managers::PvpManager;

// Battle requests take 32-bit ids, so the conversion is done in one place for both the player and
// the opponent.
int32_t playerIdOf(const Player& player) {
    return rt::num::toInt32(player.playerID);
}

// Reads one whole number out of a loosely typed record. A value that is not an object gives 0, so
// callers can pass an opponent or a pool without testing its type first.
int32_t objectInt(const rt::Value& value, std::string_view key) {
    return value.isObject() ? value.asObject()->get(key).toInt32() : 0;
}

} // namespace

// m_Battle is held by a base type. The cast gives null both when no battle runs and when the
// running one is of another class, so callers test the result before using it.
std::shared_ptr<battle::Battle> Game::sceneBattle() const {
    return std::dynamic_pointer_cast<battle::Battle>(m_Battle);
}

// Narrower than sceneBattle(). Difficulty, timeouts and battle style are set through this one, and
// are silently skipped when the battle is not a PlayerBattle.
std::shared_ptr<battle::PlayerBattle> Game::playerBattle() const {
    return std::dynamic_pointer_cast<battle::PlayerBattle>(m_Battle);
}

// The common core of the starts below: they set their own context first, then call this to check
// the party, build the scene and switch the mode. Each refusal comes before a member is written,
// so on false the caller has to undo just its own context. On true m_Battle is set and the caller
// may go on to adjust the scene.
bool Game::startBattleWithMonsters(const MonsterList& monsters, int32_t partyId, const OptionsPtr& options,
                                   const rt::Value& tournamentEvent) {
    const Player::PlayerPtr& player = Player::player();
    if (!player)
        return false;
    // Stays empty unless a tournament event was passed, and then the party-size exception below
    // cannot apply.
    const std::optional<int32_t> maxParty =
        tournamentEvent.isNullish() ? std::nullopt : GameServices::get().tournamentMaxParty(tournamentEvent);
    // A tournament party that fills its limit exactly may fight even when the usual check says no.
    // With a limit of 3, three pets pass on either test, while two pets pass only if
    // partyCanBattle() agrees.
    if (!player->partyCanBattle(partyId) && !(maxParty && player->getNumPetsInParty(partyId) == *maxParty))
        return false;
    // Tested before the callback and parameters are stored; overwriting them would make the
    // running battle finish with another battle's callback.
    if (m_Battle) {
        Debug::log(kAlreadyInBattle, 0);
        return false;
    }
    if (options) {
        m_BattleCallback = options->m_OnComplete;
        m_BattleParams = options->m_OnCompleteParams;
        // The scene gets a raw pointer to the options, so this member keeps a share of them beyond
        // the caller's own pointer.
        m_StartBattleOptionsVO = rt::Value(std::static_pointer_cast<rt::Object>(options));
    } else {
        m_BattleCallback = nullptr;
        m_BattleParams = rt::Value::null();
    }
    auto& services = GameServices::get();
    // Without options the index is -1, which matches none of the tutorial cases below.
    const int32_t battleIndex = options ? options->m_BattleIndex : -1;
    std::shared_ptr<battle::PlayerBattle> scene;
    const char* sceneClass = "PlayerBattle";
    // A tutorial scene needs both its battle index and the service's consent. Index 2 gives
    // BattleTutorialTwo while the second tutorial is still to be shown and a plain PlayerBattle
    // afterwards; index 3 has no tutorial and gets the plain scene.
    if (options && battleIndex == 1 && services.showFirstBattleTutorial()) {
        scene = std::make_shared<battle::BattleTutorialOne>(options.get());
        sceneClass = "BattleTutorialOne";
    } else if (options && battleIndex == 2 && services.showSecondBattleTutorial()) {
        scene = std::make_shared<battle::BattleTutorialTwo>(options.get());
        sceneClass = "BattleTutorialTwo";
    } else if (options && battleIndex == 4 && services.showThirdBattleTutorial()) {
        scene = std::make_shared<battle::BattleTutorialThree>(options.get());
        sceneClass = "BattleTutorialThree";
    } else {
        scene = std::make_shared<battle::PlayerBattle>(options.get());
    }
    rt::Log::info("Game", std::string("battle scene ") + sceneClass + " index " + std::to_string(battleIndex));
    // The flag is static and so outlives a single battle; each start sets it again instead of
    // inheriting the last answer.
    battle::Battle::s_AllowClickTarget = services.allowClickTarget();
    scene->addPlayerParty(*player, battle::BattleGrid::kSidePlayer, partyId);
    // The list is copied into the member first, because the star time is computed through a
    // pointer to it and the caller's list may be a temporary.
    m_BattleMonsters = monsters;
    scene->addMonsters(m_BattleMonsters, battle::BattleGrid::kSideEnemy);
    scene->setThreeStarTime(battle::Battle::thirdStarTimeFromMonsters(&m_BattleMonsters));
    // Battle items stay out of tournament battles. The test reads the member and not the
    // tournamentEvent argument, so the tournament start must set the pool before it calls this
    // method.
    if (m_TournamentMultiplayerPool.isNullish()) {
        if (const Player::BuildingAppointmentList items = player->getAllBattleItems())
            scene->addItems(*items);
    }
    // Stored once both parties and the items are in place. From here on the other starts see a
    // running battle and refuse.
    m_Battle = scene;
    managers::InputManager::blockAllGpu2DInput(shared_from_this());
    if (display)
        display->addLayer(scene->sprite(), std::string(kBattleLayer));
    setGameMode(GAME_MODE_PRE_BATTLE);
    if (options && options->m_JackLoot != 0) {
        // The macro scales the loot and the product is brought back to a whole number: 25 with a
        // multiplier of 1.25 is 31.25 and becomes 31. Without a macro name the amount is used as
        // it stands, and a loot of 0 skips the treasure altogether.
        int32_t amount = options->m_JackLoot;
        if (!options->m_JackLootMultiplierMacro.empty())
            amount = rt::num::toInt32(amount * Macro::getVal(options->m_JackLootMultiplierMacro, 0, 0));
        scene->setLunarTreasure(battle::BattleGrid::kSideEnemy, amount, options->m_ChestOptions);
    }
    startBattleMusic(options && options->m_BossBattle);
    return true;
}

// Must run before startBattleWithBattleTag(), which fights the team stored here and refuses
// without one. The returned list is a copy, but its pointers lead to the same monsters, so a
// change made to one of them shows up in the battle.
Game::MonsterList
Game::createMonstersWithBattleTagBeforeBattle(const std::shared_ptr<engine::CampaignBattleTag>& battleTag) {
    // A null tag also drops the team of an earlier call, so it cannot be fought by mistake.
    if (!battleTag) {
        m_PveBattleMonsters.reset();
        return {};
    }
    try {
        m_PveBattleMonsters =
            managers::CampaignManager::createMonstersFromCampaignBattleTag(*battleTag, Player::player().get(), false);
    } catch (const rt::Error& error) {
        // A line-up the catalogue cannot fill leaves no team: the start is then refused.
        Debug::error("cannot prepare the enemies of battle " + std::to_string(battleTag->id) + ": " + error.message());
        // The exception leaves the assignment undone, and a team from an earlier call would still
        // be stored without this reset.
        m_PveBattleMonsters.reset();
        return {};
    }
    return *m_PveBattleMonsters;
}

// Expects the fuel to be paid and the enemies to be created already. It fills the options from the
// two tags, starts the battle with the default party and gives the fuel back on each refusal that
// has a planet to price it.
bool Game::startBattleWithBattleTag(const std::shared_ptr<engine::CampaignPlanetTag>& planetTag,
                                    const std::shared_ptr<engine::CampaignBattleTag>& battleTag) {
    const auto refuse = [this, &planetTag] {
        // The fuel the caller paid comes back, and nothing of this start stays.
        if (planetTag && Player::player())
            Player::player()->refundBattleCosts(planetTag->getBattleFuelCost());
        m_CurrentCampaignTag.reset();
        m_CurrentBattleTag.reset();
        return false;
    };
    if (m_Battle) {
        // A running battle keeps its own context.
        Debug::log(kAlreadyInBattle, 0);
        // The refund is repeated here instead of calling refuse(), which would also clear the two
        // current tags that the running battle still needs.
        if (planetTag && Player::player())
            Player::player()->refundBattleCosts(planetTag->getBattleFuelCost());
        return false;
    }
    m_CurrentCampaignTag = planetTag;
    m_CurrentBattleTag = battleTag;
    // The tags were stored just above, so even this early refusal goes through refuse() to clear
    // them again.
    if (!m_PveBattleMonsters || !planetTag || !battleTag) {
        Debug::error("tried to start pve battle without monsters");
        return refuse();
    }
    auto options = std::make_shared<StartBattleOptionsVO>();
    // Runs when the battle ends, possibly long after this method has returned. It captures nothing
    // and takes both tags from the parameter list; a short list or an entry of another type yields
    // no reward list.
    options->m_OnComplete = [](battle::Battle& scene, const MonsterList& monsters, uint32_t starRating,
                               const rt::Value& params) -> StartBattleOptionsVO::RewardList {
        const auto array = params.as<rt::Array>();
        if (!array || array->length() < 2)
            return std::nullopt;
        const auto planet = array->at(0).as<engine::CampaignPlanetTag>();
        const auto fought = array->at(1).as<engine::CampaignBattleTag>();
        if (!planet || !fought)
            return std::nullopt;
        return managers::CampaignManager::endBattleCallback(scene.isVictory(), monsters, starRating, *planet, *fought);
    };
    // The order is fixed by the callback above: planet at 0, battle at 1.
    auto params = rt::Array::create();
    params->push(rt::Value(std::static_pointer_cast<rt::Object>(planetTag)));
    params->push(rt::Value(std::static_pointer_cast<rt::Object>(battleTag)));
    options->m_OnCompleteParams = rt::Value(params);
    options->m_BackgroundFilenameTagVO = battleTag->getBattleBackgroundTagVO();
    options->m_BossBattle = battleTag->m_IsBossBattle;
    options->m_JackLoot = planetTag->m_JackLoot;
    options->m_JackLootMultiplierMacro = "jackLootMultiplier";
    options->m_ChestOptions = battleTag->m_ChestFormation;
    options->m_BattleIndex = battleTag->m_BattleIndex;
    options->m_CleanupEnemyMonsters = true;
    options->m_BackgroundId = battleTag->m_BattleBackgroundId;
    if (!startBattleWithMonsters(*m_PveBattleMonsters, kPartyIdDefault, options, rt::Value::null()))
        return refuse();
    if (const auto scene = playerBattle()) {
        const int32_t index = battleTag->m_BattleIndex;
        // A battle without an index, marked -1, is played at difficulty 100; index 7 would get
        // whatever getCampaignDifficulty(7) returns.
        scene->setDifficulty(index == -1 ? 100 : Macro::getCampaignDifficulty(index));
    }
    return true;
}

// Starts an alliance challenge battle in three steps: the local scene, the request for the
// server's battle id, then the scene's style and time limits. A refused start clears the current
// planet and sends no request.
bool Game::startBattleWithChallengePlanet(const rt::Value& planet) {
    if (m_Battle) {
        Debug::log(kAlreadyInBattle, 0);
        return false;
    }
    m_CurrentChallengePlanet = planet;
    // An id a finished battle's late answer left behind is not this battle's.
    m_BattleId = -1;
    // Clears a reward rolled for an earlier battle, so that it is not carried into this one.
    rollRandomLootBeforeOccBattle();
    auto& services = GameServices::get();
    auto options = std::make_shared<StartBattleOptionsVO>();
    options->m_OnComplete = [](battle::Battle& scene, const MonsterList&, uint32_t starRating,
                               const rt::Value& params) -> StartBattleOptionsVO::RewardList {
        return GameServices::get().endChallengeBattleCallback(scene, starRating, params);
    };
    auto params = rt::Array::create();
    params->push(planet);
    // Still -1 here. onInitChallengeBattle() replaces this second entry once the server has
    // answered, so its position has to stay 1.
    params->push(rt::Value(m_BattleId));
    options->m_OnCompleteParams = rt::Value(params);
    options->m_BossBattle = false;
    options->m_JackLoot = 0;
    options->m_ChestOptions = 0;
    options->m_BattleIndex = -1;
    options->m_CleanupEnemyMonsters = false;
    // The planet's picture brings its own battle background.
    GameServices::BattleBackground background = services.challengePlanetBattleBackground(planet);
    options->m_BackgroundId = background.id;
    options->m_BackgroundFilenameTagVO = std::move(background.art);
    if (!startBattleWithMonsters(services.challengePlanetMonsters(planet), kPartyIdAllianceChallenge, options,
                                 rt::Value::null())) {
        m_CurrentChallengePlanet = rt::Value::null();
        return false;
    }
    const Player::PlayerPtr& player = Player::player();
    // The request may be answered after the game is gone, and a weak pointer keeps the waiting
    // callback from prolonging its life.
    std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
    // The answer belongs to this battle only while it runs.
    std::weak_ptr<GameBattle> running = m_Battle;
    PvpManager::initBattle(playerIdOf(*player), services.challengePlanetDefenderId(planet),
                           PvpManager::kBattleTypeChallenge, [weak, running](int32_t battleId) {
                               const auto game = weak.lock();
                               if (game && game->m_Battle && game->m_Battle == running.lock())
                                   game->onInitChallengeBattle(battleId);
                           });
    setBattleStyle(player->getBattleStyle());
    if (const auto scene = playerBattle()) {
        scene->setDifficulty(75);
        scene->setClientTimeout(battle::PlayerBattle::kPvpClientTimeout);
        // The battle may not run past the end of the challenge, so the shorter time wins and
        // fractions are dropped: with 42.7 remaining, and the constant larger than that, the limit
        // is 42.
        scene->setServerTimeout(std::trunc(std::min<double>(battle::PlayerBattle::kPvpServerTimeout,
                                                            services.challengeTimeRemaining())));
    }
    return true;
}

// Starts without options, so there is no end callback and no battle index, and the scene is a
// plain PlayerBattle. The challenge and its difficulty are kept in members instead and are cleared
// again if the start is refused.
bool Game::startBattleWithSinglePlayerChallenge(const rt::Value& challengeTag, int32_t difficulty,
                                                const MonsterList& monsters) {
    if (m_Battle) {
        Debug::log(kAlreadyInBattle, 0);
        return false;
    }
    m_CurrentSinglePlayerChallenge = challengeTag;
    m_CurrentSinglePlayerChallengeDifficulty = difficulty;
    if (!startBattleWithMonsters(monsters, kPartyIdChallenge, nullptr, rt::Value::null())) {
        m_CurrentSinglePlayerChallenge = rt::Value::null();
        m_CurrentSinglePlayerChallengeDifficulty = 0;
        return false;
    }
    setBattleStyle(Player::player()->getBattleStyle());
    // A challenge value that is not an object brings no start actions, and the battle runs without
    // them.
    if (const auto scene = sceneBattle(); scene && challengeTag.isObject()) {
        battle::Battle::StartActionList actions;
        for (const auto& action : engine::TagListFields::records<managers::vo::StartBattleActionVO>(
                 challengeTag.asObject()->get("m_ChallengeActions"), "m_ChallengeActions", "Game")) {
            // Null records are skipped, so the scene gets a list without holes.
            if (action)
                actions.push_back(action);
        }
        scene->setStartActions(std::move(actions));
    }
    if (const auto scene = playerBattle()) {
        scene->setDifficulty(difficulty == kDifficultyHard ? 100 : 75);
    }
    return true;
}

// Starts an attack on another player's default party. The cost is expected to be paid beforehand:
// it is refunded when a battle is already running or the common start refuses.
bool Game::startBattleWithPlayer(const std::shared_ptr<Player>& opponent, int32_t pvpBattleType) {
    const Player::PlayerPtr& player = Player::player();
    if (!opponent || !player)
        return false;
    if (m_Battle) {
        Debug::log(kAlreadyInBattle, 0);
        player->refundBattleCosts(player->getPvpBattleCost());
        return false;
    }
    m_BattlePlayer = opponent;
    // -1 means the caller has no special type, and the ordinary player battle type is used. The
    // resolved value is also what the request below sends.
    m_PvpBattleType = pvpBattleType == -1 ? PvpManager::kBattleTypePvp : pvpBattleType;
    const MonsterList team = opponent->createPartyAsMonsters(false, kPartyIdDefault);
    auto options = std::make_shared<StartBattleOptionsVO>();
    if (const auto background = managers::CampaignManager::getPvpBattleBackground()) {
        options->m_BackgroundId = background->m_Id;
        options->m_BackgroundFilenameTagVO = background->m_FilenameTagVO;
    }
    options->m_JackLoot = player->getLunarJackAmount(*opponent);
    // Undoes all that was set above: the cost, the opponent, the battle type, and the options a
    // previous start may have left.
    if (!startBattleWithMonsters(team, kPartyIdDefault, options, rt::Value::null())) {
        player->refundBattleCosts(player->getPvpBattleCost());
        m_BattlePlayer.reset();
        m_PvpBattleType = 0;
        m_StartBattleOptionsVO = rt::Value::null();
        return false;
    }
    if (const auto scene = playerBattle()) {
        scene->setDifficulty(75);
        scene->setClientTimeout(battle::PlayerBattle::kPvpClientTimeout);
        scene->setServerTimeout(battle::PlayerBattle::kPvpServerTimeout);
    }
    // Worked out at the start, from both players' medals as they stand before the fight.
    player->setPvpMedalRisk(
        rt::num::toInt32(PvpManager::getRankChange(player->getMedals(), opponent->getMedals(), false)));
    m_BattleId = -1;
    std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
    // The answer belongs to this battle only while it runs; the attack is the player's record either way.
    std::weak_ptr<GameBattle> running = m_Battle;
    // The attack is recorded on both paths: through onInitBattle() while this battle still runs,
    // or directly when it has already ended or another has begun. Just the first path stores the
    // id in m_BattleId.
    PvpManager::initBattle(playerIdOf(*player), playerIdOf(*opponent), m_PvpBattleType,
                           [weak, running](int32_t battleId) {
                               const auto game = weak.lock();
                               if (game && game->m_Battle && game->m_Battle == running.lock())
                                   game->onInitBattle(battleId);
                               else if (const Player::PlayerPtr& attacker = Player::player())
                                   attacker->addOffensiveRecord(battleId);
                           });
    // Comes last, so a refused start costs the player no shield time.
    player->clearShieldTime();
    return true;
}

// Starts a tournament battle. Opponent and pool are both required, and both are cleared again when
// the common start refuses.
bool Game::startBattleWithMultiplayer(const MonsterList& monsters, const rt::Value& opponent, const rt::Value& pool,
                                      int32_t tournamentBattleId) {
    if (opponent.isNullish() || pool.isNullish())
        return false;
    if (m_Battle) {
        Debug::log(kAlreadyInBattle, 0);
        return false;
    }
    m_TournamentMultiplayerPlayer = opponent;
    // Set before the common start, which looks at this member to decide whether battle items are
    // handed out.
    m_TournamentMultiplayerPool = pool;
    m_BattleId = -1;
    rollRandomLootBeforeMPTournamentBattle();
    auto options = std::make_shared<StartBattleOptionsVO>();
    options->m_OnComplete = [](battle::Battle& scene, const MonsterList&, uint32_t starRating,
                               const rt::Value& params) -> StartBattleOptionsVO::RewardList {
        return GameServices::get().tournamentBattleVictory(scene.isVictory(), starRating, params);
    };
    auto params = rt::Array::create();
    // The tournament's own reload of its information stands first in the list.
    params->push(rt::Value::null());
    params->push(rt::Value(objectInt(opponent, "m_PlayerId")));
    params->push(rt::Value(objectInt(pool, "m_PoolId")));
    params->push(rt::Value(tournamentBattleId));
    // The fifth entry, index 4, holds -1 until onInitTournamentBattle() writes the server's id
    // there. Adding an entry before it would send the id to the wrong slot.
    params->push(rt::Value(m_BattleId));
    options->m_OnCompleteParams = rt::Value(params);
    options->m_BackgroundId = -1;
    options->m_BossBattle = false;
    options->m_JackLoot = 0;
    options->m_ChestOptions = 0;
    options->m_BattleIndex = -1;
    options->m_CleanupEnemyMonsters = false;
    // The pool is passed as the tournament event, which lets a party of exactly the permitted size
    // through.
    if (!startBattleWithMonsters(monsters, kPartyIdTournament, options, pool)) {
        m_TournamentMultiplayerPlayer = rt::Value::null();
        // A pool left behind would withhold the battle items from the next ordinary battle.
        m_TournamentMultiplayerPool = rt::Value::null();
        return false;
    }
    const Player::PlayerPtr& player = Player::player();
    std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
    std::weak_ptr<GameBattle> running = m_Battle;
    PvpManager::initBattle(playerIdOf(*player), objectInt(opponent, "m_PlayerId"), PvpManager::kBattleTypeTournament,
                           [weak, running](int32_t battleId) {
                               const auto game = weak.lock();
                               if (game && game->m_Battle && game->m_Battle == running.lock())
                                   game->onInitTournamentBattle(battleId);
                           });
    setBattleStyle(player->getBattleStyle());
    if (const auto scene = playerBattle()) {
        scene->setDifficulty(75);
        scene->setClientTimeout(battle::PlayerBattle::kPvpClientTimeout);
        scene->setServerTimeout(battle::PlayerBattle::kPvpServerTimeout);
    }
    return true;
}

// Reached only while the battle that asked for the id still runs; the request's callback checks
// that first.
void Game::onInitBattle(int32_t battleId) {
    m_BattleId = battleId;
    if (const Player::PlayerPtr& player = Player::player())
        player->addOffensiveRecord(battleId);
}

namespace {

// Changes the shared list in place, so the end callback sees the id. Only a slot still holding -1
// is written: a list of planet and -1 with the id 5012 becomes planet and 5012, and a second
// answer changes nothing. A list too short for the index is left alone.
void fillBattleIdParam(const rt::Value& params, uint32_t index, int32_t battleId) {
    const auto array = params.as<rt::Array>();
    if (array && array->length() > index && array->at(index).toInt32() == -1)
        array->setAt(index, rt::Value(battleId));
}

} // namespace

// Index 1 is where startBattleWithChallengePlanet() puts the id.
void Game::onInitChallengeBattle(int32_t battleId) {
    m_BattleId = battleId;
    fillBattleIdParam(m_BattleParams, 1, battleId);
}

// Index 4 follows the order of the list built in startBattleWithMultiplayer().
void Game::onInitTournamentBattle(int32_t battleId) {
    m_BattleId = battleId;
    fillBattleIdParam(m_BattleParams, 4, battleId);
}

void Game::setBattleStyle(int32_t style) {
    if (const auto scene = playerBattle())
        scene->setBattleStyle(style);
}

// Runs the same scene again with a new callback and new parameters, which replace the old ones
// even when the options are null. Music and mode are set before the scene restarts.
void Game::restartBattle(const OptionsPtr& options) {
    m_BattleCallback = options ? options->m_OnComplete : nullptr;
    m_BattleParams = options ? options->m_OnCompleteParams : rt::Value::null();
    startBattleMusic(options && options->m_BossBattle);
    setGameMode(GAME_MODE_PRE_BATTLE);
    if (const auto scene = sceneBattle())
        scene->restart();
}

// Keeps the callback, parameters and challenge of the first start, so there is nothing to pass in.
void Game::restartSinglePlayerChallengeBattle() {
    setGameMode(GAME_MODE_PRE_BATTLE);
    if (const auto scene = sceneBattle())
        scene->restart();
}

// -1 tells a missing campaign planet apart from a battle that costs 0.
int32_t Game::getCampaignBattleFuelCost() const {
    return m_CurrentCampaignTag ? m_CurrentCampaignTag->getBattleFuelCost() : -1;
}

// Decides on an extra reward before a campaign battle and keeps it in m_RandomRewardForBattle. The
// old reward is dropped first, so each early return also leaves none stored.
Game::RewardPtr Game::rollRandomLootBeforePveBattle(const std::shared_ptr<engine::CampaignBattleTag>& battleTag) {
    m_RandomRewardForBattle.reset();
    if (!battleTag)
        return nullptr;
    for (const auto& reward :
         engine::TagListFields::records<engine::RewardTag>(battleTag->m_Rewards, "m_Rewards", "Game")) {
        // A battle that already offers an egg or loot gets no random reward on top.
        if (reward && (reward->m_Type == engine::RewardTag::kRewardTypeEgg ||
                       reward->m_Type == engine::RewardTag::kRewardTypeLoot))
            return nullptr;
    }
    const int32_t startIndex = rt::num::toInt32(Macro::getVal("battleDynamicLootStartPlanetIndex", 0, 0));
    const auto planet = managers::CampaignManager::getPlanetFromBattle(battleTag->id);
    // Planet orders count from 0 and the macro from 1. With a start index of 3, the planet of
    // order 2 qualifies and the one of order 1 does not. The sum is done in 64 bits so that the
    // largest order cannot overflow.
    if (planet && int64_t{planet->m_PlanetOrder} + 1 >= startIndex) {
        m_RandomRewardForBattle = GameServices::get().createDynamicBattleRewardTag(
            *battleTag, managers::CampaignManager::getBonusRuneDropRate(*battleTag));
    }
    return m_RandomRewardForBattle;
}

// The battle tag may be null, as it is when the HUD asks before a player battle; the monsters then
// carry the information.
Game::RewardPtr Game::rollRandomLootBeforePvpBattle(const std::shared_ptr<engine::CampaignBattleTag>& battleTag,
                                                   const MonsterList& monsters) {
    m_RandomRewardForBattle = GameServices::get().createDynamicBattleRewardTagFromMonsters(battleTag.get(), monsters);
    return m_RandomRewardForBattle;
}

// There is no extra reward in challenge battles; the call exists to forget an earlier roll.
Game::RewardPtr Game::rollRandomLootBeforeOccBattle() {
    m_RandomRewardForBattle.reset();
    return nullptr;
}

// Likewise for tournaments: the previous reward is dropped and nothing is rolled.
Game::RewardPtr Game::rollRandomLootBeforeMPTournamentBattle() {
    m_RandomRewardForBattle.reset();
    return nullptr;
}

} // namespace game
