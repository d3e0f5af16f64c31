#pragma once

#include "rt/lang/Value.h"

#include <string>
#include <string_view>

namespace formats::json {

// Shortcuts to the decoder and encoder (not the runtime's own JSON class).
class JSON {
public:
    JSON() = delete;

    // Throws JSONParseError.
    static rt::Value decode(std::string_view s, bool strict = true);
    static std::string encode(const rt::Value& o);
};

} // namespace formats::json
