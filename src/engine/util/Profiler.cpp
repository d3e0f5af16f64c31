/*
 * Keeps one count per type name in a process-wide table, and sends a memory reading through
 * whichever sender is installed. Adding, removing and clearing all create a missing entry, while
 * reading leaves the table unchanged. Table and sender are static and unlocked, so calls must not
 * overlap across threads.
 */
#include "engine/util/Profiler.h"

#include "rt/app/Clock.h"
#include "rt/lang/Object.h"

#include <fstream>
#include <unistd.h>

namespace engine {

std::unordered_map<std::string, int32_t>& Profiler::counts() {
    // Built on the first call, so other static initialisers can already count.
    static std::unordered_map<std::string, int32_t> s_NumInstancesByType;
    return s_NumInstancesByType;
}

int32_t Profiler::addInstanceCountByType(std::string_view instanceType) {
    int32_t& count = counts()[std::string(instanceType)];
    return ++count;
}

void Profiler::removeInstanceCountByType(std::string_view instanceType) {
    // An unknown type gets an entry at 0 here and stays at 0.
    int32_t& count = counts()[std::string(instanceType)];
    if (count > 0)
        --count;
}

int32_t Profiler::getInstanceCountByType(std::string_view instanceType) {
    const auto found = counts().find(std::string(instanceType));
    return found == counts().end() ? 0 : found->second;
}

void Profiler::clearInstanceCountByType(std::string_view instanceType) {
    counts()[std::string(instanceType)] = 0;
}

void Profiler::levelLoadStat(int32_t curLevel) {
    if (!s_StatsSender)
        return;
    auto parameters = rt::Object::create();
    parameters->set("planet_ID", rt::Value(curLevel));
    parameters->set("memory", rt::Value(totalMemory()));
    parameters->set("playTime", rt::Value(rt::getTimer()));
    s_StatsSender("profiling_mem_load0", parameters);
}

Profiler::StatsSender Profiler::setStatsSender(StatsSender sender) {
    // Moved out before the slot is overwritten, so the caller can reinstall it later.
    StatsSender previous = std::move(s_StatsSender);
    s_StatsSender = std::move(sender);
    return previous;
}

double Profiler::totalMemory() {
    // The second field of statm is the resident set in pages.
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    // Both fields must parse; 2500 resident pages of 4096 bytes give 10240000.
    if (!(statm >> pages >> resident))
        return 0;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void Profiler::traceTimeInit(int32_t startTime) {
    traceTimeStartTime = startTime;
}

void Profiler::traceTime(std::string_view) {}

void Profiler::markSystemMemory(std::string_view) {}

void Profiler::reset() {
    counts().clear();
}

} // namespace engine
