/*
 * Looks up a key in a decoded description; the two functions differ only in what an absent key
 * leads to, an error or a default.
 */
#include "reel/mold/Require.h"

#include "formats/json/JSON.h"
#include "reel/mold/MoldValues.h"
#include "rt/lang/Error.h"

#include <string>

namespace reel::mold {

rt::Value require(const rt::Value& object, std::string_view field) {
    detail::checkNotNull(object, "require", field);
    rt::Value value = object.get(field);
    // Only undefined counts as absent, so an md5 of null is returned as null.
    if (value.isUndefined())
        throw rt::Error("Required field '" + std::string(field) + "' not present in " +
                        formats::json::JSON::encode(object));
    return value;
}

rt::Value optional(const rt::Value& object, std::string_view field, const rt::Value& defaultValue) {
    detail::checkNotNull(object, "optional", field);
    rt::Value value = object.get(field);
    return value.isUndefined() ? defaultValue : value;
}

} // namespace reel::mold
