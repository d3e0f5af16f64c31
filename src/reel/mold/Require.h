#pragma once

#include "rt/lang/Value.h"

#include <string_view>

namespace reel::mold {

// How the readers take keys from a decoded JSON description. A null or
// undefined object throws rt::TypeError (1009), as reading a member of null does.

// object[field]. An absent key throws rt::Error "Required field '<field>' not
// present in <the object's JSON text>"; a key present with null gives null.
rt::Value require(const rt::Value& object, std::string_view field);

// object[field], or defaultValue when the key is absent; a present null gives null.
rt::Value optional(const rt::Value& object, std::string_view field, const rt::Value& defaultValue);

} // namespace reel::mold
