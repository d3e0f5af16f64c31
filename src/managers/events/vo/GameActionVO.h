#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class RewardTag;
}

namespace managers::vo {

// One game action of a data patch. The data file stores a patch's actions
// as plain objects (no class alias of their own): fromValue reads the
// declared fields by name and ignores every other key.
struct GameActionVO {
    std::string type;
    std::string gameVar;
    int32_t gameVarVal = 0;
    std::string playerVariable;
    // Null (absent) is not "".
    std::optional<std::string> playerVariableValue;
    int32_t id = -1;
    std::string idName;
    int32_t luid = -1;
    int32_t level = 0;
    int32_t npcChunk = 0;
    int32_t tileState = 0;
    std::string group;
    int32_t region = 0;
    int32_t buildingUpgrade = 0;
    bool npcVisibility = false;
    std::vector<std::shared_ptr<engine::RewardTag>> rewards;

    // A record from a plain object; null for anything else.
    static std::shared_ptr<GameActionVO> fromValue(const rt::Value& value);
};

} // namespace managers::vo
