#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// One kind of customer-relations action: a change that the operators apply
// to a player's account, such as a gift of currency or loot.
class CrmActionVO : public rt::Object {
    RT_DECLARE_CLASS(CrmActionVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.CrmActionVO";

    std::string name;
    // The "function" code that the server knows the action by.
    int32_t id = 0;
    // What the action does ("give loot", "add game var", ...).
    std::string type;
    // For actions that change a game variable: its name ("currency2").
    std::string gameVar;
};

} // namespace managers::vo
