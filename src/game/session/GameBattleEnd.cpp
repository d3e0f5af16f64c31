// Game: the end of a battle (results, rewards, the server's report, the end
// dialogs and the roads back), releasing it, replays, and the report of
// attacks made while the player was away.

#include "game/session/Game.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/defs/BattleBackgroundVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/display/Display.h"
#include "engine/events/CustomEvent.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleRecordData.h"
#include "game/battle/BattleReplay.h"
#include "game/battle/BattleServices.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "game/player/vo/BattleLogRecordVO.h"
#include "game/player/vo/PlayerInfoVO.h"
#include "game/session/Debug.h"
#include "game/session/GameServices.h"
#include "gpu2d/display/Sprite.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/PvpManager.h"
#include "managers/session/StatsManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

using managers::PvpManager;

constexpr std::string_view kPvpVictoryReason = "pvp battle victory";
constexpr std::string_view kPveVictoryReason = "pve battle victory";

// Does nothing while there is no player, so callers need no check of their own.
void dispatchOnPlayer(std::string_view type) {
    if (const Player::PlayerPtr& player = Player::player()) {
        CustomEvent event{std::string(type), rt::Value(-1)};
        player->dispatchEvent(event);
    }
}

// Gathers what the PvpManager reports need. It reads the star rating as it stands, so after a win
// calculateStarRating() must have run before; getRewardsFromBattle() sees to that.
PvpManager::BattleResult resultOf(battle::PlayerBattle& scene) {
    PvpManager::BattleResult result;
    result.starRating = scene.getStarRating();
    result.lunarStolen = scene.getLunarJacked(battle::BattleGrid::kSideEnemy);
    result.lunarPercent = scene.getLunarJackPercent(battle::BattleGrid::kSideEnemy);
    if (const auto& record = scene.getRecord())
        result.recordString = battle::BattleRecordData::toString(*record);
    return result;
}

} // namespace

// A step ahead of the usual end: the defeat dialog is shown first, and its callback goes on to
// beginEndBattle(). No reward is paid until then.
void Game::beginNpcEndBattle() {
    setGameMode(GAME_MODE_END_OF_BATTLE);
    const Player::PlayerPtr& player = Player::player();
    // The rating is read before beginEndBattle() settles the battle and scene->report() is given
    // the player, so it is the one from before this fight.
    if (player && m_CurrentCampaignTag && m_CurrentBattleTag &&
        player->getCampaignProgressStarRating(*m_CurrentCampaignTag, *m_CurrentBattleTag) < 1)
        m_FirstTimeBossDefeated = true;
    const auto scene = sceneBattle();
    // The dialog gets only a weak reference: it does not keep the game alive, and an answer that
    // comes after the game is gone does nothing.
    std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
    GameServices::get().npcDefeatDialog(
        [weak] {
            if (auto game = weak.lock())
                game->beginEndBattle();
        },
        m_CurrentBattleTag, scene && scene->isVictory());
}

