#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>

namespace engine::vo {

// A plain description of one reward as data ("loot item", "loot table",
// "game var" or "monster").
class LootRewardVO : public rt::Object {
    RT_DECLARE_CLASS(LootRewardVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.LootRewardVO";

    std::string type;
    std::string gameVar;
    int32_t val = 0;
    int32_t id = 0;
    int32_t count = 1;
    int32_t monsterLevel = 1;
    bool monsterSellable = true;
};

} // namespace engine::vo
