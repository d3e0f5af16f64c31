#pragma once

#include "game/session/GameServices.h"
#include "rt/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Event;
class EventDispatcher;
} // namespace rt
namespace gpu2d::core {
class Gpu2D;
}

namespace game {

class Game;

// The frame driver: on every native frame it runs one frame of the GPU
// framework, then the recovery machine over four error flags (a modal
// message, the server session, the transaction queue, the player's data:
// tested in that order, one request outstanding at a time), and, when no
// flag is set, one update of the game. Other code never repairs session
// trouble itself; it raises a flag through the static entry points.
class GameLoader : public std::enable_shared_from_this<GameLoader> {
public:
    static constexpr uint32_t kFlagsNoError = 0;
    static constexpr uint32_t kFlagsUserModal = 1;
    static constexpr uint32_t kFlagsNeedSessionData = 2;
    static constexpr uint32_t kFlagsNeedPlayerData = 4;
    static constexpr uint32_t kFlagsTransactionManager = 8;
    // The purge condition of the reload's "io2LoadMain".
    static constexpr int32_t kLoadMainPurgeKey = 135862560;
    static constexpr const char* kContextRestoreMessage = "ios never needs a context restore";

    // Registers update on "enterFrame" of the frame source (the native stage,
    // or the application's frame events when there is none).
    static std::shared_ptr<GameLoader> create(rt::EventDispatcher& frameSource);
    ~GameLoader();

    void setGame(std::shared_ptr<Game> game);
    const std::shared_ptr<Game>& game() const { return m_Game; }
    // Drops a message that arrives while the alert is up.
    void setUserModal(std::string_view messageTag);
    void reestablishSession();
    void setNeedPlayerData();
    void setTransactionManagerError();
    void forceReload();
    void idleForever();
    // One native frame.
    void update();

    uint32_t errorFlags() const { return m_ErrorFlags; }
    bool userModalPending() const { return m_UserModalPending; }
    bool sessionDataPending() const { return m_SessionDataPending; }
    bool playerDataPending() const { return m_PlayerDataPending; }
    bool transactionManagerPending() const { return m_TransactionManagerPending; }
    bool lastFrameError() const { return m_LastFrameError; }
    bool showsReconnecting() const { return m_ShowsReconnecting; }
    bool isIdleForever() const { return m_IdleForever; }
    const std::string& userModalMessage() const { return m_UserModalMsg; }

    // ---- static entry points (rt::ReferenceError before the driver exists) ----
    static void staticForceReload();
    static void staticIdleForever();
    static void staticReestablishSession();
    static void transactionErrorWithModal(std::string_view titleTag, std::string_view messageTag);
    static void reestablishSessionWithModal(std::string_view titleTag, std::string_view messageTag);
    static void reestablishSessionAndReloadWithModal(std::string_view titleTag, std::string_view messageTag);
    static void forceReloadWithModal(std::string_view titleTag, std::string_view messageTag);

    // A GPU context created after start-up: where the framework keeps what a
    // restore needs, it restores; otherwise the next frame fails.
    static void onContextCreated(gpu2d::core::Gpu2D& gpu, rt::Event& event);

    // Back to the state at process start (tests).
    static void reset();

    static inline std::shared_ptr<GameLoader> s_GameLoader;

private:
    GameLoader() = default;
    static GameLoader& require(const char* what);

    void onEnterFrame(rt::Event& event);
    void userModalStateSendRequest();
    void userModalResponse();
    void sessionDataSendRequest();
    void sessionDataResponse();
    void sessionDataError();
    void transactionManagerSendRequest();
    void transactionManagerResponse(const rt::ArrayPtr& reply);
    void playerDataReloadSendRequest();
    void onReloadWaiting(int32_t endTime);
    void checkValidLoginStart();
    void playerDataReloadResponse(const rt::ArrayPtr& reply);

    uint32_t m_ErrorFlags = kFlagsNoError;
    bool m_UserModalPending = false;
    bool m_SessionDataPending = false;
    bool m_PlayerDataPending = false;
    bool m_TransactionManagerPending = false;
    int32_t m_TransactionManagerPurgeCount = 0;
    std::string m_UserModalMsg;
    bool m_LastFrameError = false;
    // The loading screen's line says "reconnecting_info" because this driver
    // is trying the session or the queue again on its own.
    bool m_ShowsReconnecting = false;
    std::shared_ptr<Game> m_Game;
    std::shared_ptr<GameServices::WaitingDialog> m_ReloadingDialog;
    std::weak_ptr<rt::EventDispatcher> m_FrameSource;
    uint64_t m_FrameListener = 0;
    bool m_IdleForever = false;
};

} // namespace game
