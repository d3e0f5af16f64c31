#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <limits>

namespace game {

// One battle of a tournament pool's log, read from its reply object.
class TournamentPoolBattleRecord : public rt::Object {
    RT_DECLARE_CLASS(TournamentPoolBattleRecord)

public:
    explicit TournamentPoolBattleRecord(const rt::Value& reply);
    ~TournamentPoolBattleRecord() override;

    int32_t battleId = 0;
    double battleTime = std::numeric_limits<double>::quiet_NaN();
    int32_t poolId = 0;
    int32_t attackerId = 0;
    int32_t defenderId = 0;
    int32_t rankChange = 0;
    int32_t attackerChips = 0;
    int32_t defenderChips = 0;
    // "victory" parsed as an integer is 1.
    bool victory = false;
    // The battle record text a replay needs (a string), or null.
    rt::Value record = rt::Value::null();
};

} // namespace game
