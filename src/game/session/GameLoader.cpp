/*
 * Drives the game once per frame and holds it back while something has to be recovered. The entry
 * points mostly just set bits in m_ErrorFlags; update() then works on one bit per frame, in the
 * order user alert, session, transaction manager, player data. A pending flag beside each bit
 * keeps a request from being sent again while it is open, and the successful response clears both.
 * Game::update() runs only in frames that find no bit set. Request callbacks hold the loader
 * weakly, so a late answer to a destroyed loader does nothing.
 */
#include "game/session/GameLoader.h"

#include "engine/app/LocalizationManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/display/NativeDisplay.h"
#include "game/hud/HudManager.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/Game.h"
#include "gpu2d/core/Gpu2D.h"
#include "managers/platform/PlatformManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/ui/InputManager.h"
#include "rt/app/Application.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <utility>

namespace game {

using managers::TransactionManager;

// ---- construction ----------------------------------------------------------------------

std::shared_ptr<GameLoader> GameLoader::create(rt::EventDispatcher& frameSource) {
    std::shared_ptr<GameLoader> loader(new GameLoader());
    std::weak_ptr<GameLoader> weakLoader = loader;
    // The listener captures a weak pointer, since a shared one would let the frame source keep the
    // loader alive and its destructor would not run.
    loader->m_FrameListener = frameSource.addEventListener(rt::Event::kEnterFrame, [weakLoader](rt::Event& event) {
        if (auto self = weakLoader.lock())
            self->onEnterFrame(event);
    });
    // Kept weakly too, so neither side owns the other. The source must itself be held by a
    // shared_ptr for shared_from_this() to work.
    loader->m_FrameSource = std::static_pointer_cast<rt::EventDispatcher>(frameSource.shared_from_this());
    return loader;
}

GameLoader::~GameLoader() {
    // The source may be gone before the loader; then there is no listener left to remove.
    if (auto source = m_FrameSource.lock(); source && m_FrameListener)
        source->removeEventListener(m_FrameListener);
}

void GameLoader::reset() {
    s_GameLoader.reset();
}

void GameLoader::setGame(std::shared_ptr<Game> game) {
    m_Game = std::move(game);
}

// ---- flags -----------------------------------------------------------------------------

void GameLoader::setUserModal(std::string_view messageTag) {
    // Once the alert is up, further messages are dropped until it is answered. Before that the
    // last one wins: two calls ahead of the same frame show the second text.
    if (m_UserModalPending)
        return;
    m_ErrorFlags |= kFlagsUserModal;
    m_UserModalMsg = managers::LocalizationManager::msg(messageTag);
}

void GameLoader::reestablishSession() {
    m_ErrorFlags |= kFlagsNeedSessionData;
    // Clearing the pending flag makes the next update() that reaches this bit send a new request,
    // even if an earlier one is still unanswered.
    m_SessionDataPending = false;
}

void GameLoader::setNeedPlayerData() {
    m_ErrorFlags |= kFlagsNeedPlayerData;
    m_PlayerDataPending = false;
}

void GameLoader::setTransactionManagerError() {
    m_ErrorFlags |= kFlagsTransactionManager;
    m_TransactionManagerPending = false;
}

// The order of these calls does not matter: update() tests the session bit first, so the player
// data is asked for only once the session is back.
void GameLoader::forceReload() {
    reestablishSession();
    setNeedPlayerData();
}

void GameLoader::idleForever() {
    if (auto source = m_FrameSource.lock(); source && m_FrameListener)
        source->removeEventListener(m_FrameListener);
    // Zero marks the listener as removed, so the destructor does not remove it a second time.
    m_FrameListener = 0;
    // Stops update() as well, for a call that does not come through the removed listener. The
    // display and the HUD are then brought up to date one last time.
    m_IdleForever = true;
    if (m_Game)
        m_Game->updateDisplay();
    hud::HudManager::update();
}

// ---- static entry points ---------------------------------------------------------------

GameLoader& GameLoader::require(const char* what) {
    // The static entry points need a loader to act on; the name passed in tells from the exception
    // which of them came too early.
    if (!s_GameLoader)
        throw rt::ReferenceError(std::string("GameLoader.") + what + ": no frame driver yet");
    return *s_GameLoader;
}

void GameLoader::staticForceReload() {
    require("forceReload").forceReload();
}

void GameLoader::staticIdleForever() {
    require("idleForever").idleForever();
}

void GameLoader::staticReestablishSession() {
    require("reestablishSession").reestablishSession();
}

// The alert's bit is tested before the transaction bit, so recovery starts only after the player
// has answered. The first argument is not used.
void GameLoader::transactionErrorWithModal(std::string_view, std::string_view messageTag) {
    GameLoader& loader = require("transactionErrorWithModal");
    loader.setUserModal(messageTag);
    loader.setTransactionManagerError();
}

void GameLoader::reestablishSessionWithModal(std::string_view, std::string_view messageTag) {
    GameLoader& loader = require("reestablishSessionWithModal");
    loader.setUserModal(messageTag);
    loader.reestablishSession();
}

void GameLoader::reestablishSessionAndReloadWithModal(std::string_view, std::string_view messageTag) {
    GameLoader& loader = require("reestablishSessionAndReloadWithModal");
    loader.setUserModal(messageTag);
    loader.reestablishSession();
    // Player data is reloaded only if there is a player; otherwise just the session is asked for.
    if (Player::player())
        loader.setNeedPlayerData();
}

void GameLoader::forceReloadWithModal(std::string_view, std::string_view messageTag) {
    GameLoader& loader = require("forceReloadWithModal");
    loader.setUserModal(messageTag);
    loader.setNeedPlayerData();
}

void GameLoader::onContextCreated(gpu2d::core::Gpu2D& gpu, rt::Event& event) {
    // With a loader running and lost-context handling off, the new context is not taken up here.
    // The flag raised instead makes the next update() that gets that far throw
    // kContextRestoreMessage.
    if (s_GameLoader && !gpu2d::core::Gpu2D::handleLostContext()) {
        engine::Gpu2DUtils::setNeedsContextRestore(true);
        return;
    }
    // Between frames the driver leaves the framework in shared mode, in which
    // it would not set up the new context's back buffer.
    const bool wasShared = gpu.shareContext();
    gpu.setShareContext(false);
    gpu.onContextCreated(event);
    gpu.setShareContext(wasShared);
}

// ---- the frame -------------------------------------------------------------------------

void GameLoader::onEnterFrame(rt::Event&) {
    // Held for the frame: a reload or an exit may drop the last other owner.
    const std::shared_ptr<GameLoader> self = shared_from_this();
    update();
}

// Renders first, then handles at most one error bit, then updates the screens, and last the game.
// In the background nothing of this happens, and set bits wait for the return.
void GameLoader::update() {
    if (m_IdleForever || engine::Gpu2DUtils::getInBackground())
        return;
    gpu2d::core::Gpu2D* gpu = engine::Gpu2DUtils::gpu2d;
    // The static pointer may outlast its object, so it is checked before the first use and treated
    // as absent if the object is gone.
    if (gpu && !gpu2d::core::Gpu2D::isAlive(gpu))
        gpu = nullptr;
    // The framework draws its own frame unshared; sharing is switched on again after it, for the
    // time between frames.
    if (gpu)
        gpu->setShareContext(false);
    if (engine::Gpu2DUtils::getNeedsContextRestore())
        throw rt::Error(kContextRestoreMessage);
    if (gpu) {
        if (gpu->isStarted())
            gpu->nextFrame();
        else
            gpu->render();
        gpu->setShareContext(true);
    }

    // The previous value turns the state into edges: the first error frame shows the loading
    // screen, later ones update it, and the first clean frame calls onResume() once. The member is
    // set to true in advance, and only the branch without error bits clears it.
    const bool previousFrameError = m_LastFrameError;
    m_LastFrameError = true;
    bool reconnecting = false;
    if (m_ErrorFlags & kFlagsUserModal) {
        if (!m_UserModalPending)
            userModalStateSendRequest();
    } else if (m_ErrorFlags & kFlagsNeedSessionData) {
        reconnecting = true;
        if (!m_SessionDataPending)
            sessionDataSendRequest();
    } else if (m_ErrorFlags & kFlagsTransactionManager) {
        reconnecting = true;
        // A purge since the last frame dropped the outstanding no-op with it.
        if (m_TransactionManagerPurgeCount != TransactionManager::s_PurgeAllCount)
            m_TransactionManagerPending = false;
        m_TransactionManagerPurgeCount = TransactionManager::s_PurgeAllCount;
        if (!m_TransactionManagerPending)
            transactionManagerSendRequest();
        // Tested again because the reply may have arrived inside the request just made. If it is
        // still open, each frame flushes the queue to keep it moving.
        if (m_TransactionManagerPending)
            TransactionManager::flush();
    } else if (m_ErrorFlags & kFlagsNeedPlayerData) {
        if (!m_PlayerDataPending)
            playerDataReloadSendRequest();
        if (m_PlayerDataPending) {
            TransactionManager::flush();
            hud::HudManager::update();
        }
    } else {
        m_LastFrameError = false;
        if (previousFrameError)
            managers::InputManager::resetLastEventTime();
    }

    // A frame that found a bit set counts as an error frame even if the answer came within it. The
    // game then resumes on the next frame at the earliest.
    if (m_LastFrameError) {
        if (!previousFrameError)
            GameServices::get().showLoadingScreen(false);
        else
            GameServices::get().updateLoadingScreen();
    } else if (previousFrameError && m_Game) {
        m_Game->onResume();
    }
    // Once the lost-connection alert is answered the driver goes on trying by
    // itself: the player is told so until it got through. Only the driver's
    // own line is taken back, not one the session start set.
    if (reconnecting != m_ShowsReconnecting) {
        m_ShowsReconnecting = reconnecting;
        GameServices::get().showReconnecting(reconnecting);
    }
    if (!m_LastFrameError && m_Game)
        m_Game->update();
}

// ---- recovery requests -----------------------------------------------------------------

void GameLoader::userModalStateSendRequest() {
    std::weak_ptr<GameLoader> weakSelf = weak_from_this();
    // Set before the alert is shown: if the answer came inside the call, setting it afterwards
    // would leave it true with no alert open, and setUserModal() would ignore every later message.
    m_UserModalPending = true;
    GameServices::get().showNativeAlert("", m_UserModalMsg, "OK", [weakSelf] {
        if (auto self = weakSelf.lock())
            self->userModalResponse();
    });
}

// With the alert's bit gone, the next frame moves on to the recovery that was waiting behind it.
void GameLoader::userModalResponse() {
    m_ErrorFlags &= ~kFlagsUserModal;
    m_UserModalPending = false;
}

void GameLoader::sessionDataSendRequest() {
    std::weak_ptr<GameLoader> weakSelf = weak_from_this();
    // Set before the call: a resume may answer inside it.
    m_SessionDataPending = true;
    managers::PlatformManager::resumeSessionStart(
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->sessionDataResponse();
        },
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->sessionDataError();
        });
}

