#pragma once

#include "rt/lang/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {

// The runtime's request variables: a dynamic object whose members travel as
// name=value pairs (application/x-www-form-urlencoded), in the order they were
// first set. A member holding an Array travels as one pair per element, which
// is also what decode makes of a name that repeats.
class URLVariables : public Object {
public:
    static std::shared_ptr<URLVariables> create() { return std::make_shared<URLVariables>(); }
    // Decodes `source` when it is not empty (throws as decode does).
    static std::shared_ptr<URLVariables> create(std::string_view source);

    URLVariables() = default;

    // Adds the pairs of a query string: "a=1&b=x%20y". A name seen before (in
    // this text or earlier) turns its member into an Array of the values.
    // Empty parts between ampersands are skipped; a part without "=" throws
    // rt::Error #2101, as the runtime does. Escapes are decoded as the
    // runtime's unescape: %XX bytes form UTF-8, %uXXXX is a UTF-16 unit, and
    // "+" stays "+".
    void decode(std::string_view source);

    // "a=1&b=x%20y": members in order, names and values escaped.
    std::string toString() const override;

    // The runtime's escaping for request variables: ASCII letters and digits
    // stay, every other byte of the UTF-8 text becomes %XX (upper-case hex),
    // the space included.
    static std::string escape(std::string_view text);
    // %XX and %uXXXX escapes decoded; malformed escapes stay as they are.
    static std::string unescape(std::string_view text);
};

} // namespace rt
