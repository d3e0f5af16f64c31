#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace rt {
class Timer;
}

namespace managers {

// The player-against-player manager: so far its start-up step and the
// valid-login check. An attacker who starts viewing a player's home blocks
// that player's login for kPvpBattleTime seconds of server time, so a
// battle cannot change the home while its owner plays it.
class PvpManager {
public:
    using SuccessCallback = std::function<void()>;
    // Receives the server time (seconds) at which the wait ends.
    using WaitingCallback = std::function<void(int32_t validFrom)>;

    static constexpr std::string_view kStepName = "PvpManager";
    static constexpr std::string_view kGetLastViewTime = "getLastViewTime";
    // Seconds an attacker's view of a player lasts.
    static constexpr int32_t kPvpBattleTime = 150;
    // A waiting player is asked about again at least this often.
    static constexpr int32_t kLoginRecheckMs = 10000;

    PvpManager() = delete;

    // ---- start-up step ----
    // Queues "getLastViewTime"; inited once its reply is stored.
    static void init();
    static bool inited() { return m_Inited; }
    // Step "PvpManager", after "TransactionManager" and "GlobalDataManager".
    static void registerStep();

    // ---- view time and login ----
    // Server time (seconds) an attacker last began viewing this player; 0 when unknown.
    static int32_t getLastViewTime() { return s_LastViewTime; }
    static void setLastViewTime(int32_t time) { s_LastViewTime = time; }
    // Less than kPvpBattleTime seconds of server time have passed since that view.
    static bool needToWaitForLogin(int32_t lastViewTime);
    // Calls success once the login is valid, and waiting each time the check
    // finds the player must still wait. Asks the server unless a view time is known.
    static void checkValidLogin(SuccessCallback success, WaitingCallback waiting);
    // Drops both callbacks and the known view time.
    static void clearValidLogin();

    // Back to the state at process start (tests).
    static void reset();

private:
    static void onLastViewTime(const rt::ArrayPtr& reply);
    static void askLastViewTime();
    static void onAskReply(const rt::ArrayPtr& reply);
    static void evaluate(int32_t lastViewTime);

    static inline bool m_Inited = false;
    static inline int32_t s_LastViewTime = 0;
    static inline SuccessCallback s_LoginCallbackSuccess;
    static inline WaitingCallback s_LoginCallbackWaiting;
    static inline std::shared_ptr<rt::Timer> s_LoginTimer;
};

} // namespace managers
