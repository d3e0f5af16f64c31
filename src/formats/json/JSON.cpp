/*
 * Both functions build a temporary whose constructor does all the work, and return a copy of its
 * result.
 */
#include "formats/json/JSON.h"

#include "formats/json/JSONDecoder.h"
#include "formats/json/JSONEncoder.h"

namespace formats::json {

rt::Value JSON::decode(std::string_view s, bool strict) {
    return JSONDecoder(s, strict).getValue();
}

std::string JSON::encode(const rt::Value& o) {
    return JSONEncoder(o).getString();
}

} // namespace formats::json
