#pragma once

#include <cstdint>
#include <string>

namespace managers::vo {

// One device uuid with its server environment and the player account the
// server gave it. Only the uuid, the environment and the spoof flag are kept
// on the device; the account fields come from every session start.
class UuidPlayerIdPair {
public:
    // The environment is the current one (game::Globals::s_Environment).
    UuidPlayerIdPair();
    explicit UuidPlayerIdPair(std::string uuid);

    const std::string& uuid() const { return m_Uuid; }
    // The player id as decimal text ("-1" while unknown).
    std::string playerId() const;
    const std::string& playerName() const { return m_PlayerName; }
    // "*" for a developer account.
    std::string debugIndicator() const { return m_Debug ? "*" : ""; }

    std::string m_Uuid;
    // 0 devel, 1 prod, 2 qa.
    uint32_t m_Environment = 0;
    double m_PlayerId = -1;
    std::string m_PlayerName;
    bool m_Debug = false;
    bool m_TraceEnabled = false;
    uint32_t m_PlatformIdHashCrc = 0;
    std::string m_PlatformIdHashMd5;
    int32_t m_ABTestId = 0;
    int32_t m_ABTestGroupId = 0;
    bool m_IsSpoofing = false;
};

} // namespace managers::vo
