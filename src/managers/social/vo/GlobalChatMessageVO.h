#pragma once

#include "managers/social/vo/ChatMessageVO.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace managers::vo {

// A message of a global chat room as the server sends it.
class GlobalChatMessageVO : public ChatMessageVO {
public:
    static constexpr int32_t kMessageTypeChat = 1;
    // Kept at the top of the room whatever its time.
    static constexpr int32_t kMessageTypeSticky = 2;
    // The operator's: author and text are localisation keys.
    static constexpr int32_t kMessageTypeSystem = 3;

    std::string authorName() const override { return m_AuthorName; }
    void mute(std::string_view muteMessage) { m_Content = std::string(muteMessage); }
    void unmute() { m_Content = m_OriginalContent; }

    // View order: sticky first, then the later time, then the higher id;
    // negative when msg1 comes first, 0 for equal ids.
    static int32_t compareViewOrder(const GlobalChatMessageVO& msg1, const GlobalChatMessageVO& msg2);

    int32_t m_FlagCount = 0;
    std::string m_AuthorName;
};

} // namespace managers::vo
