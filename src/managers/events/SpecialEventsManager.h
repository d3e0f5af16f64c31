#pragma once

#include "rt/Forward.h"
#include "rt/events/Delegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class MonsterTag;
}
namespace gpu2d::events {
class Event;
}
namespace managers::vo {
class SpecialEventStateVO;
class SpecialEventTag;
} // namespace managers::vo

namespace managers {

// The server's time-limited special events. About once a minute it asks
// which runs are active, starts the effect of each new one and ends each
// that left the list: a tuning multiplier, a beast's breeding scarcity, a
// one-off giveaway, or a bonus paid at the end from what the player spent or
// gained while it ran. Giveaways and bonuses reach the gift inbox; the
// player's records of each run keep a gift from being granted twice.
class SpecialEventsManager {
public:
    using StatePtr = std::shared_ptr<vo::SpecialEventStateVO>;
    using TagPtr = std::shared_ptr<vo::SpecialEventTag>;
    using Callback = rt::Delegate<void()>;

    static constexpr int32_t kEventMacroModification = 0;
    static constexpr int32_t kEventBreedingScarcityModification = 1;
    static constexpr int32_t kEventGoodwillGiveaway = 2;
    static constexpr int32_t kEventActivityGiveaway = 3;
    static constexpr int32_t kEventBonusRewardGiveaway = 4;
    // The gift inbox's source of special-event gifts.
    static constexpr int32_t kGiftSourceSpecialEvent = 3;

    static constexpr std::string_view kDataKey = "SpecialEventsManager.s_TagsArray";
    static constexpr std::string_view kGetActiveSpecialEvents = "getActiveSpecialEvents";
    static constexpr std::string_view kEventRefreshComplete = "EVENT_SPECIAL_EVENT_REFRESH_COMPLETE";
    static constexpr std::string_view kGoodwillGiver = "driftholm_hq";
    static constexpr std::string_view kBonusGiver = "event_reward_gift";
    static constexpr double kRefreshSeconds = 60;
    static constexpr double kDebugRefreshSeconds = 30;

    SpecialEventsManager() = delete;

    static void registerClassAliases();
    static void init();
    static bool inited();
    static void loadLocal();
    static void loadFinalize();

    // Queues a refresh; the callback (once, however often it is passed) runs
    // when the reply arrives.
    static void refreshSpecialEvents(const Callback& callback = nullptr);
    static void onTimerFiveSeconds(rt::Event& event);
    static void onRefreshSpecialEventsComplete(const rt::ArrayPtr& entry);
    // Sorts a reply body into new, still active and finished runs and acts
    // on them; false (nothing changes) when it does not say success.
    static bool parseSpecialEventResponse(const rt::Value& body);
    static StatePtr parseEvent(const rt::Value& object);
    static StatePtr getState(int32_t id);
    static TagPtr getTag(int32_t id);
    static void triggerNewSpecialEvents(const std::vector<StatePtr>& states);
    static void deactivateFinishedSpecialEvents(const std::vector<StatePtr>& states);
    static void onPlayerEvent(gpu2d::events::Event& event);
    // The scarcity a running event sets for the beast; 0 when none does.
    static double isModifiedBeast(const engine::MonsterTag& monster);
    static void clearSpecialEventData();

    // Each start ("trigger <run> <category>"), end ("deactivate <run>") and
    // multiplier applied ("multiplier <macro id> <value>"), for tools; empty: none.
    using Trace = std::function<void(const std::string& line)>;
    static void setTrace(Trace trace);

    static const std::vector<StatePtr>& activeStates();
    static double lastRefreshTime();
    // Back to before init, the lookups and listeners removed (tests).
    static void reset();
};

} // namespace managers
