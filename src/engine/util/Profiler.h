#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// Live-instance counts by type name, and the level-load memory statistic.
// The time and memory marks keep their place in the interface and do nothing.
class Profiler {
public:
    Profiler() = delete;

    // Returns the new count (the caller's instance number).
    static int32_t addInstanceCountByType(std::string_view instanceType);
    // Never below 0, even when removals outnumber additions.
    static void removeInstanceCountByType(std::string_view instanceType);
    static int32_t getInstanceCountByType(std::string_view instanceType);
    static void clearInstanceCountByType(std::string_view instanceType);

    // Sends "profiling_mem_load0" with planet_ID, memory (bytes in use) and
    // playTime (ms since start) through the statistics sender.
    static void levelLoadStat(int32_t curLevel);
    // The statistics service installs itself here (name, parameters).
    using StatsSender = std::function<void(const std::string& name, const rt::ObjectPtr& parameters)>;
    static StatsSender setStatsSender(StatsSender sender);
    // The resident memory of the process in bytes (0 when unknown).
    static double totalMemory();

    static void traceTimeInit(int32_t startTime);
    static void traceTime(std::string_view message);
    static void markSystemMemory(std::string_view msg);

    // Forgets every count (tests).
    static void reset();

private:
    static std::unordered_map<std::string, int32_t>& counts();

    static inline int32_t traceTimeStartTime = 0;
    static inline StatsSender s_StatsSender;
};

} // namespace engine