// Settles the battle through getRewardsFromBattle(), then opens the end dialog that fits the mode.
// The dialog's answer reaches endBattle() through onClose, which may happen before this method
// returns.
void Game::beginEndBattle() {
    managers::SoundManager::stopSoundsByType("music");
    const auto scene = playerBattle();
    // A replay is a scene but no player's battle, so it pays nothing, shows no dialog and leaves
    // at once.
    if (!scene) {
        if (const auto replay = sceneBattle())
            rt::Log::info("Game", std::string("battle replay ended: ") + (replay->isVictory() ? "victory" : "defeat"));
        endBattle(kReturnTypeExit);
        return;
    }
    setGameMode(GAME_MODE_END_OF_BATTLE);
    // Must come before the dialog: endBattle() may release the opponent and the monsters that the
    // rewards are worked out from. The result is never null, though it may hold only defaults.
    const std::shared_ptr<battle::EndBattleItemsVO> results = getRewardsFromBattle();
    const bool victory = scene->isVictory();
    // Kept in a local for the statistics at the end, when the dialog may already have cleared the
    // battle's fields.
    const bool pvp = isPvpBattle();
    const Player::PlayerPtr& player = Player::player();
    if (victory) {
        if (pvp && player)
            player->increasePvpWinsCount();
        managers::SoundManager::playOnce("battle_victory");
    } else {
        if (pvp) {
            if (player)
                player->increasePvpLoseCount();
        } else {
            dispatchOnPlayer(Player::kEventLosePveBattle);
        }
        managers::SoundManager::playOnce("battle_defeat");
    }
    rt::Log::info("Game", std::string("battle ended: ") + (victory ? "victory" : "defeat") + " stars " +
                              std::to_string(scene->getStarCount()) + " xp " + std::to_string(results->m_XpGained));
    // Read before the dialog: a default dialog answers at once and may leave the battle.
    const auto planet = m_CurrentCampaignTag;
    // Battles with no campaign planet, or on one below the minimum order, neither add to the run
    // of losses nor end it.
    const bool countsLosses = planet && planet->m_PlanetOrder >= kConsecutiveLossMinPlanetOrder;
    std::weak_ptr<Game> weak = std::static_pointer_cast<Game>(shared_from_this());
    const auto onClose = [weak](int32_t returnType) {
        if (auto game = weak.lock())
            game->endBattle(returnType);
    };
    auto& services = GameServices::get();
    if (countsLosses && victory)
        m_ConsecutiveLoss = 0;
    // The mode is told by which fields are set, tested in the same order as in
    // getRewardsFromBattle(). A new mode needs a branch in both.
    if (!m_CurrentChallengePlanet.isNullish()) {
        services.endAllianceChallengeBattleDialog(onClose, *scene, *results, m_CurrentChallengePlanet);
    } else if (!m_CurrentSinglePlayerChallenge.isNullish() && m_CurrentSinglePlayerChallengeDifficulty != 0) {
        services.endChallengeBattleDialog(onClose, *scene, *results, m_CurrentSinglePlayerChallenge,
                                          m_CurrentSinglePlayerChallengeDifficulty);
    } else if (!m_TournamentMultiplayerPlayer.isNullish() && !m_TournamentMultiplayerPool.isNullish()) {
        services.endMPTournamentBattleDialog(onClose, *scene, m_TournamentMultiplayerPool);
    } else {
        // Counted before the dialog, which may leave the battle at once.
        if (countsLosses && !victory) {
            ++m_ConsecutiveLoss;
            // The loss is already counted, so > 2 is first true on the third in a row. The count
            // then starts again from 0, and the next tip takes three more losses.
            if (player && !player->getBuildingTiles(std::string_view("crystallizer")) && m_ConsecutiveLoss > 2) {
                services.showTutorialDialog(kCrystallizerTip);
                m_ConsecutiveLoss = 0;
            }
        }
        services.endBattleDialog(onClose, *scene, *results, planet, victory ? m_CurrentBattleTag : nullptr);
    }
    if (pvp && player) {
        const int32_t wins = player->getTotalPvpBattlesWon();
        const int32_t matches = wins + player->getTotalPvpBattlesLost();
        auto data = rt::Object::create();
        data->set("numMatches", rt::Value(matches));
        data->set("numWins", rt::Value(wins));
        // The number passed is 1 only at the first and the fifth match: 4 wins and 1 loss make 5
        // matches and pass 1, while 4 wins and 2 losses pass 0.
        managers::StatsManager::eventEx("pvpBattleProgress", matches == 1 || matches == 5 ? 1u : 0u, data);
    }
}

