// Game: the application life cycle and the reload of the player's data.

#include "game/session/Game.h"

#include "engine/app/Globals.h"
#include "engine/creatures/Monster.h"
#include "engine/defs/LevelTag.h"
#include "engine/display/Display.h"
#include "engine/playfield/Playfield.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/GameLoader.h"
#include "game/session/GameServices.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/events/Event.h"
#include "rt/lang/Object.h"

#include <string>

namespace game {

using managers::TransactionManager;

// The flag makes repeated calls harmless: the handlers are registered once. Suspend and exit share
// one handler.
void Game::addOnSuspendHandlers() {
    if (m_SuspendHandlersAdded)
        return;
    // A desktop has no suspension, but a closed window must still save.
    Debug::defineSettings();
    // Leaves before the flag is set, so a later call reads the setting again and can still
    // register the handlers.
    if (Globals::s_DeviceType == Globals::kDeviceTypePc && !rt::Config::instance().getBool("desktopLifecycle"))
        return;
    m_SuspendHandlersAdded = true;
    rt::Application& application = rt::Application::instance();
    application.addEventListener(rt::Event::kActivate, rt::bind(this, &Game::onActivateHandler));
    application.addEventListener(rt::Event::kDeactivate, rt::bind(this, &Game::onDeactivateHandler));
    application.addEventListener(rt::Event::kSuspend, rt::bind(this, &Game::onSuspendHandler));
    application.addEventListener(rt::Event::kExiting, rt::bind(this, &Game::onSuspendHandler));
}

// The time stored here is what onActivateHandler() measures the absence from. Saving comes before
// the flush, so any transaction the save queues goes out with the no-op, whose reply goes to
// onTransactionWritten().
void Game::onDeactivateHandler(rt::Event&) {
    s_DeactivateTime = static_cast<uint32_t>(rt::getTimer());
    managers::SaveDataManager::exec();
    TransactionManager::queue(TransactionManager::kNopServiceName, &Game::onTransactionWritten);
    TransactionManager::flush();
    managers::SoundManager::suspendAudio();
    GameServices::get().localNotificationReschedule();
}

void Game::onSuspendHandler(rt::Event& event) {
    TransactionManager::resetErrorState();
    Debug::log("onSuspend: " + event.type(), 0);
    // Read and cleared by the next activation, which then re-establishes the session however short
    // the absence was.
    m_IsSuspended = true;
}

// Chooses between a new session and a plain resume. A suspension asks for the session at once;
// without one, only a battle left for more than 9999 ms does. In a battle, 10000 ms away
// re-establishes the session, while 9999 ms just calls onResume(). Outside a battle, any absence
// without suspension resumes.
void Game::onActivateHandler(rt::Event&) {
    const bool wasSuspended = m_IsSuspended;
    m_IsSuspended = false;
    // Unsigned subtraction works modulo 2^32, so the difference holds even if the counter wraps in
    // between: 4294967000 to 704 gives 1000.
    const uint32_t away = static_cast<uint32_t>(rt::getTimer()) - s_DeactivateTime;
    if (wasSuspended || (s_Mode == GAME_MODE_BATTLE && away > 9999)) {
        if (away > static_cast<uint32_t>(kNewSessionStatThresholdMilliseconds))
            sendLoadGameProfile();
        // This only marks the session as needed; the request goes out from the loader's update().
        // A loader must exist, or the call throws rt::ReferenceError.
        GameLoader::staticReestablishSession();
    } else {
        onResume();
    }
    GameServices::get().tutorialOnGameLoadComplete();
    managers::SoundManager::resumeAudio();
    s_DeactivateTime = 0;
}

// Sends a snapshot of the player's balances and progress as one statistics event. Fields set to a
// literal 0 are not read from the player. Without a player no event is sent.
void Game::sendLoadGameProfile() {
    const Player::PlayerPtr& player = Player::player();
    if (!player)
        return;
    auto data = rt::Object::create();
    data->set("coins_sbal", rt::Value(player->currency()));
    data->set("cash_purchased_sbal", rt::Value(0));
    data->set("cash_promo_sbal", rt::Value(0));
    data->set("xp_sbal", rt::Value(player->getXp()));
    data->set("user_level", rt::Value(player->level()));
    data->set("energy_sbal", rt::Value(0));
    data->set("fuel_sbal", rt::Value(player->getFuel()));
    data->set("consecutive_login_days", rt::Value(player->getConsecutiveDaysPlayed()));
    data->set("days_played", rt::Value(player->getDaysPlayed()));
    data->set("sessions_played", rt::Value(player->getTotalLogins()));
    data->set("num_neighbors", rt::Value(0));
    data->set("num_beasts", rt::Value(static_cast<uint32_t>(player->pets().size())));
    data->set("leaderboard_ranking", rt::Value(0));
    data->set("petvalue_sbal", rt::Value(player->totalPetValue()));
    managers::StatsManager::event("load_game_profile", data);
}

// Called by GameLoader once the new player is in place, so the home level read at the end is the
// new player's. The battle and the pending selection go first, because loading the level unloads
// the playfield they belong to.
void Game::onPlayerDataReload() {
    Debug::log("Game.onPlayerDataReload", 0);
    if (m_Battle) {
        m_Battle->destroy();
        m_Battle.reset();
        // Input is unblocked only if there was a battle to end, with this game passed as the one
        // that held the block.
        managers::InputManager::unblockAllGpu2DInput(shared_from_this());
    }
    if (m_BattlePlayer) {
        m_BattlePlayer->cleanup();
        m_BattlePlayer.reset();
    }
    // The whole battle goes, as at a battle's end: every enemy and the
    // battle's id, type and context.
    std::vector<std::shared_ptr<engine::Monster>> monsters = std::move(m_BattleMonsters);
    // The monsters now live in the local list, so a cleanup() that reaches back into the game
    // finds no battle monsters and cannot disturb the loop.
    m_BattleMonsters.clear();
    for (const auto& monster : monsters) {
        if (monster)
            monster->cleanup();
    }
    m_BattleId = -1;
    m_PvpBattleType = 0;
    m_CurrentCampaignTag.reset();
    m_CurrentBattleTag.reset();
    m_CurrentSinglePlayerChallenge = rt::Value::null();
    m_CurrentSinglePlayerChallengeDifficulty = 0;
    m_CurrentChallengePlanet = rt::Value::null();
    m_TournamentMultiplayerPool = rt::Value::null();
    m_TournamentMultiplayerPlayer = rt::Value::null();
    // The callback is dropped here without being called, so this step reports no battle result.
    m_BattleCallback = nullptr;
    m_BattleParams = rt::Value::null();
    m_StartBattleOptionsVO = rt::Value::null();
    if (display)
        display->removeLayer(rt::Value("battle"));
    if (playfield)
        playfield->terminatePendingSelection();
    GameServices::get().clearTargetTile();
    GameServices::get().closeAllDialogs();
    GameServices::get().updateStoreItems();
    GameServices::get().loadBattleLog();
    // Still initing: the first player never loaded, and the ordinary first
    // load follows with this one (the level, the lifecycle handlers that save
    // at the exit, the timers).
    if (s_Mode == GAME_MODE_INITING)
        return;
    const Player::PlayerPtr& player = Player::player();
    // Goes through loadLevel() and not loadLevelInternal(), so a reload that ends in the
    // background is deferred like any other load.
    loadLevel(player ? player->homeLevelID : engine::LevelTag::DEFAULT_HOMEWORLD_ID);
}

} // namespace game