// A restored session does not always need new player data. The platform's own flag is asked first,
// then the game, and the login wait only if both said no. If one says yes, the player data bit is
// set and the next frame starts the reload.
void GameLoader::sessionDataResponse() {
    m_ErrorFlags &= ~kFlagsNeedSessionData;
    m_SessionDataPending = false;
    // Start-up steps whose requests the error dropped ask the new session.
    managers::InitManager::reaskAfterSession();
    bool reload = managers::PlatformManager::s_ReloadRequired;
    if (!reload && m_Game)
        reload = m_Game->requiresReload();
    if (!reload)
        reload = GameServices::get().needToWaitForLogin(GameServices::get().getLastViewTime());
    if (reload)
        setNeedPlayerData();
}

void GameLoader::sessionDataError() {
    // Flag 2 stays: the next frame asks again, and the session layer's back-off
    // spaces the requests that actually go out.
    m_SessionDataPending = false;
}

// Recovery is proved by a round trip: the error state is reset, a no-op is queued, and its reply
// clears the bit. The pending flag is set first so that a reply during the flush is not
// overwritten.
void GameLoader::transactionManagerSendRequest() {
    m_TransactionManagerPending = true;
    TransactionManager::resetErrorState();
    std::weak_ptr<GameLoader> weakSelf = weak_from_this();
    TransactionManager::queueWithOverride(TransactionManager::kNopServiceName,
                                          [weakSelf](const rt::ArrayPtr& reply) {
                                              if (auto self = weakSelf.lock())
                                                  self->transactionManagerResponse(reply);
                                          });
    TransactionManager::flush();
}