// Books the battle's whole outcome on the player and returns a summary for the end dialog. It pays
// as it goes, so it must run once per battle and before cleanupEndBattle(), which drops the
// opponent, the monsters and the callback it uses. Without a player's battle or a player it books
// nothing and returns the defaults.
std::shared_ptr<battle::EndBattleItemsVO> Game::getRewardsFromBattle() {
    auto results = std::make_shared<battle::EndBattleItemsVO>();
    const auto scene = playerBattle();
    const Player::PlayerPtr& player = Player::player();
    if (!scene || !player)
        return results;
    const std::string_view reason = m_BattlePlayer ? kPvpVictoryReason : kPveVictoryReason;
    const bool victory = scene->isVictory();
    // Comes first because resultOf() and the battle callback below read the rating.
    if (victory)
        scene->calculateStarRating();
    player->setPvpMedalRisk(0);
    // Lunar taken from the enemy side is paid whatever the result; the power bonus further down
    // needs a win.
    const int32_t lunarTaken = scene->getLunarJacked(battle::BattleGrid::kSideEnemy);
    player->adjustGameVar("currency", lunarTaken, reason, rt::Value::null());
    results->m_IsPvpBattle = false;
    RewardList rewards;
    if (m_BattlePlayer) {
        player->addLunarJackedToTotal(lunarTaken);
        const int32_t change =
            rt::num::toInt32(PvpManager::getRankChange(player->getMedals(), m_BattlePlayer->getMedals(), victory));
        int32_t medals = PvpManager::rankChangeWithStars(change, scene->getStarCount());
        // A loss is capped at the medals held: with 10 medals a change of -25 becomes max(-25,
        // -10) = -10.
        if (medals < 0)
            medals = std::max(medals, -player->getMedals());
        results->m_MedalsDifference = medals;
        results->m_IsPvpBattle = true;
        player->adjustMedals(medals);
        // -1 means there is no battle to report. The id goes back to -1 after the report, so one
        // battle is not reported twice.
        if (m_BattleId != -1) {
            PvpManager::handleEndBattle(
                {rt::num::toInt32(m_BattlePlayer->playerID), m_BattlePlayer->getHabitatLunar(),
                 m_BattlePlayer->getHabitatLunarMax()},
                resultOf(*scene), m_BattleId);
            m_BattleId = -1;
        }
        if (victory) {
            const int32_t bonus =
                PvpManager::getPowerBonusLunar(player->getPartyPower(0), m_BattlePlayer->getPartyPower(0));
            // Holds the bonus alone; the lunar taken in the fight was booked above and is not part
            // of it.
            results->m_LunarAwarded = bonus;
            player->adjustGameVar("currency", bonus, reason, rt::Value::null());
        }
    } else if (!m_CurrentChallengePlanet.isNullish()) {
        PvpManager::handleEndChallengeBattle(resultOf(*scene), m_BattleId);
        m_BattleId = -1;
    } else if (!m_TournamentMultiplayerPlayer.isNullish() && !m_TournamentMultiplayerPool.isNullish()) {
        // A pool value that is set but is no object is reported under pool id 0.
        const int32_t poolId = m_TournamentMultiplayerPool.isObject()
                                   ? m_TournamentMultiplayerPool.asObject()->get("m_PoolId").toInt32()
                                   : 0;
        PvpManager::handleEndTournamentBattle(poolId, resultOf(*scene), m_BattleId);
        m_BattleId = -1;
    } else if (!m_CurrentSinglePlayerChallenge.isNullish() && m_CurrentSinglePlayerChallengeDifficulty != 0) {
        // A won challenge pays its difficulty's rewards and moves the ladder on.
        const auto challenge = m_CurrentSinglePlayerChallenge.as<managers::vo::ChallengeTag>();
        if (victory && challenge) {
            rewards = managers::ChallengeManager::getRewardsForDifficulty(
                *challenge, m_CurrentSinglePlayerChallengeDifficulty, false);
            managers::ChallengeManager::completeChallenge(*challenge, m_CurrentSinglePlayerChallengeDifficulty);
        }
    }
    if (victory) {
        // Worked out from m_BattleMonsters, so the list must still be filled here. The value stays
        // a double until the PvP factor is applied and becomes a whole number only once, after it.
        double experience = managers::MonsterManager::getExperienceFromMonsters(m_BattleMonsters);
        if (m_BattlePlayer)
            experience *= Macro::getVal("pvpXpBonus", 0, 0);
        const int32_t xp = rt::num::toInt32(experience);
        player->adjustGameVar("xp", xp, reason, rt::Value::null());
        results->m_XpGained = xp;
        if (!m_CurrentChallengePlanet.isNullish())
            results->m_ChallengePlanetPoints = GameServices::get().challengePlanetPointValue(m_CurrentChallengePlanet);
    }
    if (m_BattleCallback) {
        // A copy: the callback may start or end things that replace it.
        const auto callback = m_BattleCallback;
        // Runs after a defeat as well. Its answer replaces any challenge rewards set above, even
        // when it is empty; expandRewards() then works on that list in place.
        rewards = callback(*scene, m_BattleMonsters, scene->getStarRating(), m_BattleParams);
        if (rewards)
            GameServices::get().expandRewards(*rewards, *player);
    }
    if (victory) {
        // After a win there is always a list, if only an empty one, so m_Rewards is set. After a
        // defeat it is set only if the callback returned a list.
        if (!rewards)
            rewards.emplace();
        if (m_RandomRewardForBattle)
            rewards->push_back(m_RandomRewardForBattle);
        // Cleared once paid, so the same roll cannot pay twice. After a defeat it stays until
        // endBattle() rolls anew or drops it.
        m_RandomRewardForBattle.reset();
    }
    if (rewards) {
        for (const RewardPtr& reward : *rewards) {
            if (!reward)
                continue;
            GameServices::get().giveReward(reward, kPveVictoryReason);
            // Loot is also noted as seen by the player, provided its id still leads to a loot tag.
            if (reward->m_Type == engine::RewardTag::kRewardTypeLoot) {
                if (auto loot = battle::BattleServices::get().getLootTag(reward->getId()))
                    player->increaseSeenBattleRune(loot);
            }
        }
        // A copy of the full list: null entries are skipped when paying but are kept here, so
        // readers must expect them.
        results->m_Rewards = std::make_shared<std::vector<RewardPtr>>(*rewards);
    }
    // Runs for wins and defeats alike, after currency, medals, xp and rewards have been booked.
    results->m_ConditionalTipFlag = scene->report(*player);
    return results;
}

