/*
 * Holds one reward as plain data whose amount and id can be reached directly or through accessors.
 * The setters store what they are given without a range check, so zero and negative numbers pass
 * through.
 */
#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// A reward of a building level.
class BuildingRewardVO : public rt::Object {
    RT_DECLARE_CLASS(BuildingRewardVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.BuildingRewardVO";

    int32_t val() const { return _val; }
    void setVal(int32_t value) { _val = value; }
    int32_t getId() const { return _id; }
    void setId(int32_t value) { _id = value; }

    std::string type;
    std::string gameVar;
    int32_t _id = 0;
    int32_t _val = 0;
    bool monsterFight = false;
};

} // namespace managers::vo
