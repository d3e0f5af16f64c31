#pragma once

#include "rt/Forward.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace managers {

namespace vo {
class DbStatVO;
class StatEventVO;
class StatOptionGroupVO;
} // namespace vo

// Turns gameplay events into compact telemetry rows for the server's
// statistics table: each event is looked up in the definitions of the data
// table, its values are checked against the declared parameters, converted,
// ordered by column size and checked to fit one row, then sent as one
// "statEvent" transaction. Nothing is stored on the device; every failure is
// one error line and the game goes on.
class StatsManager {
public:
    // ---- stat types and the size in bytes of the column that holds each ----
    static constexpr std::string_view STAT_TYPE_INT_BIG = "int big";
    // Sent as "ip address val".
    static constexpr std::string_view STAT_TYPE_IP_ADDRESS = "IP address val";
    static constexpr std::string_view STAT_TYPE_INT = "int";
    static constexpr std::string_view STAT_TYPE_URL = "url string";
    static constexpr std::string_view STAT_TYPE_STRING = "string";
    static constexpr std::string_view STAT_TYPE_USER_AGENT = "user agent";
    static constexpr std::string_view STAT_TYPE_DATE = "date";
    static constexpr std::string_view STAT_TYPE_SMALL_TIME = "time small";
    static constexpr std::string_view STAT_TYPE_INT_MED = "int med";
    static constexpr std::string_view STAT_TYPE_COUNTRY_CODE = "country code";
    static constexpr std::string_view STAT_TYPE_INT_SMALL = "int small";
    static constexpr std::string_view STAT_TYPE_ID = "ID";
    static constexpr std::string_view STAT_TYPE_BOOLEAN = "boolean";
    static constexpr std::string_view STAT_TYPE_INT_TINY = "int tiny";
    static constexpr std::string_view STAT_TYPE_OPTIONS = "options";

    // Per column size, how many columns of that size one row of the server's
    // table has. The 4-byte types live elsewhere in the row and are not limited.
    static constexpr std::array<std::pair<int32_t, int32_t>, 4> STATS_DB_SIZE_LIMITS = {
        {{8, 2}, {3, 4}, {2, 6}, {1, 6}}};
    static constexpr uint32_t kEventFlagsNone = 0;
    // Bit 0: the server also forwards the event to a second analytics service
    // (store builds only).
    static constexpr uint32_t kEventFlagsEnableMixpanel = 1;
    // The epoch of "time small" values: 1 January 2000, 06:00 UTC, in seconds.
    static constexpr double SMALL_TIME_START = 946706400;
    static constexpr double GLOBAL_UNIQUE_ID_MULTIPLIER = 1000000000000;

    static constexpr std::string_view OPTION_GROUP_VALUE_SUCCESS = "success";
    static constexpr std::string_view OPTION_GROUP_VALUE_FAILURE = "fail";

    static constexpr std::string_view kDataKeyEvents = "StatsManager.events";
    static constexpr std::string_view kDataKeyOptionGroups = "StatsManager.optionGroups";
    static constexpr std::string_view kServiceName = "statEvent";

    using EventPtr = std::shared_ptr<vo::StatEventVO>;
    using OptionGroupPtr = std::shared_ptr<vo::StatOptionGroupVO>;

    StatsManager() = delete;

    // ---- start-up step ----
    static void registerClassAliases();
    // Reads the definitions once; a second call does nothing.
    static void init();
    // init finishes at once.
    static bool inited() { return true; }

    // ---- events ----
    // eventEx with kEventFlagsEnableMixpanel.
    static void event(std::string_view name, const rt::ObjectPtr& params);
    // Validates, converts and queues one event; failures are logged only.
    static void eventEx(std::string_view name, uint32_t flags, const rt::ObjectPtr& params);
    static void eventCallback(const rt::ArrayPtr& reply);

    // ---- the row rules (shared with the stand-in server) ----
    // Converts one value in place ("date" and "time small"; others unchanged).
    static void formatDbStat(vo::DbStatVO& value);
    // The column size of a stat type; 1 for an unknown type.
    static int32_t statSizeByType(std::string_view type);
    // Lower case without spaces and underscores ("Keep_It Now" is "keepitnow").
    static std::string sanitizeString(std::string_view text);
    // Orders the values so their sizes do not increase. The server relies on
    // the order among equal sizes, which is that of an exchange sort below 7
    // values and of a selection sort from 7 on.
    static void sortBySize(std::vector<vo::DbStatVO>& values);
    // The "unable to save stat" message when values of these sizes (in any
    // order) do not fit one row; nothing when they fit.
    static std::optional<std::string> rowFitError(std::string_view name, const std::vector<int32_t>& sizes);
    // "&st1=a&st2=b&st3=c" for the leading non-null entries; unused.
    static std::string setSubtypes(const std::vector<std::optional<std::string>>& subtypes);

    // ---- definitions ----
    // Replaces the definitions (the loader's last step; tests).
    static void loadFinalize(std::vector<EventPtr> events, std::vector<OptionGroupPtr> optionGroups);
    // By id when the key is numeric, otherwise by name; null when none.
    static EventPtr getEvent(std::string_view key);
    static OptionGroupPtr getOptionGroup(std::string_view key);
    // The id of the group's option whose name or alias is the normalised name;
    // nothing (and one error line) for an unknown group or name.
    static std::optional<int32_t> getOptionId(int32_t groupId, std::string_view optionName);

    // When true, every sent event is also written to the log.
    static inline bool debugTraceStats = false;

    // Back to the state at process start (tests).
    static void reset();
    // Tools and tests see each known event as it is recorded, with its parameters (null for none).
    // reset() removes it.
    using EventObserver = std::function<void(std::string_view name, const rt::ObjectPtr& params)>;
    static void setEventObserver(EventObserver observer);

private:
    static void loadLocal();
    static OptionGroupPtr getOptionGroupById(int32_t id);

    static inline std::vector<EventPtr> events;
    static inline std::vector<OptionGroupPtr> optionGroups;
    // First definition of each name and id, so a lookup is not a walk.
    static inline std::unordered_map<std::string, std::size_t> s_EventByName;
    static inline std::unordered_map<int32_t, std::size_t> s_EventById;
    static inline std::unordered_map<std::string, std::size_t> s_GroupByName;
    static inline std::unordered_map<int32_t, std::size_t> s_GroupById;
    static inline bool _inited = false;
    static inline EventObserver s_EventObserver;
};

} // namespace managers