// Takes one of three roads. kReturnTypeFalse asks for another try, kReturnTypeExit goes back to
// the level, and kReturnTypeTrue goes on to the map or dialog the battle came from. A retry
// returns early and keeps m_BattleEndCallback for the end of the next fight; the other two share
// the final step at the bottom.
void Game::endBattle(int32_t returnType) {
    const Player::PlayerPtr& player = Player::player();
    if (returnType == kReturnTypeFalse && m_Battle) {
        // A retry costs fuel again. The order of the tests matters: payment is tried only with a
        // campaign planet and a player. If it fails, the challenge retry is tried next, and then
        // the exit.
        if (m_CurrentCampaignTag && player && player->payBattleCosts(m_CurrentCampaignTag->getBattleFuelCost())) {
            // Each try gets a roll of its own: a win has already used up the last one, and a
            // defeat left it unpaid.
            rollRandomLootBeforePveBattle(m_CurrentBattleTag);
            restartBattle(m_StartBattleOptionsVO.as<battle::StartBattleOptionsVO>());
            // The retry returns before the final step that clears this flag, so it is cleared
            // here.
            m_FirstTimeBossDefeated = false;
            return;
        }
        if (!m_CurrentSinglePlayerChallenge.isNullish() && m_CurrentSinglePlayerChallengeDifficulty >= 1) {
            restartSinglePlayerChallengeBattle();
            m_FirstTimeBossDefeated = false;
            return;
        }
        // No retry was possible, so the battle is left as if the player had chosen to exit.
        returnType = kReturnTypeExit;
    } else if (returnType == kReturnTypeFalse) {
        returnType = kReturnTypeExit;
    }
    if (returnType == kReturnTypeExit) {
        cleanupEndBattle();
        m_CurrentCampaignTag.reset();
        m_CurrentBattleTag.reset();
        m_CurrentChallengePlanet = rt::Value::null();
        m_StartBattleOptionsVO = rt::Value::null();
        m_CurrentSinglePlayerChallenge = rt::Value::null();
        m_CurrentSinglePlayerChallengeDifficulty = 0;
        // A tournament left this way must not send the next battle down its road.
        m_TournamentMultiplayerPlayer = rt::Value::null();
        m_TournamentMultiplayerPool = rt::Value::null();
        // A reward rolled for a lost battle must not pay a later one.
        m_RandomRewardForBattle.reset();
        setGameMode(GAME_MODE_PLAY);
        managers::DialogManager::flushDialogs(1);
        startLevelMusic(rt::Value::null());
    } else if (returnType == kReturnTypeTrue) {
        // The cleanup releases the battle but leaves the campaign, challenge and tournament fields
        // alone. They choose the road below, so they are cleared only after it.
        cleanupEndBattle();
        auto& services = GameServices::get();
        if (services.isFinishingTutorial(m_CurrentBattleTag)) {
            setGameMode(GAME_MODE_PLAY);
            startLevelMusic(rt::Value::null());
        } else if (!m_CurrentChallengePlanet.isNullish()) {
            // A player who is no longer in an alliance challenge has no challenge map to return to
            // and lands in the level.
            if (services.isInAllianceChallenge()) {
                services.showChallengeMap(m_CurrentChallengePlanet);
            } else {
                setGameMode(GAME_MODE_PLAY);
                startLevelMusic(rt::Value::null());
            }
        } else if (!m_CurrentSinglePlayerChallenge.isNullish() || !m_TournamentMultiplayerPlayer.isNullish()) {
            setGameMode(GAME_MODE_PLAY);
            // Challenges and tournaments share one dialog: 1 with the pool for a tournament, 0
            // with null for a challenge.
            const bool tournament = !m_TournamentMultiplayerPlayer.isNullish();
            services.tournamentDialog(tournament ? 1 : 0, tournament ? m_TournamentMultiplayerPool : rt::Value::null());
        } else {
            setGameMode(kGameModePreMap);
            startLevelMusic(rt::Value::null());
            // Needs both tags and the first win flag, which is why all three are cleared further
            // down.
            managers::CampaignManager::showMap(m_CurrentCampaignTag, m_CurrentBattleTag, false,
                                               m_FirstTimeBossDefeated);
        }
        m_CurrentCampaignTag.reset();
        m_CurrentBattleTag.reset();
        m_CurrentChallengePlanet = rt::Value::null();
        m_CurrentSinglePlayerChallenge = rt::Value::null();
        m_CurrentSinglePlayerChallengeDifficulty = 0;
        m_TournamentMultiplayerPlayer = rt::Value::null();
        m_TournamentMultiplayerPool = rt::Value::null();
        m_RandomRewardForBattle.reset();
        // Sent once the fields are empty, so a listener finds nothing left of the ended battle in
        // them.
        dispatchOnPlayer(Player::kEventGainBattleStars);
    }
    // The final step, whatever the road.
    std::function<void()> onEnd = std::move(m_BattleEndCallback);
    // The callback is moved out and the member emptied before the call, since the callback may
    // start another battle that stores its own. Clearing afterwards would wipe that one. The
    // explicit null is needed because a moved-from std::function has no defined content.
    m_BattleEndCallback = nullptr;
    m_FirstTimeBossDefeated = false;
    if (onEnd)
        onEnd();
}