void GameLoader::transactionManagerResponse(const rt::ArrayPtr&) {
    m_ErrorFlags &= ~kFlagsTransactionManager;
    m_TransactionManagerPending = false;
}

// The reload takes two steps. The login check comes first; when it succeeds,
// checkValidLoginStart() queues the load, whose reply ends in playerDataReloadResponse(). While
// the login has to wait, onReloadWaiting() receives the end time instead.
void GameLoader::playerDataReloadSendRequest() {
    GameServices::get().tutorialOnStartReload();
    if (const auto& game = Game::getInstance())
        game->resetLoadingProgress();
    std::weak_ptr<GameLoader> weakSelf = weak_from_this();
    GameServices::get().checkValidLogin(
        [weakSelf] {
            if (auto self = weakSelf.lock())
                self->checkValidLoginStart();
        },
        [weakSelf](int32_t endTime) {
            if (auto self = weakSelf.lock())
                self->onReloadWaiting(endTime);
        });
    m_PlayerDataPending = true;
}

void GameLoader::onReloadWaiting(int32_t endTime) {
    // The dialog is created once and kept, so repeated waits only move its end time. It stays
    // until the player data arrives.
    if (!m_ReloadingDialog) {
        m_ReloadingDialog = GameServices::get().gettingAttackedDialog();
        if (m_Game && m_Game->m_NativeDisplay)
            m_Game->m_NativeDisplay->showLayer(rt::Value("dialogs"));
    }
    if (m_ReloadingDialog)
        m_ReloadingDialog->updateEndTime(endTime);
}

