#pragma once

#include <cstdint>

namespace standin {

// Codes the client reacts to. Error codes replace a whole transaction reply;
// server-message codes ride inside a good reply as a "serverMessage" entry.
// The same number means different things in the two tables.
namespace ServerCodes {

// Error codes of a transaction reply.
inline constexpr uint32_t kSessionKeyMismatch = 0x80000001; // re-establish the session and reload
inline constexpr uint32_t kNewClientRequired = 0x80000002;  // the client must be updated
inline constexpr uint32_t kHashMismatch = 0x80000003;       // checksum wrong: re-establish the session
inline constexpr uint32_t kSessionDataMissing = 0x80000004; // as kSessionKeyMismatch
inline constexpr uint32_t kReestablishSession = 0x80000005; // re-establish without a message

// Server-message codes.
inline constexpr uint32_t kMessageResetClient = 0x80000002;
inline constexpr uint32_t kMessageNewClientRequired = 0x80000003;
inline constexpr uint32_t kMessageMaintenance =
    0x80000006; // also the session start's errorCode for maintenance
inline constexpr uint32_t kMessageSuspended = 0x80000007;

} // namespace ServerCodes

} // namespace standin
