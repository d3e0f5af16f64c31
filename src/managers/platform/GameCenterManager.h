#pragma once

#include "managers/platform/SocialGameServices.h"

#include "rt/Forward.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
struct GameCenterEvent;
}

namespace managers::ios {

// Connects the game to the platform's game-centre service: signs the local
// player in, associates the game-centre account with the game player on the
// server (or switches to the game player the account belongs to), turns the
// account's friends into game players and reports achievement progress.
//
// The game-centre player id never leaves the device: only its checksum, old
// checksum and MD5 digest are sent.
class GameCenterManager {
public:
    // Sent first in "updatePlatformId" (saving) and "reassocGameCenterId".
    static constexpr int32_t kVersion = 1;

    static constexpr std::string_view kServiceGetPlayerId = "getPlayerIdFromPlatformId";
    static constexpr std::string_view kServiceUpdatePlatformId = "updatePlatformId";
    static constexpr std::string_view kServiceReassoc = "reassocGameCenterId";
    static constexpr std::string_view kServiceNewPlayerId = "newPlayerId";
    static constexpr std::string_view kServiceFriendData = "getFriendDataFromPlatformId";
    // The statistics event of a switch to another game player.
    static constexpr std::string_view kStatGameCenterAssociate = "gameCenterAssociate";

    GameCenterManager() = delete;

    static void init() {}
    // Set-up and sign-in, once the game has loaded.
    static void onGameLoadComplete();
    static const std::optional<std::string>& getPlayerName() { return s_GameCenterLoginPlayerName; }
    // progress: the mission's progress fraction times 1000 (so progress / 10 per cent).
    static void reportSkillPointProgress(std::string_view achievementId, double progress);
    static void displayGameCenterAchievements();
    // The achievement of a mission; empty for missions without one.
    static std::string_view achievementForMission(int32_t missionId);

    // ---- extension events ----
    static void onAuthSucceeded(const rt::GameCenterEvent& event);
    static void onFriends(const rt::GameCenterEvent& event);

    // ---- dialog results (1: accepted) ----
    static void onAcceptGameCenterId(int32_t result);
    static void onAcceptSaveGameCenterIdToServer(int32_t result);
    static void onAcceptChangeGameCenterId(int32_t result);

    // ---- server replies ----
    static void onGetPlayerIdFromGameCenterId(const rt::ArrayPtr& reply);
    static void onUpdateGameCenterPlayerId(const rt::ArrayPtr& reply);
    static void onReassocByGameCenterId(const rt::ArrayPtr& reply);
    static void onGetPlayerInfosFromPlayerIdHash(const rt::ArrayPtr& reply);

    // ---- state ----
    static bool isAuthSuccessInProgress() { return m_AuthSuccessInProgress; }
    static bool hasPromptedConflict() { return m_HasPromptedConflict; }
    static uint32_t loginPlayerIdCrc() { return s_GameCenterLoginPlayerIdCrc; }
    static uint32_t loginPlayerIdOldCrc() { return s_GameCenterLoginPlayerIdOldCrc; }
    static const std::optional<std::string>& loginPlayerIdMd5() { return s_GameCenterLoginPlayerIdMd5; }

    // Back to the state at process start (tests).
    static void reset();

    // Game centre is usable here; gates achievement reports and the friends.
    static inline bool s_CanViewGameCenter = false;
    // The game players behind the game-centre friends; empty until the
    // server answered, or when it found none.
    static inline std::optional<FriendPlayerInfos> s_PlayerFriends;

private:
    static void setUp();
    static void registerEventHandlers();

    static inline bool m_AuthSuccessInProgress = false;
    static inline bool m_HasPromptedConflict = false;
    static inline uint32_t s_GameCenterLoginPlayerIdCrc = 0;
    static inline uint32_t s_GameCenterLoginPlayerIdOldCrc = 0;
    static inline std::optional<std::string> s_GameCenterLoginPlayerIdMd5;
    static inline std::optional<std::string> s_GameCenterLoginPlayerName;
};

} // namespace managers::ios
