#pragma once

#include <cstdint>
#include <memory>

namespace managers {

// What the alliance chat asks of the game above it: the main player's
// viewed state of the chat (the checksum in memory, the view time in the
// saved state). The default logs and answers as a game without a player.
class AllianceChatServices {
public:
    static AllianceChatServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<AllianceChatServices> install(std::shared_ptr<AllianceChatServices> services);

    virtual ~AllianceChatServices();

    virtual bool hasPlayer();
    // The cache's checksum when the chat was last viewed (0 at start).
    virtual int32_t viewedMessageChecksum();
    virtual void setViewedMessageChecksum(int32_t checksum);
    // Server seconds of the newest message last viewed; -1 for never.
    virtual double lastMessageViewTime();
    virtual void setLastMessageViewTime(double time);

protected:
    static void logUnanswered(const char* what);
};

} // namespace managers