// Releases the battle, its opponent, its options and its layer. Each part checks whether there is
// something to release, so a call without a battle, or a second call, does no harm. Choosing the
// next mode and music is left to endBattle().
void Game::cleanupEndBattle() {
    if (m_Battle) {
        // A replay leaves the callback and its parameters as they are. playerBattle() has to be
        // asked while m_Battle is still held.
        if (playerBattle() && m_BattleCallback) {
            m_BattleCallback = nullptr;
            m_BattleParams = rt::Value::null();
        }
        // Read before m_StartBattleOptionsVO is set to null at the end of this method.
        const auto options = m_StartBattleOptionsVO.as<battle::StartBattleOptionsVO>();
        if (options && options->m_CleanupEnemyMonsters) {
            while (!m_BattleMonsters.empty()) {
                // Each monster leaves the list before its cleanup(), so the loop holds no iterator
                // that a change to the list could break.
                const auto monster = std::move(m_BattleMonsters.back());
                m_BattleMonsters.pop_back();
                if (monster)
                    monster->cleanup();
            }
        }
        // Without m_CleanupEnemyMonsters the monsters are let go here with no cleanup() call,
        // which leaves them usable for other holders.
        m_BattleMonsters.clear();
        // The prepared team went with the battle it was made for.
        m_PveBattleMonsters.reset();
        m_Battle->destroy();
        m_Battle.reset();
        // Lifts the input block under the same owner, this game, that startBattleReplay() set it
        // with.
        managers::InputManager::unblockAllGpu2DInput(shared_from_this());
    }
    // Outside the check for a battle, since an opponent can be set while no battle is held.
    if (m_BattlePlayer) {
        m_BattlePlayer->cleanup();
        m_BattlePlayer.reset();
    }
    m_PvpBattleType = 0;
    m_StartBattleOptionsVO = rt::Value::null();
    if (display)
        display->removeLayer(rt::Value(std::string(kBattleLayer)));
}