void GameLoader::checkValidLoginStart() {
    auto condition = rt::Object::create();
    condition->set("key", rt::Value(kLoadMainPurgeKey));
    auto blobs = rt::Array::create();
    blobs->push(rt::Value(1002));
    blobs->push(rt::Value(1003));
    std::weak_ptr<GameLoader> weakSelf = weak_from_this();
    TransactionManager::queueWithConditionalOverride(
        "io2LoadMain", condition,
        [weakSelf](const rt::ArrayPtr& reply) {
            if (auto self = weakSelf.lock())
                self->playerDataReloadResponse(reply);
        },
        rt::Value(blobs));
    TransactionManager::flush();
}

// Replaces the main player in a fixed order: release the saved state, create the new player, take
// over the event handlers, clean up the old one, then install the new one and give it the reply.
// The game is told last, since it reads the new player's home level.
void GameLoader::playerDataReloadResponse(const rt::ArrayPtr& reply) {
    if (m_ReloadingDialog) {
        m_ReloadingDialog->close();
        m_ReloadingDialog.reset();
    }
    const Player::PlayerPtr old = Player::player();
    // The old main player lets go of its saved state, timers and place among
    // the players before the new one takes them.
    Player::reloadSaveData();
    auto options = rt::Object::create();
    options->set("mainPlayer", true);
    // No blob data is loaded on creation, because the reply handed to SaveDataManager below brings
    // the data.
    options->set("loadBlobData", false);
    const Player::PlayerPtr fresh = Player::create(rt::Value(options));
    // Without an earlier player there are no handlers to take over. The migration must come before
    // cleanup(), while the old player still has them.
    if (old) {
        fresh->migratePlayerEventHandlers(*old);
        old->cleanup();
    }
    Player::setPlayer(fresh);
    managers::SaveDataManager::onIo2LoadComplete(nullptr, reply);
    fresh->loadPlayerHandler();
    if (m_Game)
        m_Game->onPlayerDataReload();
    m_ErrorFlags &= ~kFlagsNeedPlayerData;
    m_PlayerDataPending = false;
}

} // namespace game
