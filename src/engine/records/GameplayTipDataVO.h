#pragma once

#include "rt/events/EventDispatcher.h"

#include <cstdint>
#include <string_view>

namespace game::tracked {

// The progress of one gameplay tip. It goes locked -> unlocked and unseen ->
// seen, each once, and announces each step so the tips screen can follow.
// The time stamps are set by whoever unlocks or views the tip.
class GameplayTipDataVO : public rt::EventDispatcher {
public:
    static constexpr std::string_view EVENT_UNLOCKED = "EVENT_UNLOCKED";
    static constexpr std::string_view EVENT_VIEWED = "EVENT_VIEWED";

    bool unlocked() const { return m_Unlocked; }
    // Only false -> true changes anything; it dispatches EVENT_UNLOCKED.
    void setUnlocked(bool value);
    bool viewed() const { return m_Viewed; }
    // Only false -> true changes anything; it dispatches EVENT_VIEWED.
    void setViewed(bool value);

    int32_t id = 0;
    int32_t unlockedTimestamp = -1;
    int32_t viewedTimestamp = -1;

private:
    bool m_Unlocked = false;
    bool m_Viewed = false;
};

} // namespace game::tracked
