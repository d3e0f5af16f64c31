#pragma once

#include <cstdint>
#include <string>

namespace standin {

// One row of the players table. Times are whole seconds of server time.
struct PlayerRecord {
    // Positive; never reused.
    int64_t id = 0;
    // The device's credential: never logged in full.
    std::string uuid;
    // The session this player is played with; empty when none.
    std::string phpSessId;
    std::string sessionKey;
    // The session was handed over by a developer account (setPlayerID), so
    // it may keep switching players although this player is no developer.
    bool isSessionDebug = false;
    std::string name;
    int64_t created = 0;
    int64_t lastActive = 0;
    bool isDebug = false;
    bool isTraceEnabled = false;
    int32_t abTestId = 0;
    int32_t abTestGroupId = 0;
    uint32_t platformIdHashCrc = 0;
    std::string platformIdHashMd5;
    // The chat room key the player chats in (a region code).
    std::string chatLanguage;
    // Last time the player looked at the player-against-player results.
    int64_t lastViewTime = 0;
};

} // namespace standin
