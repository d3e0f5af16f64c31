// Game: the per-frame update, the idle check and the loading progress.

#include "game/session/Game.h"

#include "engine/app/Globals.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/MobyClip.h"
#include "engine/playfield/Playfield.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/GameLoader.h"
#include "game/session/GameServices.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ModelManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Frames per second of one frame. A frame of 0 ms keeps the last rate (the
// runtime's integer division would put infinity into it).
double frameRateOf(int32_t elapsedMs, double previous) {
    if (elapsedMs <= 0)
        return previous;
    // Rounded down to whole frames: 16 ms gives 62, 33 ms gives 30, and a frame longer than a
    // second gives 0.
    return std::floor(1000.0 / elapsedMs);
}

} // namespace

void Game::update() {
    const int32_t now = rt::getTimer();
    m_TimeElapsed = now - lastUpdateTime;
    lastUpdateTime = now;
    // Two updates within the same millisecond leave both rates as they are.
    if (m_TimeElapsed > 0) {
        const double rate = frameRateOf(m_TimeElapsed, m_FrameRate);
        // The mean of the previous frame's rate and this one, so it has to be taken before
        // m_FrameRate is overwritten. With 60 stored and a 20 ms frame, the rate is 50 and the
        // average 55.
        m_AverageFrameRate = (m_FrameRate + rate) * 0.5;
        m_FrameRate = rate;
    }
    ++m_FrameNum;
    // Relies on the numeric order of the mode constants: modes up to and including PLAY add one
    // point a frame, held below the cap by incLoadingProgress.
    if (s_Mode <= GAME_MODE_PLAY)
        incLoadingProgress(1);
    if (m_FrameNum % kSessionQualityFrames == 0) {
        auto data = rt::Object::create();
        data->set("av_fps", rt::Value(rt::num::round(m_AverageFrameRate)));
        managers::StatsManager::event("session_quality", data);
    }
    managers::SaveDataManager::update();
    managers::SoundManager::update();
    managers::TransactionManager::updateStage0();
    updateFuncQueue();
    managers::TimeManager::update();
    managers::AssetManager::update(m_TimeElapsed, 0);
    GameServices::get().tutorialUpdate();
    // Kept from before the mode's step, so that continueLoading can tell a step that moved on from
    // one that is still waiting.
    const int32_t modeBefore = s_Mode;
    updateMode(s_Mode, now);
    continueLoading(modeBefore, now);
    // Called on every frame outside loading, not just on the first, so an implementation has to
    // accept repeated calls.
    if (!isLoading())
        GameServices::get().dismissLoadingScreen();
    hud::HudManager::update();
    managers::TransactionManager::updateStage1();
    // Comes after the mode steps, so the rate follows the mode this frame ended in.
    applyLoadingFrameRate();
    // The runtime's collection hint during loading has no counterpart here.
}

void Game::applyLoadingFrameRate() {
    if (!rt::Application::exists())
        return;
    rt::Application& application = rt::Application::instance();
    const double rate = application.frameRate();
    // Switches only between the two known rates while the application is active. Any other rate
    // was set elsewhere and is left alone.
    if (!application.isActive() ||
        (rate != kLoadingFrameRate && rate != rt::Application::kForegroundFrameRate))
        return;
    application.setFrameRate(isLoading() ? kLoadingFrameRate : rt::Application::kForegroundFrameRate);
}

