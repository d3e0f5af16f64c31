#pragma once

#include "rt/lang/Value.h"

#include <cstdint>

namespace engine::vo {

// Statistics of the last level load, reported when it completes.
class PlayfieldLoadStatsVO {
public:
    int32_t m_NumTiles = 0;
    int32_t m_TotalLoads = 0;
    int32_t m_LooseLoads = 0;
    int32_t m_StartTime = 0;
    int32_t m_DeserializeDelta = 0;
    int32_t m_FinishSnoLoadingDelta = 0;
    int32_t m_ParseLevelDelta = 0;
    int32_t m_ParseTileDelta = 0;
    int32_t m_ParseGameObjectDelta = 0;
    int32_t m_StopTime = 0;
    int32_t m_NumForegroundTiles = 0;
    int32_t m_TotalBytes = 0;
    rt::Value m_Filename = rt::Value::null();

    // The runtime timer into m_StartTime / m_StopTime.
    void start();
    void stop();
};

} // namespace engine::vo
