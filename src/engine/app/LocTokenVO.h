#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <string>

namespace managers::vo {

// One marked token of a text: "#playerId" or "#(playerId)", "^shop_name".
// Positions are byte offsets into the UTF-8 text; the markers and stop
// characters are ASCII, so they never split a character.
class LocTokenVO : public rt::Object {
    RT_DECLARE_CLASS(LocTokenVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.LocTokenVO";

    // The name without its marker and parentheses.
    std::string token;
    // Where the marker is.
    int32_t startPos = 0;
    // Just after the token (after the ")" of the parenthesised form).
    int32_t endPos = 0;
};

} // namespace managers::vo