// Plays a recorded battle as the current scene. All checks come before the first change to the
// game, so false means music, mode, layers and input are untouched. In that case onEnd is dropped
// without being called; after true it runs from endBattle().
bool Game::startBattleReplay(const std::shared_ptr<battle::BattleRecordData>& record, std::function<void()> onEnd,
                             const OptionsPtr& options) {
    if (m_Battle) {
        Debug::log(kAlreadyInBattle, 0);
        return false;
    }
    // A record that could not be read is no old version: it says so itself.
    if (!record) {
        Debug::error("trying to play a battle whose record cannot be read");
        return false;
    }
    if (!record->validVersion()) {
        Debug::error("trying to play a battle with an out of date version");
        return false;
    }
    OptionsPtr replayOptions = options;
    // Only a caller without options gets the PvP background; options that are passed in are used
    // as they are.
    if (!replayOptions) {
        replayOptions = std::make_shared<battle::StartBattleOptionsVO>();
        if (const auto background = managers::CampaignManager::getPvpBattleBackground())
            replayOptions->m_BackgroundFilenameTagVO = background->m_FilenameTagVO;
    }
    std::string reason;
    // A null replay comes with the cause in reason, which goes into the error text.
    auto replay = battle::BattleReplay::create(record, replayOptions.get(), reason);
    if (!replay) {
        Debug::error("cannot play the battle record: " + reason);
        return false;
    }
    GameServices::get().hideChallengeMapWithoutTransition();
    startBattleMusic(false);
    // Nothing from here on can turn the replay down. Holding it in m_Battle is also what makes a
    // second start fail until cleanupEndBattle() lets it go.
    m_Battle = replay;
    managers::InputManager::blockAllGpu2DInput(shared_from_this());
    if (display)
        display->addLayer(replay->sprite(), std::string(kBattleLayer));
    setGameMode(GAME_MODE_PRE_BATTLE);
    m_BattleEndCallback = std::move(onEnd);
    return true;
}

void Game::startBattleReplayFromTournamentLog(const std::string& firstName, const std::string& secondName,
                                              const std::shared_ptr<battle::BattleRecordData>& record,
                                              std::function<void()> onEnd, const OptionsPtr& options) {
    // The names are set only after a successful start. On a refusal because a battle is running,
    // sceneBattle() would be that battle, and its names would be overwritten.
    if (startBattleReplay(record, std::move(onEnd), options)) {
        if (const auto scene = sceneBattle())
            scene->setPlayersNames(firstName, secondName);
    }
}

void Game::startBattleReplayFromLog(const vo::BattleLogRecordVO& log, std::function<void()> onEnd) {
    // Missing player info gives an empty name and does not stop the replay.
    const std::string attacker = log.m_AttackerPlayerInfo ? log.m_AttackerPlayerInfo->m_Name : std::string();
    const std::string defender = log.m_DefenderPlayerInfo ? log.m_DefenderPlayerInfo->m_Name : std::string();
    const auto record = battle::BattleRecordData::toRecord(log.m_AttackRecord);
    OptionsPtr options;
    // Only challenge records bring their own background, with id 0 standing for the default one.
    // Other types pass null options and get the PvP background in startBattleReplay(), which also
    // reports a record that could not be read.
    if (log.m_Type == PvpManager::kBattleTypeChallenge && record) {
        options = std::make_shared<battle::StartBattleOptionsVO>();
        const auto background = record->m_BackgroundId == 0
                                    ? managers::CampaignManager::getDefaultBattleBackground()
                                    : managers::CampaignManager::getBattleBackground(record->m_BackgroundId);
        // If no background is found, the options are still passed without one, so the PvP
        // background is not used in its place.
        if (background)
            options->m_BackgroundFilenameTagVO = background->m_FilenameTagVO;
    }
    if (startBattleReplay(record, std::move(onEnd), options)) {
        if (const auto scene = sceneBattle())
            scene->setPlayersNames(attacker, defender);
    }
}

void Game::handleBattleLogUpdate() {
    showOfflinePvpLog();
}

// Counts the battles logged since the player's last login and opens the report dialog once their
// player info is loaded.
void Game::showOfflinePvpLog() {
    const Player::PlayerPtr& player = Player::player();
    if (!player)
        return;
    // Cleared before the early returns, so an old count does not survive when there is nothing to
    // show.
    player->m_UnseenReplaysCount = 0;
    // 0 means there is no earlier login to compare with; any record would count as newer than
    // that.
    if (player->m_LastLoggedInTime == 0)
        return;
    auto records = GameServices::get().battleRecordsAfterTime(player->m_LastLoggedInTime);
    if (!records)
        return;
    // Must be read before the records are moved out below. The count is set at once and does not
    // wait for the player info. An empty list goes on with 0.
    player->m_UnseenReplaysCount = static_cast<int32_t>(records->size());
    // Held by a shared pointer because the callback may run after this method has returned. Its
    // capture keeps alive the records that loadReplayPlayerInfo() and the dialog get by reference.
    auto held = std::make_shared<PlayerServices::BattleLogRecords>(std::move(*records));
    PlayerServices::get().loadReplayPlayerInfo(*held, [held] { GameServices::get().loginBattleReportDialog(*held); });
}

} // namespace game
