/*
 * Turns a named gameplay event and its parameters into one record queued on TransactionManager.
 * loadFinalize installs the event and option group definitions and indexes them by name and id.
 * eventEx then finds the event through those indexes, gives each declared stat a value, converts
 * it, orders the row by column size, checks that it fits and queues it. The state is static and
 * shared by all callers, and the indexes hold positions in the definition vectors, so both must
 * change together. Until init or loadFinalize has run, eventEx returns without a log line.
 */
#include "managers/session/StatsManager.h"

#include "engine/app/Globals.h"
#include "engine/util/Utils.h"
#include "managers/assets/RecordList.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/session/vo/DbStatVO.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatOptionGroupVO.h"
#include "managers/session/vo/StatOptionVO.h"
#include "managers/session/vo/StatVO.h"
#include "managers/ui/LocalPlayerFacts.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>

namespace managers {

namespace {

constexpr std::string_view kStatsManagerLog = "StatsManager";

void logError(const std::string& message) {
    rt::Log::error(kStatsManagerLog, message);
}

// Every key of a parameter object: declared fields first, then dynamic members.
template <typename Visit> void forEachKey(const rt::Object& params, Visit visit) {
    // An object without class info contributes its dynamic members only.
    if (const rt::ClassInfo* info = params.classInfo()) {
        for (const rt::FieldInfo* field : info->fields())
            visit(std::string_view(field->name));
    }
    for (const auto& entry : params.dynamicMembers())
        visit(std::string_view(entry.first));
}

// Maps each name and id to a position in records, so the maps are valid only for this exact vector
// and must be rebuilt when it changes. Null records are skipped but keep their position. emplace
// leaves an existing entry alone, so of two records with the same name or id the earlier one is
// found.
template <typename Record>
void indexRecords(const std::vector<std::shared_ptr<Record>>& records,
                  std::unordered_map<std::string, std::size_t>& byName,
                  std::unordered_map<int32_t, std::size_t>& byId) {
    byName.clear();
    byId.clear();
    for (std::size_t index = 0; index < records.size(); ++index) {
        if (!records[index])
            continue;
        byName.emplace(records[index]->name, index);
        byId.emplace(records[index]->id, index);
    }
}

// Decides between id and name by the key itself. A numeric key is looked up by id only, with no
// second try by name. A key that starts with a digit but is not numeric as a whole still goes to
// the name map. Names are compared exactly, including case.
template <typename Record>
std::shared_ptr<Record> lookUp(std::string_view key, const std::vector<std::shared_ptr<Record>>& records,
                               const std::unordered_map<std::string, std::size_t>& byName,
                               const std::unordered_map<int32_t, std::size_t>& byId) {
    // Event names start with a letter; only then is the numeric test needed.
    const bool mayBeNumeric = !key.empty() && !(key.front() >= 'a' && key.front() <= 'z') &&
                              !(key.front() >= 'A' && key.front() <= 'Z');
    const rt::Value keyValue = mayBeNumeric ? rt::Value(std::string(key)) : rt::Value();
    if (mayBeNumeric && engine::Utils::isNumeric(keyValue)) {
        const double number = keyValue.toNumber();
        // Converted the language's way: a key past int32 finds nothing rather
        // than being undefined behaviour.
        const auto found = byId.find(rt::num::toInt32(number));
        // Comparing the found id with the unconverted number rejects keys that the conversion
        // changed: "12.5" becomes 12 and may find id 12, but 12 is not 12.5, so the result is
        // null.
        if (found == byId.end() || static_cast<double>(found->first) != number)
            return nullptr;
        return records[found->second];
    }
    const auto found = byName.find(std::string(key));
    return found == byName.end() ? nullptr : records[found->second];
}

// Exact comparison against the stored texts. getOptionId passes a normalised name, so an alias
// matches only if the definitions store it in lower case without spaces and underscores. A null
// list counts as empty.
bool containsText(const std::shared_ptr<rt::VectorObject>& list, std::string_view text) {
    if (!list)
        return false;
    for (const rt::Value& item : list->items()) {
        if (item.isString() && item.toString() == text)
            return true;
    }
    return false;
}

} // namespace

// ---- start-up step -------------------------------------------------------------------------

void StatsManager::registerClassAliases() {
    rt::registerClassAlias(vo::StatEventVO::kAlias, vo::StatEventVO::staticClassInfo());
    rt::registerClassAlias(vo::StatOptionGroupVO::kAlias, vo::StatOptionGroupVO::staticClassInfo());
    rt::registerClassAlias(vo::StatOptionVO::kAlias, vo::StatOptionVO::staticClassInfo());
    rt::registerClassAlias(vo::StatVO::kAlias, vo::StatVO::staticClassInfo());
}

// loadFinalize sets the same flag, so definitions installed through it beforehand are kept and the
// data table is not read over them.
void StatsManager::init() {
    if (_inited)
        return;
    loadLocal();
    _inited = true;
}

void StatsManager::loadLocal() {
    loadFinalize(RecordList::read<vo::StatEventVO>(kDataKeyEvents, kStatsManagerLog),
                 RecordList::read<vo::StatOptionGroupVO>(kDataKeyOptionGroups, kStatsManagerLog));
}

void StatsManager::loadFinalize(std::vector<EventPtr> eventList, std::vector<OptionGroupPtr> groupList) {
    events = std::move(eventList);
    optionGroups = std::move(groupList);
    // Indexing has to follow the moves above, because the positions refer to the member vectors.
    // Empty lists are accepted too: the manager then counts as initialised and eventEx reports
    // every name as unrecognized.
    indexRecords(events, s_EventByName, s_EventById);
    indexRecords(optionGroups, s_GroupByName, s_GroupById);
    _inited = true;
}

void StatsManager::reset() {
    events.clear();
    optionGroups.clear();
    // The maps are emptied along with the vectors; a position left behind would index past the end
    // of an empty vector on the next lookup.
    s_EventByName.clear();
    s_EventById.clear();
    s_GroupByName.clear();
    s_GroupById.clear();
    _inited = false;
    debugTraceStats = false;
    s_EventObserver = nullptr;
}

void StatsManager::setEventObserver(EventObserver observer) {
    s_EventObserver = std::move(observer);
}

// ---- lookups -------------------------------------------------------------------------------

StatsManager::EventPtr StatsManager::getEvent(std::string_view key) {
    return lookUp(key, events, s_EventByName, s_EventById);
}

StatsManager::OptionGroupPtr StatsManager::getOptionGroup(std::string_view key) {
    return lookUp(key, optionGroups, s_GroupByName, s_GroupById);
}

// Takes the id as a number, so the text and numeric tests of lookUp are not needed. Returns null
// for an unknown id without logging; getOptionId writes the error line.
StatsManager::OptionGroupPtr StatsManager::getOptionGroupById(int32_t id) {
    const auto found = s_GroupById.find(id);
    return found == s_GroupById.end() ? nullptr : optionGroups[found->second];
}

std::optional<int32_t> StatsManager::getOptionId(int32_t groupId, std::string_view optionName) {
    const OptionGroupPtr group = getOptionGroupById(groupId);
    if (!group) {
        logError("StatsManager: bad option group id of: " + std::to_string(groupId));
        return std::nullopt;
    }
    // Only the caller's text is normalised here. The option names in the definitions are compared
    // as stored, so they have to be in the normalised form already.
    const std::string name = sanitizeString(optionName);
    if (group->options) {
        // The first option in list order that matches by name or alias wins. A group with no
        // option list falls through to the error below.
        for (const rt::Value& item : group->options->items()) {
            const auto option = item.as<vo::StatOptionVO>();
            if (option && (option->name == name || containsText(option->aliases, name)))
                return option->id;
        }
    }
    logError("StatsManager: bad option name of " + name + " passed to option group '" + group->name + "'.");
    return std::nullopt;
}

// ---- the row rules -------------------------------------------------------------------------

int32_t StatsManager::statSizeByType(std::string_view type) {
    if (type == STAT_TYPE_INT_BIG)
        return 8;
    if (type == STAT_TYPE_IP_ADDRESS || type == STAT_TYPE_INT || type == STAT_TYPE_URL ||
        type == STAT_TYPE_STRING || type == STAT_TYPE_USER_AGENT)
        return 4;
    if (type == STAT_TYPE_DATE || type == STAT_TYPE_SMALL_TIME || type == STAT_TYPE_INT_MED)
        return 3;
    if (type == STAT_TYPE_COUNTRY_CODE || type == STAT_TYPE_INT_SMALL || type == STAT_TYPE_ID)
        return 2;
    // The boolean, tiny int and options types have no test of their own and end here together with
    // unknown names.
    return 1;
}

std::string StatsManager::sanitizeString(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    // Works byte by byte and lowers only A to Z, so the bytes of a multi-byte UTF-8 character pass
    // through unchanged.
    for (const char character : text) {
        if (character == ' ' || character == '_')
            continue;
        result.push_back(character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                              : character);
    }
    return result;
}

void StatsManager::formatDbStat(vo::DbStatVO& value) {
    if (value.type == STAT_TYPE_DATE) {
        // A date that is not text is left alone. This covers the 0 that eventEx puts in for a
        // missing stat.
        if (!value.val.isString())
            return;
        const std::string text = value.val.toString();
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Splits at each dot and adds the rest as the last part, so the number of parts is the
        // number of dots plus one, and a part may be empty.
        while (true) {
            const std::size_t dot = text.find('.', start);
            parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        if (parts.size() == 3) {
            const int32_t year = rt::Value(parts[0]).toInt32();
            const int32_t month = rt::Value(parts[1]).toInt32();
            const int32_t day = rt::Value(parts[2]).toInt32();
            // The ranges keep the packed value inside the 3-byte date column: month and day take
            // one byte each and year minus 1900 is at most 200. Zero is accepted for month and
            // day. For example "2012.3.15" becomes 112 * 65536 + 3 * 256 + 15 = 7340815.
            if (month >= 0 && month <= 12 && day >= 0 && day <= 31 && year >= 1900 && year <= 2100) {
                value.val = rt::Value((year - 1900) * 65536 + month * 256 + day);
                return;
            }
        }
        // The value keeps its text, and the caller learns of the problem only through the log.
        logError("StatsManager: Bad date format in stat: " + text);
        return;
    }
    // Seconds become hours since SMALL_TIME_START, so 946713600, which is 7200 seconds after it,
    // becomes 2.
    if (value.type == STAT_TYPE_SMALL_TIME)
        value.val = rt::Value((value.val.toNumber() - SMALL_TIME_START) / 3600);
}

void StatsManager::sortBySize(std::vector<vo::DbStatVO>& values) {
    const std::size_t count = values.size();
    // Sizes are worked out once and then swapped in step with the values, so sizes[i] describes
    // values[i] throughout both passes.
    std::vector<int32_t> sizes(count);
    for (std::size_t index = 0; index < count; ++index)
        sizes[index] = statSizeByType(values[index].type);
    auto swapAt = [&](std::size_t first, std::size_t second) {
        std::swap(values[first], values[second]);
        std::swap(sizes[first], sizes[second]);
    };
    // Neither pass is stable, and a library sort would change the order of equal sizes. Values a,
    // b, c with sizes 1, 1, 4 come out as c, b, a: c trades places with a, and b stays in the
    // middle. A stable sort would give c, a, b.
    if (count < 7) {
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t j = i + 1; j < count; ++j) {
                if (sizes[i] < sizes[j])
                    swapAt(i, j);
            }
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The search covers only the positions after i. The strict comparison keeps the first of
        // several equally large values. For the last i this start equals count, which the bound
        // test below catches before sizes is read.
        std::size_t largest = i + 1;
        for (std::size_t j = i + 2; j < count; ++j) {
            if (sizes[j] > sizes[largest])
                largest = j;
        }
        if (largest < count && sizes[largest] > sizes[i])
            swapAt(i, largest);
    }
}

std::optional<std::string> StatsManager::rowFitError(std::string_view name,
                                                     const std::vector<int32_t>& sizes) {
    // Both totals run on from one size to the next, because a value may also use a free larger
    // column. This needs STATS_DB_SIZE_LIMITS listed from largest to smallest. One 8-byte and five
    // 3-byte values fit, with 1 of 2 and then 6 of 6 columns used. Two 8-byte and five 3-byte
    // values do not, since 7 exceeds 6.
    int32_t runningCount = 0;
    int32_t runningCapacity = 0;
    for (const auto& [size, columns] : STATS_DB_SIZE_LIMITS) {
        // Size 4 has no entry in the limits, so those values are never counted.
        for (const int32_t valueSize : sizes)
            runningCount += valueSize == size ? 1 : 0;
        runningCapacity += columns;
        if (runningCount > runningCapacity) {
            return "StatsManager: unable to save stat '" + std::string(name) + "' because there were " +
                   std::to_string(runningCount) + " stat values of size " + std::to_string(size) +
                   " or bigger and only " + std::to_string(runningCapacity) +
                   " will fit in the database table row.";
        }
    }
    return std::nullopt;
}

std::string StatsManager::setSubtypes(const std::vector<std::optional<std::string>>& subtypes) {
    std::string result;
    // Stops at the first null entry instead of skipping it, so "a", null, "c" gives only "&st1=a".
    // Entries after the third are ignored.
    for (std::size_t index = 0; index < subtypes.size() && index < 3 && subtypes[index]; ++index)
        result += "&st" + std::to_string(index + 1) + "=" + *subtypes[index];
    return result;
}

// ---- events --------------------------------------------------------------------------------

void StatsManager::event(std::string_view name, const rt::ObjectPtr& params) {
    eventEx(name, kEventFlagsEnableMixpanel, params);
}

// Handed to the queue with each event; the reply is not used.
void StatsManager::eventCallback(const rt::ArrayPtr&) {}

void StatsManager::eventEx(std::string_view name, uint32_t flags, const rt::ObjectPtr& params) {
    // Unlike the later exits, this one leaves no log line.
    if (!_inited || SessionServices::get().isDebugRuntime())
        return;
    const EventPtr definition = getEvent(name);
    if (!definition) {
        logError("StatsManager: unrecognized event - '" + std::string(name) + "'");
        return;
    }
    // Called before the parameters are checked, so the observer also sees events that are dropped
    // further down for an unknown option or a row that does not fit.
    if (s_EventObserver)
        s_EventObserver(name, params);
    if (rt::Log::isEnabled(rt::LogLevel::Debug))
        rt::Log::debug(kStatsManagerLog, "Stats Manager: event: " + std::string(name));

    const rt::Value paramsValue = params ? rt::Value(params) : rt::Value::null();
    // This check only writes an error line; the event is still sent.
    if (name == "cash_spend" &&
        engine::Utils::getObjectVal(paramsValue, "cash_spend_source", rt::Value("")).toString() ==
            "store purchase" &&
        engine::Utils::getObjectVal(paramsValue, "item_id", rt::Value("")).toInt32() == 0)
        logError("Stats error: store purchase stat event fired with no item ID.");
    // These plain pointers stay usable because definition holds the event, and with it the stats
    // list, until the method returns.
    std::vector<const vo::StatVO*> declared;
    declared.reserve(definition->stats ? definition->stats->length() : 0);
    if (definition->stats) {
        for (const rt::Value& item : definition->stats->items()) {
            if (const auto* stat =
                    item.isObject() ? dynamic_cast<const vo::StatVO*>(item.asObject().get()) : nullptr)
                declared.push_back(stat);
        }
    }
    if (params) {
        // A parameter the definition does not declare is reported but does not stop the event. It
        // never reaches the row, which is built from the declared stats alone.
        forEachKey(*params, [&](std::string_view key) {
            const bool isDeclared = std::any_of(declared.begin(), declared.end(),
                                                [key](const vo::StatVO* stat) { return stat->name == key; });
            if (!isDeclared)
                logError("StatsManager: event '" + std::string(name) + "' called with unrecognized stat '" +
                         std::string(key) + "'.");
        });
    }

    std::vector<vo::DbStatVO> values;
    values.reserve(declared.size());
    // Values are collected in declaration order, so the order of the caller's parameters has no
    // influence on the order after sorting. A missing stat is logged and sent as 0 to keep its
    // place in the row.
    for (const vo::StatVO* stat : declared) {
        rt::Value value = params ? params->get(stat->name) : rt::Value::undefined();
        const bool isMissing = value.isNullish();
        if (isMissing) {
            logError("StatsManager: event '" + std::string(name) + "' call was missing stat '" + stat->name +
                     "'.");
            value = rt::Value(0);
        }
        // A missing option goes as option 0 (its one error line is above).
        if (stat->type == STAT_TYPE_OPTIONS && !isMissing) {
            // An option the definitions do not know would be counted as
            // another choice on the server: the event is dropped instead.
            const std::optional<int32_t> optionId = getOptionId(stat->optionGroupID, value.toString());
            if (!optionId)
                return;
            value = rt::Value(*optionId);
        }
        vo::DbStatVO dbStat(stat->type, std::move(value));
        formatDbStat(dbStat);
        values.push_back(std::move(dbStat));
    }

    // The order matters for the row that is sent, not for the fit test, which only counts sizes.
    sortBySize(values);
    std::vector<int32_t> sizes;
    sizes.reserve(values.size());
    for (const vo::DbStatVO& value : values)
        sizes.push_back(statSizeByType(value.type));
    // A row that does not fit is dropped whole; no value is cut off to make room.
    if (std::optional<std::string> error = rowFitError(name, sizes)) {
        logError(*error);
        return;
    }

    rt::ArrayPtr stats = rt::Array::create();
    for (vo::DbStatVO& value : values) {
        // The type is renamed only after sorting and the fit test. statSizeByType does not know
        // the sent name and would give it size 1 instead of 4, which would move the value and
        // count it against the 1-byte columns.
        if (value.type == STAT_TYPE_IP_ADDRESS)
            value.type = "ip address val";
        stats->push(rt::Value(value.toObject()));
    }

    rt::ObjectPtr record = rt::Object::create();
    // Room for the nine members set below.
    record->dynamicMembers().reserve(9);
    record->set("eventID", rt::Value(definition->id));
    // Sent as decimal text of whole seconds. The 64-bit conversion keeps times beyond the int32
    // range intact.
    record->set("time",
                rt::Value(std::to_string(static_cast<int64_t>(std::floor(TimeManager::getServerTime())))));
    record->set("stats", rt::Value(stats));
    record->set("abTestID", rt::Value(game::Globals::m_AbTestId));
    record->set("abTestGroupID", rt::Value(game::Globals::m_AbTestGroupId));
    record->set("playerLevel", rt::Value(LocalPlayerFacts::get().level()));
    // Outside the store profile bit 0 is cleared and the other bits are kept, so flags 3 are sent
    // as 2.
    const uint32_t sentFlags = game::Globals::s_ProfileId == game::Globals::kProfileStore
                                   ? flags
                                   : (flags & ~kEventFlagsEnableMixpanel);
    record->set("flags", rt::Value(sentFlags));
    record->set("device", rt::Value(game::Globals::s_Manufacturer));
    record->set("version", rt::Value(1));
    TransactionManager::queue(kServiceName, TransactionManager::Callback(&eventCallback), record);

    // Runs after queueing, so it shows only events that passed every check, with types and values
    // as sent: a date appears as its packed number and an option as its id.
    if (debugTraceStats) {
        std::string line =
            "STAT EVENT: " + std::string(name) + " (ID: " + std::to_string(definition->id) + " ) PARAMS: {{";
        for (uint32_t index = 0; index < stats->length(); ++index) {
            const rt::Value entry = stats->at(index);
            line += " [" + entry.get("type").toString() + ":" + entry.get("val").toString() + "]";
        }
        rt::Log::info(kStatsManagerLog, line + " }}");
    }
}

} // namespace managers