void Game::updateMode(int32_t mode, int32_t now) {
    // PRE_LOAD is kept out of the shared loading path because its step is the first case of the
    // switch below.
    if (isLoadingMode(mode) && mode != GAME_MODE_PRE_LOAD) {
        updateLoadingMode(mode);
        return;
    }
    switch (mode) {
    case GAME_MODE_PRE_LOAD:
        // While the GPU side is in the background the level load is not started; the mode is left
        // unchanged here, so the next frame tries again.
        if (!engine::Gpu2DUtils::getInBackground())
            loadLevelInternal(m_LoadLevel);
        break;
    case GAME_MODE_PLAY:
        updatePlay();
        break;
    case GAME_MODE_MAP:
    case GAME_MODE_CHALLENGE_MAP:
        if (Player::player())
            Player::player()->update();
        checkForIdle(now);
        break;
    case GAME_MODE_PRE_BATTLE:
        managers::CampaignManager::initHideMap();
        forceSetGameMode(GAME_MODE_BATTLE);
        break;
    case GAME_MODE_BATTLE:
        managers::ModelManager::update(m_TimeElapsed);
        engine::MobyClip::update(m_TimeElapsed);
        if (!m_Battle)
            break;
        // Updated before the finish test, so a battle that ends in this frame enters its end flow
        // at once. Boss battles take the NPC ending, others the normal one, and the idle check
        // runs only while the battle is unfinished.
        m_Battle->update();
        if (!m_Battle->isFinished())
            checkForIdle(now);
        else if (m_CurrentBattleTag && m_CurrentBattleTag->m_IsBossBattle)
            beginNpcEndBattle();
        else
            beginEndBattle();
        break;
    case GAME_MODE_EDITING:
        if (playfield)
            playfield->update();
        break;
    case GAME_MODE_LEVEL_EDITOR:
        managers::ModelManager::update(m_TimeElapsed);
        engine::MobyClip::update(m_TimeElapsed);
        if (playfield) {
            playfield->handleTriggeredEvents();
            playfield->update();
        }
        break;
    case GAME_MODE_UNLOAD:
        GameServices::get().clearUpdateTiles();
        engine::GameObj::initLevelUIDs();
        unloadBackground();
        if (playfield)
            playfield->unloadAll();
        break;
    case GAME_MODE_END_OF_BATTLE:
        checkForIdle(now);
        break;
    default:
        break;
    }
}

void Game::continueLoading(int32_t modeBefore, int32_t frameStart) {
    // A step that waits (for a reply, the tiles, a rendered background) stays
    // in its mode and ends the frame's loading; one that moved on is not kept
    // waiting for the next frame.
    int32_t previous = modeBefore;
    // Bounded twice: by a number of steps and by the time budget below.
    for (int32_t steps = 0; steps < kLoadingStepsPerFrame; ++steps) {
        const int32_t mode = s_Mode;
        // Goes on only if the last step changed the mode and both the old and the new mode are
        // loading modes. If step A moved to B, B runs now; if B then stays in B, mode equals
        // previous and the loop ends.
        if (mode == previous || !isLoadingMode(previous) || !isLoadingMode(mode))
            return;
        // Measured from the start of the frame, so the time spent in the managers and the first
        // mode step counts against the budget too.
        if (rt::getTimer() - frameStart >= kLoadingFrameBudgetMs)
            return;
        previous = mode;
        updateMode(mode, frameStart);
    }
}

void Game::updatePlay() {
    const int32_t now = lastUpdateTime;
    Player::applyAdminActions();
    engine::MobyClip::update(m_TimeElapsed);
    GameServices::get().buildingUpdate(m_TimeElapsed);
    // A call above may have left PLAY (a map or a battle opened).
    if (s_Mode != GAME_MODE_PLAY)
        return;
    if (playfield) {
        playfield->updateGameplay();
        playfield->update();
    }
    if (Player::player())
        Player::player()->update();
    managers::ModelManager::update(m_TimeElapsed);
    // With the reload test on, each PLAY frame that gets here forces another reload until the
    // counter reaches 400.
    if (s_TestReloading && s_ReloadTestIterator < 400) {
        ++s_ReloadTestIterator;
        GameLoader::staticForceReload();
    }
    checkForIdle(now);
}

void Game::checkForIdle(int32_t now) {
    const double idleFor = static_cast<double>(now) - managers::InputManager::getLastEventTime();
    // A forced check skips the time test. Otherwise the idle time must exceed the limit; exactly
    // the limit is not yet idle.
    if (!m_ForceIdleCheck && !(idleFor > kIdleTimeMilliseconds))
        return;
    Debug::log("Game: going idle", 0);
    // Cleared before the session is re-established, so one request forces one check.
    m_ForceIdleCheck = false;
    if (Globals::nativeStage)
        Globals::nativeStage->setFocus(nullptr);
    GameLoader::reestablishSessionWithModal(kIdleTooLongTitle, kIdleTooLongTag);
}

void Game::incLoadingProgress(double amount) {
    const double next = std::min(m_LoadingProgressCap, m_LoadingProgress + amount);
    // Progress never goes back. With progress 40 and a cap lowered to 30, next is 30 and the value
    // stays 40 until the cap rises above it.
    if (next > m_LoadingProgress)
        m_LoadingProgress = next;
}

} // namespace game
